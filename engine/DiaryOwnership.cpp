#include "engine/DiaryOwnership.h"

#include "engine/Paths.h"
#include "engine/Platform.h"

#include <wx/intl.h>

#include <dirent.h>
#include <grp.h>
#include <pwd.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

namespace ownership {

namespace {

// statfs type numbers of the file systems that keep no owners (linux/magic.h).
constexpr long kMsdosMagic = 0x4d44;        // vfat, msdos
constexpr long kExfatMagic = 0x2011BAB0;    // exfat
constexpr long kNtfsMagic = 0x5346544e;     // ntfs (the old driver)
constexpr long kNtfs3Magic = 0x7366746e;    // ntfs3
constexpr long kFuseMagic = 0x65735546;     // every FUSE file system

// Deeper than any folder a diary or its staging folders hold: not descended into.
constexpr int kDeepestLevel = 8;

// The type that /proc/self/mountinfo names for the mount of a device ("" when not found).
std::string MountTypeOf(dev_t device) {
  std::ifstream table("/proc/self/mountinfo");
  const std::string wanted = std::to_string(major(device)) + ":" + std::to_string(minor(device));
  std::string line;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string id, parent, numbers;
    fields >> id >> parent >> numbers;
    if (numbers != wanted) continue;
    const size_t dash = line.find(" - ");
    if (dash == std::string::npos) continue;
    std::istringstream rest(line.substr(dash + 3));
    std::string type;
    rest >> type;
    return type;
  }
  return std::string();
}

bool KeepsOwnersOn(const struct statfs& system, dev_t device) {
  const long type = static_cast<long>(system.f_type);
  return KeepsOwners(type, type == kFuseMagic ? MountTypeOf(device) : std::string());
}

// A file system that cannot be told keeps owners: the check goes on.
bool KeepsOwnersAt(const char* path, dev_t device) {
  struct statfs system {};
  return statfs(path, &system) != 0 || KeepsOwnersOn(system, device);
}

wxString UserName(uid_t user) {
  if (const passwd* entry = getpwuid(user)) return wxString(entry->pw_name, wxConvLibc);
  return wxString::Format("%lu", static_cast<unsigned long>(user));
}

wxString GroupName(gid_t group) {
  if (const ::group* entry = getgrgid(group)) return wxString(entry->gr_name, wxConvLibc);
  return wxString::Format("%lu", static_cast<unsigned long>(group));
}

// The user whose rights the file system checks: the effective user, unless it was changed for
// file access alone (asking to change it to no user changes nothing and tells the one in force).
uid_t FileSystemUser() { return static_cast<uid_t>(setfsuid(static_cast<uid_t>(-1))); }

// Why another user can change the folder with these attributes; nothing when none can.
std::optional<Why> WhyOthersCanChange(const struct stat& info) {
  const uid_t self = FileSystemUser();
  if (info.st_uid != self) return Why::kOwnedByAnother;
  if (info.st_mode & S_IWOTH) return Why::kEveryoneWrites;
  if ((info.st_mode & S_IWGRP) && GroupHoldsAnotherUser(info.st_gid, self)) return Why::kGroupWrites;
  return std::nullopt;
}

class Walk {
 public:
  std::optional<SharedFolder> From(const wxString& folder, int level) {
    const wxScopedCharBuffer native = folder.fn_str();
    struct stat info {};
    if (stat(native, &info) != 0) return SharedFolder{folder, Why::kCannotTell, wxString()};
    if (!S_ISDIR(info.st_mode) || !m_seen.insert({info.st_dev, info.st_ino}).second) return std::nullopt;
    if (KeepsOwnersAt(native, info.st_dev)) {
      if (const std::optional<Why> why = WhyOthersCanChange(info)) {
        const wxString who = *why == Why::kOwnedByAnother ? UserName(info.st_uid)
                             : *why == Why::kGroupWrites  ? GroupName(info.st_gid)
                                                          : wxString();
        return SharedFolder{folder, *why, who};
      }
    }
    if (level >= kDeepestLevel) return std::nullopt;
    std::vector<wxString> below;
    DIR* listing = opendir(native);
    if (!listing) return SharedFolder{folder, Why::kCannotTell, wxString()};
    while (const dirent* entry = readdir(listing)) {
      if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
      // Plain files are passed over unlooked at; a link or an entry of unknown kind may be a folder.
      if (entry->d_type == DT_DIR || entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN)
        below.push_back(folder + "/" + wxString(entry->d_name, wxConvFile));
    }
    closedir(listing);
    for (const wxString& path : below) {
      struct stat kind {};
      // A dangling link is no folder; anything else that cannot be looked at cannot be told.
      if (stat(path.fn_str(), &kind) != 0) {
        if (paths::IsLink(path)) continue;
        return SharedFolder{path, Why::kCannotTell, wxString()};
      }
      if (!S_ISDIR(kind.st_mode)) continue;
      if (std::optional<SharedFolder> found = From(path, level + 1)) return found;
    }
    return std::nullopt;
  }

 private:
  std::set<std::pair<dev_t, ino_t>> m_seen;
};

}  // namespace

std::optional<SharedFolder> FindFolderOthersCanChange(const wxString& diaryDir) {
  struct stat info {};
  if (stat(diaryDir.fn_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
  return Walk().From(diaryDir, 0);
}

bool KeepsOwners(long type, const std::string& mountType) {
  switch (type) {
    case kMsdosMagic:
    case kExfatMagic:
    case kNtfsMagic:
    case kNtfs3Magic:
      return false;
    case kFuseMagic:
      return mountType != "fuseblk";
    default:
      return true;
  }
}

bool KeepsOwnersOf(int fd) {
  struct statfs system {};
  struct stat info {};
  return fstatfs(fd, &system) != 0 || fstat(fd, &info) != 0 || KeepsOwnersOn(system, info.st_dev);
}

bool GroupHoldsAnotherUser(gid_t group, uid_t user) {
  const ::group* entry = getgrgid(group);
  if (!entry) return true;
  for (char* const* member = entry->gr_mem; member && *member; ++member) {
    const passwd* account = getpwnam(*member);
    if (!account || account->pw_uid != user) return true;
  }
  bool another = false;
  setpwent();
  while (const passwd* account = getpwent()) {
    if (account->pw_gid == group && account->pw_uid != user) {
      another = true;
      break;
    }
  }
  endpwent();
  return another;
}

wxString OthersCanChangeText(const SharedFolder& shared) {
  wxString why;
  switch (shared.why) {
    case Why::kOwnedByAnother:
      why = wxString::Format(_("It belongs to the user %s. Make your user its owner, or move the diary into a folder "
                               "of your own."),
                             shared.who);
      break;
    case Why::kEveryoneWrites:
      why = _("Every user of this computer may write it. Take that right away (for example: chmod o-w on that "
              "folder).");
      break;
    case Why::kGroupWrites:
      why = wxString::Format(_("The group %s, which holds other users, may write it. Take that right away (for "
                               "example: chmod g-w on that folder), or give the folder a group of your user alone."),
                             shared.who);
      break;
    case Why::kCannotTell:
      why = _("Its owner and rights cannot be read, so Tavimor cannot tell who else may change it.");
      break;
  }
  return wxString::Format(
      _("This diary is opened for reading only: another user can change this folder of it:\n%s\n\n%s\n\nTavimor "
        "writes nothing into a diary that someone else can change under it, so nothing can be saved. Once the folder "
        "is yours alone, open the diary again (\"Change to a different diary\", or start Tavimor again)."),
      shared.folder, why);
}

void TellDiaryOthersCanChange(const SharedFolder& shared) {
  platform::MessageBox(OthersCanChangeText(shared), "Message", wxOK | wxCENTRE);
}

}  // namespace ownership

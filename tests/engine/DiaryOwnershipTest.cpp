// Whether another user can change a diary's folders, and which file systems tell nothing of owners.

#include "engine/DiaryOwnership.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <wx/filename.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <iostream>
#include <string>

namespace {

const uid_t kNobody = 65534;

// Makes every missing folder of the path and then sets the last one's mode with chmod. Mkdir's
// mode is reduced by the umask and cannot give the sticky bit, so modes such as 0777 and 01777
// need the separate chmod. Folders made along the way keep 0755 less the umask.
bool MakeFolder(const std::string& path, mode_t mode) {
  return wxFileName::Mkdir(wxString::FromUTF8(path), 0755, wxPATH_MKDIR_FULL) && chmod(path.c_str(), mode) == 0;
}

}  // namespace

TEST(DiaryOwnership, FileSystemsThatKeepNoOwnersAreToldApart) {
  struct Case {
    long type;
    const char* mountType;
    bool keeps;
    const char* why;
  };
  const Case cases[] = {
      {0xEF53, "", true, "ext4 keeps an owner and a mode per entry"},
      {0x01021994, "", true, "tmpfs keeps them too"},
      {0x4d44, "", false, "vfat and msdos show the mount's owner and mode on every entry"},
      {0x2011BAB0, "", false, "exfat has no owners"},
      {0x5346544e, "", false, "the old ntfs driver shows the mount's defaults"},
      {0x7366746e, "", false, "ntfs3 without a user map shows the mount's defaults"},
      {0x65735546, "fuseblk", false, "a FUSE drive on a block device: ntfs-3g or exfat-fuse"},
      {0x65735546, "fuse.sshfs", true, "a FUSE file system of another kind may keep its server's owners"},
      {0x65735546, "", true, "a FUSE mount missing from the mount table cannot be told, so it is checked"},
  };
  // Each case pairs a file-system type number with a mount type. The case's why text is printed
  // only when the case fails.
  for (const Case& c : cases) EXPECT_EQ(ownership::KeepsOwners(c.type, c.mountType), c.keeps) << c.why;
}

TEST(DiaryOwnership, AGroupHoldsAnotherUserUnlessItIsTheUsersAlone) {
  // nogroup is the first group of nobody; a group nobody knows cannot be told, so it holds anyone.
  const group* nogroup = getgrnam("nogroup");
  // Runs only where a group called nogroup exists, so the test still passes on systems without it.
  if (nogroup) {
    EXPECT_TRUE(ownership::GroupHoldsAnotherUser(nogroup->gr_gid, 0)) << "nobody is in it";
  }
  // A group ID with no entry in the group list is expected to count as holding another user.
  EXPECT_TRUE(ownership::GroupHoldsAnotherUser(3999999, geteuid())) << "a group that is not in the group list";
  // A group with no members whose only first-group user is the one asking is that user's alone.
  const passwd* self = getpwuid(geteuid());
  ASSERT_NE(self, nullptr);
  const gid_t own = self->pw_gid;
  bool alone = true;
  const group* entry = getgrgid(own);
  // If the group has no entry, entry is null and no member list is checked. Any listed member
  // other than this user makes the group shared.
  for (char* const* member = entry ? entry->gr_mem : nullptr; member && *member; ++member)
    if (std::string(*member) != self->pw_name) alone = false;
  // Every account is scanned, because a user whose first group is this one belongs to it without
  // being listed as a member.
  setpwent();
  while (const passwd* account = getpwent())
    if (account->pw_gid == own && account->pw_uid != self->pw_uid) alone = false;
  endpwent();
  // If the group is shared, the test is skipped, since the negative case cannot be shown here.
  if (!alone) GTEST_SKIP() << "this user's first group holds other users here";
  EXPECT_FALSE(ownership::GroupHoldsAnotherUser(own, geteuid()));
}

TEST(DiaryOwnership, TheFirstFolderAnotherUserCanChangeIsFound) {
  const bool root = geteuid() == 0;
  struct Case {
    const char* why;
    std::function<bool(const std::string& diary, const std::string& outside)> make;
    const char* folder;  // inside the diary ("" the diary folder itself, null none)
    ownership::Why found;
    bool needsRoot;
  };
  // Keeps this user as owner, hands the group to nogroup and gives it write access with 0775. It
  // returns false if nogroup is missing or either call fails.
  const auto nogroupWrites = [](const std::string& path) {
    const group* nogroup = getgrnam("nogroup");
    return nogroup && chown(path.c_str(), geteuid(), nogroup->gr_gid) == 0 && chmod(path.c_str(), 0775) == 0;
  };
  const Case cases[] = {
      {"a diary of folders its user alone may write", [](auto&, auto&) { return true; }, nullptr,
       ownership::Why::kCannotTell, false},
      {"a diary folder every user may write", [](auto& d, auto&) { return chmod(d.c_str(), 0777) == 0; }, "",
       ownership::Why::kEveryoneWrites, false},
      {"a year folder every user may write, sticky or not",
       [](auto& d, auto&) { return MakeFolder(d + "/data/2024", 01777); }, "/data/2024",
       ownership::Why::kEveryoneWrites, false},
      {"a picture folder of a year", [](auto& d, auto&) { return MakeFolder(d + "/data/2024/img", 0757); },
       "/data/2024/img", ownership::Why::kEveryoneWrites, false},
      {"a year folder linked to a folder elsewhere that every user may write",
       [](auto& d, auto& o) {
         // The link stands in the diary and its target lies outside. The expected result names the
         // link's path, not the target's.
         return MakeFolder(o + "/2025", 0777) && symlink((o + "/2025").c_str(), (d + "/data/2025").c_str()) == 0;
       },
       "/data/2025", ownership::Why::kEveryoneWrites, false},
      {"a file every user may write is no folder: a folder's rights guard its names",
       [](auto& d, auto&) {
         const int fd = open((d + "/data/note.txt").c_str(), O_CREAT | O_WRONLY, 0666);
         // open's mode is reduced by the umask, so chmod makes the file writable by everyone.
         return fd >= 0 && close(fd) == 0 && chmod((d + "/data/note.txt").c_str(), 0666) == 0;
       },
       nullptr, ownership::Why::kCannotTell, false},
      {"a dangling link is no folder",
       [](auto& d, auto& o) { return symlink((o + "/missing").c_str(), (d + "/data/2026").c_str()) == 0; }, nullptr,
       ownership::Why::kCannotTell, false},
      {"a link back up the diary is looked at once",
       [](auto& d, auto&) { return symlink("..", (d + "/data/loop").c_str()) == 0; }, nullptr,
       ownership::Why::kCannotTell, false},
      {"the data folder owned by another user",
       [](auto& d, auto&) { return lchown((d + "/data").c_str(), kNobody, 0) == 0; }, "/data",
       ownership::Why::kOwnedByAnother, true},
      {"a year folder its group may write, the group holding another user",
       [nogroupWrites](auto& d, auto&) { return MakeFolder(d + "/data/2024", 0755) && nogroupWrites(d + "/data/2024"); },
       "/data/2024", ownership::Why::kGroupWrites, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Only this case is passed over, with a note printed. GTEST_SKIP would end the whole test and
    // drop the cases after it.
    if (c.needsRoot && !root) {
      std::cout << "skipped (changing an owner needs root): " << c.why << "\n";
      continue;
    }
    // Each case gets a new scratch folder, so no change from an earlier case carries over.
    ScratchFolder scratch("ownership");
    const std::string diary = scratch.Path() + "/kestrum";
    const std::string outside = scratch.Path() + "/outside";
    ASSERT_TRUE(MakeFolder(diary + "/data", 0755) && MakeFolder(diary + "/img", 0755) && MakeFolder(outside, 0755));
    // The diary folder was made along the way by Mkdir, so its mode is set here to 0755 exactly.
    ASSERT_EQ(chmod(diary.c_str(), 0755), 0);
    ASSERT_TRUE(c.make(diary, outside));
    const auto found = ownership::FindFolderOthersCanChange(wxString::FromUTF8(diary));
    if (!c.folder) {
      // gtest evaluates the streamed message only when the check fails, so found is set whenever
      // it is dereferenced here.
      EXPECT_FALSE(found) << found->folder;
      continue;
    }
    ASSERT_TRUE(found);
    // A case's folder of "" expects the diary folder itself to be reported.
    EXPECT_EQ(found->folder, wxString::FromUTF8(diary + c.folder));
    EXPECT_EQ(found->why, c.found);
    // The finder is expected to name the owner for an owner case and the group for a group case,
    // and nobody otherwise.
    const char* who = c.found == ownership::Why::kOwnedByAnother ? "nobody"
                      : c.found == ownership::Why::kGroupWrites  ? "nogroup"
                                                                  : "";
    EXPECT_EQ(found->who, who);
  }
  // A diary path that does not exist yields an empty result.
  EXPECT_FALSE(ownership::FindFolderOthersCanChange("/nonexistent/kestrum")) << "no diary folder: nothing to tell";
}

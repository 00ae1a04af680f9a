#include "engine/DiaryRecovery.h"

#include "engine/Config.h"
#include "engine/Durable.h"
#include "engine/FileLock.h"
#include "engine/KeptCopies.h"
#include "engine/LoadSave.h"
#include "engine/Paths.h"
#include "engine/RecordFormat.h"
#include "engine/StagedCommit.h"
#include "engine/StagingPlan.h"
#include "engine/StagingSeal.h"

#include <wx/intl.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <set>
#include <string>

namespace recovery {

namespace {

const char kSep = '/';

using paths::Kind;

// What the staging folders without this installation's seal came to; with `own`, those of this
// installation whose commit could not be undone (another installation had taken set-aside months
// out of them), settled record by record all the same.
struct Unsealed {
  bool own = false;
  wxArrayString putBack;   // paths in the diary, put back
  wxArrayString replaced;  // months the diary holds again with every record of the set-aside file; that file went
  wxArrayString notes;     // full paths: set-aside months holding lines that are no records, kept
  wxArrayString tooLarge;  // full paths: larger than a month file can hold, kept unread
  wxArrayString changed;   // full paths: swapped while being put back, taken out of the diary again
  wxArrayString left;      // full paths, kept as they are
  wxArrayString heldBack;  // "<month>: <record> stands in <month>; ..." for months put back without records
  wxArrayString staged;    // full paths: new versions a save or restore made that are not in the diary, kept
  std::vector<SetAsideMonth> offered;
  std::set<wxString> movedInto;  // the diary's folders that files were put back into
  wxArrayString months;    // the month files (names) that the diary holds now by a recovery, to be registered
};

// A plain file with no other name (a second name may be a file outside the diary).
bool IsLoneFile(const paths::Entry& entry) { return entry.kind == Kind::File && entry.links == 1; }
bool IsLoneFile(const wxString& path) { return IsLoneFile(paths::EntryAt(path)); }

bool NothingAt(const wxString& path) {
  const paths::Entry entry = paths::EntryAt(path);
  return entry.kind == Kind::Missing && entry.error == ENOENT;
}

bool IsYear(const wxString& name) {
  return name.length() == 4 && std::all_of(name.begin(), name.end(), [](wxUniChar c) { return c >= '0' && c <= '9'; });
}

// Whether the diary's layout has a place for a file at `relative`: a month file at its month's
// place, the settings file or a list file in the diary's root, a picture in a year's picture
// folder ("data/2024/img/20240105_1_lin.png"). The only folders on the way to these are "data",
// a year's and its pictures', so none is ever made where a month file belongs.
bool HasPlaceInLayout(const wxString& relative) {
  if (Config::IsMonthPlace(relative)) return true;
  const wxArrayString parts = wxSplit(relative, kSep, '\0');
  if (parts.size() == 1) {
    const auto config = Config::Current();
    for (const wxString& name : {wxString(Config::kSettingsFileName), config->m_finiteListName, config->m_keywordListName,
                                 config->m_saijikiDatName, config->m_searchListName, config->m_userDesignCfgName})
      if (relative == name) return true;
    return false;
  }
  const wxString& picture = parts.back();
  return parts.size() == 4 && parts[0] == Config::kDataDirName && IsYear(parts[1]) && parts[2] == Config::kImgDirName &&
         Config::IsPlainFileName(picture) && !picture.StartsWith(".") &&
         record::IsPictureExtension(picture.AfterLast('.').Lower());
}

// Makes the missing folders on the way to `relative` inside the diary, none through a link.
bool MakeFoldersTo(const wxString& diaryDir, const wxString& relative) {
  const wxArrayString parts = wxSplit(relative, kSep, '\0');
  wxString folder = diaryDir;
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    folder += kSep + parts[i];
    // mkdir never follows a link at its last name: a link that stands there is refused below.
    if (mkdir(folder.fn_str(), 0777) != 0 && errno != EEXIST) return false;
    if (paths::KindOf(folder) != Kind::Folder) return false;
  }
  return true;
}

enum class MoveIn { kMoved, kNotMoved, kChangedOnTheWay };

// Moves the set-aside file `from` to the diary's `relative`, only while nothing stands there.
// What arrives is looked at again: the set-aside name may have been given to another file (a link
// to one outside, say) between the look before and the rename, and then that goes back out.
MoveIn MoveInWhereMissing(const wxString& diaryDir, const wxString& relative, const wxString& from) {
  const wxString to = diaryDir + kSep + relative;
  const paths::Entry checked = paths::EntryAt(from);
  if (!IsLoneFile(checked) || !MakeFoldersTo(diaryDir, relative) || !staging::ReachedWithoutLink(diaryDir, relative) ||
      !NothingAt(to))
    return MoveIn::kNotMoved;
  LoadSave::RunFileCallHook();
  bool moved = renameat2(AT_FDCWD, from.fn_str(), AT_FDCWD, to.fn_str(), RENAME_NOREPLACE) == 0;
  if (!moved && (errno == EINVAL || errno == ENOSYS)) {
    // A file system that cannot rename without replacing: a second name, which is never made over
    // a file, then the set-aside one goes; where it keeps no second names either, a plain rename
    // while the diary, held by this process, still lacks the name.
    if (link(from.fn_str(), to.fn_str()) == 0) {
      unlink(from.fn_str());
      moved = true;
    } else if (errno != EEXIST && NothingAt(to)) moved = rename(from.fn_str(), to.fn_str()) == 0;
  }
  if (!moved) return MoveIn::kNotMoved;
  const paths::Entry arrived = paths::EntryAt(to);
  if (IsLoneFile(arrived) && arrived.device == checked.device && arrived.inode == checked.inode) return MoveIn::kMoved;
  // Back where it came from; a link or a second name that cannot go back leaves the diary (only
  // the name goes, never what it leads to).
  if (renameat2(AT_FDCWD, to.fn_str(), AT_FDCWD, from.fn_str(), RENAME_NOREPLACE) != 0 && !IsLoneFile(arrived))
    unlink(to.fn_str());
  return MoveIn::kChangedOnTheWay;
}

enum class Reading { kRead, kTooLarge, kUnreadable };

// The bytes of a file, read through one descriptor: a lone plain file (no link followed, no pipe
// waited on) no larger than `most`, whose bytes are never read past that.
Reading ReadLoneFile(const wxString& path, size_t most, std::string& bytes) {
  bytes.clear();
  const int fd = open(path.fn_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Reading::kUnreadable;
  struct stat info {};
  Reading result = Reading::kUnreadable;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1) {
    result = static_cast<unsigned long long>(info.st_size) > most ? Reading::kTooLarge : Reading::kRead;
    // A file that grows meanwhile is read to one byte past the bound.
    bytes.resize(most + 1);
    size_t filled = 0;
    while (result == Reading::kRead && filled < bytes.size()) {
      const ssize_t got = read(fd, &bytes[filled], bytes.size() - filled);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) result = Reading::kUnreadable;
      if (got <= 0) break;
      filled += static_cast<size_t>(got);
    }
    if (filled > most) result = Reading::kTooLarge;
    bytes.resize(result == Reading::kRead ? filled : 0);
  }
  close(fd);
  return result;
}

// The lines of a set-aside file no larger than a month file can hold (ReadLoneFile).
Reading ReadSetAside(const wxString& path, wxArrayString& lines) {
  lines.clear();
  std::string bytes;
  const Reading result = ReadLoneFile(path, kLargestMonthFile, bytes);
  if (result != Reading::kRead) return result;
  for (const wxString& line : LoadSave::SplitLines(LoadSave::DecodeByMark(bytes)))
    if (!line.empty()) lines.Add(line);
  return result;
}

// A record is known by its id within its year (ids start anew each year): the key of a record line of
// the month file `monthName` ("202401.txt"), "" for a line that is no record.
wxString KeyOf(const wxString& monthName, const wxString& line) {
  const wxString id = record::IdOfRecordLine(line);
  return id.empty() ? wxString() : Config::GetYearOf(monthName) + kSep + id;
}

// How a key is told to the user: "2075 (2025)".
wxString RecordName(const wxString& key) {
  return wxString::Format(_("%s (%s)"), key.AfterFirst(kSep), key.BeforeFirst(kSep));
}

// The records of the diary's month files: each key with the month file (relative path) holding it.
using RecordPlaces = std::map<wxString, wxString>;

void AddRecordsOf(const wxString& relative, const wxArrayString& lines, RecordPlaces& places) {
  const wxString name = relative.AfterLast(kSep);
  for (const wxString& line : lines) {
    const wxString key = KeyOf(name, line);
    if (!key.empty()) places.emplace(key, relative);
  }
}

// Every record of the diary's month files: a set-aside record whose key stands anywhere in the diary
// (moved to another month by the save that set it aside, say) is not lacking.
RecordPlaces RecordsOfDiary(const wxString& diaryDir) {
  RecordPlaces places;
  const LoadSave reader;
  const wxString data = wxString(Config::kDataDirName);
  for (const wxString& below : LoadSave::FilesBelow(diaryDir + kSep + data)) {
    const wxString relative = data + kSep + below;
    wxArrayString lines;
    if (!Config::IsMonthPlace(relative) || !paths::IsPlainFile(diaryDir + kSep + relative) ||
        !reader.TryReadTextLines(diaryDir + kSep + relative, lines))
      continue;
    AddRecordsOf(relative, lines, places);
  }
  return places;
}

// The diary's record lines, by key, each month file read once and only when a record it holds is
// asked for (for a staged file: whether it adds anything).
class DiaryLines {
 public:
  DiaryLines(const wxString& diaryDir, const RecordPlaces& places) : m_diaryDir(diaryDir), m_places(places) {}
  // The line of the record `key` as the diary holds it; nullptr when it holds none.
  const wxString* Of(const wxString& key) {
    const auto place = m_places.find(key);
    if (place == m_places.end()) return nullptr;
    auto month = m_months.find(place->second);
    if (month == m_months.end()) {
      std::map<wxString, wxString> byKey;
      wxArrayString read;
      if (LoadSave().TryReadTextLines(m_diaryDir + kSep + place->second, read))
        for (const wxString& line : read) {
          const wxString lineKey = KeyOf(place->second.AfterLast(kSep), line);
          if (!lineKey.empty()) byKey.emplace(lineKey, line);
        }
      month = m_months.emplace(place->second, std::move(byKey)).first;
    }
    const auto line = month->second.find(key);
    return line == month->second.end() ? nullptr : &line->second;
  }

 private:
  const wxString m_diaryDir;
  const RecordPlaces& m_places;
  std::map<wxString, std::map<wxString, wxString>> m_months;
};

// A set-aside month compared with the diary, record by record.
struct Comparison {
  wxArrayString present;  // the lines of the diary's month file of its name
  wxArrayString lacking;  // the set-aside records whose id the diary lacks, each id once
  size_t notRecords = 0;  // the set-aside lines that are no records
};

// Compares the set-aside month with the diary's file of its name and the records the diary holds
// (`places`, to which the lacking records are added: offered once, whichever month holds them).
Reading Compare(const wxString& setAside, const wxString& inDiary, RecordPlaces& places, Comparison& comparison) {
  wxArrayString aside;
  const Reading read = ReadSetAside(setAside, aside);
  if (read != Reading::kRead) return read;
  if (!paths::IsPlainFile(inDiary) || !LoadSave().TryReadTextLines(inDiary, comparison.present))
    return Reading::kUnreadable;
  comparison.lacking.clear();
  comparison.notRecords = 0;
  const wxString name = inDiary.AfterLast(kSep);
  for (const wxString& line : aside) {
    const wxString key = KeyOf(name, line);
    if (key.empty()) ++comparison.notRecords;
    else if (places.emplace(key, Config::MonthFileInDiary(name)).second) comparison.lacking.Add(line);
  }
  return Reading::kRead;
}

// The diary's lines with the records added in time order: each goes before the first of the
// diary's records of a later time, and the diary's own lines keep their order.
wxArrayString MergedByTime(const wxArrayString& present, wxArrayString added) {
  const auto config = Config::Current();
  const auto timeOf = [&config](const wxString& line) { return config->GetRecordField(line, "time"); };
  std::stable_sort(added.begin(), added.end(),
                   [&timeOf](const wxString& one, const wxString& other) { return timeOf(one).compare(timeOf(other)) < 0; });
  wxArrayString merged;
  merged.reserve(present.size() + added.size());
  size_t next = 0;
  for (const wxString& line : present) {
    const wxString time = timeOf(line);
    while (!time.empty() && next < added.size() && timeOf(added[next]).compare(time) < 0) merged.Add(added[next++]);
    merged.Add(line);
  }
  while (next < added.size()) merged.Add(added[next++]);
  return merged;
}

// True when the set-aside file holds the very bytes of the diary's file of its name: the copy of a
// file that a commit keeps in place (the settings file), which adds nothing. Files larger than a
// settings file can be are not read.
bool IsCopyOf(const wxString& setAside, const wxString& inDiary) {
  const size_t kLargestCompared = 1024 * 1024;
  const paths::Entry aside = paths::EntryAt(setAside);
  const paths::Entry present = paths::EntryAt(inDiary);
  if (aside.kind != Kind::File || present.kind != Kind::File || aside.size != present.size ||
      aside.size > kLargestCompared)
    return false;
  // Read through descriptors: a pipe swapped in after the look above is never waited on.
  std::string asideBytes;
  std::string presentBytes;
  return ReadLoneFile(setAside, kLargestCompared, asideBytes) == Reading::kRead &&
         ReadLoneFile(inDiary, kLargestCompared, presentBytes) == Reading::kRead && asideBytes == presentBytes;
}

// Removes a staging folder once nothing of the diary is left in it: no file set aside, held back,
// or made by that save or restore and not put into the diary. Nothing below it is followed.
void RemoveWhenSettled(const wxString& folder) {
  if (paths::KindOf(folder) != Kind::Folder) return;
  for (const wxString& kept : {StagedCommit::SetAsideFolderOf(folder), StagedCommit::HeldBackFolderOf(folder),
                               StagedCommit::StagedFolderOf(folder)})
    if (!LoadSave::FilesBelow(kept).empty()) return;
  wxArrayString files;
  wxArrayString folders;
  LoadSave::WalkBelow(folder, wxString(), files, &folders);
  // Its marker last: a folder cut off on the way is still found as one.
  const wxString marker = StagedCommit::MarkerOf(folder);
  for (const wxString& file : files)
    if (folder + kSep + file != marker) unlink((folder + kSep + file).fn_str());
  for (size_t i = folders.size(); i-- > 0;) rmdir((folder + kSep + folders[i]).fn_str());
  if (!marker.empty()) unlink(marker.fn_str());
  rmdir(folder.fn_str());
}

// A set-aside month whose name the diary holds again: compared record by record. When the diary's
// file holds every record of it, the set-aside file goes (the diary's versions stand); records the
// diary lacks are offered back; lines that are no records keep it where it is. True when it went.
bool SettleReplacedMonth(const wxString& folder, const wxString& relative, const wxString& from, const wxString& to,
                         RecordPlaces& places, Unsealed& found) {
  Comparison comparison;
  switch (Compare(from, to, places, comparison)) {
    case Reading::kTooLarge:
      found.tooLarge.Add(from);
      return false;
    case Reading::kUnreadable:
      found.left.Add(from);
      return false;
    case Reading::kRead:
      break;
  }
  if (!comparison.lacking.empty()) {
    SetAsideMonth month{folder, relative, comparison.lacking.size(), comparison.notRecords, {}, {}};
    for (const wxString& line : comparison.lacking) month.lackingKeys.Add(KeyOf(relative.AfterLast(kSep), line));
    found.offered.push_back(month);
    return false;
  }
  if (comparison.notRecords > 0) {
    found.notes.Add(from);
    return false;
  }
  if (unlink(from.fn_str()) != 0) {
    found.left.Add(from);
    return false;
  }
  found.replaced.Add(relative);
  return true;
}

// A set-aside month the diary lacks, some of whose records stand in other month files of the diary
// (the save that set it aside had moved them there): the diary's version of those stands, so the
// month goes back without them, and the earlier file is held back whole in the staging folder.
// `heldBack` are the keys of those records. True when the month is in the diary.
bool PutBackWithout(const wxString& diaryDir, const wxString& folder, const wxString& relative,
                    const wxArrayString& lines, const std::set<wxString>& heldBack, const RecordPlaces& places,
                    Unsealed& found) {
  const wxString from = StagedCommit::SetAsideFolderOf(folder) + kSep + relative;
  // In a folder of this installation's, where its clearing will keep it.
  const wxString held = (found.own ? StagedCommit::KeptEarlierFolderOf(folder) : StagedCommit::HeldBackFolderOf(folder)) +
                        kSep + relative;
  const wxString back = folder + kSep + "back" + kSep + relative;
  wxArrayString kept;
  for (const wxString& line : lines)
    if (heldBack.count(KeyOf(relative.AfterLast(kSep), line)) == 0) kept.Add(line);
  // The earlier file is copied whole before anything goes: cut off on the way, one of the two stays.
  std::string bytes;
  if (ReadLoneFile(from, kLargestMonthFile, bytes) != Reading::kRead ||
      !wxFileName::Mkdir(held.BeforeLast(kSep), 0777, wxPATH_MKDIR_FULL) || !LoadSave::ReplaceFileContent(held, bytes)) {
    found.left.Add(from);
    return false;
  }
  if (!wxFileName::Mkdir(back.BeforeLast(kSep), 0777, wxPATH_MKDIR_FULL) || !LoadSave().WriteLines(back, kept)) {
    found.left.Add(from);
    return false;
  }
  switch (MoveInWhereMissing(diaryDir, relative, back)) {
    case MoveIn::kMoved:
      break;
    case MoveIn::kChangedOnTheWay:
      found.changed.Add(back);
      return false;
    case MoveIn::kNotMoved:
      found.left.Add(from);
      return false;
  }
  unlink(from.fn_str());
  found.putBack.Add(relative);
  found.movedInto.insert(paths::FolderOf(diaryDir + kSep + relative));
  for (const wxString& key : heldBack) {
    const auto holder = places.find(key);
    found.heldBack.Add(wxString::Format(_("%s: the record %s stands in %s; the earlier file is kept in %s"), relative,
                                        RecordName(key), holder == places.end() ? wxString() : holder->second, held));
  }
  return true;
}

// Of the new versions of files that a save or restore had made and not put into the diary (paths
// relative to `staged`), those that add anything to the diary. One whose every line stands as it is
// in the diary's file of its name (a month: every record, in the same version, anywhere in the
// diary) adds nothing. The records of the months read, by key, to `stagedRecords`.
wxArrayString AddingAnything(const wxString& diaryDir, const wxString& staged, const wxArrayString& files,
                             const RecordPlaces& places, std::map<wxString, wxString>& stagedRecords) {
  DiaryLines lines(diaryDir, places);
  wxArrayString adding;
  for (const wxString& relative : files) {
    const wxString path = staged + kSep + relative;
    bool addsNothing = IsCopyOf(path, diaryDir + kSep + relative);
    wxArrayString read;
    if (!addsNothing && Config::IsMonthPlace(relative) && ReadSetAside(path, read) == Reading::kRead) {
      addsNothing = true;
      for (const wxString& line : read) {
        const wxString key = KeyOf(relative.AfterLast(kSep), line);
        const wxString* standing = key.empty() ? nullptr : lines.Of(key);
        if (!standing || *standing != line) addsNothing = false;
        if (!key.empty()) stagedRecords.emplace(key, path);
      }
    }
    if (!addsNothing) adding.Add(relative);
  }
  return adding;
}

// What this installation's recovery keeps of the new files of a record edit frame's save it
// clears: those that add anything to the diary as it stands then (the user's edits).
StagedCommit::KeepNew WhatAddsAnything(const wxString& diaryDir) {
  return [diaryDir](const wxString& staged, const wxArrayString& files) {
    std::map<wxString, wxString> records;
    return AddingAnything(diaryDir, staged, files, RecordsOfDiary(diaryDir), records);
  };
}

// The new versions of files that a save or restore without this installation's seal had made and
// not put into the diary yet. When none adds anything (AddingAnything) they go; else all stay as
// they are (the save's own undo tells by them which files it had moved in), and those that add
// something are told. The records of the kept months, by key, to `stagedRecords`.
void SettleStaged(const wxString& diaryDir, const wxString& folder, const RecordPlaces& places, Unsealed& found,
                  std::map<wxString, wxString>& stagedRecords) {
  const wxString staged = StagedCommit::StagedFolderOf(folder);
  if (paths::KindOf(staged) != Kind::Folder) return;
  const wxArrayString files = LoadSave::FilesBelow(staged);
  const wxArrayString adding = AddingAnything(diaryDir, staged, files, places, stagedRecords);
  if (adding.empty()) {
    for (const wxString& relative : files) unlink((staged + kSep + relative).fn_str());
    return;
  }
  for (const wxString& relative : adding) found.staged.Add(staged + kSep + relative);
}

// A staging folder whose seals this installation cannot check: only its set-aside plain files
// that have a place in the diary's layout go back, where the diary lacks them; nothing else it
// holds (plan, list of links, names) is obeyed. One of this installation's own (`found.own`) whose
// commit could not be undone is settled the same way, and cleared once nothing is set aside in it
// any more: what it holds for the user (`keepNew` of its new files) kept, told in `cleared`.
void SettleUnsealed(const wxString& diaryDir, const wxString& folder, Unsealed& found,
                    const StagedCommit::KeepNew& keepNew = {}, StagedCommit::Recovered* cleared = nullptr) {
  // A link with a staging folder's name is never entered.
  if (paths::KindOf(folder) != Kind::Folder) {
    found.left.Add(folder);
    return;
  }
  // Held while it is dealt with; a marker another process holds is a save or restore at work.
  FileLock marker;
  const wxString markerPath = StagedCommit::MarkerOf(folder);
  if (!markerPath.empty() && marker.Take(markerPath, FileLock::Opening::kExisting) == FileLock::Outcome::kHeld) return;
  const wxString old = StagedCommit::SetAsideFolderOf(folder);
  const wxArrayString files = paths::KindOf(old) == Kind::Folder ? LoadSave::FilesBelow(old) : wxArrayString();
  // Nothing set aside (or no folder of them that may be entered): it holds no file of the diary
  // that can be told for one, and is kept as it is; one of this installation's is cleared below.
  if (files.empty() && !found.own) {
    found.left.Add(folder);
    return;
  }
  bool settled = false;
  wxArrayString replaced;
  RecordPlaces places = RecordsOfDiary(diaryDir);
  for (const wxString& relative : files) {
    const wxString from = old + kSep + relative;
    const wxString to = diaryDir + kSep + relative;
    if (!HasPlaceInLayout(relative) || !IsLoneFile(from) || !staging::ReachedWithoutLink(diaryDir, relative)) {
      found.left.Add(from);
    } else if (NothingAt(to)) {
      // A month goes back with the records the diary lacks: one whose record stands in another month
      // of the diary would stand twice.
      wxArrayString lines;
      std::set<wxString> heldBack;
      if (Config::IsMonthPlace(relative) && ReadSetAside(from, lines) == Reading::kRead) {
        for (const wxString& line : lines) {
          const wxString key = KeyOf(relative.AfterLast(kSep), line);
          if (!key.empty() && places.count(key) > 0) heldBack.insert(key);
        }
      }
      if (!heldBack.empty()) {
        if (PutBackWithout(diaryDir, folder, relative, lines, heldBack, places, found)) {
          settled = true;
          found.months.Add(relative.AfterLast(kSep));
          for (const wxString& line : lines) {
            const wxString key = KeyOf(relative.AfterLast(kSep), line);
            if (!key.empty() && heldBack.count(key) == 0) places.emplace(key, relative);
          }
        }
        continue;
      }
      switch (MoveInWhereMissing(diaryDir, relative, from)) {
        case MoveIn::kMoved:
          found.putBack.Add(relative);
          found.movedInto.insert(paths::FolderOf(to));
          if (Config::IsMonthPlace(relative)) found.months.Add(relative.AfterLast(kSep));
          AddRecordsOf(relative, lines, places);
          settled = true;
          break;
        case MoveIn::kChangedOnTheWay:
          found.changed.Add(from);
          break;
        case MoveIn::kNotMoved:
          found.left.Add(from);
          break;
      }
    } else if (Config::IsMonthPlace(relative) && paths::IsPlainFile(to)) {
      replaced.Add(relative);
    } else if (IsCopyOf(from, to)) {
      settled = unlink(from.fn_str()) == 0 || settled;
    } else {
      found.left.Add(from);
    }
  }
  // Compared once every month the diary lacked is back, with the records the diary holds then.
  const size_t offeredBefore = found.offered.size();
  for (const wxString& relative : replaced) {
    const bool went = SettleReplacedMonth(folder, relative, old + kSep + relative, diaryDir + kSep + relative, places, found);
    settled = went || settled;
    found.months.Add(relative.AfterLast(kSep));
  }
  // This installation's own folder goes once nothing is left set aside in it nor offered back.
  if (found.own && cleared && found.offered.size() == offeredBefore && LoadSave::FilesBelow(old).empty()) {
    for (const wxString& into : found.movedInto) durable::Sync(into);
    found.movedInto.clear();
    marker.Release();
    if (StagedCommit::ClearSettled(folder, keepNew, *cleared)) return;
  }
  // What the save or restore made and did not put in is kept where it adds anything; an offered
  // record it holds in another version is named beside the question.
  std::map<wxString, wxString> stagedRecords;
  SettleStaged(diaryDir, folder, places, found, stagedRecords);
  for (size_t i = offeredBefore; i < found.offered.size(); ++i) {
    SetAsideMonth& month = found.offered[i];
    for (const wxString& key : month.lackingKeys) {
      const auto staged = stagedRecords.find(key);
      if (staged != stagedRecords.end())
        month.alsoStaged.Add(wxString::Format(_("%s: the record %s stands in the version that save or restore wrote, "
                                                "kept in %s"),
                                              month.relative, RecordName(key), staged->second));
    }
  }
  // Each folder once, however many files went into it, before the staging folder goes.
  for (const wxString& into : found.movedInto) durable::Sync(into);
  found.movedInto.clear();
  if (settled) RemoveWhenSettled(folder);
}

// Every month file a recovery leaves in the diary is registered in its settings file, so that the
// viewers that load the registered months show it: a restore's settings file, say, lists the months
// of its archive and not one put back beside them.
void RegisterMonths(const wxString& diaryDir, const wxArrayString& names) {
  const auto config = Config::Current();
  if (names.empty() || config->m_diaryDir != diaryDir || !paths::IsPlainFile(config->m_settingsFilePath)) return;
  std::set<wxString> registered;
  for (const wxString& line : config->LoadSettings()) {
    wxString name;
    if (Config::GetRegisteredName(line, name)) registered.insert(name);
  }
  wxArrayString changes;
  for (const wxString& name : names)
    if (record::IsMonthFileName(name) && registered.insert(name).second) changes.Add("NEW_GEN_DATA_FILE=" + name);
  if (!changes.empty()) config->SaveSettings(changes);
}

void TellWhenAny(std::vector<Told>& messages, const wxString& text, const wxArrayString& entries,
                 const wxString& closing = wxString()) {
  if (!entries.empty()) messages.push_back({text, entries, closing});
}

// What the staging folders settled record by record came to, in the user's words; the question
// about the months offered back is asked apart (AskOffered).
void TellSettled(const Unsealed& found, Report& report) {
  const bool replacedAny = !found.replaced.empty() || !found.offered.empty();
  TellWhenAny(report.messages,
              found.own ? _("Of the files that save or restore had set aside, these were put back, as the diary lacked "
                            "them:")
                        : _("A save or restore that did not finish, with a mark this installation cannot check "
                            "(another installation's, or one of a key lost since), had set files of the diary "
                            "aside.\nThe files the diary lacked were put back:"),
              found.putBack,
              replacedAny ? _("That save or restore had already replaced other month files (named next): those hold "
                              "their records as it wrote them, these as they were before it, so it stands half done. "
                              "Look these months over in the record edit frame.")
                          : wxString());
  TellWhenAny(report.messages,
              _("A save or restore that did not finish had already replaced these month files. Every record of the "
                "earlier files stands in them, in the version that save or restore wrote, so the earlier files were "
                "removed:"),
              found.replaced);
  TellWhenAny(report.messages,
              _("These months were put back without records that stand in another month file of the diary (that save "
                "or restore had moved them there, and the diary's version stands, once). Their earlier files are kept "
                "as they were:"),
              found.heldBack);
  TellWhenAny(report.messages,
              _("That save or restore had made these files for the diary and had not put them in; they are not in the "
                "diary and are kept:"),
              found.staged);
  TellWhenAny(report.messages,
              _("These set-aside month files hold lines that are no records (the diary's month files hold every "
                "record of them); they are kept as they are:"),
              found.notes);
  TellWhenAny(report.messages,
              wxString::Format(_("These set-aside files are larger than a month file can hold (%lu MiB); they were "
                                 "not read and are kept as they are:"),
                               static_cast<unsigned long>(kLargestMonthFile / (1024 * 1024))),
              found.tooLarge);
  TellWhenAny(report.messages,
              _("These set-aside files changed while they were being put back (another program is at work in the "
                "diary folder); they were taken out of the diary again and are kept:"),
              found.changed);
  TellWhenAny(report.messages,
              found.own ? _("These files of that save or restore could not be settled with the diary; they are kept as "
                            "they are:")
                        : _("Files of an unfinished save or restore were found in the diary folder that this "
                            "installation cannot tell for its own.\nNothing was done with them; they are kept as they "
                            "are:"),
              found.left);
}

// The question about the months whose earlier records the diary lacks, and what No leaves.
void AskOffered(const std::vector<SetAsideMonth>& offered, Report& report) {
  if (offered.empty()) return;
  wxArrayString months;
  wxArrayString monthsLeft;
  for (const SetAsideMonth& month : offered) {
    months.Add(wxString::Format(wxPLURAL("%s: %lu record of the earlier file is not in the diary (set aside in %s)",
                                         "%s: %lu records of the earlier file are not in the diary (set aside in %s)",
                                         month.lacking),
                                month.relative, static_cast<unsigned long>(month.lacking), month.leftover));
    // Where both versions of a record could be meant, the question says which file holds which.
    for (const wxString& also : month.alsoStaged) months.Add(also);
    monthsLeft.Add(month.relative);
  }
  report.question = {_("A save or restore that did not finish had already replaced these month files, and records of "
                       "the earlier files are not in the diary:"),
                     months,
                     _("Add those records to the diary's month files, in time order? Where a month file holds a "
                       "record's ID, its own version stands.\nNo leaves them set aside, and the next opening asks "
                       "again.")};
  report.afterNo = {_("These months stay as the save or restore that did not finish left them: the records of their "
                      "earlier files named before are not in the diary. They stay set aside, and the next opening "
                      "asks again:"),
                    monthsLeft,
                    {}};
  report.offered = offered;
}

// What a start tells of the staging folders of one kind that this installation sealed.
struct SealedTexts {
  wxString undone;     // undone: the diary is as before
  wxString keptIn;     // undone, but files could not be put back (the folders named)
  wxString stood;      // the commit had stood: only its folder was left
  wxString notBefore;  // not undone: these months keep the commit's version (named) ...
  wxString compared;   // ... and the other files were compared
  wxString keptNew;    // its new files that it never put in, kept for the user (named)
  wxString droppedNew;  // its new files that it never put in, not kept ("" never told; the notes named)
  wxString caption = wxString();  // of the boxes that tell of that kind's folders ("" for the common one)
};

// What a start tells of this installation's staging folders of a purpose.
SealedTexts TextsOf(const StagedCommit::Purpose& purpose) {
  if (&purpose == &StagedCommit::kRestorePurpose)
    return {_("A restore that did not finish was found and undone.\nThe diary is as it was before that restore."),
            _("A restore that did not finish was found, but some files of the diary could not be put back.\nThey "
              "are kept in:"),
            _("Finished Recovery"),
            _("A restore that did not finish was found, but another installation had already taken the earlier "
              "versions of these month files out of its folder, so it could not be undone; they keep the version "
              "of the backup:"),
            _("Its other files were compared with the diary record by record."),
            _("That restore had unpacked these files and had not put them in; they are kept here:"),
            _("The files that restore had unpacked and not put in were removed; the backup's archive, which the "
              "restore left as it was, holds them."),
            _("Data Recovery")};
  return {_("A save of the record edit frame that did not finish was found and undone.\nThe month files are as they "
            "were before that save."),
          _("A save of the record edit frame that did not finish was found, but some month files could not be put "
            "back.\nThey are kept in:"),
          _("The last save of the record edit frame had finished before the program ended: the month files hold "
            "what it saved."),
          _("A save of the record edit frame that did not finish was found, but another installation had already "
            "taken the earlier versions of these month files out of its folder, so it could not be undone; they "
            "keep the version that save wrote:"),
          _("Its other months were compared with the diary record by record."),
          _("That save had written these month files with its edits and had not put them into the diary; they "
            "are kept here, so that you can take back what you need:"),
          wxString()};
}

// A save's new months hold the user's edits: those that add anything are kept. A restore's are the
// archive's files, which stands as it was.
StagedCommit::KeepNew KeepNewOf(const wxString& diaryDir, const StagedCommit::Purpose& purpose) {
  return &purpose == &StagedCommit::kEditSavePurpose ? WhatAddsAnything(diaryDir) : StagedCommit::KeepNew();
}

// What this installation kept for the user of the folders it cleared; with `settled`, of those it
// cleared once they were settled record by record, whose dropped new files are told too.
void TellKept(const StagedCommit::Recovered& recovered, const SealedTexts& texts, bool settled,
              std::vector<Told>& messages) {
  TellWhenAny(messages, texts.keptNew, recovered.keptNew);
  TellWhenAny(messages,
              _("Another installation had put months back without records that stand in other month files, and had "
                "held their earlier files back in the working folder of that save or restore; they are kept here "
                "now:"),
              recovered.keptEarlier);
  if (settled && recovered.droppedNew > 0 && !texts.droppedNew.empty())
    messages.push_back({texts.droppedNew, recovered.notes, {}});
}

// The undo of the staging folders of one kind that this installation sealed, and what it came to.
// Those not undone are settled record by record with `own` (their months offered back and
// registered with those of the others); the ones it cannot tell for its own with `unsealed`.
void UndoSealed(const wxString& diaryDir, const StagedCommit::Purpose& purpose, Report& report, Unsealed& unsealed) {
  const SealedTexts texts = TextsOf(purpose);
  wxArrayString kept;
  wxArrayString untrusted;
  StagedCommit::Recovered recovered;
  const StagedCommit::KeepNew keepNew = KeepNewOf(diaryDir, purpose);
  const int found =
      StagedCommit::RecoverUnfinished(diaryDir, purpose.folderPrefix, &kept, &untrusted, &recovered, keepNew);
  if (!recovered.stood.empty()) report.messages.push_back({texts.stood, {}, {}, texts.caption});
  if (found > 0)
    report.messages.push_back(kept.empty() ? Told{texts.undone, {}, {}, texts.caption}
                                           : Told{texts.keptIn, kept, {}, texts.caption});
  TellKept(recovered, texts, false, report.messages);
  TellWhenAny(report.messages, texts.notBefore, recovered.commitsVersion, texts.compared);
  Unsealed own;
  own.own = true;
  StagedCommit::Recovered cleared;
  for (const wxString& folder : recovered.notUndone) SettleUnsealed(diaryDir, folder, own, keepNew, &cleared);
  TellSettled(own, report);
  TellKept(cleared, texts, true, report.messages);
  for (const SetAsideMonth& month : own.offered) unsealed.offered.push_back(month);
  for (const wxString& month : own.months) unsealed.months.Add(month);
  for (const wxString& folder : untrusted) SettleUnsealed(diaryDir, folder, unsealed);
}

}  // namespace

Report RecoverDiary(const wxString& diaryDir) {
  wxLogNull quiet;
  const seal::KeyHeld keyHeld;  // staging folders, tokens and notes checked with one reading of the key
  Report report;
  Unsealed unsealed;
  UndoSealed(diaryDir, StagedCommit::kRestorePurpose, report, unsealed);
  UndoSealed(diaryDir, StagedCommit::kEditSavePurpose, report, unsealed);
  // Held by this process alone now, the diary has no rewrite under way: a kept copy belongs to a
  // save that never ended, and any temporary is a leftover.
  wxArrayString keptLeft;
  kept::RecoverWorkingFiles(diaryDir, nullptr, &keptLeft);
  for (const wxString& relative : keptLeft) unsealed.left.Add(diaryDir + kSep + relative);
  RegisterMonths(diaryDir, unsealed.months);
  TellSettled(unsealed, report);
  AskOffered(unsealed.offered, report);
  return report;
}

std::vector<Told> TakeBackMonths(const wxString& diaryDir, const std::vector<SetAsideMonth>& offered) {
  wxLogNull quiet;
  wxArrayString added;
  wxArrayString stayed;
  wxArrayString notes;
  std::set<wxString> leftovers;
  RecordPlaces places = RecordsOfDiary(diaryDir);
  for (const SetAsideMonth& month : offered) {
    leftovers.insert(month.leftover);
    const wxString from = StagedCommit::SetAsideFolderOf(month.leftover) + kSep + month.relative;
    const wxString to = diaryDir + kSep + month.relative;
    Comparison comparison;
    // Checked again: the files may have changed since the question was asked.
    bool done = Config::IsMonthPlace(month.relative) && staging::ReachedWithoutLink(diaryDir, month.relative) &&
                Compare(from, to, places, comparison) == Reading::kRead;
    if (done && !comparison.lacking.empty())
      done = LoadSave().WriteLines(to, MergedByTime(comparison.present, comparison.lacking));
    // Lines that are no records stay where they were set aside, with the records beside them.
    if (done && comparison.notRecords > 0) notes.Add(from);
    else if (done) done = unlink(from.fn_str()) == 0;
    (done ? added : stayed).Add(month.relative);
  }
  // A folder of this installation's own, settled now, goes as its start clears one, keeping what it
  // holds for the user; any other once nothing of the diary is left in it.
  std::vector<Told> kept;
  for (const wxString& leftover : leftovers) {
    const StagedCommit::Purpose& purpose =
        wxFileName(leftover).GetFullName().StartsWith(StagedCommit::kRestorePurpose.folderPrefix)
            ? StagedCommit::kRestorePurpose
            : StagedCommit::kEditSavePurpose;
    StagedCommit::Recovered cleared;
    if (StagedCommit::ClearSettled(leftover, KeepNewOf(diaryDir, purpose), cleared))
      TellKept(cleared, TextsOf(purpose), true, kept);
    else
      RemoveWhenSettled(leftover);
  }
  wxArrayString names;
  for (const wxString& relative : added) names.Add(relative.AfterLast(kSep));
  RegisterMonths(diaryDir, names);
  std::vector<Told> told;
  TellWhenAny(told,
              _("The records of the earlier files were added to these month files; each record stands there once, in "
                "the diary's version where both held it:"),
              added);
  TellWhenAny(told, _("These months could not be taken back and stay set aside:"), stayed);
  TellWhenAny(told, _("Lines of these set-aside month files that are no records stay set aside:"), notes);
  told.insert(told.end(), kept.begin(), kept.end());
  return told;
}

}  // namespace recovery

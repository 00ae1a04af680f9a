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
#include <wx/log.h>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <string>

namespace recovery {

namespace {

const char kSep = '/';

using paths::Kind;

// What the staging folders without this installation's seal came to.
struct Unsealed {
  wxArrayString putBack;  // paths in the diary, put back
  wxArrayString left;     // full paths, kept as they are
  std::vector<SetAsideMonth> offered;
};

wxString Listed(const wxArrayString& lines) {
  wxString list;
  for (const wxString& line : lines) list += "\n" + line;
  return list;
}

// A plain file with no other name (a second name may be a file outside the diary).
bool IsLoneFile(const wxString& path) {
  const paths::Entry entry = paths::EntryAt(path);
  return entry.kind == Kind::File && entry.links == 1;
}

bool NothingAt(const wxString& path) {
  const paths::Entry entry = paths::EntryAt(path);
  return entry.kind == Kind::Missing && entry.error == ENOENT;
}

// The place of a month file in the diary ("data/2024/202401.txt").
bool IsMonthPlace(const wxString& relative) {
  const wxString name = relative.AfterLast(kSep);
  return record::IsMonthFileName(name) && Config::MonthFileInDiary(name) == relative;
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

// Moves the set-aside file `from` to the diary's `relative`, only while nothing stands there.
bool MoveInWhereMissing(const wxString& diaryDir, const wxString& relative, const wxString& from) {
  const wxString to = diaryDir + kSep + relative;
  if (!MakeFoldersTo(diaryDir, relative) || !staging::ReachedWithoutLink(diaryDir, relative) || !NothingAt(to))
    return false;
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
  if (moved) durable::Sync(paths::FolderOf(to));
  return moved;
}

// The lines of the set-aside file that the diary's file lacks; false when either cannot be read.
bool LinesLacking(const wxString& setAside, const wxString& inDiary, wxArrayString& present, wxArrayString& lacking) {
  const LoadSave reader;
  wxArrayString aside;
  if (!IsLoneFile(setAside) || !paths::IsPlainFile(inDiary) || !reader.TryReadTextLines(setAside, aside) ||
      !reader.TryReadTextLines(inDiary, present))
    return false;
  std::set<wxString> held(present.begin(), present.end());
  lacking.clear();
  for (const wxString& line : aside)
    if (held.insert(line).second) lacking.Add(line);
  return true;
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
  std::string asideBytes;
  std::string presentBytes;
  return LoadSave::ReadFileBytes(setAside, asideBytes, kLargestCompared) &&
         LoadSave::ReadFileBytes(inDiary, presentBytes, kLargestCompared) && asideBytes == presentBytes;
}

// Removes a staging folder once nothing it set aside is left in it. Nothing below it is followed.
void RemoveWhenSettled(const wxString& folder) {
  const wxString old = StagedCommit::SetAsideFolderOf(folder);
  if (paths::KindOf(folder) != Kind::Folder || !LoadSave::FilesBelow(old).empty()) return;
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

// A staging folder whose seals this installation cannot check: only its set-aside plain files go
// back, where the diary lacks them; nothing else it holds (plan, list of links, names) is obeyed.
void SettleUnsealed(const wxString& diaryDir, const wxString& folder, Unsealed& found) {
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
  // that can be told for one, and is kept as it is.
  if (files.empty()) {
    found.left.Add(folder);
    return;
  }
  bool settled = false;
  for (const wxString& relative : files) {
    const wxString from = old + kSep + relative;
    const wxString to = diaryDir + kSep + relative;
    if (!IsLoneFile(from) || !staging::ReachedWithoutLink(diaryDir, relative)) {
      found.left.Add(from);
    } else if (NothingAt(to)) {
      if (MoveInWhereMissing(diaryDir, relative, from)) {
        found.putBack.Add(relative);
        settled = true;
      } else {
        found.left.Add(from);
      }
    } else if (IsMonthPlace(relative) && paths::IsPlainFile(to)) {
      wxArrayString present;
      wxArrayString lacking;
      if (!LinesLacking(from, to, present, lacking)) {
        found.left.Add(from);
      } else if (lacking.empty()) {
        // Every record of it stands in the diary's month already: the set-aside copy adds nothing.
        settled = unlink(from.fn_str()) == 0 || settled;
      } else {
        found.offered.push_back({folder, relative, lacking.size()});
      }
    } else if (IsCopyOf(from, to)) {
      settled = unlink(from.fn_str()) == 0 || settled;
    } else {
      found.left.Add(from);
    }
  }
  if (settled) RemoveWhenSettled(folder);
}

// The undo of the staging folders of one kind that this installation sealed, and what it came to.
void UndoSealed(const wxString& diaryDir, const StagedCommit::Purpose& purpose, const wxString& undone,
                const wxString& keptIn, Report& report, Unsealed& unsealed) {
  wxArrayString kept;
  wxArrayString untrusted;
  const int found = StagedCommit::RecoverUnfinished(diaryDir, purpose.folderPrefix, &kept, &untrusted);
  if (found > 0) report.messages.Add(kept.empty() ? undone : keptIn + Listed(kept));
  for (const wxString& folder : untrusted) SettleUnsealed(diaryDir, folder, unsealed);
}

}  // namespace

Report RecoverDiary(const wxString& diaryDir) {
  wxLogNull quiet;
  const seal::KeyHeld keyHeld;  // staging folders, tokens and notes checked with one reading of the key
  Report report;
  Unsealed unsealed;
  UndoSealed(diaryDir, StagedCommit::kRestorePurpose,
             _("A restore that did not finish was found and undone.\nThe diary is as it was before that restore."),
             _("A restore that did not finish was found, but some files of the diary could not be put back.\nThey are kept in:"),
             report, unsealed);
  UndoSealed(diaryDir, StagedCommit::kEditSavePurpose,
             _("A save of the record edit frame that did not finish was found and undone.\nThe month files are as they were before that save."),
             _("A save of the record edit frame that did not finish was found, but some month files could not be put back.\nThey are kept in:"),
             report, unsealed);
  // Held by this process alone now, the diary has no rewrite under way: a kept copy belongs to a
  // save that never ended, and any temporary is a leftover.
  wxArrayString keptLeft;
  kept::RecoverWorkingFiles(diaryDir, nullptr, &keptLeft);
  for (const wxString& relative : keptLeft) unsealed.left.Add(diaryDir + kSep + relative);

  if (!unsealed.putBack.empty())
    report.messages.Add(_("A save or restore that did not finish, with a mark this installation cannot check (another "
                          "installation's, or one of a key lost since), had set files of the diary aside.\nThe files "
                          "the diary lacked were put back:") +
                        Listed(unsealed.putBack));
  if (!unsealed.left.empty())
    report.messages.Add(_("Files of an unfinished save or restore were found in the diary folder that this installation cannot tell for its own.\nNothing was done with them; they are kept as they are:") +
                        Listed(unsealed.left));
  if (!unsealed.offered.empty()) {
    wxArrayString months;
    for (const SetAsideMonth& month : unsealed.offered)
      months.Add(wxString::Format(_("%s: %lu records that the diary's month file lacks, set aside in %s"), month.relative,
                                  static_cast<unsigned long>(month.lacking), month.leftover));
    report.question =
        _("A save or restore that did not finish had set these months aside, and the diary holds a month file of the same name again (records were written there since):") +
        Listed(months) +
        _("\n\nAdd those records to the diary's month files? Records a month file holds already are not added again.\nNo leaves them set aside, and the next opening asks again.");
    report.offered = unsealed.offered;
  }
  return report;
}

wxString TakeBackMonths(const wxString& diaryDir, const std::vector<SetAsideMonth>& offered) {
  wxLogNull quiet;
  const Config config;
  wxArrayString added;
  wxArrayString stayed;
  std::set<wxString> leftovers;
  for (const SetAsideMonth& month : offered) {
    leftovers.insert(month.leftover);
    const wxString from = StagedCommit::SetAsideFolderOf(month.leftover) + kSep + month.relative;
    const wxString to = diaryDir + kSep + month.relative;
    wxArrayString lines;
    wxArrayString lacking;
    // Checked again: the files may have changed since the question was asked.
    bool done = IsMonthPlace(month.relative) && staging::ReachedWithoutLink(diaryDir, month.relative) &&
                LinesLacking(from, to, lines, lacking);
    if (done) {
      for (const wxString& line : lacking) lines.Add(line);
      std::stable_sort(lines.begin(), lines.end(), [&config](const wxString& one, const wxString& other) {
        return config.GetRecordField(one, "time").compare(config.GetRecordField(other, "time")) < 0;
      });
      done = (lacking.empty() || LoadSave().WriteLines(to, lines)) && unlink(from.fn_str()) == 0;
    }
    (done ? added : stayed).Add(month.relative);
  }
  for (const wxString& leftover : leftovers) RemoveWhenSettled(leftover);
  wxString told;
  if (!added.empty()) told += _("The set-aside records were added to these month files:") + Listed(added);
  if (!stayed.empty()) {
    if (!told.empty()) told += "\n\n";
    told += _("These months could not be taken back and stay set aside:") + Listed(stayed);
  }
  return told;
}

}  // namespace recovery

#include "engine/DiaryRecovery.h"

#include "engine/Config.h"
#include "engine/Durable.h"
#include "engine/FileLock.h"
#include "engine/KeptCopies.h"
#include "engine/LoadSave.h"
#include "engine/MonthBytes.h"
#include "engine/Paths.h"
#include "engine/RecordFormat.h"
#include "engine/RecordIds.h"
#include "engine/StagedCommit.h"
#include "engine/StagingPlan.h"
#include "engine/StagingSeal.h"

#include <wx/datetime.h>
#include <wx/intl.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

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
  wxArrayString movedAside;  // full paths: what could not be told for this installation's, moved to kept folders
  wxArrayString heldBack;  // "<month>: <record> stands in <month>; ..." for months put back without records
  // "<month>: <record> stands in <month> as <record>; ..." for months the diary holds again whose
  // set-aside records stand in another year under another id: their earlier files held back
  wxArrayString movedAway;
  // Records put back that may stand in another year already, under another id: told, never taken out
  wxArrayString mayStandTwice;
  wxArrayString staged;    // full paths: new versions a save or restore made that are not in the diary, kept
  std::vector<SetAsideMonth> offered;
  std::set<wxString> movedInto;  // the diary's folders that files were put back into
  std::set<wxString> keptAsideIn;  // the diary's folders whose entries moved aside into kept folders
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

// The data-changed flag, which marks that records were changed and holds nothing else: whichever
// copy of it stands, the diary holds the same, so one set aside or never put in is nothing to keep.
bool IsDataChangedFlag(const wxString& relative) { return relative == Config::Current()->m_dataChangedFlagName; }

// Whether the diary's layout has a place for a file at `relative`: a month file at its month's
// place, the settings file, a list file or the data-changed flag in the diary's root, a picture in
// a year's picture folder ("data/2024/img/20240105_1_lin.png"). The only folders on the way to these are "data",
// a year's and its pictures', so none is ever made where a month file belongs.
bool HasPlaceInLayout(const wxString& relative) {
  if (Config::IsMonthPlace(relative)) return true;
  const wxArrayString parts = wxSplit(relative, kSep, '\0');
  if (parts.size() == 1) {
    const auto config = Config::Current();
    for (const wxString& name : {wxString(Config::kSettingsFileName), config->m_finiteListName, config->m_keywordListName,
                                 config->m_saijikiDatName, config->m_searchListName, config->m_userDesignCfgName})
      if (relative == name) return true;
    return IsDataChangedFlag(relative);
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

// The records a save of the staging folder noted it moved into another year, as the note stands
// (StagedCommit::RecordMovesNoteOf), its seal line left aside unchecked; none when the note is
// missing, no lone plain file, larger than a plan can be, or no list of moves.
staging::RecordMoves MovesNotedIn(const wxString& folder) {
  staging::RecordMoves moves;
  const wxString note = StagedCommit::RecordMovesNoteOf(folder);
  std::string bytes;
  if (note.empty() || ReadLoneFile(note, staging::kLargestPlan + seal::kSealLineLength, bytes) != Reading::kRead)
    return moves;
  wxArrayString lines = LoadSave::SplitLines(LoadSave::DecodeBytes(bytes, true));
  if (!lines.empty() && lines.Last().StartsWith("seal ")) lines.RemoveAt(lines.size() - 1);
  staging::ParseRecordMoves(wxJoin(lines, '\n', '\0'), moves);
  return moves;
}

// The lines of a set-aside file no larger than a month file can hold (ReadLoneFile); with `read`,
// also with their own bytes, for a month written from them (month_bytes::Compose): `lines` are then
// their texts, one for one. A file of a wide encoding (by its byte-order mark) has none with bytes.
Reading ReadSetAside(const wxString& path, wxArrayString& lines, month_bytes::Lines* read = nullptr) {
  lines.clear();
  if (read) read->clear();
  std::string bytes;
  const Reading result = ReadLoneFile(path, kLargestMonthFile, bytes);
  if (result != Reading::kRead) return result;
  const bool wide = bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0 ||
                    bytes.compare(0, 4, std::string("\x00\x00\xFE\xFF", 4)) == 0;
  if (!wide) {
    month_bytes::Lines own = month_bytes::LinesOf(bytes);
    lines = month_bytes::TextsOf(own);
    if (read) *read = std::move(own);
    return result;
  }
  for (const wxString& line : LoadSave::SplitLines(LoadSave::DecodeByMark(bytes)))
    if (!line.empty()) lines.Add(line);
  return result;
}

// A record's year and id as a key ("2025/1000"), its id compared as an id ("0007" and "7" are one).
wxString KeyOfId(const wxString& year, const wxString& id) { return year + kSep + record::IdKey(id); }

// A record is known by its id within its year (ids start anew each year): the key of a record line of
// the month file `monthName` ("202401.txt"), "" for a line that is no record.
wxString KeyOf(const wxString& monthName, const wxString& line) {
  const wxString id = record::IdOfRecordLine(line);
  return id.empty() ? wxString() : KeyOfId(Config::GetYearOf(monthName), id);
}

// How a record of the month file `monthName` is told to the user: "2075 (2025)", its id as its line
// holds it.
wxString RecordName(const wxString& monthName, const wxString& line) {
  return wxString::Format(_("%s (%s)"), record::IdOfRecordLine(line), Config::GetYearOf(monthName));
}

// The time of a record line, as the user reads it.
wxString TimeOf(const wxString& line) { return Config::Current()->GetRecordField(line, "time"); }

// True when two records hold the same fields but those a move into another year changes: the id,
// the time and the names of the pictures (which follow the date and id).
bool SameBesideMove(const wxString& one, const wxString& other) {
  const auto config = Config::Current();
  for (const char* field : {"weather", "theme", "diary", "key", "position", "hyperlink"})
    if (config->GetRecordField(one, field) != config->GetRecordField(other, field)) return false;
  return true;
}

// When a record edit frame's save that a staging folder belongs to began: its marker is the first
// file it wrote. A month file of the diary last changed before then is as it was before that save
// (the save had not written it): its records are the records they were. A restore's folder tells
// nothing of the kind (an archive's files keep the times they were backed up with).
struct SaveBegan {
  bool known = false;
  timespec at{};
};

bool Before(const timespec& one, const timespec& other) {
  return one.tv_sec < other.tv_sec || (one.tv_sec == other.tv_sec && one.tv_nsec < other.tv_nsec);
}

SaveBegan SaveBeganOf(const wxString& folder) {
  SaveBegan began;
  struct stat info {};
  const wxString marker = StagedCommit::MarkerOf(folder);
  if (wxFileName(folder).GetFullName().StartsWith(StagedCommit::kEditSavePurpose.folderPrefix) && !marker.empty() &&
      lstat(marker.fn_str(), &info) == 0 && S_ISREG(info.st_mode)) {
    began.known = true;
    began.at = info.st_mtim;
  }
  return began;
}

// The earlier of two: a month older than both was written by neither.
SaveBegan Earlier(const SaveBegan& one, const SaveBegan& other) {
  if (!one.known || !other.known) return {};
  return Before(other.at, one.at) ? other : one;
}

// A record of the diary's month files as a comparison finds it.
struct StandingRecord {
  wxString month;  // its month file, by its path in the diary
  wxString line;
  // It stands for itself alone, never as another version of a set-aside record of its id: a
  // record of a month the save had not written (SaveBegan), one this recovery put back or offers.
  bool asItWas = false;
  bool standsForOne = false;  // it already stands for a set-aside record
};

// The records of the diary's month files, by key. A set-aside record is in the diary when the
// diary holds its very line, or else a record of its key that can be another version of it (a save
// edits and moves records, keeping their ids): one that does not stand for another set-aside record
// already and that is no record as it was (StandingRecord). So where a year holds an id twice (twins
// that earlier versions of the program wrote), the records are told apart by their whole line, and
// each needs one of its own.
class DiaryRecords {
 public:
  explicit DiaryRecords(const wxString& diaryDir, const SaveBegan& began = {}) {
    const LoadSave reader;
    const wxString data = wxString(Config::kDataDirName);
    for (const wxString& below : LoadSave::FilesBelow(diaryDir + kSep + data)) {
      const wxString relative = data + kSep + below;
      const wxString path = diaryDir + kSep + relative;
      wxArrayString lines;
      if (!Config::IsMonthPlace(relative) || !paths::IsPlainFile(path) || !reader.TryReadTextLines(path, lines)) continue;
      struct stat info {};
      Add(relative, lines, began.known && lstat(path.fn_str(), &info) == 0 && Before(info.st_mtim, began.at));
    }
  }

  // Records now in the diary (`asItWas`: each stands for itself alone).
  void Add(const wxString& relative, const wxArrayString& lines, bool asItWas = true) {
    const wxString name = relative.AfterLast(kSep);
    for (const wxString& line : lines) {
      const wxString key = KeyOf(name, line);
      if (!key.empty()) m_byKey[key].push_back({relative, line, asItWas, false});
    }
  }

  // The records a save of a staging folder moved into another year (MovesNotedIn):
  // where each of them went, by key. The note may come from anywhere: what it says is taken only
  // where the diary's own records bear it out (StandFor), else only to tell (MayStandFor).
  void TakeMoves(const staging::RecordMoves& moves) {
    for (const staging::RecordMove& move : moves)
      m_movedTo.emplace(KeyOfId(move.from.BeforeFirst(kSep), move.from.AfterFirst(kSep)),
                        KeyOfId(move.to.BeforeFirst(kSep), move.to.AfterFirst(kSep)));
  }

  // For each record of `lines` (records of the set-aside month `monthName`), the diary's record
  // that stands for it; nullptr where the diary lacks it. The very lines first, then other versions,
  // then a record the save moved into another year under another id (TakeMoves), where the diary
  // holds it there with every field but those the move changes (SameBesideMove), in a month the
  // save wrote: the diary's version stands, and the set-aside one is no record the diary lacks.
  std::vector<const StandingRecord*> StandFor(const wxString& monthName, const wxArrayString& lines) {
    std::vector<const StandingRecord*> standing(lines.size(), nullptr);
    // A line the batch holds twice is one record, which one record of the diary stands for.
    std::vector<size_t> first(lines.size());
    std::map<wxString, size_t> seen;
    for (size_t i = 0; i < lines.size(); ++i) first[i] = seen.emplace(lines[i], i).first->second;
    const auto take = [&](size_t i, const wxString& key, const std::function<bool(const StandingRecord&)>& fits) {
      const auto ofKey = m_byKey.find(key);
      if (ofKey == m_byKey.end()) return;
      for (StandingRecord& record : ofKey->second)
        if (fits(record)) {
          record.standsForOne = true;
          standing[i] = &record;
          return;
        }
    };
    for (size_t i = 0; i < lines.size(); ++i)
      if (first[i] == i)
        take(i, KeyOf(monthName, lines[i]), [&](const StandingRecord& record) { return record.line == lines[i]; });
    for (size_t i = 0; i < lines.size(); ++i)
      if (first[i] == i && !standing[i])
        take(i, KeyOf(monthName, lines[i]),
             [](const StandingRecord& record) { return !record.asItWas && !record.standsForOne; });
    for (size_t i = 0; i < lines.size(); ++i) {
      const auto moved = first[i] == i && !standing[i] ? m_movedTo.find(KeyOf(monthName, lines[i])) : m_movedTo.end();
      if (moved != m_movedTo.end())
        take(i, moved->second, [&](const StandingRecord& record) {
          return !record.asItWas && !record.standsForOne && SameBesideMove(record.line, lines[i]);
        });
    }
    for (size_t i = 0; i < lines.size(); ++i) standing[i] = standing[first[i]];
    return standing;
  }

  // For a record of the set-aside month `monthName` that the diary lacks, a record of the diary in
  // another year that may be it all the same: the save noted it moved it there under another id
  // (TakeMoves), and the diary holds a record of that key in a month the save wrote, another
  // version of it (edited on its way), or another record altogether. Told, never acted on: the
  // set-aside record is put back or offered as any the diary lacks. Nothing when there is none.
  std::optional<StandingRecord> MayStandFor(const wxString& monthName, const wxString& line) const {
    const auto moved = m_movedTo.find(KeyOf(monthName, line));
    if (moved == m_movedTo.end()) return std::nullopt;
    const auto ofKey = m_byKey.find(moved->second);
    if (ofKey != m_byKey.end())
      for (const StandingRecord& record : ofKey->second)
        if (!record.asItWas) return record;
    return std::nullopt;
  }

  // Whether the diary holds this very record line of the month file `monthName`.
  bool HoldsLine(const wxString& monthName, const wxString& line) const {
    const auto ofKey = m_byKey.find(KeyOf(monthName, line));
    return ofKey != m_byKey.end() && std::any_of(ofKey->second.begin(), ofKey->second.end(),
                                                 [&](const StandingRecord& record) { return record.line == line; });
  }

 private:
  std::map<wxString, std::vector<StandingRecord>> m_byKey;
  std::map<wxString, wxString> m_movedTo;  // TakeMoves: the key a record moved to, by its key before
};

// A set-aside record and the record of the diary in another year that stands for it (the save had
// moved it there under another id), or that may be it.
struct StandingAs {
  wxString line;
  StandingRecord there;
};

// What a month's record that stands in another year is told as: "<record> stands in <month> as
// <record>".
wxString MovedText(const wxString& monthName, const StandingAs& moved) {
  return wxString::Format(_("the record %s stands in %s as %s"), RecordName(monthName, moved.line), moved.there.month,
                          RecordName(moved.there.month.AfterLast(kSep), moved.there.line));
}

// What a set-aside record that may stand in another year already is told as: its time and id, its
// month, and the record that may be it.
wxString MayStandTwiceText(const wxString& relative, const StandingAs& record) {
  return wxString::Format(_("the record %s of %s in %s, which may stand as %s in %s"),
                          RecordName(relative.AfterLast(kSep), record.line), TimeOf(record.line), relative,
                          RecordName(record.there.month.AfterLast(kSep), record.there.line), record.there.month);
}

// A set-aside month compared with the diary, record by record.
struct Comparison {
  // The lines of the diary's month file of its name and of the set-aside file, with their own
  // bytes, which a month written from them keeps.
  month_bytes::Lines presentRead;
  month_bytes::Lines asideRead;
  wxArrayString lacking;  // the set-aside records the diary lacks (DiaryRecords), each line once
  std::vector<const month_bytes::Line*> lackingFrom;  // the line of `asideRead` each of them is, where known
  size_t notRecords = 0;  // the set-aside lines that are no records
  // Set-aside records that stand in another year under another id, where the save had moved them
  std::vector<StandingAs> movedAway;
  // Of `lacking`, those that may stand in another year already (DiaryRecords::MayStandFor)
  std::vector<StandingAs> mayStandTwice;
};

// The records among `records` (of the set-aside month `monthName`, each the line `from` holds where
// given) that the diary lacks (DiaryRecords::StandFor), each line once (by its bytes where known),
// into `comparison`, with those that stand in another year and those of the lacking that may.
void LackingOf(const wxString& monthName, const wxArrayString& records, const std::vector<const month_bytes::Line*>& from,
               DiaryRecords& diary, Comparison& comparison) {
  const std::vector<const StandingRecord*> found = diary.StandFor(monthName, records);
  std::set<std::string> once;
  const wxString year = Config::GetYearOf(monthName);
  for (size_t i = 0; i < records.size(); ++i) {
    const month_bytes::Line* line = i < from.size() ? from[i] : nullptr;
    if (!once.insert(line ? line->bytes : std::string(records[i].utf8_str())).second) continue;
    if (!found[i]) {
      comparison.lacking.Add(records[i]);
      comparison.lackingFrom.push_back(line);
      if (const auto may = diary.MayStandFor(monthName, records[i])) comparison.mayStandTwice.push_back({records[i], *may});
    } else if (Config::GetYearOf(found[i]->month.AfterLast(kSep)) != year) {
      comparison.movedAway.push_back({records[i], *found[i]});
    }
  }
}

// Compares the set-aside month with the diary's file of its name and the records the diary holds
// (`diary`, to which the lacking records are added: offered once, whichever month holds them).
Reading Compare(const wxString& setAside, const wxString& inDiary, DiaryRecords& diary, Comparison& comparison) {
  wxArrayString aside;
  const Reading read = ReadSetAside(setAside, aside, &comparison.asideRead);
  if (read != Reading::kRead) return read;
  if (!paths::IsPlainFile(inDiary) || !month_bytes::ReadLines(inDiary, comparison.presentRead))
    return Reading::kUnreadable;
  comparison.notRecords = 0;
  const wxString name = inDiary.AfterLast(kSep);
  wxArrayString records;
  std::vector<const month_bytes::Line*> from;
  for (size_t i = 0; i < aside.size(); ++i) {
    if (KeyOf(name, aside[i]).empty()) {
      ++comparison.notRecords;
      continue;
    }
    records.Add(aside[i]);
    from.push_back(i < comparison.asideRead.size() ? &comparison.asideRead[i] : nullptr);
  }
  comparison.lacking.clear();
  comparison.lackingFrom.clear();
  comparison.movedAway.clear();
  comparison.mayStandTwice.clear();
  LackingOf(name, records, from, diary, comparison);
  diary.Add(Config::MonthFileInDiary(name), comparison.lacking);
  return Reading::kRead;
}

// The diary's lines with the records added in time order: each goes before the first of the
// diary's records of a later time, and the diary's own lines keep their order. Times compare as
// date and time, whatever language their weekdays were written in.
std::vector<month_bytes::Written> MergedByTime(const std::vector<month_bytes::Written>& present,
                                               std::vector<month_bytes::Written> added) {
  const auto config = Config::Current();
  const auto timeOf = [&config](const month_bytes::Written& line) { return config->GetRecordField(*line.text, "time"); };
  std::stable_sort(added.begin(), added.end(), [&timeOf](const month_bytes::Written& one, const month_bytes::Written& other) {
    return record::TimeBefore(timeOf(one), timeOf(other));
  });
  std::vector<month_bytes::Written> merged;
  merged.reserve(present.size() + added.size());
  size_t next = 0;
  for (const month_bytes::Written& line : present) {
    const wxString time = timeOf(line);
    while (!time.empty() && next < added.size() && record::TimeBefore(timeOf(added[next]), time)) merged.push_back(added[next++]);
    merged.push_back(line);
  }
  while (next < added.size()) merged.push_back(added[next++]);
  return merged;
}

// Writes the diary's month `to` with the records of the set-aside file it lacks added in time order
// (MergedByTime), every line with its own bytes as it stood in either file.
bool WriteWithLacking(const wxString& to, const Comparison& comparison) {
  return month_bytes::WriteLines(to, MergedByTime(month_bytes::AsTheyStand(comparison.presentRead),
                                                  month_bytes::Pair(comparison.lacking, comparison.lackingFrom)));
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

// Where the earlier file of a month that a recovery does not put back whole is kept for the user:
// held back in the staging folder, or, in one of this installation's own, in its kept folder, where
// its clearing keeps it.
wxString EarlierFilePlace(const wxString& folder, const wxString& relative, bool own) {
  return (own ? StagedCommit::KeptEarlierFolderOf(folder) : StagedCommit::HeldBackFolderOf(folder)) + kSep + relative;
}

// Copies the set-aside file `from` whole to EarlierFilePlace; the copy's path, "" when it could not
// be made. The set-aside file stays: cut off on the way, one of the two is there.
wxString KeepEarlierFile(const wxString& folder, const wxString& relative, const wxString& from, bool own) {
  const wxString held = EarlierFilePlace(folder, relative, own);
  std::string bytes;
  if (ReadLoneFile(from, kLargestMonthFile, bytes) != Reading::kRead ||
      !wxFileName::Mkdir(held.BeforeLast(kSep), 0777, wxPATH_MKDIR_FULL) || !LoadSave::ReplaceFileContent(held, bytes))
    return wxString();
  return held;
}

// The records of a set-aside month that stand in another year, told with where its earlier file is kept.
void TellMovedAway(const wxString& relative, const std::vector<StandingAs>& movedAway, const wxString& held,
                   wxArrayString& told) {
  for (const StandingAs& moved : movedAway)
    told.Add(wxString::Format(_("%s: %s; the earlier file is kept in %s"), relative,
                              MovedText(relative.AfterLast(kSep), moved), held));
}

// A set-aside month whose name the diary holds again: compared record by record. When the diary's
// file holds every record of it, the set-aside file goes (the diary's versions stand); where one of
// them stands in another year under another id, that file is kept whole for the user all the same.
// Records the diary lacks are offered back; lines that are no records keep it where it is. True
// when it went.
bool SettleReplacedMonth(const wxString& folder, const wxString& relative, const wxString& from, const wxString& to,
                         DiaryRecords& diary, Unsealed& found) {
  Comparison comparison;
  switch (Compare(from, to, diary, comparison)) {
    case Reading::kTooLarge:
      found.tooLarge.Add(from);
      return false;
    case Reading::kUnreadable:
      found.left.Add(from);
      return false;
    case Reading::kRead:
      break;
  }
  const wxString name = relative.AfterLast(kSep);
  if (!comparison.lacking.empty()) {
    SetAsideMonth month;
    month.leftover = folder;
    month.relative = relative;
    month.lacking = comparison.lacking.size();
    month.notRecords = comparison.notRecords;
    month.own = found.own;
    for (const wxString& line : comparison.lacking) {
      month.lackingKeys.Add(KeyOf(name, line));
      month.lackingNames.Add(RecordName(name, line));
    }
    for (const StandingAs& may : comparison.mayStandTwice)
      month.mayStandTwice.Add(wxString::Format(_("%s: %s; added, it would stand twice"), relative,
                                               MayStandTwiceText(relative, may)));
    for (const StandingAs& moved : comparison.movedAway)
      month.movedAway.Add(wxString::Format(_("%s: %s, where that save or restore had moved it; it is not added"),
                                           relative, MovedText(name, moved)));
    found.offered.push_back(month);
    return false;
  }
  if (comparison.notRecords > 0) {
    found.notes.Add(from);
    return false;
  }
  wxString held;
  if (!comparison.movedAway.empty() && (held = KeepEarlierFile(folder, relative, from, found.own)).empty()) {
    found.left.Add(from);
    return false;
  }
  if (unlink(from.fn_str()) != 0) {
    found.left.Add(from);
    return false;
  }
  if (held.empty()) found.replaced.Add(relative);
  else TellMovedAway(relative, comparison.movedAway, held, found.movedAway);
  return true;
}

// A record of a set-aside month that stands in another month file of the diary.
struct StandingElsewhere {
  wxString line;
  StandingRecord there;  // the diary's record standing for it
};

// A set-aside month the diary lacks, some of whose records stand in other month files of the diary
// (the save that set it aside had moved them there): the diary's version of those stands, so the
// month goes back without them (`kept` are its lines put back, each the line of the set-aside file it
// is), and the earlier file is held back whole in the staging folder. True when the month is in the
// diary.
bool PutBackWithout(const wxString& diaryDir, const wxString& folder, const wxString& relative,
                    const std::vector<month_bytes::Written>& kept, const std::vector<StandingElsewhere>& heldBack,
                    Unsealed& found) {
  const wxString from = StagedCommit::SetAsideFolderOf(folder) + kSep + relative;
  const wxString back = folder + kSep + "back" + kSep + relative;
  // The earlier file is copied whole before anything goes: cut off on the way, one of the two stays.
  const wxString held = KeepEarlierFile(folder, relative, from, found.own);
  if (held.empty()) {
    found.left.Add(from);
    return false;
  }
  if (!wxFileName::Mkdir(back.BeforeLast(kSep), 0777, wxPATH_MKDIR_FULL) ||
      !month_bytes::WriteLines(back, kept)) {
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
  const wxString name = relative.AfterLast(kSep);
  for (const StandingElsewhere& record : heldBack) {
    if (Config::GetYearOf(record.there.month.AfterLast(kSep)) != Config::GetYearOf(name))
      TellMovedAway(relative, {{record.line, record.there}}, held, found.heldBack);
    else
      found.heldBack.Add(wxString::Format(_("%s: the record %s stands in %s; the earlier file is kept in %s"), relative,
                                          RecordName(name, record.line), record.there.month, held));
  }
  return true;
}

// Of the new versions of files that a save or restore had made and not put into the diary (paths
// relative to `staged`), those that add anything to the diary. One whose every line stands as it is
// in the diary's file of its name (a month: every record, in the same version, anywhere in the
// diary) adds nothing; nor does a temporary of the writer that was making one (cut off before it
// was renamed to its name, it holds no one's edits). The records of the months read, by key, to
// `stagedRecords`.
wxArrayString AddingAnything(const wxString& diaryDir, const wxString& staged, const wxArrayString& files,
                             const DiaryRecords& diary, std::map<wxString, wxString>& stagedRecords) {
  wxArrayString adding;
  for (const wxString& relative : files) {
    const wxString path = staged + kSep + relative;
    bool addsNothing = IsDataChangedFlag(relative) || LoadSave::IsLeftoverTempName(relative.AfterLast(kSep)) ||
                       IsCopyOf(path, diaryDir + kSep + relative);
    wxArrayString read;
    if (!addsNothing && Config::IsMonthPlace(relative) && ReadSetAside(path, read) == Reading::kRead) {
      addsNothing = true;
      for (const wxString& line : read) {
        const wxString key = KeyOf(relative.AfterLast(kSep), line);
        if (!diary.HoldsLine(relative.AfterLast(kSep), line)) addsNothing = false;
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
    return AddingAnything(diaryDir, staged, files, DiaryRecords(diaryDir), records);
  };
}

// The new versions of files that a save or restore without this installation's seal had made and
// not put into the diary yet. When none adds anything (AddingAnything) they go; else all stay as
// they are (the save's own undo tells by them which files it had moved in), and those that add
// something are told. The records of the kept months, by key, to `stagedRecords`.
void SettleStaged(const wxString& diaryDir, const wxString& folder, const DiaryRecords& diary, Unsealed& found,
                  std::map<wxString, wxString>& stagedRecords) {
  const wxString staged = StagedCommit::StagedFolderOf(folder);
  if (paths::KindOf(staged) != Kind::Folder) return;
  const wxArrayString files = LoadSave::FilesBelow(staged);
  const wxArrayString adding = AddingAnything(diaryDir, staged, files, diary, stagedRecords);
  if (adding.empty()) {
    for (const wxString& relative : files) unlink((staged + kSep + relative).fn_str());
    return;
  }
  for (const wxString& relative : adding) found.staged.Add(staged + kSep + relative);
}

// Moves the entry at `from` (a staging folder or a file, whatever stands there; never followed) to
// the place `relative` of the diary where nothing stands, making the folders on the way (none
// through a link). False when it stays where it was.
bool MoveAside(const wxString& diaryDir, const wxString& from, const wxString& relative) {
  const wxString to = diaryDir + kSep + relative;
  if (!MakeFoldersTo(diaryDir, relative) || !staging::ReachedWithoutLink(diaryDir, relative) || !NothingAt(to))
    return false;
  if (renameat2(AT_FDCWD, from.fn_str(), AT_FDCWD, to.fn_str(), RENAME_NOREPLACE) == 0) return true;
  // A file system that cannot rename without replacing: the diary, held by this process, still
  // lacks the name.
  return (errno == EINVAL || errno == ENOSYS) && NothingAt(to) && rename(from.fn_str(), to.fn_str()) == 0;
}

// The name of a kept folder in the diary folder that nothing has yet: `name`, else "<name>_2", ...
wxString FreeName(const wxString& diaryDir, const wxString& name) {
  for (int n = 1; n < 10000; ++n) {
    const wxString candidate = n == 1 ? name : wxString::Format("%s_%d", name, n);
    if (NothingAt(diaryDir + kSep + candidate)) return candidate;
  }
  return wxString();
}

// `path` as it is named once what stood at `from` (with all below it) stands at `to`.
wxString MovedPath(const wxString& path, const wxString& from, const wxString& to) {
  wxString below;
  if (path == from) return to;
  return path.StartsWith(from + kSep, &below) ? to + kSep + below : path;
}

// Moves a staging folder without this installation's seal, as it stands, into a kept folder beside
// it ("kept_<its name>"), unless a month of it is offered back; what was told of it then names where
// it is now, and what it holds that was told of nothing else is told as moved aside.
void MoveAsideWhatStays(const wxString& diaryDir, const wxString& folder, Unsealed& found) {
  if (NothingAt(folder)) return;
  for (const SetAsideMonth& month : found.offered)
    if (month.leftover == folder) return;
  const wxString name = FreeName(diaryDir, wxFileName(StagedCommit::KeptFolderOf(folder)).GetFullName());
  if (name.empty() || !MoveAside(diaryDir, folder, name)) return;
  found.keptAsideIn.insert(diaryDir);
  const wxString kept = diaryDir + kSep + name;
  bool named = false;
  for (wxArrayString* told : {&found.staged, &found.notes, &found.tooLarge, &found.changed})
    for (wxString& path : *told) {
      const wxString now = MovedPath(path, folder, kept);
      named = named || now != path;
      path = now;
    }
  for (wxArrayString* told : {&found.heldBack, &found.movedAway})
    for (wxString& line : *told) named = line.Replace(folder + kSep, kept + kSep) > 0 || named;
  for (size_t i = 0; i < found.left.size();) {
    const wxString now = MovedPath(found.left[i], folder, kept);
    if (now == found.left[i]) {
      ++i;
      continue;
    }
    found.movedAside.Add(now);
    found.left.RemoveAt(i);
    named = true;
  }
  if (!named) found.movedAside.Add(kept);
}

// The kept copies and notes of saves that this installation cannot tell for its own (paths relative
// to the diary folder) are moved, as they are, into one kept folder, each at its place there.
void MoveAsideWorkingFiles(const wxString& diaryDir, const wxArrayString& files, Unsealed& found) {
  if (files.empty()) return;
  const wxString name = FreeName(
      diaryDir, wxFileName(StagedCommit::KeptFolderOf(diaryDir + kSep + "files_" + wxDateTime::Now().Format("%Y%m%d_%H%M%S")))
                    .GetFullName());
  for (const wxString& relative : files) {
    const wxString to = diaryDir + kSep + name + kSep + relative;
    if (!name.empty() && MoveAside(diaryDir, diaryDir + kSep + relative, name + kSep + relative)) {
      found.movedAside.Add(to);
      found.keptAsideIn.insert(paths::FolderOf(diaryDir + kSep + relative));
      found.keptAsideIn.insert(paths::FolderOf(to));
    } else {
      found.left.Add(diaryDir + kSep + relative);
    }
  }
}

// A staging folder whose seals this installation cannot check: only its set-aside plain files
// that have a place in the diary's layout go back, where the diary lacks them; nothing else it
// holds (plan, list of links, names) is obeyed. One of this installation's own (`found.own`) whose
// commit could not be undone is settled the same way, and cleared once nothing is set aside in it
// any more: what it holds for the user (`keepNew` of its new files) kept, told in `cleared`. False when
// the folder's owner is at work: it is left alone.
bool SettleUnsealedIn(const wxString& diaryDir, const wxString& folder, Unsealed& found,
                      const StagedCommit::KeepNew& keepNew, StagedCommit::Recovered* cleared) {
  // A link with a staging folder's name is never entered.
  if (paths::KindOf(folder) != Kind::Folder) {
    found.left.Add(folder);
    return true;
  }
  // Held while it is dealt with; a marker another process holds is a save or restore at work.
  FileLock marker;
  const wxString markerPath = StagedCommit::MarkerOf(folder);
  if (!markerPath.empty() && marker.Take(markerPath, FileLock::Opening::kExisting) == FileLock::Outcome::kHeld) return false;
  const wxString old = StagedCommit::SetAsideFolderOf(folder);
  const wxArrayString files = paths::KindOf(old) == Kind::Folder ? LoadSave::FilesBelow(old) : wxArrayString();
  // Nothing set aside (or no folder of them that may be entered): it holds no file of the diary
  // that can be told for one, and is kept as it is; one of this installation's is cleared below.
  if (files.empty() && !found.own) {
    found.left.Add(folder);
    return true;
  }
  bool settled = false;
  wxArrayString replaced;
  DiaryRecords diary(diaryDir, SaveBeganOf(folder));
  diary.TakeMoves(MovesNotedIn(folder));
  for (const wxString& relative : files) {
    const wxString from = old + kSep + relative;
    const wxString to = diaryDir + kSep + relative;
    if (!HasPlaceInLayout(relative) || !IsLoneFile(from) || !staging::ReachedWithoutLink(diaryDir, relative)) {
      found.left.Add(from);
    } else if (NothingAt(to)) {
      // A month goes back with the records the diary lacks: one that stands in another month of the
      // diary would stand twice.
      wxArrayString lines;
      month_bytes::Lines read;
      wxArrayString kept;
      std::vector<const month_bytes::Line*> keptFrom;
      std::vector<StandingElsewhere> heldBack;
      wxArrayString mayStandTwice;
      if (Config::IsMonthPlace(relative) && ReadSetAside(from, lines, &read) == Reading::kRead) {
        const wxString name = relative.AfterLast(kSep);
        wxArrayString records;
        for (const wxString& line : lines)
          if (!KeyOf(name, line).empty()) records.Add(line);
        const std::vector<const StandingRecord*> standing = diary.StandFor(name, records);
        size_t next = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
          const wxString& line = lines[i];
          const StandingRecord* elsewhere = KeyOf(name, line).empty() ? nullptr : standing[next++];
          if (elsewhere) {
            heldBack.push_back({line, *elsewhere});
            continue;
          }
          kept.Add(line);
          keptFrom.push_back(i < read.size() ? &read[i] : nullptr);
        }
        // What goes back that may stand in another year already is told once it is back; it goes
        // back all the same.
        for (const wxString& line : kept)
          if (!KeyOf(name, line).empty())
            if (const auto may = diary.MayStandFor(name, line)) mayStandTwice.Add(MayStandTwiceText(relative, {line, *may}));
      }
      if (!heldBack.empty()) {
        if (PutBackWithout(diaryDir, folder, relative, month_bytes::Pair(kept, keptFrom), heldBack, found)) {
          settled = true;
          found.months.Add(relative.AfterLast(kSep));
          for (const wxString& twice : mayStandTwice) found.mayStandTwice.Add(twice);
          diary.Add(relative, kept);
        }
        continue;
      }
      switch (MoveInWhereMissing(diaryDir, relative, from)) {
        case MoveIn::kMoved:
          found.putBack.Add(relative);
          for (const wxString& twice : mayStandTwice) found.mayStandTwice.Add(twice);
          found.movedInto.insert(paths::FolderOf(to));
          if (Config::IsMonthPlace(relative)) found.months.Add(relative.AfterLast(kSep));
          diary.Add(relative, lines);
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
    } else if (IsCopyOf(from, to) || (IsDataChangedFlag(relative) && paths::IsPlainFile(to))) {
      settled = unlink(from.fn_str()) == 0 || settled;
    } else {
      found.left.Add(from);
    }
  }
  // Compared once every month the diary lacked is back, with the records the diary holds then.
  const size_t offeredBefore = found.offered.size();
  for (const wxString& relative : replaced) {
    const bool went = SettleReplacedMonth(folder, relative, old + kSep + relative, diaryDir + kSep + relative, diary, found);
    settled = went || settled;
    found.months.Add(relative.AfterLast(kSep));
  }
  // This installation's own folder goes once nothing is left set aside in it nor offered back.
  if (found.own && cleared && found.offered.size() == offeredBefore && LoadSave::FilesBelow(old).empty()) {
    for (const wxString& into : found.movedInto) durable::Sync(into);
    found.movedInto.clear();
    marker.Release();
    if (StagedCommit::ClearSettled(folder, keepNew, *cleared)) return true;
  }
  // What the save or restore made and did not put in is kept where it adds anything; an offered
  // record it holds in another version is named beside the question.
  std::map<wxString, wxString> stagedRecords;
  SettleStaged(diaryDir, folder, diary, found, stagedRecords);
  for (size_t i = offeredBefore; i < found.offered.size(); ++i) {
    SetAsideMonth& month = found.offered[i];
    for (size_t k = 0; k < month.lackingKeys.size(); ++k) {
      const auto staged = stagedRecords.find(month.lackingKeys[k]);
      if (staged != stagedRecords.end())
        month.alsoStaged.Add(wxString::Format(_("%s: the record %s stands in the version that save or restore wrote, "
                                                "kept in %s"),
                                              month.relative, month.lackingNames[k], staged->second));
    }
  }
  // Each folder once, however many files went into it, before the staging folder goes.
  for (const wxString& into : found.movedInto) durable::Sync(into);
  found.movedInto.clear();
  if (settled) RemoveWhenSettled(folder);
  return true;
}

// A staging folder without this installation's seal, settled as far as it can be (SettleUnsealedIn),
// is told once: unless a month of it is offered back (asked again at the next opening) or its owner
// is at work, what is left of it is moved as it stands into a kept folder beside it, which no
// opening looks into again, and what is told of it names where it is now.
void SettleUnsealed(const wxString& diaryDir, const wxString& folder, Unsealed& found,
                    const StagedCommit::KeepNew& keepNew = {}, StagedCommit::Recovered* cleared = nullptr) {
  if (SettleUnsealedIn(diaryDir, folder, found, keepNew, cleared) && !found.own) MoveAsideWhatStays(diaryDir, folder, found);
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

// What is told of records put back or added that may stand in another year already.
wxString MayStandTwiceMessage() {
  return _("These records were put back into the diary and may stand twice there: the save or restore that had set "
           "them aside may have moved them into another year, where they stand under another ID too. Look them over "
           "in the record edit frame:");
}

void TellWhenAny(std::vector<Told>& messages, const wxString& text, const wxArrayString& entries,
                 const wxString& closing = wxString()) {
  if (!entries.empty()) messages.push_back({text, entries, closing});
}

// What the staging folders settled record by record came to, in the user's words; the question
// about the months offered back is asked apart (AskOffered). Of a folder without a seal it can
// check, an opening cannot tell whether its save or restore finished (one cut off while it cleared up
// leaves the same), and says so.
void TellSettled(const Unsealed& found, Report& report) {
  const bool replacedAny = !found.replaced.empty() || !found.offered.empty() || !found.movedAway.empty();
  TellWhenAny(report.messages,
              found.own ? _("Of the files that save or restore had set aside, these were put back, as the diary lacked "
                            "them:")
                        : _("A save or restore with a mark this installation cannot check (another installation's, or "
                            "one of a key lost since) had set files of the diary aside; whether it finished, this "
                            "installation cannot tell.\nThe files the diary lacked were put back:"),
              found.putBack,
              replacedAny ? _("That save or restore had already replaced other month files (named next): those hold "
                              "their records as it wrote them, these as they were before it, so it stands half done. "
                              "Look these months over in the record edit frame.")
                          : wxString());
  TellWhenAny(report.messages,
              found.own ? _("A save or restore that did not finish had already replaced these month files. Every record "
                            "of the earlier files stands in them, in the version that save or restore wrote, so the "
                            "earlier files were removed:")
                        : _("A save or restore with a mark this installation cannot check had replaced these month "
                            "files; whether it finished, this installation cannot tell. Every record of the earlier "
                            "files stands in them, in the version that save or restore wrote, so the earlier files "
                            "were removed:"),
              found.replaced);
  TellWhenAny(report.messages,
              _("These months were put back without records that stand in another month file of the diary (that save "
                "or restore had moved them there, and the diary's version stands, once). Their earlier files are kept "
                "as they were:"),
              found.heldBack);
  TellWhenAny(report.messages,
              found.own ? _("A save or restore that did not finish had already replaced these month files, and had "
                            "moved records of their earlier files into another year, where they stand under another "
                            "ID, once. The earlier files are kept as they were:")
                        : _("A save or restore with a mark this installation cannot check had replaced these month "
                            "files, and had moved records of their earlier files into another year, where they stand "
                            "under another ID, once; whether it finished, this installation cannot tell. The earlier "
                            "files are kept as they were:"),
              found.movedAway);
  TellWhenAny(report.messages, MayStandTwiceMessage(), found.mayStandTwice);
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
                        : _("Files of a save or restore were found in the diary folder that this installation cannot "
                            "tell for its own, nor whether that save or restore finished.\nNothing was done with them; "
                            "they are kept as they are:"),
              found.left);
  TellWhenAny(report.messages,
              _("Files of a save or restore were found in the diary folder that this installation cannot tell for its "
                "own, nor whether that save or restore finished.\nNothing in them was used or removed: they were moved "
                "aside as they are, and are kept here:"),
              found.movedAside);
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
    for (const wxString& moved : month.movedAway) months.Add(moved);
    for (const wxString& twice : month.mayStandTwice) months.Add(twice);
    monthsLeft.Add(month.relative);
  }
  // This installation's own save did not finish (it tells one that did as finished); of another's it
  // cannot tell, so the records may be ones that save meant to remove.
  const bool own = std::all_of(offered.begin(), offered.end(), [](const SetAsideMonth& month) { return month.own; });
  report.question = {own ? _("A save or restore that did not finish had already replaced these month files, and records "
                             "of the earlier files are not in the diary:")
                         : _("A save or restore with a mark this installation cannot check had replaced these month "
                             "files, and records of the earlier files are not in the diary; whether it finished, and "
                             "so meant them to go, this installation cannot tell:"),
                     months,
                     _("Add those records to the diary's month files, in time order? Where a month file holds a "
                       "record's ID, its own version stands.\nNo leaves them set aside, and the next opening asks "
                       "again.")};
  report.afterNo = {own ? _("These months stay as the save or restore that did not finish left them: the records of "
                            "their earlier files named before are not in the diary. They stay set aside, and the next "
                            "opening asks again:")
                        : _("These months stay as that save or restore left them: the records of their earlier files "
                            "named before are not in the diary. They stay set aside, and the next opening asks again:"),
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

// What this installation's undo makes of a month another installation held back in its folder (it
// had put the month back without records the save had moved into months that the undo has taken
// back to their earlier versions): the records of the earlier file that the diary lacks now go back
// into the diary's month, in time order, so that the month is as it was before the save.
StagedCommit::HeldBack TakeBackHeldMonth(const wxString& diaryDir, const wxString& folder, const wxString& held,
                                         const wxString& relative) {
  const wxString to = diaryDir + kSep + relative;
  if (!Config::IsMonthPlace(relative) || !staging::ReachedWithoutLink(diaryDir, relative))
    return StagedCommit::HeldBack::kKept;
  DiaryRecords diary(diaryDir, SaveBeganOf(folder));
  Comparison comparison;
  if (Compare(held, to, diary, comparison) != Reading::kRead) return StagedCommit::HeldBack::kKept;
  if (!comparison.lacking.empty() && !WriteWithLacking(to, comparison)) return StagedCommit::HeldBack::kFailed;
  // Lines that are no records stay with the earlier file, kept for the user.
  return comparison.notRecords > 0 ? StagedCommit::HeldBack::kKept : StagedCommit::HeldBack::kTakenBack;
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
  const int found = StagedCommit::RecoverUnfinished(
      diaryDir, purpose.folderPrefix, &kept, &untrusted, &recovered, keepNew,
      [&diaryDir](const wxString& folder, const wxString& held, const wxString& relative) {
        return TakeBackHeldMonth(diaryDir, folder, held, relative);
      });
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
  MoveAsideWorkingFiles(diaryDir, keptLeft, unsealed);
  for (const wxString& folder : unsealed.keptAsideIn) durable::Sync(folder);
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
  // Compared as the question compared them: a month no save of theirs had written stands as it was.
  SaveBegan began;
  for (size_t i = 0; i < offered.size(); ++i)
    began = i == 0 ? SaveBeganOf(offered[i].leftover) : Earlier(began, SaveBeganOf(offered[i].leftover));
  DiaryRecords diary(diaryDir, began);
  for (const SetAsideMonth& month : offered)
    if (leftovers.insert(month.leftover).second) diary.TakeMoves(MovesNotedIn(month.leftover));
  wxArrayString movedAway;
  wxArrayString mayStandTwice;
  for (const SetAsideMonth& month : offered) {
    const wxString from = StagedCommit::SetAsideFolderOf(month.leftover) + kSep + month.relative;
    const wxString to = diaryDir + kSep + month.relative;
    Comparison comparison;
    // Checked again: the files may have changed since the question was asked.
    bool done = Config::IsMonthPlace(month.relative) && staging::ReachedWithoutLink(diaryDir, month.relative) &&
                Compare(from, to, diary, comparison) == Reading::kRead;
    if (done && !comparison.lacking.empty())
      done = WriteWithLacking(to, comparison);
    if (done)
      for (const StandingAs& may : comparison.mayStandTwice) mayStandTwice.Add(MayStandTwiceText(month.relative, may));
    // Lines that are no records stay where they were set aside, with the records beside them. Records
    // that stand in another year keep the earlier file whole for the user.
    wxString held;
    if (done && comparison.notRecords > 0) {
      notes.Add(from);
    } else if (done && !comparison.movedAway.empty()) {
      held = KeepEarlierFile(month.leftover, month.relative, from, month.own);
      done = !held.empty() && unlink(from.fn_str()) == 0;
      if (done) TellMovedAway(month.relative, comparison.movedAway, held, movedAway);
    } else if (done) {
      done = unlink(from.fn_str()) == 0;
    }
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
              _("The records of the earlier files that the diary lacked were added to these month files, in time order; "
                "where a month file held a record's ID, the diary's version stands:"),
              added);
  TellWhenAny(told, MayStandTwiceMessage(), mayStandTwice);
  TellWhenAny(told,
              _("Records of these earlier files stand in another year under another ID, where that save or restore had "
                "moved them; they were not added, and the earlier files are kept as they were:"),
              movedAway);
  TellWhenAny(told, _("These months could not be taken back and stay set aside:"), stayed);
  TellWhenAny(told, _("Lines of these set-aside month files that are no records stay set aside:"), notes);
  told.insert(told.end(), kept.begin(), kept.end());
  return told;
}

}  // namespace recovery

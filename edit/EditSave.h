#pragma once
// The record edit frame's road to the month files, on plain texts: a period read with the state
// of each of its files, and a save that writes every planned month as one step. A save never
// writes over a month file that changed since it was read (another window or program wrote
// records there) or that could not be read. The frame and the tests call these.

#include "edit/EditRows.h"
#include "engine/Index.h"
#include "engine/LoadSave.h"
#include "engine/MonthBytes.h"
#include "engine/StagedCommit.h"
#include "memo/MemoSave.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <map>
#include <memory>
#include <vector>

namespace edit {

// Each month file by name as it stood when it was read (a missing file: the empty identity).
using MonthIdentities = std::map<wxString, LoadSave::FileIdentity>;

struct PeriodRead {
  // The lines of the files as read, file after file, each with its text (the record) and its own
  // bytes. A window keeps them for as long as its rows stand for them.
  std::shared_ptr<const month_bytes::Lines> stored = std::make_shared<const month_bytes::Lines>();
  MonthIdentities identities;    // every file, taken just before it was read
  wxArrayString unreadable;      // files that stood there but could not be read (no records from them)
  wxArrayString withoutRecords;  // files holding a line that shows as no record (ShownId empty)
};

// Reads the month files of a period.
PeriodRead ReadPeriod(Index& index, const wxArrayString& names);

// The record lines of rows, each with the stored line (of a PeriodRead) its row was read from: the
// line a save keeps the bytes of. None for a line whose row was read from no stored line.
struct RowLines {
  wxArrayString lines;
  std::vector<const month_bytes::Line*> from;  // beside `lines`; past its end, none
  // Beside `lines`: false where the row is known to show other texts than its stored line was read
  // as (edited since); past its end, not known.
  std::vector<bool> mayBeAsRead;

  RowLines() = default;
  // Lines whose rows were read from no stored line.
  RowLines(const wxArrayString& plain) : lines(plain) {}  // NOLINT: a plain list is such lines
  // Moved, not copied: a wxArrayString has no move of its own.
  RowLines(RowLines&& other) noexcept;
  RowLines& operator=(RowLines&& other) noexcept;
  RowLines(const RowLines&) = default;
  RowLines& operator=(const RowLines&) = default;
  void Add(const wxString& line, const month_bytes::Line* source, bool asRead = true);
  const month_bytes::Line* From(size_t i) const { return i < from.size() ? from[i] : nullptr; }
  bool MayBeAsRead(size_t i) const { return i >= mayBeAsRead.size() || mayBeAsRead[i]; }
  size_t size() const { return lines.size(); }
};

// One month file of a save and its whole new content.
struct MonthContent {
  MonthContent() = default;
  MonthContent(const wxString& monthName, wxArrayString monthLines, bool isRegistered = true);
  // Moved, not copied: a wxArrayString has no move of its own.
  MonthContent(MonthContent&& other) noexcept;
  MonthContent& operator=(MonthContent&& other) noexcept;
  MonthContent(const MonthContent&) = default;
  MonthContent& operator=(const MonthContent&) = default;

  wxString name;
  wxArrayString lines;
  bool registered = true;  // false: registered (and its year's folders made) before it is written
  // The stored line each of `lines` stands for, which its bytes are composed from
  // (month_bytes::Compose); past its end, or null, a new line.
  std::vector<const month_bytes::Line*> from = {};
  // Beside `lines`: false where its row was edited since it was read (RowLines::mayBeAsRead).
  std::vector<bool> mayBeAsRead = {};
  // The lines that `from` points into where this save read them itself (a month a moved record
  // enters).
  std::shared_ptr<const month_bytes::Lines> held = {};
};

// The month files of a save plan with their lines. Given `records` to spare, their lines are moved
// into the months, not copied (each is in one month).
std::vector<MonthContent> ContentsOf(const SavePlan& plan, const RowLines& records);
std::vector<MonthContent> ContentsOf(const SavePlan& plan, RowLines&& records);

// What keeps records that leave the period shown from their months; either refuses the save.
struct MovedRecordsAdded {
  wxArrayString unreadable;  // the months that could not be read (nothing is added for them)
  wxString withoutMonth;     // a moved record whose time gives no month file
  bool Refused() const { return !unreadable.empty() || !withoutMonth.empty(); }
};

// Adds records that leave the period shown to the months of their times, each in its place in the
// month's time order (before the first record of a later time): in a month already among
// `months` (planned in time order), else among the month file's records as they are read now, put
// in time order (`read` takes that file's state). Each keeps the stored line it stands for.
MovedRecordsAdded AddMovedRecords(Index& index, const RowLines& moved, std::vector<MonthContent>& months,
                                  MonthIdentities& read);

// What the months of a save are against their files as they stand.
struct MonthsAgainstFiles {
  wxArrayString withoutRecords;  // months whose new content leaves out a line of theirs that is no record
  wxArrayString unreadable;      // months whose files could not be read
  bool Refused() const { return !withoutRecords.empty() || !unreadable.empty(); }
};

// Takes out of `months` each month whose file holds just the records planned for it (in time
// order), as the grid reads its lines back: a save leaves such a file as it stands (its bytes, its
// old layouts, its lines that are no records, its order). Of the months left, one whose new content would leave out a line of
// its file that is no record (a row of it would have an empty ID cell), or whose file cannot be
// read, refuses the save: a rewrite would lose what the grid never showed. In the months left, a
// line whose row was not edited since its stored line was read is that line as it stands (its
// row, read back, would write anew its older layout or a weather code no label names).
MonthsAgainstFiles LeaveUnchangedMonths(Index& index, std::vector<MonthContent>& months);

enum class SaveOutcome {
  Saved,
  Changed,  // a month file is not as it was read: nothing was written
  Failed,   // a month could not be registered or written: every file is as it was
  // a record holds bytes that are no UTF-8 where the save's changes to it reach them, which it
  // would replace (month_bytes::Compose): nothing was written
  WouldReplaceBytes,
};

struct SaveResult {
  SaveOutcome outcome = SaveOutcome::Saved;
  wxArrayString names;  // the months changed since (Changed), not written (Failed) or whose bytes the
                        // save would replace (WouldReplaceBytes), or the path of a picture that could
                        // not be written (Failed)
  wxString reason;      // Failed: the system's reason, when it gave one
  // WouldReplaceBytes: the records (their lines as the save would write them) whose changes reach
  // such bytes, each beside the month (in `names`) it would be written to
  wxArrayString records;
  // Saved, but the disk reported an error when the save was synced after it stood: the system's
  // reason. The months hold the new text all the same.
  wxString syncError;
};

// Takes the month writes of a memo window that the frame handed a row, in their order: a month of
// `read` whose file stood as read just before a write is taken as it stood after it. Any other
// stays as read, so that a change someone else made first refuses the next save.
void TakeMemoWrites(const std::vector<MemoMonthWrite>& writes, MonthIdentities& read);

// Writes the months as one step, each line composed from the stored line it stands for
// (month_bytes::Compose: a line the save does not change keeps its own bytes; a save whose change of
// a record would replace bytes that are no UTF-8 writes nothing, WouldReplaceBytes): either every
// one of them holds its new content (Saved, also when
// the disk then reported an error: syncError), or (on a failure, or after the program was cut off
// and the next opening's recovery ran) every one is as before. A month
// whose file is not as `read` says (one absent there must not exist) refuses the whole save. Once
// saved, `read` holds every written month as it now stands, ready for the next save. A month file
// that is a link, or lies in a folder that is one, is written beside the file the link names and
// put in its place; the link stays.
// `afterStep` is called after each staged file, the plan, each file moved and each entry the staging
// folder loses at its end (tests stop there). `moves`, the records the save moves into another
// year, are noted in its staging folder first, for a recovery to tell by.
SaveResult SaveMonths(Index& index, const std::vector<MonthContent>& months, MonthIdentities& read,
                      const StagedCommit::MoveHook& afterStep = {}, const staging::RecordMoves& moves = {});

}  // namespace edit

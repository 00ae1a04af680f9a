#pragma once
// What opening a diary finds left over by a program that was cut off, dealt with in one place:
// unfinished restores and record edit frame saves (staging folders, StagedCommit.h), kept copies
// of cut-off rewrites (KeptCopies.h) and temporaries. It runs once the process holds the diary's
// lock (at the start, and when "Change to a different diary" or "Create a new diary" opens one).
//
// What this installation sealed is undone exactly; what it clears then that the diary does not
// hold is kept for the user in the folder's kept folder (StagedCommit::KeptFolderOf) and told once:
// the new months of a record edit frame's save that add anything to the diary (the user's edits),
// and earlier months another installation held back there. A restore's unpacked files go: the
// backup's archive, which the start names, holds them as it was. A month another installation put
// back without records the save had moved into months the undo takes back to their earlier
// versions gets those records back, so that it is as it was before the save. A staging folder
// without a seal this installation can check (one left by another installation of the same user, or
// before its key was lost or made again) is obeyed no further than this: the plain files it set
// aside that have a place in the diary's layout (a month file at its month's place, the settings and
// list files and the data-changed flag, a picture in a year's picture folder) go back under the
// names the diary lacks, never over a file that stands there, never through or onto a link, never
// outside the diary. A record is known by its id within its year (ids start anew each year); where
// a year holds an id twice (twins that earlier versions wrote), by its whole line: a record of the
// diary stands for one set-aside record of its id, its very line or another version of it, and a
// record of a month the save had not written yet stands for itself alone. A set-aside month whose
// name the diary holds again (a save that did not finish had already replaced it, or records were
// written there since) is compared with the diary record by record: the diary's version of a record
// stands, and the records the diary lacks are offered back with a question, which names beside them
// a new version that folder kept of one. A month the diary lacks goes back without the records that
// stand in another month of the diary (a save that moved them there); its earlier file is then held
// back whole in the folder and told. A record a save moved into another year, where it took an id of
// that year, is known by the save's note of the move (StagedCommit::RecordMovesNoteOf), which may come
// from anywhere and is taken only where the diary bears it out: the diary holds the record there with
// every field but those a move changes; then it stands there, once, and the earlier file is kept
// whole. Where the diary does not bear it out, the set-aside record comes back or is offered as any
// the diary lacks, and is named, with its time and id, as one that may stand twice: a record twice
// is the safe side of one lost. The new files the folder made and never put in are kept and
// told where they add anything to the diary. Anything else is kept and told. Such a folder goes
// once nothing of the diary is left in it; else, unless a month of it is offered back, it is moved
// as it stands into a kept folder beside it, which no opening looks into again, and what is told of
// it names where it is now: it is told once. So are the kept copies of saves this installation
// cannot tell for its own, moved into a kept folder of their own. Every month a recovery leaves in
// the diary is registered in its settings file. Whether the save or restore of a folder without its
// seal finished, an opening cannot tell (one cut off while it cleared up leaves the same as one cut
// off before it stood): what it tells of such a folder says so, and its question offers the records
// all the same. What this installation sealed and finds stood is told as finished; one whose set-aside months another installation took out is not undone around
// them (those months named), but settled record by record as the others are, told as its own, and
// cleared as above once nothing is left set aside in it.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstddef>
#include <vector>

namespace recovery {

// The largest set-aside month that is read to be compared with the diary's: a month of a diary
// kept daily for years holds well under 1 MiB (a few hundred records of some kilobytes each), and
// 16 MiB still holds a month of a record of a page of text every hour. Reading one costs about ten
// times its size in memory and a fifth of a second per MiB, so a larger file is kept unread.
constexpr std::size_t kLargestMonthFile = 16 * 1024 * 1024;

// A month file that a staging folder without this installation's seal set aside, whose name the
// diary holds again.
struct SetAsideMonth {
  wxString leftover;        // the staging folder, by its full path
  wxString relative;        // the month file's path in the diary ("data/2024/202401.txt")
  size_t lacking = 0;       // its records that no month file of the diary holds (in any version)
  size_t notRecords = 0;    // its lines that are no records: they stay set aside
  wxArrayString lackingKeys;  // those records, each by its year and id compared as an id ("2024/1001")
  wxArrayString lackingNames;  // the same records as the user reads them ("1001 (2024)")
  wxArrayString alsoStaged;   // those of them that a kept new file of that save or restore holds, told
  wxArrayString mayStandTwice;  // those of them that may stand in another year already, told
  // Its records that stand in another year under another id (the save had moved them there): never
  // added; told, and its earlier file is kept once the others are added.
  wxArrayString movedAway;
  bool own = false;  // the staging folder is this installation's own (its kept folder keeps the earlier file)
};

// One thing to tell: a text, the entries it names (any number of them) and what follows them; the
// caption of its box when it has one of its own.
struct Told {
  wxString text;
  wxArrayString entries;
  wxString closing;
  wxString caption = wxString();
  bool empty() const { return text.empty(); }
};

// What an opening did and what it leaves to the user.
struct Report {
  std::vector<Told> messages;          // to be told in this order: what was undone, put back, kept
  std::vector<SetAsideMonth> offered;  // months to offer back; asked with `question`
  Told question;                       // names them month by month; empty when none is offered
  Told afterNo;                        // the state the months are left in when the answer is No
};

// Deals with everything that cut-off runs left in the diary folder `diaryDir`, whose lock this
// process holds; a staging folder whose owner is still at work is left to it.
Report RecoverDiary(const wxString& diaryDir);

// The user's Yes to the question: the records of each offered month whose id the diary lacks are
// added to the diary's file of its name (in time order, none twice), and the set-aside file goes
// unless it holds lines that are no records, or records that stand in another year under another id
// (then it is kept whole for the user). Records added that may stand in another year already are
// named. A month whose files changed so that this no longer
// holds (the diary's file is no plain file of the diary any more, either file cannot be read)
// stays set aside. What came of it, for the user, in this order.
std::vector<Told> TakeBackMonths(const wxString& diaryDir, const std::vector<SetAsideMonth>& offered);

}  // namespace recovery

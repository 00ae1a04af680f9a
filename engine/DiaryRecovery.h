#pragma once
// What opening a diary finds left over by a program that was cut off, dealt with in one place:
// unfinished restores and record edit frame saves (staging folders, StagedCommit.h), kept copies
// of cut-off rewrites (KeptCopies.h) and temporaries. It runs once the process holds the diary's
// lock (at the start, and when "Change to a different diary" or "Create a new diary" opens one).
//
// What this installation sealed is undone exactly. A staging folder without a seal this
// installation can check (one left by another installation of the same user, or before its key
// was lost or made again) is obeyed no further than this: the plain files it set aside go back
// under the names the diary lacks, never over a file that stands there, never through or onto a
// link, never outside the diary. A set-aside month whose name the diary holds again (records were
// written there since) is offered back with a question; anything else is kept where it is and
// told. The folder goes once nothing it set aside is left in it.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <vector>

namespace recovery {

// A month file that a staging folder without this installation's seal set aside, whose name the
// diary holds again.
struct SetAsideMonth {
  wxString leftover;  // the staging folder, by its full path
  wxString relative;  // the month file's path in the diary ("data/2024/202401.txt")
  size_t lacking = 0; // its records that the diary's file of that name does not hold
};

// What an opening did and what it leaves to the user.
struct Report {
  wxArrayString messages;              // to be told in this order: what was undone, put back, kept
  std::vector<SetAsideMonth> offered;  // months to offer back; asked with `question`
  wxString question;                   // names them month by month; "" when none is offered
};

// Deals with everything that cut-off runs left in the diary folder `diaryDir`, whose lock this
// process holds; a staging folder whose owner is still at work is left to it.
Report RecoverDiary(const wxString& diaryDir);

// The user's Yes to the question: the records of each offered month that the diary's file of its
// name lacks are added to that file (in time order, none twice), and the set-aside file goes. A
// month whose files changed so that this no longer holds (the diary's file is no plain file of the
// diary any more, either file cannot be read) stays set aside. What came of it, for the user.
wxString TakeBackMonths(const wxString& diaryDir, const std::vector<SetAsideMonth>& offered);

}  // namespace recovery

/*
 * Carries out the commands both viewers share: handing a shown record to the memo window, reading
 * and running the one-click searches, listing dates newest first and the search count text.
 */
#include "viewers/ViewerCommands.h"

#include "engine/Index.h"
#include "engine/RecordFormat.h"
#include "memo/MemoSingleSelect.h"
#include "memo/TavimorMemo.h"
#include "ui/EditFrame.h"
#include "ui/KeptWindow.h"
#include "ui/Messages.h"

#include <wx/frame.h>
#include <wx/intl.h>

#include <algorithm>

namespace {

// The one candidate, or the record picked in the chooser; empty when the chooser was closed.
wxString ChooseRecord(wxFrame& viewer, const wxArrayString& candidates) {
  // A single candidate skips the chooser. The chooser's result counts only when m_chosen says the
  // user confirmed.
  if (candidates.size() == 1) return candidates[0];
  MemoSingleSelect chooser(candidates, &viewer, wxID_ANY);
  chooser.ShowModal();
  return chooser.m_chosen ? chooser.m_result : wxString();
}

}  // namespace

HandOverResult HandRecordToMemo(wxFrame& viewer, Index& index, const wxArrayString& candidates, KeptWindow& memo,
                                const std::function<void()>& reportNoRecord) {
  // The edit-frame check comes first, so a refusal leaves the status text and the memo window as
  // they were.
  if (ui::RefusedWhileRecordEditFrameOpen(&viewer)) return HandOverResult::EditFrameOpen;
  viewer.SetStatusText(wxEmptyString, 0);
  if (candidates.empty()) {
    reportNoRecord();
    return HandOverResult::NoRecord;
  }
  const wxString chosen = ChooseRecord(viewer, candidates);
  if (chosen.empty()) return HandOverResult::NotChosen;
  wxString stored;
  // A chosen line that FindRecordLine no longer finds stops here, before any memo window is made.
  if (!index.FindRecordLine(chosen, stored)) return HandOverResult::StoredLineGone;
  // The memo window is shown and raised whatever EditRecord answers. That answer only picks Opened
  // or Kept.
  auto* window = static_cast<P_TavimorMemo*>(memo.Reuse([&viewer] { return new P_TavimorMemo(&viewer); }));
  const bool taken = window->EditRecord(stored);
  window->Show();
  window->Raise();
  return taken ? HandOverResult::Opened : HandOverResult::Kept;
}

OneClickEntries ReadOneClickEntries(Index& index, const wxString& diaryParentDir) {
  OneClickEntries entries;
  // Token 0 of each line is the name and token 1 the condition, so both arrays grow together and
  // stay at the same index.
  const wxString mark(record::kFieldEnd);
  for (const wxString& line : index.ReadSearchList(diaryParentDir)) {
    entries.names.Add(record::GetToken(line, mark, 0));
    entries.conditions.Add(record::GetToken(line, mark, 1));
  }
  return entries;
}

ui::SearchRun RunOneClickSearch(Index& index, const wxString& diaryParentDir, const wxString& condition,
                                const wxArrayString& allRecords) {
  ui::SearchRun run;
  // An empty condition returns with ran left false and no hits.
  if (condition.empty()) return run;
  run.ran = true;
  run.condition = condition;
  run.hits = index.ApplySearchCondition(diaryParentDir, condition, allRecords);
  return run;
}

wxArrayString DatesNewestFirst(const wxArrayString& datesInTimeOrder) {
  wxArrayString listed = datesInTimeOrder;
  std::reverse(listed.begin(), listed.end());
  return listed;
}

wxString SearchCountText(size_t hits) {
  return wxString::Format(_("Number of searches: %d"), static_cast<int>(hits));
}

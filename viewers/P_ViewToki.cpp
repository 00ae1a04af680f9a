/*
 * Shows the diary records a page at a time: the shown set (every record, or the hits of the search
 * in force) is cut into pages of m_panes.step records, with pane 1 on one page and, in two-screen
 * mode, pane 2 on the page after it. The constructor builds the menus, tools and bindings, then
 * takes the load settings and hands the month-file reading to OpenReading, whose callback TakeRead
 * swaps in the records, lists their dates and shows the first pages. A request to show a page only
 * stores the pane's records and sets an asked flag; one deferred ShowAskedPages lays out whatever
 * was asked last, and SetPaneNow writes a pane directly and drops its pending ask. Searches
 * replace the hit list and the date index, and CurrentSet picks between all records and hits by
 * whether m_searchCondition is empty. Export and printing work on CurrentSet.
 */
#include "viewers/P_ViewToki.h"

#include "engine/RecordFormat.h"
#include "render/HtmlWindow.h"
#include "viewers/DateListBox.h"
#include "ui/Messages.h"
#include "viewers/SettingsDialog.h"
#include "viewers/ViewerCommands.h"
#include "viewers/ViewerSettingDialog.h"

#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

#include <algorithm>
#include <memory>

// Each id comes from wxNewId during static initialisation; menus, tools and bindings all refer to
// these constants, so no code may rely on their numeric values.
const long P_ViewToki::ID_DATEPICKERCTRL1 = wxNewId();
const long P_ViewToki::ID_LISTBOX_KEYWORD = wxNewId();
const long P_ViewToki::ID_LISTBOX1 = wxNewId();
const long P_ViewToki::ID_HTMLWINDOW1 = wxNewId();
const long P_ViewToki::ID_HTMLWINDOW2 = wxNewId();
const long P_ViewToki::ID_PANEL1 = wxNewId();
const long P_ViewToki::ID_MENUITEM_RECORDING_FIXES = wxNewId();
const long P_ViewToki::ID_MENUITEM_RELOAD = wxNewId();
const long P_ViewToki::ID_MENUITEM_EXPORT = wxNewId();
const long P_ViewToki::ID_MENUITEM_PAGE_SETUP = wxNewId();
const long P_ViewToki::ID_MENUITEM_PRINT_PREVIEW = wxNewId();
const long P_ViewToki::ID_MENUITEM_PRINT = wxNewId();
const long P_ViewToki::ID_MENUITEM_PRINT_PREVIEW_PAGE = wxNewId();
const long P_ViewToki::ID_MENUITEM_PRINT_PAGE = wxNewId();
const long P_ViewToki::ID_MENUITEM_FIRST_PAGE = wxNewId();
const long P_ViewToki::ID_MENUITEM_PREVIOUS_RECORD = wxNewId();
const long P_ViewToki::ID_MENUITEM_NEXT_RECORD = wxNewId();
const long P_ViewToki::ID_MENUITEM_LATEST_PAGE = wxNewId();
const long P_ViewToki::ID_MENUITEM_PREVIOUS_PAGE = wxNewId();
const long P_ViewToki::ID_MENUITEM_NEXT_PAGE = wxNewId();
const long P_ViewToki::ID_MENUITEM_TWO_SCREENS = wxNewId();
const long P_ViewToki::ID_MENUITEM_SIMPLE_SEARCH = wxNewId();
const long P_ViewToki::ID_MENUITEM_ADVANCED_SEARCH = wxNewId();
const long P_ViewToki::ID_MENUITEM_CLEAR_SEARCH = wxNewId();
const long P_ViewToki::ID_TOOL_FIRST_PAGE = wxNewId();
const long P_ViewToki::ID_TOOL_PREVIOUS_RECORD = wxNewId();
const long P_ViewToki::ID_TOOL_NEXT_RECORD = wxNewId();
const long P_ViewToki::ID_TOOL_LATEST_PAGE = wxNewId();
const long P_ViewToki::ID_TOOL_PREVIOUS_PAGE = wxNewId();
const long P_ViewToki::ID_TOOL_NEXT_PAGE = wxNewId();
const long P_ViewToki::ID_TOOL_TWO_SCREENS = wxNewId();
const long P_ViewToki::ID_TOOL_RELOAD = wxNewId();
const long P_ViewToki::ID_TOOL_RECORDING_FIXES = wxNewId();
const long P_ViewToki::ID_TOOL_SIMPLE_SEARCH = wxNewId();
const long P_ViewToki::ID_TOOL_ADVANCED_SEARCH = wxNewId();
const long P_ViewToki::ID_TOOL_CLEAR_SEARCH = wxNewId();
const long P_ViewToki::ID_TOOL_STEP_UP = wxNewId();
const long P_ViewToki::ID_TOOL_STEP_DOWN = wxNewId();
const long P_ViewToki::ID_TOOL_SETTING = wxNewId();
const long P_ViewToki::ID_TOOLBAR1 = wxNewId();
const long P_ViewToki::ID_STATUSBAR1 = wxNewId();

namespace {

// The step tools stop here; the settings dialog stores up to 20.
constexpr int kMostToolStep = 10;
// "Print" and "Print preview" of more records than this ask first: laying them out takes a while.
constexpr size_t kAskBeforePrintingMoreThan = 200;

}  // namespace

// The reading lambda fills its own local Index rather than m_index, so it shares no index state
// with the frame; pos and size are unnamed and ignored.
P_ViewToki::P_ViewToki(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize&)
    // The records are read from the command on, while the frame builds its controls.
    : P_ViewToki(parent, id, BeginOpening<TokiRead>([](const wxArrayString& monthFiles, TokiRead& read) {
        Index index;
        ReadToki(index, monthFiles, read);
      })) {}

// Order matters here: the controls, menus and bindings exist before any records are taken, and a
// settings load without month files returns before OpenReading, leaving the window empty.
P_ViewToki::P_ViewToki(wxWindow* parent, wxWindowID id, OpeningRead<TokiRead> opening)
    : ViewerFrame(parent, id, _("Toki Diary"),
                  {ID_DATEPICKERCTRL1, ID_LISTBOX_KEYWORD, ID_LISTBOX1, ID_HTMLWINDOW1, ID_HTMLWINDOW2, ID_PANEL1,
                   ID_TOOLBAR1, ID_STATUSBAR1, "ID_DATEPICKERCTRL1"}) {
  BuildMenuBar();
  BuildToolBar({
      {ID_TOOL_FIRST_PAGE, _("Back to the first records"), "go-first.png"},
      {ID_TOOL_PREVIOUS_RECORD, _("Back to the before records"), "go-previous1.png"},
      {ID_TOOL_NEXT_RECORD, _("Go to the next records"), "go-next1.png"},
      {ID_TOOL_LATEST_PAGE, _("Go to the latest records"), "go-last.png"},
      {ID_TOOL_PREVIOUS_PAGE, _("Back to one page"), "go-previous.png"},
      {ID_TOOL_NEXT_PAGE, _("Go to one page"), "go-next.png"},
      {0, wxString(), nullptr},
      {ID_TOOL_TWO_SCREENS, _("Toki diary on two screens"), "sys_view2.png"},
      {ID_TOOL_RELOAD, _("Update the diary"), "reload.png"},
      {ID_TOOL_RECORDING_FIXES, _("Recording fixes"), "sys_memo_simple.png"},
      {ID_TOOL_SIMPLE_SEARCH, _("Simple Search"), "sys_simple_find.png"},
      {ID_TOOL_ADVANCED_SEARCH, _("Advanced Search"), "system-search.png"},
      {ID_TOOL_CLEAR_SEARCH, _("Clear Search"), "sys_clear.png"},
      {0, wxString(), nullptr},
      {ID_TOOL_STEP_UP, _("Add the number of display"), "sys_add.png"},
      {ID_TOOL_STEP_DOWN, _("Subtract the number of display"), "sys_remove.png"},
      {ID_TOOL_SETTING, _("Setting"), "preferences-system.png"},
  });
  FinishFrame();
  BindCommands();
  // The window is up at once; a long diary takes a good part of a second to read.
  if (!TakeLoadSettings(opening.settingLines)) return;
  // The callback captures the records pointer by value from opening, and opening.reading is moved
  // out, so only that callback delivers the read records to TakeRead.
  OpenReading(std::move(opening.reading), [this, read = opening.records] { TakeRead(*read); });
}

P_ViewToki::~P_ViewToki() = default;

void P_ViewToki::BuildMenuBar() {
  // A raw new is used because SetMenuBar at the end gives the frame ownership of the bar.
  auto* menuBar = new wxMenuBar;
  AppendMenu(menuBar, _("File"),
             {{ID_MENUITEM_RECORDING_FIXES, _("Recording fixes")},
              {ID_MENUITEM_RELOAD, _("Reload")},
              {0, wxString()},
              {ID_MENUITEM_EXPORT, _("Export")},
              {0, wxString()},
              {ID_MENUITEM_PAGE_SETUP, _("Setting of the print page")},
              {ID_MENUITEM_PRINT_PREVIEW, _("Print preview")},
              {ID_MENUITEM_PRINT, _("Print")},
              {ID_MENUITEM_PRINT_PREVIEW_PAGE, _("Print preview of 1 page")},
              {ID_MENUITEM_PRINT_PAGE, _("Print of 1 page")}});
  // The text after each \t is a wx accelerator, so F1 to F4, F9 and F12 work from the keyboard
  // with the menus closed; F11 below switches the two screens.
  AppendMenu(menuBar, _("Move"),
             {{ID_MENUITEM_FIRST_PAGE, _("Back to the first page\tF1")},
              {ID_MENUITEM_PREVIOUS_RECORD, _("Back to the one records\tF2")},
              {ID_MENUITEM_NEXT_RECORD, _("Go to the next records\tF3")},
              {ID_MENUITEM_LATEST_PAGE, _("Go to the latest page\tF4")},
              {ID_MENUITEM_PREVIOUS_PAGE, _("Back to the before page\tF9")},
              {ID_MENUITEM_NEXT_PAGE, _("Go to the next page\tF12")}});
  AppendMenu(menuBar, _("View"), {{ID_MENUITEM_TWO_SCREENS, _("Diary on two screens\tF11")}});
  AppendSearchMenu(menuBar, ID_MENUITEM_SIMPLE_SEARCH, ID_MENUITEM_ADVANCED_SEARCH, ID_MENUITEM_CLEAR_SEARCH);
  SetMenuBar(menuBar);
}

void P_ViewToki::BindCommands() {
  m_datePicker->Bind(wxEVT_DATE_CHANGED, &P_ViewToki::OnDateChanged, this);
  BindLists([this](int item) { OnOneClickSearch(item); }, [this](int item) { OnDateListSelect(item); });
  struct MoveCommand {
    long menuId;
    long toolId;
    TokiMove move;
  };
  const MoveCommand moves[] = {
      {ID_MENUITEM_FIRST_PAGE, ID_TOOL_FIRST_PAGE, TokiMove::FirstPage},
      {ID_MENUITEM_PREVIOUS_RECORD, ID_TOOL_PREVIOUS_RECORD, TokiMove::PreviousRecord},
      {ID_MENUITEM_NEXT_RECORD, ID_TOOL_NEXT_RECORD, TokiMove::NextRecord},
      {ID_MENUITEM_LATEST_PAGE, ID_TOOL_LATEST_PAGE, TokiMove::LatestPage},
      {ID_MENUITEM_PREVIOUS_PAGE, ID_TOOL_PREVIOUS_PAGE, TokiMove::PreviousPage},
      {ID_MENUITEM_NEXT_PAGE, ID_TOOL_NEXT_PAGE, TokiMove::NextPage},
  };
  // Each move gets one handler bound to both its menu id and its tool id, so the menu item and the
  // tool always do the same thing; the move is captured by value per entry.
  for (const MoveCommand& command : moves) {
    auto handler = [this, move = command.move](wxCommandEvent&) { Move(move); };
    Bind(wxEVT_MENU, handler, command.menuId);
    Bind(wxEVT_TOOL, handler, command.toolId);
  }
  // The other commands; "Setting" and the two step commands are tools alone.
  BindCommandTable<P_ViewToki>(
      this, {
                {ID_MENUITEM_RECORDING_FIXES, ID_TOOL_RECORDING_FIXES, &P_ViewToki::OnRecordingFixes},
                {ID_MENUITEM_RELOAD, ID_TOOL_RELOAD, &P_ViewToki::OnReload},
                {ID_MENUITEM_EXPORT, 0, &P_ViewToki::OnExport},
                {ID_MENUITEM_PAGE_SETUP, 0, &P_ViewToki::OnPageSetup},
                {ID_MENUITEM_PRINT_PREVIEW, 0, &P_ViewToki::OnPrintPreview},
                {ID_MENUITEM_PRINT, 0, &P_ViewToki::OnPrint},
                {ID_MENUITEM_PRINT_PREVIEW_PAGE, 0, &P_ViewToki::OnPrintPreviewPage},
                {ID_MENUITEM_PRINT_PAGE, 0, &P_ViewToki::OnPrintPage},
                {ID_MENUITEM_TWO_SCREENS, ID_TOOL_TWO_SCREENS, &P_ViewToki::OnTwoScreens},
                {ID_MENUITEM_SIMPLE_SEARCH, ID_TOOL_SIMPLE_SEARCH, &P_ViewToki::OnSimpleSearch},
                {ID_MENUITEM_ADVANCED_SEARCH, ID_TOOL_ADVANCED_SEARCH, &P_ViewToki::OnAdvancedSearch},
                {ID_MENUITEM_CLEAR_SEARCH, ID_TOOL_CLEAR_SEARCH, &P_ViewToki::OnClearSearch},
                {0, ID_TOOL_STEP_UP, &P_ViewToki::OnStepUp},
                {0, ID_TOOL_STEP_DOWN, &P_ViewToki::OnStepDown},
                {0, ID_TOOL_SETTING, &P_ViewToki::OnSetting},
            });
}

// ---- loading and pages ----

void P_ViewToki::LoadToki() {
  // Unlike the constructor, this reads on the window's thread and the window waits. With no month
  // files the settings, view lines and step just taken are already in force, but the old records
  // and pages stay.
  if (!TakeLoadSettings(m_index.LoadSettings())) return;
  TokiRead read;
  ReadToki(m_index, m_monthFileNames, read);
  TakeRead(read);
}

bool P_ViewToki::TakeLoadSettings(const wxArrayString& settingLines) {
  m_settingLines = settingLines;
  ApplyFrameSize(m_settingLines);
  m_monthFileNames = m_index.GetMonthFileNames(m_settingLines);
  m_viewLines = m_index.GetViewLines(m_settingLines);
  // The step is taken as the setting gives it, without the 1 to kMostToolStep bounds the step
  // tools keep.
  m_panes.step = record::ReadLeadingNumber(m_index.GetDesignValue(m_viewLines, "VIEW_STEP"));
  return !m_monthFileNames.empty();
}

void P_ViewToki::TakeRead(TokiRead& read) {
  // The old records go to m_sharedRecords before m_allRecords is emptied; that same object is what
  // CurrentSetDocument shares with print documents.
  m_sharedRecords.HandOver(m_allRecords);
  // Clearing, then swapping, takes the read's storage without copying and leaves read.records
  // empty.
  m_allRecords.clear();
  m_allRecords.swap(read.records);
  // No records change no dates.
  if (!m_allRecords.empty()) {
    m_dateIndex.swap(read.dates);
    ListDates();
  }
  // With the condition cleared, CurrentSet is m_allRecords, so both counts passed below are equal;
  // m_searchResult keeps its old hits but is no longer read.
  m_searchCondition.clear();
  RenewPrintObject();
  LoadOneClickList();
  const int all = static_cast<int>(m_allRecords.size());
  m_panes.Forward1(all, static_cast<int>(CurrentSet().size()));
  m_panes.Forward2(all, static_cast<int>(CurrentSet().size()));
  // ShowPanes only stores the records and posts a layout; ShowAskedPages then lays them out now,
  // so the posted call later finds the flags cleared and does nothing for pane 1.
  ShowPanes();
  // A load shows its page at once: the window opens on it. The status bar draws the window at
  // once, so it comes after the page.
  ShowAskedPages();
  ShowStep();
}

void P_ViewToki::ApplyFrameSize(const wxArrayString& settingLines) {
  ::ApplyFrameSize(*this, settingLines, kViewTokiFrameSize);
}

const wxArrayString& P_ViewToki::CurrentSet() const {
  // An empty condition means the whole diary, so a search is in force only while its condition
  // text is non-empty, even when it found no hits.
  return m_searchCondition.empty() ? m_allRecords : m_searchResult;
}

void P_ViewToki::BuildDateIndex(const wxArrayString& records) {
  // An empty list leaves the previous date index and date list untouched; for example, ending a
  // search on an empty diary keeps the search's dates.
  if (records.empty()) return;
  m_dateIndex.Build(m_index, records);
  ListDates();
}

void P_ViewToki::ListDates() { m_dateListBox->SetDates(DatesNewestFirst(m_dateIndex.Dates())); }

// Copies range.count records from range.first of the shown set; PaneRange decides the bounds from
// the start, the step and the set's size.
void P_ViewToki::PaneRecords(int start, wxArrayString& records) const {
  records.clear();
  const wxArrayString& set = CurrentSet();
  const PageRange range = PaneRange(start, m_panes.step, set.size());
  for (size_t i = 0; i < range.count; ++i) records.Add(set[range.first + i]);
}

// Fills records as a side effect; the print-page commands pass a throwaway array and use only the
// html.
wxString P_ViewToki::PageHtml(int start, wxArrayString& records) {
  PaneRecords(start, records);
  return m_index.BuildTokiPage(records, m_viewLines);
}

void P_ViewToki::ShowPane1(int start) {
  // The records are chosen now, at request time, while the html is built later when the posted
  // layout runs.
  PaneRecords(start, m_pane1Records);
  m_pane1Asked = true;
  PostShowAskedPages();
}

void P_ViewToki::ShowPane2(int start) {
  PaneRecords(start, m_pane2Records);
  m_pane2Asked = true;
  PostShowAskedPages();
}

void P_ViewToki::PostShowAskedPages() {
  // At most one call is ever queued: later asks only overwrite the pane records and set the flags,
  // which that one call then picks up.
  if (m_showPosted) return;
  m_showPosted = true;
  // After the events already queued: the clicks that came while a page was laid out are each
  // taken first, and only the last one's page is laid out.
  CallAfter([this] {
    // The flag is reset before the layout so that an ask made during the layout queues a fresh
    // call instead of being lost.
    m_showPosted = false;
    ShowAskedPages();
  });
}

void P_ViewToki::ShowAskedPages() {
  if (m_pane1Asked) {
    m_pane1Asked = false;
    m_pane1->SetPage(m_index.BuildTokiPage(m_pane1Records, m_viewLines));
    ++m_pagesLaidOut;
  }
  // A hidden pane 2 keeps its ask pending; OnTwoScreens lays it out when the pane is shown again.
  if (m_pane2Asked && m_pane2->IsShown()) {
    m_pane2Asked = false;
    m_pane2->SetPage(m_index.BuildTokiPage(m_pane2Records, m_viewLines));
    ++m_pagesLaidOut;
  }
}

// True exactly when ShowAskedPages would lay out at least one page.
bool P_ViewToki::PagesWaiting() const { return m_pane1Asked || (m_pane2Asked && m_pane2->IsShown()); }

void P_ViewToki::SetPaneNow(HtmlWindow* pane, const wxString& page) {
  (pane == m_pane1 ? m_pane1Asked : m_pane2Asked) = false;
  pane->SetPage(page);
}

void P_ViewToki::ShowPanes() {
  ShowPane1(m_panes.start1);
  ShowPane2(m_panes.start2);
}

void P_ViewToki::Move(TokiMove move) {
  // m_panes works out both starts from the move, the two-screen mode, the shown-set size and the
  // total count; ShowPanes then asks both panes.
  m_panes.Move(move, m_twoScreens, static_cast<int>(CurrentSet().size()), static_cast<int>(m_allRecords.size()));
  ShowPanes();
}

// The whole shown set is laid out as one page here, unlike the per-record parts of
// CurrentSetDocument.
wxString P_ViewToki::CurrentSetHtml() { return m_index.BuildTokiPage(CurrentSet(), m_viewLines); }

PrintDocument P_ViewToki::CurrentSetDocument() {
  // The records as they are now: a preview stays open while the viewer searches or loads again.
  // Shared, not copied: a copy of a large diary's records held the window's thread for 0.4 s.
  std::shared_ptr<const SharedRecords::Share> records = m_sharedRecords.ShareOf(CurrentSet());
  // The view lines are copied once into a shared pointer, so a later settings load does not change
  // a document already handed to printing.
  auto viewLines = std::make_shared<const wxArrayString>(m_viewLines);
  PrintDocument document;
  document.parts = records->Records().size();
  // Each part is one record, and its html is built only when printing asks for that part, with the
  // viewer's m_index and the captured view lines.
  document.html = [this, records, viewLines](size_t part) {
    wxArrayString one;
    one.Add(records->Records()[part]);
    return m_index.BuildTokiPage(one, *viewLines);
  };
  return document;
}

// Status field 1 holds the step; field 0 carries search counts and messages.
void P_ViewToki::ShowStep() { SetStatusText(wxString::Format(_("Display: %d"), m_panes.step), 1); }

void P_ViewToki::SetStep(int step) {
  m_panes.step = step;
  ShowStep();
  // Pane 1 keeps its start and pane 2 follows it directly: with start1 at 30 and the step raised
  // from 5 to 6, pane 2 starts at 36.
  m_panes.start2 = m_panes.start1 + m_panes.step;
  ShowPanes();
}

// Stops at kMostToolStep: from 10 the step stays 10.
void P_ViewToki::OnStepUp(wxCommandEvent&) { SetStep(std::min(m_panes.step + 1, kMostToolStep)); }

// Never below 1: from 1 the step stays 1.
void P_ViewToki::OnStepDown(wxCommandEvent&) { SetStep(std::max(m_panes.step - 1, 1)); }

void P_ViewToki::ShowDate() {
  const wxDateTime date = m_datePicker->GetValue();
  // wxDateTime months are zero-based, hence the + 1: for 5 March GetMonth() gives 2 and the index
  // is asked for month 3. An invalid date counts as no record.
  const int first = date.IsValid() ? m_dateIndex.FirstRecordOf(date.GetYear(), date.GetMonth() + 1, date.GetDay()) : -1;
  // With no record on the date, both panes are written directly and the starts stay as they were,
  // so the next move continues from the previous page.
  if (first < 0) {
    SetPaneNow(m_pane1, NotFoundPage(m_viewLines));
    SetPaneNow(m_pane2, m_index.WrapPage(wxEmptyString, m_viewLines));
    return;
  }
  m_panes.start1 = first;
  m_panes.start2 = first + m_panes.step;
  ShowPanes();
}

void P_ViewToki::OnDateChanged(wxDateEvent&) { ShowDate(); }

void P_ViewToki::OnDateListSelect(int item) {
  wxDateTime date;
  // A list entry that does not parse to a valid date is ignored; otherwise the picker moves and
  // the date is shown here directly.
  if (!m_index.ParseDate(m_dateListBox->GetString(item), date) || !date.IsValid()) return;
  SetPicker(date);
  ShowDate();
}

void P_ViewToki::OnTwoScreens(wxCommandEvent&) {
  SwitchTwoScreens();
  // Pane 2 laid out the page of its start while it was shown last; one asked for since, now.
  ShowAskedPages();
}

// ---- searches ----

void P_ViewToki::TakeOverSearch(const ui::SearchRun& run, HitsOpenAt openAt) {
  // A cancelled dialog changes nothing, not even the condition.
  if (!run.ran) return;
  m_searchCondition = run.condition;
  // The old hits go to m_sharedRecords before being replaced, as the old records do in TakeRead.
  m_sharedRecords.HandOver(m_searchResult);
  m_searchResult = run.hits;
  // With no hits the condition is still taken, so CurrentSet is now the empty hit list: export and
  // print see nothing, while pane 2 and the date list keep what they showed.
  if (m_searchResult.empty()) {
    SetPaneNow(m_pane1, NotFoundPage(m_viewLines));
  } else {
    // From here the date list and the picker navigation cover only the hit dates.
    BuildDateIndex(m_searchResult);
    if (openAt == HitsOpenAt::LatestPage) {
      OpenHitsAtLatestPage();
    } else {
      // The first page of hits: with a step of 5, pane 1 shows hits 0 to 4 and pane 2 starts at
      // hit 5.
      m_panes.start1 = 0;
      m_panes.start2 = m_panes.step;
    }
    ShowPanes();
  }
  SetStatusText(SearchCountText(m_searchResult.size()), 0);
}

void P_ViewToki::OpenHitsAtLatestPage() {
  wxDateTime newest;
  // Dates().back() is taken as the newest date, the list being shown reversed by ListDates.
  // ShowDate only stores records and posts; the caller's ShowPanes overwrites them with the final
  // starts, so only those are laid out.
  if (m_index.ParseDateTimeText(m_dateIndex.Dates().back(), newest) && newest.IsValid()) {
    SetPicker(newest);
    ShowDate();
  }
  const int hits = static_cast<int>(m_searchResult.size());
  const int all = static_cast<int>(m_allRecords.size());
  m_panes.Forward1(all, hits);
  m_panes.Forward2(all, hits);
  if (m_twoScreens) {
    m_panes.Back1(m_panes.step);
    m_panes.Back2(m_panes.step);
  }
}

void P_ViewToki::OnSimpleSearch(wxCommandEvent&) {
  // Every search runs over m_allRecords, never over the current hits, so a new search does not
  // narrow the previous one.
  TakeOverSearch(ui::SimpleSearch.Open(this, m_searchCondition, m_allRecords), HitsOpenAt::FirstPage);
}

void P_ViewToki::OnAdvancedSearch(wxCommandEvent&) {
  const ui::SearchRun run = ui::AdvancedSearch.Open(this, m_searchCondition, m_allRecords);
  // Without a run the saved-search list is not reloaded either.
  if (!run.ran) return;
  TakeOverSearch(run, HitsOpenAt::FirstPage);
  // The dialog may have changed the saved searches.
  LoadOneClickList();
}

void P_ViewToki::OnOneClickSearch(int item) {
  // A saved search opens on its latest hits rather than the first ones.
  TakeOverSearch(RunOneClickItem(item, m_allRecords), HitsOpenAt::LatestPage);
}

// The panes are not redrawn: they keep the hit pages until the next move or date, and the starts
// set in the hit list now count in the whole diary.
void P_ViewToki::EndSearch() {
  m_searchCondition.clear();
  BuildDateIndex(m_allRecords);
  m_oneClickList->SetSelection(wxNOT_FOUND);
  SetStatusText(_("Has been deleted the search criteria"), 0);
}

void P_ViewToki::OnClearSearch(wxCommandEvent&) { EndSearch(); }

// ---- the other commands ----

void P_ViewToki::OnRecordingFixes(wxCommandEvent&) {
  // Chooses among the records last asked for the panes, not from their html; the callback shows
  // the no-data message.
  HandOverShownRecord(m_pane1Records, m_pane2Records, [this] { ui::ShowMessage(_("There is no data."), this); });
}

void P_ViewToki::OnReload(wxCommandEvent&) {
  // The search ends before loading, so even a load that stops for lack of month files leaves no
  // search in force.
  EndSearch();
  LoadToki();
}

void P_ViewToki::OnExport(wxCommandEvent&) {
  if (ui::ExportRecords.Open(this, CurrentSet())) SetStatusText(_("Finished Export"), 0);
}

void P_ViewToki::OnSetting(wxCommandEvent&) {
  wxArrayString resultLines;
  // resultLines is not used afterwards: LoadToki reads the stored settings again itself.
  if (!RunSettingsDialog<P_SettingViewToki>(*this, m_index, m_index.LoadSettings(), resultLines)) return;
  EndSearch();
  LoadToki();
}

void P_ViewToki::OnPageSetup(wxCommandEvent&) {
  // m_printing is checked at every print command; in this file it is renewed only in TakeRead,
  // through RenewPrintObject.
  if (m_printing) m_printing->PageSetup();
}

bool P_ViewToki::WholeSetPrintGoesOn() {
  const size_t records = CurrentSet().size();
  // 200 records print without asking; 201 ask first, and a No stops the command.
  if (records <= kAskBeforePrintingMoreThan) return true;
  return ui::AskYesNo(wxString::Format(_("All %d records shown go into the print.\nLaying out their pages takes a "
                                         "while, under a progress that can be cancelled. Go on?"),
                                       static_cast<int>(records)),
                      _("Print"), this);
}

void P_ViewToki::OnPrintPreview(wxCommandEvent&) {
  // The && short-circuits, so without m_printing the question is never asked.
  if (m_printing && WholeSetPrintGoesOn()) m_printing->PreviewParts(CurrentSetDocument(), wxEmptyString);
}

void P_ViewToki::OnPrint(wxCommandEvent&) {
  if (m_printing && WholeSetPrintGoesOn()) m_printing->PrintParts(CurrentSetDocument(), wxEmptyString);
}

void P_ViewToki::OnPrintPreviewPage(wxCommandEvent&) {
  if (!m_printing) return;
  wxArrayString records;
  // Only pane 1's page is printed, from start1 with the current step; the records filled alongside
  // are discarded.
  m_printing->PreviewPage(PageHtml(m_panes.start1, records), wxEmptyString);
}

void P_ViewToki::OnPrintPage(wxCommandEvent&) {
  if (!m_printing) return;
  wxArrayString records;
  m_printing->PrintPage(PageHtml(m_panes.start1, records), wxEmptyString);
}

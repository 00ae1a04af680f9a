/*
 * Builds the diary viewer's frame and drives its DiaryTables. A date picker and a newest-first
 * date list choose the date that pane 1 shows; in two-screen mode pane 2 shows a second date. The
 * constructor starts reading the diary while the controls are built, and swaps the read tables in
 * once the read ends; Reload and Setting read again on this thread through LoadDiary. Each page
 * goes from a date text, through the tables' records of that date, to an HTML page that the Index
 * builds. Searches switch the tables' shown set to their hits and back.
 */
#include "viewers/P_ViewDiary.h"

#include "render/HtmlWindow.h"
#include "viewers/DateListBox.h"
#include "viewers/SettingsDialog.h"
#include "viewers/ViewerCommands.h"
#include "viewers/ViewerSettingDialog.h"

#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

#include <memory>

const long P_ViewDiary::ID_DATEPICKERCTRL_CURRENTDATE = wxNewId();
const long P_ViewDiary::ID_LISTBOX_KEYWORD = wxNewId();
const long P_ViewDiary::ID_LISTBOX1 = wxNewId();
const long P_ViewDiary::ID_HTMLWINDOW1 = wxNewId();
const long P_ViewDiary::ID_HTMLWINDOW2 = wxNewId();
const long P_ViewDiary::ID_PANEL1 = wxNewId();
const long P_ViewDiary::ID_MENUITEM_RECORDING_FIXES = wxNewId();
const long P_ViewDiary::ID_MENUITEM_RELOAD = wxNewId();
const long P_ViewDiary::ID_MENUITEM_EXPORT = wxNewId();
const long P_ViewDiary::ID_MENUITEM_PAGE_SETUP = wxNewId();
const long P_ViewDiary::ID_MENUITEM_PRINT_PREVIEW = wxNewId();
const long P_ViewDiary::ID_MENUITEM_PRINT = wxNewId();
const long P_ViewDiary::ID_MENUITEM_PREVIOUS_YEAR = wxNewId();
const long P_ViewDiary::ID_MENUITEM_NEXT_YEAR = wxNewId();
const long P_ViewDiary::ID_MENUITEM_PREVIOUS_MONTH = wxNewId();
const long P_ViewDiary::ID_MENUITEM_NEXT_MONTH = wxNewId();
const long P_ViewDiary::ID_MENUITEM_PREVIOUS_WEEK = wxNewId();
const long P_ViewDiary::ID_MENUITEM_NEXT_WEEK = wxNewId();
const long P_ViewDiary::ID_MENUITEM_PREVIOUS_DAY = wxNewId();
const long P_ViewDiary::ID_MENUITEM_NEXT_DAY = wxNewId();
const long P_ViewDiary::ID_MENUITEM_PREVIOUS_PAGE = wxNewId();
const long P_ViewDiary::ID_MENUITEM_NEXT_PAGE = wxNewId();
const long P_ViewDiary::ID_MENUITEM_TWO_SCREENS = wxNewId();
const long P_ViewDiary::ID_MENUITEM_SIMPLE_SEARCH = wxNewId();
const long P_ViewDiary::ID_MENUITEM_ADVANCED_SEARCH = wxNewId();
const long P_ViewDiary::ID_MENUITEM_CLEAR_SEARCH = wxNewId();
const long P_ViewDiary::ID_MENUITEM_SETTING = wxNewId();
const long P_ViewDiary::ID_TOOL_PREVIOUS_YEAR = wxNewId();
const long P_ViewDiary::ID_TOOL_NEXT_YEAR = wxNewId();
const long P_ViewDiary::ID_TOOL_PREVIOUS_MONTH = wxNewId();
const long P_ViewDiary::ID_TOOL_NEXT_MONTH = wxNewId();
const long P_ViewDiary::ID_TOOL_PREVIOUS_WEEK = wxNewId();
const long P_ViewDiary::ID_TOOL_NEXT_WEEK = wxNewId();
const long P_ViewDiary::ID_TOOL_PREVIOUS_DAY = wxNewId();
const long P_ViewDiary::ID_TOOL_NEXT_DAY = wxNewId();
const long P_ViewDiary::ID_TOOL_PREVIOUS_PAGE = wxNewId();
const long P_ViewDiary::ID_TOOL_NEXT_PAGE = wxNewId();
const long P_ViewDiary::ID_TOOL_TWO_SCREENS = wxNewId();
const long P_ViewDiary::ID_TOOL_RELOAD = wxNewId();
const long P_ViewDiary::ID_TOOL_RECORDING_FIXES = wxNewId();
const long P_ViewDiary::ID_TOOL_SIMPLE_SEARCH = wxNewId();
const long P_ViewDiary::ID_TOOL_ADVANCED_SEARCH = wxNewId();
const long P_ViewDiary::ID_TOOL_CLEAR_SEARCH = wxNewId();
const long P_ViewDiary::ID_TOOL_SETTING = wxNewId();
const long P_ViewDiary::ID_TOOLBAR1 = wxNewId();
const long P_ViewDiary::ID_STATUSBAR1 = wxNewId();

namespace {

// The eight calendar moves: a menu item, its tool and the span it adds to the picker's date.
struct DateMove {
  long menuId;
  long toolId;
  wxDateSpan span;
};

// A function-local static, so the table is built once on first use, after the id constants above
// are set.
const DateMove* DateMoves() {
  static const DateMove moves[] = {
      {P_ViewDiary::ID_MENUITEM_PREVIOUS_YEAR, P_ViewDiary::ID_TOOL_PREVIOUS_YEAR, wxDateSpan(-1, 0, 0, 0)},
      {P_ViewDiary::ID_MENUITEM_NEXT_YEAR, P_ViewDiary::ID_TOOL_NEXT_YEAR, wxDateSpan(1, 0, 0, 0)},
      {P_ViewDiary::ID_MENUITEM_PREVIOUS_MONTH, P_ViewDiary::ID_TOOL_PREVIOUS_MONTH, wxDateSpan(0, -1, 0, 0)},
      {P_ViewDiary::ID_MENUITEM_NEXT_MONTH, P_ViewDiary::ID_TOOL_NEXT_MONTH, wxDateSpan(0, 1, 0, 0)},
      {P_ViewDiary::ID_MENUITEM_PREVIOUS_WEEK, P_ViewDiary::ID_TOOL_PREVIOUS_WEEK, wxDateSpan(0, 0, -1, 0)},
      {P_ViewDiary::ID_MENUITEM_NEXT_WEEK, P_ViewDiary::ID_TOOL_NEXT_WEEK, wxDateSpan(0, 0, 1, 0)},
      {P_ViewDiary::ID_MENUITEM_PREVIOUS_DAY, P_ViewDiary::ID_TOOL_PREVIOUS_DAY, wxDateSpan(0, 0, 0, -1)},
      {P_ViewDiary::ID_MENUITEM_NEXT_DAY, P_ViewDiary::ID_TOOL_NEXT_DAY, wxDateSpan(0, 0, 0, 1)},
  };
  return moves;
}
// Must equal the number of entries in the table above; the binding loop reads exactly this many.
constexpr int kDateMoveCount = 8;

}  // namespace

P_ViewDiary::P_ViewDiary(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize&)
    // The records are read from the command on, while the frame builds its controls.
    : P_ViewDiary(parent, id, BeginOpening<DiaryRead>(&ReadDiary)) {}

P_ViewDiary::P_ViewDiary(wxWindow* parent, wxWindowID id, OpeningRead<DiaryRead> opening)
    : ViewerFrame(parent, id, _("Diary"),
                  {ID_DATEPICKERCTRL_CURRENTDATE, ID_LISTBOX_KEYWORD, ID_LISTBOX1, ID_HTMLWINDOW1, ID_HTMLWINDOW2,
                   ID_PANEL1, ID_TOOLBAR1, ID_STATUSBAR1, "ID_DATEPICKERCTRL_CURRENTDATE"}) {
  BuildMenuBar();
  BuildToolBar({
      {ID_TOOL_PREVIOUS_YEAR, _("Previous year"), "back_year.png"},
      {ID_TOOL_NEXT_YEAR, _("Next year"), "go_year.png"},
      {ID_TOOL_PREVIOUS_MONTH, _("Previous month"), "back_month.png"},
      {ID_TOOL_NEXT_MONTH, _("Next month"), "go_month.png"},
      {ID_TOOL_PREVIOUS_WEEK, _("Previous week"), "back_week.png"},
      {ID_TOOL_NEXT_WEEK, _("Next week"), "go_week.png"},
      {ID_TOOL_PREVIOUS_DAY, _("Previous day"), "back_day.png"},
      {ID_TOOL_NEXT_DAY, _("Next day"), "go_day.png"},
      {ID_TOOL_PREVIOUS_PAGE, _("Previous page"), "go-previous.png"},
      {ID_TOOL_NEXT_PAGE, _("Next page"), "go-next.png"},
      {0, wxString(), nullptr},
      {ID_TOOL_TWO_SCREENS, _("Diary on two screens"), "sys_view_oneday_two_window.png"},
      {ID_TOOL_RELOAD, _("Update the diary"), "reload.png"},
      {ID_TOOL_RECORDING_FIXES, _("Recording fixes"), "sys_memo_simple.png"},
      {ID_TOOL_SIMPLE_SEARCH, _("Simple Search"), "sys_simple_find.png"},
      {ID_TOOL_ADVANCED_SEARCH, _("Advanced Search"), "system-search.png"},
      {ID_TOOL_CLEAR_SEARCH, _("Clear Search"), "sys_clear.png"},
      {ID_TOOL_SETTING, _("Setting"), "preferences-system.png"},
  });
  FinishFrame();
  BindCommands();
  // The window is up at once; a long diary takes a good part of a second to read.
  if (!TakeLoadSettings(opening.settingLines)) return;
  // Runs when the read has finished. Swap gives this frame the read tables and leaves the read
  // holding this frame's empty ones.
  OpenReading(std::move(opening.reading), [this, read = opening.records] {
    m_tables.Swap(*read->tables);
    TakeTables();
    // The date list is oldest first, so its last entry is the newest date.
    ShowLastListedDate();
  });
}

P_ViewDiary::~P_ViewDiary() = default;

void P_ViewDiary::BuildMenuBar() {
  auto* menuBar = new wxMenuBar;
  AppendMenu(menuBar, _("File"),
             {{ID_MENUITEM_RECORDING_FIXES, _("Recording fixes")},
              {ID_MENUITEM_RELOAD, _("Reload")},
              {0, wxString()},
              {ID_MENUITEM_EXPORT, _("Export")},
              {0, wxString()},
              {ID_MENUITEM_PAGE_SETUP, _("Setting of the print page")},
              {ID_MENUITEM_PRINT_PREVIEW, _("Print preview of 1 page")},
              {ID_MENUITEM_PRINT, _("Print of 1 page")}});
  AppendMenu(menuBar, _("Move"),
             {{ID_MENUITEM_PREVIOUS_YEAR, _("Previous year\tF1")},
              {ID_MENUITEM_NEXT_YEAR, _("Next year\tF2")},
              {ID_MENUITEM_PREVIOUS_MONTH, _("Previous month\tF3")},
              {ID_MENUITEM_NEXT_MONTH, _("Next month\tF4")},
              {ID_MENUITEM_PREVIOUS_WEEK, _("Previous week\tF5")},
              {ID_MENUITEM_NEXT_WEEK, _("Next week\tF6")},
              {ID_MENUITEM_PREVIOUS_DAY, _("Previous day\tF7")},
              {ID_MENUITEM_NEXT_DAY, _("Next day\tF8")},
              {ID_MENUITEM_PREVIOUS_PAGE, _("Previous page\tF9")},
              {ID_MENUITEM_NEXT_PAGE, _("Next page\tF12")}});
  AppendMenu(menuBar, _("View"), {{ID_MENUITEM_TWO_SCREENS, _("Diary on two screens")}});
  AppendSearchMenu(menuBar, ID_MENUITEM_SIMPLE_SEARCH, ID_MENUITEM_ADVANCED_SEARCH, ID_MENUITEM_CLEAR_SEARCH);
  AppendMenu(menuBar, _("Environment"), {{ID_MENUITEM_SETTING, _("Setting")}});
  SetMenuBar(menuBar);
}

void P_ViewDiary::BindCommands() {
  m_datePicker->Bind(wxEVT_DATE_CHANGED, &P_ViewDiary::OnDateChanged, this);
  // The first handler serves the one-click search list, the second the date list.
  BindLists([this](int item) { OnOneClickSearch(item); }, [this](int item) { OnDateListSelect(item); });
  for (int i = 0; i < kDateMoveCount; ++i) {
    const DateMove& move = DateMoves()[i];
    // Each handler keeps its own copy of the span; the menu item and the tool share that handler.
    auto handler = [this, span = move.span](wxCommandEvent&) { OnMoveByDateSpan(span); };
    Bind(wxEVT_MENU, handler, move.menuId);
    Bind(wxEVT_TOOL, handler, move.toolId);
  }
  // The commands other than the date moves.
  BindCommandTable<P_ViewDiary>(
      this, {
                {ID_MENUITEM_RECORDING_FIXES, ID_TOOL_RECORDING_FIXES, &P_ViewDiary::OnRecordingFixes},
                {ID_MENUITEM_RELOAD, ID_TOOL_RELOAD, &P_ViewDiary::OnReload},
                {ID_MENUITEM_EXPORT, 0, &P_ViewDiary::OnExport},
                {ID_MENUITEM_PAGE_SETUP, 0, &P_ViewDiary::OnPageSetup},
                {ID_MENUITEM_PRINT_PREVIEW, 0, &P_ViewDiary::OnPrintPreviewPage},
                {ID_MENUITEM_PRINT, 0, &P_ViewDiary::OnPrintPage},
                {ID_MENUITEM_PREVIOUS_PAGE, ID_TOOL_PREVIOUS_PAGE, &P_ViewDiary::OnPreviousPage},
                {ID_MENUITEM_NEXT_PAGE, ID_TOOL_NEXT_PAGE, &P_ViewDiary::OnNextPage},
                {ID_MENUITEM_TWO_SCREENS, ID_TOOL_TWO_SCREENS, &P_ViewDiary::OnTwoScreens},
                {ID_MENUITEM_SIMPLE_SEARCH, ID_TOOL_SIMPLE_SEARCH, &P_ViewDiary::OnSimpleSearch},
                {ID_MENUITEM_ADVANCED_SEARCH, ID_TOOL_ADVANCED_SEARCH, &P_ViewDiary::OnAdvancedSearch},
                {ID_MENUITEM_CLEAR_SEARCH, ID_TOOL_CLEAR_SEARCH, &P_ViewDiary::OnClearSearch},
                {ID_MENUITEM_SETTING, ID_TOOL_SETTING, &P_ViewDiary::OnSetting},
            });
}

// ---- loading ----

void P_ViewDiary::LoadDiary() {
  // With no month file named, the previous tables and pages stay as they were.
  if (!TakeLoadSettings(m_index.LoadSettings())) return;
  wxArrayString records;
  // The records replace the whole shown set, which also drops any hits still held.
  m_index.LoadAllRecords(m_monthFileNames, records);
  m_tables.TakeAllRecords(std::move(records));
  TakeTables();
}

bool P_ViewDiary::TakeLoadSettings(const wxArrayString& settingLines) {
  // Frame size, month files and view lines all come from the same lines, so a reload applies a
  // changed frame size even when it then finds no month file.
  m_settingLines = settingLines;
  ApplyFrameSize(m_settingLines);
  m_monthFileNames = m_index.GetMonthFileNames(m_settingLines);
  m_viewLines = m_index.GetViewLines(m_settingLines);
  return !m_monthFileNames.empty();
}

void P_ViewDiary::TakeTables() {
  // The list is refilled first, while the tables hold the new shown set.
  ListDates();
  m_searchCondition.clear();
  // A new print object each load: page settings last until the next load.
  RenewPrintObject();
  m_pane1Html.clear();
  EmptyPaneTwo();
  m_pane2Date.clear();
  // The saved searches are read again so the one-click list matches the new load.
  LoadOneClickList();
  // A load ends two-screen mode, and pane 2 goes with it.
  if (m_twoScreens) {
    m_twoScreens = false;
    ShowPaneTwo(false);
  }
}

void P_ViewDiary::ListDates() {
  // No records list no dates: the list stays as it is, as the tables' dates do.
  if (m_tables.Shown().empty()) return;
  // DateList runs oldest first; the list box gets the same dates reversed.
  m_dateListBox->SetDates(DatesNewestFirst(m_tables.DateList()));
}

const wxArrayString& P_ViewDiary::SearchResult() const {
  // A search that found nothing leaves the previous set in the tables. This empty static list
  // keeps that set from passing as the search's result.
  static const wxArrayString nothing;
  return m_searchFoundNothing ? nothing : m_tables.Shown();
}

void P_ViewDiary::ApplyFrameSize(const wxArrayString& settingLines) {
  ::ApplyFrameSize(*this, settingLines, kViewDiaryFrameSize);
}

// ---- pages ----

void P_ViewDiary::ShowPage(const wxString& date1, const wxString& date2) {
  // The second date is kept even in one-screen mode, so switching to two screens later can build
  // pane 2 from it.
  m_pane2Date = date2;
  // A hidden pane 2 is not built: its pictures would be decoded for nothing. Two screens build it
  // when they show it.
  if (m_twoScreens) m_tables.PageRecords(date1, date2, m_pane1Records, m_pane2Records);
  else m_tables.DateRecords(date1, m_pane1Records);
  // A date without records shows the not-found page instead of an empty page.
  m_pane1Html = DatePage(m_pane1Records);
  m_pane1->SetPage(m_pane1Html);
  if (m_twoScreens) {
    BuildPaneTwo(m_pane2Records);
  } else {
    EmptyPaneTwo();
  }
}

void P_ViewDiary::EmptyPaneTwo() {
  m_pane2Records.clear();
  m_pane2Html.clear();
  // The hidden page lets its pictures go.
  if (m_pane2Built) m_pane2->SetPage(wxEmptyString);
  m_pane2Built = false;
}

wxString P_ViewDiary::DatePage(const wxArrayString& records) {
  return records.empty() ? NotFoundPage(m_viewLines) : m_index.BuildDiaryPage(records, m_viewLines);
}

void P_ViewDiary::BuildPaneTwo(const wxArrayString& records) {
  m_pane2Html = DatePage(records);
  m_pane2->SetPage(m_pane2Html);
  m_pane2Built = true;
}

void P_ViewDiary::ShowDay(const wxDateTime& day) {
  // An invalid date, such as one a span move could not form, shows nothing and leaves the picker
  // alone.
  if (!day.IsValid()) return;
  SetPicker(day);
  // Pane 2 gets the following calendar day, whether or not it has records: for 31 March, pane 2
  // shows 1 April.
  ShowPage(DateText(day), DateText(day + wxDateSpan::Day()));
}

void P_ViewDiary::ShowCurrentPage() {
  PagePlace place;
  // CurrentPagePlace returns false when no date is listed, and the panes then keep what they show.
  if (!CurrentPagePlace(m_index, m_tables.DateList(), PickerDateText(), m_twoScreens, place)) return;
  if (place.movePicker) {
    wxDateTime date;
    // The picker moves only when pane 1's date text parses; otherwise it keeps its own date.
    if (m_index.ParseDate(place.date1, date)) SetPicker(date);
  }
  ShowPage(place.date1, place.date2);
}

// An empty list gives -1, which ShowListedDate skips.
void P_ViewDiary::ShowLastListedDate() { ShowListedDate(static_cast<int>(m_tables.DateList().size()) - 1); }

void P_ViewDiary::NextPage() { ShowListedDate(NextPageTarget(m_tables.DateList(), PickerDateText(), m_twoScreens)); }

void P_ViewDiary::PreviousPage() {
  ShowListedDate(PreviousPageTarget(m_tables.DateList(), PickerDateText(), m_twoScreens));
}

void P_ViewDiary::ShowListedDate(int target) {
  // A negative target, meaning nothing is listed, shows nothing.
  if (target >= 0) ShowDateText(m_tables.DateList()[target]);
}

void P_ViewDiary::ShowDateText(const wxString& dateText) {
  wxDateTime date;
  // Both a failed parse and an invalid result leave the current date and the page unchanged.
  if (!m_index.ParseDate(dateText, date) || !date.IsValid()) return;
  m_currentDate = date;
  SetPicker(m_currentDate);
  // The picker now names a listed date, so ShowCurrentPage places the page there, or one date
  // earlier in two screens.
  ShowCurrentPage();
}

void P_ViewDiary::OnDateChanged(wxDateEvent&) {
  // The picked day is shown exactly, even with no records, unlike paging, which only lands on
  // listed dates.
  m_currentDate = m_datePicker->GetValue();
  ShowDay(m_currentDate);
}

void P_ViewDiary::OnMoveByDateSpan(const wxDateSpan& span) {
  // The span is added to the picker's date and not to m_currentDate, so a date typed into the
  // picker counts.
  m_currentDate = m_datePicker->GetValue() + span;
  ShowDay(m_currentDate);
}

// The list text is a listed date, so it goes through the same path as paging.
void P_ViewDiary::OnDateListSelect(int item) { ShowDateText(m_dateListBox->GetString(item)); }

void P_ViewDiary::OnNextPage(wxCommandEvent&) { NextPage(); }

void P_ViewDiary::OnPreviousPage(wxCommandEvent&) { PreviousPage(); }

void P_ViewDiary::OnTwoScreens(wxCommandEvent&) {
  SwitchTwoScreens();
  // Pane 2 shows the date that the page in pane 1 gave it; built now unless it stands already.
  if (!m_twoScreens || m_pane2Built || m_pane2Date.empty()) return;
  m_tables.DateRecords(m_pane2Date, m_pane2Records);
  BuildPaneTwo(m_pane2Records);
}

// ---- searches ----

void P_ViewDiary::TakeOverSearchRun(ui::SearchRun&& run) {
  // A dialog closed without running changes neither the search nor the pages.
  if (!run.ran) return;
  m_searchCondition = run.condition;
  const size_t hits = run.hits.size();
  // With no hits, the tables keep their previous shown set and date list; only pane 1 and
  // SearchResult show that nothing was found.
  m_searchFoundNothing = hits == 0;
  if (hits > 0) {
    m_tables.TakeHits(std::move(run.hits));
    ListDates();
    // The hits become the shown set, and the page moves to the newest date among them.
    ShowLastListedDate();
  } else {
    m_pane1->SetPage(NotFoundPage(m_viewLines));
  }
  // The count is set for zero hits as well as for found ones.
  SetStatusText(SearchCountText(hits), 0);
}

void P_ViewDiary::EndSearch() {
  m_searchCondition.clear();
  m_searchFoundNothing = false;
  m_tables.ShowAllRecords();
  ListDates();
  // The one-click selection is cleared so that no saved search still looks in force.
  m_oneClickList->SetSelection(wxNOT_FOUND);
  SetStatusText(_("Has been deleted the search criteria"), 0);
}

void P_ViewDiary::OnSimpleSearch(wxCommandEvent&) {
  // The search runs over the whole diary, not over the hits of a search already in force.
  TakeOverSearchRun(ui::SimpleSearch.Open(this, m_searchCondition, m_tables.AllRecords()));
}

void P_ViewDiary::OnAdvancedSearch(wxCommandEvent&) {
  ui::SearchRun run = ui::AdvancedSearch.Open(this, m_searchCondition, m_tables.AllRecords());
  if (!run.ran) return;
  TakeOverSearchRun(std::move(run));
  // The dialog may have changed the saved searches.
  LoadOneClickList();
}

void P_ViewDiary::OnOneClickSearch(int item) {
  TakeOverSearchRun(RunOneClickItem(item, m_tables.AllRecords()));
}

void P_ViewDiary::OnClearSearch(wxCommandEvent&) { EndSearch(); }

// ---- the other commands ----

void P_ViewDiary::OnRecordingFixes(wxCommandEvent&) {
  // The records of both panes are handed over; when there are none, only the status line reports
  // it.
  HandOverShownRecord(m_pane1Records, m_pane2Records, [this] { SetStatusText(_("There is no data."), 0); });
}

void P_ViewDiary::OnReload(wxCommandEvent&) {
  // EndSearch runs first so its list and status changes happen before the reload; the reload then
  // jumps to the newest date.
  EndSearch();
  LoadDiary();
  ShowLastListedDate();
}

void P_ViewDiary::OnExport(wxCommandEvent&) {
  // With a search in force, its result is exported, which is empty when it found nothing;
  // otherwise the whole diary.
  const wxArrayString& records = m_searchCondition.empty() ? m_tables.AllRecords() : SearchResult();
  if (ui::ExportRecords.Open(this, records)) SetStatusText(_("Finished Export"), 0);
}

void P_ViewDiary::OnSetting(wxCommandEvent&) {
  wxArrayString resultLines;
  // The result lines are not applied here: LoadDiary reads the settings again, so a cancelled
  // dialog reloads nothing.
  if (!RunSettingsDialog<P_SettingViewDiary>(*this, m_index, m_index.LoadSettings(), resultLines)) return;
  EndSearch();
  LoadDiary();
  // Unlike Reload, the page stays at the picker's date rather than jumping to the newest one.
  ShowCurrentPage();
}

void P_ViewDiary::OnPageSetup(wxCommandEvent&) {
  // While no print object is held, the print commands do nothing.
  if (m_printing) m_printing->PageSetup();
}

void P_ViewDiary::OnPrintPreviewPage(wxCommandEvent&) {
  // Only pane 1's page is previewed and printed; pane 2 is never included.
  if (m_printing) m_printing->PreviewPage(m_pane1Html, wxEmptyString);
}

void P_ViewDiary::OnPrintPage(wxCommandEvent&) {
  if (m_printing) m_printing->PrintPage(m_pane1Html, wxEmptyString);
}

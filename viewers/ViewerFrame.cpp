/*
 * Builds and runs the frame that the diary viewer and the Toki viewer share. The constructor lays
 * out the left column and the two panes; the viewer then adds its menus, calls BuildToolBar and
 * then FinishFrame, which relies on the sizer the constructor set. OpenReading greys every command
 * until the background read hands its records over, and TryBefore drops menu and tool events
 * meanwhile. The other methods pass the one-click list, two-screen mode and "Recording fixes" on
 * to the ViewerCommands functions.
 */
#include "viewers/ViewerFrame.h"

#include "memo/TavimorMemo.h"
#include "render/HtmlWindow.h"
#include "viewers/DateListBox.h"
#include "ui/ListChoice.h"
#include "ui/Resources.h"
#include "ui/StatusBar.h"
#include "viewers/ViewerCommands.h"

#include <wx/datectrl.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

ViewerFrame::ViewerFrame(wxWindow* parent, wxWindowID id, const wxString& title, const ControlIds& ids)
    : wxFrame(parent, id, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE, "id"), m_ids(ids) {
  ui::SetProgramIcon(*this);
  auto* frameSizer = new wxBoxSizer(wxHORIZONTAL);
  auto* panel = new wxPanel(this, ids.panel, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL1");
  auto* panelSizer = new wxBoxSizer(wxHORIZONTAL);
  auto* column = new wxBoxSizer(wxVERTICAL);
  m_datePicker = new wxDatePickerCtrl(panel, ids.datePicker, wxDefaultDateTime, wxDefaultPosition, wxDefaultSize,
                                      wxDP_DROPDOWN | wxDP_SHOWCENTURY, wxDefaultValidator, ids.datePickerName);
  column->Add(m_datePicker, 0, wxTOP | wxLEFT | wxRIGHT | wxEXPAND, 2);
  m_oneClickList = new wxListBox(panel, ids.oneClickList, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE,
                                 wxDefaultValidator, "ID_LISTBOX_KEYWORD");
  m_oneClickList->SetToolTip(_("One-click search"));
  // The one-click list takes one share of the column's spare height and the date list two, so the
  // dates get two thirds.
  column->Add(m_oneClickList, 1, wxALL | wxEXPAND, 2);
  m_dateListBox = new DateListBox(panel, ids.dateList, "ID_LISTBOX1");
  m_dateListBox->SetToolTip(_("List of dates"));
  column->Add(m_dateListBox, 2, wxALL | wxEXPAND, 2);
  panelSizer->Add(column, 0, wxEXPAND, 0);

  auto* pages = new wxBoxSizer(wxHORIZONTAL);
  m_pane1 = new HtmlWindow(panel, ids.pane1, wxDefaultPosition, wxDefaultSize, wxHW_SCROLLBAR_AUTO, "ID_HTMLWINDOW1");
  pages->Add(m_pane1, 1, wxTOP | wxBOTTOM | wxLEFT | wxEXPAND, 2);
  m_pane2 = new HtmlWindow(panel, ids.pane2, wxDefaultPosition, wxDefaultSize, wxHW_SCROLLBAR_AUTO, "ID_HTMLWINDOW2");
  // Pane 2 starts hidden, matching m_twoScreens false. Both panes have proportion 1, so when shown
  // they split the width evenly.
  m_pane2->Hide();
  pages->Add(m_pane2, 1, wxTOP | wxBOTTOM | wxRIGHT | wxEXPAND, 2);
  panelSizer->Add(pages, 1, wxEXPAND, 0);
  panel->SetSizer(panelSizer);
  panelSizer->Fit(panel);
  panelSizer->SetSizeHints(panel);
  frameSizer->Add(panel, 1, wxEXPAND, 0);
  SetSizer(frameSizer);
  // The memo window of "Recording fixes" goes with the viewer: unsaved writing in it asks first.
  CloseOwnedMemoWindowsFirst(*this);
}

ViewerFrame::~ViewerFrame() = default;

void ViewerFrame::BuildToolBar(const std::vector<ui::Tool>& tools) {
  m_toolBar = ui::BuildToolBar(this, m_ids.toolBar, "ID_TOOLBAR1", tools, wxTB_HORIZONTAL | wxSTATIC_BORDER);
}

// An item whose id is 0 becomes a separator, so no command can use id 0.
void ViewerFrame::AppendMenu(wxMenuBar* menuBar, const wxString& title, std::initializer_list<MenuItem> items) {
  auto* menu = new wxMenu;
  for (const MenuItem& item : items) {
    if (item.id)
      menu->Append(item.id, item.label);
    else
      menu->AppendSeparator();
  }
  menuBar->Append(menu, title);
}

void ViewerFrame::AppendSearchMenu(wxMenuBar* menuBar, long simpleId, long advancedId, long clearId) {
  AppendMenu(menuBar, _("Search"),
             {{simpleId, _("Simple Search")}, {advancedId, _("Advanced Search")}, {clearId, _("Clear Search")}});
}

void ViewerFrame::FinishFrame() {
  m_statusBar = new wxStatusBar(this, m_ids.statusBar, wxSTB_SHOW_TIPS | wxSTB_ELLIPSIZE_END | wxFULL_REPAINT_ON_RESIZE,
                                "ID_STATUSBAR1");
  // Proportional widths: field 0 gets eight ninths of the bar and field 1 one ninth.
  const int widths[] = {-8, -1};
  m_statusBar->SetFieldsCount(2, widths);
  SetStatusBar(m_statusBar);
  ui::FitStatusBarToText(*m_statusBar);
  GetSizer()->SetSizeHints(this);
}

void ViewerFrame::OpenReading(std::unique_ptr<ui::WorkForAWindow> reading, std::function<void()> arrived) {
  // EnableCommands reaches m_toolBar without a check, so BuildToolBar must have run before this.
  EnableCommands(false);
  SetStatusText(_("Reading the records..."), 0);
  // m_opening is set before GiveTo, so Opening() is already true while the read runs.
  m_opening = std::move(reading);
  m_opening->GiveTo(this, [this, arrived = std::move(arrived)] {
    // Reset first, so that Opening() is false and commands are enabled again before arrived fills
    // the panes.
    m_opening.reset();
    EnableCommands(true);
    arrived();
    // Last: the status bar draws the window at once, the page that arrived with it.
    SetStatusText(wxEmptyString, 0);
  });
}

bool ViewerFrame::TryBefore(wxEvent& event) {
  // Returning true counts the event as handled, so no menu or tool handler of the frame runs;
  // other events go on as usual.
  if (Opening() && event.GetEventType() == wxEVT_MENU) return true;  // a tool's click is a menu event too
  return wxFrame::TryBefore(event);
}

void ViewerFrame::EnableCommands(bool enabled) {
  m_toolBar->Enable(enabled);
  if (wxMenuBar* menuBar = GetMenuBar())
    for (size_t i = 0; i < menuBar->GetMenuCount(); ++i) menuBar->EnableTop(i, enabled);
  for (wxWindow* control : {static_cast<wxWindow*>(m_datePicker), static_cast<wxWindow*>(m_oneClickList),
                            static_cast<wxWindow*>(m_dateListBox)})
    control->Enable(enabled);
}

void ViewerFrame::BindLists(std::function<void(int item)> oneClickPicked, std::function<void(int item)> datePicked) {
  // Only the one-click list goes through BindUserSelection. The date list hands every selection
  // event that has an item to datePicked.
  ui::BindUserSelection(m_oneClickList, std::move(oneClickPicked));
  m_dateListBox->Bind(wxEVT_LISTBOX, [datePicked = std::move(datePicked)](wxCommandEvent& event) {
    if (event.GetInt() != wxNOT_FOUND) datePicked(event.GetInt());
  });
}

wxString ViewerFrame::DateText(const wxDateTime& date) { return date.Format(_("%Y/%m/%d")); }

wxString ViewerFrame::PickerDateText() const { return DateText(m_datePicker->GetValue()); }

void ViewerFrame::LoadOneClickList() {
  OneClickEntries entries = ReadOneClickEntries(m_index, m_index.m_diaryParentDir);
  // The conditions are kept at the list's indexes, which is how RunOneClickItem maps a picked item
  // back to its condition.
  m_oneClickConditions = entries.conditions;
  m_oneClickList->Set(entries.names);
  // Nothing is left selected, so no saved search looks picked after a reload.
  m_oneClickList->SetSelection(wxNOT_FOUND);
}

ui::SearchRun ViewerFrame::RunOneClickItem(int item, const wxArrayString& allRecords) {
  // Item comes from a list event. One outside the conditions returns an empty SearchRun instead of
  // indexing past the array.
  if (item < 0 || item >= static_cast<int>(m_oneClickConditions.size())) return {};
  return RunOneClickSearch(m_index, m_index.m_diaryParentDir, m_oneClickConditions[item], allRecords);
}

// The assignment destroys the previous print object, if any.
void ViewerFrame::RenewPrintObject() { m_printing = MakePagePrinter(_("Print diary"), this); }

void ViewerFrame::SetPicker(const wxDateTime& date) {
  // wxDefaultDateTime and other invalid dates leave the picker's value as it was.
  if (date.IsValid()) m_datePicker->SetValue(date);
}

void ViewerFrame::ShowPaneTwo(bool shown) {
  m_pane2->Show(shown);
  // The panel is laid out again, so pane 1 takes the whole width or half of it.
  m_pane1->GetParent()->Layout();
}

void ViewerFrame::SwitchTwoScreens() {
  m_twoScreens = !m_twoScreens;
  ShowPaneTwo(m_twoScreens);
}

void ViewerFrame::HandOverShownRecord(const wxArrayString& pane1, const wxArrayString& pane2,
                                      const std::function<void()>& reportNoRecord) {
  wxArrayString candidates = pane1;
  // Pane 1's lines come first, then pane 2's, and only in two-screen mode, since a hidden pane 2
  // may still hold a page.
  if (m_twoScreens)
    for (const wxString& line : pane2) candidates.Add(line);
  // The HandOverResult is dropped; the helper has already reported to the user where it needs to.
  HandRecordToMemo(*this, m_index, candidates, m_memo, reportNoRecord);
}

wxString ViewerFrame::NotFoundPage(const wxArrayString& viewLines) {
  return m_index.WrapPage(_("The target was not found."), viewLines);
}

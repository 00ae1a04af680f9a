/*
 * Builds the multi viewer's frame: one HTML pane, a toolbar of five tools and a one-field status
 * bar, sized from the loaded settings. ShowRecords keeps the records and the view lines and has
 * the Index build a Toki-style or Diary-style page. That page goes into a history that back and
 * forward step through. The style and header tools rebuild the page from the kept records and show
 * it without touching the history. The information page is either read from a file or replaced by
 * one of two message pages.
 */
#include "viewers/P_MultiViewer.h"

#include "render/HtmlWindow.h"
#include "ui/Resources.h"
#include "ui/StatusBar.h"
#include "ui/ToolBar.h"
#include "viewers/FrameSizeSetting.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include <algorithm>

const long P_MultiViewer::ID_PANEL1 = wxNewId();
const long P_MultiViewer::ID_HTMLWINDOW_P_MULTIVIEWER = wxNewId();
const long P_MultiViewer::ID_TOOLBAR1 = wxNewId();
const long P_MultiViewer::ID_TOOL_BACK = wxNewId();
const long P_MultiViewer::ID_TOOL_FORWARD = wxNewId();
const long P_MultiViewer::ID_TOOL_CHANGE_STYLE = wxNewId();
const long P_MultiViewer::ID_TOOL_CHANGE_TITLE = wxNewId();
const long P_MultiViewer::ID_TOOL_SETTING = wxNewId();
const long P_MultiViewer::ID_STATUSBAR_P_MULTIVIEW = wxNewId();

namespace {

// Gives the message a UTF-8 content-type head, so the HTML pane reads translated, non-ASCII text
// correctly.
wxString InformationMessagePage(const wxString& text) {
  return "<html><head><META http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"></head>" + text +
         "</body></html>";
}

}  // namespace

wxString InformationFailurePage() { return InformationMessagePage(_("Could not connect to network.")); }

wxString NoInformationPage() {
  return InformationMessagePage(_("There is no information page to fetch: no address of one is set."));
}

// The given id, position and size are not passed on; the frame always takes wxID_ANY at the
// default place.
P_MultiViewer::P_MultiViewer(wxWindow* parent, wxWindowID, const wxPoint&, const wxSize&)
    : wxFrame(parent, wxID_ANY, _("Multi Viewer"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE,
              "Multi Viewer") {
  ui::SetProgramIcon(*this);

  auto* frameSizer = new wxBoxSizer(wxHORIZONTAL);
  auto* panel = new wxPanel(this, ID_PANEL1, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL1");
  auto* panelSizer = new wxBoxSizer(wxHORIZONTAL);
  m_html = new HtmlWindow(panel, ID_HTMLWINDOW_P_MULTIVIEWER, wxDefaultPosition, wxDefaultSize, wxHW_SCROLLBAR_AUTO,
                          "ID_HTMLWINDOW_P_MULTIVIEWER");
  panelSizer->Add(m_html, 1, wxEXPAND, 0);
  panel->SetSizer(panelSizer);
  frameSizer->Add(panel, 1, wxEXPAND, 0);
  SetSizer(frameSizer);

  SetMenuBar(new wxMenuBar);
  BuildToolBar();
  m_statusBar = new wxStatusBar(this, ID_STATUSBAR_P_MULTIVIEW, 0, "ID_STATUSBAR_P_MULTIVIEW");
  m_statusBar->SetFieldsCount(1);
  SetStatusBar(m_statusBar);
  ui::FitStatusBarToText(*m_statusBar);
  // Size hints are taken from the sizer first; the saved frame size below is applied after them,
  // so it has the last word.
  frameSizer->SetSizeHints(this);

  ApplyFrameSize(m_index.LoadSettings());
}

P_MultiViewer::~P_MultiViewer() = default;

void P_MultiViewer::BuildToolBar() {
  // Each tool with its handler; the multi viewer's tools show no tooltips.
  struct Command {
    ui::Tool tool;
    void (P_MultiViewer::*handler)(wxCommandEvent&);
  };
  // Each entry shows its tool and also binds its handler in the loop below, so a new tool needs
  // only one line here.
  const Command commands[] = {
      {{ID_TOOL_BACK, _("go-previous"), "go-previous.png", false}, &P_MultiViewer::OnHistoryBack},
      {{ID_TOOL_FORWARD, _("go-next"), "go-next.png", false}, &P_MultiViewer::OnHistoryForward},
      {{ID_TOOL_CHANGE_STYLE, _("ChangeDF"), "change_D&F22.png", false}, &P_MultiViewer::OnChangeStyle},
      {{ID_TOOL_CHANGE_TITLE, _("ChangeTitle"), "change_Title.png", false}, &P_MultiViewer::OnChangeTitle},
      {{ID_TOOL_SETTING, _("Setting"), "preferences-system.png", false}, &P_MultiViewer::OnSetting},
  };
  std::vector<ui::Tool> tools;
  for (const Command& command : commands) {
    tools.push_back(command.tool);
    // Bound by tool id on the frame, so the handler runs whichever control sends the tool event.
    Bind(wxEVT_TOOL, command.handler, this, command.tool.id);
  }
  m_toolBar = ui::BuildToolBar(this, ID_TOOLBAR1, "ID_TOOLBAR1", tools);
}

void P_MultiViewer::ApplyFrameSize(const wxArrayString& lines) {
  ::ApplyFrameSize(*this, lines, kMultiViewerFrameSize);
}

wxString P_MultiViewer::BuildTokiPage() { return m_index.BuildMultiTokiPage(m_records, m_viewLines, m_headerMode); }

wxString P_MultiViewer::BuildDiaryPage() { return m_index.BuildMultiDiaryPage(m_records, m_viewLines); }

void P_MultiViewer::ShowRecords(wxArrayString records, wxArrayString viewLines, ui::HistoryPage page) {
  m_records = std::move(records);
  m_viewLines = std::move(viewLines);
  // The style in force decides the page, so a SetDiaryStyle call before ShowRecords takes effect
  // here.
  const wxString built = m_tokiStyle ? BuildTokiPage() : BuildDiaryPage();
  // ReplaceNewest overwrites the last page even when the user has moved back: history A, B, C at
  // position 0 becomes A, B, D at position 2.
  if (page == ui::HistoryPage::ReplaceNewest && !m_pageHistory.empty()) m_pageHistory.Last() = built;
  else m_pageHistory.Add(built);
  // Every new page moves the position to the newest entry, so forward has nothing left to go to.
  m_historyPosition = m_pageHistory.size() - 1;
  ShowHistoryPage();
}

void P_MultiViewer::SetDiaryStyle(bool diary) { m_tokiStyle = !diary; }

void P_MultiViewer::SetPage(const wxString& html) { m_html->SetPage(html); }

void P_MultiViewer::ShowInformation() {
  // FetchNews fills these out values, but this method does not use them.
  long version = 0;
  long number = 0;
  wxString message;
  if (!m_index.HasNewsAddress()) {
    m_html->SetPage(NoInformationPage());
  } else if (m_index.FetchNews(version, number, message)) {
    wxFileName page("info.htm");
    // MakeAbsolute resolves the name against the working directory, so the file is looked for
    // there.
    page.MakeAbsolute();
    m_html->LoadFile(page);
  } else {
    m_html->SetPage(InformationFailurePage());
  }
}

// Needs a non-empty history; every caller checks for that or has just added a page.
void P_MultiViewer::ShowHistoryPage() { m_html->SetPage(m_pageHistory[m_historyPosition]); }

void P_MultiViewer::OnHistoryBack(wxCommandEvent&) {
  if (m_pageHistory.empty()) return;
  // At the oldest page, back stays where it is and shows that page again.
  if (m_historyPosition > 0) --m_historyPosition;
  ShowHistoryPage();
}

void P_MultiViewer::OnHistoryForward(wxCommandEvent&) {
  if (m_pageHistory.empty()) return;
  // Clamped at the newest page: with 3 pages at position 2, forward stays at 2. size() - 1 cannot
  // underflow because the empty case returned above.
  m_historyPosition = std::min(m_historyPosition + 1, m_pageHistory.size() - 1);
  ShowHistoryPage();
}

void P_MultiViewer::OnChangeStyle(wxCommandEvent&) {
  // With no kept records there is nothing to rebuild, so the style stays as it is.
  if (m_records.empty()) return;
  m_tokiStyle = !m_tokiStyle;
  // The rebuilt page is shown but not stored, so back and forward still return pages in the style
  // they were built in.
  m_html->SetPage(m_tokiStyle ? BuildTokiPage() : BuildDiaryPage());
  m_statusBar->SetStatusText(m_tokiStyle ? _("Change to Toki Style") : _("Change to Diary Style"), 0);
}

void P_MultiViewer::OnChangeTitle(wxCommandEvent&) {
  if (m_records.empty()) return;
  // Any mode other than "L" becomes "L", and "L" becomes "D".
  m_headerMode = m_headerMode != "L" ? "L" : "D";
  m_statusBar->SetStatusText(m_headerMode == "L" ? _("Toki Style : Top is Title") : _("Toki Style : Top is Date"), 0);
  // The Toki page is rebuilt with the new header mode; the history is left as it is.
  m_html->SetPage(BuildTokiPage());
}

void P_MultiViewer::OnSetting(wxCommandEvent&) {
  wxArrayString resultLines;
  // Only the frame size is taken from the confirmed lines. The next dialog reads the settings
  // again through LoadSettings.
  if (RunSettingsDialog<A_MultiViewerSetting>(*this, m_index, m_index.LoadSettings(), resultLines))
    ApplyFrameSize(resultLines);
}

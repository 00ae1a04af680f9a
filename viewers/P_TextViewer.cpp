/*
 * Builds the text viewer's frame: a rich multi-line text field, a toolbar with a single settings
 * tool and a one-field status bar, sized from the loaded settings. SetText replaces the field's
 * content. The settings tool runs the frame-size dialog on the kept setting lines. When confirmed,
 * the result lines are kept and applied to the frame size.
 */
#include "viewers/P_TextViewer.h"

#include "ui/Resources.h"
#include "ui/StatusBar.h"
#include "ui/ToolBar.h"
#include "viewers/FrameSizeSetting.h"

#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

const long P_TextViewer::ID_PANEL1 = wxNewId();
const long P_TextViewer::ID_TEXTCTRL1 = wxNewId();
const long P_TextViewer::ID_TOOLBAR = wxNewId();
const long P_TextViewer::ID_TOOL_SETTING = wxNewId();
const long P_TextViewer::ID_STATUSBAR = wxNewId();

P_TextViewer::P_TextViewer(wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize&)
    : wxFrame(parent, id, _("Text Viewer"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE, "Text Viewer") {
  ui::SetProgramIcon(*this);

  auto* frameSizer = new wxBoxSizer(wxHORIZONTAL);
  auto* panel = new wxPanel(this, ID_PANEL1, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL1");
  auto* panelSizer = new wxBoxSizer(wxHORIZONTAL);
  // Tab is typed as text; the rich style lifts the size limit of the native field where there is one.
  m_text = new wxTextCtrl(panel, ID_TEXTCTRL1, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                          wxTE_MULTILINE | wxTE_PROCESS_TAB | wxTE_RICH, wxDefaultValidator, "ID_TEXTCTRL1");
  panelSizer->Add(m_text, 1, wxALL | wxEXPAND, 3);
  panel->SetSizer(panelSizer);
  frameSizer->Add(panel, 1, wxEXPAND, 0);
  SetSizer(frameSizer);

  SetMenuBar(new wxMenuBar);
  m_toolBar =
      ui::BuildToolBar(this, ID_TOOLBAR, "ID_TOOLBAR", {{ID_TOOL_SETTING, _("Setting"), "preferences-system.png"}});
  m_statusBar = new wxStatusBar(this, ID_STATUSBAR, 0, "ID_STATUSBAR");
  m_statusBar->SetFieldsCount(1);
  SetStatusBar(m_statusBar);
  ui::FitStatusBarToText(*m_statusBar);
  // Size hints come from the sizer before the saved frame size below is applied.
  frameSizer->SetSizeHints(this);

  Bind(wxEVT_TOOL, &P_TextViewer::OnSetting, this, ID_TOOL_SETTING);

  // The loaded lines are kept, so each later dialog opens on the last confirmed lines instead of
  // loading them again.
  m_settings = m_index.LoadSettings();
  ApplyFrameSize(m_settings);
}

P_TextViewer::~P_TextViewer() = default;

// ChangeValue, unlike SetValue, sends no text-changed event when it replaces the content.
void P_TextViewer::SetText(const wxString& text) { m_text->ChangeValue(text); }

void P_TextViewer::ApplyFrameSize(const wxArrayString& lines) { ::ApplyFrameSize(*this, lines, kTextViewerFrameSize); }

void P_TextViewer::OnSetting(wxCommandEvent&) {
  wxArrayString resultLines;
  // A cancelled dialog leaves both the kept lines and the frame size unchanged.
  if (!RunSettingsDialog<A_TextViewerSetting>(*this, m_index, m_settings, resultLines)) return;
  m_settings = resultLines;
  ApplyFrameSize(resultLines);
}

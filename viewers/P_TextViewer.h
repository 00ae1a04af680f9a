#pragma once
// The text viewer: one multi-line text field that shows a plain text another window hands to it
// (the grid viewers collect records in it as text).

#include "engine/Index.h"

#include <wx/arrstr.h>
#include <wx/frame.h>

class wxStatusBar;
class wxTextCtrl;
class wxToolBar;

class P_TextViewer : public wxFrame {
 public:
  // The window takes the given id at the default position and size; it does not show itself.
  P_TextViewer(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize);
  ~P_TextViewer() override;

  // The text field's whole content becomes the text; what it held before is dropped.
  void SetText(const wxString& text);
  // Applies the text viewer's frame-size keys from key=value lines.
  void ApplyFrameSize(const wxArrayString& lines);

  static const long ID_PANEL1;
  static const long ID_TEXTCTRL1;
  static const long ID_TOOLBAR;
  static const long ID_TOOL_SETTING;
  static const long ID_STATUSBAR;

  Index m_index;
  // The setting lines loaded with the window; after a confirmed settings dialog, its result lines.
  wxArrayString m_settings;

  wxTextCtrl* m_text = nullptr;
  wxToolBar* m_toolBar = nullptr;
  wxStatusBar* m_statusBar = nullptr;

 private:
  void OnSetting(wxCommandEvent& event);
};

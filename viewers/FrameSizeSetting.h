#pragma once
// The two smallest settings dialogs, which edit nothing but a window's frame size: the text
// viewer's and the multi viewer's. One implementation; the two differ in their page label and
// their pair of frame-size keys.

#include "viewers/SettingsDialog.h"

class wxNotebook;

class FrameSizeSetting : public SettingsDialog {
 public:
  // Fills the size fields from key=value lines: the window's own pair of keys and the present-size
  // lines. A field that no line fills is emptied.
  void SetValues(const wxArrayString& lines);

  const FrameSizeKeys m_keys;
  wxNotebook* m_notebook = nullptr;

 protected:
  FrameSizeSetting(wxWindow* parent, const wxString& pageLabel, const FrameSizeKeys& keys);

 private:
  void OnSetDefault(wxCommandEvent& event);
  void OnOK(wxCommandEvent& event);
};

// The text viewer's dialog (page "Text View Setting").
class A_TextViewerSetting : public FrameSizeSetting {
 public:
  // The dialog is always made with its own id at the default position and size.
  explicit A_TextViewerSetting(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                               const wxSize& size = wxDefaultSize);
};

// The multi viewer's dialog (page "Multi View Setting").
class A_MultiViewerSetting : public FrameSizeSetting {
 public:
  explicit A_MultiViewerSetting(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                                const wxSize& size = wxDefaultSize);
};

#pragma once
// The hyperlink dialog of the record edit frame: the first item of the stored hyperlink field as a
// name, a layout ("Space" or "Return") and a link, typed, picked as a file or dropped. The caller
// reads m_ok, then m_result: one item (style, U+0008, name, U+0008, link, U+0008, U+000B) or the
// empty text (no hyperlink). Return in either field takes OK.

#include "engine/Index.h"

#include <wx/dialog.h>
#include <wx/dnd.h>

#include <functional>

class wxRadioButton;
class wxTextCtrl;

// The link field's drop target: the first dropped file becomes the link, in the form the file
// button gives.
class DropTarget : public wxFileDropTarget {
 public:
  DropTarget(wxTextCtrl* target, std::function<void(const wxString& path)> takeFile);
  bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& filenames) override;

  wxTextCtrl* m_target;
  wxString m_names;  // every dropped name, joined

 private:
  std::function<void(const wxString& path)> m_takeFile;
};

class KestrumHyperlink : public wxDialog {
 public:
  KestrumHyperlink(const wxString& hyperlinkField, wxWindow* parent, wxWindowID id = wxID_ANY,
                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
  ~KestrumHyperlink() override;

  bool m_ok = false;
  wxString m_result;

  wxTextCtrl* m_name = nullptr;
  wxTextCtrl* m_link = nullptr;
  wxRadioButton* m_space = nullptr;
  wxRadioButton* m_return = nullptr;
  DropTarget* m_dropTarget = nullptr;  // owned by the link field

  static const long ID_PANEL1;
  static const long ID_TEXTCTRL_LINKNAME;
  static const long ID_BITMAPBUTTON_NAMECLEAR;
  static const long ID_RADIOBUTTON_STYLE_DEFAULT;
  static const long ID_RADIOBUTTON_STYLE_RETURN;
  static const long ID_TEXTCTRL_LINKPOINT;
  static const long ID_BITMAPBUTTON_FILE;
  static const long ID_BITMAPBUTTON_LINKCLEAR;
  static const long ID_BUTTON_LINKDELETE;
  static const long ID_BUTTON_CANCEL;
  static const long ID_BUTTON_OK;

  // The link of a local file: "file://" and its absolute path.
  static wxString FileLink(const wxString& path);

 private:
  // Puts the file's link into the link field, and its name into an empty name field.
  void TakeFile(const wxString& path);

  void OnClearName(wxCommandEvent& event);
  void OnOpenFile(wxCommandEvent& event);
  void OnClearLink(wxCommandEvent& event);
  void OnRelease(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);
  void OnOK(wxCommandEvent& event);

  Index m_index;
};

#pragma once
// The diary text dialog of the record edit frame: the stored text (U+0008 for each line break) in a
// large field, with a fixed phrase or an emoji appended at its end on request. The caller reads
// m_ok, then m_result (the text with each line break as U+0008). Cancel, Escape and the close box
// ask before they drop a changed text: Yes keeps it as OK does, No drops it, Cancel stays.

#include "engine/Index.h"

#include <wx/dialog.h>

class wxTextCtrl;

class EditJournal : public wxDialog {
 public:
  EditJournal(const wxString& diaryText, wxWindow* parent, wxWindowID id = wxID_ANY,
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
  ~EditJournal() override;

  bool m_ok = false;
  wxString m_result;

  wxTextCtrl* m_text = nullptr;

  static const long ID_PANEL1;
  static const long ID_TEXTCTRL1;
  static const long ID_STATICBITMAP1;
  static const long ID_BITMAPBUTTON_FINITE;
  static const long ID_BITMAPBUTTON_EMOJI;
  static const long ID_BUTTON2;
  static const long ID_BUTTON1;

  // Where the fixed-phrase picker opens for a dialog whose top left corner is at `dialogTopLeft`.
  static wxPoint PhrasePickerPosition(const wxPoint& dialogTopLeft);

 private:
  // Adds the text after the last character, whatever is selected; the caret ends after it.
  void AppendAtEnd(const wxString& text);
  // The field's text as the result (line breaks as U+0008), with m_ok set.
  void KeepText();

  void OnClose(wxCloseEvent& event);

  void OnFixedPhrase(wxCommandEvent& event);
  void OnEmoji(wxCommandEvent& event);
  void OnOK(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);

  Index m_index;
  // The field's text as the dialog opened: a close that would lose more asks.
  wxString m_openedText;
};

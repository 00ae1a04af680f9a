#pragma once
// The language dialog: lists the languages whose catalogue folder is installed and hands back the
// locale code of the one picked (m_chosen, m_result after the modal run). It opens with the entry
// of the system's language chosen (else the first), the list taking the keys and Return taking OK.

#include "engine/Index.h"

#include <wx/arrstr.h>
#include <wx/dialog.h>

class wxButton;
class wxListBox;
class wxStaticText;

class KestrumLanguage : public wxDialog {
 public:
  KestrumLanguage(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize);
  ~KestrumLanguage() override;

  // Sets m_result to the locale code of the entry whose translated name is the text; leaves it
  // unchanged when no name is.
  void LocaleOfLanguage(const wxString& name);
  // Chooses the entry of the first of these languages ("de_DE", "de") that the list holds, as a
  // selection of it does; with none listed, the first entry.
  void ChooseEntryOf(const wxArrayString& languages);
  // The languages the user's system asks for, the first preferred first.
  static wxArrayString SystemLanguages();

  // Number of entries in the built-in language table, and one entry's English name and code.
  static size_t LanguageCount();
  static wxString LanguageName(size_t index);
  static wxString LanguageLocale(size_t index);

  bool m_chosen = false;
  wxString m_result;

  wxListBox* m_languageList = nullptr;
  wxButton* m_cancelButton = nullptr;
  wxButton* m_okButton = nullptr;

  static const long ID_PANEL1;
  static const long ID_STATICTEXT1;
  static const long ID_LISTBOX_LANGUAGE;
  static const long ID_BUTTON_CANCEL;
  static const long ID_BUTTON_OK;

 private:
  // A selection of the listed name: "ja_JP" unless the name is another listed language's.
  void TakeLanguage(const wxString& name);
  void OnLanguageSelected(wxCommandEvent& event);
  void OnLanguageDClick(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);
  void OnOK(wxCommandEvent& event);

  Index m_index;
  wxArrayString m_listedLocales;  // the code of each entry of the list
};

#pragma once
// What the simple and the advanced search have in common: the opener's records and the keyword
// list read when the dialog is built, the shared condition controls, the search itself (the
// condition written from the controls, then its hits from the engine) and the buttons that both
// dialogs have. After the modal run the opener reads m_ok and, when it is true, m_hits (in the
// order the records were given) and m_condition. Both open with the keys in the field of the words
// to search for; Return takes "Search"; a date field that holds no date is told before a search.

#include "engine/Index.h"
#include "search/SearchFields.h"

#include <wx/arrstr.h>
#include <wx/dialog.h>

#include <initializer_list>

class wxButton;
class wxStaticText;

class SearchDialog : public wxDialog {
 public:
  ~SearchDialog() override;

  bool m_ok = false;             // a search ran ("Search"), also when nothing matched
  wxArrayString m_hits;          // the matching records of the last "Search"
  wxArrayString m_conditionParts;
  wxString m_condition;          // the condition of the last search

  // Builds the condition from the controls (m_conditionParts, m_condition) and returns its hits.
  wxArrayString RunSearch();
  // Presets the controls from a condition; the empty text changes nothing.
  void ApplyCondition(const wxString& condition);
  // Empties every condition control and the information text.
  virtual void ClearControls();

 protected:
  // Created with any id at the default position, resizable.
  SearchDialog(wxWindow* parent, const wxString& title, const wxArrayString& records);

  // Whether the dialog may end now ("Search", "Cancel", Escape, the close box): the advanced dialog
  // asks first about saved searches it would drop.
  virtual bool MayEnd() { return true; }

  // What the controls hold, and setting them from a read condition; the advanced dialog adds its
  // mark boxes.
  virtual SearchForm Form() const;
  virtual void ApplyForm(const SearchForm& form);

  // Binds the calendar and keyword clear buttons of the fields and the dialog's own buttons.
  void BindCommonButtons(std::initializer_list<wxWindow*> searchButtons, wxWindow* clearButton,
                         wxWindow* cancelButton);
  // The keys of a dialog just built: typing goes into the first field of words to search for, and
  // Return takes `search`.
  void GiveKeysToWords(wxButton* search);
  // Says so when a date field holds a text that is no date, the field keeping it and taking the
  // keys; true then, and the condition is not to be used.
  bool TellNoDate();

  Index m_index;
  // The opener's records, read while the dialog runs modally in the opener's hands; not copied, as
  // a diary of many years holds tens of megabytes of text.
  const wxArrayString& m_records;
  wxArrayString m_keywords;
  SearchFields m_fields;
  wxStaticText* m_info = nullptr;

 private:
  void OnStartDateCalendar(wxCommandEvent& event);
  void OnEndDateCalendar(wxCommandEvent& event);
  void OnSearch(wxCommandEvent& event);
  void OnClear(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);
};

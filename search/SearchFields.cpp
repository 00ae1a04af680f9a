/*
 * Builds the three groups of condition controls into sizers and keeps a pointer to each control in
 * the SearchFields members: Form reads them into one SearchForm, Apply writes a form back, and
 * Clear empties them. Form, Apply and Clear use the date and word fields directly, so
 * BuildDateGroup and BuildWordGroup must both have run before any of them. The keyword columns are
 * walked only as far as BuildKeywordGroup made them, so with two columns the none-of flags of a
 * form are neither read nor applied.
 */
#include "search/SearchFields.h"

#include "ui/Buttons.h"
#include "ui/ListToggle.h"

#include <wx/bmpbuttn.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// Each field gets a fresh id and the given window name; a tooltip is set only when one is given,
// so an empty text leaves the field without one.
wxTextCtrl* Field(wxWindow* parent, const char* name, const wxString& tooltip = wxString()) {
  auto* field = new wxTextCtrl(parent, wxNewId(), wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, name);
  if (!tooltip.empty()) field->SetToolTip(tooltip);
  return field;
}

wxStaticText* Label(wxWindow* parent, const wxString& text, const char* name) {
  return new wxStaticText(parent, wxNewId(), text, wxDefaultPosition, wxDefaultSize, 0, name);
}

// One flag per item, in the list's order, so a flag's index is the item's index when the form is
// applied again.
std::vector<bool> Selected(const wxListBox* list) {
  std::vector<bool> selected(list->GetCount(), false);
  for (unsigned int i = 0; i < list->GetCount(); ++i) selected[i] = list->IsSelected(i);
  return selected;
}

// Only true flags select and nothing is ever deselected, which is why Apply adds to a selection
// rather than replacing it; flags past the list's end are skipped, e.g. five flags on a list of
// three items act on the first three only.
void Select(wxListBox* list, const std::vector<bool>& chosen) {
  for (size_t i = 0; i < chosen.size() && i < list->GetCount(); ++i) {
    if (chosen[i]) list->SetSelection(static_cast<int>(i), true);
  }
}

struct ColumnText {
  wxString label;
  const char* labelName;
  const char* clearName;
  const char* listName;
};

}  // namespace

wxSizer* SearchFields::BuildDateGroup(wxWindow* parent) {
  auto* group = new wxStaticBoxSizer(wxVERTICAL, parent, _("Date Search"));
  // The control pointers are taken by reference so that each call fills the members passed to it:
  // the first row sets fromDate and fromCalendar, the second toDate and toCalendar.
  auto addRow = [&](const wxString& label, const char* labelName, const char* fieldName, const char* buttonName,
                    wxTextCtrl*& field, wxBitmapButton*& button) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(Label(parent, label, labelName), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    field = Field(parent, fieldName);
    row->Add(field, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    button = ui::PictureButton(parent, wxNewId(), "sys_calendar.png", buttonName, _("Enter the date"));
    row->Add(button, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    group->Add(row, 0, wxEXPAND, 0);
  };
  addRow(_("Start date:"), "ID_STATICTEXT8", "ID_TEXTCTRL_FINDINTIME", "ID_BITMAPBUTTON_FINDINTIME", fromDate,
         fromCalendar);
  addRow(_("End date:"), "ID_STATICTEXT9", "ID_TEXTCTRL_FINDOUTTIME", "ID_BITMAPBUTTON_FINDOUTTIME", toDate,
         toCalendar);
  return group;
}

wxSizer* SearchFields::BuildKeywordGroup(wxWindow* parent, int columns, const wxArrayString& keywords) {
  const ColumnText texts[] = {
      {_("With all of \nthe keywords"), "ID_STATICTEXT1", "ID_BITMAPBUTTON_KEY_ALL_CLEAN", "ID_LISTBOX_KEY_ALL"},
      {_("With at least one \nof the keywords"), "ID_STATICTEXT2", "ID_BITMAPBUTTON_KEY_ANY_CLEAN",
       "ID_LISTBOX_KEY_ANY"},
      {_("Does not contain \nthese keywords"), "ID_STATICTEXT3", "ID_BITMAPBUTTON_KEY_NOT_CLEAN",
       "ID_LISTBOX_KEY_NOT"},
  };
  auto* group = new wxStaticBoxSizer(wxHORIZONTAL, parent, _("Keyword Search"));
  // Emptied first so that building the group again replaces the columns instead of adding to them.
  keywordColumns.clear();
  // At most three columns, the length of texts: a request of two makes the all-of and any-of
  // columns, and zero or less leaves the box without columns.
  for (int i = 0; i < columns && i < 3; ++i) {
    KeywordColumn column;
    auto* columnSizer = new wxBoxSizer(wxVERTICAL);
    auto* head = new wxBoxSizer(wxHORIZONTAL);
    head->Add(Label(parent, texts[i].label, texts[i].labelName), 1, wxALL | wxALIGN_CENTER_VERTICAL, 3);
    column.clear = ui::PictureButton(parent, wxNewId(), "mini_clear.png", texts[i].clearName, _("Clear"),
                                     wxBU_AUTODRAW | wxBORDER_NONE);
    head->Add(column.clear, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
    columnSizer->Add(head, 0, wxEXPAND, 0);
    // Each list gets its own copy of the keywords, in the same order in every column, and takes
    // several selections.
    column.list = new wxListBox(parent, wxNewId(), wxDefaultPosition, wxSize(120, 120), keywords,
                                wxLB_MULTIPLE | wxLB_HSCROLL | wxLB_ALWAYS_SB, wxDefaultValidator, texts[i].listName);
    ui::ToggleOnClick(column.list);
    columnSizer->Add(column.list, 1, wxALL | wxEXPAND, 3);
    group->Add(columnSizer, 1, wxEXPAND, 0);
    keywordColumns.push_back(column);
  }
  return group;
}

wxSizer* SearchFields::BuildWordGroup(wxWindow* parent, bool labelsAbove) {
  auto* group = new wxStaticBoxSizer(wxVERTICAL, parent, _("String search"));
  auto addRow = [&](const wxString& label, const char* labelName, const char* fieldName, const wxString& tooltip) {
    wxTextCtrl* field = Field(parent, fieldName, tooltip);
    auto* row = new wxBoxSizer(labelsAbove ? wxVERTICAL : wxHORIZONTAL);
    // Labels above: the label keeps its place and the field stretches across the row. Beside: both
    // are centred vertically and the field takes the spare width.
    const int labelFlag = labelsAbove ? 0 : static_cast<int>(wxALIGN_CENTER_VERTICAL);
    const int fieldFlag = labelsAbove ? static_cast<int>(wxEXPAND) : static_cast<int>(wxALIGN_CENTER_VERTICAL);
    row->Add(Label(parent, label, labelName), 0, wxALL | labelFlag, 3);
    row->Add(field, 1, wxALL | fieldFlag, 3);
    group->Add(row, 0, wxEXPAND, 0);
    return field;
  };
  wordsAll = addRow(_("Including all of the strings"), "ID_STATICTEXT4", "ID_TEXTCTRL_TEXT_ALL",
                    _("B and A, AND, Set multiple strings separated by spaces."));
  wordsAny = addRow(_("Including a string of either."), "ID_STATICTEXT5", "ID_TEXTCTRL_TEXT_ANY",
                    _("B or A, OR, Set multiple strings separated by spaces."));
  wordsNone = addRow(_("Does not include these strings."), "ID_STATICTEXT6", "ID_TEXTCTRL_Text_NOT",
                     _("It is not or B is not A, NOT, Set multiple strings separated by spaces."));
  return group;
}

SearchForm SearchFields::Form() const {
  SearchForm form;
  form.fromDate = fromDate->GetValue();
  form.toDate = toDate->GetValue();
  // Indexed by column order; keywordColumns holds at most three, so i stays within this array.
  std::vector<bool>* lists[] = {&form.keywordsAll, &form.keywordsAny, &form.keywordsNone};
  for (size_t i = 0; i < keywordColumns.size(); ++i) *lists[i] = Selected(keywordColumns[i].list);
  form.wordsAll = wordsAll->GetValue();
  form.wordsAny = wordsAny->GetValue();
  form.wordsNone = wordsNone->GetValue();
  return form;
}

void SearchFields::Apply(const SearchForm& form) {
  fromDate->SetValue(form.fromDate);
  toDate->SetValue(form.toDate);
  const std::vector<bool>* lists[] = {&form.keywordsAll, &form.keywordsAny, &form.keywordsNone};
  for (size_t i = 0; i < keywordColumns.size(); ++i) Select(keywordColumns[i].list, *lists[i]);
  wordsAll->SetValue(form.wordsAll);
  wordsAny->SetValue(form.wordsAny);
  wordsNone->SetValue(form.wordsNone);
}

void SearchFields::Clear() {
  for (const KeywordColumn& column : keywordColumns) DeselectAll(column.list);
  // ChangeValue, unlike the SetValue of Apply, empties the fields without sending text events.
  for (wxTextCtrl* field : {fromDate, toDate, wordsAll, wordsAny, wordsNone}) field->ChangeValue(wxEmptyString);
}

wxBoxSizer* InfoAndButtonRow(wxWindow* info, std::initializer_list<wxWindow*> buttons) {
  wxBoxSizer* row = ui::ButtonRow(buttons, 0, wxALL | wxALIGN_CENTER_VERTICAL, false);
  // Inserted at index 0 so the information text stands ahead of the buttons the row already holds.
  row->Insert(0, info, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  return row;
}

void DeselectAll(wxListBox* list) {
  for (unsigned int i = 0; i < list->GetCount(); ++i) list->Deselect(static_cast<int>(i));
}

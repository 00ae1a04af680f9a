/*
 * Builds this viewer's settings page and moves its values between key=value lines and the fields.
 * The constructor takes the shared left column from BeginPage, adds the cell size, colour, word
 * and contents boxes to the right column, closes the page with EndPage and then binds the two
 * buttons. SetValues copies the values the lines hold into the string members and shows them. OnOK
 * reads the fields back into ten lines and hands them to Confirm.
 */
#include "grid/A_ViewGridTextFilerSetting.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

namespace {

// Each key ends in '=', so a line is the key followed directly by its value, as OnOK builds them.
const char* const kColourKey = "GridTextFiler_CellBackgroundColour=";
const char* const kCellWidthKey = "GridTextFiler_CellSizeWidth=";
const char* const kCellHeightKey = "GridTextFiler_CellSizeHeight=";
const char* const kWordSizeKey = "GridTextFiler_WordSize=";
const char* const kLineSizeKey = "GridTextFiler_LineSize=";
const char* const kLeftClickKey = "GridTextFiler_MouseButtonLeftClick=";
const char* const kRightClickKey = "GridTextFiler_MouseButtonRightClick=";
const char* const kContentsKey = "GridTextFiler_ContentsOftheCell=";

}  // namespace

A_ViewGridTextFilerSetting::A_ViewGridTextFilerSetting(wxWindow* parent, wxWindowID, const wxPoint&, const wxSize&)
    : GridSettingsDialog(parent) {
  const Page columns = BeginPage();
  wxWindow* page = columns.page;

  wxBoxSizer* right = columns.right;
  right->Add(BuildCellSizeBox(page, &m_cellWidthField, &m_cellHeightField), 0, wxALL | wxEXPAND, 5);
  right->Add(BuildColourBox(page), 0, wxALL | wxEXPAND, 5);
  auto* wordBox = new wxStaticBoxSizer(wxVERTICAL, page, _("Word number of cell"));
  m_wordSizeField = AddLabelledField(page, wordBox, "ID_STATICTEXT3", _("Word number of line"), "ID_TEXTCTRL3");
  m_lineSizeField = AddLabelledField(page, wordBox, "ID_STATICTEXT4", _("Line number of cell"), "ID_TEXTCTRL4");
  right->Add(wordBox, 0, wxALL | wxEXPAND, 5);
  // An unknown stored value selects the third button, "Thema&Diary", the fall-back index given
  // here.
  right->Add(m_contents.Build(page, _("Contents of the cell"),
                              {{_("Thema"), "ID_RADIOBUTTON11", "Thema"},
                               {_("Diary"), "ID_RADIOBUTTON12", "Diary"},
                               {_("Thema + Diary"), "ID_RADIOBUTTON13", "Thema&Diary"}},
                              2),
             0, wxALL | wxEXPAND, 5);
  EndPage(columns, _("Grid Text Filer"));

  m_setDefaultButton->Bind(wxEVT_BUTTON, &A_ViewGridTextFilerSetting::OnSetDefault, this);
  m_okButton->Bind(wxEVT_BUTTON, &A_ViewGridTextFilerSetting::OnOK, this);
}

A_ViewGridTextFilerSetting::~A_ViewGridTextFilerSetting() = default;

void A_ViewGridTextFilerSetting::SetValues(const wxArrayString& lines) {
  // These members and the key list below pair up by position: the i-th value found goes into
  // texts[i], so an entry added to one list must go at the same place in the other.
  wxString* const texts[] = {&m_frameWidth, &m_frameHeight,    &m_cellColour,    &m_cellWidth,
                             &m_cellHeight, &m_wordSize,       &m_lineSize,      &m_leftClickValue,
                             &m_rightClickValue, &m_presentWidth, &m_presentHeight, &m_contentsValue};
  const auto values = ScanSettingValues(
      lines, {kGridTextFileFrameSize.width, kGridTextFileFrameSize.height, kColourKey, kCellWidthKey, kCellHeightKey,
              kWordSizeKey, kLineSizeKey, kLeftClickKey, kRightClickKey, kCurrentWidthKey, kCurrentHeightKey,
              kContentsKey});
  // A key that no line holds leaves its member as it was, so lines holding only some keys change
  // only those members.
  for (size_t i = 0; i < values.size(); ++i)
    if (values[i]) *texts[i] = *values[i];

  // The present size is stored above but shown in no field.
  ShowCellColour(m_cellColour);
  m_cellWidthField->ChangeValue(m_cellWidth);
  m_cellHeightField->ChangeValue(m_cellHeight);
  m_wordSizeField->ChangeValue(m_wordSize);
  m_lineSizeField->ChangeValue(m_lineSize);
  m_widthField->ChangeValue(m_frameWidth);
  m_heightField->ChangeValue(m_frameHeight);
  m_leftClick.Select(m_leftClickValue);
  m_rightClick.Select(m_rightClickValue);
  m_contents.Select(m_contentsValue);
}

// Only refills and shows the fields; nothing is handed back until OnOK calls Confirm.
void A_ViewGridTextFilerSetting::OnSetDefault(wxCommandEvent&) { SetValues(m_index.GetDefaultSettings()); }

void A_ViewGridTextFilerSetting::OnOK(wxCommandEvent&) {
  wxArrayString lines;
  // Frame size first and contents last; the present size that SetValues reads is not among these
  // ten lines.
  lines.Add(kGridTextFileFrameSize.width + m_widthField->GetValue());
  lines.Add(kGridTextFileFrameSize.height + m_heightField->GetValue());
  lines.Add(kColourKey + m_colourField->GetValue());
  lines.Add(kCellWidthKey + m_cellWidthField->GetValue());
  lines.Add(kCellHeightKey + m_cellHeightField->GetValue());
  lines.Add(kWordSizeKey + m_wordSizeField->GetValue());
  lines.Add(kLineSizeKey + m_lineSizeField->GetValue());
  lines.Add(kLeftClickKey + m_leftClick.Value());
  lines.Add(kRightClickKey + m_rightClick.Value());
  lines.Add(kContentsKey + m_contents.Value());
  Confirm(lines);
}

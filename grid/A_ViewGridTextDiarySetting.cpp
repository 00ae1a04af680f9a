/*
 * Builds the grid text diary settings dialog on GridSettingsDialog. One page holds a compression
 * check on the left, and the cell size, colour, word count and line count fields on the right.
 * SetValues reads fifteen keyed values from setting lines into the controls, and the set-default
 * button does the same with the index's defaults. OK writes thirteen key=value lines from the
 * controls for Confirm. The keys below name each setting both when it is read and when it is
 * written.
 */
#include "grid/A_ViewGridTextDiarySetting.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

namespace {

const char* const kColourKey = "GridTextDiary_CellBackgroundColour=";
const char* const kCellWidthKey = "GridTextDiary_CellSizeWidth=";
const char* const kCellHeightKey = "GridTextDiary_CellSizeHeight=";
const char* const kWordSizeKey = "GridTextDiary_WordSize=";
const char* const kLineSizeKeys[4] = {"GridTextDiary_LineSizeOne=", "GridTextDiary_LineSizeTwo=",
                                      "GridTextDiary_LineSizeThree=", "GridTextDiary_LineSizeFour="};
const char* const kLeftClickKey = "GridTextDiary_MouseButtonLeftClick=";
const char* const kRightClickKey = "GridTextDiary_MouseButtonRightClick=";
// Its value is "Full" or "Compress", as OnOK writes it.
const char* const kFullYearKey = "GridTextDiary_FullYearorCompression=";

}  // namespace

// The id, position and size are not used.
A_ViewGridTextDiarySetting::A_ViewGridTextDiarySetting(wxWindow* parent, wxWindowID, const wxPoint&, const wxSize&)
    : GridSettingsDialog(parent) {
  // BeginPage hands out the page and its two column sizers; EndPage adds the finished page under
  // its title.
  const Page columns = BeginPage();
  wxWindow* page = columns.page;
  auto* modeBox = new wxStaticBoxSizer(wxHORIZONTAL, page, _("Change full year and compressed year"));
  m_compression = new wxCheckBox(page, wxID_ANY, _("Compression"), wxDefaultPosition, wxDefaultSize, 0,
                                 wxDefaultValidator, "ID_CHECKBOX2");
  modeBox->Add(m_compression, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  columns.left->Add(modeBox, 0, wxALL | wxEXPAND, 5);

  wxBoxSizer* right = columns.right;
  right->Add(BuildCellSizeBox(page, &m_cellWidthField, &m_cellHeightField), 0, wxALL | wxEXPAND, 5);
  right->Add(BuildColourBox(page), 0, wxALL | wxEXPAND, 5);
  auto* wordBox = new wxStaticBoxSizer(wxVERTICAL, page, _("Word number of cell"));
  m_wordSizeField = AddLabelledField(page, wordBox, "ID_STATICTEXT3", _("Word number of line"), "ID_TEXTCTRL3");
  const wxString lineLabels[4] = {_("Line number if one memo per day"), _("Line number if two memo per day"),
                                  _("Line number if three memo per day"),
                                  _("Line number if four or more memo per day")};
  const char* const labelNames[4] = {"ID_STATICTEXT4", "ID_STATICTEXT5", "ID_STATICTEXT6", "ID_STATICTEXT7"};
  const char* const fieldNames[4] = {"ID_TEXTCTRL4", "ID_TEXTCTRL5", "ID_TEXTCTRL6", "ID_TEXTCTRL7"};
  // Field i holds the line count for i+1 memos a day, and the last one covers four or more.
  for (int i = 0; i < 4; ++i)
    m_lineSizeFields[i] = AddLabelledField(page, wordBox, labelNames[i], lineLabels[i], fieldNames[i]);
  right->Add(wordBox, 0, wxALL | wxEXPAND, 5);
  EndPage(columns, _("Grid Text Diary"));

  m_setDefaultButton->Bind(wxEVT_BUTTON, &A_ViewGridTextDiarySetting::OnSetDefault, this);
  m_okButton->Bind(wxEVT_BUTTON, &A_ViewGridTextDiarySetting::OnOK, this);
}

A_ViewGridTextDiarySetting::~A_ViewGridTextDiarySetting() = default;

void A_ViewGridTextDiarySetting::SetValues(const wxArrayString& lines) {
  // values follows the key order: 0 and 1 are the frame size, 2 the colour, 3 and 4 the cell size,
  // 5 the word count, 6 to 9 the line counts, 10 and 11 the clicks, 12 and 13 the present size,
  // and 14 full year.
  const auto values = ScanSettingValues(
      lines, {kGridTextDiaryFrameSize.width, kGridTextDiaryFrameSize.height, kColourKey, kCellWidthKey,
              kCellHeightKey, kWordSizeKey, kLineSizeKeys[0], kLineSizeKeys[1], kLineSizeKeys[2], kLineSizeKeys[3],
              kLeftClickKey, kRightClickKey, kCurrentWidthKey, kCurrentHeightKey, kFullYearKey});
  auto value = [&](size_t key) { return values[key].value_or(wxString()); };
  // Unlike the fields, the colour keeps its last value when no line holds it.
  if (values[2]) m_cellColour = *values[2];
  TakePresentSize(values[12], values[13]);

  ShowCellColour(m_cellColour);
  m_cellWidthField->ChangeValue(value(3));
  m_cellHeightField->ChangeValue(value(4));
  m_wordSizeField->ChangeValue(value(5));
  for (int i = 0; i < 4; ++i) m_lineSizeFields[i]->ChangeValue(value(6 + i));
  m_widthField->ChangeValue(value(0));
  m_heightField->ChangeValue(value(1));
  m_leftClick.Select(value(10));
  m_rightClick.Select(value(11));
  // Only the exact text "Full" leaves compression off; a missing line gives empty text and so
  // ticks the box.
  m_compression->SetValue(value(14) != "Full");
}

void A_ViewGridTextDiarySetting::OnSetDefault(wxCommandEvent&) { SetValues(m_index.GetDefaultSettings()); }

// Writes thirteen lines in key order. The colour comes from the colour field's text, and the
// present size is not written.
void A_ViewGridTextDiarySetting::OnOK(wxCommandEvent&) {
  wxArrayString lines;
  lines.Add(kGridTextDiaryFrameSize.width + m_widthField->GetValue());
  lines.Add(kGridTextDiaryFrameSize.height + m_heightField->GetValue());
  lines.Add(kColourKey + m_colourField->GetValue());
  lines.Add(kCellWidthKey + m_cellWidthField->GetValue());
  lines.Add(kCellHeightKey + m_cellHeightField->GetValue());
  lines.Add(kWordSizeKey + m_wordSizeField->GetValue());
  for (int i = 0; i < 4; ++i) lines.Add(kLineSizeKeys[i] + m_lineSizeFields[i]->GetValue());
  lines.Add(kLeftClickKey + m_leftClick.Value());
  lines.Add(kRightClickKey + m_rightClick.Value());
  lines.Add(kFullYearKey + wxString(m_compression->GetValue() ? "Compress" : "Full"));
  Confirm(lines);
}

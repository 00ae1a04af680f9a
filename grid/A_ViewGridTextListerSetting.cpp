/*
 * Builds the list viewer's settings page and moves its values between key=value lines and the
 * fields. The right column holds the colour box, three column width fields and a four-way contents
 * choice, beside the shared left column from BeginPage. SetValues copies the values the lines hold
 * into the string members and shows them. OnOK first turns each typed width into a pixel count,
 * and only when all three are taken builds the nine lines and hands them to Confirm.
 */
#include "grid/A_ViewGridTextListerSetting.h"

#include "grid/ListColumnWidths.h"
#include "ui/Messages.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

const char* const kColourKey = "GridTextFileList_CellBackgroundColour=";
const char* const kLeftClickKey = "GridTextFileList_MouseButtonLeftClick=";
const char* const kRightClickKey = "GridTextFileList_MouseButtonRightClick=";
const char* const kContentsKey = "GridTextFileList_ContentsOftheCell=";

}  // namespace

A_ViewGridTextListerSetting::A_ViewGridTextListerSetting(wxWindow* parent, wxWindowID, const wxPoint&, const wxSize&)
    : GridSettingsDialog(parent) {
  const Page columns = BeginPage();
  wxWindow* page = columns.page;

  wxBoxSizer* right = columns.right;
  right->Add(BuildColourBox(page), 0, wxALL | wxEXPAND, 5);
  auto* cellBox = new wxStaticBoxSizer(wxVERTICAL, page, _("Size of cell"));
  m_numberWidthField = AddLabelledField(page, cellBox, "ID_STATICTEXT3", _("Number of line"), "ID_TEXTCTRL3");
  m_dateWidthField = AddLabelledField(page, cellBox, "ID_STATICTEXT4", _("Date"), "ID_TEXTCTRL4");
  m_contentsWidthField = AddLabelledField(page, cellBox, "ID_STATICTEXT5", _("Contents"), "ID_TEXTCTRL5");
  right->Add(cellBox, 0, wxALL | wxEXPAND, 5);
  // Four choices at two to a row give two rows; an unknown stored value selects the third button,
  // "Thema&Diary".
  right->Add(m_contents.Build(page, _("Contents of the cell"),
                              {{_("Thema"), "ID_RADIOBUTTON11", "Thema"},
                               {_("Diary"), "ID_RADIOBUTTON12", "Diary"},
                               {_("Thema + Diary"), "ID_RADIOBUTTON13", "Thema&Diary"},
                               {_("Keyword"), "ID_RADIOBUTTON14", "Keyword"}},
                              2, 2),
             0, wxALL | wxEXPAND, 5);
  EndPage(columns, _("Grid Text Lister"));

  m_setDefaultButton->Bind(wxEVT_BUTTON, &A_ViewGridTextListerSetting::OnSetDefault, this);
  m_okButton->Bind(wxEVT_BUTTON, &A_ViewGridTextListerSetting::OnOK, this);
}

A_ViewGridTextListerSetting::~A_ViewGridTextListerSetting() = default;

void A_ViewGridTextListerSetting::SetValues(const wxArrayString& lines) {
  // Paired by position with the eleven keys below: values[i] goes into texts[i], so both lists
  // must change together.
  wxString* const texts[] = {&m_frameWidth,      &m_frameHeight,  &m_cellColour,    &m_leftClickValue,
                             &m_rightClickValue, &m_presentWidth, &m_presentHeight, &m_contentsValue,
                             &m_numberWidth,     &m_dateWidth,    &m_contentsWidth};
  // The three width keys are the same ones OnOK writes its width lines with.
  const auto values = ScanSettingValues(
      lines, {kGridTextFileListFrameSize.width, kGridTextFileListFrameSize.height, kColourKey, kLeftClickKey,
              kRightClickKey, kCurrentWidthKey, kCurrentHeightKey, kContentsKey, grid::kListNumberWidthKey,
              grid::kListDateWidthKey, grid::kListContentsWidthKey});
  // A key that no line holds leaves its member unchanged.
  for (size_t i = 0; i < values.size(); ++i)
    if (values[i]) *texts[i] = *values[i];

  ShowCellColour(m_cellColour);
  m_widthField->ChangeValue(m_frameWidth);
  m_heightField->ChangeValue(m_frameHeight);
  m_numberWidthField->ChangeValue(m_numberWidth);
  m_dateWidthField->ChangeValue(m_dateWidth);
  m_contentsWidthField->ChangeValue(m_contentsWidth);
  m_leftClick.Select(m_leftClickValue);
  m_rightClick.Select(m_rightClickValue);
  m_contents.Select(m_contentsValue);
}

// Only refills and shows the fields; nothing is handed back until OnOK calls Confirm.
void A_ViewGridTextListerSetting::OnSetDefault(wxCommandEvent&) { SetValues(m_index.GetDefaultSettings()); }

void A_ViewGridTextListerSetting::OnOK(wxCommandEvent&) {
  // A width that cannot be taken is named, and the dialog stays with every field as typed.
  const struct {
    wxTextCtrl* field;
    wxString label;
    const char* key;
  } widths[] = {{m_numberWidthField, _("Number of line"), grid::kListNumberWidthKey},
                {m_dateWidthField, _("Date"), grid::kListDateWidthKey},
                {m_contentsWidthField, _("Contents"), grid::kListContentsWidthKey}};
  wxArrayString widthLines;
  // Checked in field order, so only the first width that fails is named; all widths are read
  // before any other line is built, so a failure hands nothing to Confirm.
  for (const auto& width : widths) {
    const std::optional<int> pixels = grid::ReadTypedColumnWidth(width.field->GetValue());
    if (!pixels) {
      ui::ShowMessage(grid::ColumnWidthMessage(width.label), this);
      // Focusing the field and selecting its text lets the user type over the bad width at once.
      width.field->SetFocus();
      width.field->SelectAll();
      return;
    }
    // The line holds the number ReadTypedColumnWidth returned, formatted with %d, not the text as
    // typed.
    widthLines.Add(wxString::Format("%s%d", width.key, *pixels));
  }

  wxArrayString lines;
  lines.Add(kGridTextFileListFrameSize.width + m_widthField->GetValue());
  lines.Add(kGridTextFileListFrameSize.height + m_heightField->GetValue());
  lines.Add(kColourKey + m_colourField->GetValue());
  lines.Add(kLeftClickKey + m_leftClick.Value());
  lines.Add(kRightClickKey + m_rightClick.Value());
  lines.Add(kContentsKey + m_contents.Value());
  // The width lines follow the six others, in number, date, contents order.
  for (const wxString& line : widthLines) lines.Add(line);
  Confirm(lines);
}

/*
 * Builds the memo settings dialog as one notebook page, fills its controls from key=value settings
 * lines and turns them back into lines on OK. The constructor lays out the keyword column and the
 * portrait, encoding, start and frame-size boxes, then loads the stored settings through
 * SetValues. SetValues first parses the lines into m_stored (TakeValues), then pushes them into
 * the controls and into the numbers that the size arrows and position buttons work on
 * (ShowValues). The arrows step m_startSize between the stored limits and keep the position
 * buttons to what that size allows. CollectLines reads the controls, m_encoding and the radios
 * back into lines, and OnOK stores them and hands them to Confirm.
 */
#include "memo/A_TavimorMemoSetting.h"

#include "engine/RecordFormat.h"
#include "memo/MemoPictures.h"
#include "memo/MemoRules.h"
#include "ui/Buttons.h"
#include "ui/DialogKeys.h"
#include "ui/ListToggle.h"
#include "ui/Messages.h"

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// The keys the dialog reads, in the order in which a line is matched against them.
const std::vector<wxString> kKeys = {
    "MEMO_FRAME_SIZE_WIDTH=",  "MEMO_FRAME_SIZE_HEIGHT=",    "MEMO_IMAGE_SIZE_FIX=",
    "MEMO_IMAGE_SIZE_MAX=",    "MEMO_IMAGE_SIZE_MIN=",       "MEMO_PORTRAIT=",
    "MEMO_PORTRAIT_DIR=",      "MEMO_START_IMAGE_POSITION=", "MEMO_START_IMAGE_SIZE=",
    "MEMO_START_KEYWORD=",     "MEMO_START_TEXT=",           "MEMO_START_TITLE=",
    "MEMO_TEXT_ENCORD=",       kCurrentWidthKey,             kCurrentHeightKey,
};

// The entries of the encoding box, in this order.
constexpr int kCp932Entry = 0;
constexpr int kUtf8Entry = 1;

// The spin button stands here after every step, so each click on either arrow changes its value
// and reaches its handler; the value itself is never read.
constexpr int kSpinRest = 200;

wxStaticText* Label(wxWindow* parent, const char* name, const wxString& text) {
  return new wxStaticText(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, 0, name);
}

wxTextCtrl* TextField(wxWindow* parent, const char* name, const wxSize& size = wxDefaultSize) {
  return new wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, size, 0, wxDefaultValidator, name);
}

wxRadioButton* PositionButton(wxWindow* parent, const char* name, const wxString& label, long style = 0) {
  return new wxRadioButton(parent, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, style, wxDefaultValidator,
                           name);
}

}  // namespace

// The id, position and size are ignored: SettingsDialog is given only the parent.
A_TavimorMemoSetting::A_TavimorMemoSetting(wxWindow* parent, wxWindowID, const wxPoint&, const wxSize&)
    : SettingsDialog(parent) {
  auto* dialogSizer = new wxBoxSizer(wxVERTICAL);
  m_notebook = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "ID_NOTEBOOK1");
  auto* page = new wxPanel(m_notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL3");
  auto* pageSizer = new wxBoxSizer(wxHORIZONTAL);
  pageSizer->Add(BuildKeywordColumn(page), 1, wxALL | wxEXPAND, 5);
  auto* rightColumn = new wxBoxSizer(wxVERTICAL);
  rightColumn->Add(BuildPortraitBox(page), 0, wxALL | wxEXPAND, 5);
  rightColumn->Add(BuildEncodingBox(page), 0, wxALL | wxEXPAND, 5);
  rightColumn->Add(BuildStartBox(page), 0, wxALL | wxEXPAND, 5);
  rightColumn->Add(BuildFrameSizeBox(page, {"ID_STATICTEXT9", "ID_TEXTCTRL10", "ID_STATICTEXT8", "ID_TEXTCTRL9",
                                            "ID_BUTTON4"}),
                   0, wxALL | wxEXPAND, 5);
  pageSizer->Add(rightColumn, 2, wxEXPAND, 0);
  page->SetSizerAndFit(pageSizer);
  m_notebook->AddPage(page, _("Memo"), false);
  dialogSizer->Add(m_notebook, 1, wxALL | wxEXPAND, 5);
  dialogSizer->Add(BuildButtonRow("ID_BUTTON1", "ID_BUTTON13", "ID_BUTTON11"), 0,
                   wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 5);
  SetSizerAndFit(dialogSizer);

  m_setDefaultButton->Bind(wxEVT_BUTTON, &A_TavimorMemoSetting::OnSetDefault, this);
  m_okButton->Bind(wxEVT_BUTTON, &A_TavimorMemoSetting::OnOK, this);
  ui::ReturnTakes(this, m_okButton);

  m_chosen = false;
  m_resultLines.clear();
  // Loading comes last because ShowValues writes into the controls built above. m_stored starts
  // empty, so a key that the stored lines lack shows as empty.
  SetValues(m_index.LoadSettings());
}

A_TavimorMemoSetting::~A_TavimorMemoSetting() = default;

// ---- building ----

wxSizer* A_TavimorMemoSetting::BuildKeywordColumn(wxWindow* page) {
  auto* box = new wxStaticBoxSizer(wxVERTICAL, page, _("Startup setting"));
  auto* labelRow = new wxBoxSizer(wxHORIZONTAL);
  labelRow->Add(Label(page, "ID_STATICTEXT14", _("Initial Keyword:")), 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  wxBitmapButton* clear =
      ui::PictureButton(page, wxID_ANY, "mini_clear.png", "ID_BITMAPBUTTON4", _("Clear"), wxBORDER_NONE);
  clear->Bind(wxEVT_BUTTON, &A_TavimorMemoSetting::OnKeywordClear, this);
  labelRow->Add(clear, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  box->Add(labelRow, 0, wxEXPAND, 0);
  // With multiple selection, each selected row becomes one keyword of MEMO_START_KEYWORD when
  // CollectLines runs, in row order.
  m_keywordList = new wxListBox(page, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_MULTIPLE,
                                wxDefaultValidator, "ID_LISTBOX1");
  m_keywordList->SetToolTip(_("Keyword for search"));
  ui::ToggleOnClick(m_keywordList);
  box->Add(m_keywordList, 1, wxALL | wxEXPAND, 5);
  return box;
}

wxSizer* A_TavimorMemoSetting::BuildPortraitBox(wxWindow* page) {
  auto* box = new wxStaticBoxSizer(wxVERTICAL, page, _("Photo frame"));
  m_portraitCheck = new wxCheckBox(page, wxID_ANY, _("Photoframe (Portrait) is enabled"), wxDefaultPosition,
                                   wxDefaultSize, 0, wxDefaultValidator, "ID_CHECKBOX1");
  box->Add(m_portraitCheck, 0, wxALL, 5);
  box->Add(Label(page, "ID_STATICTEXT4", _("Image for Photoframe (Portrait)")), 0, wxLEFT | wxRIGHT, 5);
  auto* pathRow = new wxBoxSizer(wxHORIZONTAL);
  m_portraitPathField = TextField(page, "ID_TEXTCTRL4");
  pathRow->Add(m_portraitPathField, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  wxBitmapButton* open = ui::PictureButton(page, wxID_ANY, "mini_fileopen.png", "ID_BITMAPBUTTON9", _("Open image"));
  open->Bind(wxEVT_BUTTON, &A_TavimorMemoSetting::OnOpenPortraitImage, this);
  pathRow->Add(open, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  box->Add(pathRow, 0, wxEXPAND, 0);
  return box;
}

wxSizer* A_TavimorMemoSetting::BuildEncodingBox(wxWindow* page) {
  auto* box = new wxStaticBoxSizer(wxVERTICAL, page, _("Encoding of the text input dialog"));
  const wxString entries[] = {_("CP-932(Shift-JIS)"), _("UTF-8")};
  // The order of the entries must match kCp932Entry and kUtf8Entry, which both this selection and
  // OnEncodingSelected rely on. CP-932 stays selected until ShowValues picks an entry from the
  // stored encoding.
  m_encodingBox = new wxComboBox(page, wxID_ANY, entries[kCp932Entry], wxDefaultPosition, wxDefaultSize, 2, entries,
                                 0, wxDefaultValidator, "ID_COMBOBOX_TEXTENCORD");
  m_encodingBox->SetSelection(kCp932Entry);
  m_encodingBox->Bind(wxEVT_COMBOBOX, &A_TavimorMemoSetting::OnEncodingSelected, this);
  box->Add(m_encodingBox, 0, wxALL | wxEXPAND, 5);
  return box;
}

wxSizer* A_TavimorMemoSetting::BuildStartBox(wxWindow* page) {
  auto* box = new wxStaticBoxSizer(wxVERTICAL, page, _("Startup setting"));
  // Adds a labelled row to the box and returns its field. It captures page and box by reference,
  // so it is only called while this function runs.
  auto textRow = [&](const char* labelName, const wxString& label, const char* fieldName) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(Label(page, labelName, label), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    wxTextCtrl* field = TextField(page, fieldName);
    row->Add(field, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    box->Add(row, 0, wxEXPAND, 0);
    return field;
  };
  m_titleField = textRow("ID_STATICTEXT1", _("Initial title:"), "ID_TEXTCTRL_STARTTITLE");
  m_sentenceField = textRow("ID_STATICTEXT15", _("Initial sentence:"), "ID_TEXTCTRL_STARTDIARY");

  auto* imageRow = new wxBoxSizer(wxHORIZONTAL);
  imageRow->Add(Label(page, "ID_STATICTEXT_DIARY_NAME", _("Initial image:")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  // GTK draws a text field no lower than its font needs: the height follows the font.
  m_sizeField = TextField(page, "ID_TEXTCTRL1", wxSize(50, -1));
  m_sizeField->SetToolTip(_("Photo Size"));
  imageRow->Add(m_sizeField, 0, wxTOP | wxBOTTOM | wxLEFT | wxALIGN_CENTER_VERTICAL, 5);
  m_sizeSpin = new wxSpinButton(page, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL | wxSP_ARROW_KEYS,
                                "ID_SPINBUTTON1");
  // This range belongs to the spin button alone and only needs room for one step either way from
  // kSpinRest; the picture size limits are m_sizeMin and m_sizeMax.
  m_sizeSpin->SetRange(40, 520);
  m_sizeSpin->SetValue(kSpinRest);
  m_sizeSpin->Bind(wxEVT_SPIN_UP, &A_TavimorMemoSetting::OnSizeSpinUp, this);
  m_sizeSpin->Bind(wxEVT_SPIN_DOWN, &A_TavimorMemoSetting::OnSizeSpinDown, this);
  imageRow->Add(m_sizeSpin, 0, wxTOP | wxBOTTOM | wxRIGHT | wxALIGN_CENTER_VERTICAL, 5);
  // wxRB_GROUP on the first button starts a radio group, so only one of Left, Center and Right
  // stands selected.
  m_left = PositionButton(page, "ID_RADIOBUTTON_LEFT", _("Left"), wxRB_GROUP);
  m_center = PositionButton(page, "ID_RADIOBUTTON_CENTER", _("Center"));
  m_right = PositionButton(page, "ID_RADIOBUTTON_RIGHT", _("Right"));
  m_left->Bind(wxEVT_RADIOBUTTON, &A_TavimorMemoSetting::OnPositionLeft, this);
  m_center->Bind(wxEVT_RADIOBUTTON, &A_TavimorMemoSetting::OnPositionCenter, this);
  m_right->Bind(wxEVT_RADIOBUTTON, &A_TavimorMemoSetting::OnPositionRight, this);
  for (wxRadioButton* button : {m_left, m_center, m_right})
    imageRow->Add(button, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  imageRow->Add(new wxStaticBitmap(page, wxID_ANY, wxNullBitmap, wxDefaultPosition,
                                   wxSize(kPortraitSide, kPortraitSide), wxBORDER_SIMPLE, "ID_STATICBITMAP_PORTRATE"),
                0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  box->Add(imageRow, 0, wxEXPAND, 0);
  return box;
}

// ---- values ----

void A_TavimorMemoSetting::SetValues(const wxArrayString& lines) {
  // Parsing comes first, because ShowValues reads only m_stored and never the lines.
  TakeValues(lines);
  ShowValues();
}

void A_TavimorMemoSetting::TakeValues(const wxArrayString& lines) {
  // ScanSettingValues gives one entry per key in kKeys order. An empty entry, meaning no line held
  // the key, leaves its target as it was.
  const auto values = ScanSettingValues(lines, kKeys);
  // These must be the first thirteen keys of kKeys in the same order, since the loop pairs entry i
  // with target i.
  wxString* const targets[] = {
      &m_stored.frameWidth,         &m_stored.frameHeight,    &m_stored.imageSizeFix, &m_stored.imageSizeMax,
      &m_stored.imageSizeMin,       &m_stored.portrait,       &m_stored.portraitPath,
      &m_stored.startImagePosition, &m_stored.startImageSize, &m_stored.startKeyword, &m_stored.startText,
      &m_stored.startTitle,         &m_stored.textEncoding,
  };
  for (size_t i = 0; i < std::size(targets); ++i) {
    if (values[i]) *targets[i] = *values[i];
  }
  // The two keys after the targets, entries 13 and 14 of the fifteen, are the present window size;
  // they are handed to the base dialog.
  TakePresentSize(values[kKeys.size() - 2], values[kKeys.size() - 1]);
}

void A_TavimorMemoSetting::ShowValues() {
  // Only the exact text "ON" checks the box, and that is the text CollectLines writes for a
  // checked box.
  m_portraitCheck->SetValue(m_stored.portrait == "ON");
  m_portraitPathField->ChangeValue(m_stored.portraitPath);

  // m_encoding keeps the stored text as it is, so OK writes it back unchanged unless the user
  // picks an entry.
  m_encoding = m_stored.textEncoding;
  // "CP932" anywhere wins. Otherwise "UTF8" or "UTF-8" anywhere shows UTF-8, and anything else,
  // empty included, shows CP-932. For example, "UTF-8" shows UTF-8 and "CP932/UTF8" shows CP-932.
  const bool utf8 = !m_encoding.Contains("CP932") && (m_encoding.Contains("UTF8") || m_encoding.Contains("UTF-8"));
  m_encodingBox->SetSelection(utf8 ? kUtf8Entry : kCp932Entry);

  // The list is read again each time, and Set replaces all its rows and drops any former
  // selection, so row i stays keyword i of m_keywords.
  m_keywords = m_index.ReadKeywordList(wxEmptyString);
  m_keywordList->Set(m_keywords);
  // There is one flag per keyword. Only flagged rows are selected; the rest stay unselected as Set
  // left them.
  const std::vector<bool> selected = KeywordsInStartList(m_keywords, m_stored.startKeyword);
  for (size_t i = 0; i < selected.size(); ++i) {
    if (selected[i]) m_keywordList->SetSelection(static_cast<int>(i));
  }

  m_titleField->ChangeValue(m_stored.startTitle);
  m_sentenceField->ChangeValue(m_stored.startText);

  m_sizeField->ChangeValue(m_stored.startImageSize);
  // The steps and the position rule work on these numbers. A size typed into the field later does
  // not change m_startSize.
  m_startSize = record::ReadLeadingNumber(m_stored.startImageSize);
  m_sizeMax = record::ReadLeadingNumber(m_stored.imageSizeMax);
  m_sizeFix = record::ReadLeadingNumber(m_stored.imageSizeFix);
  m_sizeMin = record::ReadLeadingNumber(m_stored.imageSizeMin);

  const wxString& position = m_stored.startImagePosition;
  Radios().Select(position, "R");
  m_position = position;
  // A stored position that the stored size does not allow is overridden on screen only. m_position
  // keeps it, so stepping back to a size that allows sides can show it again.
  EnforcePositionForSize();

  m_heightField->ChangeValue(m_stored.frameHeight);
  m_widthField->ChangeValue(m_stored.frameWidth);
}

void A_TavimorMemoSetting::EnforcePositionForSize() {
  // The side buttons are disabled while the size is centre-only, and the selection becomes what
  // PositionForSize makes of m_position at this size.
  Radios().EnableSides(!record::IsCentreOnlySize(m_startSize, m_sizeFix));
  Radios().Select(record::PositionForSize(m_startSize, m_sizeFix, m_position));
}

void A_TavimorMemoSetting::StepStartSize(bool up) {
  // Steps from the size last loaded or stepped, not from one typed into the field.
  m_startSize = up ? StepImageSizeUp(m_startSize, m_sizeMax) : StepImageSizeDown(m_startSize, m_sizeMin);
  // ChangeValue sends no text event, so writing the field here triggers no handler.
  m_sizeField->ChangeValue(wxString::Format("%d", m_startSize));
  EnforcePositionForSize();
  // Once the toolkit has finished with this step: set inside it, the value would be taken as a
  // step back.
  CallAfter([this] { m_sizeSpin->SetValue(kSpinRest); });
}

wxArrayString A_TavimorMemoSetting::CollectLines() const {
  wxString keywords;
  // The loop is bounded by both counts, so a list that got out of step with m_keywords is not read
  // past its end. Each selected keyword is followed by a comma: rows "a" and "b" selected give
  // "a,b,", and none selected gives an empty value.
  for (unsigned int i = 0; i < m_keywordList->GetCount() && i < m_keywords.size(); ++i) {
    if (m_keywordList->IsSelected(static_cast<int>(i))) keywords += m_keywords[i] + ",";
  }
  // The position stored is the one on screen, including a centre forced by the size, not
  // m_position.
  const wxString position = Radios().Position();
  wxArrayString lines;
  // The size limits and the present window size are read by TakeValues but not written here. The
  // frame size comes from its two fields.
  lines.Add("MEMO_PORTRAIT=" + wxString(m_portraitCheck->GetValue() ? "ON" : ""));
  lines.Add("MEMO_PORTRAIT_DIR=" + m_portraitPathField->GetValue());
  lines.Add("MEMO_TEXT_ENCORD=" + m_encoding);
  lines.Add("MEMO_START_KEYWORD=" + keywords);
  lines.Add("MEMO_START_TITLE=" + m_titleField->GetValue());
  lines.Add("MEMO_START_TEXT=" + m_sentenceField->GetValue());
  // The field's text goes out as it stands, whether typed or stepped.
  lines.Add("MEMO_START_IMAGE_SIZE=" + m_sizeField->GetValue());
  lines.Add("MEMO_START_IMAGE_POSITION=" + position);
  lines.Add("MEMO_FRAME_SIZE_WIDTH=" + m_widthField->GetValue());
  lines.Add("MEMO_FRAME_SIZE_HEIGHT=" + m_heightField->GetValue());
  return lines;
}

// ---- handlers ----

void A_TavimorMemoSetting::OnKeywordClear(wxCommandEvent&) { m_keywordList->DeselectAll(); }

void A_TavimorMemoSetting::OnOpenPortraitImage(wxCommandEvent&) {
  // The chooser opens in the folder of the stored portrait path.
  wxFileDialog dialog(this, _("Open the image for portraits"), wxPathOnly(m_stored.portraitPath), wxEmptyString,
                      PortraitChooserWildcard(), wxFD_OPEN);
  if (dialog.ShowModal() != wxID_OK) return;
  // The new path goes into m_stored at once, so it stays even when writing the portraits fails;
  // only the message follows.
  m_stored.portraitPath = dialog.GetPath();
  m_portraitPathField->ChangeValue(m_stored.portraitPath);
  if (!m_index.WritePortraits(m_stored.portraitPath)) ui::ShowMessage(_("Cannot load an image"), this);
}

void A_TavimorMemoSetting::OnEncodingSelected(wxCommandEvent&) {
  // The two texts written here are the ones ShowValues recognises when the dialog opens again.
  m_encoding = m_encodingBox->GetSelection() == kUtf8Entry ? "UTF8" : "CP932";
}

void A_TavimorMemoSetting::OnSizeSpinUp(wxSpinEvent&) { StepStartSize(true); }
void A_TavimorMemoSetting::OnSizeSpinDown(wxSpinEvent&) { StepStartSize(false); }
// m_position changes only when the user clicks a button. EnforcePositionForSize reads it to
// restore a side once the size allows one.
void A_TavimorMemoSetting::OnPositionLeft(wxCommandEvent&) { m_position = "L"; }
void A_TavimorMemoSetting::OnPositionCenter(wxCommandEvent&) { m_position = "C"; }
void A_TavimorMemoSetting::OnPositionRight(wxCommandEvent&) { m_position = "R"; }

// The default lines take the same path as loading, so a key that the defaults lack keeps the value
// m_stored already has.
void A_TavimorMemoSetting::OnSetDefault(wxCommandEvent&) { SetValues(m_index.GetDefaultSettings()); }

void A_TavimorMemoSetting::OnOK(wxCommandEvent&) {
  const wxArrayString lines = CollectLines();
  // A failure to store is told to the user; the memo window still takes the lines for itself.
  StoreSettingLines(m_index, lines, this);
  // Confirm gets the same lines that were stored.
  Confirm(lines);
}

/*
 * The import dialog: a scrolling pane holds the format, encoding, input file, picture, time,
 * keyword and line-break settings, with views of the template, of the input read and of the
 * analysis, and a fixed row below holds Analysis, Import, Force and Cancel. Every command goes
 * through RunCommand. It settles the path, decides whether the file is read again or the lines
 * already held in m_inputLines are reused, checks what storing needs, picks the picture folder and
 * hands the run to RunImportCommand. Checkboxes enable groups of controls through window lists
 * gathered while building. m_imported is set only when a save stored records, and the dialog then
 * closes.
 */
#include "exchange/KestrumInport.h"

#include "engine/Paths.h"
#include "engine/RecordFormat.h"
#include "exchange/ExchangeFormats.h"
#include "exchange/ImportInBackground.h"
#include "pickers/A_KeywordEditor.h"
#include "ui/Buttons.h"
#include "ui/DisplayFit.h"
#include "ui/DialogKeys.h"
#include "ui/ListToggle.h"
#include "ui/Messages.h"
#include "ui/PositionRadios.h"
#include "ui/QuitDuringCommand.h"
#include "ui/Resources.h"

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dirdlg.h>
#include <wx/filename.h>
#include <wx/filedlg.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// Each id is drawn once at static initialisation; BindHandlers ties every handler to the same
// constant its control was built with, so a control and its Bind must share one id.
const long ID_COMBOBOX1 = wxNewId();
const long ID_STATICTEXT4 = wxNewId();
const long ID_COMBOBOX2 = wxNewId();
const long ID_STATICTEXT2 = wxNewId();
const long ID_BUTTON3 = wxNewId();
const long ID_CHECKBOX1 = wxNewId();
const long ID_STATICTEXT1 = wxNewId();
const long ID_BUTTON4 = wxNewId();
const long ID_CHECKBOX_CHANGEIMAGESETTING = wxNewId();
const long ID_STATICTEXT8 = wxNewId();
const long ID_TEXTCTRL5 = wxNewId();
const long ID_SPINBUTTON1 = wxNewId();
const long ID_STATICTEXT9 = wxNewId();
const long ID_RADIOBUTTON1 = wxNewId();
const long ID_RADIOBUTTON2 = wxNewId();
const long ID_RADIOBUTTON3 = wxNewId();
const long ID_CHECKBOX_LINKPHOTO = wxNewId();
const long ID_CHECKBOX3 = wxNewId();
const long ID_CHOICE1 = wxNewId();
const long ID_CHECKBOX2 = wxNewId();
const long ID_LISTBOX_KEYWORD = wxNewId();
const long ID_BITMAPBUTTON_SELECTCLEAR = wxNewId();
const long ID_BUTTON5 = wxNewId();
const long ID_CHECKBOX4 = wxNewId();
const long ID_TEXTCTRL6 = wxNewId();
const long ID_STATICTEXT3 = wxNewId();
const long ID_TEXTCTRL1 = wxNewId();
const long ID_STATICTEXT6 = wxNewId();
const long ID_TEXTCTRL2 = wxNewId();
const long ID_STATICTEXT7 = wxNewId();
const long ID_TEXTCTRL4 = wxNewId();
const long ID_TEXTCTRL_INPUTDATA = wxNewId();
const long ID_STATICTEXT5 = wxNewId();
const long ID_TEXTCTRL_ANSWER = wxNewId();
const long ID_TEXTCTRL3 = wxNewId();
const long ID_STATICBITMAP1 = wxNewId();
const long ID_STATICTEXT10 = wxNewId();
const long ID_BUTTON_ANALYSYS = wxNewId();
const long ID_BUTTON1 = wxNewId();
const long ID_BUTTON6 = wxNewId();
const long ID_BUTTON2 = wxNewId();

// A spin press moves the photo size by kSizeStep, kept within kSizeMin..kSizeMax; SizeAccepted
// checks a typed size against the same bounds. For example, 200 up gives 240, and 500 up gives
// min(540, 520) = 520.
const int kSizeStep = 40;
const int kSizeMin = 40;
const int kSizeMax = 520;

// Every helper below passes the id's own name as the window name.
wxStaticText* Text(wxWindow* parent, long id, const wxString& label, const char* name) {
  return new wxStaticText(parent, id, label, wxDefaultPosition, wxDefaultSize, 0, name);
}

wxCheckBox* Check(wxWindow* parent, long id, const wxString& label, const char* name) {
  return new wxCheckBox(parent, id, label, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, name);
}

// Read-only, multi-line, unwrapped rich text that scrolls both ways; it is used for the template,
// the input read and the analysis.
wxTextCtrl* View(wxWindow* parent, long id, const wxSize& size, const char* name) {
  return new wxTextCtrl(parent, id, wxEmptyString, wxDefaultPosition, size,
                        wxTE_MULTILINE | wxTE_RICH | wxTE_READONLY | wxTE_DONTWRAP | wxHSCROLL | wxVSCROLL,
                        wxDefaultValidator, name);
}

// Read-only, so only the listed items can be chosen; the first item is selected, so the combo
// never opens empty.
wxComboBox* Combo(wxWindow* parent, long id, const wxArrayString& items, const char* name) {
  auto* combo = new wxComboBox(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, items, wxCB_READONLY,
                               wxDefaultValidator, name);
  combo->SetSelection(0);
  return combo;
}

void EnableAll(const std::vector<wxWindow*>& windows, bool enabled) {
  for (wxWindow* window : windows) window->Enable(enabled);
}

// A size typed into the field must be a picture size when it is used.
bool SizeAccepted(const ImportOptions& options) {
  // The size counts only when pictures are imported and their setting is changed; otherwise any
  // value passes. With both on, 30 and 600 are refused and 40 and 520 pass; with importImages off,
  // even 0 passes.
  return !options.importImages || !options.changeImageSetting ||
         (options.photoSize >= kSizeMin && options.photoSize <= kSizeMax);
}

}  // namespace

// The window is always created with wxID_ANY, the default position and the default size, whatever
// the caller passes.
KestrumInport::KestrumInport(wxWindow* parent, wxWindowID, const wxPoint&, const wxSize&) {
  Create(parent, wxID_ANY, _("Import"), wxDefaultPosition, wxDefaultSize,
         wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER, "wxID_ANY");
  // The controls must exist before the handlers are bound and before SetInitialState, which
  // dereferences every control pointer.
  BuildControls();
  BindHandlers();
  ui::CloseOnEscape(this);
  SetInitialState();
}

KestrumInport::~KestrumInport() = default;

// ---- construction

void KestrumInport::BuildControls() {
  // The fields scroll on a screen too low for them; the buttons below stay in view.
  wxScrolledWindow* pane = ui::NewScrollingPane(this, "ID_PANEL1");
  // The left part keeps its natural width (proportion 0) and the right part takes all extra width.
  auto* columns = new wxBoxSizer(wxHORIZONTAL);
  columns->Add(BuildLeftPart(pane), 0, wxEXPAND, 0);
  columns->Add(BuildRightPart(pane), 1, wxEXPAND, 0);
  pane->SetSizer(columns);
  // The bottom row sits on its own panel outside the scrolling pane, so the command buttons stay
  // reachable however the fields scroll.
  auto* panel = new wxPanel(this, wxID_ANY);
  panel->SetSizer(BuildBottomRow(panel));
  auto* dialogSizer = new wxBoxSizer(wxVERTICAL);
  dialogSizer->Add(pane, 1, wxEXPAND, 0);
  dialogSizer->Add(panel, 0, wxEXPAND, 0);
  ui::FitAroundScrollingPane(*this, dialogSizer, *pane);
}

wxSizer* KestrumInport::BuildLeftPart(wxWindow* panel) {
  auto* first = new wxBoxSizer(wxVERTICAL);
  auto* formatBox = new wxStaticBoxSizer(wxVERTICAL, panel, _("Format"));
  // The names are compared in English: catalogues leave them as they are.
  wxArrayString formats;
  for (const wxString& name : ImportFormatNames()) formats.Add(wxGetTranslation(name));
  m_formatCombo = Combo(panel, ID_COMBOBOX1, formats, "ID_COMBOBOX1");
  formatBox->Add(m_formatCombo, 0, wxALL | wxEXPAND, 5);
  first->Add(formatBox, 0, wxALL | wxEXPAND, 5);

  auto* fileBox = new wxStaticBoxSizer(wxVERTICAL, panel, _("Input file"));
  // Two columns: each row pairs a label with its control.
  auto* fileGrid = new wxFlexGridSizer(2, 0, 0);
  fileGrid->Add(Text(panel, ID_STATICTEXT4, _("Encoding:"), "ID_STATICTEXT4"), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  wxArrayString encodings;
  // OnEncodingSelected turns the shown text into the encoding name passed to the command.
  encodings.Add(_("UTF8"));
  encodings.Add(_("CP932 (Shift-JIS)"));
  m_encodingCombo = Combo(panel, ID_COMBOBOX2, encodings, "ID_COMBOBOX2");
  fileGrid->Add(m_encodingCombo, 1, wxALL | wxEXPAND, 5);
  fileGrid->Add(Text(panel, ID_STATICTEXT2, _("Input file:"), "ID_STATICTEXT2"), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  fileGrid->Add(ui::NamedButton(panel, ID_BUTTON3, _("Open"), "ID_BUTTON3"), 0, wxALL, 5);
  fileBox->Add(fileGrid, 0, wxEXPAND, 0);
  first->Add(fileBox, 0, wxALL | wxEXPAND, 5);
  first->Add(BuildImageBox(panel), 0, wxALL | wxEXPAND, 5);

  auto* timeBox = new wxStaticBoxSizer(wxVERTICAL, panel, _("Time"));
  m_specifyTimeCheck = Check(panel, ID_CHECKBOX3, _("Specifying a Time"), "ID_CHECKBOX3");
  timeBox->Add(m_specifyTimeCheck, 0, wxALL, 5);
  wxArrayString hours;
  // There are 24 entries, "00:00" to "23:00", so the selection index equals the hour, and Options
  // formats it back the same way (index 7 gives "07:00").
  for (int hour = 0; hour < 24; ++hour) hours.Add(wxString::Format("%02d:00", hour));
  m_hourChoice =
      new wxChoice(panel, ID_CHOICE1, wxDefaultPosition, wxDefaultSize, hours, 0, wxDefaultValidator, "ID_CHOICE1");
  m_hourChoice->SetToolTip(_("Set the record time of diary."));
  timeBox->Add(m_hourChoice, 0, wxALL, 5);
  first->Add(timeBox, 0, wxALL | wxEXPAND, 5);

  auto* twoColumns = new wxBoxSizer(wxHORIZONTAL);
  twoColumns->Add(first, 0, wxEXPAND, 0);
  twoColumns->Add(BuildKeywordColumn(panel), 0, wxEXPAND, 0);

  auto* left = new wxBoxSizer(wxVERTICAL);
  left->Add(twoColumns, 3, wxEXPAND, 0);
  left->Add(Text(panel, ID_STATICTEXT3, _("Format:"), "ID_STATICTEXT3"), 0, wxLEFT | wxRIGHT | wxTOP, 5);
  m_templateView = View(panel, ID_TEXTCTRL1, wxSize(-1, 60), "ID_TEXTCTRL1");
  left->Add(m_templateView, 1, wxALL | wxEXPAND, 5);
  return left;
}

wxSizer* KestrumInport::BuildImageBox(wxWindow* panel) {
  auto* box = new wxStaticBoxSizer(wxVERTICAL, panel, _("Images and Layout"));
  m_importImagesCheck = Check(panel, ID_CHECKBOX1, _("Import Images with text"), "ID_CHECKBOX1");
  box->Add(m_importImagesCheck, 0, wxALL, 5);
  auto* folderRow = new wxBoxSizer(wxHORIZONTAL);
  auto* folderLabel = Text(panel, ID_STATICTEXT1, _("Images folder:"), "ID_STATICTEXT1");
  auto* folderButton = ui::NamedButton(panel, ID_BUTTON4, _("Open"), "ID_BUTTON4");
  folderRow->Add(folderLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  folderRow->Add(folderButton, 0, wxALL, 5);
  box->Add(folderRow, 0, wxEXPAND, 0);
  m_changeImageSettingCheck =
      Check(panel, ID_CHECKBOX_CHANGEIMAGESETTING, _("Change the Image setting"), "ID_CHECKBOX_CHANGEIMAGESETTING");
  box->Add(m_changeImageSettingCheck, 0, wxALL, 5);

  auto* sizeRow = new wxBoxSizer(wxHORIZONTAL);
  auto* sizeLabel = Text(panel, ID_STATICTEXT8, _("Photo Size"), "ID_STATICTEXT8");
  // The field starts at "200", the same value SetInitialState gives m_photoSize.
  m_photoSizeText = new wxTextCtrl(panel, ID_TEXTCTRL5, "200", wxDefaultPosition, wxSize(45, -1), 0,
                                   wxDefaultValidator, "ID_TEXTCTRL5");
  m_photoSizeSpin = new wxSpinButton(panel, ID_SPINBUTTON1, wxDefaultPosition, wxDefaultSize,
                                     wxSP_VERTICAL | wxSP_ARROW_KEYS, "ID_SPINBUTTON1");
  m_photoSizeSpin->SetRange(-1000000, 1000000);  // its own value is not used: every press is one step
  sizeRow->Add(sizeLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  sizeRow->Add(m_photoSizeText, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  sizeRow->Add(m_photoSizeSpin, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  box->Add(sizeRow, 0, wxEXPAND, 0);

  auto* positionLabel = Text(panel, ID_STATICTEXT9, _("Image Position:"), "ID_STATICTEXT9");
  box->Add(positionLabel, 0, wxALL, 5);
  auto* radios = new wxBoxSizer(wxHORIZONTAL);
  // wxRB_GROUP on the first radio starts the group, so Left, Center and Right exclude each other.
  m_leftRadio = new wxRadioButton(panel, ID_RADIOBUTTON1, _("Left"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP,
                                  wxDefaultValidator, "ID_RADIOBUTTON1");
  m_centerRadio = new wxRadioButton(panel, ID_RADIOBUTTON2, _("Center"), wxDefaultPosition, wxDefaultSize, 0,
                                    wxDefaultValidator, "ID_RADIOBUTTON2");
  m_rightRadio = new wxRadioButton(panel, ID_RADIOBUTTON3, _("Right"), wxDefaultPosition, wxDefaultSize, 0,
                                   wxDefaultValidator, "ID_RADIOBUTTON3");
  for (wxRadioButton* radio : {m_leftRadio, m_centerRadio, m_rightRadio}) radios->Add(radio, 0, wxALL, 5);
  box->Add(radios, 0, wxEXPAND, 0);
  m_linkPhotoCheck = Check(panel, ID_CHECKBOX_LINKPHOTO, _("Link style photo"), "ID_CHECKBOX_LINKPHOTO");
  box->Add(m_linkPhotoCheck, 0, wxALL, 5);

  // These lists let UpdateImageControls switch each group at once. The assignment here replaces
  // m_folderControls, and BuildRightPart appends to it afterwards, so BuildLeftPart (which calls
  // this) must run first, as BuildControls does.
  m_folderControls = {folderLabel, folderButton};
  m_layoutControls = {sizeLabel,   m_photoSizeText, m_photoSizeSpin, m_leftRadio,
                      m_centerRadio, m_rightRadio,  positionLabel,   m_linkPhotoCheck};
  return box;
}

wxSizer* KestrumInport::BuildKeywordColumn(wxWindow* panel) {
  auto* column = new wxBoxSizer(wxVERTICAL);
  auto* keywordBox = new wxStaticBoxSizer(wxVERTICAL, panel, _("Keyword for search"));
  m_addKeywordCheck = Check(panel, ID_CHECKBOX2, _("Add Keyword"), "ID_CHECKBOX2");
  m_addKeywordCheck->SetToolTip(_("Add a new keyword to the existing"));
  keywordBox->Add(m_addKeywordCheck, 0, wxALL, 5);
  // Several keywords can be selected; their indices match m_keywordList, because the list box is
  // always filled from that list.
  m_keywordListBox = new wxListBox(panel, ID_LISTBOX_KEYWORD, wxDefaultPosition, wxSize(140, -1), 0, nullptr,
                                   wxLB_MULTIPLE, wxDefaultValidator, "ID_LISTBOX_KEYWORD");
  m_keywordListBox->SetToolTip(_("Keyword for search"));
  ui::ToggleOnClick(m_keywordListBox);
  keywordBox->Add(m_keywordListBox, 1, wxALL | wxEXPAND, 5);
  auto* clear = ui::PictureButton(panel, ID_BITMAPBUTTON_SELECTCLEAR, "mini_clear.png", "ID_BITMAPBUTTON_SELECTCLEAR",
                                  _("Clear selection"), wxBORDER_NONE);
  auto* editor = ui::NamedButton(panel, ID_BUTTON5, _("Keyword editor"), "ID_BUTTON5");
  keywordBox->Add(ui::ButtonRow({clear, editor}, 0, wxALL | wxALIGN_CENTER_VERTICAL, false), 0, wxEXPAND, 0);
  column->Add(keywordBox, 1, wxALL | wxEXPAND, 5);
  // The "Add Keyword" checkbox is not in this list, so it stays usable while the controls it
  // governs are disabled.
  m_keywordControls = {m_keywordListBox, clear, editor};

  auto* returnBox = new wxStaticBoxSizer(wxVERTICAL, panel, _("Return"));
  m_returnCheck = Check(panel, ID_CHECKBOX4, _("Output string as a carriage return."), "ID_CHECKBOX4");
  returnBox->Add(m_returnCheck, 0, wxALL, 5);
  m_returnText = new wxTextCtrl(panel, ID_TEXTCTRL6, "<return>", wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, "ID_TEXTCTRL6");
  returnBox->Add(m_returnText, 0, wxALL | wxEXPAND, 5);
  column->Add(returnBox, 0, wxALL | wxEXPAND, 5);
  return column;
}

wxSizer* KestrumInport::BuildRightPart(wxWindow* panel) {
  auto* right = new wxBoxSizer(wxVERTICAL);
  auto* grid = new wxFlexGridSizer(2, 0, 0);
  // Column 1 grows, so the path fields take the width the dialog gains.
  grid->AddGrowableCol(1);
  grid->Add(Text(panel, ID_STATICTEXT6, _("Input file:"), "ID_STATICTEXT6"), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  m_inputPathText = new wxTextCtrl(panel, ID_TEXTCTRL2, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                   wxDefaultValidator, "ID_TEXTCTRL2");
  grid->Add(m_inputPathText, 1, wxALL | wxEXPAND, 5);
  auto* folderLabel = Text(panel, ID_STATICTEXT7, _("Image folder:"), "ID_STATICTEXT7");
  grid->Add(folderLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  m_imageFolderText = new wxTextCtrl(panel, ID_TEXTCTRL4, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                     wxDefaultValidator, "ID_TEXTCTRL4");
  grid->Add(m_imageFolderText, 1, wxALL | wxEXPAND, 5);
  // These are appended to the list BuildImageBox assigned, so the typed folder field follows
  // "Import Images with text" together with the left-hand folder button.
  m_folderControls.push_back(folderLabel);
  m_folderControls.push_back(m_imageFolderText);
  right->Add(grid, 0, wxEXPAND, 0);
  // Proportions 2 and 3 share the pane's extra height between the input view and the analysis
  // view.
  m_inputDataText = View(panel, ID_TEXTCTRL_INPUTDATA, wxSize(270, 200), "ID_TEXTCTRL_INPUTDATA");
  right->Add(m_inputDataText, 2, wxALL | wxEXPAND, 5);
  auto* answerRow = new wxBoxSizer(wxHORIZONTAL);
  answerRow->Add(Text(panel, ID_STATICTEXT5, _("Analysis:"), "ID_STATICTEXT5"), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  m_answerText = new wxTextCtrl(panel, ID_TEXTCTRL_ANSWER, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, "ID_TEXTCTRL_ANSWER");
  answerRow->Add(m_answerText, 1, wxALL | wxEXPAND, 5);
  right->Add(answerRow, 0, wxEXPAND, 0);
  m_analysisText = View(panel, ID_TEXTCTRL3, wxSize(270, 150), "ID_TEXTCTRL3");
  right->Add(m_analysisText, 3, wxALL | wxEXPAND, 5);
  return right;
}

wxSizer* KestrumInport::BuildBottomRow(wxWindow* panel) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  auto* resize = ui::ResourceBitmap(panel, ID_STATICBITMAP1, "resize.png", "ID_STATICBITMAP1");
  resize->SetToolTip(_("This dialog can be resized"));
  row->Add(resize, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  // The empty label has proportion 1, so it takes the free width and pushes the buttons to the
  // right.
  row->Add(Text(panel, ID_STATICTEXT10, wxEmptyString, "ID_STATICTEXT10"), 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  row->Add(ui::ButtonRow({ui::NamedButton(panel, ID_BUTTON_ANALYSYS, _("Analysis"), "ID_BUTTON_ANALYSYS"),
                          ui::NamedButton(panel, ID_BUTTON1, _("Import"), "ID_BUTTON1"),
                          ui::NamedButton(panel, ID_BUTTON6, _("Force"), "ID_BUTTON6"),
                          ui::NamedButton(panel, ID_BUTTON2, _("Cancel"), "ID_BUTTON2")},
                         0, wxALL | wxALIGN_CENTER_VERTICAL, false),
           0, wxEXPAND, 0);
  return row;
}

void KestrumInport::BindHandlers() {
  Bind(wxEVT_COMBOBOX, &KestrumInport::OnFormatSelected, this, ID_COMBOBOX1);
  Bind(wxEVT_COMBOBOX, &KestrumInport::OnEncodingSelected, this, ID_COMBOBOX2);
  Bind(wxEVT_BUTTON, &KestrumInport::OnOpenInputFile, this, ID_BUTTON3);
  Bind(wxEVT_CHECKBOX, &KestrumInport::OnImportImagesChecked, this, ID_CHECKBOX1);
  Bind(wxEVT_BUTTON, &KestrumInport::OnOpenImageFolder, this, ID_BUTTON4);
  Bind(wxEVT_CHECKBOX, &KestrumInport::OnChangeImageSetting, this, ID_CHECKBOX_CHANGEIMAGESETTING);
  Bind(wxEVT_SPIN_UP, &KestrumInport::OnPhotoSizeUp, this, ID_SPINBUTTON1);
  Bind(wxEVT_SPIN_DOWN, &KestrumInport::OnPhotoSizeDown, this, ID_SPINBUTTON1);
  // All three radios and the link checkbox share one handler; for the checkbox, that handler
  // simply reads the radios again.
  for (long id : {ID_RADIOBUTTON1, ID_RADIOBUTTON2, ID_RADIOBUTTON3})
    Bind(wxEVT_RADIOBUTTON, &KestrumInport::OnImagePositionChanged, this, id);
  Bind(wxEVT_CHECKBOX, &KestrumInport::OnImagePositionChanged, this, ID_CHECKBOX_LINKPHOTO);
  Bind(wxEVT_CHECKBOX, &KestrumInport::OnSpecifyTimeChecked, this, ID_CHECKBOX3);
  Bind(wxEVT_CHECKBOX, &KestrumInport::OnAddKeywordChecked, this, ID_CHECKBOX2);
  Bind(wxEVT_BUTTON, &KestrumInport::OnClearKeywordSelection, this, ID_BITMAPBUTTON_SELECTCLEAR);
  Bind(wxEVT_BUTTON, &KestrumInport::OnKeywordEditor, this, ID_BUTTON5);
  Bind(wxEVT_CHECKBOX, &KestrumInport::OnCarriageReturnChecked, this, ID_CHECKBOX4);
  Bind(wxEVT_BUTTON, &KestrumInport::OnAnalysis, this, ID_BUTTON_ANALYSYS);
  Bind(wxEVT_BUTTON, &KestrumInport::OnImport, this, ID_BUTTON1);
  Bind(wxEVT_BUTTON, &KestrumInport::OnForce, this, ID_BUTTON6);
  Bind(wxEVT_BUTTON, &KestrumInport::OnCancel, this, ID_BUTTON2);
}

// The members must be set before the Update calls that read them: m_formatName and m_importImages
// before UpdateImageControls, and m_addKeyword before UpdateKeywordControls.
void KestrumInport::SetInitialState() {
  m_diaryParentDir = m_index.m_diaryParentDir;
  m_formatName = "Simple-1";
  m_templateText = ImportTemplate(m_formatName);
  m_templateView->ChangeValue(m_templateText);
  m_imported = false;
  m_encoding = "UTF8";
  m_answerText->ChangeValue(wxEmptyString);
  m_importImagesCheck->SetValue(false);
  m_importImages = false;
  UpdateImageControls();
  // m_chosenPosition keeps the user's own choice, while m_imagePosition may be forced by the photo
  // size.
  m_imagePosition = m_chosenPosition = "L";
  m_leftRadio->SetValue(true);
  m_photoSize = 200;
  m_photoSizeText->ChangeValue("200");
  m_linkPhotoCheck->SetValue(true);
  m_linkStyle = "True";
  // This overrides what UpdateImageControls just set: at opening, the box shows checked but
  // disabled. SizeAccepted still passes, because pictures are off.
  m_changeImageSettingCheck->Enable(false);
  m_changeImageSettingCheck->SetValue(true);
  m_keywordList = m_index.ReadKeywordList(m_diaryParentDir);
  m_keywordListBox->Set(m_keywordList);
  m_addKeyword = false;
  UpdateKeywordControls();
  // No hour is selected, so Options leaves hourText as ImportOptions sets it.
  m_hourChoice->SetSelection(wxNOT_FOUND);
  m_specifyTimeCheck->SetValue(false);
  m_hourChoice->Enable(false);
  m_returnCheck->SetValue(false);
  m_returnText->Enable(false);
  m_returnText->ChangeValue("<return>");
}

// ---- enabling rules

void KestrumInport::EnableLayoutControls(bool enabled) { EnableAll(m_layoutControls, enabled); }

// Three cases. With pictures off, the folder, layout and change-setting controls are all disabled,
// and the check is cleared. With pictures on in another format, the folder and layout controls are
// enabled, and the check is disabled but set. With pictures on in "Tavimor-Format", only the
// folder is enabled, and the check is enabled and clear; checking it enables the layout controls
// through OnChangeImageSetting.
void KestrumInport::UpdateImageControls() {
  const bool native = m_formatName == "Tavimor-Format";
  EnableAll(m_folderControls, m_importImages);
  EnableLayoutControls(m_importImages && !native);
  m_changeImageSettingCheck->Enable(m_importImages && native);
  m_changeImageSettingCheck->SetValue(m_importImages && !native);
}

void KestrumInport::UpdateKeywordControls() { EnableAll(m_keywordControls, m_addKeyword); }

// The sides are enabled unless record::IsCentreOnlySize holds for the size. The shown position is
// recomputed from the size and m_chosenPosition, which this method never changes.
void KestrumInport::UpdatePositionForSize() {
  const ui::PositionRadios radios{m_leftRadio, m_centerRadio, m_rightRadio};
  radios.EnableSides(!record::IsCentreOnlySize(m_photoSize, kImportSizeFix));
  m_imagePosition = record::PositionForSize(m_photoSize, kImportSizeFix, m_chosenPosition);
  radios.Select(m_imagePosition, "R");
}

// Called when the format or the input changes, so a verdict never stays beside input or a template
// it was not made for.
void KestrumInport::ClearVerdict() {
  m_answerText->ChangeValue(wxEmptyString);
  m_analysisText->ChangeValue(wxEmptyString);
}

// ---- handlers

void KestrumInport::OnFormatSelected(wxCommandEvent&) {
  m_formatName = m_formatCombo->GetValue();
  const wxString layout = ImportTemplate(m_formatName);
  // A name with no template keeps the template shown before.
  if (!layout.empty()) m_templateText = layout;
  m_templateView->ChangeValue(m_templateText);
  UpdateImageControls();
  // In "Tavimor-Format", the line-break text is unchecked and both of its controls are disabled;
  // any other format enables both.
  const bool native = m_formatName == "Tavimor-Format";
  if (native) m_returnCheck->SetValue(false);
  m_returnCheck->Enable(!native);
  m_returnText->Enable(!native);
  ClearVerdict();
}

void KestrumInport::OnEncodingSelected(wxCommandEvent&) {
  m_encoding = m_encodingCombo->GetValue() == "UTF8" ? "UTF8" : "CP932";
}

void KestrumInport::OnOpenInputFile(wxCommandEvent&) {
  wxFileDialog dialog(this, _("Text file for import"), "./", wxEmptyString, _("TXT file (*.txt)|*.txt|ALL file (*.*)|*"),
                      wxFD_OPEN);
  if (dialog.ShowModal() != wxID_OK) return;
  // The result is not needed here; LoadInputFile shows its own messages and handles a pending
  // close.
  LoadInputFile(dialog.GetPath());
}

bool KestrumInport::LoadInputFile(const wxString& path) {
  ImportRun run;
  // True only when the command succeeded and the run really read the file; a cancelled read gives
  // false.
  const bool read = RunCommand(ImportCommand::Read, path, run) && run.read;
  CloseWhenQuitting();
  return read;
}

void KestrumInport::CloseWhenQuitting() {
  // A close that came as the run ended, too late for its question, goes on as it came.
  const ui::QuitDuringCommand* quit = ui::QuitDuringCommand::Of(this);
  if (quit && (quit->QuitChosen() || quit->CloseWaits())) Close();
}

// The Open button passes its chosen path, and the three commands pass an empty one. Example: with
// a.txt read and still shown, Analysis reuses m_inputLines (readFirst is false). After the field
// is edited to b.txt, readFirst is true, b.txt must exist, and the run reads it first.
bool KestrumInport::RunCommand(ImportCommand command, const wxString& chosenPath, ImportRun& run) {
  // The path in the input field is the input: one typed there is read as the "Open" button's choice
  // is before a command runs.
  const bool typed = chosenPath.empty();
  const wxString path = typed ? m_inputPathText->GetValue() : chosenPath;
  if (path.empty()) return false;
  const bool readFirst = !typed || path != m_inputPath;
  // The file held was read but gave no lines, so there is nothing to run on.
  if (!readFirst && m_inputLines.lines.empty()) return TellNothingToImport(path);
  if (readFirst && typed && !wxFileName::FileExists(path)) {
    ui::ShowMessage(wxString::Format(_("There is no file to import at this path:\n%s"), path), this);
    return false;
  }
  // Only Import and Force store records, so only they need an accepted size and a diary that may
  // be written; Analyse and Read skip both checks.
  const bool stores = command == ImportCommand::Import || command == ImportCommand::Force;
  if (stores) {
    if (!SizeAccepted(Options())) {
      ui::ShowMessage(_("The photo size must be a number from 40 to 520."), this);
      return false;
    }
    if (ui::RefusedDiaryWrite(m_index)) return false;
  }
  // The pictures are read beside the file the command reads: a picture folder the user typed or
  // chose stays, while the folder that came with the input read before (or none) follows the file.
  const wxString shownFolder = m_imageFolderText->GetValue();
  // Example: with a.txt read and the field still showing ExchangePictureFolder of a.txt, the
  // folder follows the path, so typing b.txt moves it beside b.txt. A different folder in the
  // field is kept. Any non-empty field counts as the user's when nothing has been read yet.
  const bool usersFolder =
      typed && !shownFolder.empty() && (m_inputPath.empty() || shownFolder != ExchangePictureFolder(m_inputPath));
  ImportOptions options = Options();
  if (!usersFolder) options.imageFolder = ExchangePictureFolder(path);
  // Passing nullptr makes the run read the path itself; otherwise it works on the lines already
  // held.
  RunImportCommand(this, command, path, m_encoding, readFirst ? nullptr : &m_inputLines, options, run);
  if (!run.readError.empty()) {
    ui::ShowMessage(run.readError, this);
    return false;
  }
  // Taken before the return below, so a successful read is kept even when the rest of the command
  // stops.
  if (run.read) TakeInput(run.input);
  // A read that was cancelled leaves the input read before as it stood.
  if (command == ImportCommand::Read || (readFirst && !run.read)) return run.read;
  // The field shows the folder the command read the pictures from.
  m_imageFolderText->ChangeValue(options.imageFolder);
  // This only fires for a read made in this run; an empty held input was refused before the run.
  if (run.read && m_inputLines.lines.empty()) return TellNothingToImport(path);
  return true;
}

// Always false, so callers can return its result directly.
bool KestrumInport::TellNothingToImport(const wxString& path) {
  ui::ShowMessage(wxString::Format(_("The file holds no lines to import:\n%s"), path), this);
  return false;
}

void KestrumInport::TakeInput(ImportInput& input) {
  m_inputPath = input.path;
  m_inputPathText->ChangeValue(input.path);
  // The swaps take the new lines without copying them, and input is left holding the previous
  // ones.
  m_inputLines.lines.swap(input.lines.lines);
  m_inputLines.undecodable.swap(input.lines.undecodable);
  m_inputDataText->ChangeValue(input.shown);
  ClearVerdict();
  // A new input brings its own picture folder and replaces any folder typed before; RunCommand may
  // then overwrite this with the folder the command used.
  m_imageFolderText->ChangeValue(ExchangePictureFolder(input.path));
}

void KestrumInport::OnImportImagesChecked(wxCommandEvent&) {
  m_importImages = m_importImagesCheck->GetValue();
  UpdateImageControls();
}

void KestrumInport::OnOpenImageFolder(wxCommandEvent&) {
  const wxString inputPath = m_inputPathText->GetValue();
  // The folder dialog opens in the folder of the typed input path, or in "./" when the field is
  // empty.
  const wxString start = inputPath.empty() ? wxString("./") : paths::FolderOf(inputPath);
  wxDirDialog dialog(this, _("Import image folder"), start, wxDD_DEFAULT_STYLE | wxRESIZE_BORDER);
  if (dialog.ShowModal() != wxID_OK) return;
  m_imageFolderText->ChangeValue(dialog.GetPath());
}

void KestrumInport::OnChangeImageSetting(wxCommandEvent&) {
  // Only the layout controls follow this box; the folder controls follow "Import Images with
  // text".
  EnableLayoutControls(m_changeImageSettingCheck->GetValue());
}

void KestrumInport::OnPhotoSizeUp(wxSpinEvent&) {
  // The typed text is replaced by the stepped value, so one press discards an unapplied edit in
  // favour of m_photoSize ± 40.
  m_photoSize = std::min(m_photoSize + kSizeStep, kSizeMax);
  m_photoSizeText->ChangeValue(wxString::Format("%d", m_photoSize));
  UpdatePositionForSize();
}

void KestrumInport::OnPhotoSizeDown(wxSpinEvent&) {
  m_photoSize = std::max(m_photoSize - kSizeStep, kSizeMin);
  m_photoSizeText->ChangeValue(wxString::Format("%d", m_photoSize));
  UpdatePositionForSize();
}

void KestrumInport::OnImagePositionChanged(wxCommandEvent&) {
  // A click records the user's choice in both members, so later size changes start from it.
  m_imagePosition = ui::PositionRadios{m_leftRadio, m_centerRadio, m_rightRadio}.Position();
  m_chosenPosition = m_imagePosition;
}

void KestrumInport::OnSpecifyTimeChecked(wxCommandEvent&) {
  // Either way the hour selection is cleared, so unchecking leaves no hour behind in Options.
  m_hourChoice->SetSelection(wxNOT_FOUND);
  m_hourChoice->Enable(m_specifyTimeCheck->GetValue());
}

void KestrumInport::OnAddKeywordChecked(wxCommandEvent&) {
  m_addKeyword = m_addKeywordCheck->GetValue();
  UpdateKeywordControls();
}

void KestrumInport::OnClearKeywordSelection(wxCommandEvent&) { m_keywordListBox->DeselectAll(); }

void KestrumInport::OnKeywordEditor(wxCommandEvent&) {
  A_KeywordEditor editor(this);
  editor.ShowModal();
  if (!editor.m_chosen) return;
  // The keywords chosen for the import stay chosen where the new list still holds them.
  m_keywordList = m_index.ReadKeywordList(m_diaryParentDir);
  ui::SetItemsKeepingChosen(m_keywordListBox, m_keywordList);
}

void KestrumInport::OnCarriageReturnChecked(wxCommandEvent&) { m_returnText->Enable(m_returnCheck->GetValue()); }

// ---- the commands

wxString KestrumInport::SelectedKeywords() const {
  wxString selected;
  for (size_t i = 0; i < m_keywordList.size(); ++i) {
    if (!m_keywordListBox->IsSelected(int(i))) continue;
    wxString keyword = m_keywordList[i];
    keyword.Replace("\n", "");
    keyword.Replace("\r", "");
    selected << keyword << " ";
  }
  return selected;
}

// This is not const: it first refreshes m_photoSize (through record::ReadLeadingNumber on the
// field's text), m_imagePosition and m_linkStyle from the controls. RunCommand calls it twice:
// once for SizeAccepted and once for the options it runs with.
ImportOptions KestrumInport::Options() {
  m_photoSize = record::ReadLeadingNumber(m_photoSizeText->GetValue());
  m_imagePosition = ui::PositionRadios{m_leftRadio, m_centerRadio, m_rightRadio}.Position();
  m_linkStyle = m_linkPhotoCheck->GetValue() ? "True" : "False";
  ImportOptions options;
  options.formatName = m_formatName;
  options.templateText = m_templateText;
  options.importImages = m_importImages;
  options.imageFolder = m_imageFolderText->GetValue();
  options.changeImageSetting = m_changeImageSettingCheck->GetValue();
  options.photoSize = m_photoSize;
  const int hour = m_hourChoice->GetSelection();
  if (hour != wxNOT_FOUND) options.hourText = wxString::Format("%02d:00", hour);
  options.addKeyword = m_addKeyword;
  options.selectedKeywords = SelectedKeywords();
  options.returnCheck = m_returnCheck->GetValue();
  options.returnText = m_returnText->GetValue();
  return options;
}


void KestrumInport::ShowReport(const ImportRun& run) {
  m_analysisText->ChangeValue(run.shownReport);
  // The view scrolls back to the start, so a long report opens at its first line.
  m_analysisText->ShowPosition(0);
}

void KestrumInport::OnAnalysis(wxCommandEvent&) {
  ImportRun run;
  // A report is shown only when the run reached its check; a cancelled analysis still shows the
  // partial report with the cancel line.
  if (RunCommand(ImportCommand::Analyse, wxString(), run) && run.checked) {
    ShowReport(run);
    m_answerText->ChangeValue(run.cancelled ? _("The analysis was cancelled.") : ImportCheckMessage(run.check));
  }
  CloseWhenQuitting();
}

// Cases when nothing was stored: a run stopped on an unreadable record gives the format line; a
// cancelled run leaves the verdict line as it was; any other run copies its message there,
// trimmed, with its line breaks turned into spaces. When at least one record was stored,
// m_imported is set and the dialog closes.
void KestrumInport::TakeSave(const ImportResult& result) {
  m_analysisText->ChangeValue(wxEmptyString);
  const wxString told = ImportEndMessage(result);
  if (!told.empty()) ui::ShowMessage(told, this, _("Import"));
  if (result.stored == 0) {
    // A run that stopped on a record it could not read failed on the file's format; any other run
    // that stored nothing says on the verdict line what it found, as its box did.
    if (result.stopped)
      m_answerText->ChangeValue(_("Format is different. Cannot import."));
    else if (!result.cancelled) {
      wxString verdict = told;
      verdict.Trim();
      verdict.Replace("\n", " ");
      m_answerText->ChangeValue(verdict);
    }
    return;
  }
  m_imported = true;
  Close();
}

void KestrumInport::OnImport(wxCommandEvent&) {
  ImportRun run;
  if (RunCommand(ImportCommand::Import, wxString(), run) && run.checked) {
    // Three outcomes: a save is taken, a cancel during the check is reported as an empty cancelled
    // result, and a check that refused the data shows its report and verdict, leaving the user to
    // decide on Force.
    if (run.saved) {
      TakeSave(run.save);
    } else if (run.cancelled) {
      // Stopped while it checked: nothing was stored.
      ImportResult stopped;
      stopped.cancelled = true;
      TakeSave(stopped);
    } else {
      ShowReport(run);
      m_answerText->ChangeValue(ImportCheckMessage(run.check));
    }
  }
  CloseWhenQuitting();
}

void KestrumInport::OnForce(wxCommandEvent&) {
  ImportRun run;
  // Only a run that saved has anything to take; any other outcome leaves the dialog as it was.
  if (RunCommand(ImportCommand::Force, wxString(), run) && run.saved) TakeSave(run.save);
  CloseWhenQuitting();
}

// Closing this way leaves m_imported false, so the opener sees no import.
void KestrumInport::OnCancel(wxCommandEvent&) { Close(); }

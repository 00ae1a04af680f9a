/*
 * Runs the export dialog over the diary's records and writes them to a file. The records come in
 * one of three ways: a copied list, a moved list, or a list read after the window opens, which
 * TakeReadRecords receives. In every case m_allRecords ends up naming the full list. The handlers
 * keep the chosen format, encoding and wrapping in members, and Options() gathers these together
 * with the live check boxes. The same options serve both the preview (BuildExportText, or
 * BuildPreviewInBackground for long lists) and the saved file (SaveExportInBackground). Build must
 * run before any preview, and while records are still being read the preview and export buttons
 * stay disabled.
 */
#include "exchange/KestrumExport.h"

#include "exchange/ExchangeFormats.h"
#include "exchange/ExportInBackground.h"
#include "exchange/ExportRecords.h"
#include "pickers/EditDateCalendar.h"
#include "ui/Buttons.h"
#include "ui/DialogKeys.h"
#include "ui/LargeTextView.h"
#include "ui/Messages.h"
#include "ui/Resources.h"

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/font.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// Each identifier comes from wxNewId, so each is distinct within a run. Bind and the controls are
// tied together through them, and the matching strings become the windows' names.
const long ID_PANEL1 = wxNewId();
const long ID_STATICTEXT2 = wxNewId();
const long ID_STATICTEXT5 = wxNewId();
const long ID_COMBOBOX_FORMAT = wxNewId();
const long ID_STATICTEXT4 = wxNewId();
const long ID_COMBOBOX_ENCORD = wxNewId();
const long ID_CHECKBOX_SaveImage = wxNewId();
const long ID_CHECKBOX_ORI = wxNewId();
const long ID_STATICTEXT6 = wxNewId();
const long ID_SPINCTRL_ORI_NUMBER = wxNewId();
const long ID_CHECKBOX_FIND = wxNewId();
const long ID_STATICTEXT_FINDSTARTTEXT = wxNewId();
const long ID_TEXTCTRL_FINDSTART = wxNewId();
const long ID_BITMAPBUTTON_FINDSTART = wxNewId();
const long ID_BITMAPBUTTON_STARTCLEAR = wxNewId();
const long ID_STATICTEXT_FINDENDTEXT = wxNewId();
const long ID_TEXTCTRL_FINDEND = wxNewId();
const long ID_BITMAPBUTTON_FINDEND = wxNewId();
const long ID_BITMAPBUTTON_ENDCLEAR = wxNewId();
const long ID_CHECKBOX1 = wxNewId();
const long ID_TEXTCTRL3 = wxNewId();
const long ID_STATICTEXT7 = wxNewId();
const long ID_BUTTON_20PREVIEW = wxNewId();
const long ID_BUTTON_ALLPREVIEW = wxNewId();
const long ID_STATICTEXT3 = wxNewId();
const long ID_TEXTCTRL2 = wxNewId();
const long ID_STATICTEXT1 = wxNewId();
const long ID_TEXTCTRL1 = wxNewId();
const long ID_STATICBITMAP1 = wxNewId();
const long ID_STATICTEXT_INFO = wxNewId();
const long ID_BUTTON_OK = wxNewId();
const long ID_BUTTON_CANCEL = wxNewId();

// The return marker is filled in twice from this: when the control is created and again in Build.
const char kDefaultReturnText[] = "<return>";

// A preview of no more records than this is built at once, in a small part of a second; a longer one
// is built away from the window under a progress dialog.
const size_t kRecordsPreviewedAtOnce = 1000;

// A label that carries a window name, so its control can be found by that name.
wxStaticText* Label(wxWindow* parent, long id, const wxString& text, const char* name) {
  return new wxStaticText(parent, id, text, wxDefaultPosition, wxDefaultSize, 0, name);
}

// A read-only list whose first entry is selected from the start, so it never shows an empty value.
wxComboBox* DropDownList(wxWindow* parent, long id, const wxArrayString& items, const wxString& tooltip,
                         const char* name) {
  auto* combo = new wxComboBox(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, items, wxCB_READONLY,
                               wxDefaultValidator, name);
  combo->SetSelection(0);
  combo->SetToolTip(tooltip);
  return combo;
}

// The file types of the save dialog, the format's own type first.
wxString SaveFileTypes(const wxString& formatName) {
  // HTML is tested before XML, so a name holding both words gets the HTML list. The first type in
  // the list is the one the save dialog starts on: "Simple-1", for example, starts on TXT.
  if (formatName.Contains("HTML"))
    return _("HTML file (*.htm)|*.htm|TXT file (*.txt)|*.txt|XML file (*.xml)|*.xml|ALL file (*.*)|*");
  if (formatName.Contains("XML"))
    return _("XML file (*.xml)|*.xml|TXT file (*.txt)|*.txt|HTML file (*.htm)|*.htm|ALL file (*.*)|*");
  return _("TXT file (*.txt)|*.txt|HTML file (*.htm)|*.htm|XML file (*.xml)|*.xml|ALL file (*.*)|*");
}

}  // namespace

// Takes the records from the caller's array. Nothing has to be read, so the first preview is built
// before the dialog is shown.
KestrumExport::KestrumExport(const wxArrayString& records, wxWindow* parent, wxWindowID id, const wxPoint&,
                             const wxSize&)
    : m_allRecords(records) {
  Build(parent, id);
  PreviewAtOpening();
}

// m_allRecords is bound to m_readRecords before the swap, so the moved strings are what it names.
KestrumExport::KestrumExport(wxArrayString&& records, wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize&)
    : m_allRecords(m_readRecords) {
  // The swap takes over the caller's strings without copying each one and leaves the caller's
  // array empty.
  m_readRecords.swap(records);
  Build(parent, id);
  PreviewAtOpening();
}

// Reads the registered records after the dialog opens, instead of being handed them.
KestrumExport::KestrumExport(RegisteredRecords, wxWindow* parent, wxWindowID id, const wxPoint&, const wxSize&)
    : m_allRecords(m_readRecords) {
  Build(parent, id);
  // A long diary takes a good part of a second to read: the dialog is up and answers meanwhile.
  for (wxWindow* waiting : std::initializer_list<wxWindow*>{m_preview20Button, m_previewAllButton, m_exportButton})
    waiting->Disable();
  m_previewNote->SetLabel(_("Reading the records..."));
  // The reading object calls TakeReadRecords when it has finished. Until then m_allRecords names
  // the empty m_readRecords, and the buttons that would use it stay disabled.
  m_reading = std::make_unique<RegisteredRecordsReading>(this, [this](wxArrayString& read) { TakeReadRecords(read); });
}

void KestrumExport::Build(wxWindow* parent, wxWindowID id) {
  // Create has to come before BuildControls, since every control is a child of this window.
  Create(parent, id, _("Export"), wxDefaultPosition, wxDefaultSize,
         wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER, "wxID_ANY");
  BuildControls();
  BindHandlers();
  ui::CloseOnEscape(this);

  // These starting values match what the controls show: the first encoding is selected, 50
  // characters, wrapping off, no date range, and the return marker off.
  m_encoding = "UTF8";
  m_formatName = "Simple-1";
  m_templateText->ChangeValue(GetFormatTemplate(m_formatName));
  m_wrapWidth = m_wrapWidthSpin->GetValue();
  m_wrap = false;
  // Wrapping is off, so the check box is enabled while the width spin and its label stay disabled.
  EnableWrapControls(true);
  // Set to true only once a save has succeeded (see OnOK).
  m_exported = false;
  EnableDateControls(false);
  m_returnCheck->SetValue(false);
  m_returnText->Enable(false);
  m_returnText->ChangeValue(kDefaultReturnText);
}

void KestrumExport::TakeReadRecords(wxArrayString& records) {
  // The records read are swapped into m_readRecords, which m_allRecords names, before the reading
  // object is released.
  m_readRecords.swap(records);
  m_reading.reset();
  m_previewNote->SetLabel(wxEmptyString);
  for (wxWindow* waiting : std::initializer_list<wxWindow*>{m_preview20Button, m_previewAllButton, m_exportButton})
    waiting->Enable();
  // The buttons are enabled before the preview runs, and the preview then uses the records just
  // taken.
  PreviewAtOpening();
}

void KestrumExport::PreviewAtOpening() {
  // An empty diary gets no preview text, only the hint for zero of zero records.
  if (m_allRecords.empty())
    ShowPreviewHint(0, 0);
  else
    Preview("20");
}

// The reading object in m_reading is released along with the dialog.
KestrumExport::~KestrumExport() = default;

// ---- construction

void KestrumExport::BuildControls() {
  auto* panel = new wxPanel(this, ID_PANEL1, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL1");
  auto* left = new wxBoxSizer(wxVERTICAL);

  auto* variablesBox = new wxStaticBoxSizer(wxVERTICAL, panel, _("List of Variables"));
  // Tabs line the descriptions up in a column after each variable name.
  auto* variables = Label(panel, ID_STATICTEXT2,
                          _("$id\t\tID number\n$date\t\tDate Time\n$weather\tWeather\n$diary\t\tDiary\n$posi\t\tImage "
                            "Position\n$image\tSmall Name\n$style\t\tDefinition of title\n$key\t\tKeyword\n$hyperlink\t"
                            "Hyperlink\n$linkphoto\tLink Photo\n$orgimage\tOriginal Name"),
                          "ID_STATICTEXT2");
  variables->SetFont(wxFont(9, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
  variablesBox->Add(variables, 0, wxALL | wxEXPAND, 5);
  left->Add(BuildSettingsBox(panel), 0, wxALL | wxEXPAND, 5);

  // The preview, its buttons, the format and the variables take the right column, the settings
  // the left one: the two stay within a screen of 600 pixels.
  auto* right = new wxBoxSizer(wxVERTICAL);
  right->Add(Label(panel, ID_STATICTEXT1, _("Preview:"), "ID_STATICTEXT1"), 0, wxLEFT | wxRIGHT | wxTOP, 5);
  // The preview of all records may be the text of a whole diary: a view that draws only the lines in
  // sight takes it at once.
  m_previewText = new ui::LargeTextView(panel, ID_TEXTCTRL1, wxSize(350, 160), "ID_TEXTCTRL1");
  m_previewText->SetFont(wxFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
  right->Add(m_previewText, 1, wxALL | wxEXPAND, 5);

  auto* previewButtons = new wxBoxSizer(wxHORIZONTAL);
  // Empty at the start. It says "Reading the records..." while a background read runs, and is
  // cleared by TakeReadRecords.
  m_previewNote = Label(panel, ID_STATICTEXT7, wxEmptyString, "ID_STATICTEXT7");
  // Room for what it says while the records are read.
  m_previewNote->SetMinSize(wxSize(m_previewNote->GetTextExtent(_("Reading the records...")).x, -1));
  previewButtons->Add(m_previewNote, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  m_preview20Button = ui::NamedButton(panel, ID_BUTTON_20PREVIEW, _("20 Preview"), "ID_BUTTON_20PREVIEW");
  m_preview20Button->SetToolTip(_("Redisplay the data of the last 20."));
  m_previewAllButton = ui::NamedButton(panel, ID_BUTTON_ALLPREVIEW, _("All Preview"), "ID_BUTTON_ALLPREVIEW");
  m_previewAllButton->SetToolTip(_("When you change the date or wrapping, Redisplay all data."));
  previewButtons->Add(m_preview20Button, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  previewButtons->Add(m_previewAllButton, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  right->Add(previewButtons, 0, wxEXPAND, 0);

  // The format beside the list of the variables it may name.
  auto* format = new wxBoxSizer(wxVERTICAL);
  m_formatLabel = Label(panel, ID_STATICTEXT3, _("Format:"), "ID_STATICTEXT3");
  format->Add(m_formatLabel, 0, wxLEFT | wxRIGHT | wxTOP, 5);
  // The chosen format's template, shown for reading: the export writes the format's own template,
  // so a typed change would be taken for one that counts.
  m_templateText = new wxTextCtrl(panel, ID_TEXTCTRL2, wxEmptyString, wxDefaultPosition, wxSize(150, 90),
                                  wxTE_MULTILINE | wxTE_RICH | wxTE_READONLY | wxTE_DONTWRAP | wxHSCROLL | wxVSCROLL,
                                  wxDefaultValidator, "ID_TEXTCTRL2");
  format->Add(m_templateText, 1, wxALL | wxEXPAND, 5);
  auto* formatRow = new wxBoxSizer(wxHORIZONTAL);
  formatRow->Add(format, 1, wxEXPAND, 0);
  formatRow->Add(variablesBox, 0, wxALL | wxEXPAND, 5);
  right->Add(formatRow, 0, wxEXPAND, 0);

  auto* columns = new wxBoxSizer(wxHORIZONTAL);
  columns->Add(left, 0, wxEXPAND, 0);
  columns->Add(right, 1, wxEXPAND, 0);

  // The note has a row of its own: beside the buttons it made the dialog wider than a small screen.
  auto* note = new wxBoxSizer(wxHORIZONTAL);
  // A picture of a corner to show the user that the dialog can be resized.
  auto* resize = ui::ResourceBitmap(panel, ID_STATICBITMAP1, "resize.png", "ID_STATICBITMAP1");
  resize->SetToolTip(_("This dialog can be resized"));
  note->Add(resize, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  m_previewHint = Label(panel, ID_STATICTEXT_INFO,
                        _("Shows the data of the last 20. Click on the \"All preview\" to view all of the data."),
                        "ID_STATICTEXT_INFO");
  note->Add(m_previewHint, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  auto* bottom = new wxBoxSizer(wxHORIZONTAL);
  bottom->AddStretchSpacer(1);
  m_exportButton = ui::NamedButton(panel, ID_BUTTON_OK, _("Export"), "ID_BUTTON_OK");
  bottom->Add(m_exportButton, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  bottom->Add(ui::NamedButton(panel, ID_BUTTON_CANCEL, _("Cancel"), "ID_BUTTON_CANCEL"), 0,
              wxALL | wxALIGN_CENTER_VERTICAL, 5);

  auto* panelSizer = new wxBoxSizer(wxVERTICAL);
  panelSizer->Add(columns, 1, wxEXPAND, 0);
  panelSizer->Add(note, 0, wxEXPAND, 0);
  panelSizer->Add(bottom, 0, wxEXPAND, 0);
  panel->SetSizer(panelSizer);

  auto* dialogSizer = new wxBoxSizer(wxVERTICAL);
  dialogSizer->Add(panel, 1, wxEXPAND, 0);
  // The fitted size becomes the minimum size, so the dialog cannot be shrunk below what its
  // controls need.
  SetSizerAndFit(dialogSizer);
  SetMinSize(GetSize());
  // It opens with room for a long preview; on a smaller screen its show fits it to the screen.
  SetSize(GetSize() + wxSize(0, 460));
}

wxSizer* KestrumExport::BuildSettingsBox(wxWindow* panel) {
  auto* box = new wxStaticBoxSizer(wxVERTICAL, panel, _("Setting"));
  // Two columns: labels on the left, and controls in column 1, which takes any extra width.
  auto* grid = new wxFlexGridSizer(2, 0, 0);
  grid->AddGrowableCol(1);
  grid->Add(Label(panel, ID_STATICTEXT5, _("Format:"), "ID_STATICTEXT5"), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  // The names are compared in English by the writer: catalogues leave them as they are.
  wxArrayString formats;
  // The list shows the translated text, and OnFormatSelected reads that same text back as the
  // format name.
  for (const wxString& name : ExportFormatNames()) formats.Add(wxGetTranslation(name));
  m_formatCombo = DropDownList(panel, ID_COMBOBOX_FORMAT, formats,
                               _("When there are many data it takes longer to process."), "ID_COMBOBOX_FORMAT");
  grid->Add(m_formatCombo, 1, wxALL | wxEXPAND, 5);
  grid->Add(Label(panel, ID_STATICTEXT4, _("Encoding:"), "ID_STATICTEXT4"), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  wxArrayString encodings;
  // OnEncodingSelected compares the chosen text with "UTF8", and any other text selects CP932.
  encodings.Add(_("UTF8"));
  encodings.Add(_("CP932 (Shift-JIS)"));
  m_encodingCombo =
      DropDownList(panel, ID_COMBOBOX_ENCORD, encodings,
                   _("UTF8 encoding is recommended. CP932 does not display many characters, May fail to save."),
                   "ID_COMBOBOX_ENCORD");
  grid->Add(m_encodingCombo, 1, wxALL | wxEXPAND, 5);
  box->Add(grid, 0, wxEXPAND, 0);

  m_imageCheck = new wxCheckBox(panel, ID_CHECKBOX_SaveImage, _("Export images with text"), wxDefaultPosition,
                                wxDefaultSize, 0, wxDefaultValidator, "ID_CHECKBOX_SaveImage");
  box->Add(m_imageCheck, 0, wxALL, 5);
  m_wrapCheck = new wxCheckBox(panel, ID_CHECKBOX_ORI, _("Wrap text"), wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, "ID_CHECKBOX_ORI");
  m_wrapCheck->SetToolTip(_("Wrapping is enabled only the SIMPLE format"));
  box->Add(m_wrapCheck, 0, wxALL, 5);
  auto* widthRow = new wxBoxSizer(wxHORIZONTAL);
  widthRow->AddStretchSpacer(1);
  m_wrapWidthLabel = Label(panel, ID_STATICTEXT6, _("Number of characters:"), "ID_STATICTEXT6");
  widthRow->Add(m_wrapWidthLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  // Runs from 0 to 200 and starts at 50. m_wrapWidth takes its value in Build and after each
  // change.
  m_wrapWidthSpin = new wxSpinCtrl(panel, ID_SPINCTRL_ORI_NUMBER, "50", wxDefaultPosition, wxDefaultSize,
                                   wxSP_ARROW_KEYS, 0, 200, 50, "ID_SPINCTRL_ORI_NUMBER");
  widthRow->Add(m_wrapWidthSpin, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  box->Add(widthRow, 0, wxEXPAND, 0);

  m_dateRangeCheck = new wxCheckBox(panel, ID_CHECKBOX_FIND, _("Specifying the date"), wxDefaultPosition,
                                    wxDefaultSize, 0, wxDefaultValidator, "ID_CHECKBOX_FIND");
  box->Add(m_dateRangeCheck, 0, wxALL, 5);

  auto* startRow = new wxBoxSizer(wxHORIZONTAL);
  m_startDateLabel = Label(panel, ID_STATICTEXT_FINDSTARTTEXT, _("Start date:"), "ID_STATICTEXT_FINDSTARTTEXT");
  m_startDateText = new wxTextCtrl(panel, ID_TEXTCTRL_FINDSTART, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                   wxDefaultValidator, "ID_TEXTCTRL_FINDSTART");
  m_startDateText->SetToolTip(_("Input 2010/01/01 (January is 01) "));
  m_startCalendarButton = ui::PictureButton(panel, ID_BITMAPBUTTON_FINDSTART, "sys_calendar.png",
                                            "ID_BITMAPBUTTON_FINDSTART", _("Enter the date"));
  m_startClearButton =
      ui::PictureButton(panel, ID_BITMAPBUTTON_STARTCLEAR, "mini_clear.png", "ID_BITMAPBUTTON_STARTCLEAR", _("Clear"));
  auto* endRow = new wxBoxSizer(wxHORIZONTAL);
  m_endDateLabel = Label(panel, ID_STATICTEXT_FINDENDTEXT, _("End date:"), "ID_STATICTEXT_FINDENDTEXT");
  m_endDateText = new wxTextCtrl(panel, ID_TEXTCTRL_FINDEND, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                 wxDefaultValidator, "ID_TEXTCTRL_FINDEND");
  m_endCalendarButton = ui::PictureButton(panel, ID_BITMAPBUTTON_FINDEND, "sys_calendar.png", "ID_BITMAPBUTTON_FINDEND",
                                          _("Enter the date"));
  m_endClearButton =
      ui::PictureButton(panel, ID_BITMAPBUTTON_ENDCLEAR, "mini_clear.png", "ID_BITMAPBUTTON_ENDCLEAR", _("Clear"));
  // The end's calendar button is made the default last, so it keeps that role.
  m_startCalendarButton->SetDefault();
  // With the end's calendar button as the default, pressing Enter in the dialog opens the end
  // date's calendar.
  m_endCalendarButton->SetDefault();
  // Each row holds the label, a stretching text field and two small buttons, and is added to the
  // box. Rows appear in the order of the calls, so the start date sits above the end date.
  auto addDateRow = [box](wxBoxSizer* row, wxWindow* label, wxWindow* text, wxWindow* calendar, wxWindow* clear) {
    row->Add(label, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    row->Add(text, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    row->Add(calendar, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    row->Add(clear, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    box->Add(row, 0, wxEXPAND, 0);
  };
  addDateRow(startRow, m_startDateLabel, m_startDateText, m_startCalendarButton, m_startClearButton);
  addDateRow(endRow, m_endDateLabel, m_endDateText, m_endCalendarButton, m_endClearButton);

  m_returnCheck = new wxCheckBox(panel, ID_CHECKBOX1, _("Output carriage return as a string."), wxDefaultPosition,
                                 wxDefaultSize, 0, wxDefaultValidator, "ID_CHECKBOX1");
  box->Add(m_returnCheck, 0, wxALL, 5);
  m_returnText = new wxTextCtrl(panel, ID_TEXTCTRL3, kDefaultReturnText, wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, "ID_TEXTCTRL3");
  box->Add(m_returnText, 0, wxALL | wxEXPAND, 5);
  return box;
}

void KestrumExport::BindHandlers() {
  // Each event is matched by the ID of its control, so a control created under another ID would
  // reach no handler.
  Bind(wxEVT_COMBOBOX, &KestrumExport::OnFormatSelected, this, ID_COMBOBOX_FORMAT);
  Bind(wxEVT_COMBOBOX, &KestrumExport::OnEncodingSelected, this, ID_COMBOBOX_ENCORD);
  Bind(wxEVT_CHECKBOX, &KestrumExport::OnWrapClicked, this, ID_CHECKBOX_ORI);
  Bind(wxEVT_SPINCTRL, &KestrumExport::OnWrapWidthChanged, this, ID_SPINCTRL_ORI_NUMBER);
  Bind(wxEVT_CHECKBOX, &KestrumExport::OnDateRangeClicked, this, ID_CHECKBOX_FIND);
  Bind(wxEVT_BUTTON, &KestrumExport::OnStartDateCalendar, this, ID_BITMAPBUTTON_FINDSTART);
  Bind(wxEVT_BUTTON, &KestrumExport::OnClearStartDate, this, ID_BITMAPBUTTON_STARTCLEAR);
  Bind(wxEVT_BUTTON, &KestrumExport::OnEndDateCalendar, this, ID_BITMAPBUTTON_FINDEND);
  Bind(wxEVT_BUTTON, &KestrumExport::OnClearEndDate, this, ID_BITMAPBUTTON_ENDCLEAR);
  Bind(wxEVT_CHECKBOX, &KestrumExport::OnCarriageReturnClicked, this, ID_CHECKBOX1);
  Bind(wxEVT_BUTTON, &KestrumExport::OnPreview20, this, ID_BUTTON_20PREVIEW);
  Bind(wxEVT_BUTTON, &KestrumExport::OnAllPreview, this, ID_BUTTON_ALLPREVIEW);
  Bind(wxEVT_BUTTON, &KestrumExport::OnOK, this, ID_BUTTON_OK);
  Bind(wxEVT_BUTTON, &KestrumExport::OnCancel, this, ID_BUTTON_CANCEL);
}

// ---- the writer over the dialog's choices

ExportOptions KestrumExport::Options() const {
  // Format, encoding and wrapping come from members kept by the handlers. The return marker and
  // image choices are read from their controls at the moment of the call.
  ExportOptions options;
  options.formatName = m_formatName;
  options.encoding = m_encoding;
  options.wrap = m_wrap;
  options.wrapWidth = m_wrapWidth;
  options.returnCheck = m_returnCheck->GetValue();
  options.returnText = m_returnText->GetValue();
  options.imageCheck = m_imageCheck->GetValue();
  return options;
}

// The :: qualifier calls the free function of the same name, not this member.
wxString KestrumExport::GetFormatTemplate(const wxString& formatName) const { return ::GetFormatTemplate(formatName); }

// The preview passes an empty output path, and only the save passes a real file path.
wxString KestrumExport::BuildExportText(const wxArrayString& records, const wxString& outputPath) const {
  return ::BuildExportText(Options(), records, outputPath);
}

bool KestrumExport::SaveExport(const wxString& outputPath) {
  // The records of the date range are collected on the worker too.
  const ExportOutcome outcome = SaveExportInBackground(this, Options(), m_allRecords, DateRange(), outputPath);
  // If the save was cancelled the method returns false, so the dialog stays open, and the message
  // names the path that was not written.
  if (outcome.cancelled) {
    ui::ShowMessage(ExportCancelledText(outputPath), this, _("Export"));
    return false;
  }
  if (!outcome.written) {
    // If the file was not written the method also returns false, and this message is shown with no
    // parent window.
    ui::ShowMessage(ExportFailedText(), nullptr, _("Export error"));
    return false;
  }
  const wxString problems = ExportProblemsText(outcome);
  // Problems met during the save are reported, but the file was written, so the method still
  // returns true.
  if (!problems.empty()) ui::ShowMessage(problems, this);
  return true;
}

// ---- the records and the preview

ExportDateRange KestrumExport::DateRange() const {
  // The check box state and the two date texts are passed exactly as typed; the code that uses
  // them reads the dates.
  return {m_dateRangeCheck->GetValue(), m_startDateText->GetValue(), m_endDateText->GetValue()};
}

// m_records is always reset to the full list first. The method returns true only when a date range
// was applied, so with the range off m_records is the whole list.
bool KestrumExport::CollectRecords() {
  m_records = m_allRecords;
  if (!m_dateRangeCheck->GetValue()) return false;
  m_records = RecordsInDateRange(m_index, m_records, m_startDateText->GetValue(), m_endDateText->GetValue());
  return true;
}

void KestrumExport::Preview(const wxString& which) {
  // The 20 preview, and any list of up to 1000 records, is built here on the window's thread. An
  // "ALL" preview of, say, 1500 records is built in the background instead.
  if (which == "20" || m_allRecords.size() <= kRecordsPreviewedAtOnce) {
    // Without a date range the records are taken from the list handed in: a copy of a long diary's
    // records costs about as much as building its text.
    size_t collected = m_allRecords.size();
    if (m_dateRangeCheck->GetValue()) {
      CollectRecords();
      collected = m_records.size();
      // The count is taken before CutToPreview, so the hint can show how many are shown against
      // how many the range holds.
      CutToPreview(m_records, which);
    } else {
      m_records = PreviewRecords(m_allRecords, which);
    }
    m_previewText->SetText(BuildExportText(m_records, wxEmptyString));
    ShowPreviewHint(m_records.size(), collected);
    return;
  }
  // A cancelled preview leaves the one shown before, and the line that tells it.
  ui::LinedText text;
  size_t collected = 0;
  // This call returns false when the user cancelled.
  if (!BuildPreviewInBackground(this, Options(), m_allRecords, DateRange(), text, collected)) return;
  m_previewText->SetText(text);
  // An "ALL" preview shows every record collected, so both counts passed to the hint are the same.
  ShowPreviewHint(collected, collected);
}

// The hint is built from the count of records shown and the count collected.
void KestrumExport::ShowPreviewHint(size_t shown, size_t collected) {
  m_previewHint->SetLabel(PreviewHintText(shown, collected));
  // The hint's text changes length, so the panel is laid out again to fit it.
  m_previewHint->GetParent()->Layout();
}

// ---- enabling

void KestrumExport::EnableWrapControls(bool allowed) {
  // The width spin and its label are enabled only when wrapping is both allowed and turned on.
  m_wrapCheck->Enable(allowed);
  m_wrapWidthSpin->Enable(allowed && m_wrap);
  m_wrapWidthLabel->Enable(allowed && m_wrap);
  m_formatLabel->SetLabel(_("Format:"));
}

void KestrumExport::EnableDateControls(bool enabled) {
  // Toggles only the controls. The range itself is read from the check box whenever a preview or a
  // save runs.
  for (wxWindow* control : std::initializer_list<wxWindow*>{
           m_startDateLabel, m_startDateText, m_startCalendarButton, m_startClearButton, m_endDateLabel, m_endDateText,
           m_endCalendarButton, m_endClearButton})
    control->Enable(enabled);
}

// ---- handlers

void KestrumExport::OnFormatSelected(wxCommandEvent&) {
  m_formatName = m_formatCombo->GetValue();
  const wxString layout = GetFormatTemplate(m_formatName);
  // Only formats whose name holds "Simple" keep wrapping. Any other format clears the check box
  // and m_wrap, so the options from then on carry no wrapping.
  if (m_formatName.Contains("Simple")) {
    EnableWrapControls(true);
  } else {
    m_wrapCheck->SetValue(false);
    m_wrap = false;
    EnableWrapControls(false);
  }
  // For the "Tavimor-Format" format the return marker is switched off and cannot be changed, so
  // Options() reports returnCheck as false.
  const bool native = m_formatName.Contains("Tavimor-Format");
  if (native) m_returnCheck->SetValue(false);
  m_returnCheck->Enable(!native);
  m_returnText->Enable(!native);
  m_templateText->ChangeValue(layout);
  Preview("20");
}

void KestrumExport::OnEncodingSelected(wxCommandEvent&) {
  // Only the exact text "UTF8" keeps UTF8; any other selection is stored as CP932.
  m_encoding = m_encodingCombo->GetValue() == "UTF8" ? "UTF8" : "CP932";
}

void KestrumExport::OnWrapClicked(wxCommandEvent& event) {
  // The value comes from the event rather than the control. The preview is then rebuilt with the
  // new setting.
  m_wrap = event.IsChecked();
  m_wrapWidthSpin->Enable(m_wrap);
  m_wrapWidthLabel->Enable(m_wrap);
  Preview("20");
}

// A new width does not rebuild the preview. It takes effect at the next preview or the save.
void KestrumExport::OnWrapWidthChanged(wxSpinEvent& event) { m_wrapWidth = event.GetPosition(); }

// Checking or unchecking the range does not rebuild the preview either.
void KestrumExport::OnDateRangeClicked(wxCommandEvent& event) { EnableDateControls(event.IsChecked()); }

// The picked date is written into the start text field.
void KestrumExport::OnStartDateCalendar(wxCommandEvent&) { PickCalendarDate(this, m_startDateText); }

void KestrumExport::OnClearStartDate(wxCommandEvent&) { m_startDateText->Clear(); }

void KestrumExport::OnEndDateCalendar(wxCommandEvent&) { PickCalendarDate(this, m_endDateText); }

void KestrumExport::OnClearEndDate(wxCommandEvent&) { m_endDateText->Clear(); }

// The marker text field can be edited only while the check box is ticked. The preview is rebuilt
// with the new setting.
void KestrumExport::OnCarriageReturnClicked(wxCommandEvent& event) {
  m_returnText->Enable(event.IsChecked());
  Preview("20");
}

// Does nothing until the records have been read.
void KestrumExport::OnPreview20(wxCommandEvent&) {
  if (RecordsRead()) Preview("20");
}

void KestrumExport::OnAllPreview(wxCommandEvent&) {
  if (RecordsRead()) Preview("ALL");
}

void KestrumExport::OnOK(wxCommandEvent&) {
  if (!RecordsRead()) return;
  // Nothing would be written: no file name is asked for, and the message says why. Without a date
  // range the records handed in are looked at as they stand, not copied.
  if (m_dateRangeCheck->GetValue() ? (CollectRecords(), m_records.empty()) : m_allRecords.empty()) {
    // The condition above calls CollectRecords first, through the comma operator, so m_records
    // holds the records in the range. An empty diary gets the first message even when a range is
    // set; otherwise the range matched nothing, say none of 300 records.
    ui::ShowMessage(m_allRecords.empty() ? _("There is no record to export.")
                                         : _("No record lies within the chosen dates: there is nothing to export."),
                    this, _("Export error"));
    return;
  }
  // The dialog starts in the working folder, with the format's own file type listed first.
  wxFileDialog chooser(this, _("A directory and file name to save"), "./", wxEmptyString, SaveFileTypes(m_formatName),
                       wxFD_SAVE, wxDefaultPosition, wxDefaultSize, "filedlg");
  // Closing the file chooser without a path leaves the export dialog open.
  if (chooser.ShowModal() != wxID_OK) return;
  // A cancelled or failed save also leaves the dialog open, so the user can try again.
  if (!SaveExport(chooser.GetPath())) return;
  // Set before Close, so the flag already holds when the dialog is closed.
  m_exported = true;
  // Close(false) sends a close event that a handler may refuse.
  Close(false);
}

// Closes without setting m_exported, which is still false unless an earlier save succeeded.
void KestrumExport::OnCancel(wxCommandEvent&) { Close(false); }

/*
 * A modal dialog that edits one design and the user's list of designs. m_current holds the design
 * being edited, the grid holds the list read from the design file, and ShowPreview rebuilds the
 * preview from the controls after each change. m_storedRecord and m_savedRows record the last
 * stored state of the fields and of the list. Unstored compares the controls and the grid against
 * them, and MayGoOn asks before a design is loaded or the dialog closes. m_fieldsRow tracks which
 * grid row the fields belong to. SaveFile writes the grid to the design file, and "Current
 * setting" writes the design into the settings and sets m_changed.
 */
#include "design/P_DesignEditer.h"

#include "engine/Paths.h"
#include "grid/ColumnFit.h"
#include "render/Design.h"
#include "render/HtmlWindow.h"
#include "ui/Buttons.h"
#include "ui/ColourChoice.h"
#include "ui/DialogKeys.h"
#include "ui/Messages.h"
#include "ui/FileFilters.h"
#include "ui/SettingsDialog.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/datetime.h>
#include <wx/filedlg.h>
#include <wx/grid.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/wrapsizer.h>

#include <algorithm>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using design::DesignRecord;
using design::Field;

namespace {

// Handlers are bound to the control objects themselves, so these ids only have to be distinct,
// which wxNewId gives at start-up.
const wxWindowID ID_PANEL1 = wxNewId();
const wxWindowID ID_HTMLWINDOW1 = wxNewId();
const wxWindowID ID_GRID_DESIGN = wxNewId();
const wxWindowID ID_BUTTON_DB_UPDATE = wxNewId();
const wxWindowID ID_BUTTON_DB_NEWSAVE = wxNewId();
const wxWindowID ID_BUTTON_DB_DEL = wxNewId();
const wxWindowID ID_STATICTEXT7 = wxNewId();
const wxWindowID ID_TEXTCTRL_THEMA = wxNewId();
const wxWindowID ID_RADIOBUTTON3 = wxNewId();
const wxWindowID ID_RADIOBUTTON4 = wxNewId();
const wxWindowID ID_RADIOBUTTON5 = wxNewId();
const wxWindowID ID_STATICTEXT9 = wxNewId();
const wxWindowID ID_TEXTCTRL2 = wxNewId();
const wxWindowID ID_BITMAPBUTTON3 = wxNewId();
const wxWindowID ID_BITMAPBUTTON4 = wxNewId();
const wxWindowID ID_CHECKBOX1 = wxNewId();
const wxWindowID ID_STATICTEXT1 = wxNewId();
const wxWindowID ID_TEXTCTRL_TOPIMAGE = wxNewId();
const wxWindowID ID_BITMAPBUTTON7 = wxNewId();
const wxWindowID ID_BITMAPBUTTON9 = wxNewId();
const wxWindowID ID_STATICTEXT2 = wxNewId();
const wxWindowID ID_TEXTCTRL_BUTTOMIMAGE = wxNewId();
const wxWindowID ID_BITMAPBUTTON8 = wxNewId();
const wxWindowID ID_BITMAPBUTTON10 = wxNewId();
const wxWindowID ID_STATICTEXT14 = wxNewId();
const wxWindowID ID_TEXTCTRL5 = wxNewId();
const wxWindowID ID_BITMAPBUTTON11 = wxNewId();
const wxWindowID ID_RADIOBUTTON1 = wxNewId();
const wxWindowID ID_RADIOBUTTON2 = wxNewId();
const wxWindowID ID_STATICTEXT8 = wxNewId();
const wxWindowID ID_TEXTCTRL1 = wxNewId();
const wxWindowID ID_BITMAPBUTTON1 = wxNewId();
const wxWindowID ID_BITMAPBUTTON2 = wxNewId();
const wxWindowID ID_STATICTEXT3 = wxNewId();
const wxWindowID ID_TEXTCTRL_COLOR = wxNewId();
const wxWindowID ID_BITMAPBUTTON6 = wxNewId();
const wxWindowID ID_STATICTEXT10 = wxNewId();
const wxWindowID ID_TEXTCTRL3 = wxNewId();
const wxWindowID ID_BITMAPBUTTON5 = wxNewId();
const wxWindowID ID_BUTTON2 = wxNewId();
const wxWindowID ID_CHOICE_DESIGN = wxNewId();
const wxWindowID ID_BUTTON_PREVIEW = wxNewId();
const wxWindowID ID_BUTTON_CANCEL = wxNewId();
const wxWindowID ID_BUTTON1 = wxNewId();
const wxWindowID ID_BUTTON_SAVE = wxNewId();

// Used with a 5 pixel border: spacing on every side and vertical centring within a horizontal row.
const int kFlags = wxALL | wxALIGN_CENTER_VERTICAL;

wxStaticText* Label(wxWindow* parent, wxWindowID id, const wxString& text, const char* name) {
  return new wxStaticText(parent, id, text, wxDefaultPosition, wxDefaultSize, 0, name);
}

// A width of -1 keeps the toolkit's default width; only the theme field asks for 180.
wxTextCtrl* TextField(wxWindow* parent, wxWindowID id, const char* name, int width = -1) {
  return new wxTextCtrl(parent, id, wxEmptyString, wxDefaultPosition, wxSize(width, -1), 0, wxDefaultValidator,
                        name);
}

// Pass wxRB_GROUP to the first radio of a box, so that the separator and background choices form
// two groups rather than one.
wxRadioButton* Radio(wxWindow* parent, wxWindowID id, const wxString& label, const char* name, long style = 0) {
  return new wxRadioButton(parent, id, label, wxDefaultPosition, wxDefaultSize, style, wxDefaultValidator, name);
}

// A row of a label, a field that stretches and the buttons after it.
wxBoxSizer* FieldRow(wxWindow* label, wxWindow* field, std::initializer_list<wxWindow*> buttons) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(label, 0, kFlags, 5);
  // Proportion 1 gives the text field the width that the label and buttons leave over.
  row->Add(field, 1, kFlags, 5);
  for (wxWindow* button : buttons) row->Add(button, 0, kFlags, 5);
  return row;
}

// The Apply*State methods use this to grey out the controls of an option that is not chosen.
void EnableAll(std::initializer_list<wxWindow*> windows, bool enable) {
  for (wxWindow* window : windows) window->Enable(enable);
}

}  // namespace

P_DesignEditer::P_DesignEditer(wxWindow* parent, wxWindowID, const wxPoint&, const wxSize&) {
  // The id, position and size passed in are ignored; the dialog is always created with wxID_ANY
  // and its fitted size.
  Create(parent, wxID_ANY, _("Design editor"), wxDefaultPosition, wxDefaultSize,
         wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER, "wxID_ANY");
  ui::CloseOnEscape(this);
  BuildControls();
  // BindHandlers reads the control pointers that BuildControls sets, so it must come second.
  BindHandlers();

  // The picture chooser starts in the working folder and then in the folder of the last picture
  // picked.
  m_imageDir = "./";
  // No grid row is selected yet, so override and delete have nothing to act on.
  EnableRowButtons(false);
  // The starting design uses a line separator, no decoration and a colour background; the Apply
  // calls below set the radios, the check box and the enabled controls to match.
  m_current = DesignRecord();
  m_current[Design::kSeparator] = "HR";
  m_current[Design::kDecoration] = "NO";
  m_current[Design::kBack] = "COLOR";
  ApplySeparatorState();
  ApplyDecorationState();
  ApplyBackgroundState();
  // The colour fields are filled in the controls only; ShowPreview below copies them into
  // m_current through RefreshRecordFromControls.
  m_decoColourText->SetValue("#FFFFFF");
  m_backColourText->SetValue("#FFFFFF");
  m_fontColourText->SetValue("#000000");

  m_builtinDesigns = m_index.LoadBuiltinDesigns();
  // The choice already holds the default entry at index 0, so built-in design i becomes entry i +
  // 1, named by the token at index 1 of its line.
  for (const wxString& line : m_builtinDesigns) m_designChoice->Append(m_index.GetToken(line, ",", 1));
  // This also sets m_listReadable and the m_savedRows baseline.
  FillDesignGrid();
  ShowPreview();
  // Taken after ShowPreview has read the controls back, so a fresh editor counts as unchanged.
  // m_changed becomes true only when "Current setting" stores the design, and the opener returns
  // it.
  m_storedRecord = m_current;
  m_changed = false;
}

P_DesignEditer::~P_DesignEditer() = default;

// ---- building ----

void P_DesignEditer::BuildControls() {
  m_panel = new wxPanel(this, ID_PANEL1, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL1");
  auto* panelSizer = new wxBoxSizer(wxVERTICAL);
  auto* columns = new wxBoxSizer(wxHORIZONTAL);

  auto* left = new wxBoxSizer(wxVERTICAL);
  m_preview = new HtmlWindow(m_panel, ID_HTMLWINDOW1, wxDefaultPosition, wxDefaultSize,
                             wxHW_SCROLLBAR_AUTO | wxBORDER_SUNKEN, "ID_HTMLWINDOW1");
  left->Add(m_preview, 3, wxALL | wxEXPAND, 5);
  auto* database = new wxStaticBoxSizer(wxVERTICAL, m_panel, _("Database of the Design"));
  wxStaticBox* databaseBox = database->GetStaticBox();
  m_grid = new wxGrid(databaseBox, ID_GRID_DESIGN, wxDefaultPosition, wxSize(400, 200), wxWANTS_CHARS,
                      "ID_GRID_DESIGN");
  // The ten starting rows are only a placeholder; FillDesignGrid deletes them and adds one row per
  // line of the list.
  m_grid->CreateGrid(10, Design::kFieldCount);
  m_grid->EnableEditing(true);
  m_grid->EnableGridLines(true);
  m_grid->SetDefaultCellFont(m_grid->GetFont());
  m_grid->SetDefaultCellTextColour(m_grid->GetForegroundColour());
  database->Add(m_grid, 1, wxALL | wxEXPAND, 5);
  m_overrideButton = ui::NamedButton(databaseBox, ID_BUTTON_DB_UPDATE, _("Override on DB"), "ID_BUTTON_DB_UPDATE");
  m_saveInDbButton = ui::NamedButton(databaseBox, ID_BUTTON_DB_NEWSAVE, _("Save in DB"), "ID_BUTTON_DB_NEWSAVE");
  m_deleteButton = ui::NamedButton(databaseBox, ID_BUTTON_DB_DEL, _("Delete from DB"), "ID_BUTTON_DB_DEL");
  // They wrap onto a second row where the column is narrower than the row.
  auto* databaseButtons = new wxWrapSizer(wxHORIZONTAL);
  // The spacer pushes the three buttons to the right end of the box.
  databaseButtons->AddStretchSpacer(1);
  for (wxWindow* button : {m_overrideButton, m_saveInDbButton, m_deleteButton})
    databaseButtons->Add(button, 0, kFlags, 5);
  database->Add(databaseButtons, 0, wxEXPAND, 0);
  left->Add(database, 4, wxALL | wxEXPAND, 5);
  columns->Add(left, 1, wxEXPAND, 0);
  // The editor's boxes scroll where the screen is too low for them all.
  auto* editorPane = new wxScrolledWindow(m_panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL,
                                          "ID_SCROLLEDWINDOW_EDITOR");
  editorPane->SetSizer(BuildEditorColumn(editorPane));
  editorPane->SetScrollRate(0, 10);
  // The full height of the editor column, taken before the pane is limited to 200 pixels; the
  // dialog height at the end uses it.
  const wxSize editorSize = editorPane->GetSizer()->GetMinSize();
  // Room for the scroll bar beside the boxes (the toolkit's metric may be below its drawn width).
  editorPane->SetMinSize(wxSize(editorSize.x + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, editorPane) + 8, 200));
  // Proportion 0 keeps the editor column at its own width; any extra width goes to the preview and
  // the grid.
  columns->Add(editorPane, 0, wxEXPAND, 0);
  panelSizer->Add(columns, 1, wxEXPAND, 0);

  // The buttons wrap onto a second row where the dialog is narrower than the row.
  auto* bottom = new wxWrapSizer(wxHORIZONTAL);
  m_currentSettingButton = ui::NamedButton(m_panel, ID_BUTTON2, _("Current setting"), "ID_BUTTON2");
  m_designChoice = new wxChoice(m_panel, ID_CHOICE_DESIGN, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                                wxDefaultValidator, "ID_CHOICE_DESIGN");
  // Entry 0 matches no built-in design name, so choosing it loads nothing; double-clicking a grid
  // row returns the choice to it.
  m_designChoice->Append(_("Default Setting of the Design"));
  m_designChoice->SetSelection(0);
  m_previewButton = ui::NamedButton(m_panel, ID_BUTTON_PREVIEW, _("Reflash preview"), "ID_BUTTON_PREVIEW");
  m_cancelButton = ui::NamedButton(m_panel, ID_BUTTON_CANCEL, _("Cancel"), "ID_BUTTON_CANCEL");
  m_saveFileButton = ui::NamedButton(m_panel, ID_BUTTON1, _("Save file"), "ID_BUTTON1");
  m_saveAndCloseButton = ui::NamedButton(m_panel, ID_BUTTON_SAVE, _("Save file and Close"), "ID_BUTTON_SAVE");
  bottom->Add(m_currentSettingButton, 0, kFlags, 5);
  bottom->AddStretchSpacer(1);
  bottom->Add(m_designChoice, 0, kFlags, 5);
  bottom->Add(m_previewButton, 0, kFlags, 5);
  bottom->AddStretchSpacer(1);
  for (wxWindow* button : {m_cancelButton, m_saveFileButton, m_saveAndCloseButton})
    bottom->Add(button, 0, kFlags, 5);
  panelSizer->Add(bottom, 0, wxALL | wxEXPAND, 5);
  m_panel->SetSizer(panelSizer);

  auto* dialogSizer = new wxBoxSizer(wxVERTICAL);
  dialogSizer->Add(m_panel, 1, wxEXPAND, 0);
  // This fits the dialog to its minimum size, where the editor pane asks for only 200 pixels of
  // height.
  SetSizerAndFit(dialogSizer);
  // It opens as tall as the editor's boxes ask; on a lower screen its show fits it to the screen.
  SetSize(wxSize(GetSize().x, std::max(GetSize().y, GetSize().y - 200 + editorSize.y)));
}

wxSizer* P_DesignEditer::BuildEditorColumn(wxWindow* panel) {
  auto* editor = new wxBoxSizer(wxVERTICAL);

  auto* themeBox = new wxStaticBoxSizer(wxHORIZONTAL, panel, _("Theme"));
  wxStaticBox* theme = themeBox->GetStaticBox();
  themeBox->Add(Label(theme, ID_STATICTEXT7, _("Theme:"), "ID_STATICTEXT7"), 0, kFlags, 5);
  m_themeText = TextField(theme, ID_TEXTCTRL_THEMA, "ID_TEXTCTRL_THEMA", 180);
  themeBox->Add(m_themeText, 0, kFlags, 5);
  editor->Add(themeBox, 0, wxALL | wxEXPAND, 5);

  auto* separatorBox = new wxStaticBoxSizer(wxVERTICAL, panel, _("Separator"));
  wxStaticBox* separator = separatorBox->GetStaticBox();
  // wxRB_GROUP starts the separator group; the background radios start their own group below, so
  // choosing in one box leaves the other as it is.
  m_separatorLineRadio =
      Radio(separator, ID_RADIOBUTTON3, _("Using the separator line"), "ID_RADIOBUTTON3", wxRB_GROUP);
  m_separatorImageRadio = Radio(separator, ID_RADIOBUTTON4, _("Using the separator image"), "ID_RADIOBUTTON4");
  m_noSeparatorRadio = Radio(separator, ID_RADIOBUTTON5, _("Do not use separators"), "ID_RADIOBUTTON5");
  for (wxWindow* radio : {m_separatorLineRadio, m_separatorImageRadio, m_noSeparatorRadio})
    separatorBox->Add(radio, 0, wxALL, 5);
  m_separatorImageLabel = Label(separator, ID_STATICTEXT9, _("Separator image:"), "ID_STATICTEXT9");
  m_separatorImageText = TextField(separator, ID_TEXTCTRL2, "ID_TEXTCTRL2");
  m_separatorImageOpen = ui::PictureButton(separator, ID_BITMAPBUTTON3, "mini_fileopen.png", "ID_BITMAPBUTTON3");
  m_separatorImageClear = ui::PictureButton(separator, ID_BITMAPBUTTON4, "mini_clear.png", "ID_BITMAPBUTTON4");
  separatorBox->Add(FieldRow(m_separatorImageLabel, m_separatorImageText,
                             {m_separatorImageOpen, m_separatorImageClear}),
                    0, wxEXPAND, 0);
  editor->Add(separatorBox, 0, wxALL | wxEXPAND, 5);

  auto* decorationBox = new wxStaticBoxSizer(wxVERTICAL, panel, _("Decorative picture"));
  wxStaticBox* decoration = decorationBox->GetStaticBox();
  // Turning it off disables all eleven controls of this box, the colour included (see
  // ApplyDecorationState).
  m_decorationCheck = new wxCheckBox(decoration, ID_CHECKBOX1, _("Using the decorative images"),
                                     wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "ID_CHECKBOX1");
  decorationBox->Add(m_decorationCheck, 0, wxALL, 5);
  m_topImageLabel = Label(decoration, ID_STATICTEXT1, _("Decorative top picture:"), "ID_STATICTEXT1");
  m_topImageText = TextField(decoration, ID_TEXTCTRL_TOPIMAGE, "ID_TEXTCTRL_TOPIMAGE");
  m_topImageOpen = ui::PictureButton(decoration, ID_BITMAPBUTTON7, "mini_fileopen.png", "ID_BITMAPBUTTON7");
  m_topImageClear = ui::PictureButton(decoration, ID_BITMAPBUTTON9, "mini_clear.png", "ID_BITMAPBUTTON9");
  decorationBox->Add(FieldRow(m_topImageLabel, m_topImageText, {m_topImageOpen, m_topImageClear}), 0, wxEXPAND, 0);
  m_bottomImageLabel = Label(decoration, ID_STATICTEXT2, _("Decorative below picture:"), "ID_STATICTEXT2");
  m_bottomImageText = TextField(decoration, ID_TEXTCTRL_BUTTOMIMAGE, "ID_TEXTCTRL_BUTTOMIMAGE");
  m_bottomImageOpen = ui::PictureButton(decoration, ID_BITMAPBUTTON8, "mini_fileopen.png", "ID_BITMAPBUTTON8");
  m_bottomImageClear = ui::PictureButton(decoration, ID_BITMAPBUTTON10, "mini_clear.png", "ID_BITMAPBUTTON10");
  decorationBox->Add(FieldRow(m_bottomImageLabel, m_bottomImageText, {m_bottomImageOpen, m_bottomImageClear}), 0,
                     wxEXPAND, 0);
  m_decoColourLabel = Label(decoration, ID_STATICTEXT14, _("Color code:"), "ID_STATICTEXT14");
  m_decoColourText = TextField(decoration, ID_TEXTCTRL5, "ID_TEXTCTRL5");
  m_decoColourButton = ui::PictureButton(decoration, ID_BITMAPBUTTON11, "sys_color_open.png", "ID_BITMAPBUTTON11");
  decorationBox->Add(FieldRow(m_decoColourLabel, m_decoColourText, {m_decoColourButton}), 0, wxEXPAND, 0);
  editor->Add(decorationBox, 0, wxALL | wxEXPAND, 5);

  auto* backgroundBox = new wxStaticBoxSizer(wxVERTICAL, panel, _("Background"));
  wxStaticBox* background = backgroundBox->GetStaticBox();
  m_backColourRadio = Radio(background, ID_RADIOBUTTON1, _("The color displayed in"), "ID_RADIOBUTTON1", wxRB_GROUP);
  m_backImageRadio = Radio(background, ID_RADIOBUTTON2, _("The image displayed in"), "ID_RADIOBUTTON2");
  backgroundBox->Add(m_backColourRadio, 0, wxALL, 5);
  backgroundBox->Add(m_backImageRadio, 0, wxALL, 5);
  m_backImageLabel = Label(background, ID_STATICTEXT8, _("Background image:"), "ID_STATICTEXT8");
  m_backImageText = TextField(background, ID_TEXTCTRL1, "ID_TEXTCTRL1");
  m_backImageOpen = ui::PictureButton(background, ID_BITMAPBUTTON1, "mini_fileopen.png", "ID_BITMAPBUTTON1");
  m_backImageClear = ui::PictureButton(background, ID_BITMAPBUTTON2, "mini_clear.png", "ID_BITMAPBUTTON2");
  backgroundBox->Add(FieldRow(m_backImageLabel, m_backImageText, {m_backImageOpen, m_backImageClear}), 0, wxEXPAND,
                     0);
  m_backColourLabel = Label(background, ID_STATICTEXT3, _("Color code:"), "ID_STATICTEXT3");
  m_backColourText = TextField(background, ID_TEXTCTRL_COLOR, "ID_TEXTCTRL_COLOR");
  m_backColourButton = ui::PictureButton(background, ID_BITMAPBUTTON6, "sys_color_open.png", "ID_BITMAPBUTTON6");
  backgroundBox->Add(FieldRow(m_backColourLabel, m_backColourText, {m_backColourButton}), 0, wxEXPAND, 0);
  editor->Add(backgroundBox, 0, wxALL | wxEXPAND, 5);

  auto* fontBox = new wxStaticBoxSizer(wxVERTICAL, panel, _("Font color"));
  wxStaticBox* font = fontBox->GetStaticBox();
  m_fontColourLabel = Label(font, ID_STATICTEXT10, _("Color code:"), "ID_STATICTEXT10");
  m_fontColourText = TextField(font, ID_TEXTCTRL3, "ID_TEXTCTRL3");
  m_fontColourButton = ui::PictureButton(font, ID_BITMAPBUTTON5, "sys_color_open.png", "ID_BITMAPBUTTON5");
  fontBox->Add(FieldRow(m_fontColourLabel, m_fontColourText, {m_fontColourButton}), 0, wxEXPAND, 0);
  editor->Add(fontBox, 0, wxALL | wxEXPAND, 5);
  return editor;
}

void P_DesignEditer::BindHandlers() {
  using Handler = void (P_DesignEditer::*)(wxCommandEvent&);
  // Each entry binds one control's command event to a member handler called on this dialog.
  const struct {
    wxWindow* control;
    wxEventTypeTag<wxCommandEvent> type;
    Handler handler;
  } commands[] = {
      {m_overrideButton, wxEVT_BUTTON, &P_DesignEditer::OnOverrideOnDb},
      {m_saveInDbButton, wxEVT_BUTTON, &P_DesignEditer::OnSaveInDb},
      {m_deleteButton, wxEVT_BUTTON, &P_DesignEditer::OnDeleteFromDb},
      {m_separatorLineRadio, wxEVT_RADIOBUTTON, &P_DesignEditer::OnSeparatorLine},
      {m_separatorImageRadio, wxEVT_RADIOBUTTON, &P_DesignEditer::OnSeparatorImage},
      {m_noSeparatorRadio, wxEVT_RADIOBUTTON, &P_DesignEditer::OnNoSeparator},
      {m_separatorImageOpen, wxEVT_BUTTON, &P_DesignEditer::OnOpenSeparatorImage},
      {m_separatorImageClear, wxEVT_BUTTON, &P_DesignEditer::OnClearSeparatorImage},
      {m_decorationCheck, wxEVT_CHECKBOX, &P_DesignEditer::OnDecorationCheck},
      {m_topImageOpen, wxEVT_BUTTON, &P_DesignEditer::OnOpenTopImage},
      {m_topImageClear, wxEVT_BUTTON, &P_DesignEditer::OnClearTopImage},
      {m_bottomImageOpen, wxEVT_BUTTON, &P_DesignEditer::OnOpenBottomImage},
      {m_bottomImageClear, wxEVT_BUTTON, &P_DesignEditer::OnClearBottomImage},
      {m_backColourRadio, wxEVT_RADIOBUTTON, &P_DesignEditer::OnBackColorRadio},
      {m_backImageRadio, wxEVT_RADIOBUTTON, &P_DesignEditer::OnBackImageRadio},
      {m_backImageOpen, wxEVT_BUTTON, &P_DesignEditer::OnOpenBackgroundImage},
      {m_backImageClear, wxEVT_BUTTON, &P_DesignEditer::OnClearBackgroundImage},
      {m_currentSettingButton, wxEVT_BUTTON, &P_DesignEditer::OnCurrentSetting},
      {m_designChoice, wxEVT_CHOICE, &P_DesignEditer::OnDesignChoice},
      {m_previewButton, wxEVT_BUTTON, &P_DesignEditer::OnReflashPreview},
      {m_cancelButton, wxEVT_BUTTON, &P_DesignEditer::OnCancel},
      {m_saveFileButton, wxEVT_BUTTON, &P_DesignEditer::OnSaveFile},
      {m_saveAndCloseButton, wxEVT_BUTTON, &P_DesignEditer::OnSaveFileAndClose},
  };
  for (const auto& command : commands) command.control->Bind(command.type, command.handler, this);

  // Each entry carries the chooser's title, the text field, the design field and the colour the
  // chooser starts from when the field's text is not a colour.
  const struct {
    wxBitmapButton* button;
    ColourRow row;
  } colours[] = {
      {m_fontColourButton, {_("Select font color"), m_fontColourText, Design::kColorFont, "#40BFBF"}},
      {m_backColourButton, {_("Select background color"), m_backColourText, Design::kColorBack, "#40BFBF"}},
      {m_decoColourButton,
       {_("Select decorated area background color"), m_decoColourText, Design::kColorDecoBack, "#FFFFFF"}},
  };
  for (const auto& colour : colours)
    colour.button->Bind(wxEVT_BUTTON, [this, row = colour.row](wxCommandEvent&) { PickColour(row); });

  // The editor names a design list it could not read once it is up.
  Bind(wxEVT_INIT_DIALOG, &P_DesignEditer::OnInitDialog, this);
  // Cancel, Escape, the close box and "Save file and Close" all come here.
  Bind(wxEVT_CLOSE_WINDOW, &P_DesignEditer::OnClose, this);

  // Not passed on: a click selects the row without moving the cell cursor or starting an edit.
  m_grid->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &P_DesignEditer::OnGridSelect, this);
  // A click on a row label selects that row as a click on one of its cells would.
  m_grid->Bind(wxEVT_GRID_LABEL_LEFT_CLICK, &P_DesignEditer::OnGridSelect, this);
  m_grid->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &P_DesignEditer::OnGridDClick, this);
  m_grid->Bind(wxEVT_GRID_LABEL_LEFT_DCLICK, &P_DesignEditer::OnGridDClick, this);
}

// ---- the grid of the user's designs ----

void P_DesignEditer::FillDesignGrid() {
  // Both values and rows are removed, so the grid ends up holding exactly the lines of the list.
  m_grid->ClearGrid();
  if (m_grid->GetNumberRows() > 0) m_grid->DeleteRows(0, m_grid->GetNumberRows());
  wxArrayString lines;
  // The result decides whether SaveFile may write the file and whether OnInitDialog reports a read
  // error.
  m_listReadable = design::ReadUserDesignList(m_index, lines);

  const wxString labels[Design::kFieldCount] = {
      _("Thema"),           _("Sepa-\nrator"),   _("Decorate"),        _("Back-\nground"),
      _("Font \ncolor"),    _("Back \ncolor"),   _("Decorete \ncolor"), _("Separator image"),
      _("Background images"), _("Upper image"), _("Lower image")};
  for (int column = 0; column < Design::kFieldCount; ++column) {
    m_grid->SetColLabelValue(column, labels[column]);
    // Starting widths are 100 for the theme, 60 for columns 1 to 6 and 200 for the picture
    // columns; each is then widened to fit its heading.
    m_grid->SetColSize(column, column == 0 ? 100 : column <= 6 ? 60 : 200);
    // Every heading shows whole, in either language.
    grid::WidenColumnToShow(*m_grid, column, wxArrayString());
  }
  // Headings contain "\n", so the label row grows to two lines.
  m_grid->SetColLabelSize(wxGRID_AUTOSIZE);
  m_grid->SetRowLabelSize(20);

  const wxArrayString& keys = Design::DesignKeys();
  for (const wxString& line : lines) {
    m_grid->AppendRows(1);
    const int row = m_grid->GetNumberRows() - 1;
    for (int column = 0; column < Design::kFieldCount; ++column)
      m_grid->SetCellValue(row, column, m_index.GetDesignLineValue(line, keys[column]));
  }
  // m_rowCount is kept in step with every append and delete below.
  m_rowCount = static_cast<int>(lines.size());
  m_selectedRow = -1;
  // The baseline for Unstored's list check: the grid as the file gave it.
  m_savedRows = GridRows();
}

std::vector<DesignRecord> P_DesignEditer::GridRows() const {
  std::vector<DesignRecord> rows;
  // Every row of the grid, in order; Unstored compares this with m_savedRows.
  for (int row = 0; row < m_grid->GetNumberRows(); ++row) rows.push_back(GridRow(row));
  return rows;
}

DesignRecord P_DesignEditer::GridRow(int row) const {
  DesignRecord values;
  for (int column = 0; column < Design::kFieldCount; ++column) values[column] = m_grid->GetCellValue(row, column);
  return values;
}

void P_DesignEditer::SetGridRow(int row, const DesignRecord& values) {
  for (int column = 0; column < Design::kFieldCount; ++column) m_grid->SetCellValue(row, column, values[column]);
}

bool P_DesignEditer::HasSelectedRow() const {
  // The grid's selection must still exist as well. After OnDesignChoice clears it, override and
  // delete do nothing even though m_selectedRow keeps its old value.
  return m_selectedRow >= 0 && m_selectedRow < m_grid->GetNumberRows() && m_grid->IsSelection();
}

void P_DesignEditer::EnableRowButtons(bool enable) {
  m_overrideButton->Enable(enable);
  m_deleteButton->Enable(enable);
}

void P_DesignEditer::OnGridSelect(wxGridEvent& event) {
  const int row = event.GetRow();
  // The event is not skipped, so the grid neither moves its cursor nor starts editing.
  if (row < 0) return;  // a column label or the corner
  EnableRowButtons(true);
  m_grid->SelectRow(row);
  m_selectedRow = row;
}

void P_DesignEditer::OnGridDClick(wxGridEvent& event) {
  const int row = event.GetRow();
  // A double-click outside the rows only resets the choice and loads nothing.
  if (row < 0 || row >= m_grid->GetNumberRows()) {
    m_designChoice->SetSelection(m_shownChoice = 0);
    return;
  }
  // Asks before the fields are replaced; Cancel leaves the fields, the grid and the choice as they
  // were.
  if (!MayGoOn(ui::EditorRoad::ReplaceFields)) return;
  m_designChoice->SetSelection(m_shownChoice = 0);
  m_selectedRow = row;
  m_grid->SelectRow(row);
  EnableRowButtons(true);
  LoadRecord(GridRow(row));
  // Must come after LoadRecord, which releases the fields from any row.
  m_fieldsRow.Take(row);
}

void P_DesignEditer::OnOverrideOnDb(wxCommandEvent&) {
  if (!HasSelectedRow()) return;
  // The radio and check box states come from m_current, which their handlers keep up to date; the
  // text comes from the fields.
  DesignRecord values = m_current;
  CopyTextFieldsInto(values);
  if (!CheckStorable(values, Design::kThema, Design::kImageButtom)) return;
  SetGridRow(m_selectedRow, values);
  // The fields now match this row, so they count as stored.
  m_storedRecord = RecordFromControls();
  m_fieldsRow.Take(m_selectedRow);
}

void P_DesignEditer::OnSaveInDb(wxCommandEvent&) {
  // Unlike override, this writes the text fields into m_current itself before appending.
  CopyTextFieldsInto(m_current);
  if (!CheckStorable(m_current, Design::kThema, Design::kImageButtom)) return;
  m_grid->AppendRows(1);
  ++m_rowCount;
  SetGridRow(m_grid->GetNumberRows() - 1, m_current);
  m_storedRecord = RecordFromControls();
  // The design is in the list now, but the editor's stays of no row: a change is a new entry.
  m_fieldsRow.Release();
}

void P_DesignEditer::OnDeleteFromDb(wxCommandEvent&) {
  if (!HasSelectedRow()) return;
  // The design in the editor stays; it belongs to no row once its own is gone.
  m_fieldsRow.RowRemoved(m_selectedRow);
  m_grid->DeleteRows(m_selectedRow);
  --m_rowCount;
  // No row is selected after the delete, so override and delete are disabled until the next click.
  EnableRowButtons(false);
}

// ---- the design in the editor ----

void P_DesignEditer::RefreshRecordFromControls() { m_current = RecordFromControls(); }

DesignRecord P_DesignEditer::RecordFromControls() const {
  // Starts from m_current, but the eight text fields and three choices below cover all eleven
  // values.
  DesignRecord record = m_current;
  CopyTextFieldsInto(record);
  // Exactly one radio is on, so the value is always HR, IMG or NULL.
  record[Design::kSeparator] = m_separatorLineRadio->GetValue()    ? "HR"
                               : m_separatorImageRadio->GetValue() ? "IMG"
                                                                   : "NULL";
  record[Design::kDecoration] = m_decorationCheck->GetValue() ? "YES" : "NO";
  record[Design::kBack] = m_backColourRadio->GetValue() ? "COLOR" : "IMG";
  return record;
}

std::array<P_DesignEditer::EditedText, 8> P_DesignEditer::EditedTexts() const {
  // Eight of the eleven values have a text field; the separator, decoration and background come
  // from radios and the check box.
  return {{{m_themeText, Design::kThema},
           {m_fontColourText, Design::kColorFont},
           {m_backColourText, Design::kColorBack},
           {m_decoColourText, Design::kColorDecoBack},
           {m_separatorImageText, Design::kImageSeparator},
           {m_backImageText, Design::kImageBack},
           {m_topImageText, Design::kImageTop},
           {m_bottomImageText, Design::kImageButtom}}};
}

void P_DesignEditer::CopyTextFieldsInto(DesignRecord& record) const {
  for (const EditedText& text : EditedTexts()) record[text.recordField] = text.field->GetValue();
}

void P_DesignEditer::PutRecordIntoTextFields() {
  for (const EditedText& text : EditedTexts()) text.field->SetValue(m_current[text.recordField]);
}

void P_DesignEditer::ApplySeparatorState() {
  const wxString& separator = m_current[Design::kSeparator];
  const bool image = separator == "IMG";
  // Any value other than HR or IMG, e.g. an empty cell from the grid, selects no separator. The
  // image controls are enabled only for IMG.
  if (separator == "HR")
    m_separatorLineRadio->SetValue(true);
  else if (image)
    m_separatorImageRadio->SetValue(true);
  else
    m_noSeparatorRadio->SetValue(true);
  EnableAll({m_separatorImageLabel, m_separatorImageText, m_separatorImageOpen, m_separatorImageClear}, image);
}

void P_DesignEditer::ApplyDecorationState() {
  const bool decorated = m_current[Design::kDecoration] == "YES";
  m_decorationCheck->SetValue(decorated);
  EnableAll({m_topImageLabel, m_topImageText, m_topImageOpen, m_topImageClear, m_bottomImageLabel,
             m_bottomImageText, m_bottomImageOpen, m_bottomImageClear, m_decoColourLabel, m_decoColourText,
             m_decoColourButton},
            decorated);
}

void P_DesignEditer::ApplyBackgroundState() {
  // Any value other than COLOR selects the image radio and enables only the image controls.
  const bool colour = m_current[Design::kBack] == "COLOR";
  (colour ? m_backColourRadio : m_backImageRadio)->SetValue(true);
  EnableAll({m_backColourLabel, m_backColourText, m_backColourButton}, colour);
  EnableAll({m_backImageLabel, m_backImageText, m_backImageOpen, m_backImageClear}, !colour);
}

void P_DesignEditer::ShowPreview() {
  // Reads the controls first, so that typed text reaches the preview and m_current; the Apply
  // calls then match the enabled controls to it.
  RefreshRecordFromControls();
  ApplySeparatorState();
  ApplyDecorationState();
  ApplyBackgroundState();
  wxArrayString sample;
  // The sample is one record line with the current date and time, so the preview shows a record
  // laid out in this design.
  sample.Add(m_index.MakeRecordLine(
      design::SampleRecordKeyLines(m_index.FormatDateTimeWithWeekday(wxDateTime::Now()))));
  m_preview->SetPage(m_index.BuildTokiPage(sample, design::PreviewLines(m_current)));
}

void P_DesignEditer::LoadRecord(const DesignRecord& record) {
  m_current = record;
  // Fields first, then radios and the check box; ShowPreview reads them back, so an unknown
  // separator value such as "X" is stored as "NULL".
  PutRecordIntoTextFields();
  ApplySeparatorState();
  ApplyBackgroundState();
  ApplyDecorationState();
  ShowPreview();
  // Taken after ShowPreview, so the loaded design, as the controls show it, counts as unchanged.
  m_storedRecord = m_current;
  // The fields belong to no grid row; OnGridDClick takes the row again after this.
  m_fieldsRow.Release();
}

void P_DesignEditer::LoadDesignLine(const wxString& line) {
  const wxArrayString& keys = Design::DesignKeys();
  DesignRecord record;
  // Values are looked up by key in the built-in line, in the same field order as a grid row.
  for (int field = 0; field < Design::kFieldCount; ++field) record[field] = m_index.GetDesignLineValue(line, keys[field]);
  LoadRecord(record);
}

void P_DesignEditer::SetSeparator(const wxString& value) {
  m_current[Design::kSeparator] = value;
  ApplySeparatorState();
  ShowPreview();
}

void P_DesignEditer::SetBackground(const wxString& value) {
  m_current[Design::kBack] = value;
  ApplyBackgroundState();
  ShowPreview();
}

void P_DesignEditer::OnSeparatorLine(wxCommandEvent&) { SetSeparator("HR"); }
void P_DesignEditer::OnSeparatorImage(wxCommandEvent&) { SetSeparator("IMG"); }
void P_DesignEditer::OnNoSeparator(wxCommandEvent&) { SetSeparator("NULL"); }
void P_DesignEditer::OnBackColorRadio(wxCommandEvent&) { SetBackground("COLOR"); }
void P_DesignEditer::OnBackImageRadio(wxCommandEvent&) { SetBackground("IMG"); }

void P_DesignEditer::OnDecorationCheck(wxCommandEvent&) {
  // Read from the box, which has already changed by the time this event arrives.
  m_current[Design::kDecoration] = m_decorationCheck->GetValue() ? "YES" : "NO";
  ApplyDecorationState();
  ShowPreview();
}

void P_DesignEditer::ClearPicture(wxTextCtrl* field) {
  // Only the text field is cleared; ShowPreview then copies the empty text into m_current.
  field->Clear();
  ShowPreview();
}

void P_DesignEditer::OnClearSeparatorImage(wxCommandEvent&) { ClearPicture(m_separatorImageText); }
void P_DesignEditer::OnClearTopImage(wxCommandEvent&) { ClearPicture(m_topImageText); }
void P_DesignEditer::OnClearBottomImage(wxCommandEvent&) { ClearPicture(m_bottomImageText); }
void P_DesignEditer::OnClearBackgroundImage(wxCommandEvent&) { ClearPicture(m_backImageText); }

void P_DesignEditer::OnReflashPreview(wxCommandEvent&) { ShowPreview(); }

void P_DesignEditer::OnDesignChoice(wxCommandEvent& event) {
  const wxString chosen = m_designChoice->GetString(event.GetSelection());
  int match = -1;
  // With two built-in designs of the same name, the last one matches.
  for (size_t i = 0; i < m_builtinDesigns.size(); ++i) {
    if (m_index.GetToken(m_builtinDesigns[i], ",", 1) == chosen) match = static_cast<int>(i);
  }
  // Asks only when a built-in design is about to replace the fields; Cancel puts back the entry
  // that was shown before.
  if (match >= 0 && !MayGoOn(ui::EditorRoad::ReplaceFields)) {
    m_designChoice->SetSelection(m_shownChoice);
    return;
  }
  m_shownChoice = event.GetSelection();
  EnableRowButtons(false);
  m_grid->ClearSelection();
  // Entry 0, or any name without a match, changes no field.
  if (match >= 0) LoadDesignLine(m_builtinDesigns[match]);
}

// ---- colours and pictures ----

void P_DesignEditer::PickColour(const ColourRow& row) {
  wxColour start = ui::ColourFromText(row.field->GetValue());
  // E.g. empty or unreadable text starts the chooser at the row's fallback colour.
  if (!start.IsOk()) start = ui::ColourFromText(row.emptyColour);
  wxColour chosen;
  // Cancelling the chooser leaves the field, m_current and the preview as they were.
  if (!ui::PickColour(this, row.title, start, &chosen)) return;
  const wxString text = ui::ColourText(chosen);
  m_current[row.recordField] = text;
  row.field->SetValue(text);
  ShowPreview();
}

bool P_DesignEditer::PickImage(wxString& path) {
  // Cleared first, so a cancelled chooser leaves path empty.
  path.clear();
  // The file name starts empty: the chooser would show a "*.*" as a name to open.
  using ui::PictureFilter;
  const wxString wildcard =
      ui::PictureWildcard({PictureFilter::kAll, PictureFilter::kPng, PictureFilter::kJpg, PictureFilter::kBmp,
                           PictureFilter::kGif, PictureFilter::kPcx, PictureFilter::kPnm, PictureFilter::kTga,
                           PictureFilter::kTif, PictureFilter::kXpm});
  wxFileDialog dialog(this, _("Open image"), m_imageDir, wxEmptyString, wildcard,
                      wxFD_DEFAULT_STYLE | wxFD_OPEN, wxDefaultPosition, wxDefaultSize, "filedlg");
  if (dialog.ShowModal() != wxID_OK) return false;
  const wxString chosen = dialog.GetPath();
  // The next chooser opens in the folder of this picture.
  m_imageDir = paths::FolderOf(chosen);
  // The stored path uses "$(sys)" or "$(user)" and "/" as design.DesignPicturePath makes it.
  path = design::DesignPicturePath(chosen, m_index.m_designDir, m_index.m_diaryDir, m_index.m_separator);
  return true;
}

void P_DesignEditer::OpenPicture(wxTextCtrl* field, Field recordField) {
  wxString path;
  // A cancelled chooser changes nothing.
  if (!PickImage(path)) return;
  m_current[recordField] = path;
  field->SetValue(path);
  ShowPreview();
}

void P_DesignEditer::OnOpenSeparatorImage(wxCommandEvent&) {
  OpenPicture(m_separatorImageText, Design::kImageSeparator);
}
void P_DesignEditer::OnOpenTopImage(wxCommandEvent&) { OpenPicture(m_topImageText, Design::kImageTop); }
void P_DesignEditer::OnOpenBottomImage(wxCommandEvent&) { OpenPicture(m_bottomImageText, Design::kImageButtom); }
void P_DesignEditer::OnOpenBackgroundImage(wxCommandEvent&) { OpenPicture(m_backImageText, Design::kImageBack); }

// ---- storing ----

bool P_DesignEditer::CheckStorable(const DesignRecord& record, Field first, Field last) {
  // Only the first bad field in the range is named; the caller stores nothing when this returns
  // false.
  const Field field = design::FirstUnstorableField(record, first, last);
  if (field == Design::kFieldCount) return true;
  ui::ShowError(wxString::Format(_("\"%s\" holds a comma, an equals sign or a line break, which a design "
                                   "cannot keep.\nNothing was stored; please change it."),
                                 design::FieldName(field)),
                this);
  return false;
}

void P_DesignEditer::OnCurrentSetting(wxCommandEvent&) {
  // The settings file keeps every design value but the theme.
  if (!CheckStorable(m_current, Design::kSeparator, Design::kImageButtom)) return;
  // When storing fails, m_changed and the baseline stay as they were.
  if (!StoreSettingLines(m_index, design::KeyLines(m_current), this)) return;
  m_changed = true;
  // The design now is the diary's: it is stored as this command took it.
  m_storedRecord = m_current;
}

void P_DesignEditer::OnInitDialog(wxInitDialogEvent& event) {
  // Skipped so that the dialog's default initialisation still runs before the message.
  event.Skip();
  if (m_listReadable) return;
  ui::ShowError(wxString::Format(_("The design list could not be read:\n%s\nIts designs are not shown, and \"Save "
                                   "file\" will not write over it."),
                                 m_index.m_userDesignCfgPath),
                this);
}

bool P_DesignEditer::SaveFile() {
  // The designs of a list that could not be read are not in the grid: writing would lose them.
  if (!m_listReadable) {
    ui::ShowError(wxString::Format(_("The design list could not be read, so it is not saved over:\n%s"),
                                   m_index.m_userDesignCfgPath),
                  this);
    return false;
  }
  // Each check comes before any write; a refusal writes nothing.
  if (ui::RefusedDiaryWrite(m_index)) return false;
  // Commits a cell still being edited, so that its text is in the saved content.
  ui::KeepCellBeingEdited(*m_grid);
  // Built from the cells alone: the design in the editor stays as it is.
  wxString content;
  // Every row is checked before anything is written, so one bad cell stops the whole save. The
  // message counts rows from 1.
  for (int row = 0; row < m_grid->GetNumberRows(); ++row) {
    const DesignRecord values = GridRow(row);
    const Field field = design::FirstUnstorableField(values);
    if (field != Design::kFieldCount) {
      ui::ShowError(wxString::Format(_("Row %d, column \"%s\" holds a comma, an equals sign or a line break, "
                                       "which a design cannot keep.\nNothing was saved; please change it."),
                                     row + 1, design::FieldName(field)),
                    this);
      return false;
    }
    content << m_index.MakeDesignLine(design::KeyLines(values));
  }
  // The baseline is taken from the grid before the write and becomes m_savedRows only when the
  // write succeeds, so a failed save still counts as unsaved.
  const std::vector<DesignRecord> rows = GridRows();
  if (!m_index.SaveUserDesigns(content)) {
    ui::ShowError(wxString::Format(_("The design list could not be saved to\n%s\nThe designs are still here; "
                                     "close the editor with Cancel to drop them."),
                                   m_index.m_userDesignCfgPath),
                  this);
    return false;
  }
  m_savedRows = rows;
  return true;
}

void P_DesignEditer::OnSaveFile(wxCommandEvent&) { SaveFile(); }

void P_DesignEditer::OnSaveFileAndClose(wxCommandEvent&) {
  // The dialog closes only after a successful save; OnClose may still ask about fields that are
  // not in the list.
  if (SaveFile()) Close(false);
}

void P_DesignEditer::OnCancel(wxCommandEvent&) { Close(false); }

// ---- what a road would drop ----

ui::UnstoredEdits P_DesignEditer::Unstored() const {
  ui::UnstoredEdits edits;
  // The controls are compared as RecordFromControls reads them, the same form that every baseline
  // is taken in.
  edits.fields = RecordFromControls() != m_storedRecord;
  edits.list = GridRows() != m_savedRows;
  edits.whereFieldsGo = m_fieldsRow.WhereYesPutsThem(*m_grid);
  return edits;
}

bool P_DesignEditer::MayGoOn(ui::EditorRoad road) {
  // A cell still being edited is committed first, so it counts in the list comparison.
  ui::KeepCellBeingEdited(*m_grid);
  const ui::UnstoredQuestions questions = {
      _("The design in the editor has changes that are not in the list of designs.\nDo you want to put "
        "them into the list before another design is loaded?"),
      _("The design in the editor has changes that are not in the list of designs.\nDo you want to put "
        "them into the list and save the file?"),
      _("The list of designs has changes that have not been saved to the file.\nDo you want to save them?"),
      _("The design in the editor and the list of designs have changes that have not been saved.\nDo you "
        "want to save them?")};
  return ui::MayGoOnOverEdits(
      questions, Unstored(), road,
      [this](const wxString& question) { return ui::AskYesNoCancel(question, _("Design editor"), this); },
      [this, road] {
        // On Yes, the fields go into the list first if they differ; loading a design stops there,
        // and closing also saves the file.
        if (Unstored().fields && !StoreEditorDesign()) return false;
        return road == ui::EditorRoad::ReplaceFields || SaveFile();
      });
}

bool P_DesignEditer::StoreEditorDesign() {
  const DesignRecord record = RecordFromControls();
  if (!CheckStorable(record, Design::kThema, Design::kImageButtom)) return false;
  const int rows = m_grid->GetNumberRows();
  // RowToStoreInto may append a row; comparing row counts keeps m_rowCount in step.
  const int row = m_fieldsRow.RowToStoreInto(*m_grid);
  if (m_grid->GetNumberRows() > rows) ++m_rowCount;
  SetGridRow(row, record);
  // The stored design becomes both the current and the stored record, so the fields count as
  // unchanged.
  m_current = m_storedRecord = record;
  return true;
}

void P_DesignEditer::OnClose(wxCloseEvent& event) {
  // A close that cannot be vetoed skips the question and drops any unstored edits.
  if (event.CanVeto() && !MayGoOn(ui::EditorRoad::Close)) {
    event.Veto();
    return;
  }
  // Skipped so that the dialog's default close handling ends it.
  event.Skip();
}

/*
 * Runs the memo window, a frame where one diary record is written (text, theme, keywords, weather,
 * link, picture size, position and picture) and then saved as a new record or over a stored one,
 * removed, or shown in a preview. The window's record state (m_isNew, m_timeUnchanged,
 * m_recordTime, m_storedLine and the picture staged under m_stagedImageBase) is set by Initialise,
 * OpenRecord, OnNew, OnChangeTime and ReportSave, and read by CurrentContent and CurrentMode,
 * which hand it to SaveMemoRecord, MemoPreviewLine and TrashMemoRecord. The edit handlers call
 * RefreshPreview. MayLeaveRecord compares the present state with m_unchangedState before a record
 * is left or the frame closes. Month files a save or removal wrote are logged in m_monthWrites
 * with their identities before and after.
 */
#include "memo/TavimorMemo.h"

#include "engine/Pictures.h"
#include "engine/RecordFormat.h"
#include "engine/RecordIds.h"
#include "memo/A_TavimorMemoSetting.h"
#include "memo/MemoDnDFile.h"
#include "memo/MemoPictureField.h"
#include "memo/MemoPictures.h"
#include "memo/PictureWorkInBackground.h"
#include "pickers/A_FiniteEditor.h"
#include "pickers/A_KeywordEditor.h"
#include "pickers/A_MemoFinite.h"
#include "pickers/EditDateTime.h"
#include "pickers/MemoEmoji.h"
#include "pickers/MemoWeather.h"
#include "ui/Buttons.h"
#include "ui/DisplayFit.h"
#include "ui/EditFrame.h"
#include "ui/FileFilters.h"
#include "ui/ListToggle.h"
#include "ui/Messages.h"
#include "ui/News.h"
#include "ui/OwnedWindows.h"
#include "ui/Resources.h"
#include "ui/StatusBar.h"
#include "ui/ToolBar.h"

#include <algorithm>
#include <vector>

#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/weakref.h>

// Each control, menu item and tool takes a fresh id from wxNewId when statics are initialised; a
// menu item and a tool with the same command are bound to the same handler in BindCommands.
const long P_TavimorMemo::ID_PANEL1 = wxNewId();
const long P_TavimorMemo::ID_STATICLINE1 = wxNewId();
const long P_TavimorMemo::ID_LISTBOX_KEYWORD = wxNewId();
const long P_TavimorMemo::ID_STATICTEXT_DATE = wxNewId();
const long P_TavimorMemo::ID_TEXTCTRL1 = wxNewId();
const long P_TavimorMemo::ID_SPINBUTTON1 = wxNewId();
const long P_TavimorMemo::ID_RADIOBUTTON_LEFT = wxNewId();
const long P_TavimorMemo::ID_RADIOBUTTON_CENTER = wxNewId();
const long P_TavimorMemo::ID_RADIOBUTTON_RIGHT = wxNewId();
const long P_TavimorMemo::ID_STATICBITMAP_PORTRATE = wxNewId();
const long P_TavimorMemo::ID_TEXTCTRL_THEME = wxNewId();
const long P_TavimorMemo::ID_TEXTCTRL_DIARY = wxNewId();
const long P_TavimorMemo::ID_STATICBITMAP_PHOTO = wxNewId();
const long P_TavimorMemo::ID_TEXTCTRLLINKNAME = wxNewId();
const long P_TavimorMemo::ID_BITMAPBUTTON_LINKNAMECLEAR = wxNewId();
const long P_TavimorMemo::ID_TEXTCTRL_LINKPOINT = wxNewId();
const long P_TavimorMemo::ID_BITMAPBUTTON_OPENLINKFILE = wxNewId();
const long P_TavimorMemo::ID_BITMAPBUTTON_LINKPOINTCLEAR = wxNewId();
const long P_TavimorMemo::ID_MENUITEM_NEW = wxNewId();
const long P_TavimorMemo::ID_MENUITEM_SAVE = wxNewId();
const long P_TavimorMemo::ID_MENUITEM_TRASH = wxNewId();
const long P_TavimorMemo::ID_MENUITEM_PREVIEW = wxNewId();
const long P_TavimorMemo::ID_MENUITEM_WEATHER = wxNewId();
const long P_TavimorMemo::ID_MENUITEM_FIXED_PHRASE = wxNewId();
const long P_TavimorMemo::ID_MENUITEM_EMOJI = wxNewId();
const long P_TavimorMemo::ID_MENUITEM_KEYWORD_CLEAR = wxNewId();
const long P_TavimorMemo::ID_MENUITEM_IMAGE_SIZE_UP = wxNewId();
const long P_TavimorMemo::ID_MENUITEM_IMAGE_SIZE_DOWN = wxNewId();
const long P_TavimorMemo::ID_MENUITEM_POSITION_RIGHT = wxNewId();
const long P_TavimorMemo::ID_MENUITEM_POSITION_LEFT = wxNewId();
const long P_TavimorMemo::ID_MENUITEM_END = wxNewId();
const long P_TavimorMemo::ID_MENUITEM_SETTING = wxNewId();
const long P_TavimorMemo::ID_MENUITEM_DESIGN_EDITOR = wxNewId();
const long P_TavimorMemo::ID_MENUITEM_FIXED_PHRASE_EDITOR = wxNewId();
const long P_TavimorMemo::ID_MENUITEM_KEYWORD_EDITOR = wxNewId();
const long P_TavimorMemo::ID_TOOL_END = wxNewId();
const long P_TavimorMemo::ID_TOOL_SAVE = wxNewId();
const long P_TavimorMemo::ID_TOOL_TRASH = wxNewId();
const long P_TavimorMemo::ID_TOOL_NEW = wxNewId();
const long P_TavimorMemo::ID_TOOL_CLEAR_TEXT = wxNewId();
const long P_TavimorMemo::ID_TOOL_CLEAR_PHOTO = wxNewId();
const long P_TavimorMemo::ID_TOOL_CLEAR_KEYWORD = wxNewId();
const long P_TavimorMemo::ID_TOOL_CHANGE_TIME = wxNewId();
const long P_TavimorMemo::ID_TOOL_OPEN_TEXT = wxNewId();
const long P_TavimorMemo::ID_TOOL_OPEN_IMAGE = wxNewId();
const long P_TavimorMemo::ID_TOOL_WEATHER = wxNewId();
const long P_TavimorMemo::ID_TOOL_FIXED_PHRASE = wxNewId();
const long P_TavimorMemo::ID_TOOL_EMOJI = wxNewId();
const long P_TavimorMemo::ID_TOOL_PREVIEW = wxNewId();
const long P_TavimorMemo::ID_TOOL_SETTING = wxNewId();
const long P_TavimorMemo::ID_TOOLBAR1 = wxNewId();
const long P_TavimorMemo::ID_STATUSBAR = wxNewId();

namespace {

// The spin button stands here between its bounds after every step, so each click on either arrow
// changes its value and reaches its handler; the value itself is never read.
constexpr int kSpinRest = 200;

// Makes a text field with the given id, style and tooltip, the name being the wx window name given
// to the control.
wxTextCtrl* MakeTextField(wxWindow* parent, long id, const char* name, long style, const wxString& tooltip) {
  auto* field = new wxTextCtrl(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, style,
                               wxDefaultValidator, name);
  field->SetToolTip(tooltip);
  return field;
}

}  // namespace

P_TavimorMemo::P_TavimorMemo(wxWindow* parent, wxWindowID, const wxPoint&, const wxSize&) {
  Create(parent, wxID_ANY, _("Memo"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE | wxCLIP_CHILDREN,
         "Memo");
  ui::SetProgramIcon(*this);
  BuildControls();
  BuildMenus();
  BuildToolBar();
  BuildStatusBar();
  // Fit sizes the frame to the minimum of the controls just built; SetSizeHints then keeps the
  // frame from being shrunk below that minimum.
  GetSizer()->Fit(this);
  GetSizer()->SetSizeHints(this);
  BindCommands();
  RouteCtrlArrows();
  // The picture fields wrap the bitmaps BuildControls made, so they can only be created after it.
  m_photoField = std::make_unique<MemoPictureField>(m_photo, kPhotoSide);
  m_portraitField = std::make_unique<MemoPictureField>(m_portrait, kPortraitSide);
  m_previewPicture = std::make_unique<StagedPreviewPicture>(this);

  // Named before the start work, which clears what is staged under this name.
  m_stagedImageBase = m_index.StagedImageBaseOfWindow(GetId());
  Initialise();
  // A file dropped on the photo goes through TakePicture, just like a file chosen with Open image;
  // the target stages into this window's base.
  auto* drop = new MemoDnDFile(m_photo, m_stagedImageBase);
  drop->m_onDropped = [this](const wxString& path) { TakePicture(path); };
  m_photo->SetDropTarget(drop);
  // The first typing goes into the record's text, not into the first field of the tab order.
  m_diary->SetFocus();
}

// The pictures this window staged are cleared as it is destroyed, so nothing staged under its base
// outlives it.
P_TavimorMemo::~P_TavimorMemo() { m_index.ClearStagedImages(m_stagedImageBase); }

// ---- building the frame ----

void P_TavimorMemo::BuildControls() {
  // Lays out the keyword list on the left (proportion 1) beside a main column (proportion 4)
  // holding the date and picture settings, the theme and diary text beside the photo, and the link
  // bar.
  auto* frameSizer = new wxBoxSizer(wxHORIZONTAL);
  auto* panel = new wxPanel(this, ID_PANEL1, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL1");
  auto* panelSizer = new wxBoxSizer(wxVERTICAL);

  auto* line = new wxStaticLine(panel, ID_STATICLINE1, wxDefaultPosition, wxSize(10, -1), wxLI_HORIZONTAL,
                                "ID_STATICLINE1");
  panelSizer->Add(line, 0, wxEXPAND, 0);

  auto* row = new wxBoxSizer(wxHORIZONTAL);
  auto* keywordColumn = new wxBoxSizer(wxVERTICAL);
  m_keywordList = new wxListBox(panel, ID_LISTBOX_KEYWORD, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                wxLB_MULTIPLE, wxDefaultValidator, "ID_LISTBOX_KEYWORD");
  m_keywordList->SetToolTip(_("Keyword for search"));
  keywordColumn->Add(m_keywordList, 1, wxALL | wxEXPAND, 2);
  row->Add(keywordColumn, 1, wxEXPAND, 0);

  auto* mainColumn = new wxBoxSizer(wxVERTICAL);
  auto* topBar = new wxBoxSizer(wxHORIZONTAL);
  // The label's placeholder text only sets its first size; UpdateDateLabel writes the real date,
  // and MakeRoomForContents grows the frame when a longer label needs it.
  m_dateLabel = new wxStaticText(panel, ID_STATICTEXT_DATE, _("2010/10/03 (Sun) 12:30:45"), wxDefaultPosition,
                                 wxDefaultSize, 0, "ID_STATICTEXT_DATE");
  topBar->Add(m_dateLabel, 10, wxALL | wxALIGN_CENTER_VERTICAL, 5);
  topBar->Add(0, 0, 0);
  m_photoSize = new wxTextCtrl(panel, ID_TEXTCTRL1, wxEmptyString, wxDefaultPosition, wxSize(45, 28), 0,
                               wxDefaultValidator, "ID_TEXTCTRL1");
  m_photoSize->SetToolTip(_("Photo Size"));
  topBar->Add(m_photoSize, 0, wxALIGN_CENTER_VERTICAL, 0);
  m_sizeSpin = new wxSpinButton(panel, ID_SPINBUTTON1, wxDefaultPosition, wxDefaultSize,
                                wxSP_VERTICAL | wxSP_ARROW_KEYS, "ID_SPINBUTTON1");
  // The range lies well around kSpinRest (200), so from rest a click on either arrow always moves
  // the value and raises an up or down event.
  m_sizeSpin->SetRange(40, 520);
  m_sizeSpin->SetValue(kSpinRest);
  topBar->Add(m_sizeSpin, 0, wxALIGN_CENTER_VERTICAL, 0);
  // wxRB_GROUP on the first button starts the group the three buttons share, so only one position
  // is set at a time.
  m_left = new wxRadioButton(panel, ID_RADIOBUTTON_LEFT, _("Left"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP,
                             wxDefaultValidator, "ID_RADIOBUTTON_LEFT");
  topBar->Add(m_left, 0, wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, 5);
  m_center = new wxRadioButton(panel, ID_RADIOBUTTON_CENTER, _("Center"), wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, "ID_RADIOBUTTON_CENTER");
  m_center->SetToolTip(_("Photo position"));
  topBar->Add(m_center, 0, wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, 5);
  m_right = new wxRadioButton(panel, ID_RADIOBUTTON_RIGHT, _("Right"), wxDefaultPosition, wxDefaultSize, 0,
                              wxDefaultValidator, "ID_RADIOBUTTON_RIGHT");
  topBar->Add(m_right, 0, wxTOP | wxBOTTOM | wxRIGHT | wxALIGN_CENTER_VERTICAL, 5);
  m_portrait = new wxStaticBitmap(panel, ID_STATICBITMAP_PORTRATE, wxNullBitmap, wxDefaultPosition,
                                  wxSize(kPortraitSide, kPortraitSide), wxBORDER_STATIC, "ID_STATICBITMAP_PORTRATE");
  topBar->Add(m_portrait, 0, wxTOP | wxBOTTOM | wxRIGHT | wxALIGN_CENTER_VERTICAL, 4);
  mainColumn->Add(topBar, 0, wxALL | wxEXPAND, 5);

  auto* body = new wxBoxSizer(wxHORIZONTAL);
  auto* textColumn = new wxBoxSizer(wxVERTICAL);
  m_theme = MakeTextField(panel, ID_TEXTCTRL_THEME, "ID_TEXTCTRL_THEME", 0, _("Theme"));
  textColumn->Add(m_theme, 0, wxALL | wxEXPAND, 1);
  // GTK has no "rich" text field; Tab is typed as a character only with wxTE_PROCESS_TAB.
  m_diary = MakeTextField(panel, ID_TEXTCTRL_DIARY, "ID_TEXTCTRL_DIARY", wxTE_MULTILINE | wxTE_PROCESS_TAB,
                          _("Diary"));
  textColumn->Add(m_diary, 1, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 2);
  body->Add(textColumn, 1, wxEXPAND, 0);
  auto* pictureColumn = new wxBoxSizer(wxVERTICAL);
  m_photo = new wxStaticBitmap(panel, ID_STATICBITMAP_PHOTO, wxNullBitmap, wxDefaultPosition,
                               wxSize(kPhotoSide, kPhotoSide), wxBORDER_NONE, "ID_STATICBITMAP_PHOTO");
  m_photo->SetToolTip(_("Drag and drop images here"));
  pictureColumn->Add(m_photo, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
  pictureColumn->Add(0, 0, 1);
  body->Add(pictureColumn, 0, wxEXPAND, 0);
  mainColumn->Add(body, 1, wxEXPAND, 0);

  auto* linkBar = new wxBoxSizer(wxHORIZONTAL);
  m_linkName = MakeTextField(panel, ID_TEXTCTRLLINKNAME, "ID_TEXTCTRLLINKNAME", 0, _("Link name"));
  linkBar->Add(m_linkName, 1, wxALL | wxEXPAND, 1);
  linkBar->Add(ui::PictureButton(panel, ID_BITMAPBUTTON_LINKNAMECLEAR, "mini_clear.png",
                                 "ID_BITMAPBUTTON_LINKNAMECLEAR", _("Clear Link name"), wxBORDER_NONE),
               0, wxALIGN_CENTER_VERTICAL, 0);
  m_linkPoint = MakeTextField(panel, ID_TEXTCTRL_LINKPOINT, "ID_TEXTCTRL_LINKPOINT", wxTE_PROCESS_TAB,
                              _("Link point"));
  // A single-line GTK field hands Tab back to focus navigation; here it is typed.
  m_linkPoint->Bind(wxEVT_CHAR, [this](wxKeyEvent& event) {
    // Only a Tab with no modifier is typed into the field; Shift+Tab and any other key go on to
    // normal handling.
    if (event.GetKeyCode() == WXK_TAB && !event.HasAnyModifiers()) m_linkPoint->WriteText("\t");
    else event.Skip();
  });
  linkBar->Add(m_linkPoint, 2, wxALL | wxEXPAND, 1);
  linkBar->Add(ui::PictureButton(panel, ID_BITMAPBUTTON_OPENLINKFILE, "mini_fileopen.png",
                                 "ID_BITMAPBUTTON_OPENLINKFILE", _("Open file at the link point"), wxBORDER_NONE),
               0, wxALIGN_CENTER, 0);
  linkBar->Add(ui::PictureButton(panel, ID_BITMAPBUTTON_LINKPOINTCLEAR, "mini_clear.png",
                                 "ID_BITMAPBUTTON_LINKPOINTCLEAR", _("Clear Link point"), wxBORDER_NONE),
               0, wxALIGN_CENTER, 0);
  // Off the window's edge as the picture settings above it, so that its last button shows whole.
  mainColumn->Add(linkBar, 0, wxRIGHT | wxEXPAND, 5);
  row->Add(mainColumn, 4, wxEXPAND, 0);
  panelSizer->Add(row, 1, wxEXPAND, 0);

  panel->SetSizer(panelSizer);
  panelSizer->Fit(panel);
  panelSizer->SetSizeHints(panel);
  frameSizer->Add(panel, 1, wxEXPAND, 0);
  SetSizer(frameSizer);
}

// The accelerators are written after the tab in each item's label. Ctrl+arrows are also routed by
// RouteCtrlArrows, since a focused text field takes them first.
void P_TavimorMemo::BuildMenus() {
  auto* menuBar = new wxMenuBar;
  auto* operations = new wxMenu;
  operations->Append(ID_MENUITEM_NEW, _("New\tCtrl+N"));
  operations->Append(ID_MENUITEM_SAVE, _("Save\tCtrl+S"));
  operations->Append(ID_MENUITEM_TRASH, _("Trash\tCtrl+D"));
  operations->Append(ID_MENUITEM_PREVIEW, _("Preview\tCtrl+P"));
  operations->Append(ID_MENUITEM_WEATHER, _("Weather\tCtrl+W"));
  operations->Append(ID_MENUITEM_FIXED_PHRASE, _("Fixed phrase\tCtrl+F"));
  operations->Append(ID_MENUITEM_EMOJI, _("Emoji\tCtrl+E"));
  operations->Append(ID_MENUITEM_KEYWORD_CLEAR, _("Keyword Clear\tCtrl+K"));
  operations->AppendSeparator();
  operations->Append(ID_MENUITEM_IMAGE_SIZE_UP, _("Image Size up\tCtrl+Up"));
  operations->Append(ID_MENUITEM_IMAGE_SIZE_DOWN, _("Image Size down\tCtrl+Down"));
  operations->Append(ID_MENUITEM_POSITION_RIGHT, _("Position Rigth Side\tCtrl+Right"));
  operations->Append(ID_MENUITEM_POSITION_LEFT, _("Position Left Side\tCtrl+Left"));
  operations->AppendSeparator();
  operations->Append(ID_MENUITEM_END, _("End\tCtrl+Q"));
  menuBar->Append(operations, _("Operations"));

  auto* environment = new wxMenu;
  environment->Append(ID_MENUITEM_SETTING, _("Setting"));
  environment->AppendSeparator();
  environment->Append(ID_MENUITEM_DESIGN_EDITOR, _("Design editor"));
  environment->Append(ID_MENUITEM_FIXED_PHRASE_EDITOR, _("Fixed phrase editor"));
  environment->Append(ID_MENUITEM_KEYWORD_EDITOR, _("Keyword editor"));
  menuBar->Append(environment, _("Environment"));
  SetMenuBar(menuBar);
}

void P_TavimorMemo::BuildToolBar() {
  const std::vector<ui::Tool> tools = {
      {ID_TOOL_END, _("End"), "sys22_exit.png"},
      {ID_TOOL_SAVE, _("Save"), "sys_save.png"},
      {ID_TOOL_TRASH, _("Trash"), "sys_delete.png"},
      {ID_TOOL_NEW, _("New"), "sys_new.png"},
      {ID_TOOL_CLEAR_TEXT, _("Clear Text"), "sys_clean_text.png"},
      {ID_TOOL_CLEAR_PHOTO, _("Clear Photo"), "sys_clean_photo.png"},
      {ID_TOOL_CLEAR_KEYWORD, _("Clear Keyword"), "sys22_clean_keyword.png"},
      {ID_TOOL_CHANGE_TIME, _("Change Time"), "sys_time.png"},
      {ID_TOOL_OPEN_TEXT, _("Open Text"), "sys_open_text.png"},
      {ID_TOOL_OPEN_IMAGE, _("Open image"), "sys_open_photo.png"},
      {ID_TOOL_WEATHER, _("Weather"), "sys_weather.png"},
      {ID_TOOL_FIXED_PHRASE, _("Fixed phrase"), "sys_finite.png"},
      {ID_TOOL_EMOJI, _("Emoji"), "sys_smile.png"},
      {ID_TOOL_PREVIEW, _("Preview"), "sys_preview.png"},
      {ID_TOOL_SETTING, _("Setting"), "preferences-system.png"},
  };
  // The tools appear in the order listed, each bound later by its id.
  m_toolBar = ui::BuildToolBar(this, ID_TOOLBAR1, "ID_TOOLBAR1", tools, wxTB_HORIZONTAL | wxBORDER_RAISED);
}

void P_TavimorMemo::BuildStatusBar() {
  m_statusBar = new wxStatusBar(this, ID_STATUSBAR, 0, "ID_STATUSBAR");
  // A single field of width -1 stretches across the whole bar.
  const int widths[1] = {-1};
  const int styles[1] = {wxSB_NORMAL};
  m_statusBar->SetFieldsCount(1, widths);
  m_statusBar->SetStatusStyles(1, styles);
  SetStatusBar(m_statusBar);
  ui::FitStatusBarToText(*m_statusBar);
}

void P_TavimorMemo::BindCommands() {
  using Handler = void (P_TavimorMemo::*)(wxCommandEvent&);
  // Menu items and tools with the same command map to one handler: ID_MENUITEM_SAVE and
  // ID_TOOL_SAVE both reach OnSave, and both end ids reach OnEnd.
  const std::pair<long, Handler> commands[] = {
      {ID_MENUITEM_NEW, &P_TavimorMemo::OnNew},
      {ID_MENUITEM_SAVE, &P_TavimorMemo::OnSave},
      {ID_MENUITEM_TRASH, &P_TavimorMemo::OnTrash},
      {ID_MENUITEM_PREVIEW, &P_TavimorMemo::OnPreview},
      {ID_MENUITEM_WEATHER, &P_TavimorMemo::OnWeather},
      {ID_MENUITEM_FIXED_PHRASE, &P_TavimorMemo::OnFixedPhrase},
      {ID_MENUITEM_EMOJI, &P_TavimorMemo::OnEmoji},
      {ID_MENUITEM_KEYWORD_CLEAR, &P_TavimorMemo::OnKeywordClear},
      {ID_MENUITEM_IMAGE_SIZE_UP, &P_TavimorMemo::OnImageSizeUp},
      {ID_MENUITEM_IMAGE_SIZE_DOWN, &P_TavimorMemo::OnImageSizeDown},
      {ID_MENUITEM_POSITION_RIGHT, &P_TavimorMemo::OnPositionRightSide},
      {ID_MENUITEM_POSITION_LEFT, &P_TavimorMemo::OnPositionLeftSide},
      {ID_MENUITEM_END, &P_TavimorMemo::OnEnd},
      {ID_MENUITEM_SETTING, &P_TavimorMemo::OnSetting},
      {ID_MENUITEM_DESIGN_EDITOR, &P_TavimorMemo::OnDesignEditor},
      {ID_MENUITEM_FIXED_PHRASE_EDITOR, &P_TavimorMemo::OnFixedPhraseEditor},
      {ID_MENUITEM_KEYWORD_EDITOR, &P_TavimorMemo::OnKeywordEditor},
      {ID_TOOL_END, &P_TavimorMemo::OnEnd},
      {ID_TOOL_SAVE, &P_TavimorMemo::OnSave},
      {ID_TOOL_TRASH, &P_TavimorMemo::OnTrash},
      {ID_TOOL_NEW, &P_TavimorMemo::OnNew},
      {ID_TOOL_CLEAR_TEXT, &P_TavimorMemo::OnClearText},
      {ID_TOOL_CLEAR_PHOTO, &P_TavimorMemo::OnClearPhoto},
      {ID_TOOL_CLEAR_KEYWORD, &P_TavimorMemo::OnKeywordClear},
      {ID_TOOL_CHANGE_TIME, &P_TavimorMemo::OnChangeTime},
      {ID_TOOL_OPEN_TEXT, &P_TavimorMemo::OnOpenText},
      {ID_TOOL_OPEN_IMAGE, &P_TavimorMemo::OnOpenImage},
      {ID_TOOL_WEATHER, &P_TavimorMemo::OnWeather},
      {ID_TOOL_FIXED_PHRASE, &P_TavimorMemo::OnFixedPhrase},
      {ID_TOOL_EMOJI, &P_TavimorMemo::OnEmoji},
      {ID_TOOL_PREVIEW, &P_TavimorMemo::OnPreview},
      {ID_TOOL_SETTING, &P_TavimorMemo::OnSetting},
  };
  // Each pair binds wxEVT_MENU with that id to its member, which is how both menu items and
  // toolbar tools arrive.
  for (const auto& command : commands) Bind(wxEVT_MENU, command.second, this, command.first);

  struct Control {
    wxEventTypeTag<wxCommandEvent> type;
    long id;
    Handler handler;
  };
  // Control events carry their own event types, so each entry names the type along with the id and
  // handler.
  const Control controls[] = {
      {wxEVT_LISTBOX, ID_LISTBOX_KEYWORD, &P_TavimorMemo::OnKeywordSelect},
      {wxEVT_RADIOBUTTON, ID_RADIOBUTTON_LEFT, &P_TavimorMemo::OnPositionRadio},
      {wxEVT_RADIOBUTTON, ID_RADIOBUTTON_CENTER, &P_TavimorMemo::OnPositionRadio},
      {wxEVT_RADIOBUTTON, ID_RADIOBUTTON_RIGHT, &P_TavimorMemo::OnPositionRadio},
      {wxEVT_TEXT, ID_TEXTCTRL_THEME, &P_TavimorMemo::OnThemeText},
      {wxEVT_TEXT, ID_TEXTCTRL_DIARY, &P_TavimorMemo::OnDiaryText},
      {wxEVT_TEXT, ID_TEXTCTRLLINKNAME, &P_TavimorMemo::OnLinkNameText},
      {wxEVT_BUTTON, ID_BITMAPBUTTON_LINKNAMECLEAR, &P_TavimorMemo::OnLinkNameClear},
      {wxEVT_TEXT, ID_TEXTCTRL_LINKPOINT, &P_TavimorMemo::OnLinkPointText},
      {wxEVT_BUTTON, ID_BITMAPBUTTON_OPENLINKFILE, &P_TavimorMemo::OnOpenLinkFile},
      {wxEVT_BUTTON, ID_BITMAPBUTTON_LINKPOINTCLEAR, &P_TavimorMemo::OnLinkPointClear},
  };
  for (const Control& control : controls) Bind(control.type, control.handler, this, control.id);
  // Up and down are told apart by event type; the spin value itself plays no part in the step.
  Bind(wxEVT_SPIN_UP, &P_TavimorMemo::OnSizeSpinUp, this, ID_SPINBUTTON1);
  Bind(wxEVT_SPIN_DOWN, &P_TavimorMemo::OnSizeSpinDown, this, ID_SPINBUTTON1);

  ui::ToggleOnClick(m_keywordList);
}

void P_TavimorMemo::RouteCtrlArrows() {
  // A focused GTK text field takes Ctrl+arrows for itself before the menu sees them.
  Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
    const std::pair<int, long> arrows[] = {
        {WXK_UP, ID_MENUITEM_IMAGE_SIZE_UP},
        {WXK_DOWN, ID_MENUITEM_IMAGE_SIZE_DOWN},
        {WXK_RIGHT, ID_MENUITEM_POSITION_RIGHT},
        {WXK_LEFT, ID_MENUITEM_POSITION_LEFT},
    };
    if (event.GetModifiers() == wxMOD_CONTROL) {
      for (const auto& arrow : arrows) {
        if (event.GetKeyCode() != arrow.first) continue;
        wxCommandEvent command(wxEVT_MENU, arrow.second);
        command.SetEventObject(this);
        ProcessWindowEvent(command);
        return;
      }
    }
    event.Skip();
  });
}

// ---- start ----

void P_TavimorMemo::Initialise() {
  // The order counts: settings are read before the frame size and start values use them, the
  // keyword list is filled before SelectStartKeywords picks from it, and MarkUnchanged comes last
  // so the start values count as unchanged.
  m_changed = false;
  m_deleted = false;
  m_savedLine.clear();
  m_monthWrites.clear();
  m_settings = m_index.LoadSettings();
  ReadSettings(m_settings);
  m_viewLines = m_index.GetViewLines(m_settings);
  // The frame takes the stored size, then is fitted to the display so a size from a larger screen
  // still shows whole.
  SetSize(m_memoSettings.frameWidth, m_memoSettings.frameHeight);
  ui::FitToDisplay(*this);
  ReloadLists();
  EnterPlainNewMode();
  m_keywords = m_index.ReadKeywordList(wxEmptyString);
  m_keywordList->Set(m_keywords);
  SelectStartKeywords();
  NewRecordDefaults();
  MarkUnchanged();

  wxString status =
      StatusOfDiary(m_memoSettings.diaryName, _(" ...Tavimor Diary Ver. ") + ui::VersionText(m_memoSettings.version));
  // News is checked only when the setting reads exactly "YES"; any news found is appended to the
  // status text.
  if (m_memoSettings.getInfo == "YES") {
    wxString news;
    if (ui::CheckNews(m_index, m_memoSettings.version, m_memoSettings.infoNumber, news)) status += " " + news;
  }
  ShowStatus(status);
}

void P_TavimorMemo::ReadSettings(const wxArrayString& lines) {
  m_memoSettings.Read(lines);
  // m_lastId is the id counter a save starts from; SaveRecord reads the settings again right
  // before saving, so it stays current.
  m_lastId = m_memoSettings.lastId;
}

void P_TavimorMemo::ReloadLists() {
  // Saving with no change rewrites the settings file in its full form; it is then read once.
  m_index.SaveSettings(wxArrayString());
  m_settings = m_index.LoadSettings();
  m_viewLines = m_index.GetViewLines(m_settings);
  // The version shown in the status is read from the re-read settings' GEN_VERSION line.
  m_memoSettings.version = m_index.GetSettingFrom("GEN_VERSION", m_settings);
}

void P_TavimorMemo::ShowStatus(const wxString& text) { m_statusBar->SetStatusText(text, 0); }

// ---- record state ----

bool P_TavimorMemo::OpenRecord(bool isNew, const wxDateTime& time, const wxString& recordLine) {
  // When the user declines to leave the current record's unsaved changes, false is returned with
  // the window untouched.
  if (!MayLeaveRecord()) return false;
  m_isNew = isNew;
  m_timeUnchanged = false;
  // LoadRecord later replaces this formatted time with the record's own time field, so for a
  // stored record the handed time is that field.
  m_recordTime = m_index.FormatDateTimeWithWeekday(time);
  m_loadedLine = recordLine;
  m_handedId.clear();
  m_handedTime.clear();
  m_storedLine.clear();
  m_knownByWholeLine = false;
  ClearInputs();
  ClearPicture();
  if (isNew) {
    NewRecordDefaults();
  } else {
    LoadRecord(recordLine);
    // The handed id and time let SaveIsRefused allow saving this record while the record edit
    // frame is open; m_storedLine is the line a save replaces.
    m_handedId = m_loadedId;
    m_handedTime = m_recordTime;
    m_storedLine = recordLine;
    m_knownByWholeLine = record::KnownByWholeLine(recordLine);
  }
  UpdateDateLabel();
  MarkUnchanged();
  RefreshPreview();
  return true;
}

bool P_TavimorMemo::EditRecord(const wxString& recordLine) {
  // An unreadable or empty time field gives an invalid date, and the record is then opened at the
  // present time.
  wxDateTime time = m_index.GetDateTime(m_index.GetRecordField(recordLine, "time"));
  if (!time.IsValid()) time = wxDateTime::Now();
  return OpenRecord(false, time, recordLine);
}

void P_TavimorMemo::LoadRecord(const wxString& recordLine) {
  const wxString time = m_index.GetRecordField(recordLine, "time");
  const wxString image = m_index.GetRecordField(recordLine, "image");
  const wxString imageOrg = m_index.GetRecordField(recordLine, "imageorg");
  m_loadedId = m_index.GetRecordField(recordLine, "id");
  m_isNew = false;
  m_timeUnchanged = false;
  m_recordTime = time;
  m_weather = m_index.GetRecordField(recordLine, "weather");
  UpdateDateLabel();

  m_theme->ChangeValue(m_index.GetRecordField(recordLine, "theme"));
  m_diary->ChangeValue(m_index.GetRecordFieldText(recordLine, "diary"));
  SelectKeywordsIn(m_index.GetRecordField(recordLine, "key"));
  m_linkName->ChangeValue(wxEmptyString);
  m_linkPoint->ChangeValue(wxEmptyString);
  ShowHyperlinkField(m_index.GetRecordField(recordLine, "hyperlink"));

  m_position = m_chosenPosition = m_index.GetRecordField(recordLine, "position");
  Radios().Select(m_position, "L");

  // The size shown is the step of the stored display picture, and the size the steps start from.
  const wxString displayPath = PicturePath(time, image);
  // The size starts at the start size and is replaced by the step of the display picture's longer
  // side only when that file exists; a record with no image field, or whose display file is
  // missing, keeps the start size.
  m_imageSize = m_memoSettings.startImageSize;
  if (image.empty()) {
    ClearPicture();
  } else if (wxFileExists(displayPath)) {
    m_imageSize = ImageSizeStepOfSide(HeaderLongerSide(displayPath));
  }
  m_photoSize->ChangeValue(wxString::Format("%d", m_imageSize));

  // The record keeps its picture through the staged original, or its display picture when the
  // original is gone.
  const wxString originalPath = PicturePath(time, imageOrg);
  // The original picture is preferred, then the display picture, then none at all.
  const wxString kept = wxFileExists(originalPath) ? originalPath
                        : wxFileExists(displayPath) ? displayPath
                                                    : wxString();
  if (!kept.empty()) {
    ShowRecordImage(kept);
    // The kept file is staged, so a save rebuilds the record's pictures from it at the chosen
    // size.
    m_index.StageImage(kept, m_stagedImageBase);
    m_pictureSource = kept;
  } else {
    m_index.ClearStagedImages(m_stagedImageBase);
    m_pictureSource.clear();
    if (m_memoSettings.portrait == "ON" && HasPortrait()) ShowPortrait();
    else ShowNoPortrait();
  }
  // The stored position may be forced at this size; m_chosenPosition still holds the record's own
  // position.
  EnforcePositionForSize();
  RefreshPreview();
}

// Puts the window into new-record mode at the present time. Clearing the stored line and the
// handed id and time means a save adds a record and SaveIsRefused sees no handed record.
void P_TavimorMemo::EnterPlainNewMode() {
  m_isNew = true;
  m_timeUnchanged = true;
  m_recordTime.clear();
  m_loadedLine.clear();
  m_storedLine.clear();
  m_knownByWholeLine = false;
  m_handedId.clear();
  m_handedTime.clear();
  UpdateDateLabel();
}

// Fills the fields with the settings' start values and drops any staged picture and pending pick.
// The position is chosen first and only then enforced, so the start position survives as the
// chosen one when the start size forces the centre.
void P_TavimorMemo::NewRecordDefaults() {
  m_weather.clear();
  m_theme->ChangeValue(m_memoSettings.startTitle);
  m_diary->ChangeValue(m_memoSettings.startText);
  m_position = m_chosenPosition = m_memoSettings.startImagePosition;
  Radios().Select(m_position, "L");
  m_imageSize = m_memoSettings.startImageSize;
  m_photoSize->ChangeValue(wxString::Format("%d", m_imageSize));
  EnforcePositionForSize();
  m_index.ClearStagedImages(m_stagedImageBase);
  m_pictureSource.clear();
  m_pickOnItsWay.clear();
  m_linkName->ChangeValue(wxEmptyString);
  m_linkPoint->ChangeValue(wxEmptyString);
  m_linkStyle = "0";
  if (m_memoSettings.portrait == "ON" && HasPortrait()) ShowPortrait();
  else ShowNoPortrait();
}

// Empties the text and link fields and resets the link style; keywords, weather and picture are
// left as they are.
void P_TavimorMemo::ClearInputs() {
  m_diary->ChangeValue(wxEmptyString);
  m_theme->ChangeValue(wxEmptyString);
  m_linkName->ChangeValue(wxEmptyString);
  m_linkPoint->ChangeValue(wxEmptyString);
  m_linkStyle = "0";
}

void P_TavimorMemo::UpdateDateLabel() {
  // A new record at the present time shows the clock; any other record shows its record time
  // parsed.
  wxDateTime date = m_isNew && m_timeUnchanged ? wxDateTime::Now() : m_index.GetDateTime(m_recordTime);
  wxString label = m_index.FormatDateForLanguage(date, m_memoSettings.language);
  if (!m_weather.empty()) label += " " + m_index.GetWeatherName(m_weather);
  m_dateLabel->SetLabelText(label);
  MakeRoomForContents();
}

// Grows the frame when the panel's contents need more room, for example a longer weather name in
// the label. It returns at once when the panel's minimum has not changed. The frame only grows: at
// 600x400 with a minimum of 650x380 it becomes 650x400. The result is then fitted to the display.
void P_TavimorMemo::MakeRoomForContents() {
  wxWindow* panel = m_dateLabel->GetParent();
  const wxSize panelMinimum = panel->GetSizer()->GetMinSize();
  if (panelMinimum == panel->GetMinSize()) return;
  panel->SetMinSize(panelMinimum);
  const wxSize minimum = GetSizer()->ComputeFittingWindowSize(this);
  SetMinSize(minimum);
  const wxSize size = GetSize();
  if (size.x < minimum.x || size.y < minimum.y) SetSize(wxSize(std::max(size.x, minimum.x), std::max(size.y, minimum.y)));
  ui::FitToDisplay(*this);
  Layout();
}

void P_TavimorMemo::DeselectAllKeywords() { m_keywordList->DeselectAll(); }

// Selection goes by index; flags beyond the list's length are ignored, and every row not flagged
// ends up deselected.
void P_TavimorMemo::SelectKeywords(const std::vector<bool>& selected) {
  DeselectAllKeywords();
  for (size_t i = 0; i < selected.size() && i < m_keywordList->GetCount(); ++i) {
    if (selected[i]) m_keywordList->SetSelection(static_cast<int>(i));
  }
}

void P_TavimorMemo::SelectKeywordsIn(const wxString& keywordField) {
  SelectKeywords(KeywordsInField(m_keywords, keywordField));
}

void P_TavimorMemo::SelectStartKeywords() {
  SelectKeywords(KeywordsInStartList(m_keywords, m_memoSettings.startKeyword));
}

// Only the first hyperlink of the field is shown. Any style other than "1" is taken as "0", and
// when nothing can be read the link fields keep their present contents.
void P_TavimorMemo::ShowHyperlinkField(const wxString& field) {
  wxString style;
  wxString name;
  wxString target;
  if (!ReadFirstHyperlink(field, style, name, target)) return;
  m_linkStyle = style == "1" ? "1" : "0";
  m_linkName->ChangeValue(name);
  m_linkPoint->ChangeValue(target);
}


// When the user declines to leave unsaved changes, nothing changes.
void P_TavimorMemo::OnNew(wxCommandEvent&) {
  if (!MayLeaveRecord()) return;
  EnterPlainNewMode();
  NewRecordDefaults();
  ShowStatus(_(" New file"));
  UpdateDateLabel();
  MarkUnchanged();
  RefreshPreview();
}

void P_TavimorMemo::OnChangeTime(wxCommandEvent&) {
  // With no record time the present time is offered, otherwise the record time plus ten seconds:
  // 12:30:45 is offered as 12:30:55.
  const wxString offered =
      m_recordTime.empty()
          ? m_index.FormatDateTimeWithWeekday(wxDateTime::Now())
          : m_index.FormatDateTimeWithWeekday(m_index.GetDateTime(m_recordTime) + wxTimeSpan::Seconds(10));
  EditDateTime dialog(offered, this, wxID_ANY);
  dialog.ShowModal();
  // A confirmed choice makes the record a new one at the chosen time. Clearing m_loadedLine leaves
  // Trash with no target. A released choice keeps the time and reports the change as cancelled;
  // either way the label is redrawn.
  if (dialog.m_chosen) {
    if (!dialog.m_released) {
      m_isNew = true;
      m_timeUnchanged = false;
      m_recordTime = dialog.m_result;
      m_loadedLine.clear();
      ShowStatus(wxString::Format(_("The date and time has been changed to %s. This is valid until to save. "),
                                  m_index.NormalizeDateTime(m_recordTime)));
    } else {
      ShowStatus(_("Changing the date and time has been canceled."));
    }
    UpdateDateLabel();
  }
  RefreshPreview();
}

// ---- saving and removing ----

wxArrayString P_TavimorMemo::SelectedKeywords() const {
  // The list rows and m_keywords are walked in step, bounded by the shorter of the two.
  wxArrayString selected;
  for (unsigned int i = 0; i < m_keywordList->GetCount() && i < m_keywords.size(); ++i) {
    if (m_keywordList->IsSelected(static_cast<int>(i))) selected.Add(m_keywords[i]);
  }
  return selected;
}

// The pictures field is left empty here; PrepareMemoPictures fills it when a staged picture is
// prepared off the window's thread, and otherwise the save makes the pictures itself.
MemoRecordContent P_TavimorMemo::CurrentContent(int imageSize) const {
  MemoRecordContent content;
  content.weather = m_weather;
  content.theme = m_theme->GetValue();
  content.diary = m_diary->GetValue();
  content.keywordField = JoinKeywords(SelectedKeywords());
  content.position = Radios().Position();
  content.hyperlinkField = BuildHyperlinkField(m_linkName->GetValue(), m_linkPoint->GetValue(), m_linkStyle);
  content.imageSize = imageSize;
  return content;
}

// The mode's loadedLine is m_storedLine, which a removal clears, so a save can tell that the
// stored record is gone.
MemoRecordMode P_TavimorMemo::CurrentMode() const {
  MemoRecordMode mode;
  mode.isNew = m_isNew;
  mode.timeUnchanged = m_timeUnchanged;
  mode.recordTime = m_recordTime;
  mode.loadedId = m_loadedId;
  mode.loadedLine = m_storedLine;
  mode.knownByWholeLine = m_knownByWholeLine;
  return mode;
}

// A save is refused only while a record edit frame is open, and even then it is allowed for the
// record that frame handed over, opened by it, with its id and time unchanged. After OnChangeTime
// sets m_isNew, for example, the save is refused.
bool P_TavimorMemo::SaveIsRefused() const {
  if (!ui::FindRecordEditFrame()) return false;
  // The window the record edit frame opened may save the stored record it was handed.
  const bool handedRecord = m_openedByRecordEditFrame && !m_isNew && !m_handedId.empty() &&
                            m_loadedId == m_handedId && m_recordTime == m_handedTime;
  return !handedRecord;
}

void P_TavimorMemo::OnSave(wxCommandEvent&) { SaveRecord(); }

// Steps in order: the write check, setting the data-changed flag, the edit-frame refusal, waiting
// for a pending pick, re-reading the settings, the removed-record check and then the save. True is
// returned only when the record line was stored.
bool P_TavimorMemo::SaveRecord() {
  // A diary this copy may not write is refused before the save's first write, and told once.
  bool refusalTold = false;
  if (!m_index.MayWriteDiary(&refusalTold)) {
    ShowStatus(refusalTold ? wxString() : _("Can not save!"));
    return false;
  }
  m_index.SetDataChanged();
  if (SaveIsRefused()) {
    ui::ShowMessage(_("Edit Mode has been opened. Can not be saved.\nPlease close the Edit Mode."), this);
    return false;
  }
  // A picked picture on its way is waited for; the record goes without it only as the user says.
  if (!m_pickOnItsWay.empty() && !m_photoField->WaitBeforeSave(this)) return false;
  m_pickOnItsWay.clear();
  // The settings are re-read so m_lastId is the counter as stored now, not as it was when the
  // window opened.
  m_settings = m_index.LoadSettings();
  ReadSettings(m_settings);
  // The record this window removed is gone: nothing takes its place, not a twin of its id and time.
  if (!m_isNew && m_storedLine.empty()) {
    ReportSave(MemoSaveResult());
    RefreshPreview();
    return false;
  }

  // A stored record is saved at the size its field shows.
  if (!m_isNew) m_imageSize = PhotoSizeFieldValue();
  // Only a stored record names its month here; a new record gives an empty identity and logs no
  // month write.
  const wxString month = m_isNew ? wxString() : record::MonthFileNameOfTime(m_recordTime);
  const LoadSave::FileIdentity before = MonthIdentity(month);
  MemoSaveResult result;
  MemoRecordContent content = CurrentContent(m_imageSize);
  // Mode, counter, base and time are copied into the lambda on the window's thread, so the worker
  // reads none of the window's members. Result and content are captured by reference: the worker
  // writes them, and the window reads them only after the run returns.
  auto save = [&result, &content, mode = CurrentMode(), lastId = m_lastId, base = m_stagedImageBase,
               now = wxDateTime::Now()](Index& index) {
    result = SaveMemoRecord(index, content, mode, lastId, base, now);
  };
  // A staged picture is measured, fitted and encoded away from the window's thread, and the record
  // line follows its picture files there. Until the first file goes in the user may cancel: the
  // diary then stands as it was, and the record stays here as it is.
  if (m_index.HasStagedImage(m_stagedImageBase)) {
    // While set, this makes TryBefore veto closing the frame, since the save's result still needs
    // the window.
    m_savingPictures = true;
    const bool cancelled = RunPictureWorkInBackground(
        this, _("Preparing the record's picture files..."),
        [&content, base = m_stagedImageBase](Index& index, const std::function<bool()>& stop) {
          PrepareMemoPictures(index, content, base, stop);
        },
        save);
    m_savingPictures = false;
    // A cancelled run wrote nothing, so no outcome is reported and false is returned with the
    // record left in the window.
    if (cancelled) {
      ShowStatus(_("The save was cancelled; the diary stands as it was."));
      ui::ShowMessage(_("The save was cancelled; the diary stands as it was.") + "\n" +
                          _("The record stays in this window as it was."),
                      this);
      return false;
    }
  } else {
    // With no staged picture there is nothing to prepare, and the save runs here on the window's
    // own Index.
    save(m_index);
  }
  // Both outcomes that stored the line count; SavedCounterNotStored is still reported with its own
  // message.
  const bool stored =
      result.outcome == MemoSaveOutcome::Saved || result.outcome == MemoSaveOutcome::SavedCounterNotStored;
  if (stored && !month.empty()) m_monthWrites.push_back({month, before, MonthIdentity(month)});
  ReportSave(result);
  RefreshPreview();
  return stored;
}

// The picture source combines the chosen picture with any pick still on its way, so a pending pick
// counts as a change.
MemoRecordState P_TavimorMemo::CurrentState() const {
  // A stored record is saved at the size its field shows, a new one at the size of the steps.
  return {CurrentContent(m_isNew ? m_imageSize : PhotoSizeFieldValue()), CurrentMode(),
          RecordPictureSource(m_pictureSource, m_pickOnItsWay)};
}

// True at once when nothing differs from the unchanged state; otherwise the user's answer to the
// save question decides, with SaveRecord run for the save answer.
bool P_TavimorMemo::MayLeaveRecord() {
  if (!MemoRecordDiffers(CurrentState(), m_unchangedState)) return true;
  return ui::GoesOnAfterAnswer(
      ui::AskYesNoCancel(_("The record has changes that have not been saved.\nDo you want to save them?"), _("Memo"),
                         this),
      [this] { return SaveRecord(); });
}

// The frame's own close event is caught before any handler sees it. It is vetoed only when it can
// be, so a forced close still goes through.
bool P_TavimorMemo::TryBefore(wxEvent& event) {
  if (event.GetEventType() == wxEVT_CLOSE_WINDOW && event.GetEventObject() == this) {
    auto& close = static_cast<wxCloseEvent&>(event);
    // The record under way to the diary still needs this window to tell how its save went.
    if (close.CanVeto() && (m_savingPictures || !MayLeaveRecord())) {
      close.Veto();
      return true;
    }
  }
  return wxFrame::TryBefore(event);
}

// Closes the memo windows owned by owner; the dynamic_cast picks out the memo frames from the
// other owned windows.
bool CloseOwnedMemoWindows(const wxWindow* owner) {
  return ui::CloseOwnedWindows(owner, [](const wxWindow& window) { return dynamic_cast<const P_TavimorMemo*>(&window); });
}

// The record edit frame is closed first; when it refuses, the memo windows are left open and false
// is returned.
bool CloseWindowsHoldingRecords(const wxWindow* owner) {
  wxTopLevelWindow* edit = ui::FindRecordEditFrame();
  if (edit && !edit->Close(false)) return false;
  return CloseOwnedMemoWindows(owner);
}

// The owner's close asks its memo windows to close first and is vetoed when one of them refuses;
// otherwise Skip lets the owner close as usual.
void CloseOwnedMemoWindowsFirst(wxWindow& owner) {
  owner.Bind(wxEVT_CLOSE_WINDOW, [&owner](wxCloseEvent& event) {
    if (event.CanVeto() && !CloseOwnedMemoWindows(&owner)) {
      event.Veto();
      return;
    }
    event.Skip();
  });
}

// An empty name gives an empty identity, which is how a new record's save records no month.
LoadSave::FileIdentity P_TavimorMemo::MonthIdentity(const wxString& name) {
  return name.empty() ? LoadSave::FileIdentity() : LoadSave::IdentityOf(m_index.GetMonthFilePath(name));
}

// Each failure shows a status and, except NotSaved, a message, then returns with the window's
// record left as it is. A stored outcome resets the window to a fresh new record and re-reads the
// lists.
void P_TavimorMemo::ReportSave(const MemoSaveResult& result) {
  switch (result.outcome) {
    case MemoSaveOutcome::NotSaved:
      ShowStatus(_("Can not save!"));
      return;
    case MemoSaveOutcome::YearNotRead:
      ShowStatus(_("Can not save!"));
      ui::ShowMessage(wxString::Format(_("The month file \"%s\" could not be read, so no id could be chosen that "
                                         "the record's year does not hold yet. The record was not saved; its text "
                                         "stays in this window."),
                                       result.unreadable),
                      this);
      return;
    case MemoSaveOutcome::CounterNotStored:
      ShowStatus(_("Can not save!"));
      ui::ShowMessage(_("The record id counter could not be stored in the settings file, so the record was not "
                        "saved."),
                      this);
      return;
    case MemoSaveOutcome::PicturesNotStored:
      ShowStatus(_("Can not save!"));
      // When TellWhenNoSealKey has already told the user, the general disk message is skipped.
      if (ui::TellWhenNoSealKey(this)) return;
      ui::ShowMessage(_("The picture could not be written into the diary's picture folder (is the disk full?), "
                        "so the record was not saved."),
                      this);
      return;
    case MemoSaveOutcome::PictureNotFitted:
      ShowStatus(_("Can not save!"));
      ui::ShowMessage(wxString::Format(_("The picture \"%s\" could not be read or made smaller to the record's "
                                         "picture size, so the record was not saved.\nIts text stays in this "
                                         "window: choose another picture, or \"Clear Photo\", and save again."),
                                       m_pictureSource),
                      this);
      return;
    case MemoSaveOutcome::WouldReplaceBytes:
      ShowStatus(_("Can not save!"));
      // The replacement character U+FFFD is put into the text as the sign the user sees for such
      // bytes.
      ui::ShowMessage(wxString::Format(_("This record holds bytes that are not UTF-8 text (they show as \"%s\") where the "
                                         "change reaches them; a save would replace them for good, so the month "
                                         "file \"%s\" is not saved over. The change stays in this window."),
                                       wxString(wchar_t(0xFFFD)), result.monthFile),
                      this);
      return;
    case MemoSaveOutcome::SavedCounterNotStored:
    case MemoSaveOutcome::Saved:
      break;
  }
  // m_changed and m_savedLine record that this window changed the diary and which line it stored
  // last.
  m_changed = true;
  m_savedLine = result.line;
  m_lastId = result.lastId;
  // m_isNew is read before EnterPlainNewMode resets it, so the status still tells an added record
  // from a replaced one.
  ShowStatus(m_isNew ? result.time + " " + _("Save completed") : _("Change has been applied"));
  ReloadLists();
  EnterPlainNewMode();
  NewRecordDefaults();
  UpdateDateLabel();
  MarkUnchanged();
  // This message comes after the reset, so the window already stands at a new record when it
  // shows.
  if (result.outcome == MemoSaveOutcome::SavedCounterNotStored) {
    ui::ShowMessage(_("The record was saved, but the record id counter could not be stored in the settings file."),
                    this);
  }
}

// A new record, a record whose time was changed, or one already removed has no loaded line, and
// only the status reports it.
void P_TavimorMemo::OnTrash(wxCommandEvent&) {
  if (m_loadedLine.empty()) {
    ShowStatus(_("I can't find the target file."));
    return;
  }
  if (!ui::AskOkCancel(_("Remove it. Are you ready?"), _("Remove:Edit"), this)) return;
  // The month comes from the record line's own time field, which is where the removal writes.
  const wxString month = record::MonthFileNameOfTime(m_index.GetRecordField(m_loadedLine, "time"));
  const LoadSave::FileIdentity before = MonthIdentity(month);
  // When no stored line was removed, the window and status are left as they were.
  if (!TrashMemoRecord(m_index, m_loadedLine, m_knownByWholeLine)) return;
  if (!month.empty()) m_monthWrites.push_back({month, before, MonthIdentity(month)});
  m_changed = true;
  m_deleted = true;
  ShowStatus(_("Remove it."));
  // m_isNew stays false with m_storedLine now empty, so a later save reports NotSaved instead of
  // storing the removed record again.
  m_loadedLine.clear();
  m_storedLine.clear();
  NewRecordDefaults();
  // The record is gone: nothing of it is left to lose.
  MarkUnchanged();
}

// ---- pictures ----

wxString P_TavimorMemo::PicturePath(const wxString& time, const wxString& field) {
  // Only a plain picture name is joined to the year's picture folder; any other name, or an
  // unknown folder, gives an empty path.
  if (!IsPlainPictureName(field)) return wxString();
  const wxString folder = m_index.GetImageDirOfTime(time);
  return folder.empty() ? wxString() : folder + field;
}

// A missing file leaves the photo field as it was.
void P_TavimorMemo::ShowRecordImage(const wxString& path) {
  if (wxFileExists(path)) m_photoField->Show(path, PicturePlacement::kFitted);
}

// Accepts a picture by its extension, then shows it while it is read. The pick stays on its way
// until the field's callback runs, which stages the file only when the image decoded; the
// callback's return value tells the field whether the pick was staged.
void P_TavimorMemo::TakePicture(const wxString& path) {
  const wxString refused = _("This file cannot be used as the picture of a record.");
  if (!HasPictureExtension(path)) {
    ShowStatus(refused);
    return;
  }
  m_pickOnItsWay = path;
  m_photoField->Show(path, PicturePlacement::kFitted, [this, path, refused](const wxImage& placed) {
    m_pickOnItsWay.clear();
    const bool staged = placed.IsOk() && StagePictureFile(m_index, path, m_stagedImageBase);
    if (!staged) ShowStatus(refused);
    else {
      m_pictureSource = path;
      // An earlier refusal no longer stands once a picture is taken.
      if (m_statusBar->GetStatusText(0) == refused) ShowStatus(wxString());
    }
    // The preview takes the picture as soon as it is there.
    CallAfter([this] { RefreshPreview(); });
    return staged;
  });
}

// A staged picture is known by the "_org.txt" file under this window's base.
bool P_TavimorMemo::HasStagedPicture() const { return wxFileExists(m_stagedImageBase + "_org.txt"); }

bool P_TavimorMemo::HasPortrait() const {
  return wxFileExists(m_index.m_imgDir + m_index.m_separator + "portrait_M.jpg");
}

void P_TavimorMemo::ShowPortrait() {
  const wxString folder = m_index.m_imgDir + m_index.m_separator;
  // Any picture type, as the names say nothing: a portrait file that is really a GIF is walked too.
  // A missing or unreadable file leaves its field empty.
  ShowNoPortrait();
  m_photoField->Show(folder + "portrait_M.jpg", PicturePlacement::kUnscaled);
  m_portraitField->Show(folder + "portrait_S.jpg", PicturePlacement::kMiddleSquare);
}

void P_TavimorMemo::ShowNoPortrait() {
  m_photoField->Set(wxNullBitmap);
  m_portraitField->Set(wxNullBitmap);
}

// Drops the staged picture and any pending pick, then shows the portrait when the setting is "ON"
// and the file exists, or nothing.
void P_TavimorMemo::ClearPicture() {
  m_index.ClearStagedImages(m_stagedImageBase);
  m_pictureSource.clear();
  m_pickOnItsWay.clear();
  if (m_memoSettings.portrait == "ON" && HasPortrait()) ShowPortrait();
  else ShowNoPortrait();
}

// The side buttons are disabled at centre-only sizes. m_chosenPosition is passed, not m_position,
// and is left unchanged here, so a position forced by the size does not overwrite the one the user
// chose.
void P_TavimorMemo::EnforcePositionForSize() {
  Radios().EnableSides(!record::IsCentreOnlySize(m_imageSize, m_memoSettings.imageSizeFix));
  m_position = record::PositionForSize(m_imageSize, m_memoSettings.imageSizeFix, m_chosenPosition);
  Radios().Select(m_position);
}

int P_TavimorMemo::PhotoSizeFieldValue() const {
  // With the settings' minimum 40 and maximum 520, a typed 600 gives 520 and a typed 10 gives 40.
  const int typed = record::ReadLeadingNumber(m_photoSize->GetValue());
  // A typed size is kept within the sizes a display picture can have.
  return std::max(m_memoSettings.imageSizeMin, std::min(typed, m_memoSettings.imageSizeMax));
}

void P_TavimorMemo::StepImageSize(bool up) {
  // The step is bounded by the settings' maximum going up and by their minimum going down.
  m_imageSize = up ? StepImageSizeUp(m_imageSize, m_memoSettings.imageSizeMax)
                   : StepImageSizeDown(m_imageSize, m_memoSettings.imageSizeMin);
  m_photoSize->ChangeValue(wxString::Format("%d", m_imageSize));
  EnforcePositionForSize();
  RefreshPreview();
}

void P_TavimorMemo::StepPosition(bool right) {
  m_position = right ? StepPositionRight(Radios().Position()) : StepPositionLeft(Radios().Position());
  Radios().Select(m_position);
  // A stepped position becomes the chosen one only at sizes up to imageSizeFix; above it the step
  // does not change the chosen position.
  if (m_imageSize <= m_memoSettings.imageSizeFix) m_chosenPosition = m_position;
  EnforcePositionForSize();
  RefreshPreview();
}

void P_TavimorMemo::OnSizeSpinUp(wxSpinEvent&) {
  RestSpinButton();
  StepImageSize(true);
}

void P_TavimorMemo::OnSizeSpinDown(wxSpinEvent&) {
  RestSpinButton();
  StepImageSize(false);
}

void P_TavimorMemo::RestSpinButton() {
  // Once the toolkit has finished with this step: set inside it, the value would be taken as a
  // step back down.
  CallAfter([this] { m_sizeSpin->SetValue(kSpinRest); });
}

void P_TavimorMemo::OnImageSizeUp(wxCommandEvent&) { StepImageSize(true); }
void P_TavimorMemo::OnImageSizeDown(wxCommandEvent&) { StepImageSize(false); }
void P_TavimorMemo::OnPositionRightSide(wxCommandEvent&) { StepPosition(true); }
void P_TavimorMemo::OnPositionLeftSide(wxCommandEvent&) { StepPosition(false); }

void P_TavimorMemo::OnPositionRadio(wxCommandEvent&) {
  // A click on a radio button sets both the shown and the chosen position.
  m_position = m_chosenPosition = Radios().Position();
  RefreshPreview();
}

void P_TavimorMemo::OnOpenImage(wxCommandEvent&) {
  wxFileDialog dialog(this, _("Opening an image for the diary"), wxEmptyString, wxEmptyString,
                      RecordPictureChooserWildcard(), wxFD_OPEN, wxDefaultPosition, wxDefaultSize, "filedlg");
  // A cancelled dialog takes no picture, but the preview is still refreshed.
  if (dialog.ShowModal() == wxID_OK) TakePicture(dialog.GetPath());
  RefreshPreview();
}

void P_TavimorMemo::OnClearPhoto(wxCommandEvent&) {
  ClearPicture();
  RefreshPreview();
}

// ---- fields ----

void P_TavimorMemo::OnKeywordClear(wxCommandEvent&) {
  DeselectAllKeywords();
  RefreshPreview();
}

void P_TavimorMemo::OnClearText(wxCommandEvent&) {
  // Every field it empties counts: a title or a link is the user's writing as much as the text.
  const bool holdsText = !m_diary->IsEmpty() || !m_theme->IsEmpty() || !m_linkName->IsEmpty() || !m_linkPoint->IsEmpty();
  // The question is asked only when some field holds text; empty fields are cleared without
  // asking.
  if (holdsText && !ui::AskOkCancel(_("Delete the sentence. Are you ready?"), _("Attention"), this)) return;
  ClearInputs();
  RefreshPreview();
}

void P_TavimorMemo::OnLinkNameClear(wxCommandEvent&) {
  m_linkName->ChangeValue(wxEmptyString);
  RefreshPreview();
}

void P_TavimorMemo::OnLinkPointClear(wxCommandEvent&) {
  m_linkPoint->ChangeValue(wxEmptyString);
  RefreshPreview();
}

void P_TavimorMemo::OnKeywordSelect(wxCommandEvent&) { RefreshPreview(); }
void P_TavimorMemo::OnThemeText(wxCommandEvent&) { RefreshPreview(); }
void P_TavimorMemo::OnDiaryText(wxCommandEvent&) { RefreshPreview(); }
void P_TavimorMemo::OnLinkNameText(wxCommandEvent&) { RefreshPreview(); }
void P_TavimorMemo::OnLinkPointText(wxCommandEvent&) { RefreshPreview(); }

// Close(false) lets TryBefore veto the close while pictures are being saved or changes are
// unsaved.
void P_TavimorMemo::OnEnd(wxCommandEvent&) { Close(false); }

// ---- preview ----

void P_TavimorMemo::ShowPreview(ui::HistoryPage page) {
  // A stored record is shown at the size its field shows, as it would be saved.
  if (!m_isNew) m_imageSize = PhotoSizeFieldValue();
  wxArrayString records;
  records.Add(MemoPreviewLine(m_index, CurrentContent(m_imageSize), CurrentMode(), m_stagedImageBase,
                              PreviewDisplayCopy(m_imageSize), wxDateTime::Now()));
  ui::MultiViewerRecords.Open(this, m_preview, records, m_viewLines, page);
}

void P_TavimorMemo::RefreshPreview() {
  // Editing never opens a preview: only "Preview" does. Each edit rebuilds the newest page, so
  // the viewer's history does not grow by a page a keystroke.
  if (m_preview.Alive()) ShowPreview(ui::HistoryPage::ReplaceNewest);
}

void P_TavimorMemo::OnPreview(wxCommandEvent&) {
  // The preview waits for a picked picture and for its display copy; cancelled, it shows the record
  // without them for now, and takes them when they arrive.
  const wxString waiting = _("Reading the picture for the preview...");
  // The wait for the picked picture happens only when a pick is actually pending.
  if (!m_pickOnItsWay.empty()) m_photoField->WaitFor(this, waiting);
  if (!m_isNew) m_imageSize = PhotoSizeFieldValue();
  // Called for its side effect of starting the display copy at this size; ShowPreview asks for it
  // again once the wait is over.
  PreviewDisplayCopy(m_imageSize);
  m_previewPicture->WaitFor(this, waiting);
  ShowPreview(ui::HistoryPage::Add);
}

wxString P_TavimorMemo::PreviewDisplayCopy(int limit) {
  // When the copy arrives later, the callback queues a preview refresh on the window's event loop
  // through CallAfter.
  return m_previewPicture->DisplayCopy(m_index, m_stagedImageBase, limit,
                                       [this] { CallAfter([this] { RefreshPreview(); }); });
}

// ---- pickers and inserts ----

void P_TavimorMemo::InsertIntoDiary(const wxString& text) {
  // A selection is replaced by the text; with none, the text goes in at the caret.
  long from = 0;
  long to = 0;
  m_diary->GetSelection(&from, &to);
  if (from != to) m_diary->Replace(from, to, text);
  else m_diary->WriteText(text);
}

void P_TavimorMemo::OnWeather(wxCommandEvent&) {
  MemoWeather dialog(this, wxID_ANY);
  dialog.ShowModal();
  // The weather is applied only when the dialog's result word is "OK".
  if (dialog.m_resultWord == "OK") {
    m_weather = dialog.m_result;
    UpdateDateLabel();
  }
  RefreshPreview();
}

void P_TavimorMemo::OnEmoji(wxCommandEvent&) {
  MemoEmoji dialog(this, wxID_ANY);
  dialog.ShowModal();
  if (!dialog.m_chosen) return;
  // The chosen emoji is wrapped in the Index's open and close markers before it is inserted.
  InsertIntoDiary(m_index.m_openMarker + dialog.m_result + m_index.m_closeMarker);
  RefreshPreview();
}

void P_TavimorMemo::OnFixedPhrase(wxCommandEvent&) {
  A_MemoFinite dialog(this, wxID_ANY);
  dialog.ShowModal();
  if (!dialog.m_chosen) return;
  wxString phrase = dialog.m_result;
  // Each record::kLineBreak in the stored phrase becomes a newline for the text field.
  phrase.Replace(wxString(record::kLineBreak), "\n");
  InsertIntoDiary(phrase);
  // After insertion the field is scrolled back to its start.
  m_diary->ShowPosition(0);
  RefreshPreview();
}

// ---- list editors ----

void P_TavimorMemo::OnKeywordEditor(wxCommandEvent&) {
  A_KeywordEditor dialog(this, wxID_ANY);
  dialog.ShowModal();
  if (!dialog.m_chosen) return;
  // The record keeps its chosen keywords that the new list still holds; a record left unchanged
  // stays so.
  const bool unchanged = !MemoRecordDiffers(CurrentState(), m_unchangedState);
  m_keywords = dialog.m_keywords;
  ui::SetItemsKeepingChosen(m_keywordList, m_keywords);
  if (unchanged) MarkUnchanged();
}

void P_TavimorMemo::OnFixedPhraseEditor(wxCommandEvent&) {
  // The editor stores the list itself; the phrase picker reads it each time.
  A_FiniteEditor dialog(this, wxID_ANY);
  dialog.ShowModal();
}

// A design made current reaches the next preview through the re-read view lines.
void P_TavimorMemo::OnDesignEditor(wxCommandEvent&) {
  // The lists are re-read only when the editor reports that a design was made current.
  if (ui::DesignEditor.Open(this)) ReloadLists();
}

// ---- link file and text import ----

void P_TavimorMemo::OnOpenLinkFile(wxCommandEvent&) {
  wxFileDialog dialog(this, _("Appoint a file for hyperlinks"), "./", wxEmptyString,
                      ui::ChooserWildcard({ui::EveryFile()}), wxFD_OPEN, wxDefaultPosition, wxDefaultSize, "filedlg");
  if (dialog.ShowModal() != wxID_OK) return;
  // The link point is made from the chosen path, and the link name is derived from that point.
  const wxString point = FileLinkPoint(dialog.GetPath(), m_index.m_separator);
  m_linkPoint->ChangeValue(point);
  m_linkName->ChangeValue(LinkNameOfPoint(point));
  RefreshPreview();
}

void P_TavimorMemo::OnOpenText(wxCommandEvent&) {
  const wxString encoding = m_memoSettings.textEncoding;
  // The dialog title starts with the encoding the text will be read in.
  wxFileDialog dialog(this, encoding + _("Open the text"), "./", wxEmptyString,
                      ui::ChooserWildcard({ui::FilesWithExtensions(wxTRANSLATE("TEXT files (*.txt)"), {"txt"}),
                                           ui::EveryFile(wxTRANSLATE("All files (*.*)"))}),
                      wxFD_OPEN, wxDefaultPosition, wxDefaultSize, "filedlg");
  if (dialog.ShowModal() == wxID_OK) {
    wxArrayString lines;
    if (!m_index.ReadLinesInEncoding(dialog.GetPath(), encoding, lines)) {
      ShowStatus(_("Can not open a text"));
    } else {
      // The lines keep their breaks; the diary text is replaced, typed text only when the user says so.
      const wxString opened = wxJoin(lines, '\n', wxT('\0'));
      const wxString typed = m_diary->GetValue();
      // The user is asked only when typed text would be lost, that is when it is not empty and
      // differs from the opened text; the default answer is No.
      if (!typed.empty() && typed != opened &&
          !ui::AskYesNo(wxString::Format(_("The diary text in this window is replaced by the text of\n%s\n\nReplace it?"),
                                         dialog.GetPath()),
                        _("Open the text"), this, ui::DefaultAnswer::No))
        return;
      m_diary->ChangeValue(opened);
      ShowStatus(_("Opened the text"));
    }
  }
  RefreshPreview();
}

// ---- settings ----

void P_TavimorMemo::OnSetting(wxCommandEvent&) {
  wxArrayString lines = m_settings;
  // Lines for the window's present size from CurrentSizeLines are appended to a copy of the
  // settings before the dialog receives them.
  for (const wxString& line : CurrentSizeLines(*this)) lines.Add(line);
  A_TavimorMemoSetting dialog(this, wxID_ANY);
  dialog.SetValues(lines);
  dialog.ShowModal();
  // Settings are applied only when the dialog was confirmed.
  if (dialog.m_chosen) ApplyStoredSettings(dialog.m_resultLines);
}

void P_TavimorMemo::ApplyStoredSettings(const wxArrayString& lines) {
  // The frame keeps its size and the preview stays as it is: a new frame size is for the next
  // memo window. The start values are for the records begun from now on: the record in the window
  // keeps the keywords, picture size and position the user chose for it.
  m_settings = lines;
  ReadSettings(m_settings);
  // A picture the record holds stays in view; the portrait takes only an empty photo frame.
  if (!HasStagedPicture() && m_pickOnItsWay.empty()) {
    if (m_memoSettings.portrait == "ON" && HasPortrait()) ShowPortrait();
    else ShowNoPortrait();
  }
}

#pragma once
// The memo window: the frame in which a record is written or a stored record changed, with its
// picture, keywords and hyperlink, saved into its month file or removed. Several can be open at
// once; each keeps its own facade, its own copy of the settings and its own staged picture.
//
// Openers: the main frame, the diary viewers and the grid viewers keep one and show it again
// while it lives; the record edit frame opens one per record it hands over, marks it with
// MarkOpenedByRecordEditFrame() and reads m_changed, m_deleted and m_savedLine when it closes.
// The memo windows go with their opener; before it goes, each one holding unsaved changes asks
// (CloseOwnedMemoWindows).

#include "engine/Index.h"
#include "memo/MemoRules.h"
#include "memo/MemoSave.h"
#include "ui/KeptWindow.h"
#include "ui/Openers.h"
#include "ui/PositionRadios.h"

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/frame.h>

#include <memory>
#include <vector>

class MemoPictureField;
class StagedPreviewPicture;
class wxListBox;
class wxRadioButton;
class wxSpinButton;
class wxSpinEvent;
class wxStaticBitmap;
class wxStaticText;
class wxStatusBar;
class wxTextCtrl;
class wxToolBar;

class P_TavimorMemo : public wxFrame {
 public:
  // Only the parent is used: the frame takes a fresh window id (read it back with GetId), the
  // default position and its size from the settings. Returned in new-record mode, not shown.
  P_TavimorMemo(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);
  ~P_TavimorMemo() override;

  // A new record at `time` (isNew; the line is only held) or the stored record `recordLine`. A
  // window holding unsaved changes asks first, as a close does (MayLeaveRecord); false when it keeps
  // its record and text.
  bool OpenRecord(bool isNew, const wxDateTime& time, const wxString& recordLine);
  // The stored record at the time of its own time field (the present time when it has none).
  bool EditRecord(const wxString& recordLine);
  // Set by the record edit frame on the window it opens: that window may save the stored record
  // it was handed while the record edit frame is open (any other save is refused then).
  void MarkOpenedByRecordEditFrame() { m_openedByRecordEditFrame = true; }

  // Results for the record edit frame, set only by a save that stored the record and by Trash.
  bool m_changed = false;
  bool m_deleted = false;
  wxString m_savedLine;
  // The month files those wrote, in order: the frame takes a file as it now stands only where it
  // was as the frame read it just before the write (a change made by anyone else stays a change).
  std::vector<MemoMonthWrite> m_monthWrites;

  // ---- record state ----
  bool m_isNew = true;
  bool m_timeUnchanged = true;
  wxString m_recordTime;
  wxString m_loadedLine;
  wxString m_loadedId;
  // The stored record's line as it stood when loaded: the record a save replaces, told by that whole
  // line alone where its year held its id more than once then. Empty once Trash removed it: no
  // other record (a twin of the same id and time) is saved over in its place.
  wxString m_storedLine;
  bool m_knownByWholeLine = false;
  wxString m_weather;
  wxString m_position;
  wxString m_chosenPosition;
  wxString m_linkStyle = "0";  // the stored hyperlink's style, written back unchanged
  int m_imageSize = 0;
  int m_lastId = 0;
  wxString m_stagedImageBase;

  wxArrayString m_settings;
  wxArrayString m_viewLines;
  wxArrayString m_keywords;
  MemoSettings m_memoSettings;

  // Controls and identifiers (named after their identifiers).
  wxListBox* m_keywordList = nullptr;
  wxStaticText* m_dateLabel = nullptr;
  wxTextCtrl* m_photoSize = nullptr;
  wxSpinButton* m_sizeSpin = nullptr;
  wxRadioButton* m_left = nullptr;
  wxRadioButton* m_center = nullptr;
  wxRadioButton* m_right = nullptr;
  wxStaticBitmap* m_portrait = nullptr;
  wxTextCtrl* m_theme = nullptr;
  wxTextCtrl* m_diary = nullptr;
  wxStaticBitmap* m_photo = nullptr;
  wxTextCtrl* m_linkName = nullptr;
  wxTextCtrl* m_linkPoint = nullptr;
  wxToolBar* m_toolBar = nullptr;
  wxStatusBar* m_statusBar = nullptr;

  static const long ID_PANEL1;
  static const long ID_STATICLINE1;
  static const long ID_LISTBOX_KEYWORD;
  static const long ID_STATICTEXT_DATE;
  static const long ID_TEXTCTRL1;
  static const long ID_SPINBUTTON1;
  static const long ID_RADIOBUTTON_LEFT;
  static const long ID_RADIOBUTTON_CENTER;
  static const long ID_RADIOBUTTON_RIGHT;
  static const long ID_STATICBITMAP_PORTRATE;
  static const long ID_TEXTCTRL_THEME;
  static const long ID_TEXTCTRL_DIARY;
  static const long ID_STATICBITMAP_PHOTO;
  static const long ID_TEXTCTRLLINKNAME;
  static const long ID_BITMAPBUTTON_LINKNAMECLEAR;
  static const long ID_TEXTCTRL_LINKPOINT;
  static const long ID_BITMAPBUTTON_OPENLINKFILE;
  static const long ID_BITMAPBUTTON_LINKPOINTCLEAR;
  static const long ID_MENUITEM_NEW;
  static const long ID_MENUITEM_SAVE;
  static const long ID_MENUITEM_TRASH;
  static const long ID_MENUITEM_PREVIEW;
  static const long ID_MENUITEM_WEATHER;
  static const long ID_MENUITEM_FIXED_PHRASE;
  static const long ID_MENUITEM_EMOJI;
  static const long ID_MENUITEM_KEYWORD_CLEAR;
  static const long ID_MENUITEM_IMAGE_SIZE_UP;
  static const long ID_MENUITEM_IMAGE_SIZE_DOWN;
  static const long ID_MENUITEM_POSITION_RIGHT;
  static const long ID_MENUITEM_POSITION_LEFT;
  static const long ID_MENUITEM_END;
  static const long ID_MENUITEM_SETTING;
  static const long ID_MENUITEM_DESIGN_EDITOR;
  static const long ID_MENUITEM_FIXED_PHRASE_EDITOR;
  static const long ID_MENUITEM_KEYWORD_EDITOR;
  static const long ID_TOOL_END;
  static const long ID_TOOL_SAVE;
  static const long ID_TOOL_TRASH;
  static const long ID_TOOL_NEW;
  static const long ID_TOOL_CLEAR_TEXT;
  static const long ID_TOOL_CLEAR_PHOTO;
  static const long ID_TOOL_CLEAR_KEYWORD;
  static const long ID_TOOL_CHANGE_TIME;
  static const long ID_TOOL_OPEN_TEXT;
  static const long ID_TOOL_OPEN_IMAGE;
  static const long ID_TOOL_WEATHER;
  static const long ID_TOOL_FIXED_PHRASE;
  static const long ID_TOOL_EMOJI;
  static const long ID_TOOL_PREVIEW;
  static const long ID_TOOL_SETTING;
  static const long ID_TOOLBAR1;
  static const long ID_STATUSBAR;

 private:
  // ---- building the frame ----
  void BuildControls();
  void BuildMenus();
  void BuildToolBar();
  void BuildStatusBar();
  void BindCommands();
  // Lets Ctrl+arrows reach their menu items while a text field has the focus.
  void RouteCtrlArrows();

  // ---- start and record state ----
  void Initialise();
  void ReadSettings(const wxArrayString& lines);
  void ReloadLists();
  void LoadRecord(const wxString& recordLine);
  void EnterPlainNewMode();
  void NewRecordDefaults();
  void ClearInputs();
  void UpdateDateLabel();
  // Gives the layout the room its controls now need (a longer date label), widening the frame
  // only when its present size cannot hold them.
  void MakeRoomForContents();
  void DeselectAllKeywords();
  void SelectKeywords(const std::vector<bool>& selected);
  void SelectKeywordsIn(const wxString& keywordField);
  void SelectStartKeywords();
  void ShowHyperlinkField(const wxString& field);
  ui::PositionRadios Radios() const { return {m_left, m_center, m_right}; }
  void ShowStatus(const wxString& text);

  // ---- saving and removing ----
  wxArrayString SelectedKeywords() const;
  MemoRecordContent CurrentContent(int imageSize) const;
  MemoRecordMode CurrentMode() const;
  bool SaveIsRefused() const;
  // Saves the record and reports it; true when the record was stored.
  bool SaveRecord();
  // What a save would now store, and marking it as the record's unchanged state.
  MemoRecordState CurrentState() const;
  void MarkUnchanged() { m_unchangedState = CurrentState(); }
  // Whether the record may go (a close, New, another record handed in): true when nothing a save
  // would store changed since the record was loaded, begun or saved; otherwise the user is asked
  // whether to save it first. Yes saves as "Save" does (true once it stored the record), No drops
  // the changes (true), Cancel keeps the window with its record (false).
  bool MayLeaveRecord();
  // The close is weighed before any handler of it runs (MayLeaveRecord), so that a window that reads
  // the results when this one closes, as the record edit frame does, sees a save the close made.
  bool TryBefore(wxEvent& event) override;
  // The state of a month file by its name (none for an empty name).
  LoadSave::FileIdentity MonthIdentity(const wxString& name);
  void ReportSave(const MemoSaveResult& result);

  // ---- pictures ----
  // Shows a picture file in the photo field once it arrived; the window answers meanwhile.
  void ShowRecordImage(const wxString& path);
  // A picked or dropped file: asked for, and staged as the record's picture once it arrived as one.
  void TakePicture(const wxString& path);
  // The preview's display copy of the staged picture at the record's size; empty while it is on its
  // way (the preview is rebuilt when it arrives) or when nothing is staged.
  wxString PreviewDisplayCopy(int limit);
  void ShowPortrait();
  bool HasPortrait() const;
  bool HasStagedPicture() const;
  void ShowNoPortrait();
  void ClearPicture();
  void EnforcePositionForSize();
  void StepImageSize(bool up);
  // Puts the spin button back between its bounds, so that each click on either arrow steps.
  void RestSpinButton();
  void StepPosition(bool right);
  int PhotoSizeFieldValue() const;
  wxString PicturePath(const wxString& time, const wxString& field);

  // ---- preview and tools ----
  // Shows the unsaved record in the preview (a multi viewer, made when none is open), its page
  // added to the viewer's history or put in place of the newest page.
  void ShowPreview(ui::HistoryPage page);
  // Rebuilds the preview while one is open; the page replaces the preview's newest page.
  void RefreshPreview();
  // Writes text into the diary field at the caret, in place of a selection.
  void InsertIntoDiary(const wxString& text);
  // Applies the lines the settings dialog stored as the window's copy of the settings.
  void ApplyStoredSettings(const wxArrayString& lines);

  // ---- handlers ----
  void OnNew(wxCommandEvent& event);
  void OnSave(wxCommandEvent& event);
  void OnTrash(wxCommandEvent& event);
  void OnPreview(wxCommandEvent& event);
  void OnWeather(wxCommandEvent& event);
  void OnFixedPhrase(wxCommandEvent& event);
  void OnEmoji(wxCommandEvent& event);
  void OnKeywordClear(wxCommandEvent& event);
  void OnImageSizeUp(wxCommandEvent& event);
  void OnImageSizeDown(wxCommandEvent& event);
  void OnPositionRightSide(wxCommandEvent& event);
  void OnPositionLeftSide(wxCommandEvent& event);
  void OnEnd(wxCommandEvent& event);
  void OnSetting(wxCommandEvent& event);
  void OnDesignEditor(wxCommandEvent& event);
  void OnFixedPhraseEditor(wxCommandEvent& event);
  void OnKeywordEditor(wxCommandEvent& event);
  void OnClearText(wxCommandEvent& event);
  void OnClearPhoto(wxCommandEvent& event);
  void OnChangeTime(wxCommandEvent& event);
  void OnOpenText(wxCommandEvent& event);
  void OnOpenImage(wxCommandEvent& event);
  void OnKeywordSelect(wxCommandEvent& event);
  void OnSizeSpinUp(wxSpinEvent& event);
  void OnSizeSpinDown(wxSpinEvent& event);
  void OnPositionRadio(wxCommandEvent& event);
  void OnThemeText(wxCommandEvent& event);
  void OnDiaryText(wxCommandEvent& event);
  void OnLinkNameText(wxCommandEvent& event);
  void OnLinkPointText(wxCommandEvent& event);
  void OnLinkNameClear(wxCommandEvent& event);
  void OnLinkPointClear(wxCommandEvent& event);
  void OnOpenLinkFile(wxCommandEvent& event);

  Index m_index;
  KeptWindow m_preview;
  bool m_openedByRecordEditFrame = false;
  // The id and time of the stored record the record edit frame handed over.
  wxString m_handedId;
  wxString m_handedTime;
  // The file the staged picture was taken from (the record's own, picked or dropped); empty
  // while the record has no picture.
  wxString m_pictureSource;
  // The picture picked or dropped while it is on its way, staged once it arrived.
  wxString m_pickOnItsWay;
  std::unique_ptr<MemoPictureField> m_photoField;
  std::unique_ptr<MemoPictureField> m_portraitField;
  // The staged picture's display copy at the preview's size.
  std::unique_ptr<StagedPreviewPicture> m_previewPicture;
  // While a save's picture work runs away from the window's thread: the window stays until it is told.
  bool m_savingPictures = false;
  // The record as it was loaded, begun or last saved: a close that would lose more asks.
  MemoRecordState m_unchangedState;
};

// Closes every memo window that goes when `owner` goes (its child, or a child of its children; every
// memo window when `owner` is null) as a user's close does, so each one holding unsaved changes asks
// first: called by a window that opens memo windows before it closes. False as soon as the user
// keeps one open: that one and those after it stay, and so should the owner.
bool CloseOwnedMemoWindows(const wxWindow* owner);
// Closes the windows that hold records of the open diary: the record edit frame first (its own memo
// windows ask before it, and while it is open no other memo window could save), then the memo
// windows of `owner` (every one when null), each asking first about unsaved work as a user's close
// does: the first of the windows of the diary to close before the program ends and before another
// diary, or a restored one, is opened (CloseWindowsOfTheDiary), so that a record is saved into the
// diary it was written for or dropped as the user says. False as soon as the user keeps one open.
bool CloseWindowsHoldingRecords(const wxWindow* owner);
// Makes every close of `owner` that can be refused close its memo windows first (above); the user
// keeping one open keeps the owner open.
void CloseOwnedMemoWindowsFirst(wxWindow& owner);

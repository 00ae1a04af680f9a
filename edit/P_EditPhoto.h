#pragma once
// The picture dialog of the record edit frame: the record's picture, taken anew from a file or a
// drop, removed, sized (the longer side, 40 to 520 in steps of 40) and placed, with a preview of the
// record in a multi viewer. Save writes the record's new picture files at once and hands back the
// record line with the old files those replaced (m_replaced); the month file is written by the
// frame's own save, which then removes the old picture files that the new line no longer names and
// lets the replaced ones go (never before that line is written). The picture being edited is
// staged in the working folder under the dialog's own name until it is destroyed.

#include "engine/Index.h"
#include "engine/KeptCopies.h"
#include "engine/LoadSave.h"
#include "ui/KeptWindow.h"
#include "ui/PositionRadios.h"

#include <wx/arrstr.h>
#include <wx/dialog.h>

#include <memory>

class MemoDnDFile;
class MemoPictureField;
class StagedPreviewPicture;
class wxRadioButton;
class wxSpinButton;
class wxSpinEvent;
class wxStaticBitmap;
class wxStaticText;
class wxTextCtrl;

class P_EditPhoto : public wxDialog {
 public:
  P_EditPhoto(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize);
  ~P_EditPhoto() override;

  // Fills the dialog from the record and stages its original picture; once, before the modal run.
  void SetRecord(const wxString& recordLine);

  // The size step of a display picture's longer side: the smallest multiple of 40 from 40 to 520
  // that is not smaller than it (520 above 480).
  static int SizeStep(int longerSide);

  // Adds to `pending` the files this Save replaced or removed (m_removeAfterSave), and takes out of
  // it the files the returned line names, which Save has just written anew.
  void AddRemovalsAfterSave(wxArrayString& pending);

  wxString m_result;
  bool m_ok = false;
  bool m_imageRemoved = false;  // also set when m_removeAfterSave lists anything
  // Full paths of the record's old picture files that the returned line no longer names. Save does
  // not remove them: until the frame's save has written the line, the month file still names them.
  wxArrayString m_removeAfterSave;
  // The record's old files that Save wrote over (new files of the same names), kept aside until
  // the frame's save: taken by the frame, or put back when the dialog goes without handing them on.
  std::unique_ptr<ReplacedFiles> m_replaced;

  wxArrayString m_settings;
  int m_fixSize = 200;
  int m_size = 200;
  wxString m_stagedBase;
  wxString m_pictureSource;  // the file the staged picture came from, named when it cannot be stored
  wxString m_id, m_time, m_weather, m_theme, m_diary, m_keyword, m_hyperlink;
  wxString m_position;
  wxString m_chosenPosition;
  wxString m_image;
  wxString m_imageOrg;
  wxString m_storedImage;
  wxString m_storedImageOrg;
  wxString m_recordLine;
  KeptWindow m_previewViewer;

  wxStaticText* m_orgPathText = nullptr;
  wxStaticText* m_linkPathText = nullptr;
  wxStaticBitmap* m_photo = nullptr;
  wxTextCtrl* m_sizeText = nullptr;
  wxSpinButton* m_spin = nullptr;
  wxRadioButton* m_left = nullptr;
  wxRadioButton* m_center = nullptr;
  wxRadioButton* m_right = nullptr;
  MemoDnDFile* m_dropTarget = nullptr;  // owned by the picture control

  static const long ID_PANEL1;
  static const long ID_STATICTEXT_IMAGELINK;
  static const long ID_STATICTEXT_IMAGEORG;
  static const long ID_PANEL2;
  static const long ID_STATICBITMAP_PHOTO;
  static const long ID_BUTTON1;
  static const long ID_BUTTON_DELETE;
  static const long ID_TEXTCTRL1;
  static const long ID_SPINBUTTON1;
  static const long ID_RADIOBUTTON_LEFT;
  static const long ID_RADIOBUTTON_CENTER;
  static const long ID_RADIOBUTTON_RIGHT;
  static const long ID_BUTTON_PREVIEW;
  static const long ID_BUTTON_CANCEL;
  static const long ID_BUTTON_OK;

 private:
  void BuildControls();
  void EnforcePositionForSize();
  // Shows a picture file once it arrived (decoded away from the dialog's thread).
  void ShowPicture(const wxString& path);
  // A picked or dropped file: staged as the record's picture once it arrived as one.
  void TakePicture(const wxString& path);
  void ClearPicture();
  // Save could not read the picture at `path` or fit it to the picture size.
  void ShowNotFitted(const wxString& path);
  void ShowPreview();
  void Refresh();
  void ShowSize();
  ui::PositionRadios Radios() const { return {m_left, m_center, m_right}; }
  bool IsStaged() const;
  wxArrayString KeyLines() const;
  // A picture name from a record: used only when it is a plain file name and the time a real date.
  wxString RecordPicturePath(const wxString& name);

  void OnOpen(wxCommandEvent& event);
  void OnDelete(wxCommandEvent& event);
  void OnSizeUp(wxSpinEvent& event);
  void OnSizeDown(wxSpinEvent& event);
  void OnPosition(wxCommandEvent& event);
  void OnPreview(wxCommandEvent& event);
  void OnSave(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);

  Index m_index;
  std::unique_ptr<MemoPictureField> m_field;
  bool m_saveWaits = false;    // Save waits for a picked or dropped picture on its way
  wxString m_refusedForSave;   // the picture Save waited for, when it did not arrive as one
  // The staged picture's display copy at the preview's size.
  std::unique_ptr<StagedPreviewPicture> m_previewPicture;
};

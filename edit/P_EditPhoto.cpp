/*
 * Edits the picture of one diary record. SetRecord splits a stored record line, shows its original
 * picture and stages a copy under a base tied to this window; Open or a file dropped on the
 * picture stages a new one, and Delete clears the staging and the names. The size (40 to 520 in
 * steps of 40) and the left, centre or right placement feed a preview page built from the current
 * fields, rebuilt after each change while its viewer is open. Save waits for a picture still
 * arriving, writes the staged picture's files off the dialog's thread, and leaves m_result, m_ok
 * and the old files in m_removeAfterSave, which the caller merges through AddRemovalsAfterSave.
 */
#include "edit/P_EditPhoto.h"

#include "engine/RecordFormat.h"
#include "engine/RecordIds.h"
#include "memo/MemoDnDFile.h"
#include "memo/MemoPictureField.h"
#include "memo/MemoPictures.h"
#include "memo/MemoSave.h"
#include "memo/PictureWorkInBackground.h"
#include "edit/EditRows.h"
#include "edit/FieldDialog.h"
#include "ui/Buttons.h"
#include "ui/DialogKeys.h"
#include "ui/Messages.h"
#include "ui/FileFilters.h"
#include "viewers/P_MultiViewer.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

const long P_EditPhoto::ID_PANEL1 = wxNewId();
const long P_EditPhoto::ID_STATICTEXT_IMAGELINK = wxNewId();
const long P_EditPhoto::ID_STATICTEXT_IMAGEORG = wxNewId();
const long P_EditPhoto::ID_PANEL2 = wxNewId();
const long P_EditPhoto::ID_STATICBITMAP_PHOTO = wxNewId();
const long P_EditPhoto::ID_BUTTON1 = wxNewId();
const long P_EditPhoto::ID_BUTTON_DELETE = wxNewId();
const long P_EditPhoto::ID_TEXTCTRL1 = wxNewId();
const long P_EditPhoto::ID_SPINBUTTON1 = wxNewId();
const long P_EditPhoto::ID_RADIOBUTTON_LEFT = wxNewId();
const long P_EditPhoto::ID_RADIOBUTTON_CENTER = wxNewId();
const long P_EditPhoto::ID_RADIOBUTTON_RIGHT = wxNewId();
const long P_EditPhoto::ID_BUTTON_PREVIEW = wxNewId();
const long P_EditPhoto::ID_BUTTON_CANCEL = wxNewId();
const long P_EditPhoto::ID_BUTTON_OK = wxNewId();

namespace {

// kPictureSide is the square side of the picture field; the size runs from kSmallestSize to
// kLargestSize by kSizeStep, and both SizeStep and the spin handlers keep m_size inside that
// range.
const int kPictureSide = 200;
const int kSmallestSize = 40;
const int kLargestSize = 520;
const int kSizeStep = 40;

}  // namespace

P_EditPhoto::P_EditPhoto(wxWindow* parent, wxWindowID, const wxPoint&, const wxSize&)
    : wxDialog(parent, wxID_ANY, _("Image:Edit"), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER, "id") {
  BuildControls();
  m_ok = false;
  m_imageRemoved = false;
  m_settings = m_index.LoadSettings();
  // The settings writer always writes the key; without it the default of the settings holds.
  m_fixSize = 200;
  // The value after "=" on a MEMO_IMAGE_SIZE_FIX line, read as its leading number, becomes the
  // threshold that EnforcePositionForSize compares m_size against; a later line with the key wins
  // over an earlier one.
  for (const wxString& line : m_settings)
    if (record::GetToken(line, "=", 0) == "MEMO_IMAGE_SIZE_FIX")
      m_fixSize = record::ReadLeadingNumber(record::GetToken(line, "=", 1));
  // The base is derived from this window's id and cleared at once, so that IsStaged, which only
  // looks for a file under the base, finds nothing left from before this dialog.
  m_stagedBase = m_index.StagedImageBaseOfWindow(GetId());
  m_index.ClearStagedImages(m_stagedBase);
  m_field = std::make_unique<MemoPictureField>(m_photo, kPictureSide);
  m_previewPicture = std::make_unique<StagedPreviewPicture>(this);
  // A dropped file takes the same path as one chosen with Open: TakePicture checks, shows and
  // stages it.
  m_dropTarget = new MemoDnDFile(m_photo, m_stagedBase);
  m_dropTarget->m_onDropped = [this](const wxString& path) { TakePicture(path); };
  m_photo->SetDropTarget(m_dropTarget);
}

P_EditPhoto::~P_EditPhoto() { m_index.ClearStagedImages(m_stagedBase); }

void P_EditPhoto::BuildControls() {
  auto* panel = new wxPanel(this, ID_PANEL1, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL1");
  auto* panelSizer = new wxBoxSizer(wxVERTICAL);

  auto* folderBox = new wxStaticBoxSizer(wxVERTICAL, panel, _("Image Folder"));
  m_orgPathText = new wxStaticText(panel, ID_STATICTEXT_IMAGELINK, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                   "ID_STATICTEXT_IMAGELINK");
  m_linkPathText = new wxStaticText(panel, ID_STATICTEXT_IMAGEORG, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                    "ID_STATICTEXT_IMAGEORG");
  folderBox->Add(m_orgPathText, 0, wxALL | wxEXPAND, 3);
  folderBox->Add(m_linkPathText, 0, wxALL | wxEXPAND, 3);
  panelSizer->Add(folderBox, 0, wxALL | wxEXPAND, 5);

  auto* middle = new wxBoxSizer(wxHORIZONTAL);
  auto* picturePanel = new wxPanel(panel, ID_PANEL2, wxDefaultPosition, wxDefaultSize, wxBORDER_STATIC, "ID_PANEL2");
  picturePanel->SetBackgroundColour(*wxWHITE);
  m_photo = new wxStaticBitmap(picturePanel, ID_STATICBITMAP_PHOTO, wxNullBitmap, wxDefaultPosition,
                               wxSize(kPictureSide, kPictureSide), 0, "ID_STATICBITMAP_PHOTO");
  m_photo->SetMinSize(wxSize(kPictureSide, kPictureSide));
  auto* pictureSizer = new wxBoxSizer(wxVERTICAL);
  pictureSizer->Add(m_photo, 1, wxALL | wxEXPAND, 0);
  picturePanel->SetSizer(pictureSizer);
  middle->Add(picturePanel, 0, wxALL | wxEXPAND, 5);

  auto* column = new wxBoxSizer(wxVERTICAL);
  auto* inputBox = new wxStaticBoxSizer(wxHORIZONTAL, panel, _("Image input"));
  inputBox->AddStretchSpacer(1);
  inputBox->Add(ui::NamedButton(panel, ID_BUTTON1, _("Open"), "ID_BUTTON1"), 0, wxALL, 3);
  inputBox->Add(ui::NamedButton(panel, ID_BUTTON_DELETE, _("Delete"), "ID_BUTTON_DELETE"), 0, wxALL, 3);
  column->Add(inputBox, 1, wxALL | wxEXPAND, 3);
  auto* settingBox = new wxStaticBoxSizer(wxHORIZONTAL, panel, _("Setting"));
  // GTK draws fields and spin buttons larger than their nominal 35 x 20 and 20 x 25.
  m_sizeText = new wxTextCtrl(panel, ID_TEXTCTRL1, "200", wxDefaultPosition, wxSize(56, -1), 0, wxDefaultValidator,
                              "ID_TEXTCTRL1");
  m_sizeText->SetToolTip(_("Image Size (Pixel)"));
  m_spin = new wxSpinButton(panel, ID_SPINBUTTON1, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL | wxSP_ARROW_KEYS,
                            "ID_SPINBUTTON1");
  m_spin->SetRange(kSmallestSize, kLargestSize);
  m_spin->SetValue(200);
  m_spin->SetToolTip(_("Image Size (Pixel)"));
  m_left = new wxRadioButton(panel, ID_RADIOBUTTON_LEFT, _("Left"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP,
                             wxDefaultValidator, "ID_RADIOBUTTON_LEFT");
  m_center = new wxRadioButton(panel, ID_RADIOBUTTON_CENTER, _("Center"), wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, "ID_RADIOBUTTON_CENTER");
  m_right = new wxRadioButton(panel, ID_RADIOBUTTON_RIGHT, _("Right"), wxDefaultPosition, wxDefaultSize, 0,
                              wxDefaultValidator, "ID_RADIOBUTTON_RIGHT");
  for (wxWindow* control : std::initializer_list<wxWindow*>{m_sizeText, m_spin, m_left, m_center, m_right})
    settingBox->Add(control, 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
  column->Add(settingBox, 0, wxALL | wxEXPAND, 3);
  middle->Add(column, 1, wxEXPAND, 0);
  panelSizer->Add(middle, 1, wxEXPAND, 0);

  auto* bottom = new wxBoxSizer(wxHORIZONTAL);
  bottom->Add(ui::NamedButton(panel, ID_BUTTON_PREVIEW, _("Preview"), "ID_BUTTON_PREVIEW"), 0, wxALL, 5);
  bottom->AddStretchSpacer(1);
  bottom->Add(ui::NamedButton(panel, ID_BUTTON_CANCEL, _("Cancel"), "ID_BUTTON_CANCEL"), 0, wxALL, 5);
  bottom->Add(ui::NamedButton(panel, ID_BUTTON_OK, _("Save"), "ID_BUTTON_OK"), 0, wxALL, 5);
  panelSizer->Add(bottom, 0, wxEXPAND, 0);
  edit::FitPanel(this, panel, panelSizer);

  Bind(wxEVT_BUTTON, &P_EditPhoto::OnOpen, this, ID_BUTTON1);
  Bind(wxEVT_BUTTON, &P_EditPhoto::OnDelete, this, ID_BUTTON_DELETE);
  Bind(wxEVT_SPIN_UP, &P_EditPhoto::OnSizeUp, this, ID_SPINBUTTON1);
  Bind(wxEVT_SPIN_DOWN, &P_EditPhoto::OnSizeDown, this, ID_SPINBUTTON1);
  for (long id : {ID_RADIOBUTTON_LEFT, ID_RADIOBUTTON_CENTER, ID_RADIOBUTTON_RIGHT})
    Bind(wxEVT_RADIOBUTTON, &P_EditPhoto::OnPosition, this, id);
  Bind(wxEVT_BUTTON, &P_EditPhoto::OnPreview, this, ID_BUTTON_PREVIEW);
  Bind(wxEVT_BUTTON, &P_EditPhoto::OnCancel, this, ID_BUTTON_CANCEL);
  Bind(wxEVT_BUTTON, &P_EditPhoto::OnSave, this, ID_BUTTON_OK);
  ui::CloseOnEscape(this);
}

// Rounds a picture's longer side up to the next size step, capped at the largest: 130 tries 40, 80
// and 120 and returns 160; 500 passes 480, the loop stops before 520, and kLargestSize is
// returned, as for any side over 480.
int P_EditPhoto::SizeStep(int longerSide) {
  for (int size = kSmallestSize; size < kLargestSize; size += kSizeStep)
    if (size >= longerSide) return size;
  return kLargestSize;
}

// A picture name has a path only when the record's time converts to a date number; the number
// itself is not used, and callers treat the empty result as no file.
wxString P_EditPhoto::RecordPicturePath(const wxString& name) {
  long date = 0;
  if (!m_index.DateToNumber(m_time, date)) return wxString();
  return m_index.GetRecordPicturePath(name);
}

// The stored names are kept apart from m_image and m_imageOrg so that Save can tell a removal (a
// stored original, none now) and list the old files that new ones replace.
void P_EditPhoto::SetRecord(const wxString& recordLine) {
  m_recordLine = recordLine;
  const edit::RowTexts stored = edit::StoredFields(m_index, recordLine);
  m_id = stored[edit::kId];
  m_time = stored[edit::kTime];
  m_weather = stored[edit::kWeather];
  m_theme = stored[edit::kTheme];
  m_diary = stored[edit::kDiary];
  m_keyword = stored[edit::kKeyword];
  m_hyperlink = stored[edit::kHyperlink];
  m_position = stored[edit::kPosition];
  m_image = stored[edit::kImage];
  m_imageOrg = stored[edit::kImageOrg];
  m_storedImage = m_image;
  m_storedImageOrg = m_imageOrg;
  m_chosenPosition = m_position;
  // Each record starts at size 200; when the display file exists and its header gives a longer
  // side, the size becomes that side's step, e.g. a 300 px display picture gives 320.
  m_size = 200;
  ShowSize();

  if (!m_imageOrg.empty()) {
    const wxString originalPath = RecordPicturePath(m_imageOrg);
    const wxString displayPath = RecordPicturePath(m_image);
    // The folder labels show paths relative to the diary folder by dropping its prefix and
    // separator.
    const wxString diaryPrefix = m_index.m_diaryDir + m_index.m_separator;
    wxString shownOriginal = originalPath;
    wxString shownDisplay = displayPath;
    shownOriginal.Replace(diaryPrefix, "");
    shownDisplay.Replace(diaryPrefix, "");
    m_orgPathText->SetLabel(shownOriginal);
    m_linkPathText->SetLabel(shownDisplay);
    if (!displayPath.empty() && wxFileName::FileExists(displayPath)) {
      const int side = HeaderLongerSide(displayPath);
      if (side > 0) {
        m_size = SizeStep(side);
        ShowSize();
      }
    } else {
      // A missing display file is only reported: the original below may still be shown and staged.
      ui::ShowMessage(_("File does not exist"), nullptr, _("Check the image file"));
    }
    if (!originalPath.empty() && wxFileName::FileExists(originalPath)) {
      ShowPicture(originalPath);
      // The existing original is staged as the picture source, so the preview and Save work from a
      // copy under the staging base just as for a newly chosen picture.
      m_index.StageImage(originalPath, m_stagedBase);
      m_pictureSource = originalPath;
    }
  }
  // The stored position is selected first; EnforcePositionForSize may then replace it when the
  // size measured above allows only the centre.
  Radios().Select(m_position);
  EnforcePositionForSize();
}

void P_EditPhoto::ShowSize() { m_sizeText->ChangeValue(wxString::Format("%d", m_size)); }

// The side buttons are disabled when record::IsCentreOnlySize rules the size too large against
// m_fixSize, and the position shown is the one record::PositionForSize derives; m_chosenPosition
// stays as it was, so stepping the size back down can restore the user's choice.
void P_EditPhoto::EnforcePositionForSize() {
  Radios().EnableSides(!record::IsCentreOnlySize(m_size, m_fixSize));
  m_position = record::PositionForSize(m_size, m_fixSize, m_chosenPosition);
  Radios().Select(m_position, "R");
}

void P_EditPhoto::ShowPicture(const wxString& path) {
  if (wxFileName::FileExists(path)) m_field->Show(path, PicturePlacement::kFitted);
}

// The extension is checked before anything is read; otherwise the field loads the picture and its
// callback stages the file only when the image decoded, returning whether it did.
void P_EditPhoto::TakePicture(const wxString& path) {
  auto refuse = [this] {
    ui::ShowMessage(_("This file cannot be used as the picture.\nPlease choose a JPG, PNG, BMP, GIF, PCX, PNM, "
                      "TGA or XPM picture."),
                    this);
  };
  if (!HasPictureExtension(path)) {
    refuse();
    return;
  }
  // The callback runs once the picture is placed; m_pictureSource changes only for a staged file,
  // so a failed pick leaves the source as it was.
  m_field->Show(path, PicturePlacement::kFitted, [this, path, refuse](const wxImage& placed) {
    const bool staged = placed.IsOk() && StagePictureFile(m_index, path, m_stagedBase);
    if (staged) m_pictureSource = path;
    // A Save that waits for this picture tells of it itself, naming it.
    const bool toldBySave = !staged && m_saveWaits;
    if (toldBySave) m_refusedForSave = path;
    // Told once the arrival is handled; the preview takes the picture as soon as it is there.
    CallAfter([this, staged, toldBySave, refuse] {
      if (!staged && !toldBySave) refuse();
      Refresh();
    });
    return staged;
  });
}

void P_EditPhoto::ClearPicture() { m_field->Set(wxNullBitmap); }

// Checked on disk on each call rather than remembered.
bool P_EditPhoto::IsStaged() const { return wxFileName::FileExists(m_stagedBase + "_org.txt"); }

// The ten fields in the column order of a row, as key lines for MakeRecordLine.
wxArrayString P_EditPhoto::KeyLines() const {
  return edit::KeyLinesOfRow({m_id, m_time, m_weather, m_theme, m_diary, m_keyword, m_hyperlink, m_position, m_image,
                              m_imageOrg});
}

void P_EditPhoto::ShowPreview() {
  m_position = Radios().Position();
  if (IsStaged()) {
    // Until its display copy arrives the preview shows the record without its picture.
    m_image = m_previewPicture->DisplayCopy(m_index, m_stagedBase, m_size, [this] { CallAfter([this] { Refresh(); }); });
    // An empty display copy means it has not arrived yet; the original name is then left out as
    // well, so the preview line names either both staged files or neither.
    m_imageOrg = m_image.empty() ? wxString() : StagedPictureFile(m_index, m_stagedBase);
  }
  // The preview overwrites m_image, m_imageOrg and m_recordLine with the staged names; a staged
  // Save later replaces the names with the files it wrote.
  m_recordLine = m_index.MakeRecordLine(KeyLines());
  wxArrayString records;
  records.Add(m_recordLine);
  const wxString page = m_index.BuildTokiPage(records, m_index.GetViewLines(m_settings));
  // One viewer serves every preview: Reuse creates it only when none is alive.
  auto* viewer = static_cast<P_MultiViewer*>(m_previewViewer.Reuse([this] { return new P_MultiViewer(this); }));
  viewer->SetPage(page);
  viewer->Show();
}

// The preview is rebuilt only while its viewer is open, so a size or position change made with it
// closed does not open it.
void P_EditPhoto::Refresh() {
  if (m_previewViewer.Alive()) ShowPreview();
}

void P_EditPhoto::OnOpen(wxCommandEvent&) {
  using ui::PictureFilter;
  wxFileDialog dialog(this, _("Open image"), wxString(), wxString(),
                      ui::RecordPictureWildcard({PictureFilter::kAll, PictureFilter::kJpg, PictureFilter::kBmp,
                                                 PictureFilter::kGif, PictureFilter::kPcx, PictureFilter::kPng,
                                                 PictureFilter::kPnm, PictureFilter::kTga, PictureFilter::kTif,
                                                 PictureFilter::kXpm}),
                      wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  if (dialog.ShowModal() == wxID_OK) TakePicture(dialog.GetPath());
  Refresh();
}

// After Delete, Save treats stored pictures that have no names now as a removal and asks first; a
// picture staged afterwards instead replaces them.
void P_EditPhoto::OnDelete(wxCommandEvent&) {
  m_index.ClearStagedImages(m_stagedBase);
  ClearPicture();
  m_image.clear();
  m_imageOrg.clear();
  Refresh();
}

// Each step moves by 40 px and clamps: from 520 up stays 520, from 40 down stays 40. The position
// is derived again because a new size may force or release the centre.
void P_EditPhoto::OnSizeUp(wxSpinEvent&) {
  m_size = std::min(m_size + kSizeStep, kLargestSize);
  ShowSize();
  EnforcePositionForSize();
  Refresh();
}

void P_EditPhoto::OnSizeDown(wxSpinEvent&) {
  m_size = std::max(m_size - kSizeStep, kSmallestSize);
  ShowSize();
  EnforcePositionForSize();
  Refresh();
}

void P_EditPhoto::OnPosition(wxCommandEvent&) {
  m_position = Radios().Position();
  // m_chosenPosition takes only what the user picks, never what a size forced.
  m_chosenPosition = m_position;
  Refresh();
}

void P_EditPhoto::OnPreview(wxCommandEvent&) { ShowPreview(); }

void P_EditPhoto::OnSave(wxCommandEvent&) {
  // The record's old files are only listed here: the frame removes them once its save has written
  // the line that no longer names them. Removed now, a frame closed without saving would leave the
  // month file naming files that are gone.
  wxArrayString replaced;
  // A picture picked or dropped and on its way is waited for; without it only as the user says.
  m_refusedForSave.clear();
  // m_saveWaits is set only around WaitBeforeSave, so a picture that fails while Save waits sets
  // m_refusedForSave instead of showing TakePicture's message; a false return stops Save with
  // nothing changed.
  m_saveWaits = true;
  const bool waited = m_field->WaitBeforeSave(this);
  m_saveWaits = false;
  if (!waited) return;
  // The picture the user chose is the one Save stores: when it did not arrive as a picture, Save
  // names it and stores nothing, not the picture staged before it.
  if (!m_refusedForSave.empty()) {
    ShowNotFitted(m_refusedForSave);
    return;
  }
  if (IsStaged()) {
    if (ui::RefusedDiaryWrite(m_index)) return;
    // A picture staged after a Delete is stored as well: the new files replace the old ones.
    wxString original;
    wxString display;
    // The files written over stay aside until the frame's save: without it they come back.
    m_replaced = std::make_unique<ReplacedFiles>();
    RecordImageFiles files;
    bool stored = false;
    // The picture is measured, fitted and encoded away from the dialog's thread; the dialog's fields
    // may change meanwhile (a preview's picture arriving), so the work takes copies of them. Until
    // the first file goes in the user may cancel, and the record's files stay as they were.
    const bool cancelled = RunPictureWorkInBackground(
        this, _("Preparing the record's picture files..."),
        [&files, limit = m_size, base = m_stagedBase](Index& index, const std::function<bool()>& stop) {
          files = index.PrepareRecordImages(base, limit, stop);
        },
        [&, line = m_recordLine, time = m_time, replacedFiles = m_replaced.get()](Index& index) {
          // The new files take names no other record of the year names: a twin of earlier builds
          // keeps the pictures the two shared.
          stored = index.PutRecordImages(record::PictureIdOfStoredRecord(line), time, files, original, display,
                                         replacedFiles);
        });
    if (cancelled) {
      ui::ShowMessage(_("The save was cancelled.\nThe record keeps its pictures."), this);
      return;
    }
    // On failure the dialog stays open with its names unchanged: a kNotFitted state names the
    // picture source; otherwise a missing seal key is told, and failing that the write error.
    if (!stored) {
      if (files.state == RecordImageFiles::State::kNotFitted)
        ShowNotFitted(m_pictureSource);
      else if (!ui::TellWhenNoSealKey(this))
        ui::ShowMessage(_("The picture could not be written into the diary's picture folder (is the disk full?).\n"
                          "The record keeps its pictures."),
                        this);
      return;
    }
    m_imageOrg = original;
    m_image = display;
    // Only stored names that the new files did not reuse go on the removal list: when the new
    // display file took the old display name, that name stays.
    for (const wxString& old : {m_storedImage, m_storedImageOrg})
      if (old != original && old != display) replaced.Add(old);
  } else if (!m_storedImageOrg.empty() && m_imageOrg.empty()) {
    if (!ui::AskOkCancel(_("Remove it. Are you ready?"), _("Attention"), this)) return;
    replaced.Add(m_storedImage);
    replaced.Add(m_storedImageOrg);
    m_imageRemoved = true;
  } else {
    // Nothing staged: the record keeps the pictures it names.
    m_image = m_storedImage;
    m_imageOrg = m_storedImageOrg;
  }
  // Rebuilt on each Save as the full paths of old files that still exist, each once; a name whose
  // record time is no date gives no path and is dropped.
  m_removeAfterSave.clear();
  for (const wxString& old : replaced) {
    const wxString path = RecordPicturePath(old);
    if (!path.empty() && wxFileName::FileExists(path) && m_removeAfterSave.Index(path) == wxNOT_FOUND)
      m_removeAfterSave.Add(path);
  }
  // A removal always counts as one, so that closing the frame asks before it is lost.
  if (!m_removeAfterSave.empty()) m_imageRemoved = true;
  m_position = Radios().Position();
  // m_result is the new record line and m_ok tells the caller to take it; Close(false) lets close
  // handlers veto the close.
  m_result = m_index.MakeRecordLine(KeyLines());
  m_ok = true;
  Close(false);
}

void P_EditPhoto::ShowNotFitted(const wxString& path) {
  ui::ShowMessage(wxString::Format(_("The picture \"%s\" could not be read or made smaller to the picture size.\n"
                                     "The record keeps its pictures."),
                                   path),
                  this);
}

// Example: pending holds a.jpg's path from an earlier run, and this run wrote a.jpg anew, so kept
// holds it and it leaves pending; then this run's removals are added unless already pending or
// kept.
void P_EditPhoto::AddRemovalsAfterSave(wxArrayString& pending) {
  // Files the new line names were just written anew: they stay, also when an earlier run of the
  // dialog listed them.
  wxArrayString kept;
  for (const wxString& name : {m_image, m_imageOrg}) {
    const wxString path = RecordPicturePath(name);
    if (!path.empty()) kept.Add(path);
  }
  for (const wxString& path : kept) {
    const int at = pending.Index(path);
    if (at != wxNOT_FOUND) pending.RemoveAt(static_cast<size_t>(at));
  }
  for (const wxString& path : m_removeAfterSave)
    if (pending.Index(path) == wxNOT_FOUND && kept.Index(path) == wxNOT_FOUND) pending.Add(path);
}

// Nothing is written on Cancel; the staged files go when the dialog is destroyed, and m_ok false
// tells the caller to take no result.
void P_EditPhoto::OnCancel(wxCommandEvent&) {
  m_ok = false;
  Close(false);
}


#pragma once
// The settings-dialog convention shared by every viewer, grid viewer and the almanac: the window
// hands its setting lines plus two lines of its present size to a modal dialog; after "OK" it
// stores the dialog's result lines and applies them at once. Each of these windows keeps its outer
// frame size in a pair of settings keys that it applies when it opens.

#include "engine/Index.h"

#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/gdicmn.h>
#include <wx/string.h>
#include <wx/toplevel.h>

#include <optional>
#include <vector>

class wxButton;
class wxSizer;
class wxTextCtrl;

// The pair of settings keys in which a window keeps its outer size in pixels.
struct FrameSizeKeys {
  const char* width;
  const char* height;
};

extern const FrameSizeKeys kTextViewerFrameSize;       // 600 x 600 by default
extern const FrameSizeKeys kMultiViewerFrameSize;      // 600 x 600
extern const FrameSizeKeys kViewDiaryFrameSize;        // 706 x 706
extern const FrameSizeKeys kViewTokiFrameSize;         // 706 x 706
extern const FrameSizeKeys kGridTextFileListFrameSize; // 630 x 700
extern const FrameSizeKeys kGridTextFileFrameSize;     // 630 x 700
extern const FrameSizeKeys kGridTextDiaryFrameSize;    // 630 x 700
extern const FrameSizeKeys kSaijikiFrameSize;          // 910 x 605

// The keys of the present-size lines that an opener appends for its dialog (never stored).
extern const char* const kCurrentWidthKey;   // "Current_FrameSizeWidth="
extern const char* const kCurrentHeightKey;  // "Current_FrameSizeHeight="

// The values of keys in key=value lines. A line belongs to the first key (in the order given) that
// it contains anywhere; its value is the line with every occurrence of that key removed; a later
// line wins. A key that no line holds has no value.
std::vector<std::optional<wxString>> ScanSettingValues(const wxArrayString& lines,
                                                       const std::vector<wxString>& keys);

// "Current_FrameSizeWidth=<w>" and "Current_FrameSizeHeight=<h>" from the frame's outer size.
wxArrayString CurrentSizeLines(const wxWindow& frame);

// The size that the lines ask for: each value read by its leading whole number (0 without one).
wxSize FrameSizeFromLines(const wxArrayString& lines, const FrameSizeKeys& keys);

// A wanted size raised, side by side, to the layout's minimum (a side of the minimum that is not
// set leaves that side as wanted). A frame is never made smaller than its controls need.
wxSize FrameSizeWithinMinimum(const wxSize& wanted, const wxSize& minimum);

// Gives the frame the outer size that the lines ask for, never less than its layout's minimum;
// the frame keeps its position.
void ApplyFrameSize(wxTopLevelWindow& frame, const wxArrayString& lines, const FrameSizeKeys& keys);

// Stores a dialog's result lines through the facade. False, and the user told which file could not
// be written, when the settings file of the open diary could not be rewritten.
bool StoreSettingLines(Index& index, const wxArrayString& resultLines, wxWindow* parent = nullptr);

// The part every settings dialog shares: the outcome read by the opener, the present size handed
// in by the opener, and the "Size of frame" fields with "Current size".
class SettingsDialog : public wxDialog {
 public:
  // Outcome, read by the opener after the modal run.
  bool m_chosen = false;        // true only after "OK"
  wxArrayString m_resultLines;  // after "OK": one KEY=value line for each setting the dialog edits

  Index m_index;                // serves "Set default"
  wxString m_presentWidth;      // the values of the last present-size lines handed in
  wxString m_presentHeight;
  wxTextCtrl* m_widthField = nullptr;
  wxTextCtrl* m_heightField = nullptr;
  wxButton* m_setDefaultButton = nullptr;
  wxButton* m_cancelButton = nullptr;
  wxButton* m_okButton = nullptr;

 protected:
  // A dialog titled "Setting", with any id at the default position and size; resizable unless a
  // style is given.
  explicit SettingsDialog(wxWindow* parent, long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

  // The window names of the controls of the "Size of frame" box (they differ between dialogs).
  struct FrameSizeBoxNames {
    const char* widthLabel;
    const char* widthField;
    const char* heightLabel;
    const char* heightField;
    const char* currentSize;
  };
  // The "Size of frame" box on `page`: "Width:", the width field, "Hight:", the height field and
  // "Current size", which puts the present size into the fields.
  wxSizer* BuildFrameSizeBox(wxWindow* page, const FrameSizeBoxNames& names);
  // The row under the notebook: "Set default" at the left, then "Cancel" and "OK" at the right.
  // "Cancel" clears the result and closes the dialog; the dialog binds the other two itself.
  wxSizer* BuildButtonRow(const char* setDefaultName, const char* cancelName, const char* okName);

  // Takes the present size from the values of the two present-size keys; a key no line held keeps
  // the former value.
  void TakePresentSize(const std::optional<wxString>& width, const std::optional<wxString>& height);
  // Ends the run after "OK" with these result lines.
  void Confirm(const wxArrayString& resultLines);

 private:
  void OnCurrentSize(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);
};

// The opener's side of the convention: shows a dialog of type Dialog (built on the stack as a
// child of the opener) filled from the setting lines and the opener's present size. After "OK" the
// result lines are stored and handed back; the caller applies them. False when the user did not
// confirm: then nothing is stored. `stored`, when given, tells whether the lines were stored (a
// failure has been reported to the user).
template <class Dialog>
bool RunSettingsDialog(wxTopLevelWindow& opener, Index& index, const wxArrayString& settingLines,
                       wxArrayString& resultLines, bool* stored = nullptr) {
  wxArrayString lines = settingLines;
  for (const wxString& line : CurrentSizeLines(opener)) lines.Add(line);
  Dialog dialog(&opener, wxID_ANY);
  dialog.SetValues(lines);
  dialog.ShowModal();
  if (!dialog.m_chosen) return false;
  resultLines = dialog.m_resultLines;
  const bool wasStored = StoreSettingLines(index, resultLines, &opener);
  if (stored) *stored = wasStored;
  return true;
}

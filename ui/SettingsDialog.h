#pragma once
// The settings-dialog convention shared by the memo window's, every viewer's, the grid viewers' and
// the almanac's settings dialogs: the opener hands its setting lines plus two lines of its present
// size to a modal dialog, which scans them for its own keys; after "OK" the dialog's result lines
// are stored. The opener reads only the result flag and lines, never the modal result.

#include "engine/Index.h"

#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/string.h>

#include <optional>
#include <vector>

class wxButton;
class wxSizer;
class wxTextCtrl;

// The keys of the present-size lines that an opener appends for its dialog (never stored).
extern const char* const kCurrentWidthKey;   // "Current_FrameSizeWidth="
extern const char* const kCurrentHeightKey;  // "Current_FrameSizeHeight="

// The values of keys in key=value lines. A line belongs to the first key (in the order given) that
// it contains anywhere; its value is the line with every occurrence of that key removed; a later
// line wins. A key that no line holds has no value. The windows match their keys exactly instead, and
// both rules stay because each side has always read the one settings file its own way: one rule for
// both would change what a line already in a user's file sets ("MEMO_START_TITLEX=" sets this
// dialog's start title, never the memo window's).
std::vector<std::optional<wxString>> ScanSettingValues(const wxArrayString& lines,
                                                       const std::vector<wxString>& keys);

// "Current_FrameSizeWidth=<w>" and "Current_FrameSizeHeight=<h>" from the frame's outer size.
wxArrayString CurrentSizeLines(const wxWindow& frame);

// Stores a dialog's result lines through the facade. False, and the user told which file could not
// be written, when the settings file of the open diary could not be rewritten.
bool StoreSettingLines(Index& index, const wxArrayString& resultLines, wxWindow* parent = nullptr);

// A field for a number of a settings dialog: it asks for the width of a few digits only, so that a
// row of them beside their labels fits a small screen (it still widens where the row has room).
wxTextCtrl* NewNumberField(wxWindow* parent, const char* name);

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

#pragma once
// The viewers' side of the settings-dialog convention (ui/SettingsDialog.h): every viewer, grid
// viewer and the almanac stores the dialog's result lines itself and applies them at once. Each of
// these windows keeps its outer frame size in a pair of settings keys that it applies when it opens.

#include "ui/SettingsDialog.h"

#include <wx/gdicmn.h>
#include <wx/toplevel.h>

#include <functional>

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

// The size that the lines ask for: each value read by its leading whole number (0 without one).
wxSize FrameSizeFromLines(const wxArrayString& lines, const FrameSizeKeys& keys);

// A wanted size raised, side by side, to the layout's minimum (a side of the minimum that is not
// set leaves that side as wanted). A frame is never made smaller than its controls need.
wxSize FrameSizeWithinMinimum(const wxSize& wanted, const wxSize& minimum);

// The least client area in which a window's page (its HTML pane, grid or table) can be read.
inline const wxSize kLeastPageArea(320, 200);

// The least outer size a frame keeps: its layout's minimum, its whole tool bar, and the least page
// area below its bars.
wxSize LeastFrameSize(const wxTopLevelWindow& frame);

// Gives the frame the outer size that the lines ask for, never less than its least size (which
// becomes the frame's minimum, so the user cannot make it smaller either), and never more than the
// client area of the screen it is on; the frame keeps its position where it fits there.
void ApplyFrameSize(wxTopLevelWindow& frame, const wxArrayString& lines, const FrameSizeKeys& keys);
// The same from the width and height texts that a window keeps from its settings (a negative
// value or one without a leading number counts as 0).
void ApplyFrameSizeOf(wxTopLevelWindow& frame, const wxString& width, const wxString& height);

// The opener's side of the convention: shows a dialog of type Dialog (built on the stack as a
// child of the opener) filled from the setting lines and the opener's present size. After "OK" the
// result lines are stored and handed back; the caller applies them. False when the user did not
// confirm: then nothing is stored. `stored`, when given, tells whether the lines were stored (a
// failure has been reported to the user). `mayTake`, when given, is asked with the confirmed lines
// before they are stored (the opener may ask the user about work they would drop); false from it
// is as if the user had not confirmed.
template <class Dialog>
bool RunSettingsDialog(wxTopLevelWindow& opener, Index& index, const wxArrayString& settingLines,
                       wxArrayString& resultLines, bool* stored = nullptr,
                       const std::function<bool(const wxArrayString&)>& mayTake = nullptr) {
  wxArrayString lines = settingLines;
  for (const wxString& line : CurrentSizeLines(opener)) lines.Add(line);
  Dialog dialog(&opener, wxID_ANY);
  dialog.SetValues(lines);
  dialog.ShowModal();
  if (!dialog.m_chosen) return false;
  if (mayTake && !mayTake(dialog.m_resultLines)) return false;
  resultLines = dialog.m_resultLines;
  const bool wasStored = StoreSettingLines(index, resultLines, &opener);
  if (stored) *stored = wasStored;
  return true;
}

/*
 * Reads a window's stored width and height from setting lines and applies them to a frame. The
 * wanted size is first raised to the frame's least size, which covers the page area, the bars and
 * borders, and the tool bar's full width. It is then fitted to the display.
 */
#include "viewers/SettingsDialog.h"

#include "engine/RecordFormat.h"
#include "ui/DisplayFit.h"

#include <wx/frame.h>
#include <wx/toolbar.h>

#include <algorithm>

// Each pair holds the width and height keys of one window's stored size, as passed to
// FrameSizeFromLines.
const FrameSizeKeys kTextViewerFrameSize{"TextViewer_FrameSizeWidth=", "TextViewer_FrameSizeHeight="};
const FrameSizeKeys kMultiViewerFrameSize{"MultiViewer_FrameSizeWidth=", "MultiViewer_FrameSizeHeight="};
const FrameSizeKeys kViewDiaryFrameSize{"ViewDiary_FrameSizeWidth=", "ViewDiary_FrameSizeHeight="};
const FrameSizeKeys kViewTokiFrameSize{"ViewToki_FrameSizeWidth=", "ViewToki_FrameSizeHeight="};
const FrameSizeKeys kGridTextFileListFrameSize{"GridTextFileList_FrameSizeWidth=",
                                               "GridTextFileList_FrameSizeHeight="};
const FrameSizeKeys kGridTextFileFrameSize{"GridTextFiler_FrameSizeWidth=", "GridTextFiler_FrameSizeHeight="};
const FrameSizeKeys kGridTextDiaryFrameSize{"GridTextDiary_FrameSizeWidth=", "GridTextDiary_FrameSizeHeight="};
const FrameSizeKeys kSaijikiFrameSize{"Saijiki_FrameSizeWidth=", "Saijiki_FrameSizeHeight="};

wxSize FrameSizeFromLines(const wxArrayString& lines, const FrameSizeKeys& keys) {
  // values[0] and values[1] follow the order of the keys given, width and then height.
  const auto values = ScanSettingValues(lines, {keys.width, keys.height});
  return wxSize(record::ReadLeadingNumber(values[0].value_or(wxString())),
                record::ReadLeadingNumber(values[1].value_or(wxString())));
}

wxSize FrameSizeWithinMinimum(const wxSize& wanted, const wxSize& minimum) {
  // An axis whose minimum is 0 or less stays as wanted. For example, wanted 300x0 within a minimum
  // of 400x-1 gives 400x0.
  return wxSize(minimum.GetWidth() > 0 ? std::max(wanted.GetWidth(), minimum.GetWidth()) : wanted.GetWidth(),
                minimum.GetHeight() > 0 ? std::max(wanted.GetHeight(), minimum.GetHeight()) : wanted.GetHeight());
}

wxSize LeastFrameSize(const wxTopLevelWindow& frame) {
  // Menu bar, tool bar, status bar and borders: what the outer size holds beside the client area.
  const wxSize bars = frame.GetSize() - frame.GetClientSize();
  wxSize least = frame.GetMinSize();
  // IncTo raises each axis on its own, so the result is at least the frame's own minimum and the
  // page area plus the bars.
  least.IncTo(kLeastPageArea + bars);
  const auto* withTools = dynamic_cast<const wxFrame*>(&frame);
  if (const wxToolBar* tools = withTools ? withTools->GetToolBar() : nullptr)
    least.IncTo(wxSize(tools->GetBestSize().x + bars.x, -1));
  return least;
}

namespace {

void ApplyWantedSize(wxTopLevelWindow& frame, const wxSize& wanted) {
  // The minimum is set first because the next line reads it back through GetMinSize.
  frame.SetMinSize(LeastFrameSize(frame));
  frame.SetSize(FrameSizeWithinMinimum(wanted, frame.GetMinSize()));
  // A stored size larger than the screen the frame is on gives way to the screen.
  ui::FitToDisplay(frame);
}

}  // namespace

void ApplyFrameSize(wxTopLevelWindow& frame, const wxArrayString& lines, const FrameSizeKeys& keys) {
  ApplyWantedSize(frame, FrameSizeFromLines(lines, keys));
}

void ApplyFrameSizeOf(wxTopLevelWindow& frame, const wxString& width, const wxString& height) {
  // Negative readings become 0, which leaves the frame at its least size.
  const wxSize wanted(std::max(record::ReadLeadingNumber(width), 0), std::max(record::ReadLeadingNumber(height), 0));
  ApplyWantedSize(frame, wanted);
}

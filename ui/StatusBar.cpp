#include "ui/StatusBar.h"

#include <wx/statusbr.h>

namespace ui {

void FitStatusBarToText(wxStatusBar& bar) {
  // The tallest glyphs of both scripts, with room for the field's frame.
  bar.SetMinHeight(bar.GetTextExtent(wxString::FromUTF8("日記Ay")).y + 6);
}

}  // namespace ui

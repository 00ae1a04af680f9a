#pragma once
// A frame's tool bar built from a table of tools: each tool shows its resource picture (a
// transparent one when the picture is missing, so the tool stands) and its label, and optionally
// the label as its tooltip.

#include <wx/string.h>
#include <wx/toolbar.h>

#include <vector>

class wxFrame;

namespace ui {

// A tool of a tool bar; a null picture stands for a separator.
struct Tool {
  long id;
  wxString label;
  const char* picture;
  bool labelAsTooltip = true;
};

// Builds the frame's tool bar (window name `name`), adds the tools in order, realizes it and sets it
// as the frame's tool bar.
wxToolBar* BuildToolBar(wxFrame* frame, wxWindowID id, const wxString& name, const std::vector<Tool>& tools,
                        long style = wxTB_HORIZONTAL | wxNO_BORDER);

}  // namespace ui

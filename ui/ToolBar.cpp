/*
 * Turns a table of Tool entries into a realized tool bar for a frame: each entry with a picture
 * becomes a tool through AddResourceTool, and each entry without one becomes a separator.
 */
#include "ui/ToolBar.h"

#include "ui/Resources.h"

#include <wx/frame.h>

namespace ui {

wxToolBar* BuildToolBar(wxFrame* frame, wxWindowID id, const wxString& name, const std::vector<Tool>& tools,
                        long style) {
  auto* toolBar = new wxToolBar(frame, id, wxDefaultPosition, wxDefaultSize, style, name);
  for (const Tool& tool : tools) {
    if (!tool.picture) {
      toolBar->AddSeparator();
      continue;
    }
    AddResourceTool(toolBar, static_cast<int>(tool.id), tool.label, tool.picture,
                    tool.labelAsTooltip ? tool.label : wxString());
  }
  // Realize comes after the last tool is added, so the bar lays out every tool before the frame
  // takes it.
  toolBar->Realize();
  frame->SetToolBar(toolBar);
  return toolBar;
}

}  // namespace ui

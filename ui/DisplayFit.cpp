#include "ui/DisplayFit.h"

#include <wx/display.h>
#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/scrolwin.h>
#include <wx/toplevel.h>

#include <algorithm>

namespace ui {

wxRect RectWithin(const wxRect& rect, const wxRect& area) {
  wxRect fitted(rect.GetPosition(), wxSize(std::min(rect.width, area.width), std::min(rect.height, area.height)));
  fitted.x = std::clamp(fitted.x, area.x, area.GetRight() + 1 - fitted.width);
  fitted.y = std::clamp(fitted.y, area.y, area.GetBottom() + 1 - fitted.height);
  return fitted;
}

wxRect DisplayAreaOf(const wxWindow& window) {
  int display = wxDisplay::GetFromPoint(window.GetScreenRect().GetPosition() + window.GetSize() / 2);
  if (display == wxNOT_FOUND && window.GetParent()) display = wxDisplay::GetFromWindow(window.GetParent());
  return wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
}

void FitToDisplay(wxTopLevelWindow& window) {
  const wxRect area = DisplayAreaOf(window);
  if (area.IsEmpty()) return;
  const wxRect rect = window.GetRect();
  const wxRect fitted = RectWithin(rect, area);
  if (fitted == rect) return;
  const wxSize minimum = window.GetMinSize();
  if (minimum.x > area.width || minimum.y > area.height)
    window.SetMinSize(wxSize(std::min(minimum.x, area.width), std::min(minimum.y, area.height)));
  window.SetSize(fitted);
}

wxScrolledWindow* NewScrollingPane(wxWindow* parent, const wxString& name) {
  return new wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxTAB_TRAVERSAL, name);
}

void FitAroundScrollingPane(wxTopLevelWindow& window, wxSizer* sizer, wxScrolledWindow& pane) {
  window.SetSizerAndFit(sizer);
  window.SetMinSize(window.GetSize());
  pane.SetScrollRate(0, 10);
}

void WidenToShowTitle(wxTopLevelWindow& window) {
  // What a desktop draws beside a title: its close button and the title's margins.
  const int kBesideTitle = 100;
  const int wanted = window.GetTextExtent(window.GetTitle()).x + kBesideTitle;
  if (window.GetTitle().empty() || window.GetSize().x >= wanted) return;
  window.SetSize(wxSize(wanted, window.GetSize().y));
  if (window.GetMinSize().x > 0) window.SetMinSize(wxSize(wanted, window.GetMinSize().y));
}

namespace {

// Fits each top-level window when it is shown: frames and dialogs alike, the program's own and
// the toolkit's, whoever built them.
class FitWhenShown : public wxEventFilter {
 public:
  int FilterEvent(wxEvent& event) override {
    if (event.GetEventType() != wxEVT_SHOW || !static_cast<wxShowEvent&>(event).IsShown()) return Event_Skip;
    if (auto* window = dynamic_cast<wxTopLevelWindow*>(event.GetEventObject())) {
      WidenToShowTitle(*window);
      FitToDisplay(*window);
    }
    return Event_Skip;
  }
};

}  // namespace

void FitWindowsToDisplayWhenShown() {
  static FitWhenShown* const filter = [] {
    auto* made = new FitWhenShown;
    wxEvtHandler::AddFilter(made);
    return made;
  }();
  (void)filter;
}

}  // namespace ui

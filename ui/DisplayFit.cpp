#include "ui/DisplayFit.h"

#include <wx/app.h>
#include <wx/display.h>
#include <wx/font.h>
#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/scrolwin.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#include <glib-object.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>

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

void SetLeastClientSize(wxTopLevelWindow& window, const wxSize& client) {
  window.SetMinClientSize(client);
  auto frame = std::make_shared<wxSize>(window.GetSize() - window.GetClientSize());
  window.Bind(wxEVT_SIZE, [&window, frame](wxSizeEvent& event) {
    event.Skip();
    if (window.IsIconized()) return;
    const wxSize now = window.GetSize() - window.GetClientSize();
    if (now == *frame) return;
    // By the change alone: a least size lowered to fit a small screen stays lowered.
    window.SetMinSize(window.GetMinSize() + now - *frame);
    *frame = now;
  });
}

void WidenToShowTitle(wxTopLevelWindow& window) {
  // What a desktop draws beside a title: the window's icon, its minimise, maximise and close
  // buttons (drawn for a dialog too when it can be resized) and the title's margins.
  const int kBesideTitle = 140;
  if (window.GetTitle().empty()) return;
  // Desktops draw titles in bold.
  const wxFont bold = window.GetFont().Bold();
  int titleWidth = 0;
  window.GetTextExtent(window.GetTitle(), &titleWidth, nullptr, nullptr, nullptr, &bold);
  const int wanted = titleWidth + kBesideTitle;
  if (window.GetSize().x >= wanted) return;
  // A minimum that its controls need already is kept: only one narrower than the title grows.
  if (window.GetMinSize().x > 0 && window.GetMinSize().x < wanted) window.SetMinSize(wxSize(wanted, window.GetMinSize().y));
  window.SetSize(wxSize(wanted, window.GetSize().y));
}

namespace {

// A window manager that stops managing a window (the window is hidden or closed) takes its frame
// away and tells the window so: a frame of nought on every side. The toolkit keeps one frame size
// for all windows of a kind, learnt from what the manager tells any of them, and gives it to every
// window it builds after; a window built with a frame of nought is shown the long way round, in
// which it is sized once more to almost nothing and so opens at its smallest. A hidden window has
// no frame that a shown one will have, so what the manager tells it is not heard until it is shown
// again.
class FrameNoticesOfHiddenWindows {
 public:
  void Silence(wxTopLevelWindow& window) {
    if (m_silenced.count(&window)) return;
    GObject* shown = Shown(window);
    if (!shown) return;
    g_signal_handlers_block_matched(shown, Toolkits(G_SIGNAL_MATCH_UNBLOCKED), Notices(shown), 0, nullptr, nullptr,
                                    Toolkit(window));
    m_silenced.insert(&window);
  }
  void Hear(wxTopLevelWindow& window) {
    if (!m_silenced.erase(&window)) return;
    if (GObject* shown = Shown(window))
      g_signal_handlers_unblock_matched(shown, Toolkits(), Notices(shown), 0, nullptr, nullptr, Toolkit(window));
  }
  void Forget(wxObject* window) { m_silenced.erase(window); }

 private:
  static GObject* Shown(wxTopLevelWindow& window) { return G_OBJECT(window.GetHandle()); }
  // The signal through which the toolkit hears of the window's properties, its frame among them.
  static guint Notices(GObject* shown) { return g_signal_lookup("property-notify-event", G_OBJECT_TYPE(shown)); }
  // The toolkit's own handlers of that signal: those it gave the window as their data.
  static gpointer Toolkit(wxTopLevelWindow& window) { return static_cast<wxTopLevelWindowGTK*>(&window); }
  static GSignalMatchType Toolkits(GSignalMatchType also = GSignalMatchType(0)) {
    return static_cast<GSignalMatchType>(G_SIGNAL_MATCH_ID | G_SIGNAL_MATCH_DATA | also);
  }

  std::set<wxObject*> m_silenced;
};

// What a window's outer size holds beside its client area: the frame the desktop draws around it
// and the window's own bars.
wxSize FrameOf(const wxTopLevelWindow& window) { return window.GetSize() - window.GetClientSize(); }

// Fits each top-level window when it is shown: frames and dialogs alike, the program's own and
// the toolkit's, whoever built them.
// A window manager tells a window the size of the frame it draws around it only after the window
// is shown; the toolkit then grows the window by that frame, past the screen's edge when the window
// was fitted to it. So a shown window is fitted again when it no longer fits after its frame
// changed since it was last fitted.
class FitWhenShown : public wxEventFilter {
 public:
  int FilterEvent(wxEvent& event) override {
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_SHOW) {
      auto* window = dynamic_cast<wxTopLevelWindow*>(event.GetEventObject());
      if (!window) return Event_Skip;
      if (!static_cast<wxShowEvent&>(event).IsShown()) {
        m_fittedFrames.erase(window);
        m_frameNotices.Silence(*window);
        return Event_Skip;
      }
      m_frameNotices.Hear(*window);
      WidenToShowTitle(*window);
      FitToDisplay(*window);
      m_fittedFrames[window] = FrameOf(*window);
    } else if (type == wxEVT_SIZE) {
      const auto fitted = m_fittedFrames.find(event.GetEventObject());
      if (fitted == m_fittedFrames.end()) return Event_Skip;
      auto* window = static_cast<wxTopLevelWindow*>(fitted->first);
      if (FrameOf(*window) == fitted->second || DisplayAreaOf(*window).Contains(window->GetScreenRect()))
        return Event_Skip;
      // Not within the size handler: the toolkit is still laying the window out.
      window->CallAfter([this, window] {
        if (m_fittedFrames.count(window) == 0) return;
        FitToDisplay(*window);
        m_fittedFrames[window] = FrameOf(*window);
      });
    } else if (type == wxEVT_DESTROY) {
      m_fittedFrames.erase(event.GetEventObject());
      m_frameNotices.Forget(event.GetEventObject());
    }
    return Event_Skip;
  }

 private:
  // The shown windows, each with its frame as it was when the window was last fitted.
  std::map<wxObject*, wxSize> m_fittedFrames;
  FrameNoticesOfHiddenWindows m_frameNotices;
};

}  // namespace

namespace {

// Watches a shown window until its outer size holds the desktop's frame beside its bars, which it
// does once the toolkit has heard of that frame. The sides of a window hold no bars: a frame that
// is known shows in its width.
class FrameWatch : public wxTimer {
 public:
  FrameWatch(wxTopLevelWindow& shown, const std::function<void()>& then)
      : m_shown(&shown), m_then(then), m_frameWhenShown(FrameOf(shown)) {
    m_watched.Start();
    Start(kLookEveryMilliseconds);
  }

  void Notify() override {
    if (m_shown && FrameOf(*m_shown) == m_frameWhenShown && m_frameWhenShown.x == 0 &&
        m_watched.Time() < kLongestWaitMilliseconds)
      return;
    Stop();
    if (m_shown) m_then();
    wxTheApp->ScheduleForDestruction(this);
  }

 private:
  static constexpr int kLookEveryMilliseconds = 10;
  // As long as the toolkit itself waits for a desktop to tell a frame.
  static constexpr long kLongestWaitMilliseconds = 1000;

  wxWeakRef<wxTopLevelWindow> m_shown;
  std::function<void()> m_then;
  wxSize m_frameWhenShown;
  wxStopWatch m_watched;
};

}  // namespace

void WhenFrameKnown(wxTopLevelWindow& shown, const std::function<void()>& then) { new FrameWatch(shown, then); }

void FitWindowsToDisplayWhenShown() {
  static FitWhenShown* const filter = [] {
    auto* made = new FitWhenShown;
    wxEvtHandler::AddFilter(made);
    return made;
  }();
  (void)filter;
}

}  // namespace ui

#include "ui/Resources.h"

#include "engine/Config.h"
#include "engine/PictureDecoder.h"
#include "engine/Pictures.h"
#include "engine/ShownPictures.h"

#include <wx/filefn.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/statbmp.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace ui {

namespace {

using Arrived = std::function<void(const wxBitmap&)>;

// A transparent picture of `size`.
wxBitmap StandIn(wxSize size) {
  wxImage image(size.x, size.y);
  image.SetAlpha();
  std::memset(image.GetAlpha(), 0, static_cast<size_t>(size.x) * size.y);
  return wxBitmap(image);
}

// The resource pictures on their way, one request for each file however many controls wait for it,
// taken on the window's thread as they arrive. Used on the window's thread only; lives as long as
// the program.
class ResourceArrivals : public wxEvtHandler {
 public:
  static ResourceArrivals& Get() {
    static auto* arrivals = new ResourceArrivals;
    return *arrivals;
  }

  // The picture now, or a stand-in while it is on its way (`onItsWay`).
  wxBitmap Ask(const wxString& path, Arrived arrived, bool& onItsWay) {
    onItsWay = false;
    // The header alone, read here: a file that is no picture is known at once, and the stand-in
    // takes the picture's size, so that nothing moves when it arrives.
    const wxSize declared = pictures::HeaderSize(path);
    const wxSize standIn = declared.x > 0 && declared.y > 0 ? declared : wxSize(24, 24);
    const auto known = m_tickets.find(path);
    if (known != m_tickets.end()) {
      m_waiting[known->second].push_back(std::move(arrived));
      onItsWay = true;
      return StandIn(standIn);
    }
    wxImage picture;
    long ticket = 0;
    switch (m_requests->Ask(path, pictures::kMostShownSide, picture, ticket)) {
      case pictures::PictureRequests::State::kReady: return wxBitmap(picture);
      case pictures::PictureRequests::State::kBroken: return wxBitmap();
      case pictures::PictureRequests::State::kWaiting: break;
    }
    m_tickets[path] = ticket;
    m_waiting[ticket].push_back(std::move(arrived));
    onItsWay = true;
    return StandIn(standIn);
  }

 private:
  ResourceArrivals() {
    m_requests = std::make_unique<pictures::PictureRequests>(
        [this] { wxQueueEvent(this, new wxThreadEvent(wxEVT_THREAD)); }, pictures::PictureRequests::Turn::kWindow);
    Bind(wxEVT_THREAD, &ResourceArrivals::OnArrived, this);
  }

  void OnArrived(wxThreadEvent&) {
    for (const pictures::PictureRequests::Arrival& arrival : m_requests->TakeArrivals()) {
      const auto waiting = m_waiting.find(arrival.ticket);
      if (waiting == m_waiting.end()) continue;
      const std::vector<Arrived> controls = std::move(waiting->second);
      m_waiting.erase(waiting);
      for (auto ticket = m_tickets.begin(); ticket != m_tickets.end(); ++ticket) {
        if (ticket->second != arrival.ticket) continue;
        m_tickets.erase(ticket);
        break;
      }
      // One that failed leaves its stand-in: the control still stands.
      if (!arrival.picture.IsOk()) continue;
      const wxBitmap picture(arrival.picture);
      for (const Arrived& control : controls)
        if (control) control(picture);
    }
  }

  std::unique_ptr<pictures::PictureRequests> m_requests;
  std::map<wxString, long> m_tickets;               // the files on their way
  std::map<long, std::vector<Arrived>> m_waiting;  // the controls that wait, by request
};

}  // namespace

wxString ResourcePath(const wxString& name) { return Config::ResourceDirOf(wxGetCwd()) + "/" + name; }

wxBitmap ResourcePicture(const wxString& name, std::function<void(const wxBitmap&)> arrived) {
  bool onItsWay = false;
  return ResourceArrivals::Get().Ask(ResourcePath(name), std::move(arrived), onItsWay);
}

void AddResourceTool(wxToolBar* toolBar, int id, const wxString& label, const wxString& picture,
                     const wxString& shortHelp) {
  const wxWeakRef<wxToolBar> bar(toolBar);
  const wxBitmap now = ResourcePicture(picture, [bar, id](const wxBitmap& arrived) {
    if (bar) bar->SetToolNormalBitmap(id, arrived);
  });
  toolBar->AddTool(id, label, now.IsOk() ? now : StandIn(wxSize(24, 24)), wxNullBitmap, wxITEM_NORMAL, shortHelp,
                   wxEmptyString);
}

wxStaticBitmap* ResourceBitmap(wxWindow* parent, wxWindowID id, const wxString& picture, const wxString& name) {
  auto control = std::make_shared<wxWeakRef<wxStaticBitmap>>();
  const wxBitmap now = ResourcePicture(picture, [control](const wxBitmap& arrived) {
    if (*control) (*control)->SetBitmap(arrived);
  });
  auto* bitmap = new wxStaticBitmap(parent, id, now, wxDefaultPosition, wxDefaultSize, 0, name);
  *control = bitmap;
  return bitmap;
}

void SetProgramIcon(wxTopLevelWindow& window) {
  const wxWeakRef<wxTopLevelWindow> target(&window);
  auto setIcon = [target](const wxBitmap& picture) {
    if (!target || !picture.IsOk()) return;
    wxIcon icon;
    icon.CopyFromBitmap(picture);
    target->SetIcon(icon);
  };
  bool onItsWay = false;
  const wxBitmap now = ResourceArrivals::Get().Ask(ResourcePath("Tavimor.ico"), setIcon, onItsWay);
  // A stand-in is no icon: the window keeps the desktop's until its own arrives.
  if (!onItsWay) setIcon(now);
}

}  // namespace ui

#include "memo/MemoPictureField.h"

#include "memo/MemoSave.h"

#include "engine/PictureDecoder.h"
#include "engine/Platform.h"
#include "engine/Pictures.h"
#include "render/ShownPictures.h"
#include "ui/Messages.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/intl.h>
#include <wx/progdlg.h>
#include <wx/statbmp.h>
#include <wx/utils.h>

#include <algorithm>

// ---- MemoPictureRequest

MemoPictureRequest::MemoPictureRequest(wxEvtHandler* receiver) : m_receiver(receiver) {
  // The window's own pictures (a pick, a drop, a preview's, a save's) go before every view's.
  m_requests = std::make_unique<pictures::PictureRequests>(
      [receiver] { wxQueueEvent(receiver, new wxThreadEvent(EVT_PICTURES_ARRIVED)); },
      pictures::PictureRequests::Turn::kCommand);
  m_receiver->Bind(EVT_PICTURES_ARRIVED, &MemoPictureRequest::OnArrived, this);
}

MemoPictureRequest::~MemoPictureRequest() {
  // Nothing is posted once the requests are closed; an event already posted finds no handler.
  m_requests->Close();
  m_receiver->Unbind(EVT_PICTURES_ARRIVED, &MemoPictureRequest::OnArrived, this);
}

void MemoPictureRequest::OnArrived(wxThreadEvent& event) {
  // Several requests may share a receiver: each takes its own.
  event.Skip();
  TakeArrivals();
}

bool MemoPictureRequest::Ask(const wxString& path, int side, Arrived arrived) {
  Forget();
  wxImage picture;
  long ticket = 0;
  switch (m_requests->Ask(path, side, picture, ticket)) {
    case pictures::PictureRequests::State::kReady:
      if (arrived) arrived(picture);
      return false;
    case pictures::PictureRequests::State::kBroken:
      if (arrived) arrived(wxImage());
      return false;
    case pictures::PictureRequests::State::kWaiting:
      break;
  }
  m_ticket = ticket;
  m_path = path;
  m_arrived = std::move(arrived);
  return true;
}

void MemoPictureRequest::Forget() {
  if (m_ticket != 0) m_requests->Drop(m_ticket);
  m_ticket = 0;
  m_path.clear();
  m_arrived = Arrived();
}

void MemoPictureRequest::TakeArrivals() {
  for (const pictures::PictureRequests::Arrival& arrival : m_requests->TakeArrivals()) {
    if (arrival.ticket != m_ticket || m_ticket == 0) continue;
    // Cleared first: the window may ask again from within.
    const Arrived arrived = std::move(m_arrived);
    m_ticket = 0;
    m_path.clear();
    m_arrived = Arrived();
    if (arrived) arrived(arrival.picture);
  }
}

bool MemoPictureRequest::WaitFor(wxWindow* parent, const wxString& message) {
  if (!OnItsWay()) return true;
  wxProgressDialog progress(_("Picture"), message, 100, parent, wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_CAN_ABORT);
  platform::LabelCancelButton(&progress);
  while (OnItsWay()) {
    // The arrival comes as an event: the windows repaint and take it between looks, while the
    // dialog keeps input to itself.
    wxTheApp->Yield(true);
    if (!OnItsWay()) break;
    if (!progress.Pulse()) return false;
    wxMilliSleep(20);
  }
  return true;
}

// ---- StagedPreviewPicture

wxString StagedPreviewPicture::DisplayCopy(Index& index, const wxString& stagedBase, int limit,
                                           std::function<void()> arrived) {
  const wxString staged = StagedPictureFile(index, stagedBase);
  if (staged.empty()) {
    m_request.Forget();
    return wxString();
  }
  if (m_request.OnItsWay() && m_request.Path() == staged && m_side == limit) return wxString();
  m_side = limit;
  // A picture the pictures' home holds comes at once; one on its way is told when it arrives, and
  // is then held.
  auto asking = std::make_shared<bool>(true);
  auto fitted = std::make_shared<wxImage>();
  m_request.Ask(staged, limit, [asking, fitted, arrived](const wxImage& picture) {
    if (*asking) *fitted = picture;
    else if (picture.IsOk() && arrived) arrived();
  });
  *asking = false;
  return StagedDisplayCopy(index, stagedBase, *fitted, limit);
}

// ---- placing

wxImage PlacedPicture(const wxImage& picture, PicturePlacement placement, int side) {
  if (!picture.IsOk()) return wxImage();
  switch (placement) {
    case PicturePlacement::kFitted:
      return OnPhotoCanvas(pictures::FitPicture(picture, side), side);
    case PicturePlacement::kUnscaled:
      return OnPhotoCanvas(picture, side);
    case PicturePlacement::kMiddleSquare:
      return PortraitSquare(picture);
  }
  return wxImage();
}

wxImage PictureOnItsWaySign(int side) {
  // Three grey dots in the middle of a light frame: the picture is being read.
  wxBitmap bitmap(side, side);
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(wxPen(wxColour(200, 200, 200)));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(0, 0, side, side);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(150, 150, 150)));
    const int radius = std::max(2, side / 40);
    for (int dot = -1; dot <= 1; ++dot) dc.DrawCircle(side / 2 + dot * radius * 4, side / 2, radius);
  }
  return bitmap.ConvertToImage();
}

// ---- MemoPictureField

namespace {

// Below this side the sign would say nothing: the field stays empty meanwhile.
constexpr int kSmallestSignSide = 64;

// The side the picture is asked for: what the field shows of it.
int AskedSide(PicturePlacement placement, int side) {
  return placement == PicturePlacement::kFitted ? side : pictures::kMostShownSide;
}

}  // namespace

MemoPictureField::MemoPictureField(wxStaticBitmap* control, int side)
    : m_control(control), m_side(side), m_request(control) {}

void MemoPictureField::Show(const wxString& path, PicturePlacement placement, Taken taken) {
  if (!m_request.OnItsWay()) m_before = m_control->GetBitmap();
  m_taking = static_cast<bool>(taken);
  auto arrived = [this, placement, taken](const wxImage& picture) {
    const wxImage placed = PlacedPicture(picture, placement, m_side);
    if (taken ? taken(placed) : placed.IsOk()) m_control->SetBitmap(wxBitmap(placed));
    else m_control->SetBitmap(m_before);
  };
  if (!m_request.Ask(path, AskedSide(placement, m_side), arrived)) return;
  m_control->SetBitmap(m_side >= kSmallestSignSide ? wxBitmap(PictureOnItsWaySign(m_side)) : wxNullBitmap);
}

void MemoPictureField::Set(const wxBitmap& bitmap) {
  m_request.Forget();
  m_control->SetBitmap(bitmap);
}

void MemoPictureField::PutBack() {
  if (!m_request.OnItsWay()) return;
  m_request.Forget();
  m_control->SetBitmap(m_before);
}

bool MemoPictureField::WaitBeforeSave(wxWindow* parent) {
  if (!OnItsWay() || !m_taking || WaitFor(parent, _("Reading the picture before the record is saved..."))) return true;
  if (!ui::AskYesNo(_("The picture is still being read.\nSave the record without it?"), _("Picture"), parent,
                    ui::DefaultAnswer::No))
    return false;
  PutBack();
  return true;
}

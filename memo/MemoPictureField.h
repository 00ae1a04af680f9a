#pragma once
// Pictures that a picture editor's window shows or needs (the memo window's photo and portrait, the
// staged picture of its preview) are asked of the one home of shown pictures
// (engine/ShownPictures.h) and decoded by its thread, never on the window's thread, before every
// view's pictures: the window answers meanwhile and takes each picture when it arrives. A command that cannot go on without the
// picture (a save, a preview) waits for it under a progress dialog the user can cancel.

#include "engine/ShownPictures.h"
#include "memo/MemoPictures.h"

class Index;

#include <wx/bitmap.h>
#include <wx/event.h>
#include <wx/image.h>
#include <wx/string.h>

#include <functional>
#include <memory>

class wxStaticBitmap;
class wxWindow;

// One picture asked for at a time: a new request drops the one before. The arrival is handed over
// on the window's thread, through the events of `receiver`.
class MemoPictureRequest {
 public:
  // Called on the window's thread with the picture that arrived (invalid when the file is no
  // picture that can be shown).
  using Arrived = std::function<void(const wxImage& picture)>;

  explicit MemoPictureRequest(wxEvtHandler* receiver);
  ~MemoPictureRequest();
  MemoPictureRequest(const MemoPictureRequest&) = delete;
  MemoPictureRequest& operator=(const MemoPictureRequest&) = delete;

  // The picture at `path` within a square of `side` pixels (a smaller one as it is). Held or broken
  // ones are handed to `arrived` before this returns; true when the picture is on its way.
  bool Ask(const wxString& path, int side, Arrived arrived);
  // The picture on its way is no longer wanted: `arrived` is not called.
  void Forget();
  bool OnItsWay() const { return m_ticket != 0; }
  const wxString& Path() const { return m_path; }
  // Waits for the picture on its way under a progress dialog over `parent` saying `message`, the
  // windows repainting meanwhile; its `arrived` has been called when this returns true. False when
  // the user cancelled: the picture stays on its way.
  bool WaitFor(wxWindow* parent, const wxString& message);

 private:
  void OnArrived(wxThreadEvent& event);
  void TakeArrivals();

  wxEvtHandler* m_receiver;
  std::unique_ptr<pictures::PictureRequests> m_requests;
  long m_ticket = 0;
  wxString m_path;
  Arrived m_arrived;
};

// The display copy of a staged picture that a preview shows (StagedDisplayCopy), its picture asked
// of the pictures' home at the preview's size.
class StagedPreviewPicture {
 public:
  explicit StagedPreviewPicture(wxEvtHandler* receiver) : m_request(receiver) {}
  // The display copy's file within a square of `limit` pixels, written at once when the picture is
  // held. Empty when nothing is staged or the picture is on its way: `arrived` is then called on the
  // window's thread once it is held (a picture that does not decode calls nothing).
  wxString DisplayCopy(Index& index, const wxString& stagedBase, int limit, std::function<void()> arrived);
  bool WaitFor(wxWindow* parent, const wxString& message) { return m_request.WaitFor(parent, message); }

 private:
  MemoPictureRequest m_request;
  int m_side = 0;
};

// How an arrived picture is placed on its field's square canvas.
enum class PicturePlacement {
  kFitted,        // fitted into the square (a smaller picture enlarged), at its top left
  kUnscaled,      // as it is at the top left, cut off beyond the square
  kMiddleSquare,  // the portrait's middle square, cut, not scaled (PortraitSquare)
};

// The picture placed on its canvas of `side` pixels.
wxImage PlacedPicture(const wxImage& picture, PicturePlacement placement, int side);

// The sign a photo field shows while its picture is on its way: a square of `side` pixels.
wxImage PictureOnItsWaySign(int side);

// A bitmap control that shows a picture file. While the picture is on its way the control shows the
// sign (a field smaller than the sign shows nothing); when it arrives it is placed on the control.
class MemoPictureField {
 public:
  // Told the placed picture once it arrived, before it is shown: false keeps it from the control,
  // which then shows again what it showed before it was asked. An invalid picture did not decode.
  using Taken = std::function<bool(const wxImage& placed)>;

  MemoPictureField(wxStaticBitmap* control, int side);

  // Shows the picture at `path` placed as `placement` says; `taken` (when given) decides.
  void Show(const wxString& path, PicturePlacement placement, Taken taken = Taken());
  // Shows `bitmap` at once, forgetting a picture on its way.
  void Set(const wxBitmap& bitmap);
  bool OnItsWay() const { return m_request.OnItsWay(); }
  bool WaitFor(wxWindow* parent, const wxString& message) { return m_request.WaitFor(parent, message); }
  // Forgets the picture on its way and shows again what the control showed before it was asked.
  void PutBack();
  // Before a save that would store the picture on its way to be taken: waits for it (WaitFor);
  // cancelled, the user is asked whether to save without it: Yes gives it up (PutBack) and is true,
  // No is false. True at once when none is on its way to be taken.
  bool WaitBeforeSave(wxWindow* parent);

 private:
  wxStaticBitmap* m_control;
  int m_side;
  wxBitmap m_before;
  bool m_taking = false;  // the picture on its way is one to take (Show with `taken`)
  MemoPictureRequest m_request;
};

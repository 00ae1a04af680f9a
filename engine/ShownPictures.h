#pragma once
// The one home of the pictures that pages show. A window lays its page out at once, each picture's
// box at the size the page or the picture's header gives (pictures::HeaderSize), and asks here for
// the pictures: what is held comes back at once, what failed before is broken at once, the rest is
// queued and decoded by one thread of its own that talks to the decoder, a window's own command's
// pictures first, then a print's, then the views' in the order they ask (the pictures in view
// moved first), while the window answers input and repaints. Each
// picture that arrives is handed to the window that asked, which draws it into its box. A window
// that leaves its page drops its requests: they cost nothing more.
//
// What is learned of picture files is kept here by their identity (path, place on the disk, size,
// modification time), so that a file changed or replaced is another:
// - the pictures shown, by file and the side they were decoded within, up to kMostHeldBytes of
//   pixels, the most recently shown kept: the pages of the last dates visited come back at once, and
//   a picture held at one size serves any box it can fill (scaled down on the decoding thread), so
//   that a narrowed view, a scroll bar that came or went, and the print decode nothing again;
// - the files that failed for good (larger than the decoder takes, refused by their header, no
//   picture, bringing a decoder down or using up its time, a fresh one too), never read or handed
//   to the decoder again until they change. A picture that the machine's slowness kept from the
//   decoder, or that found the decoder resting, is not among them: it stays on its way and is
//   asked for again.

#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

#include <sys/types.h>

#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace pictures {

// A file as it stands: its path, its place on the disk, its size and its modification time.
struct FileIdentity {
  std::string path;
  dev_t device = 0;
  ino_t inode = 0;
  unsigned long long size = 0;
  long long modifiedNanoseconds = 0;

  bool operator<(const FileIdentity& other) const;
  bool operator==(const FileIdentity& other) const;
};

// The identity of the regular file at `path`; false when there is none.
bool IdentityOf(const wxString& path, FileIdentity& identity);

// The pictures held are bounded by their pixels' bytes: 64 MiB, about ten dates of twenty pictures
// at the 300-pixel boxes of a viewer, or three of them at 600. A picture larger than a quarter of
// that is shown but not held.
constexpr size_t kMostHeldBytes = 64u << 20;

// What the program has learned of picture files while it runs (see above). Safe from any thread;
// every picture handed out is a copy of its own.
class PictureMemory {
 public:
  bool Failed(const FileIdentity& file);
  void Fail(const FileIdentity& file);

  // The size the decoder measured, and the size the header declares.
  bool Measured(const FileIdentity& file, wxSize& size);
  void Measure(const FileIdentity& file, wxSize size);
  bool Declared(const FileIdentity& file, wxSize& size);
  void Declare(const FileIdentity& file, wxSize size);

  // A picture of the file that serves a square of `side` (0: the whole picture) as it is: one held
  // for that side, the whole picture no larger than it, or one larger by no more than a quarter of
  // the side (a view draws it scaled into its box). When `bytes` is given, only a picture held with
  // those very bytes (a file rewritten within the clock's step keeps its identity). Cheap: a copy.
  bool Held(const FileIdentity& file, int side, wxImage& image, const std::string* bytes = nullptr);
  // True when Held finds none but a larger picture held can be scaled down for `side`.
  bool CanScaleDown(const FileIdentity& file, int side);
  // That picture scaled down for `side` and held so; false when none is held. A large picture takes
  // its time: never on a window's thread.
  bool ScaledDown(const FileIdentity& file, int side, wxImage& image);
  // The largest picture held of the file, at any side.
  bool Largest(const FileIdentity& file, wxImage& image);
  // Holds the picture; with `bytes`, which are kept for Held's comparison.
  void Hold(const FileIdentity& file, int side, const wxImage& image, const std::string* bytes = nullptr);

  size_t HeldBytes();

 private:
  static constexpr size_t kMostRemembered = 4096;
  struct Entry {
    FileIdentity file;
    int side = 0;
    wxImage image;
    size_t bytes = 0;
    std::string fileBytes;  // kept where the picture was held with them
  };
  enum class Serves { kNot, kAsItIs, kScaledDown };
  // `fileSize` the picture's own size as its header declares it (0 x 0 when unknown).
  static Serves HowItServes(const Entry& entry, int side, wxSize fileSize);
  // The smallest picture held of the file that serves `side` as `wanted` asks; m_held.end() when none.
  std::list<Entry>::iterator Serving(const FileIdentity& file, int side, Serves wanted, const std::string* bytes);

  std::mutex m_lock;
  std::set<FileIdentity> m_failed;
  std::map<FileIdentity, wxSize> m_measured;
  std::map<FileIdentity, wxSize> m_declared;
  std::list<Entry> m_held;  // the most recently shown first
  size_t m_heldBytes = 0;
};

PictureMemory& Memory();

class PictureWorker;

// The pictures one window asks for. `arrived` is called on the decoding thread (under its lock:
// it only posts) when one of them arrived or failed, once until the window took what arrived on
// its own thread (TakeArrivals), and never after Close returns. A picture fails only by what it
// does itself (engine/PictureDecoder.h): one that the machine's slowness kept from the decoder is
// asked for again after the others of its turn, one that found the decoder resting (after failures,
// or when no decoder could start) is asked for again at the rest's end, and meanwhile each stays on
// its way.
class PictureRequests {
 public:
  enum class State { kWaiting, kReady, kBroken };
  struct Arrival {
    long ticket = 0;
    wxImage picture;  // invalid when the picture failed
  };
  // Whose requests go first: a window's own command (the picture a user picked, dropped, previews
  // or saves) before everything, the newest first, so that it waits for no more than the picture
  // under way; then a print's, in the order asked (as does a picture that one held only needs to
  // be scaled down for); then the views', in view order.
  enum class Turn { kView, kPrint, kCommand };

  explicit PictureRequests(std::function<void()> arrived, Turn turn = Turn::kView);
  ~PictureRequests();
  PictureRequests(const PictureRequests&) = delete;
  PictureRequests& operator=(const PictureRequests&) = delete;

  // The picture at `path` within a square of `side` pixels: kReady with `picture` when it is held,
  // kBroken when the file is missing or failed for good, else kWaiting with the request's `ticket`.
  // Never reads more than the file's identity.
  State Ask(const wxString& path, int side, wxImage& picture, long& ticket);
  // A view's requests go before the view's others (after the commands' and the prints'), in this
  // order (the pictures in view).
  void Prefer(const std::vector<long>& tickets);
  // The request is no longer wanted: taken out of the queue; one under way is decoded and held, but
  // not handed on.
  void Drop(long ticket);
  // Drops every request of this window.
  void Close();
  std::vector<Arrival> TakeArrivals();

 private:
  friend class PictureWorker;
  std::function<void()> m_arrived;
  Turn m_turn = Turn::kView;
  PictureWorker& m_worker;
  std::vector<Arrival> m_arrivals;
  bool m_closed = false;
  bool m_told = false;
};

// The files of the requests that wait for the pages' decoding thread, in the order it takes them
// (the one under way not among them).
std::vector<wxString> QueuedPictures();

}  // namespace pictures

#include "engine/ShownPictures.h"

#include "engine/PictureDecoder.h"
#include "engine/Pictures.h"

#include <sys/stat.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <thread>
#include <tuple>

namespace pictures {

bool FileIdentity::operator<(const FileIdentity& other) const {
  return std::tie(path, device, inode, size, modifiedNanoseconds) <
         std::tie(other.path, other.device, other.inode, other.size, other.modifiedNanoseconds);
}

bool FileIdentity::operator==(const FileIdentity& other) const { return !(*this < other) && !(other < *this); }

bool IdentityOf(const wxString& path, FileIdentity& identity) {
  const std::string name(path.fn_str());
  struct stat status {};
  if (name.empty() || stat(name.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
  identity.path = name;
  identity.device = status.st_dev;
  identity.inode = status.st_ino;
  identity.size = static_cast<unsigned long long>(status.st_size);
  identity.modifiedNanoseconds = static_cast<long long>(status.st_mtim.tv_sec) * 1000000000LL + status.st_mtim.tv_nsec;
  return true;
}

// ---- The memory.

bool PictureMemory::Failed(const FileIdentity& file) {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_failed.count(file) > 0;
}

void PictureMemory::Fail(const FileIdentity& file) {
  std::lock_guard<std::mutex> hold(m_lock);
  if (m_failed.size() >= kMostRemembered) m_failed.clear();
  m_failed.insert(file);
}

namespace {

bool Find(const std::map<FileIdentity, wxSize>& sizes, const FileIdentity& file, wxSize& size) {
  const auto found = sizes.find(file);
  if (found == sizes.end()) return false;
  size = found->second;
  return true;
}

void Put(std::map<FileIdentity, wxSize>& sizes, size_t most, const FileIdentity& file, wxSize size) {
  if (sizes.size() >= most) sizes.clear();
  sizes[file] = size;
}

}  // namespace

bool PictureMemory::Measured(const FileIdentity& file, wxSize& size) {
  std::lock_guard<std::mutex> hold(m_lock);
  return Find(m_measured, file, size);
}

void PictureMemory::Measure(const FileIdentity& file, wxSize size) {
  std::lock_guard<std::mutex> hold(m_lock);
  Put(m_measured, kMostRemembered, file, size);
}

bool PictureMemory::Declared(const FileIdentity& file, wxSize& size) {
  std::lock_guard<std::mutex> hold(m_lock);
  return Find(m_declared, file, size);
}

void PictureMemory::Declare(const FileIdentity& file, wxSize size) {
  std::lock_guard<std::mutex> hold(m_lock);
  Put(m_declared, kMostRemembered, file, size);
}

PictureMemory::Serves PictureMemory::HowItServes(const Entry& entry, int side, wxSize fileSize) {
  const int own = std::max(entry.image.GetWidth(), entry.image.GetHeight());
  // Decoded with no bound, within a square larger than it is, or at the size its header declares:
  // the whole picture.
  const bool whole = entry.side == 0 || own < entry.side || entry.image.GetSize() == fileSize;
  if (side == 0) return whole ? Serves::kAsItIs : Serves::kNot;
  if (!whole && entry.side < side) return Serves::kNot;
  return own <= side + side / 4 ? Serves::kAsItIs : Serves::kScaledDown;
}

std::list<PictureMemory::Entry>::iterator PictureMemory::Serving(const FileIdentity& file, int side, Serves wanted,
                                                                 const std::string* bytes) {
  wxSize fileSize;
  if (!Find(m_declared, file, fileSize)) Find(m_measured, file, fileSize);
  auto best = m_held.end();
  for (auto entry = m_held.begin(); entry != m_held.end(); ++entry) {
    if (!(entry->file == file) || (bytes && entry->fileBytes != *bytes) || HowItServes(*entry, side, fileSize) != wanted)
      continue;
    if (best == m_held.end() || entry->bytes < best->bytes) best = entry;
  }
  return best;
}

bool PictureMemory::Held(const FileIdentity& file, int side, wxImage& image, const std::string* bytes) {
  std::lock_guard<std::mutex> hold(m_lock);
  const auto entry = Serving(file, side, Serves::kAsItIs, bytes);
  if (entry == m_held.end()) return false;
  image = entry->image.Copy();
  m_held.splice(m_held.begin(), m_held, entry);
  return true;
}

bool PictureMemory::CanScaleDown(const FileIdentity& file, int side) {
  std::lock_guard<std::mutex> hold(m_lock);
  return Serving(file, side, Serves::kScaledDown, nullptr) != m_held.end();
}

bool PictureMemory::ScaledDown(const FileIdentity& file, int side, wxImage& image) {
  wxImage larger;
  {
    std::lock_guard<std::mutex> hold(m_lock);
    const auto entry = Serving(file, side, Serves::kScaledDown, nullptr);
    if (entry == m_held.end()) return false;
    larger = entry->image.Copy();
    m_held.splice(m_held.begin(), m_held, entry);
  }
  // Scaled as the decoder scales a picture it fits, outside the lock.
  image = FitPicture(larger, side);
  if (!image.IsOk()) return false;
  Hold(file, side, image);
  return true;
}

bool PictureMemory::Largest(const FileIdentity& file, wxImage& image) {
  std::lock_guard<std::mutex> hold(m_lock);
  auto largest = m_held.end();
  for (auto entry = m_held.begin(); entry != m_held.end(); ++entry)
    if (entry->file == file && (largest == m_held.end() || entry->bytes > largest->bytes)) largest = entry;
  if (largest == m_held.end()) return false;
  image = largest->image.Copy();
  return true;
}

void PictureMemory::Hold(const FileIdentity& file, int side, const wxImage& image, const std::string* bytes) {
  if (!image.IsOk()) return;
  const size_t pixelBytes = (image.HasAlpha() ? 4 : 3) * static_cast<size_t>(image.GetWidth()) * image.GetHeight();
  if (pixelBytes > kMostHeldBytes / 4) return;
  std::lock_guard<std::mutex> hold(m_lock);
  for (auto entry = m_held.begin(); entry != m_held.end(); ++entry) {
    if (entry->side != side || !(entry->file == file)) continue;
    m_heldBytes -= entry->bytes;
    m_held.erase(entry);
    break;
  }
  m_held.push_front({file, side, image.Copy(), pixelBytes, bytes ? *bytes : std::string()});
  m_heldBytes += pixelBytes;
  while (m_heldBytes > kMostHeldBytes) {
    m_heldBytes -= m_held.back().bytes;
    m_held.pop_back();
  }
}

size_t PictureMemory::HeldBytes() {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_heldBytes;
}

PictureMemory& Memory() {
  static PictureMemory memory;
  return memory;
}

// ---- The requests and the thread that decodes them.

class PictureWorker {
 public:
  // The thread of the pages' pictures.
  static PictureWorker& Get() {
    // Made at its first request, after the decoder's own state, so that it ends before that.
    static PictureWorker pages;
    return pages;
  }

  ~PictureWorker() {
    {
      std::lock_guard<std::mutex> hold(m_lock);
      m_stopping = true;
    }
    m_wake.notify_all();
    AbandonDecoding();
    if (m_thread.joinable()) m_thread.join();
  }

  long Queue(PictureRequests* owner, const wxString& path, int side, PictureRequests::Turn turn) {
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
    const long ticket = ++m_lastTicket;
    Put(Request{owner, ticket, path, side, turn});
    m_wake.notify_one();
    return ticket;
  }

  void Prefer(PictureRequests* owner, const std::vector<long>& tickets) {
    std::lock_guard<std::mutex> hold(m_lock);
    std::deque<Request> preferred;
    for (long ticket : tickets) {
      const auto found = std::find_if(m_queue.begin(), m_queue.end(),
                                      [&](const Request& r) { return r.owner == owner && r.ticket == ticket; });
      if (found == m_queue.end() || found->turn != PictureRequests::Turn::kView) continue;
      preferred.push_back(*found);
      m_queue.erase(found);
    }
    m_queue.insert(EndOfTurn(PictureRequests::Turn::kPrint), preferred.begin(), preferred.end());
  }

  // Drops one request of the owner (ticket above 0) or all of them (0).
  void Drop(PictureRequests* owner, long ticket) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_queue.erase(std::remove_if(m_queue.begin(), m_queue.end(),
                                 [&](const Request& r) { return r.owner == owner && (ticket == 0 || r.ticket == ticket); }),
                  m_queue.end());
    if (m_current.owner == owner && (ticket == 0 || m_current.ticket == ticket)) m_current.owner = nullptr;
    if (ticket == 0) {
      owner->m_closed = true;
      owner->m_arrivals.clear();
    }
  }

  std::vector<PictureRequests::Arrival> Take(PictureRequests* owner) {
    std::lock_guard<std::mutex> hold(m_lock);
    std::vector<PictureRequests::Arrival> taken;
    taken.swap(owner->m_arrivals);
    owner->m_told = false;
    return taken;
  }

  std::vector<wxString> Queued() {
    std::lock_guard<std::mutex> hold(m_lock);
    std::vector<wxString> paths;
    for (const Request& request : m_queue) paths.push_back(request.path);
    return paths;
  }

 private:
  struct Request {
    PictureRequests* owner = nullptr;
    long ticket = 0;
    wxString path;
    int side = 0;
    PictureRequests::Turn turn = PictureRequests::Turn::kView;
    int restsMet = 0;  // the decoder's rests this request met one after another
  };

  // A picture waits out so many rests in a row; one that meets a rest again (no decoder could
  // start after them either) is given up, shown as no picture, rather than left on its way for good.
  static constexpr int kMostRestsAPictureWaits = 2;

  PictureWorker() = default;

  // Where the requests that go before `turn`'s and with them end: the first of a later turn.
  std::deque<Request>::iterator EndOfTurn(PictureRequests::Turn turn) {
    return std::find_if(m_queue.begin(), m_queue.end(), [turn](const Request& r) { return r.turn < turn; });
  }
  // Where `turn`'s requests begin: the first of its turn or a later one.
  std::deque<Request>::iterator StartOfTurn(PictureRequests::Turn turn) {
    return std::find_if(m_queue.begin(), m_queue.end(), [turn](const Request& r) { return r.turn <= turn; });
  }

  // Queues the request in its turn: a command's first of all, any other after those of its turn.
  void Put(const Request& request) {
    if (request.turn == PictureRequests::Turn::kCommand) m_queue.push_front(request);
    else m_queue.insert(EndOfTurn(request.turn), request);
  }

  void Run() {
    std::unique_lock<std::mutex> hold(m_lock);
    for (;;) {
      m_wake.wait(hold, [this] { return m_stopping || !m_queue.empty(); });
      if (m_stopping) return;
      m_current = m_queue.front();
      m_queue.pop_front();
      const wxString path = m_current.path;
      const int side = m_current.side;
      hold.unlock();
      wxImage picture;
      const bool loaded = LoadShownPicture(path, side, picture);
      const Asked asked = loaded ? Asked::kAnswered : LastAsked();
      hold.lock();
      // Kept from the decoder by the machine's slowness: asked for again after the others of its
      // turn, the window's sign still showing that it is on its way.
      if (asked == Asked::kOutOfTime && m_current.owner && !m_stopping) {
        Request again = m_current;
        m_current = Request();
        m_queue.insert(EndOfTurn(again.turn), again);
        continue;
      }
      // The decoder rests: the picture stays first of its turn, on its way, and is asked for again
      // once the rest is over (the requests meanwhile are queued and dropped as ever).
      if (asked == Asked::kResting && m_current.owner && !m_stopping && m_current.restsMet < kMostRestsAPictureWaits) {
        Request again = m_current;
        ++again.restsMet;
        m_current = Request();
        m_queue.insert(StartOfTurn(again.turn), again);
        hold.unlock();
        const bool over = WaitOutDecoderRest();
        hold.lock();
        if (!over) return;
        continue;
      }
      if (!loaded) picture = wxImage();
      // The picture's data is shared with the window only under the lock, and the last reference of
      // this thread goes before it is let go.
      if (m_current.owner && !m_current.owner->m_closed) {
        m_current.owner->m_arrivals.push_back({m_current.ticket, picture});
        picture = wxImage();
        // One call until the window has taken what arrived.
        if (!m_current.owner->m_told && m_current.owner->m_arrived) {
          m_current.owner->m_told = true;
          m_current.owner->m_arrived();
        }
      }
      picture = wxImage();
      m_current = Request();
    }
  }

  std::mutex m_lock;
  std::condition_variable m_wake;
  std::deque<Request> m_queue;
  Request m_current;  // its owner is cleared when it is dropped
  long m_lastTicket = 0;
  bool m_stopping = false;
  std::thread m_thread;
};

PictureRequests::PictureRequests(std::function<void()> arrived, Turn turn)
    : m_arrived(std::move(arrived)), m_turn(turn), m_worker(PictureWorker::Get()) {
  // The handlers are wrapped on this thread before the decoding thread looks at them.
  GuardImageHandlers();
}

PictureRequests::~PictureRequests() { Close(); }

PictureRequests::State PictureRequests::Ask(const wxString& path, int side, wxImage& picture, long& ticket) {
  ticket = 0;
  picture = wxImage();
  side = std::max(side, 1);
  FileIdentity file;
  if (!IdentityOf(path, file) || Memory().Failed(file)) return State::kBroken;
  if (Memory().Held(file, side, picture)) return State::kReady;
  // A larger picture held is scaled down on the decoding thread, before any view's decoding.
  const Turn turn = m_turn == Turn::kView && Memory().CanScaleDown(file, side) ? Turn::kPrint : m_turn;
  ticket = m_worker.Queue(this, path, side, turn);
  return State::kWaiting;
}

void PictureRequests::Prefer(const std::vector<long>& tickets) { m_worker.Prefer(this, tickets); }

void PictureRequests::Drop(long ticket) {
  if (ticket > 0) m_worker.Drop(this, ticket);
}

void PictureRequests::Close() { m_worker.Drop(this, 0); }

std::vector<PictureRequests::Arrival> PictureRequests::TakeArrivals() { return m_worker.Take(this); }

std::vector<wxString> QueuedPictures() { return PictureWorker::Get().Queued(); }

}  // namespace pictures

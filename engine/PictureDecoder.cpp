#include "engine/PictureDecoder.h"

#include "engine/PictureWire.h"
#include "engine/Pictures.h"

#include <wx/palette.h>
#include <wx/thread.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace pictures {

using namespace wire;

namespace {

using Clock = std::chrono::steady_clock;
std::atomic<bool> g_abandoned{false};
// What stops the calling thread's requests (StopDecodingWhen), if anything does.
thread_local const std::function<bool()>* t_stop = nullptr;

// The program ends, or the job of the calling thread stops: the request under way gives up.
bool Abandoned() { return g_abandoned || (t_stop && (*t_stop)()); }
const int kSocketBuffer = 4 * 1024 * 1024;

// How a request's time ended: not yet; the decoder used up its allowance of CPU time (the
// picture's own doing); it got too little of the time that passed, or the wall clock ran out where
// the CPU time cannot be read (the machine's doing); or the program ends.
enum class Ended { kNot, kItsTime, kStalled, kWallClock, kAbandoned };

// The time a request (or a start) may take, in the decoder's own CPU time and its share of the time
// that passed (engine/PictureDecoder.h).
class Limit {
 public:
  Limit(pid_t decoder, int cpuMilliseconds)
      : m_start(Clock::now()),
        m_wallEnd(m_start + Milliseconds(kDecodeWallPerCpu * cpuMilliseconds)),
        m_cpuMilliseconds(cpuMilliseconds) {
    m_counted = clock_getcpuclockid(decoder, &m_cpuClock) == 0 && CpuNow(m_cpuAtStart);
  }

  // How long to wait before looking again; 0 when the time is up (HowItEnded tells why).
  int Left() {
    if (m_ended != Ended::kNot) return 0;
    if (Abandoned()) return End(Ended::kAbandoned);
    const auto now = Clock::now();
    long long used = 0;
    if (!m_counted || !CpuNow(used)) {
      const long long wallLeft = std::chrono::duration_cast<Milliseconds>(m_wallEnd - now).count();
      return wallLeft <= 0 ? End(Ended::kWallClock) : static_cast<int>(std::min(wallLeft, kLookEveryMilliseconds));
    }
    used -= m_cpuAtStart;
    const long long passed = std::chrono::duration_cast<Milliseconds>(now - m_start).count();
    if (used >= m_cpuMilliseconds) return End(Ended::kItsTime);
    if (passed >= kStalledAfterMilliseconds && used * kStalledShare < passed) return End(Ended::kStalled);
    return static_cast<int>(kLookEveryMilliseconds);
  }

  Ended HowItEnded() const { return m_ended; }

 private:
  using Milliseconds = std::chrono::milliseconds;
  // How often the decoder's CPU time is looked at while the program waits.
  static constexpr long long kLookEveryMilliseconds = 50;

  int End(Ended why) {
    m_ended = why;
    return 0;
  }

  bool CpuNow(long long& milliseconds) const {
    timespec now{};
    if (clock_gettime(m_cpuClock, &now) != 0) return false;
    milliseconds = static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    return true;
  }

  Clock::time_point m_start;
  Clock::time_point m_wallEnd;
  int m_cpuMilliseconds = 0;
  bool m_counted = false;
  clockid_t m_cpuClock{};
  long long m_cpuAtStart = 0;
  Ended m_ended = Ended::kNot;
};

// Waits until `fd` can be read or written (as `events` asks) or the limit is reached.
bool WaitFor(int fd, short events, Limit& limit) {
  for (;;) {
    const int left = limit.Left();
    if (left <= 0) return false;
    pollfd watched{fd, events, 0};
    const int ready = poll(&watched, 1, left);
    if (ready > 0) return true;  // also an end or an error: the next read or write tells
    if (ready < 0 && errno != EINTR) return false;
  }
}

// Sends all of `data` within the limit; false when the other end is gone or too slow. Never
// raises SIGPIPE.
bool SendAll(int fd, const void* data, size_t size, Limit& limit) {
  return MoveAll(
      static_cast<char*>(const_cast<void*>(data)), size,
      [fd](char* at, size_t count) { return send(fd, at, count, MSG_NOSIGNAL); },
      [fd, &limit] { return WaitFor(fd, POLLOUT, limit); });
}

// Receives exactly `size` bytes within the limit; false when the other end ended or is too slow.
bool ReceiveAll(int fd, void* into, size_t size, Limit& limit) {
  return MoveAll(
      static_cast<char*>(into), size, [fd](char* at, size_t count) { return recv(fd, at, count, 0); },
      [fd, &limit] { return WaitFor(fd, POLLIN, limit); });
}

// ---- The program's side: a decoder for each thread that asks, started in the background,
// stopped and started again after any failure. A thread's request never waits for a picture of
// another thread: the window's thread does not queue behind the pages' decoding thread.

struct DecoderProcess {
  pid_t pid = 0;
  int channel = -1;
  int held = -1;  // the pipe of the decoder's words that it holds a request
  pid_t owner = 0;  // the process that started it (a forked child has a copy of the channel only)
  bool ready = false;
};

// How the thread's last request failed, when nothing was answered since: none, the picture on its
// own, or the machine's slowness.
enum class Failure { kNone, kPicture, kMachine };

// One thread's decoder; its lock is held for each request of the thread, and by StartDecoder.
struct Lane {
  std::mutex lock;
  DecoderProcess decoder;
  Failure lastFailure = Failure::kNone;
};

// What the threads share, each under g_shared and only for a moment: the decoder's path, the
// decoder StartDecoder started for the first thread that asks, the rest and the counts.
std::mutex g_shared;
wxString g_program;  // the decoder's path; empty until the first start
DecoderProcess g_spare;
Clock::time_point g_restUntil;  // no decoder is started or asked before then
bool g_restForNoStart = false;  // the rest follows a decoder that could not start
DecoderCounts g_counts;
thread_local Asked t_lastAsked = Asked::kAnswered;

// The lanes of the threads that asked (StartDecoder stops their decoders); never destroyed, as
// threads end after the program's statics.
std::mutex& LanesLock() {
  static auto* lock = new std::mutex;
  return *lock;
}
std::vector<Lane*>& Lanes() {
  static auto* lanes = new std::vector<Lane*>;
  return *lanes;
}

void Stop(DecoderProcess& decoder);

// This thread's lane, made at its first request and gone with the thread (its decoder too).
class ThreadLane {
 public:
  ThreadLane() {
    std::lock_guard<std::mutex> hold(LanesLock());
    Lanes().push_back(&m_lane);
  }
  ~ThreadLane() {
    {
      std::lock_guard<std::mutex> hold(LanesLock());
      Lanes().erase(std::remove(Lanes().begin(), Lanes().end(), &m_lane), Lanes().end());
    }
    std::lock_guard<std::mutex> hold(m_lane.lock);
    Stop(m_lane.decoder);
  }
  Lane& Get() { return m_lane; }

 private:
  Lane m_lane;
};

Lane& ThisThreadsLane() {
  thread_local ThreadLane lane;
  return lane.Get();
}

// Ends the decoder: killed and reaped when this process started it; a forked copy lets go of it.
void Stop(DecoderProcess& decoder) {
  if (decoder.channel >= 0) close(decoder.channel);
  if (decoder.held >= 0) close(decoder.held);
  if (decoder.pid > 0 && decoder.owner == getpid()) {
    kill(decoder.pid, SIGKILL);
    while (waitpid(decoder.pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  decoder = DecoderProcess();
}

// Starts the decoder `program` with its end of a socket pair as its input and output, the pipe of
// its words that it holds a request, and nothing else of this process open; it does not wait for
// it to be ready.
bool Spawn(DecoderProcess& decoder, const wxString& program) {
  int ends[2];
  int held[2];
  if (pipe2(held, O_CLOEXEC) != 0) return false;
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
    close(held[0]);
    close(held[1]);
    return false;
  }
  // Send buffers as large as the system lets: a picture's pixels go in a few large steps, each of
  // which wakes the other side, not in many small ones.
  for (int end : ends) {
    const int buffer = kSocketBuffer;
    setsockopt(end, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], 0);
  posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, held[1], kHeldDescriptor);
  posix_spawn_file_actions_addclosefrom_np(&actions, kHeldDescriptor + 1);
  // Signals as a fresh program has them, whatever this process ignores or blocks.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t all;
  sigfillset(&all);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  const std::string path(program.fn_str());
  char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, path.c_str(), &actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  close(ends[1]);
  close(held[1]);
  if (failed != 0) {
    close(ends[0]);
    close(held[0]);
    return false;
  }
  fcntl(ends[0], F_SETFL, fcntl(ends[0], F_GETFL) | O_NONBLOCK);
  fcntl(held[0], F_SETFL, fcntl(held[0], F_GETFL) | O_NONBLOCK);
  {
    std::lock_guard<std::mutex> hold(g_shared);
    ++g_counts.starts;
  }
  decoder.pid = pid;
  decoder.channel = ends[0];
  decoder.held = held[0];
  decoder.owner = getpid();
  decoder.ready = false;
  return true;
}

// The decoder's path, the working folder's until StartDecoder names one.
wxString Program() {
  std::lock_guard<std::mutex> hold(g_shared);
  if (g_program.empty()) g_program = wxGetCwd() + "/" + kDecoderName;
  return g_program;
}

// Starts a decoder for the thread: the one StartDecoder started while no thread has taken it,
// else a new one.
bool SpawnForThread(DecoderProcess& decoder) {
  {
    std::lock_guard<std::mutex> hold(g_shared);
    if (g_spare.pid > 0 && g_spare.owner == getpid()) {
      decoder = g_spare;
      g_spare = DecoderProcess();
      return true;
    }
  }
  return Spawn(decoder, Program());
}

// A decoder of this process that has not ended, started when there is none.
bool Running(DecoderProcess& decoder) {
  if (decoder.pid > 0 && decoder.owner != getpid()) Stop(decoder);  // inherited through a fork
  if (decoder.pid > 0 && waitpid(decoder.pid, nullptr, WNOHANG) != 0) {
    decoder.pid = 0;  // reaped (or not ours to wait for): it has ended
    Stop(decoder);
  }
  return decoder.pid > 0 || SpawnForThread(decoder);
}

// How a decoder's start went.
enum class Start { kReady, kCannot, kSlow, kAbandoned };

// Waits for the decoder's word that it has started, within its start's CPU time: a decoder that
// ends, says something else or uses all of that time cannot start; one that gets too little of the
// machine to start is slow.
Start Ready(DecoderProcess& decoder) {
  if (decoder.ready) return Start::kReady;
  {
    std::lock_guard<std::mutex> hold(g_shared);
    ++g_counts.startsWaitedFor;
  }
  char word = 0;
  Limit limit(decoder.pid, kDecoderStartMilliseconds);
  decoder.ready = ReceiveAll(decoder.channel, &word, 1, limit) && word == kReady;
  if (decoder.ready) return Start::kReady;
  switch (limit.HowItEnded()) {
    case Ended::kStalled:
    case Ended::kWallClock: return Start::kSlow;
    case Ended::kAbandoned: return Start::kAbandoned;
    default: return Start::kCannot;
  }
}

// No decoder is started or asked until the rest is over.
void Rest(bool noStart) {
  std::lock_guard<std::mutex> hold(g_shared);
  g_restUntil = Clock::now() + std::chrono::milliseconds(kDecoderRestMilliseconds);
  g_restForNoStart = noStart;
  ++g_counts.rests;
}

// Whether the decoder rests, and why.
enum class Resting { kNo, kAfterFailures, kNoStart };

Resting RestNow() {
  std::lock_guard<std::mutex> hold(g_shared);
  if (Clock::now() >= g_restUntil) return Resting::kNo;
  return g_restForNoStart ? Resting::kNoStart : Resting::kAfterFailures;
}

// Waits until the rest is over, looking often (a test lets its time pass, a new start ends it);
// false when the program ends meanwhile.
bool WaitOutRest() {
  while (RestNow() != Resting::kNo) {
    if (Abandoned()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return !Abandoned();
}

void Count(long DecoderCounts::*count) {
  std::lock_guard<std::mutex> hold(g_shared);
  ++(g_counts.*count);
}

// The window's thread never waits for a rest or tries again for the machine.
bool OnWindowThread() { return wxThread::IsMain(); }

// Takes the decoder's words that it held requests; true when there was one.
bool TakeHeldWords(const DecoderProcess& decoder) {
  char words[256];
  bool any = false;
  for (ssize_t got; (got = read(decoder.held, words, sizeof words)) > 0 || (got < 0 && errno == EINTR);)
    any = any || got > 0;
  return any;
}

// A request failed: the same failure twice in a row makes the decoder rest.
void NoteFailure(Lane& lane, Failure failure) {
  if (failure == lane.lastFailure) {
    Rest(false);
    lane.lastFailure = Failure::kNone;
  } else {
    lane.lastFailure = failure;
  }
}

// Hands one request to the decoder and reads its reply with `readReply`, within the allowance of a
// picture of `pixels`. What the picture did not cause is tried again: a decoder that ended before
// it held the request (once), and the machine's slowness (a stalled decoder, a slow start; up to
// kMostTriesForTheMachine times, not on the window's thread). A decoder that failed on the
// picture (crashed, answered garbage, used up its allowance) is followed by a fresh one, and only
// a second failure gives the picture up. A decoder that cannot start, or the same failure twice in
// a row, makes the decoder rest; a rest after failures is waited for, except on the window's
// thread.
template <class ReadReply>
bool Ask(const RequestHeader& header, const std::string& bytes, unsigned long long pixels, ReadReply&& readReply) {
  t_lastAsked = Asked::kNotAsked;
  if (bytes.size() > kMostPictureFileBytes) return false;
  Lane& lane = ThisThreadsLane();
  std::unique_lock<std::mutex> hold(lane.lock);
  DecoderProcess& decoder = lane.decoder;
  const bool windowThread = OnWindowThread();
  int endedBeforeHeld = 0;
  int failedOnIt = 0;
  int forTheMachine = 0;
  // A fresh decoder starts for the next picture while this thread goes on.
  auto readyForTheNext = [&decoder] {
    if (RestNow() == Resting::kNo) Spawn(decoder, Program());
  };
  // The machine's slowness: tried again where this thread may wait, else not there yet.
  auto machineFailed = [&] {
    NoteFailure(lane, Failure::kMachine);
    if (!windowThread && ++forTheMachine < kMostTriesForTheMachine) return true;
    Count(&DecoderCounts::givenUp);
    t_lastAsked = Asked::kOutOfTime;
    readyForTheNext();
    return false;
  };
  for (;;) {
    const Resting resting = RestNow();
    if (resting != Resting::kNo) {
      if (resting == Resting::kNoStart || windowThread) {
        Count(&DecoderCounts::refusedResting);
        t_lastAsked = Asked::kResting;
        return false;
      }
      // No decoder runs meanwhile: the lane is free for StartDecoder.
      hold.unlock();
      const bool waited = WaitOutRest();
      hold.lock();
      if (!waited) return false;
      continue;
    }
    if (Abandoned()) return false;
    if (!Running(decoder)) {
      Rest(true);
      t_lastAsked = Asked::kResting;
      return false;
    }
    const Start start = Ready(decoder);
    if (start != Start::kReady) {
      Stop(decoder);
      if (start == Start::kCannot) {
        Rest(true);
        t_lastAsked = Asked::kResting;
      }
      if (start == Start::kSlow && machineFailed()) continue;
      return false;
    }
    TakeHeldWords(decoder);  // of the pictures before
    Count(&DecoderCounts::requests);
    Limit limit(decoder.pid, DecodeAllowanceMilliseconds(pixels));
    const bool sent = SendAll(decoder.channel, &header, sizeof header, limit) &&
                      SendAll(decoder.channel, bytes.data(), bytes.size(), limit);
    if (sent && readReply(decoder.channel, limit)) {
      lane.lastFailure = Failure::kNone;
      t_lastAsked = Asked::kAnswered;
      return true;
    }
    const Ended ended = limit.HowItEnded();
    const bool heldIt = TakeHeldWords(decoder);
    Stop(decoder);
    if (ended == Ended::kAbandoned) return false;
    if (ended == Ended::kStalled || ended == Ended::kWallClock) {
      if (machineFailed()) continue;
      return false;
    }
    // Ended before it held the picture: not brought down by it. It goes to a fresh decoder; a
    // second such end is the machine's doing (its memory short, say).
    if (!heldIt && ended == Ended::kNot) {
      if (++endedBeforeHeld <= 1 || machineFailed()) continue;
      return false;
    }
    // Failed on the picture: the decoder may have been broken by a picture before, or ended from
    // outside. A fresh one decides.
    if (++failedOnIt < 2) continue;
    Count(&DecoderCounts::givenUp);
    t_lastAsked = Asked::kFailedOnIt;
    NoteFailure(lane, Failure::kPicture);
    readyForTheNext();
    return false;
  }
}

// The end of every reply.
bool ReceiveCameThrough(int channel, Limit& limit) {
  char word = 0;
  return ReceiveAll(channel, &word, 1, limit) && word == kCameThrough;
}

// Reads a decoded picture's reply into `image`, trusting none of its sizes beyond the pixel cap.
bool ReceivePicture(int channel, Limit& limit, wxImage& image) {
  ReplyHeader reply;
  if (!ReceiveAll(channel, &reply, sizeof reply, limit)) return false;
  if (!reply.ok) return ReceiveCameThrough(channel, limit);  // answered: not a picture
  const unsigned long long pixels = static_cast<unsigned long long>(reply.width) * reply.height;
  if (reply.width == 0 || reply.height == 0 || reply.width > INT32_MAX || reply.height > INT32_MAX ||
      pixels > kMostPixels || reply.paletteColours > 256 || reply.optionBytes > kMostOptionBytes)
    return false;
  std::vector<unsigned char> palette(3 * static_cast<size_t>(reply.paletteColours));
  std::vector<char> options(reply.optionBytes);
  if (!ReceiveAll(channel, palette.data(), palette.size(), limit) ||
      !ReceiveAll(channel, options.data(), options.size(), limit))
    return false;
  // The pixels go straight into memory that the image then owns.
  auto* rgb = static_cast<unsigned char*>(std::malloc(3 * pixels));
  if (!rgb) return false;
  if (!ReceiveAll(channel, rgb, 3 * pixels, limit)) {
    std::free(rgb);
    return false;
  }
  unsigned char* alpha = nullptr;
  if (reply.alpha) {
    alpha = static_cast<unsigned char*>(std::malloc(pixels));
    if (!alpha || !ReceiveAll(channel, alpha, pixels, limit)) {
      std::free(rgb);
      std::free(alpha);
      return false;
    }
  }
  if (!ReceiveCameThrough(channel, limit)) {
    std::free(rgb);
    std::free(alpha);
    return false;
  }
  wxImage decoded;
  if (!decoded.Create(static_cast<int>(reply.width), static_cast<int>(reply.height), rgb)) {
    std::free(rgb);
    std::free(alpha);
    return false;
  }
  if (alpha) decoded.SetAlpha(alpha);
  if (reply.mask) decoded.SetMaskColour(reply.maskRed, reply.maskGreen, reply.maskBlue);
#if wxUSE_PALETTE
  if (reply.paletteColours > 0) {
    std::vector<unsigned char> red(reply.paletteColours), green(reply.paletteColours), blue(reply.paletteColours);
    for (size_t i = 0; i < reply.paletteColours; ++i) {
      red[i] = palette[3 * i];
      green[i] = palette[3 * i + 1];
      blue[i] = palette[3 * i + 2];
    }
    decoded.SetPalette(wxPalette(static_cast<int>(reply.paletteColours), red.data(), green.data(), blue.data()));
  }
#endif
  // Options as pairs of texts, each ended by a NUL; only the known names are taken.
  for (size_t at = 0; at < options.size();) {
    const void* nameEnd = std::memchr(options.data() + at, '\0', options.size() - at);
    if (!nameEnd) break;
    const size_t valueAt = static_cast<const char*>(nameEnd) - options.data() + 1;
    const void* valueEnd = valueAt < options.size() ? std::memchr(options.data() + valueAt, '\0', options.size() - valueAt) : nullptr;
    if (!valueEnd) break;
    if (IsCarriedOption(options.data() + at))
      decoded.SetOption(wxString::FromUTF8(options.data() + at), wxString::FromUTF8(options.data() + valueAt));
    at = static_cast<const char*>(valueEnd) - options.data() + 1;
  }
  image = decoded;
  return true;
}

}  // namespace

void LetRestTimePass(int milliseconds) {
  std::lock_guard<std::mutex> hold(g_shared);
  if (g_restUntil != Clock::time_point()) g_restUntil -= std::chrono::milliseconds(milliseconds);
}

bool WaitOutDecoderRest() { return WaitOutRest(); }

void StartDecoder(const wxString& programFolder) {
  const wxString program = programFolder + "/" + kDecoderName;
  {
    std::lock_guard<std::mutex> hold(g_shared);
    g_restUntil = Clock::time_point();
    g_restForNoStart = false;
    g_program = program;
    Stop(g_spare);
  }
  // Every thread's decoder of another folder, or failed, is stopped (after its request under way);
  // the next request of the thread starts the new one.
  {
    std::lock_guard<std::mutex> lanes(LanesLock());
    for (Lane* lane : Lanes()) {
      std::lock_guard<std::mutex> hold(lane->lock);
      Stop(lane->decoder);
      lane->lastFailure = Failure::kNone;
    }
  }
  DecoderProcess started;
  if (!Spawn(started, program)) return;
  std::lock_guard<std::mutex> hold(g_shared);
  if (g_spare.pid > 0) Stop(started);  // another start came first
  else g_spare = started;
}

namespace {

RequestHeader RequestOf(RequestKind kind, const std::string& bytes, wxBitmapType type) {
  RequestHeader header;
  header.kind = kind;
  header.type = type;
  header.bytes = bytes.size();
  return header;
}

// The pixels the picture's header declares, for its allowance: of the type asked for, or of the
// largest picture any type's header would declare.
unsigned long long DeclaredPixels(const std::string& bytes, wxBitmapType type) {
  if (type != wxBITMAP_TYPE_ANY) {
    const wxSize size = DeclaredSize(type, bytes);
    return static_cast<unsigned long long>(size.x) * static_cast<unsigned long long>(size.y);
  }
  unsigned long long most = 0;
  for (const wxBitmapType known : {wxBITMAP_TYPE_PNG, wxBITMAP_TYPE_JPEG, wxBITMAP_TYPE_BMP, wxBITMAP_TYPE_ICO,
                                   wxBITMAP_TYPE_CUR, wxBITMAP_TYPE_ANI, wxBITMAP_TYPE_GIF, wxBITMAP_TYPE_PCX,
                                   wxBITMAP_TYPE_PNM, wxBITMAP_TYPE_TGA, wxBITMAP_TYPE_TIFF, wxBITMAP_TYPE_XPM,
                                   wxBITMAP_TYPE_IFF})
    most = std::max(most, DeclaredPixels(bytes, known));
  return most;
}

}  // namespace

bool DecodeInDecoder(const std::string& bytes, wxBitmapType type, int index, wxImage& image, int fitSide,
                     int mostSide) {
  RequestHeader header = RequestOf(kDecode, bytes, type);
  header.fitSide = static_cast<uint32_t>(std::max(fitSide, 0));
  header.mostSide = static_cast<uint32_t>(std::max(mostSide, 0));
  header.index = index;
  header.maxWidth = static_cast<uint32_t>(std::max(image.GetOptionInt(wxIMAGE_OPTION_MAX_WIDTH), 0));
  header.maxHeight = static_cast<uint32_t>(std::max(image.GetOptionInt(wxIMAGE_OPTION_MAX_HEIGHT), 0));
  wxImage decoded;
  const bool answered = Ask(header, bytes, DeclaredPixels(bytes, type), [&decoded](int channel, Limit& limit) {
    return ReceivePicture(channel, limit, decoded);
  });
  image = answered ? decoded : wxImage();
  return image.IsOk();
}

wxSize MeasureInDecoder(const std::string& bytes, wxBitmapType type) {
  wxSize size;
  Ask(RequestOf(kMeasure, bytes, type), bytes, DeclaredPixels(bytes, type), [&size](int channel, Limit& limit) {
    ReplyHeader reply;
    if (!ReceiveAll(channel, &reply, sizeof reply, limit) || !ReceiveCameThrough(channel, limit)) return false;
    if (reply.ok && reply.width > 0 && reply.height > 0 && reply.width <= INT32_MAX && reply.height <= INT32_MAX)
      size = wxSize(static_cast<int>(reply.width), static_cast<int>(reply.height));
    return true;
  });
  return size;
}

int CountInDecoder(const std::string& bytes, wxBitmapType type) {
  int count = 0;
  Ask(RequestOf(kCount, bytes, type), bytes, DeclaredPixels(bytes, type), [&count](int channel, Limit& limit) {
    ReplyHeader reply;
    if (!ReceiveAll(channel, &reply, sizeof reply, limit) || !ReceiveCameThrough(channel, limit)) return false;
    count = reply.ok && reply.count > 0 ? reply.count : 0;
    return true;
  });
  return count;
}

Asked LastAsked() { return t_lastAsked; }

void ForgetLastAsked() { t_lastAsked = Asked::kNotAsked; }

void AbandonDecoding() { g_abandoned = true; }

StopDecodingWhen::StopDecodingWhen(std::function<bool()> stop) : m_stop(std::move(stop)), m_outer(t_stop) {
  if (m_stop) t_stop = &m_stop;
}

StopDecodingWhen::~StopDecodingWhen() { t_stop = m_outer; }

DecoderCounts CountsSoFar() {
  std::lock_guard<std::mutex> hold(g_shared);
  return g_counts;
}

long DecoderProcessId() {
  Lane& lane = ThisThreadsLane();
  {
    std::lock_guard<std::mutex> hold(lane.lock);
    if (lane.decoder.pid > 0 && lane.decoder.owner == getpid()) return lane.decoder.pid;
  }
  std::lock_guard<std::mutex> hold(g_shared);
  return g_spare.owner == getpid() ? g_spare.pid : 0;
}

}  // namespace pictures

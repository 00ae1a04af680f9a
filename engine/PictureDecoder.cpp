#include "engine/PictureDecoder.h"

#include "engine/Pictures.h"

#include <wx/init.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/palette.h>

#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <list>
#include <mutex>
#include <vector>

extern char** environ;

namespace pictures {

namespace {

// ---- What goes between the program and its decoder: a request with the file's bytes, a reply
// with the pixels. Both ends are built from this file by the same compiler, so the headers go as
// they lie in memory.

enum RequestKind : uint32_t { kDecode = 1, kCount = 2, kMeasure = 3 };

struct RequestHeader {
  uint32_t kind = kDecode;
  int32_t type = wxBITMAP_TYPE_ANY;
  int32_t index = -1;
  uint32_t maxWidth = 0;  // the wxIMAGE_OPTION_MAX_WIDTH and _HEIGHT of the asking image
  uint32_t maxHeight = 0;
  uint32_t fitSide = 0;  // a decoding's picture comes back fitted into a square of this side
  uint64_t bytes = 0;    // the file's bytes follow
};

struct ReplyHeader {
  uint32_t ok = 0;
  int32_t count = 0;  // of a count
  uint32_t width = 0;
  uint32_t height = 0;
  uint8_t alpha = 0;  // width × height alpha bytes follow the RGB bytes
  uint8_t mask = 0;
  uint8_t maskRed = 0;
  uint8_t maskGreen = 0;
  uint8_t maskBlue = 0;
  uint8_t padding[3] = {};
  uint32_t paletteColours = 0;  // RGB triples, first of what follows
  uint32_t optionBytes = 0;     // then the options: name, NUL, value, NUL, each
};

// The options a handler sets on what it decodes, which callers may read.
const char* const kCarriedOptions[] = {
    "PngFormat", "PngBitDepth", "BitsPerSample", "SamplesPerPixel", "Compression", "Photometric",
    "ImageDescriptor", "GifComment", "wxBMP_FORMAT", "HotSpotX", "HotSpotY", "quality", "Resolution",
    "ResolutionX", "ResolutionY", "ResolutionUnit", "OriginalWidth", "OriginalHeight", "FileName"};
const uint32_t kMostOptionBytes = 64 * 1024;
const char kReady = 'R';
// Written on a pipe of its own as soon as the decoder holds the whole request (the program reads it
// only when the decoder has failed, so that it wakes nobody): a decoder that ends before it was not
// brought down by that picture (it was killed, or a picture before it had broken its memory).
const char kHasIt = 'H';
const int kHeldDescriptor = 3;  // the decoder's end of that pipe
// Every reply ends with this byte, sent only after the decoder has freed what the picture used
// and taken fresh memory again: a decoder that wrote past its buffers is mostly caught by the
// allocator there and ends before it, and a picture without it is unreadable.
const char kCameThrough = 'C';

using Clock = std::chrono::steady_clock;
const int kSocketBuffer = 4 * 1024 * 1024;

// Waits until `fd` can be read or written (as `events` asks) or the deadline passes.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd watched{fd, events, 0};
    const int ready = poll(&watched, 1, static_cast<int>(left) + 1);
    if (ready > 0) return true;  // also an end or an error: the next read or write tells
    if (ready < 0 && errno != EINTR) return false;
  }
}

// Moves `size` bytes with `move` (a read or a write of a part of them), calling `wait` when the
// descriptor would block; false at an end, an error, or when `wait` gives up.
template <class Move, class Wait>
bool MoveAll(char* at, size_t size, Move&& move, Wait&& wait) {
  while (size > 0) {
    const ssize_t moved = move(at, size);
    if (moved > 0) {
      at += moved;
      size -= static_cast<size_t>(moved);
    } else if (moved < 0 && errno == EINTR) {
      continue;
    } else if (moved < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!wait()) return false;
    } else {
      return false;
    }
  }
  return true;
}

// Sends all of `data` before the deadline; false when the other end is gone or too slow. Never
// raises SIGPIPE.
bool SendAll(int fd, const void* data, size_t size, Clock::time_point deadline) {
  return MoveAll(
      static_cast<char*>(const_cast<void*>(data)), size,
      [fd](char* at, size_t count) { return send(fd, at, count, MSG_NOSIGNAL); },
      [fd, deadline] { return WaitFor(fd, POLLOUT, deadline); });
}

// Receives exactly `size` bytes before the deadline; false when the other end ended or is too slow.
bool ReceiveAll(int fd, void* into, size_t size, Clock::time_point deadline) {
  return MoveAll(
      static_cast<char*>(into), size, [fd](char* at, size_t count) { return recv(fd, at, count, 0); },
      [fd, deadline] { return WaitFor(fd, POLLIN, deadline); });
}

// ---- The program's side: one decoder at a time, started in the background, stopped and
// started again after any failure.

struct DecoderProcess {
  pid_t pid = 0;
  int channel = -1;
  int held = -1;  // the pipe of the decoder's words that it holds a request
  pid_t owner = 0;  // the process that started it (a forked child has a copy of the channel only)
  bool ready = false;
};

std::mutex g_lock;  // one request at a time, from any thread
DecoderProcess g_decoder;
wxString g_program;  // the decoder's path; empty until the first start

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

// Starts the decoder with its end of a socket pair as its input and output, the pipe of its words
// that it holds a request, and nothing else of this process open; it does not wait for it to be
// ready.
bool Spawn(DecoderProcess& decoder) {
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
  const std::string program(g_program.fn_str());
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, environ);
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
  decoder.pid = pid;
  decoder.channel = ends[0];
  decoder.held = held[0];
  decoder.owner = getpid();
  decoder.ready = false;
  return true;
}

// A decoder of this process that has not ended, started when there is none.
bool Running(DecoderProcess& decoder) {
  if (g_program.empty()) g_program = wxGetCwd() + "/" + kDecoderName;
  if (decoder.pid > 0 && decoder.owner != getpid()) Stop(decoder);  // inherited through a fork
  if (decoder.pid > 0 && waitpid(decoder.pid, nullptr, WNOHANG) != 0) {
    decoder.pid = 0;  // reaped (or not ours to wait for): it has ended
    Stop(decoder);
  }
  return decoder.pid > 0 || Spawn(decoder);
}

// Waits for the decoder's word that it has started.
bool Ready(DecoderProcess& decoder) {
  if (decoder.ready) return true;
  char word = 0;
  const auto deadline = Clock::now() + std::chrono::milliseconds(kDecoderStartMilliseconds);
  decoder.ready = ReceiveAll(decoder.channel, &word, 1, deadline) && word == kReady;
  return decoder.ready;
}

// Takes the decoder's words that it held requests; true when there was one.
bool TakeHeldWords(const DecoderProcess& decoder) {
  char words[256];
  bool any = false;
  for (ssize_t got; (got = read(decoder.held, words, sizeof words)) > 0 || (got < 0 && errno == EINTR);)
    any = any || got > 0;
  return any;
}

// Hands one request to the decoder and reads its reply with `readReply`. A decoder that ends
// before it holds the request is replaced and asked again, once; one that fails on the request is
// replaced for the next picture.
template <class ReadReply>
bool Ask(const RequestHeader& header, const std::string& bytes, ReadReply&& readReply) {
  if (bytes.size() > kMostPictureFileBytes) return false;
  std::lock_guard<std::mutex> hold(g_lock);
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!Running(g_decoder)) return false;
    if (!Ready(g_decoder)) {
      Stop(g_decoder);
      return false;
    }
    TakeHeldWords(g_decoder);  // of the pictures before
    const auto deadline = Clock::now() + std::chrono::milliseconds(kDecodeMilliseconds);
    const bool sent = SendAll(g_decoder.channel, &header, sizeof header, deadline) &&
                      SendAll(g_decoder.channel, bytes.data(), bytes.size(), deadline);
    if (sent && readReply(g_decoder.channel, deadline)) return true;
    const bool gaveUp = TakeHeldWords(g_decoder) || Clock::now() >= deadline;
    Stop(g_decoder);
    Spawn(g_decoder);  // ready for the next picture
    if (gaveUp) return false;
  }
  return false;
}

bool IsCarriedOption(const char* name) {
  for (const char* carried : kCarriedOptions)
    if (std::strcmp(carried, name) == 0) return true;
  return false;
}

// The end of every reply.
bool ReceiveCameThrough(int channel, Clock::time_point deadline) {
  char word = 0;
  return ReceiveAll(channel, &word, 1, deadline) && word == kCameThrough;
}

// Reads a decoded picture's reply into `image`, trusting none of its sizes beyond the pixel cap.
bool ReceivePicture(int channel, Clock::time_point deadline, wxImage& image) {
  ReplyHeader reply;
  if (!ReceiveAll(channel, &reply, sizeof reply, deadline)) return false;
  if (!reply.ok) return ReceiveCameThrough(channel, deadline);  // answered: not a picture
  const unsigned long long pixels = static_cast<unsigned long long>(reply.width) * reply.height;
  if (reply.width == 0 || reply.height == 0 || reply.width > INT32_MAX || reply.height > INT32_MAX ||
      pixels > kMostPixels || reply.paletteColours > 256 || reply.optionBytes > kMostOptionBytes)
    return false;
  std::vector<unsigned char> palette(3 * static_cast<size_t>(reply.paletteColours));
  std::vector<char> options(reply.optionBytes);
  if (!ReceiveAll(channel, palette.data(), palette.size(), deadline) ||
      !ReceiveAll(channel, options.data(), options.size(), deadline))
    return false;
  // The pixels go straight into memory that the image then owns.
  auto* rgb = static_cast<unsigned char*>(std::malloc(3 * pixels));
  if (!rgb) return false;
  if (!ReceiveAll(channel, rgb, 3 * pixels, deadline)) {
    std::free(rgb);
    return false;
  }
  unsigned char* alpha = nullptr;
  if (reply.alpha) {
    alpha = static_cast<unsigned char*>(std::malloc(pixels));
    if (!alpha || !ReceiveAll(channel, alpha, pixels, deadline)) {
      std::free(rgb);
      std::free(alpha);
      return false;
    }
  }
  if (!ReceiveCameThrough(channel, deadline)) {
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

// ---- The decoder's side.

// The decoder's own descriptors block.
bool ReadAll(int fd, void* into, size_t size) {
  return MoveAll(
      static_cast<char*>(into), size, [fd](char* at, size_t count) { return read(fd, at, count); },
      [] { return false; });
}

bool WriteAll(int fd, const void* data, size_t size) {
  return MoveAll(
      static_cast<char*>(const_cast<void*>(data)), size,
      [fd](char* at, size_t count) { return write(fd, at, count); }, [] { return false; });
}

// The reply for a decoded picture (or, when `image` is not valid, the answer that it is none).
bool WritePicture(int out, const wxImage& image) {
  ReplyHeader reply;
  if (!image.IsOk() || image.GetWidth() <= 0 || image.GetHeight() <= 0 ||
      static_cast<unsigned long long>(image.GetWidth()) * image.GetHeight() > kMostPixels)
    return WriteAll(out, &reply, sizeof reply);
  reply.ok = 1;
  reply.width = static_cast<uint32_t>(image.GetWidth());
  reply.height = static_cast<uint32_t>(image.GetHeight());
  reply.alpha = image.HasAlpha() ? 1 : 0;
  if (image.HasMask()) {
    reply.mask = 1;
    reply.maskRed = image.GetMaskRed();
    reply.maskGreen = image.GetMaskGreen();
    reply.maskBlue = image.GetMaskBlue();
  }
  std::vector<unsigned char> palette;
#if wxUSE_PALETTE
  if (image.HasPalette()) {
    const wxPalette& colours = image.GetPalette();
    for (int i = 0; i < colours.GetColoursCount() && i < 256; ++i) {
      unsigned char red = 0, green = 0, blue = 0;
      colours.GetRGB(i, &red, &green, &blue);
      palette.insert(palette.end(), {red, green, blue});
    }
  }
#endif
  reply.paletteColours = static_cast<uint32_t>(palette.size() / 3);
  std::string options;
  for (const char* name : kCarriedOptions) {
    if (!image.HasOption(name)) continue;
    const std::string value = image.GetOption(name).utf8_string();
    if (options.size() + std::strlen(name) + value.size() + 2 > kMostOptionBytes) continue;
    options.append(name).append(1, '\0').append(value).append(1, '\0');
  }
  reply.optionBytes = static_cast<uint32_t>(options.size());
  const size_t pixels = static_cast<size_t>(reply.width) * reply.height;
  return WriteAll(out, &reply, sizeof reply) && WriteAll(out, palette.data(), palette.size()) &&
         WriteAll(out, options.data(), options.size()) && WriteAll(out, image.GetData(), 3 * pixels) &&
         (!reply.alpha || WriteAll(out, image.GetAlpha(), pixels));
}

// Takes fresh memory from the top of the heap and frees it: the allocator checks its own
// records there, which a decoder that wrote past its buffers has mostly broken.
void ProbeHeap() {
  void* probe = std::malloc(4 * 1024 * 1024);
  static_cast<volatile char*>(probe)[0] = 0;
  std::free(probe);
}

// Answers one request; false when the program has gone or the request cannot be held.
bool Answer(int in, int out, const RequestHeader& request) {
  if (request.bytes > kMostPictureFileBytes) return false;
  bool written = false;
  {
    std::string bytes;
    try {
      bytes.resize(request.bytes);
    } catch (...) {
      return false;
    }
    if (!ReadAll(in, &bytes[0], bytes.size()) || !WriteAll(kHeldDescriptor, &kHasIt, 1)) return false;
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    const auto type = static_cast<wxBitmapType>(request.type);
    if (request.kind == kCount) {
      ReplyHeader reply;
      try {
        reply.count = wxImage::GetImageCount(stream, type);
      } catch (...) {
        reply.count = 0;
      }
      reply.ok = reply.count > 0 ? 1 : 0;
      written = WriteAll(out, &reply, sizeof reply);
    } else {
      wxImage image;
      if (request.maxWidth) image.SetOption(wxIMAGE_OPTION_MAX_WIDTH, static_cast<int>(request.maxWidth));
      if (request.maxHeight) image.SetOption(wxIMAGE_OPTION_MAX_HEIGHT, static_cast<int>(request.maxHeight));
      try {
        if (!image.LoadFile(stream, type, request.index)) image = wxImage();
      } catch (...) {
        image = wxImage();
      }
      if (request.fitSide > 0 && image.IsOk()) image = FitPicture(image, static_cast<int>(request.fitSide));
      if (request.kind == kMeasure) {
        ReplyHeader reply;
        if (image.IsOk()) {
          reply.ok = 1;
          reply.width = static_cast<uint32_t>(image.GetWidth());
          reply.height = static_cast<uint32_t>(image.GetHeight());
        }
        written = WriteAll(out, &reply, sizeof reply);
      } else {
        written = WritePicture(out, image);
      }
    }
  }
  ProbeHeap();
  return written && WriteAll(out, &kCameThrough, 1);
}

// The last small pictures the decoder answered for, by their request and bytes: a page shows the
// same weather, moon and decoration pictures on many records and is shown again as the user pages
// back and forth, and each would otherwise be a trip to the decoder and back. Only small files
// and pictures are kept, and a copy is handed out, so that nothing a caller does to its picture
// changes the kept one.
class RecentPictures {
 public:
  bool Find(const RequestHeader& header, const std::string& bytes, wxImage& image) {
    std::lock_guard<std::mutex> hold(m_lock);
    for (auto entry = m_entries.begin(); entry != m_entries.end(); ++entry) {
      if (!SameRequest(entry->header, header) || entry->bytes != bytes) continue;
      image = entry->image.IsOk() ? entry->image.Copy() : wxImage();
      m_entries.splice(m_entries.begin(), m_entries, entry);
      return true;
    }
    return false;
  }

  void Keep(const RequestHeader& header, const std::string& bytes, const wxImage& image) {
    if (bytes.size() > kMostFileBytes ||
        (image.IsOk() && static_cast<size_t>(image.GetWidth()) * image.GetHeight() > kMostPixels))
      return;
    std::lock_guard<std::mutex> hold(m_lock);
    m_entries.push_front({header, bytes, image.IsOk() ? image.Copy() : wxImage()});
    if (m_entries.size() > kMostEntries) m_entries.pop_back();
  }

 private:
  static constexpr size_t kMostEntries = 64;
  static constexpr size_t kMostFileBytes = 64 * 1024;
  static constexpr size_t kMostPixels = 256 * 256;

  struct Entry {
    RequestHeader header;
    std::string bytes;
    wxImage image;
  };

  static bool SameRequest(const RequestHeader& a, const RequestHeader& b) {
    return a.kind == b.kind && a.type == b.type && a.index == b.index && a.maxWidth == b.maxWidth &&
           a.maxHeight == b.maxHeight && a.fitSide == b.fitSide && a.bytes == b.bytes;
  }

  std::mutex m_lock;
  std::list<Entry> m_entries;  // the most recent first
};

RecentPictures g_recent;

}  // namespace

void StartDecoder(const wxString& programFolder) {
  std::lock_guard<std::mutex> hold(g_lock);
  const wxString program = programFolder + "/" + kDecoderName;
  if (program == g_program && g_decoder.pid > 0 && g_decoder.owner == getpid()) return;
  Stop(g_decoder);
  g_program = program;
  Spawn(g_decoder);
}

bool DecodeInDecoder(const std::string& bytes, wxBitmapType type, int index, wxImage& image, int fitSide) {
  RequestHeader header;
  header.kind = kDecode;
  header.fitSide = static_cast<uint32_t>(std::max(fitSide, 0));
  header.type = type;
  header.index = index;
  header.maxWidth = static_cast<uint32_t>(std::max(image.GetOptionInt(wxIMAGE_OPTION_MAX_WIDTH), 0));
  header.maxHeight = static_cast<uint32_t>(std::max(image.GetOptionInt(wxIMAGE_OPTION_MAX_HEIGHT), 0));
  header.bytes = bytes.size();
  if (g_recent.Find(header, bytes, image)) return image.IsOk();
  wxImage decoded;
  const bool answered = Ask(header, bytes, [&decoded](int channel, Clock::time_point deadline) {
    return ReceivePicture(channel, deadline, decoded);
  });
  image = answered ? decoded : wxImage();
  if (answered) g_recent.Keep(header, bytes, image);
  return image.IsOk();
}

wxSize MeasureInDecoder(const std::string& bytes, wxBitmapType type) {
  RequestHeader header;
  header.kind = kMeasure;
  header.type = type;
  header.bytes = bytes.size();
  wxSize size;
  Ask(header, bytes, [&size](int channel, Clock::time_point deadline) {
    ReplyHeader reply;
    if (!ReceiveAll(channel, &reply, sizeof reply, deadline) || !ReceiveCameThrough(channel, deadline)) return false;
    if (reply.ok && reply.width > 0 && reply.height > 0 && reply.width <= INT32_MAX && reply.height <= INT32_MAX)
      size = wxSize(static_cast<int>(reply.width), static_cast<int>(reply.height));
    return true;
  });
  return size;
}

int CountInDecoder(const std::string& bytes, wxBitmapType type) {
  RequestHeader header;
  header.kind = kCount;
  header.type = type;
  header.bytes = bytes.size();
  int count = 0;
  Ask(header, bytes, [&count](int channel, Clock::time_point deadline) {
    ReplyHeader reply;
    if (!ReceiveAll(channel, &reply, sizeof reply, deadline) || !ReceiveCameThrough(channel, deadline)) return false;
    count = reply.ok && reply.count > 0 ? reply.count : 0;
    return true;
  });
  return count;
}

long DecoderProcessId() {
  std::lock_guard<std::mutex> hold(g_lock);
  return g_decoder.owner == getpid() ? g_decoder.pid : 0;
}

int ServeDecoding(int in, int out) {
  // Limits first, before any byte of a picture is read: the address space, no core files, and an
  // end with the program that started it.
  const rlimit space{kDecoderAddressSpace, kDecoderAddressSpace};
  rlimit current{};
  getrlimit(RLIMIT_AS, &current);
  rlimit capped = space;
  if (current.rlim_max != RLIM_INFINITY && current.rlim_max < capped.rlim_max) capped.rlim_cur = capped.rlim_max = current.rlim_max;
  if (setrlimit(RLIMIT_AS, &capped) != 0) return 3;
  const rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  signal(SIGPIPE, SIG_IGN);
  // Blocks up to 32 MiB come from the heap and freed memory is kept up to 64 MiB, so that the
  // pictures of a page reuse the memory of the one before instead of faulting in fresh pages.
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);

  wxInitializer wx;
  if (!wx.IsOk()) return 4;
  wxLog::EnableLogging(false);
  // An assertion means a decoder gone astray: end here, and the picture is unreadable.
  wxSetAssertHandler([](const wxString&, int, const wxString&, const wxString&, const wxString&) { _exit(5); });
  InstallRealDecoders();
  if (!WriteAll(out, &kReady, 1)) return 0;
  for (;;) {
    RequestHeader request;
    if (!ReadAll(in, &request, sizeof request)) return 0;  // the program has gone
    if (!Answer(in, out, request)) return 0;
  }
}

}  // namespace pictures

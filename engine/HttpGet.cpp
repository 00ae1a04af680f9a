/*
 * Performs one HTTP/1.0 GET over a plain TCP socket, with every stage bounded by a single deadline
 * fixed at the start of Get. Get parses the address into a Place and takes the proxy from the
 * environment or the target itself. It resolves that host, numerically inline or otherwise on a
 * detached thread, connects over non-blocking sockets and sends the request. It then reads until
 * the head is complete, and after that until the announced length or the end of the connection.
 * Each socket wait goes through WaitFor, which polls with only the milliseconds still left. The
 * Socket owns its descriptor and closes it on every return from Get.
 */
#include "engine/HttpGet.h"

#include <wx/uri.h>
#include <wx/utils.h>

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

namespace http {
namespace {

using Clock = std::chrono::steady_clock;

// The head of an answer is a few hundred bytes; a longer one is no answer we want.
const size_t kMostHeadBytes = 64 * 1024;

// Clamps to 0 once the deadline has passed, so poll never gets a negative timeout, which would
// mean waiting without end; a deadline 1500 ms ahead gives 1500.
int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left <= 0 ? 0 : static_cast<int>(left);
}

// Waits until the socket is ready for `events`; false when the deadline passed first.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
  // Each round recomputes the time left, so a poll interrupted by a signal (EINTR) resumes with
  // only the remainder, not the full wait again.
  for (;;) {
    const int left = MillisecondsLeft(deadline);
    if (left == 0) return false;
    pollfd entry{fd, events, 0};
    const int ready = poll(&entry, 1, left);
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return false;
  }
}

struct Place {
  std::string host;  // without brackets
  std::string port;
};

// Host and port of an "http://" address; false when it has no host.
bool PlaceOf(const wxURI& uri, Place& place) {
  wxString host = uri.GetServer();
  // An IPv6 literal arrives bracketed, "[::1]", while getaddrinfo needs "::1"; Get puts the
  // brackets back for the Host header.
  if (host.StartsWith("[") && host.EndsWith("]")) host = host.Mid(1, host.length() - 2);
  if (host.empty()) return false;
  place.host = std::string(host.utf8_str());
  place.port = uri.HasPort() && !uri.GetPort().empty() ? std::string(uri.GetPort().utf8_str()) : "80";
  return true;
}

void FreeAddresses(addrinfo* list) {
  if (list) freeaddrinfo(list);
}
using Addresses = std::unique_ptr<addrinfo, decltype(&FreeAddresses)>;

// Looks the host up before the deadline. A numeric address needs no look-up; a name is looked up
// on a thread of its own, left to finish by itself when the deadline passes first.
Addresses Resolve(const Place& place, Clock::time_point deadline) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (getaddrinfo(place.host.c_str(), place.port.c_str(), &hints, &found) == 0) return Addresses(found, &FreeAddresses);

  // State shared between this call and the look-up thread, guarded by `mutex`; held through a
  // shared_ptr so it outlives this call when the deadline passes first.
  struct Lookup {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool abandoned = false;
    addrinfo* result = nullptr;
  };
  auto lookup = std::make_shared<Lookup>();
  // `place` is captured by value, so the thread never refers to this call's frame after the call
  // has returned.
  std::thread([lookup, place] {
    addrinfo nameHints{};
    nameHints.ai_socktype = SOCK_STREAM;
    addrinfo* result = nullptr;
    if (getaddrinfo(place.host.c_str(), place.port.c_str(), &nameHints, &result) != 0) result = nullptr;
    std::lock_guard<std::mutex> lock(lookup->mutex);
    // Once the caller has given up, nobody will take the list, so the thread frees it itself;
    // exactly one side frees each list.
    if (lookup->abandoned) {
      FreeAddresses(result);
    } else {
      lookup->result = result;
    }
    lookup->finished = true;
    lookup->done.notify_all();
  }).detach();
  std::unique_lock<std::mutex> lock(lookup->mutex);
  if (!lookup->done.wait_until(lock, deadline, [&lookup] { return lookup->finished; })) {
    // Set under the mutex the thread takes before storing its result, so the thread either sees
    // this flag and frees its list, or had already finished and the wait would have succeeded.
    lookup->abandoned = true;
    return Addresses(nullptr, &FreeAddresses);
  }
  return Addresses(lookup->result, &FreeAddresses);
}

// Holds one connected descriptor, -1 until Connect succeeds; the destructor closes it whichever
// way Get returns.
class Socket {
 public:
  ~Socket() {
    if (m_fd >= 0) close(m_fd);
  }
  // Connects to the first address that answers before the deadline.
  bool Connect(const addrinfo* addresses, Clock::time_point deadline) {
    for (const addrinfo* a = addresses; a; a = a->ai_next) {
      // Non-blocking, so connect returns at once with EINPROGRESS and the wait stays bounded by
      // WaitFor; close-on-exec keeps the descriptor out of child processes.
      const int fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
      if (fd < 0) continue;
      int error = 0;
      socklen_t length = sizeof error;
      // A pending connect is done once the socket is writable, and SO_ERROR then tells whether it
      // succeeded or was refused.
      if (connect(fd, a->ai_addr, a->ai_addrlen) == 0 ||
          (errno == EINPROGRESS && WaitFor(fd, POLLOUT, deadline) &&
           getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0)) {
        m_fd = fd;
        return true;
      }
      close(fd);
      // A failed address is closed and the next one tried, unless no time is left for it.
      if (MillisecondsLeft(deadline) == 0) return false;
    }
    return false;
  }
  bool SendAll(const std::string& bytes, Clock::time_point deadline) {
    size_t sent = 0;
    while (sent < bytes.size()) {
      if (!WaitFor(m_fd, POLLOUT, deadline)) return false;
      // MSG_NOSIGNAL turns a peer that closed the connection into an error return instead of a
      // SIGPIPE that would end the process; a partial send advances `sent` and loops.
      const ssize_t n = send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
      if (n <= 0) return false;
      sent += static_cast<size_t>(n);
    }
    return true;
  }
  // Reads what has arrived; 0 at the end of the answer, -1 on an error, -2 when the deadline passed.
  ssize_t Receive(char* buffer, size_t size, Clock::time_point deadline) {
    for (;;) {
      // -2 is kept apart from -1 so that Get can treat a timeout as no answer at any point, while
      // a read error after the head counts as a bad body.
      if (!WaitFor(m_fd, POLLIN, deadline)) return -2;
      const ssize_t n = recv(m_fd, buffer, size, 0);
      if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
      return n < 0 ? -1 : n;
    }
  }

 private:
  int m_fd = -1;
};

// The proxy HTTP_PROXY names, unless the host is this machine.
bool ProxyFor(const Place& target, Place& proxy) {
  // Loopback hosts are reached directly even when a proxy is set.
  if (target.host == "localhost" || target.host == "127.0.0.1" || target.host == "::1") return false;
  wxString setting;
  if (!wxGetEnv("HTTP_PROXY", &setting) && !wxGetEnv("http_proxy", &setting)) return false;
  if (!setting.Lower().StartsWith("http://")) setting = "http://" + setting;
  return PlaceOf(wxURI(setting), proxy);
}

bool EqualNoCase(const std::string& a, const char* b) {
  return wxString::FromUTF8(a.c_str()).IsSameAs(wxString(b), false);
}

struct Head {
  int status = 0;
  bool hasLength = false;
  size_t length = 0;
};

// The status and the announced length of a head (status line and header lines).
Head ReadHead(const std::string& text) {
  Head head;
  size_t at = 0;
  bool first = true;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    at = end + 1;
    if (first) {
      first = false;
      const size_t blank = line.find(' ');
      // For "HTTP/1.1 200 OK" the first blank is at 8 and atoi reads "200 OK" as 200; any other
      // first line leaves status 0, which Get rejects.
      if (line.rfind("HTTP/", 0) == 0 && blank != std::string::npos) head.status = std::atoi(line.c_str() + blank + 1);
      continue;
    }
    const size_t colon = line.find(':');
    if (colon == std::string::npos || !EqualNoCase(line.substr(0, colon), "Content-Length")) continue;
    const std::string value = line.substr(colon + 1);
    const size_t digits = value.find_first_not_of(" \t");
    // A value not starting with a digit after its blanks is skipped; a later valid Content-Length
    // line replaces an earlier one.
    if (digits == std::string::npos || value[digits] < '0' || value[digits] > '9') continue;
    char* stop = nullptr;
    const unsigned long long length = std::strtoull(value.c_str() + digits, &stop, 10);
    head.hasLength = true;
    head.length = static_cast<size_t>(length);
  }
  return head;
}

// Where the head ends and the body begins; npos while the head is incomplete.
size_t BodyStart(const std::string& received) {
  // Whichever blank line comes first ends the head, CRLF or bare LF: "H\n\nB" gives 3 and
  // "H\r\n\r\nB" gives 5, the index of B.
  const size_t crlf = received.find("\r\n\r\n");
  const size_t lf = received.find("\n\n");
  if (crlf != std::string::npos && (lf == std::string::npos || crlf + 2 <= lf)) return crlf + 4;
  return lf == std::string::npos ? std::string::npos : lf + 2;
}

}  // namespace

GetResult Get(const wxString& address, int seconds, size_t maxBody, std::string& body) {
  body.clear();
  // Fixed once here and passed to every step, so `seconds` covers the whole exchange.
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(seconds);
  if (!address.Lower().StartsWith("http://")) return GetResult::kBadAddress;
  const wxURI uri(address);
  Place target;
  if (!PlaceOf(uri, target)) return GetResult::kBadAddress;
  std::string path = std::string(uri.GetPath().utf8_str());
  if (path.empty()) path = "/";
  if (uri.HasQuery()) path += "?" + std::string(uri.GetQuery().utf8_str());

  Place proxy;
  const bool viaProxy = ProxyFor(target, proxy);
  // With a proxy, only the proxy is looked up and connected; the target name is left to the proxy.
  const Addresses addresses = Resolve(viaProxy ? proxy : target, deadline);
  Socket socket;
  if (!addresses || !socket.Connect(addresses.get(), deadline)) return GetResult::kNoAnswer;

  const std::string hostField = target.host.find(':') != std::string::npos ? "[" + target.host + "]" : target.host;
  // Through a proxy the request line carries the whole address, otherwise only the path.
  // Connection: close makes the server end the connection after the answer, and that end is what
  // closes a body sent without a length.
  const std::string request = "GET " + (viaProxy ? std::string(address.utf8_str()) : path) + " HTTP/1.0\r\nHost: " +
                              hostField + (target.port == "80" ? "" : ":" + target.port) +
                              "\r\nAccept: */*\r\nConnection: close\r\n\r\n";
  if (!socket.SendAll(request, deadline)) return GetResult::kNoAnswer;

  std::string received;
  size_t bodyStart = std::string::npos;
  Head head;
  char buffer[16384];
  for (;;) {
    const ssize_t got = socket.Receive(buffer, sizeof buffer, deadline);
    if (got == -2) return GetResult::kNoAnswer;
    if (got == -1) return bodyStart == std::string::npos ? GetResult::kNoAnswer : GetResult::kBadBody;
    received.append(buffer, static_cast<size_t>(got));
    if (bodyStart == std::string::npos) {
      bodyStart = BodyStart(received);
      if (bodyStart == std::string::npos) {
        // A connection closed, or more than 64 KiB received, before the blank line means no usable
        // head.
        if (got == 0 || received.size() > kMostHeadBytes) return GetResult::kNoAnswer;
        continue;
      }
      head = ReadHead(received.substr(0, bodyStart));
      // An error page ("404 Not Found" and the like) is no page.
      if (head.status < 200 || head.status > 299) return GetResult::kNoAnswer;
      // An announced length above maxBody fails before any body is read, as with maxBody 1000 and
      // Content-Length 1500.
      if (head.hasLength && head.length > maxBody) return GetResult::kBadBody;
    }
    const size_t bodySize = received.size() - bodyStart;
    // Bytes past the announced length are dropped, so the body is exactly head.length even when
    // more arrived.
    if (head.hasLength && bodySize >= head.length) {
      body = received.substr(bodyStart, head.length);
      return GetResult::kOk;
    }
    // Checked after every read, so a body without a length stops growing one buffer past maxBody
    // at most.
    if (bodySize > maxBody) return GetResult::kBadBody;
    if (got == 0) {
      // The connection ended short of the announced length.
      if (head.hasLength) return GetResult::kBadBody;
      body = received.substr(bodyStart);
      return GetResult::kOk;
    }
  }
}

}  // namespace http

/*
 * Runs a test server on a background thread. The constructor binds a kernel-chosen loopback port
 * and starts Serve, which polls the listener every 50 ms so it can notice m_stop, and handles one
 * connection at a time to completion. Each request head is stored under m_mutex for Requests, then
 * answered by the streamer if there is one, or else by the responder. In silent mode the
 * connection is kept open and never answered. The destructor raises m_stop under the mutex, wakes
 * any streamer pause, and joins the thread before it closes the listener.
 */
#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

int ListenOnLoopback(int* port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  int yes = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port; getsockname below reads back which one it chose.
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(fd, 16) != 0 || getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(fd);
    return -1;
  }
  *port = ntohs(address.sin_port);
  return fd;
}

bool WaitReadable(int fd, int milliseconds) {
  pollfd entry{fd, POLLIN, 0};
  return poll(&entry, 1, milliseconds) > 0;
}

std::string ReadHead(int fd) {
  std::string head;
  char buffer[4096];
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Stops at the blank line that ends the head, when the peer closes, or after 5 seconds; any body
  // bytes that came in the same reads stay appended.
  while (head.find("\r\n\r\n") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    if (!WaitReadable(fd, 100)) continue;
    const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    head.append(buffer, static_cast<size_t>(got));
  }
  return head;
}

bool SendAll(int fd, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    // MSG_NOSIGNAL makes a vanished client show up as a failed send instead of a SIGPIPE that
    // would end the test process.
    const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(Responder responder) : LoopbackHttpServer(std::move(responder), false) {}

LoopbackHttpServer::LoopbackHttpServer(Responder responder, bool silent, Streamer streamer)
    : m_responder(std::move(responder)), m_streamer(std::move(streamer)), m_silent(silent) {
  m_listener = ListenOnLoopback(&m_port);
  if (m_listener >= 0) m_thread = std::thread([this] { Serve(); });
}

// Returning by value works even though the move constructor is deleted, because C++17 elides the
// copy of a prvalue.
LoopbackHttpServer LoopbackHttpServer::Silent() { return LoopbackHttpServer(nullptr, true); }

LoopbackHttpServer LoopbackHttpServer::Streaming(Streamer streamer) {
  return LoopbackHttpServer(nullptr, false, std::move(streamer));
}

LoopbackHttpServer::~LoopbackHttpServer() {
  {
    // Setting the flag under the mutex means a pause cannot check its predicate and then miss the
    // notification.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = true;
  }
  m_stopped.notify_all();
  if (m_thread.joinable()) m_thread.join();
  if (m_listener >= 0) close(m_listener);
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::vector<std::string> LoopbackHttpServer::Requests() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_requests;
}

std::string LoopbackHttpServer::Ok(const std::string& body, bool withLength) {
  std::string response = "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n";
  if (withLength) response += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  response += "Connection: close\r\n\r\n";
  return response + body;
}

void LoopbackHttpServer::Serve() {
  std::vector<int> heldOpen;  // the silent server's connections, closed only when it stops
  // A connection stuck in ReadHead can delay the check of m_stop by up to 5 seconds.
  while (!m_stop) {
    if (!WaitReadable(m_listener, 50)) continue;
    const int connection = accept(m_listener, nullptr, nullptr);
    if (connection < 0) continue;
    if (m_silent) {
      heldOpen.push_back(connection);
      continue;
    }
    const std::string head = ReadHead(connection);
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_requests.push_back(head);
    }
    if (m_streamer) {
      m_streamer(
          head, [connection](const std::string& bytes) { return SendAll(connection, bytes); },
          [this](int milliseconds) {
            // The pause is the trickle's pace; it ends early when the server stops.
            std::unique_lock<std::mutex> lock(m_mutex);
            // The predicate form returns true once m_stop is set, so the pause reports false when
            // the server is stopping.
            return !m_stopped.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return m_stop.load(); });
          });
    } else {
      SendAll(connection, m_responder ? m_responder(head) : std::string());
    }
    // Shutting down the write side first lets the client read to the end, which is how a body sent
    // without Content-Length ends.
    shutdown(connection, SHUT_WR);
    close(connection);
  }
  for (int fd : heldOpen) close(fd);
}

// Binding and then closing leaves a port that was just free with nothing listening on it; if
// binding fails, the result is 0.
int RefusedLoopbackPort() {
  int port = 0;
  const int fd = ListenOnLoopback(&port);
  if (fd >= 0) close(fd);
  return port;
}

#pragma once
// A tiny HTTP server on 127.0.0.1 for tests: listens on a free port in a thread of its own and
// answers every connection with the bytes a test's responder returns. Nothing leaves the machine.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackHttpServer {
 public:
  // Gets the raw request (head only) and returns the raw response, status line included.
  using Responder = std::function<std::string(const std::string& request)>;

  explicit LoopbackHttpServer(Responder responder);
  // A server that accepts connections but never answers (for time-out tests).
  static LoopbackHttpServer Silent();
  // Gets the raw request head, answers through `send` (false once the client has gone) and may
  // pause with `pause` (false once the server is stopping); the connection stays open until it
  // returns. For servers that trickle their answer or hold the connection.
  using Send = std::function<bool(const std::string& bytes)>;
  using Pause = std::function<bool(int milliseconds)>;
  using Streamer = std::function<void(const std::string& request, const Send& send, const Pause& pause)>;
  static LoopbackHttpServer Streaming(Streamer streamer);
  ~LoopbackHttpServer();

  LoopbackHttpServer(LoopbackHttpServer&& other) = delete;
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  int Port() const { return m_port; }
  // "http://127.0.0.1:<port>" followed by the path.
  std::string Url(const std::string& path) const;
  // The request heads received so far.
  std::vector<std::string> Requests() const;

  // A complete "200 OK" response with Content-Length (or without, when withLength is false;
  // the body then ends with the connection).
  static std::string Ok(const std::string& body, bool withLength = true);

 private:
  LoopbackHttpServer(Responder responder, bool silent, Streamer streamer = {});
  void Serve();

  Responder m_responder;
  Streamer m_streamer;
  bool m_silent = false;
  int m_listener = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  mutable std::mutex m_mutex;
  std::condition_variable m_stopped;  // wakes a streamer's pause when the server stops
  std::vector<std::string> m_requests;
  std::thread m_thread;
};

// A loopback port on which nothing listens (connections are refused).
int RefusedLoopbackPort();

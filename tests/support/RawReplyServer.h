#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace testing_support {

// A TCP server on 127.0.0.1 that answers every connection with bytes a test scripts by hand:
// broken status lines, lying lengths, resets, stalls, a slow drip. It reads the request's head
// (up to the blank line, bounded in size and time), hands the connection to the script, and
// closes it when the script returns. Connections are served one after the other on the
// server's own thread. Stop() (and the destructor) releases a script waiting in Hold or Drip
// and joins the thread, so a test never leaves a server or a thread behind.
class RawReplyServer {
 public:
  using Script = std::function<void(RawReplyServer& server, int connection, const std::string& requestHead)>;

  explicit RawReplyServer(Script script) : script_(std::move(script)) {}
  ~RawReplyServer() { Stop(); }
  RawReplyServer(const RawReplyServer&) = delete;
  RawReplyServer& operator=(const RawReplyServer&) = delete;

  bool Start() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 8) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return false;
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { AcceptLoop(); });
    return true;
  }
  void Stop() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) ::close(listener_);
    listener_ = -1;
  }

  int Port() const { return port_; }
  std::string Url(std::string_view scheme = "http") const {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_);
  }
  int Connections() const { return connections_; }
  bool Stopping() const { return stopping_; }

  // Sends all of `bytes`; false once the peer is gone.
  static bool Send(int connection, std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t sent = ::send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
  }
  // Sends `bytes` one at a time, `gap` apart, until done, the peer leaves or the server stops.
  bool Drip(int connection, std::string_view bytes, std::chrono::milliseconds gap) const {
    for (const char byte : bytes) {
      if (stopping_ || !Send(connection, std::string_view(&byte, 1))) return false;
      std::this_thread::sleep_for(gap);
    }
    return true;
  }
  // Keeps the connection open and silent until the peer leaves or the server stops (at most `limit`).
  void Hold(int connection, std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) const {
    const auto until = std::chrono::steady_clock::now() + limit;
    char buffer[256];
    while (!stopping_ && std::chrono::steady_clock::now() < until) {
      pollfd watched{connection, POLLIN, 0};
      if (::poll(&watched, 1, 10) > 0 && ::recv(connection, buffer, sizeof buffer, MSG_DONTWAIT) == 0) return;
    }
  }
  // Ends the connection with a reset instead of an orderly close.
  static void Reset(int connection) {
    const linger abort{1, 0};
    ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
  }

 private:
  void AcceptLoop() {
    while (!stopping_) {
      pollfd watched{listener_, POLLIN, 0};
      if (::poll(&watched, 1, 10) <= 0) continue;
      const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection < 0) continue;
      ++connections_;
      script_(*this, connection, ReadHead(connection));
      ::close(connection);
    }
  }
  // The request up to its blank line: at most 64 KiB, for at most 2 s.
  std::string ReadHead(int connection) const {
    std::string head;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    char buffer[4096];
    while (!stopping_ && head.find("\r\n\r\n") == std::string::npos && head.size() < 65536 &&
           std::chrono::steady_clock::now() < until) {
      pollfd watched{connection, POLLIN, 0};
      if (::poll(&watched, 1, 10) <= 0) continue;
      const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      head.append(buffer, static_cast<std::size_t>(got));
    }
    return head;
  }

  Script script_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> connections_{0};
  std::thread thread_;
};

}  // namespace testing_support

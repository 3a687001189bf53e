#pragma once

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace testing_support {

// A real HTTP server on 127.0.0.1, on a free port the system picks, for tests that script its
// replies (handlers are httplib's). Start() returns once it accepts connections; Stop() (and
// the destructor) first releases every handler waiting in Stall, then stops the server and
// joins its thread, so a test never leaves a server or a thread behind.
class LoopbackServer {
 public:
  LoopbackServer() = default;
  ~LoopbackServer() { Stop(); }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  httplib::Server& server() { return server_; }

  // Binds a free port (or `port` when given) and serves; false if the port could not be bound.
  bool Start(int port = 0) {
    port_ = port ? (server_.bind_to_port("127.0.0.1", port) ? port : -1) : server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 500 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return server_.is_running();
  }
  void Stop() {
    released_ = true;
    if (thread_.joinable()) {
      server_.stop();
      thread_.join();
    }
  }

  int Port() const { return port_; }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

  // For a handler that must not answer: waits until the server stops (at most `limit`).
  void Stall(std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) const {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!released_ && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

  // A port nothing listens on right now: one the system hands out, bound and closed again at
  // once (with a plain socket: an httplib server that never served keeps its socket open).
  static int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      port = ntohs(address.sin_port);
    if (fd >= 0) ::close(fd);
    return port;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  std::atomic<bool> released_{false};
  int port_ = 0;
};

}  // namespace testing_support

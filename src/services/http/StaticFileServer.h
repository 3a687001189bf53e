#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <list>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace services {

// Serves the files under one folder over HTTP on the loopback address, for a browser on this
// machine: GET and HEAD only, one request a connection. A path that leaves the folder ("..",
// an encoded "..", a link to somewhere else) is refused with 403; anything that is not a
// regular file under the folder is 404; "/" and folders serve their index.html. Files are
// typed by extension (application/wasm for .wasm, which the browser needs to compile a module
// as it downloads).
//
// Bounded whatever a client does: a request's head is at most `maxRequestBytes`, a silent or
// stalled client is dropped after `ioTimeout`, and at most `maxConnections` are served at once
// (the next ones get 503). Start() binds and returns; connections are served on threads of
// the server's own until Stop() (or destruction), which waits for them.
class StaticFileServer {
 public:
  struct Options {
    std::uint16_t port = 8080;  // 0: any free port (Port() says which)
    std::size_t maxConnections = 16;
    std::size_t maxRequestBytes = 8192;
    std::chrono::milliseconds ioTimeout{5000};
  };

  StaticFileServer(std::filesystem::path folder, Options options);
  ~StaticFileServer();
  StaticFileServer(const StaticFileServer&) = delete;
  StaticFileServer& operator=(const StaticFileServer&) = delete;

  // False, with the reason in `error`, when the folder is missing or the port cannot be bound.
  bool Start(std::string& error);
  void Stop();
  std::uint16_t Port() const { return port_; }

  // The Content-Type a file is served with.
  static std::string_view TypeOf(const std::filesystem::path& file);

  // What a request target names: the file under `root` (an existing, canonical root) to serve,
  // or the HTTP status that refuses it (400 malformed, 403 outside the folder, 404 missing).
  struct Resolution {
    int status = 200;
    std::filesystem::path file;
  };
  static Resolution Resolve(const std::filesystem::path& root, std::string_view target);

 private:
  void AcceptLoop();
  void Serve(int connection);
  void JoinFinished();

  std::filesystem::path folder_;
  Options options_;
  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  std::mutex mutex_;
  struct Connection {
    std::thread thread;
    std::atomic<bool> finished{false};
  };
  std::list<Connection> connections_;  // the acceptor's, guarded by mutex_
};

}  // namespace services

#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <ostream>

// `pegfall --serve-web [PORT]`: serves the browser build, build/web under the current folder
// (the clone's root, where the launcher runs), on http://127.0.0.1:PORT/ until Ctrl-C or
// SIGTERM. The address line is written (and flushed) once the port is bound, so a script that
// asked for port 0 can read which port it got.
class WebServe {
 public:
  static constexpr const char* kFolder = "build/web";

  static int Run(std::uint16_t port, std::ostream& out, std::ostream& err);
  // Serves `folder` until `stop` is set; what Run does once the signals are caught.
  static int Serve(const std::filesystem::path& folder, std::uint16_t port, const std::atomic<bool>& stop,
                   std::ostream& out, std::ostream& err);
};

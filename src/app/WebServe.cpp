/*
 * Run ties SIGINT and SIGTERM to a flag and passes it to Serve, which starts the file server and
 * waits on that flag. Serve takes the flag as a parameter, so another caller can stop it without
 * signals.
 */
#include "app/WebServe.h"

#include <csignal>
#include <chrono>
#include <string>
#include <thread>

#include "services/http/StaticFileServer.h"

namespace {

std::atomic<bool> interrupted{false};

// Only sets the flag, since very little may be done inside a signal handler; the stopping itself
// happens in Serve.
extern "C" void OnInterrupt(int) { interrupted = true; }

}  // namespace

int WebServe::Run(std::uint16_t port, std::ostream& out, std::ostream& err) {
#ifdef __EMSCRIPTEN__
  (void)port;
  (void)out;
  err << "pegfall: --serve-web runs in the desktop build, not in the page\n";
  return 1;
#else
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);
  return Serve(kFolder, port, interrupted, out, err);
#endif
}

int WebServe::Serve(const std::filesystem::path& folder, std::uint16_t port, const std::atomic<bool>& stop,
                    std::ostream& out, std::ostream& err) {
#ifdef __EMSCRIPTEN__
  (void)folder, (void)port, (void)stop, (void)out, (void)err;
  return 1;
#else
  // Checked before the server starts, so a folder without index.html ends with a hint and no port
  // is taken.
  if (!std::filesystem::is_regular_file(folder / "index.html")) {
    err << "pegfall: --serve-web: no browser build in " << folder.string()
        << " (make it with 'bash tools/web' in the clone's root, then serve from there)\n";
    return 1;
  }
  services::StaticFileServer::Options options;
  options.port = port;
  services::StaticFileServer server(folder, options);
  std::string error;
  if (!server.Start(error)) {
    err << "pegfall: --serve-web: " << error << "\n";
    return 1;
  }
  out << "pegfall: serving " << folder.string() << " at http://127.0.0.1:" << server.Port()
      << "/ (Ctrl-C stops)" << std::endl;
  while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // Reached up to about 100 ms after the flag is set, as the loop above looks at it between
  // sleeps.
  server.Stop();
  out << "pegfall: stopped serving" << std::endl;
  return 0;
#endif
}

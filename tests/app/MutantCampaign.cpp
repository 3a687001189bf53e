/*
 * Works through a set number of mutants by forking one child per slot and polling the children
 * without blocking. Each slot owns a full copy of the assets: the parent writes the mutated file
 * there before the fork and puts the original text back once the child is reaped. The child hands
 * back its verdict in its exit code and any explanation through a pipe. The parent decodes both
 * into a tally, and decides by itself that a child has hung or crashed.
 */
#include "app/MutantCampaign.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <exception>
#include <fstream>
#include <optional>
#include <thread>

#include "app/Autoplay.h"
#include "app/GameSession.h"
#include "support/LogCapture.h"

namespace content_testing {

namespace {

using Clock = std::chrono::steady_clock;

// Child exit codes; anything else (a sanitizer's report, a signal) is a crash.
constexpr int kExitBase = 40;

// Set only in the child. It is a global because a terminate handler takes no arguments and still
// has to find the pipe.
int reportFd = -1;

void Report(const std::string& text) {
  if (reportFd < 0) return;
  // The parent reads the pipe only after the child has ended, so a text larger than the pipe holds
  // would block this write until the time limit and turn the outcome into Hung.
  const std::string clipped = text.substr(0, 3000);
  [[maybe_unused]] const auto written = ::write(reportFd, clipped.data(), clipped.size());
}

// _exit skips destructors, exit handlers and the flushing of stdio buffers, all of which the child
// inherited from the test process.
[[noreturn]] void Finish(MutantCampaign::Outcome outcome) { ::_exit(kExitBase + static_cast<int>(outcome)); }

// Reached both as the terminate handler and from the catch in RunChild. In either case a pending
// exception is still current, so rethrowing it here recovers its message.
[[noreturn]] void OnTerminate() {
  std::string what = "ended without an exception";
  if (const std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& error) {
      what = std::string("uncaught exception: ") + error.what();
    } catch (...) {
      what = "uncaught exception of an unknown type";
    }
  }
  Report(what);
  Finish(MutantCampaign::Outcome::Uncaught);
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// A live child together with what is needed to judge it and to undo its mutation.
struct Running {
  pid_t pid = -1;
  int pipe = -1;
  Clock::time_point started;
  AssetMutator::Mutant mutant;
  // The file's text before the mutation, written back so that the slot's next mutant differs from
  // the shipped assets in one file only.
  std::string original;
};

// Reads up to end of file, which comes once no write end is open: the parent closes its copy right
// after the fork, and the child's goes when it ends.
std::string Drain(int fd) {
  std::string text;
  char buffer[1024];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  return text;
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

const char* MutantCampaign::Name(Outcome outcome) {
  switch (outcome) {
    case Outcome::Ran: return "loaded and ran";
    case Outcome::Refused: return "refused with one error naming file and pointer";
    case Outcome::BadRefusal: return "refused without naming file and pointer once";
    case Outcome::Uncaught: return "uncaught exception";
    case Outcome::Crashed: return "crashed";
    case Outcome::Hung: return "hung";
    case Outcome::kCount: break;
  }
  return "?";
}

std::string MutantCampaign::Tally::Summary() const {
  std::string text;
  for (std::size_t i = 0; i < counts.size(); ++i)
    text += std::string(i ? ", " : "") + Name(static_cast<Outcome>(i)) + ": " + std::to_string(counts[i]);
  return text;
}

void MutantCampaign::RunChild(const std::filesystem::path& root, const std::string& file, const Settings& settings,
                              int fd) {
  // Set before the handler is installed, so that a terminate at any later point can report.
  reportFd = fd;
  std::set_terminate(&OnTerminate);
  // Nothing may leave the child but through Finish: an exception reaching the test framework
  // would carry on running the parent's tests (and its clean-up) in the child.
  try {
    Play(root, file, settings);
  } catch (...) {
    OnTerminate();
  }
}

void MutantCampaign::Play(const std::filesystem::path& root, const std::string& file, const Settings& settings) {
  // Declared ahead of the session so that it also captures errors logged during construction and
  // start-up.
  testing_support::LogCapture log;
  GameSession session(GameSession::Options{root, std::nullopt, settings.seed});
  std::string error;
  if (session.Start(error)) {
    Autoplay autoplay(session, Autoplay::Settings{0.05f, 0.1f});
    for (int frame = 0; frame < settings.frames; ++frame) {
      autoplay.BeforeFrame();
      session.Frame();
    }
    Finish(Outcome::Ran);
  }
  // One error line names the file, with the pointer (or the place in malformed text).
  const std::string display = "assets/" + file;
  int naming = 0;
  bool pointed = false;
  std::vector<std::string> messages = log.Errors();
  // The error returned by Start goes last, which lets the loop tell it apart from the logged
  // lines.
  messages.push_back(error);
  for (std::size_t i = 0; i < messages.size(); ++i) {
    const std::string& message = messages[i];
    if (message.find(display) == std::string::npos) continue;
    // Only logged lines count towards naming, as the returned error may repeat one of them. One
    // logged line plus the same returned text gives 1 and passes; two logged lines naming the file
    // give 2, a BadRefusal.
    if (i + 1 < messages.size()) ++naming;
    // "<file>: <pointer>: ...", "<file>: malformed JSON at ...", "<file>: <about the whole document>"
    pointed = pointed || message.find(display + ": ") != std::string::npos;
  }
  if (naming <= 1 && pointed) Finish(Outcome::Refused);
  std::string detail = "start failed: " + error;
  for (const std::string& line : log.Errors()) detail += "\n  [error] " + line;
  Report(detail);
  Finish(Outcome::BadRefusal);
}

MutantCampaign::Tally MutantCampaign::Run(const Settings& settings) const {
  AssetMutator mutator(assets_, settings.seed);
  const int slots = std::max(1, settings.parallel);
  std::vector<std::filesystem::path> roots;
  for (int slot = 0; slot < slots; ++slot) {
    // Named "assets" so that messages show the files as the game's own.
    roots.push_back(work_ / ("slot" + std::to_string(slot)) / "assets");
    std::filesystem::create_directories(roots.back().parent_path());
    // Without an overwrite option the copy throws on a file that already exists, so the work
    // folder must not hold slots from an earlier run.
    std::filesystem::copy(assets_, roots.back(), std::filesystem::copy_options::recursive);
  }
  Tally tally;
  // An empty entry is a free slot, and its asset copy is then unmodified.
  std::vector<std::optional<Running>> running(static_cast<std::size_t>(slots));
  int started = 0, finished = 0;
  const auto limit = std::chrono::duration<double>(settings.secondsEach);

  while (finished < settings.mutants) {
    for (std::size_t slot = 0; slot < running.size(); ++slot) {
      if (running[slot] || started == settings.mutants) continue;
      Running run;
      run.mutant = mutator.Next();
      const std::filesystem::path path = roots[slot] / run.mutant.file;
      // Read before the overwrite below, and both happen before the fork, so the child starts with
      // the mutant in place.
      run.original = ReadAll(path);
      WriteFile(path, run.mutant.text);
      int fds[2];
      if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
      run.pid = ::fork();
      if (run.pid == 0) {
        ::close(fds[0]);
        RunChild(roots[slot], run.mutant.file, settings, fds[1]);
      }
      ::close(fds[1]);
      run.pipe = fds[0];
      run.started = Clock::now();
      running[slot] = std::move(run);
      ++started;
    }
    bool any = false;
    for (std::size_t slot = 0; slot < running.size(); ++slot) {
      if (!running[slot]) continue;
      Running& run = *running[slot];
      int status = 0;
      // WNOHANG returns 0 while the child is still running, so one slow mutant does not hold up
      // the other slots.
      pid_t done = ::waitpid(run.pid, &status, WNOHANG);
      std::optional<Outcome> outcome;
      std::string detail;
      if (done == 0 && Clock::now() - run.started > limit) {
        ::kill(run.pid, SIGKILL);
        ::waitpid(run.pid, &status, 0);
        outcome = Outcome::Hung;
        detail = "no end after " + std::to_string(settings.secondsEach) + " s";
      } else if (done == run.pid) {
        detail = Drain(run.pipe);
        // For example, exit code 42 gives 2, BadRefusal, while exit code 1 gives -39 and falls
        // through to Crashed, as does death by a signal.
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) - kExitBase : -1;
        if (code >= 0 && code < static_cast<int>(Outcome::kCount)) {
          outcome = static_cast<Outcome>(code);
        } else {
          outcome = Outcome::Crashed;
          detail = (WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                        : "exit code " + std::to_string(WEXITSTATUS(status))) +
                   (detail.empty() ? "" : ": " + detail);
        }
      }
      // Still running within its limit; the slot is looked at again on the next pass.
      if (!outcome) continue;
      any = true;
      ::close(run.pipe);
      ++tally.counts[static_cast<std::size_t>(*outcome)];
      if (*outcome != Outcome::Ran && *outcome != Outcome::Refused)
        tally.faults.push_back(std::string(Name(*outcome)) + ": " + run.mutant.file + " (" + run.mutant.description +
                               "): " + detail);
      // Safe to restore only now that the child has been reaped and can no longer read the file.
      WriteFile(roots[slot] / run.mutant.file, run.original);
      running[slot].reset();
      ++finished;
    }
    // Sleeps only when no child finished in this pass; otherwise the loop goes straight back to
    // refill the freed slots.
    if (!any) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return tally;
}

}  // namespace content_testing

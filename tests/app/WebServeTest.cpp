/*
 * Runs WebServe::Serve against a temporary folder, first with a page in it and then without one.
 * The serving call blocks, so the first test puts it on its own thread, learns the port from the
 * printed address, fetches the page and then sets the stop flag. SharedOutput carries the printed
 * text between the two threads under a mutex.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <streambuf>
#include <sstream>
#include <string>
#include <thread>

#include "app/App.h"
#include "app/WebServe.h"
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"

namespace {

using namespace std::chrono_literals;

// An output stream that another thread may read while the serving thread writes to it.
class SharedOutput : public std::streambuf {
 public:
  std::ostream& stream() { return stream_; }
  std::string Text() {
    std::lock_guard lock(mutex_);
    return text_;
  }

 protected:
  int_type overflow(int_type c) override {
    if (c != traits_type::eof()) {
      std::lock_guard lock(mutex_);
      text_ += traits_type::to_char_type(c);
    }
    return c;
  }
  std::streamsize xsputn(const char* data, std::streamsize count) override {
    std::lock_guard lock(mutex_);
    text_.append(data, static_cast<std::size_t>(count));
    return count;
  }

 private:
  std::mutex mutex_;
  std::string text_;
  // Declared last, so the mutex and the text exist before the stream that writes to them.
  std::ostream stream_{this};
};

TEST(WebServe, ServesTheBuildUntilStoppedAndSaysWhere) {
  testing_support::TempFolder temp;
  std::filesystem::create_directories(temp / "web");
  std::ofstream(temp / "web" / "index.html") << "<!doctype html>game";
  std::atomic<bool> stop{false};
  SharedOutput out, err;
  std::atomic<int> code{-1};
  // Port 0 lets the system pick a free port. The lambda captures by reference, so the thread must
  // be joined before these locals go.
  std::thread serving([&] { code = WebServe::Serve(temp / "web", 0, stop, out.stream(), err.stream()); });

  // The address line comes once the port is bound; a bounded wait for it.
  std::string line;
  for (int i = 0; i < 100 && line.empty(); ++i) {
    std::this_thread::sleep_for(20ms);
    line = out.Text();
  }
  const std::size_t at = line.find("http://127.0.0.1:");
  if (at == std::string::npos) {
    stop = true;
    // FAIL returns from the test, and destroying a thread that is still joinable ends the process.
    serving.join();
    FAIL() << "no address line: " << line << err.Text();
  }
  // The prefix is 17 characters long, and stoi stops at the first character after the digits.
  const int port = std::stoi(line.substr(at + 17));
  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(2, 0);
  const httplib::Result page = client.Get("/");
  stop = true;
  serving.join();
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->body, "<!doctype html>game");
  EXPECT_EQ(code, 0);
  EXPECT_NE(out.Text().find("stopped serving"), std::string::npos);
}

TEST(WebServe, AFolderWithoutTheBuildSaysHowToMakeIt) {
  testing_support::TempFolder temp;
  const std::atomic<bool> stop{true};
  std::ostringstream out, err;
  EXPECT_EQ(WebServe::Serve(temp / "web", 0, stop, out, err), 1);
  EXPECT_NE(err.str().find("no browser build in " + (temp / "web").string()), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("tools/web"), std::string::npos);
  EXPECT_EQ(out.str(), "");
}

}  // namespace

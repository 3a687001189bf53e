#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/registry/Json.h"
#include "services/events/EventCollector.h"
#include "services/events/EventQueue.h"
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"
#include "support/World.h"

using services::EventCollector;
using services::EventQueue;

namespace {

using namespace std::chrono_literals;

// A collector on the loopback address that keeps every batch it was posted and answers with
// the status `reply` gives for the n-th post (0-based).
class Collector {
 public:
  explicit Collector(std::function<int(int)> reply = [](int) { return 200; }) : reply_(std::move(reply)) {
    server_.server().Post("/events", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      res.status = reply_(static_cast<int>(posts_.size()));
      posts_.push_back({engine::Json::parse(req.body, nullptr, false), res.status});
      res.set_content("{}", "application/json");
    });
  }
  bool Start(int port = 0) { return server_.Start(port); }
  std::string Url() const { return server_.Url() + "/events"; }

  struct Post {
    engine::Json body;
    int status;
  };
  std::vector<Post> Posts() {
    std::lock_guard lock(mutex_);
    return posts_;
  }
  // The events of the batches it accepted, in arrival order.
  std::vector<int> Accepted() {
    std::vector<int> numbers;
    for (const Post& post : Posts())
      if (post.status == 200)
        for (const auto& event : post.body["events"]) numbers.push_back(event["parameters"]["n"].get<int>());
    return numbers;
  }
  // Waits (bounded) until it has accepted `count` events.
  bool AwaitAccepted(std::size_t count) {
    for (int i = 0; i < 1000 && Accepted().size() < count; ++i) std::this_thread::sleep_for(5ms);
    return Accepted().size() >= count;
  }

 private:
  std::function<int(int)> reply_;
  testing_support::LoopbackServer server_;
  std::mutex mutex_;
  std::vector<Post> posts_;
};

struct EventCollectorTest : ::testing::Test {
  std::filesystem::path File() const { return temp_ / "events.sqlite3"; }
  void Queue(int from, int to) {
    for (int n = from; n <= to; ++n) {
      services::ServiceEvent event;
      event.service = "test";
      event.call = "count";
      event.parameters = {{"n", n}};
      ASSERT_TRUE(queue_->Append(event));
    }
  }
  std::unique_ptr<EventCollector> Start(const std::string& url, std::size_t batchSize = 4) {
    EventCollector::Options options;
    options.url = url;
    options.batchSize = batchSize;
    options.retryMin = 20ms;
    options.retryMax = 80ms;
    options.idlePoll = 20ms;
    options.limits.connectTimeoutMs = 500;
    options.limits.totalTimeoutMs = 1000;
    return std::make_unique<EventCollector>(File(), options);
  }
  // The collector answers before the sender deletes the batch: waits (bounded) for that too.
  bool AwaitQueueEmpty() {
    for (int i = 0; i < 1000 && (queue_->Count() > 0 || queue_->Dropped() > 0); ++i) std::this_thread::sleep_for(5ms);
    return queue_->Count() == 0 && queue_->Dropped() == 0;
  }
  static std::vector<int> Range(int from, int to) {
    std::vector<int> numbers;
    for (int n = from; n <= to; ++n) numbers.push_back(n);
    return numbers;
  }

  testing_support::TempFolder temp_{"pegfall-collector"};
  std::unique_ptr<EventQueue> queue_ = std::make_unique<EventQueue>(File());
};

TEST_F(EventCollectorTest, EventsArriveOnceEachInOrderAndLeaveTheQueue) {
  Collector collector;
  ASSERT_TRUE(collector.Start());
  Queue(1, 6);
  auto sender = Start(collector.Url());
  Queue(7, 10);
  sender->Notify();
  ASSERT_TRUE(collector.AwaitAccepted(10));
  EXPECT_TRUE(AwaitQueueEmpty());
  sender.reset();
  EXPECT_EQ(collector.Accepted(), Range(1, 10));
  for (const Collector::Post& post : collector.Posts()) {
    EXPECT_LE(post.body["events"].size(), 4u) << "batches of the configured size";
    EXPECT_EQ(post.body["dropped"], 0);
    EXPECT_EQ(post.body["events"][0]["service"], "test");
  }
}

TEST_F(EventCollectorTest, WithTheCollectorDownEventsStayQueuedAndArriveWhenItIsBack) {
  const int port = testing_support::LoopbackServer::FreePort();
  auto sender = Start("http://127.0.0.1:" + std::to_string(port) + "/events");
  Queue(1, 5);
  for (int i = 0; i < 400 && sender->FailedAttempts() < 2; ++i) std::this_thread::sleep_for(5ms);
  EXPECT_GE(sender->FailedAttempts(), 2u) << "it kept trying";
  EXPECT_EQ(queue_->Count(), 5) << "nothing is lost while the collector is down";

  Collector collector;
  ASSERT_TRUE(collector.Start(port));
  ASSERT_TRUE(collector.AwaitAccepted(5));
  EXPECT_TRUE(AwaitQueueEmpty());
  sender.reset();
  EXPECT_EQ(collector.Accepted(), Range(1, 5));
}

TEST_F(EventCollectorTest, AFailedReplyKeepsTheBatchAndTheSameBatchIsSentAgain) {
  Collector collector([](int post) { return post < 2 ? 500 : 200; });
  ASSERT_TRUE(collector.Start());
  Queue(1, 3);
  auto sender = Start(collector.Url());
  ASSERT_TRUE(collector.AwaitAccepted(3));
  EXPECT_TRUE(AwaitQueueEmpty());
  sender.reset();
  const std::vector<Collector::Post> posts = collector.Posts();
  ASSERT_GE(posts.size(), 3u);
  EXPECT_EQ(posts[0].body, posts[2].body) << "the refused batch, unchanged";
  EXPECT_EQ(collector.Accepted(), Range(1, 3)) << "accepted once each";
}

TEST_F(EventCollectorTest, DropsOfAFullQueueAreReportedWithTheNextBatch) {
  queue_ = std::make_unique<EventQueue>(File(), 2);
  Queue(1, 5);
  Collector collector;
  ASSERT_TRUE(collector.Start());
  auto sender = Start(collector.Url());
  ASSERT_TRUE(collector.AwaitAccepted(2));
  EXPECT_TRUE(AwaitQueueEmpty()) << "reported, so no longer counted";
  sender.reset();
  const std::vector<Collector::Post> posts = collector.Posts();
  ASSERT_FALSE(posts.empty());
  EXPECT_EQ(posts[0].body["dropped"], 3);
  EXPECT_EQ(collector.Accepted(), Range(4, 5));
}

// A collector whose replies misbehave, recording the events of every post it receives.
struct OddCollector {
  testing_support::LoopbackServer server;
  std::mutex mutex;
  std::vector<int> posted;  // event numbers, once per post that carried them
  std::atomic<int> pagesServed{0};
  void Record(const httplib::Request& req) {
    const engine::Json body = engine::Json::parse(req.body, nullptr, false);
    std::lock_guard lock(mutex);
    if (body.is_object())
      for (const auto& event : body["events"]) posted.push_back(event["parameters"]["n"].get<int>());
  }
  std::vector<int> Posted() {
    std::lock_guard lock(mutex);
    return posted;
  }
};

// A collector that moved answers each post with a redirect: the batch must reach the new
// address whole, as a post; taking the page found there for an answer would lose it.
TEST_F(EventCollectorTest, ARedirectedBatchIsPostedWholeToWhereItPoints) {
  int next = 1;
  for (const int status : {301, 302, 303, 307, 308}) {
    OddCollector collector;
    collector.server.server().Post("/events", [&](const auto&, auto& res) { res.set_redirect("/moved", status); });
    collector.server.server().Get("/moved", [&](const auto&, auto& res) {
      ++collector.pagesServed;
      res.set_content("<html>we moved</html>", "text/html");
    });
    collector.server.server().Post("/moved", [&](const httplib::Request& req, auto& res) {
      collector.Record(req);
      res.set_content("{}", "application/json");
    });
    ASSERT_TRUE(collector.server.Start());
    Queue(next, next + 2);
    auto sender = Start(collector.server.Url() + "/events");
    EXPECT_TRUE(AwaitQueueEmpty()) << status;
    sender.reset();
    EXPECT_EQ(collector.Posted(), Range(next, next + 2)) << status;
    EXPECT_EQ(collector.pagesServed.load(), 0) << status;
    next += 3;
  }
}

// The collector took the batch (2xx) but its reply's body is of no use: larger than any cap,
// cut short, or too slow to finish in time. The batch counts as sent, once; sending it again
// would give the collector the same events again and again.
TEST_F(EventCollectorTest, A2xxCountsAsSentWhateverItsBodyDoes) {
  using Provider = std::function<bool(std::size_t, std::size_t, httplib::DataSink&)>;
  struct Case {
    const char* name;
    std::size_t length;
    Provider provide;
  };
  const Case cases[] = {
      {"LargerThanTheCap", 4 * 1024 * 1024,
       [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
         const std::string block(64 * 1024, 'x');
         return sink.write(block.data(), std::min(block.size(), 4 * 1024 * 1024 - offset));
       }},
      {"CutShort", 1000, [](std::size_t, std::size_t, httplib::DataSink& sink) { return sink.write("{\"ok\":", 6) && false; }},
      {"TooSlow", 1000,
       [](std::size_t, std::size_t, httplib::DataSink& sink) {
         std::this_thread::sleep_for(1500ms);  // past the sender's 1 s time-out
         return sink.write("{}", 2) && false;
       }},
  };
  int next = 1;
  for (const Case& c : cases) {
    OddCollector collector;
    collector.server.server().Post("/events", [&](const httplib::Request& req, httplib::Response& res) {
      collector.Record(req);
      res.set_content_provider(c.length, "application/json", c.provide);
    });
    ASSERT_TRUE(collector.server.Start());
    Queue(next, next + 2);
    auto sender = Start(collector.server.Url() + "/events");
    EXPECT_TRUE(AwaitQueueEmpty()) << c.name;
    sender.reset();
    collector.server.Stop();
    EXPECT_EQ(collector.Posted(), Range(next, next + 2)) << c.name;
    next += 3;
  }
}

// Each outage of the collector is named once, on the frame thread, however often it retries.
TEST_F(EventCollectorTest, EachOutageIsNamedInOneWarning) {
  testing_support::World world;  // the engine the warnings are logged through
  Collector collector([](int post) { return post < 3 ? 404 : (post == 3 ? 200 : (post < 6 ? 503 : 200)); });
  ASSERT_TRUE(collector.Start());
  Queue(1, 2);
  auto sender = Start(collector.Url());
  const auto stepUntil = [&](std::size_t accepted) {
    for (int i = 0; i < 1000 && collector.Accepted().size() < accepted; ++i) {
      world.Step();
      std::this_thread::sleep_for(5ms);
    }
    world.Step();  // what the worker handed over meanwhile
  };
  stepUntil(2);
  Queue(3, 4);
  sender->Notify();
  stepUntil(4);
  sender.reset();
  EXPECT_EQ(collector.Accepted(), Range(1, 4));
  const std::string url = collector.Url();
  EXPECT_EQ(world.log().Warnings(),
            (std::vector<std::string>{
                "Service events: posting to " + url + " failed (HTTP 404); the events stay queued and are sent again later",
                "Service events: posting to " + url + " failed (HTTP 503); the events stay queued and are sent again later"}));
}

}  // namespace

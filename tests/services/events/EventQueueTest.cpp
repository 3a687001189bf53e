#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/prefs/SqliteDatabase.h"
#include "services/events/EventQueue.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

using services::EventQueue;
using services::ServiceEvent;

namespace {

ServiceEvent Event(int n) {
  ServiceEvent event;
  event.service = "social";
  event.call = "logAppEvent";
  event.parameters = {{"n", n}, {"label", "é\"quoted\""}};
  event.time = n * 0.5;
  return event;
}

std::vector<int> Numbers(const EventQueue::Batch& batch) {
  std::vector<int> numbers;
  for (const ServiceEvent& e : batch.events) numbers.push_back(e.parameters["n"].get<int>());
  return numbers;
}

struct EventQueueTest : ::testing::Test {
  std::filesystem::path File() const { return temp_ / "events.sqlite3"; }
  testing_support::TempFolder temp_{"pegfall-queue"};
  testing_support::LogCapture log_;
};

TEST_F(EventQueueTest, EventsComeBackOldestFirstWhole_AndOutliveTheConnection) {
  {
    EventQueue queue(File());
    ASSERT_TRUE(queue.Durable());
    for (int n = 1; n <= 5; ++n) ASSERT_TRUE(queue.Append(Event(n)));
  }
  EventQueue queue(File());
  const EventQueue::Batch first = queue.Peek(3);
  EXPECT_EQ(Numbers(first), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(first.events[0].service, "social");
  EXPECT_EQ(first.events[0].call, "logAppEvent");
  EXPECT_EQ(first.events[0].parameters["label"], "é\"quoted\"");
  EXPECT_DOUBLE_EQ(first.events[2].time, 1.5);
  EXPECT_LT(first.events[0].id, first.events[1].id);
  ASSERT_TRUE(queue.Remove(first));
  EXPECT_EQ(Numbers(queue.Peek(10)), (std::vector<int>{4, 5}));
  EXPECT_EQ(queue.Count(), 2);
  EXPECT_TRUE(log_.Lines().empty());
}

// A full queue drops its oldest events and counts them; the count goes out with the next batch
// and only what that batch reported is taken off it.
TEST_F(EventQueueTest, AFullQueueDropsTheOldestAndCountsThemUntilReported) {
  EventQueue queue(File(), 3);
  for (int n = 1; n <= 5; ++n) ASSERT_TRUE(queue.Append(Event(n)));
  EventQueue::Batch batch = queue.Peek(10);
  EXPECT_EQ(Numbers(batch), (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(batch.dropped, 2);

  ASSERT_TRUE(queue.Append(Event(6)));  // while the batch is out: 3 goes too
  EXPECT_EQ(queue.Dropped(), 3);
  ASSERT_TRUE(queue.Remove(batch));
  EXPECT_EQ(queue.Dropped(), 1) << "the drop after the batch was read is still to be reported";
  EXPECT_EQ(Numbers(queue.Peek(10)), (std::vector<int>{6}));
  EXPECT_EQ(queue.Peek(10).dropped, 1);
}

TEST_F(EventQueueTest, AFileThatCannotBeAQueueIsNamedAndTheSessionKeepsItsEventsInMemory) {
  std::filesystem::create_directories(File());  // a folder where the file should be
  EventQueue queue(File());
  EXPECT_FALSE(queue.Durable());
  ASSERT_EQ(log_.Warnings().size(), 1u);
  EXPECT_NE(log_.Warnings()[0].find(File().string()), std::string::npos) << log_.Warnings()[0];
  ASSERT_TRUE(queue.Append(Event(1)));
  EXPECT_EQ(Numbers(queue.Peek(10)), std::vector<int>{1});
}

// A statement the database refuses is named by its own error, not by the rollback after it,
// once per queue, and through the warning function the queue was given (a worker's hand-over)
// instead of the log.
TEST_F(EventQueueTest, ARefusedEventIsWarnedOfOnceWithTheDatabasesReasonThroughTheGivenWarning) {
  { EventQueue make(File()); }
  {
    engine::SqliteDatabase db = engine::SqliteDatabase::Open(File().string());
    ASSERT_TRUE(db.Exec("CREATE TRIGGER refuse BEFORE INSERT ON events BEGIN SELECT RAISE(ABORT, 'no room today'); END"));
  }
  std::vector<std::string> warnings;
  EventQueue queue(File(), EventQueue::kDefaultCapacity, [&](const std::string& text) { warnings.push_back(text); });
  ASSERT_TRUE(queue.Durable());
  EXPECT_FALSE(queue.Append(Event(1)));
  EXPECT_FALSE(queue.Append(Event(2)));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("queueing an event failed on " + File().string() + ": no room today"), std::string::npos)
      << warnings[0];
  EXPECT_TRUE(log_.Lines().empty());
  EXPECT_EQ(queue.Count(), 0) << "nothing half-written stays";
}

// A child process queues events and reports each one the moment Append returns; it is killed
// with SIGKILL part-way. Every event it reported is in the file, in order.
TEST_F(EventQueueTest, AProcessKilledMidRunLosesNoCommittedEvent) {
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipeEnds[0]);
    EventQueue queue(File());
    for (int n = 1; n <= 100000; ++n) {
      if (!queue.Append(Event(n))) ::_exit(3);
      if (::write(pipeEnds[1], &n, sizeof n) != sizeof n) ::_exit(4);
    }
    ::_exit(0);
  }
  ::close(pipeEnds[1]);
  int reported = 0;
  for (int n = 0; reported < 40 && ::read(pipeEnds[0], &n, sizeof n) == sizeof n;) reported = n;
  ASSERT_EQ(::kill(child, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status)) << "it was still queueing when killed";
  for (int n = 0; ::read(pipeEnds[0], &n, sizeof n) == sizeof n;) reported = n;  // what it said before dying
  ::close(pipeEnds[0]);

  EventQueue queue(File());
  const EventQueue::Batch all = queue.Peek(200000);
  const std::vector<int> numbers = Numbers(all);
  ASSERT_GE(numbers.size(), static_cast<std::size_t>(reported));
  for (std::size_t i = 0; i < numbers.size(); ++i) ASSERT_EQ(numbers[i], static_cast<int>(i) + 1) << "in order, none missing";
}

}  // namespace

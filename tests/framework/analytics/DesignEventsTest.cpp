/*
 * Checks how DesignEvents hands named values to whichever sink is installed. The sink is shared by
 * the whole process, so the fixture takes the existing one out before a test and restores it
 * afterwards. ListSink turns what it receives into text, which lets a test compare names, values
 * and order in one step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/analytics/DesignEventSink.h"
#include "framework/analytics/DesignEvents.h"
#include "support/LogCapture.h"

using Core::Analytics::DesignEvents;
using Core::Analytics::DesignEventSink;

namespace {

struct ListSink : DesignEventSink {
  void TrackDesignEvent(std::string_view name, float value) override {
    sent.push_back(std::string(name) + "=" + testing::PrintToString(value));
  }
  std::vector<std::string> sent;
};

// Leaves no sink installed, whatever the test does, and puts back what was there.
struct NoSinkInstalled : testing::Test {
  // Starting from no sink is what makes the first Use in a test return null.
  void SetUp() override { previous = DesignEvents::Use(nullptr); }
  void TearDown() override { DesignEvents::Use(previous); }
  DesignEventSink* previous = nullptr;
};

using DesignEventsTest = NoSinkInstalled;

TEST_F(DesignEventsTest, EventsGoToTheInstalledSinkInOrderAndSwappingReturnsThePreviousOne) {
  ListSink first;
  ListSink second;
  EXPECT_EQ(DesignEvents::Use(&first), nullptr);
  DesignEvents::Track("Upgrade: Ball", 1);
  DesignEvents::Track("Upgrade: Ball", 2.5f);
  EXPECT_EQ(DesignEvents::Use(&second), &first);
  DesignEvents::Track("Upgrade: Board", 3);
  EXPECT_EQ(DesignEvents::Current(), &second);
  // Takes the local sink out before it is destroyed at the end of the test.
  EXPECT_EQ(DesignEvents::Use(nullptr), &second);
  EXPECT_EQ(first.sent, (std::vector<std::string>{"Upgrade: Ball=1", "Upgrade: Ball=2.5"}));
  EXPECT_EQ(second.sent, std::vector<std::string>{"Upgrade: Board=3"});
}

TEST_F(DesignEventsTest, WithoutASinkAnEventIsDroppedWithAnInfoLineNamingIt) {
  ListSink former;
  DesignEvents::Use(&former);
  DesignEvents::Use(nullptr);
  // Capture starts after the swaps, so the single line expected below can come from Track alone.
  testing_support::LogCapture log;
  DesignEvents::Track("Upgrade: Income", 4);
  EXPECT_TRUE(former.sent.empty()) << "an uninstalled sink hears nothing";
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].severity, engine::LogSeverity::Info);
  EXPECT_EQ(log.Lines()[0].text, "Design event \"Upgrade: Income\" (4) not sent: no analytics client is installed");
}

}  // namespace

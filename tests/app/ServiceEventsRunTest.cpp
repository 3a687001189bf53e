// Runs of the executable's code that check what leaves the game for the outside services: every
// call of a run is queued in the data folder, sent to a collector when one is named, and a run
// killed outright keeps every event it had committed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/CommandLine.h"
#include "services/events/EventQueue.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"

namespace {

using Json = nlohmann::json;
using namespace std::chrono_literals;

int RunApp(const std::vector<std::string>& args, std::string* out = nullptr) {
  std::string error;
  const CommandLine options = CommandLine::Parse(args, error);
  EXPECT_TRUE(error.empty()) << error;
  std::ostringstream text, err;
  const int code = App(options, text, err).Run();
  if (out) *out = text.str();
  return code;
}

// "service/call" with the design event's name, for comparing sequences.
std::string Describe(const Json& event) {
  std::string text = event["service"].get<std::string>() + "/" + event["call"].get<std::string>();
  if (event["parameters"].contains("name") && event["call"] == "trackDesignEvent")
    text += " " + event["parameters"]["name"].get<std::string>() + " " + event["parameters"]["value"].dump();
  return text;
}

std::vector<Json> Queued(const std::filesystem::path& data) {
  services::EventQueue queue(data / "events.sqlite3");
  std::vector<Json> events;
  for (const services::ServiceEvent& e : queue.Peek(100000).events)
    events.push_back({{"id", e.id}, {"service", e.service}, {"call", e.call}, {"parameters", e.parameters}});
  return events;
}

std::vector<Json> DesignLines(const std::filesystem::path& data) {
  std::vector<Json> lines;
  std::ifstream in(data / "design_events.jsonl");
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(Json::parse(line));
  return lines;
}

class ServiceEventsRun : public ::testing::Test {
 protected:
  std::filesystem::path Data() const { return temp_ / "data"; }
  testing_support::LogCapture log_;
  testing_support::TempFolder temp_{"pegfall-events"};
};

TEST_F(ServiceEventsRun, EveryServiceCallOfARunIsQueuedAndReachesTheCollectorOnceInOrder) {
  testing_support::LoopbackServer collector;
  std::mutex mutex;
  std::vector<Json> received;
  collector.server().Post("/events", [&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mutex);
    const Json body = Json::parse(req.body);
    for (const Json& event : body["events"]) received.push_back(event);
    res.set_content("{}", "application/json");
  });
  ASSERT_TRUE(collector.Start());
  std::string out;
  ASSERT_EQ(RunApp({"--headless", "--autoplay", "--seconds", "20", "--seed", "3", "--data-dir", Data().string(),
                    "--collector-url", collector.Url() + "/events"},
                   &out),
            0);
  collector.Stop();

  // What arrived, then what was still queued at exit: together every call, once, in order. A
  // batch that was under way when the run ended may be both (its reply was cut off), and is
  // sent again next session.
  for (std::size_t i = 0; i < received.size(); ++i) ASSERT_EQ(received[i]["id"], i + 1) << "arrived once each, in order";
  std::vector<Json> all = received;
  for (const Json& event : Queued(Data()))
    if (event["id"].get<std::size_t>() > all.size()) all.push_back(event);
  ASSERT_GE(all.size(), 4u) << out;
  for (std::size_t i = 0; i < all.size(); ++i) ASSERT_EQ(all[i]["id"], i + 1) << "nothing lost in between";
  EXPECT_EQ(Describe(all[0]), "social/initialize");
  EXPECT_EQ(Describe(all[1]), "social/activateApp");
  EXPECT_EQ(Describe(all[2]), "gameAnalytics/initialize");
  std::vector<std::string> designEvents;
  for (const Json& event : all)
    if (event["call"] == "trackDesignEvent") designEvents.push_back(Describe(event));
  std::vector<std::string> lines;
  for (const Json& line : DesignLines(Data()))
    lines.push_back("publisherAnalytics/trackDesignEvent " + line["name"].get<std::string>() + " " + line["value"].dump());
  EXPECT_FALSE(lines.empty()) << "the autoplayer bought something";
  EXPECT_EQ(designEvents, lines) << "the JSON lines file is kept too, with the same events";
  EXPECT_FALSE(received.empty()) << "the collector was reached during the run";
}

// The child plays until killed; every design event in its JSON lines file (written after the
// event was committed to the queue) is in the queue, in the same order.
TEST_F(ServiceEventsRun, ARunKilledWithSigkillLosesNoCommittedEvent) {
  std::filesystem::create_directories(Data());
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int devNull = ::open("/dev/null", O_WRONLY);
    ::dup2(devNull, STDOUT_FILENO);
    ::dup2(devNull, STDERR_FILENO);
    RunApp({"--headless", "--autoplay", "--seconds", "3600", "--seed", "3", "--data-dir", Data().string()});
    ::_exit(0);
  }
  const auto until = std::chrono::steady_clock::now() + 60s;
  while (DesignLines(Data()).size() < 3 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(20ms);
  ASSERT_EQ(::kill(child, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "it was still playing";

  const std::vector<Json> lines = DesignLines(Data());
  ASSERT_GE(lines.size(), 3u);
  std::vector<Json> queued;
  for (const Json& event : Queued(Data()))
    if (event["call"] == "trackDesignEvent") queued.push_back(event["parameters"]);
  ASSERT_GE(queued.size(), lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(queued[i]["name"], lines[i]["name"]) << i;
    EXPECT_EQ(queued[i]["value"], lines[i]["value"]) << i;
  }
}

}  // namespace

#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/prefs/SqliteDatabase.h"
#include "platform/prefs/SqliteStatement.h"
#include "services/events/ServiceEvent.h"

namespace services {

// The durable queue of service events: one SQLite database (WAL journal) in the data folder,
//   events (id INTEGER PRIMARY KEY AUTOINCREMENT, service, call, parameters JSON text, time)
//   counters (name PRIMARY KEY, value)   -- "dropped": events dropped since the last report
// Append commits before it returns, so an event survives the game being killed the moment
// after. The queue holds at most `capacity` events: appending past it deletes the oldest and
// adds them to the dropped count, which the next batch reports and Remove then clears.
//
// One queue object is one connection, used by one thread; the collector's worker opens its
// own on the same file. A file that cannot be opened or made into a queue is named in one
// warning and the queue runs in memory for the session instead, so the calls still go out.
class EventQueue {
 public:
  struct Batch {
    std::vector<ServiceEvent> events;  // oldest first
    std::int64_t dropped = 0;          // events dropped (queue full) not yet reported
    bool Empty() const { return events.empty() && dropped == 0; }
  };

  static constexpr std::int64_t kDefaultCapacity = 10000;
  // Where the queue's warnings go. The developer log belongs to the frame thread, so a queue
  // used on a worker passes one that hands the text over; empty writes to the log directly.
  using Warn = std::function<void(const std::string& text)>;

  // An in-memory queue (a session without a data folder).
  EventQueue();
  EventQueue(const std::filesystem::path& file, std::int64_t capacity = kDefaultCapacity, Warn warn = {});
  EventQueue(const EventQueue&) = delete;
  EventQueue& operator=(const EventQueue&) = delete;

  bool Durable() const { return durable_; }
  // Commits the event (its id and the queue's cap applied); false, with a warning once, when
  // the database refused it.
  bool Append(const ServiceEvent& event);
  // Up to `count` of the oldest events, with the dropped count.
  Batch Peek(std::size_t count);
  // Deletes the batch's events and takes its reported drops off the count, in one transaction.
  bool Remove(const Batch& batch);
  std::int64_t Count();
  std::int64_t Dropped();

 private:
  bool Prepare();
  bool Fail(const char* what);
  void Warning(const std::string& text) const;
  std::optional<std::int64_t> QueryCount(engine::SqliteStatement& statement);

  Warn warn_;
  engine::SqliteDatabase db_;
  std::int64_t capacity_ = kDefaultCapacity;
  bool durable_ = false;
  bool ready_ = false;
  bool warned_ = false;
  std::string name_;
  engine::SqliteStatement insert_;
  engine::SqliteStatement excess_;
  engine::SqliteStatement trim_;
  engine::SqliteStatement addDropped_;
  engine::SqliteStatement peek_;
  engine::SqliteStatement remove_;
  engine::SqliteStatement takeDropped_;
  engine::SqliteStatement count_;
  engine::SqliteStatement dropped_;
};

}  // namespace services

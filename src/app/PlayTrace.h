#pragma once

#include <filesystem>
#include <fstream>
#include <string>

class GameSession;

// A time line of a run for balancing (--trace-file): one JSON object a line, written every
// `interval` game seconds while the run goes on:
//   {"t", "money", "earned", "levels": {"Board", "Ball", "Income"}, "supply", "inHand",
//    "bonuses": [DoublePoint, FreeBalls], "showers", "bonusBallsReturned", "catches"}
// Counts are totals since the main scene was loaded, so a reader takes differences.
class PlayTrace {
 public:
  PlayTrace(std::filesystem::path file, double interval);

  // False with a reason naming the file when it cannot be written.
  bool Open(std::string& error);
  // Call after each frame: writes a line when the clock has passed the next mark.
  void AfterFrame(const GameSession& session);
  // The last line, whatever the clock says (the run's end). False with a reason naming the file
  // when any line could not be written (a full disk).
  bool Close(const GameSession& session, std::string& error);

 private:
  void Write(const GameSession& session);

  std::filesystem::path file_;
  double interval_;
  double next_ = 0;
  std::ofstream out_;
};

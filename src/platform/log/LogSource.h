#pragma once

#include <string>

namespace engine {

// Where the values being applied right now came from ("assets/scenes/Main.json:
// /objects/3/components/1/radius"), so that a setter's complaint about a value read from a
// file names the file and the JSON pointer: while a scope is open, warnings and errors end with
// " (from <source>)". Scopes nest; the innermost one counts. The text is not copied and must
// outlive the scope (decoded fields keep theirs).
class LogSource {
 public:
  explicit LogSource(const std::string& source) : previous_(current_) { current_ = &source; }
  ~LogSource() { current_ = previous_; }
  LogSource(const LogSource&) = delete;
  LogSource& operator=(const LogSource&) = delete;

  // The innermost open scope's text, or nullptr.
  static const std::string* Current() { return current_; }

 private:
  // Fields are applied on the frame thread only.
  static inline const std::string* current_ = nullptr;
  const std::string* previous_;
};

}  // namespace engine

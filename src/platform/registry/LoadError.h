#pragma once

#include <exception>
#include <string>

namespace engine {

// What went wrong while reading an authoring file or a save: the JSON pointer of the value at
// fault ("" for the whole document) and a sentence about it. The readers throw it from deep
// inside a decode and catch it once at the top, where the file name is added and the one error
// is logged or returned; nothing is built from a document that threw.
class LoadError : public std::exception {
 public:
  LoadError(std::string pointer, std::string message);

  const std::string& Pointer() const { return pointer_; }
  const std::string& Message() const { return message_; }
  // "<pointer>: <message>", or just the message when it is about the whole document.
  const char* what() const noexcept override { return text_.c_str(); }

 private:
  std::string pointer_;
  std::string message_;
  std::string text_;
};

}  // namespace engine

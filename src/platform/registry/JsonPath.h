#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The position of a decoder inside a JSON document, kept as a stack of keys and indices and
// written as a JSON pointer ("/objects/3/components/1/radius"). Decoders step in with a Scope
// so that the pointer is right whatever way they leave.
class JsonPath {
 public:
  class Scope {
   public:
    Scope(JsonPath& path, std::string token) : path_(&path) { path_->tokens_.push_back(std::move(token)); }
    ~Scope() { path_->tokens_.pop_back(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    JsonPath* path_;
  };

  [[nodiscard]] Scope At(std::string_view key) { return Scope(*this, std::string(key)); }
  [[nodiscard]] Scope At(std::size_t index) { return Scope(*this, std::to_string(index)); }

  // The JSON pointer of the current position; "" at the document itself.
  std::string Pointer() const;
  // One pointer token, with '~' and '/' escaped as the pointer syntax asks.
  static std::string Escape(std::string_view token);

 private:
  std::vector<std::string> tokens_;
};

}  // namespace engine

#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/core/TypeName.h"
#include "platform/registry/ComponentRegistry.h"

namespace engine {

class AssetResolver;

// Writes registered plain objects to JSON text and reads them back, over the same field
// descriptions the authoring files use (the framework's save files go through it). A read is
// all or nothing: every value is checked before any is written, so a failed read leaves the
// object exactly as it was. Fields missing from the text keep their current values.
//
// Template and settings references need an asset resolver to be read; without one they are
// refused with an error. Using a type that is not registered is a programming error
// (std::logic_error).
class JsonSerializer {
 public:
  struct Options {
    bool ignoreUnknownFields = false;  // saves from a later version may carry fields we dropped
    int indent = 2;                    // -1 writes everything on one line
  };

  explicit JsonSerializer(const ComponentRegistry& registry, AssetResolver* assets = nullptr)
      : JsonSerializer(registry, assets, Options{}) {}
  JsonSerializer(const ComponentRegistry& registry, AssetResolver* assets, Options options)
      : registry_(&registry), assets_(assets), options_(options) {}

  template <class T>
  std::string Write(const T& value) const {
    return Write(TypeOf<T>(), &value);
  }
  // On failure `into` is untouched and `error` holds "<JSON pointer>: <what is wrong>" (or a
  // malformed-JSON message).
  template <class T>
  bool Read(std::string_view text, T& into, std::string& error) const {
    return Read(TypeOf<T>(), text, &into, error);
  }

  std::string Write(const PlainType& type, const void* object) const;
  bool Read(const PlainType& type, std::string_view text, void* into, std::string& error) const;

 private:
  template <class T>
  const PlainType& TypeOf() const {
    const PlainType* type = registry_->FindPlainType(typeid(T));
    if (!type) throw std::logic_error(std::string(TypeName<T>()) + " is not a registered plain type");
    return *type;
  }

  const ComponentRegistry* registry_;
  AssetResolver* assets_;
  Options options_;
};

}  // namespace engine

#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

#include "platform/registry/Json.h"

#include "platform/registry/JsonPath.h"

namespace engine {

class AssetResolver;
class ComponentRegistry;
class ComponentType;
class EnumType;
class PlainType;
struct ObjectSymbols;

// Everything a field decoder needs while it reads one document: the registry (for types and
// enums), the asset resolver (templates, settings), the objects of the file (for references;
// absent for plain objects) and the current JSON path, which every error carries.
class DecodeContext {
 public:
  DecodeContext(const ComponentRegistry& registry, AssetResolver* assets, const ObjectSymbols* objects = nullptr);

  const ComponentRegistry& Registry() const { return *registry_; }
  AssetResolver* Assets() const { return assets_; }
  const ObjectSymbols* Objects() const { return objects_; }

  [[nodiscard]] JsonPath::Scope At(std::string_view key) { return path_.At(key); }
  [[nodiscard]] JsonPath::Scope At(std::size_t index) { return path_.At(index); }
  std::string Pointer() const { return path_.Pointer(); }
  // The file being read, as messages show it ("assets/scenes/Main.json"); "" when the text has
  // no file (a save held in memory).
  void SetFile(std::string file) { file_ = std::move(file); }
  const std::string& File() const { return file_; }
  // "<file>: <pointer>", or the pointer alone without a file.
  std::string Source() const;

  // Throws the LoadError for the current position.
  [[noreturn]] void Fail(std::string message) const;
  // "expected <what>, got <what the value is>".
  [[noreturn]] void FailExpected(std::string_view expected, const Json& got) const;

  // Checks of the value's JSON type, failing with "expected ..., got ..." otherwise.
  void RequireObject(const Json& value) const;
  void RequireArray(const Json& value) const;
  const std::string& RequireString(const Json& value) const;
  bool RequireBool(const Json& value) const;
  double RequireNumber(const Json& value) const;
  // A number that fits a float (1e39 does not).
  float RequireFloat(const Json& value) const;
  // A number with no fractional part that fits an int.
  int RequireInt(const Json& value) const;

  // Registry look-ups that decoders in headers need without seeing the whole registry.
  const ComponentType* ComponentTypeOf(std::type_index type) const;
  const ComponentType* FindComponentType(std::string_view name) const;
  const PlainType* PlainTypeOf(std::type_index type) const;
  const EnumType* EnumTypeOf(std::type_index type) const;

  // "a string", "an array", "null"... for messages.
  static std::string_view Describe(const Json& value);

 private:
  const ComponentRegistry* registry_;
  AssetResolver* assets_;
  const ObjectSymbols* objects_;
  JsonPath path_;
  std::string file_;
};

}  // namespace engine

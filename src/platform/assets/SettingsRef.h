#pragma once

#include <string>
#include <typeindex>

#include "platform/assets/TemplateRef.h"
#include "platform/registry/AssetResolver.h"
#include "platform/registry/FieldCodec.h"

namespace engine {

// A field that names a settings asset of type T (a registered plain type):
// {"settings": "<name>"} (or null) in files. Every reference to one name shares one instance.
template <class T>
class SettingsRef {
 public:
  SettingsRef() = default;
  SettingsRef(std::string name, const T* settings) : name_(std::move(name)), settings_(settings) {}

  const T* Get() const { return settings_; }
  const std::string& Name() const { return name_; }
  explicit operator bool() const { return settings_ != nullptr; }
  const T* operator->() const { return settings_; }
  const T& operator*() const { return *settings_; }

 private:
  std::string name_;
  const T* settings_ = nullptr;
};

// The settings object for `name`, looked up while decoding (fails the decode when absent).
const void* DecodeSettings(const Json& value, DecodeContext& context, std::type_index type, std::string& name);

template <class T>
struct FieldCodec<SettingsRef<T>> {
  using Decoded = SettingsRef<T>;
  static constexpr bool kPlainAllowed = true;
  static SettingsRef<T> Decode(const Json& value, DecodeContext& context) {
    std::string name;
    const void* settings = DecodeSettings(value, context, typeid(T), name);
    return settings ? SettingsRef<T>(std::move(name), static_cast<const T*>(settings)) : SettingsRef<T>();
  }
  static SettingsRef<T> Resolve(const SettingsRef<T>& decoded, const ApplyContext&) { return decoded; }
  static Json Encode(const SettingsRef<T>& value, const ComponentRegistry&) {
    return value ? Json{{"settings", value.Name()}} : Json();
  }
};

}  // namespace engine

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/registry/ComponentRegistry.h"
#include "platform/registry/JsonSerializer.h"

namespace engine {
class GameObject;
class Material;
class Transform;
}  // namespace engine

namespace Core::HelperComponents {

// Small static helpers: saving and loading plain objects, math and random helpers, and a few
// scene helpers. The component itself only exists as the carrier Request() makes.
//
// Saves go to <data folder>/<fileName>.txt in the binary layout of engine::SaveFile, holding the
// object's compact JSON (the registry's plain-type description of T). A name that could leave
// the data folder (a path separator, "..") is refused; a damaged file is refused with one error
// naming it and the caller gets no object.
class Utils : public engine::Component {
 public:
  static constexpr std::string_view kCarrierName = "korvid_miscellaneous";
  static constexpr std::string_view kTestObjectName = "TestObject";
  static constexpr std::string_view kSaveExtension = ".txt";

  static engine::Ref<Utils> Request();

  // Depth-first over the children of `parent`, in child order; `parent` itself is not tested.
  static engine::GameObject* FindObjectInChildWithTag(const engine::Transform& parent, std::string_view tag);
  static void ChangeMaterialToOpaque(engine::Material& material);
  // A unit cube named "TestObject" at a world position (a debugging aid); nullptr, with an
  // error, when no engine runs.
  static engine::GameObject* TestPosition(engine::Vector3 position);

  static engine::Vector3 RandomPointInBounds(const engine::Bounds& bounds);
  static engine::Color RandomColor();
  static float ClampAngle(float angle, float min, float max);
  static float Remap(float value, float from1, float to1, float from2, float to2);
  // A random point on the segment from `min` to `max` (one fraction for all three axes).
  static engine::Vector3 GetRandomVector3Between(engine::Vector3 min, engine::Vector3 max);
  static engine::Vector3 GetRandomVector3Between(engine::Vector3 min, engine::Vector3 max, float minPadding,
                                                 float maxPadding);

  // The registry whose plain types saves are written with (the program's; tests set their own).
  static void UseRegistry(const engine::ComponentRegistry* registry) { registry_ = registry; }
  // Where a save of this name lives; nullopt (after an error) for a refused name or no folder.
  static std::optional<std::string> SavePath(std::string_view fileName);

  template <class T>
  static bool SaveSerializable(std::string_view fileName, const T& object) {
    const engine::ComponentRegistry* registry = RegistryOrError();
    if (!registry) return false;
    return SaveText(fileName, engine::JsonSerializer(*registry, nullptr, {false, -1}).Write(object));
  }
  template <class T>
  static std::optional<T> LoadSerializable(std::string_view fileName) {
    const engine::ComponentRegistry* registry = RegistryOrError();
    if (!registry) return std::nullopt;
    std::string path;
    std::optional<std::string> text = LoadText(fileName, path);
    if (!text) return std::nullopt;
    T object{};
    std::string error;
    if (!engine::JsonSerializer(*registry).Read(*text, object, error)) {
      ReportDamaged(path, error);
      return std::nullopt;
    }
    return object;
  }

  // The text halves of the two above.
  static bool SaveText(std::string_view fileName, std::string_view json);
  static std::optional<std::string> LoadText(std::string_view fileName, std::string& path);

  static void Register(engine::ComponentRegistry& registry);

 private:
  static const engine::ComponentRegistry* RegistryOrError();
  static void ReportDamaged(const std::string& path, const std::string& error);

  static inline engine::Ref<Utils> _instance;
  static inline const engine::ComponentRegistry* registry_ = nullptr;
};

}  // namespace Core::HelperComponents

/*
 * Gathers general helpers: a shared carrier component, a search by tag, material and debug aids,
 * random values, range arithmetic and text saves. The save path runs through SavePath(), which
 * checks the name and finds the folder before SaveText() or LoadText() touches a file. Failures
 * there are logged and returned as false or an empty optional, so callers must test the result.
 */
#include "framework/helpers/Utils.h"

#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/files/DataFolder.h"
#include "platform/files/SaveFile.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/render/Material.h"
#include "platform/render/Primitive.h"

namespace Core::HelperComponents {

using engine::Vector3;

// The carrier is made on first request and reused after that. If it has been destroyed, the
// reference is empty and the next call makes a new one.
engine::Ref<Utils> Utils::Request() {
  if (!_instance) {
    engine::Engine* engine = engine::Engine::Current();
    if (!engine) {
      engine::Log::Error("Utils needs a running engine to make its carrier object");
      return {};
    }
    _instance = engine->scene().CreateObject(std::string(kCarrierName)).AddComponent<Utils>();
  }
  return _instance;
}

// Searches depth first: a child, then everything below it, then the next sibling. The parent
// itself is not tested, and null means no match.
engine::GameObject* Utils::FindObjectInChildWithTag(const engine::Transform& parent, std::string_view tag) {
  for (const engine::Transform* child : parent.Children()) {
    if (child->gameObject().CompareTag(tag)) return &child->gameObject();
    if (child->ChildCount() > 0)
      if (engine::GameObject* found = FindObjectInChildWithTag(*child, tag)) return found;
  }
  return nullptr;
}

void Utils::ChangeMaterialToOpaque(engine::Material& material) {
  material.SetInt("_SrcBlend", 1);
  material.SetInt("_DstBlend", 0);
  material.SetInt("_ZWrite", 1);
  // All three keywords go off, whichever of them the material had on.
  material.DisableKeyword("_ALPHATEST_ON");
  material.DisableKeyword("_ALPHABLEND_ON");
  material.DisableKeyword("_ALPHAPREMULTIPLY_ON");
  material.SetRenderQueue(-1);
}

engine::GameObject* Utils::TestPosition(Vector3 position) {
  engine::Engine* engine = engine::Engine::Current();
  if (!engine) {
    engine::Log::Error("Utils.TestPosition needs a running engine to make its cube");
    return nullptr;
  }
  engine::GameObject& cube =
      engine::Primitive::Create(engine->scene(), engine::PrimitiveType::Cube, std::string(kTestObjectName));
  cube.transform().SetPosition(position);
  return &cube;
}

// Draws each axis separately, so the point can lie anywhere in the box. The draws keep the order
// x, y, z, which fixes the point for a given random sequence.
Vector3 Utils::RandomPointInBounds(const engine::Bounds& bounds) {
  const Vector3 min = bounds.Min(), max = bounds.Max();
  const float x = engine::Random::Range(min.x, max.x);
  const float y = engine::Random::Range(min.y, max.y);
  const float z = engine::Random::Range(min.z, max.z);
  return {x, y, z};
}

engine::Color Utils::RandomColor() {
  const float r = engine::Random::Value();
  const float g = engine::Random::Value();
  const float b = engine::Random::Value();
  return {r, g, b, 1};
}

// Shifts by one full turn at most, then clamps. For a range of -45 to 45, 370 becomes 10, while
// 100 becomes 45.
float Utils::ClampAngle(float angle, float min, float max) {
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  if (angle < min) return min;
  if (angle > max) return max;
  return angle;
}

// Maps from1..to1 onto from2..to2 without clamping: 5 in 0..10 becomes 150 in 100..200, and 15
// becomes 250. The bounds from1 and to1 must differ, as their difference is the divisor.
float Utils::Remap(float value, float from1, float to1, float from2, float to2) {
  return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}

// One random factor serves all three axes, so the result lies on the straight line from min to
// max, not anywhere in the box between them.
Vector3 Utils::GetRandomVector3Between(Vector3 min, Vector3 max) {
  return min + (max - min) * engine::Random::Value();
}

// Paddings are fractions of the whole distance, each cut from its own end. Between 0 and 10,
// paddings of 0.1 and 0.2 leave 1 to 8.
Vector3 Utils::GetRandomVector3Between(Vector3 min, Vector3 max, float minPadding, float maxPadding) {
  const Vector3 from = min + (max - min) * minPadding;
  const Vector3 to = max + (min - max) * maxPadding;
  return GetRandomVector3Between(from, to);
}

std::optional<std::string> Utils::SavePath(std::string_view fileName) {
  if (!engine::SaveFile::IsSafeName(fileName)) {
    engine::Log::Error("Save name refused (it may not be empty or hold a path separator or \"..\"): " +
                       std::string(fileName));
    return std::nullopt;
  }
  const auto& folder = engine::DataFolder::Current();
  if (!folder) {
    engine::Log::Error("There is no persistent data folder for the save " + std::string(fileName));
    return std::nullopt;
  }
  return folder->string() + "/" + std::string(fileName) + std::string(kSaveExtension);
}

bool Utils::SaveText(std::string_view fileName, std::string_view json) {
  const std::optional<std::string> path = SavePath(fileName);
  if (!path) return false;
  std::string error;
  if (!engine::SaveFile::Write(*path, json, error)) {
    engine::Log::Error("Could not save " + std::string(fileName) + ": " + error);
    return false;
  }
  return true;
}

std::optional<std::string> Utils::LoadText(std::string_view fileName, std::string& path) {
  const std::optional<std::string> resolved = SavePath(fileName);
  if (!resolved) return std::nullopt;
  // Set before the file is looked for, so the caller has the path even when loading fails later; a
  // refused name leaves it untouched.
  path = *resolved;
  std::error_code code;
  // With an error code the check does not throw; a failed lookup also counts as not found.
  if (!std::filesystem::exists(path, code)) {
    engine::Log::Error("File not found in " + path);
    return std::nullopt;
  }
  std::string bytes, error;
  if (!engine::SaveFile::ReadBytes(path, bytes, error)) {
    engine::Log::Error(error);
    return std::nullopt;
  }
  const std::optional<std::string_view> text = engine::SaveFile::Decode(bytes, error);
  if (!text) {
    ReportDamaged(path, error);
    return std::nullopt;
  }
  // Copied because a view owns no characters and the bytes read end with this call.
  return std::string(*text);
}

// Returns null after logging when no registry was set, so callers must check before using it.
const engine::ComponentRegistry* Utils::RegistryOrError() {
  if (!registry_) engine::Log::Error("Saves need the program's registry (Utils::UseRegistry)");
  return registry_;
}

void Utils::ReportDamaged(const std::string& path, const std::string& error) {
  engine::Log::Error("The save file " + path + " is damaged and was not loaded: " + error);
}

void Utils::Register(engine::ComponentRegistry& registry) { registry.Register<Utils>("Utils"); }

}  // namespace Core::HelperComponents

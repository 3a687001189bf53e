#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/Color.h"

namespace engine {

// How a mesh is shaded: a plain value (copy it to vary it). A renderer reads the main colour,
// the render queue (lower draws first; 2000 is opaque geometry, 3000 transparent), the enabled
// keywords (shader variants such as "GLOW") and named integer properties.
class Material {
 public:
  static constexpr int kOpaqueQueue = 2000;
  static constexpr int kTransparentQueue = 3000;

  Material() = default;
  explicit Material(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  Color MainColor() const { return mainColor_; }
  void SetMainColor(Color color) { mainColor_ = color; }
  int RenderQueue() const { return renderQueue_; }
  void SetRenderQueue(int queue) { renderQueue_ = queue; }

  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;
  // Enabled keywords, sorted.
  const std::vector<std::string>& Keywords() const { return keywords_; }

  void SetInt(std::string_view property, int value);
  bool HasInt(std::string_view property) const;
  // `fallback` when the property was never set.
  int GetInt(std::string_view property, int fallback = 0) const;

  bool operator==(const Material&) const = default;

 private:
  std::string name_;
  Color mainColor_ = Color::White();
  int renderQueue_ = kOpaqueQueue;
  std::vector<std::string> keywords_;
  std::map<std::string, int, std::less<>> ints_;
};

}  // namespace engine

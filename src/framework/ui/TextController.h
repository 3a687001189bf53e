#pragma once

#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITextMesh.h"

namespace engine {
class ComponentRegistry;
}

namespace Core::UI {

// Writes a value as text into the text display on its own object, framed by a fixed prefix and
// suffix. The display is looked up once (on the first write or an explicit Initialize): a
// plain UI text first, then a world text mesh, then a UI text mesh. A display destroyed since
// the look-up is skipped at the next write.
class TextController : public engine::Component {
 public:
  std::string prefix;
  std::string suffix;

  void Initialize();
  virtual void UpdateText(std::string text);
  // The plain decimal form of an amount (no grouping, a leading minus when negative).
  void UpdateText(int amount) { UpdateText(std::to_string(amount)); }
  // What the display it writes to shows now (before the first write, the display it would
  // pick); nothing when the object carries no text display.
  std::optional<std::string> ShownText() const;

  static void Register(engine::ComponentRegistry& registry);

 private:
  engine::Ref<engine::TextMesh> _textMesh;
  engine::Ref<engine::UITextMesh> _textMeshUI;
  engine::Ref<engine::Text> _textUI;
  bool _initialized = false;
};

}  // namespace Core::UI

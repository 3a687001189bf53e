/*
 * Writes a framed string into whichever of three kinds of text component the object carries, and
 * reads it back. The look-up runs once and its results are kept, so writing and reading go through
 * the same order of choice: Text, then TextMesh, then UITextMesh.
 */
#include "framework/ui/TextController.h"

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/registry/ComponentRegistry.h"

namespace Core::UI {

// The flag is set even when nothing was found, so a text component added to the object afterwards
// is not picked up.
void TextController::Initialize() {
  if (_initialized) return;
  _textUI = gameObject().GetComponent<engine::Text>();
  _textMesh = gameObject().GetComponent<engine::TextMesh>();
  _textMeshUI = gameObject().GetComponent<engine::UITextMesh>();
  _initialized = true;
  if (!_textUI && !_textMesh && !_textMeshUI) engine::Log::Error("There is no text component attached to this object");
}

void TextController::UpdateText(std::string text) {
  if (!_initialized) Initialize();
  std::string framed = prefix + text + suffix;
  if (_textUI)
    _textUI->SetText(std::move(framed));
  else if (_textMesh)
    _textMesh->SetText(std::move(framed));
  else if (_textMeshUI)
    _textMeshUI->SetText(std::move(framed));
  else
    engine::Log::Error("There are no any text component on this object!");
}

// Being const it cannot run Initialize, so before the look-up it queries the object afresh and
// keeps nothing.
std::optional<std::string> TextController::ShownText() const {
  const engine::GameObject& object = gameObject();
  const engine::Text* plain = _initialized ? _textUI.Get() : object.GetComponent<engine::Text>();
  const engine::TextMesh* world = _initialized ? _textMesh.Get() : object.GetComponent<engine::TextMesh>();
  const engine::UITextMesh* ui = _initialized ? _textMeshUI.Get() : object.GetComponent<engine::UITextMesh>();
  if (plain) return plain->GetText();
  if (world) return world->GetText();
  if (ui) return ui->RawText();
  return std::nullopt;
}

void TextController::Register(engine::ComponentRegistry& registry) {
  registry.Register<TextController>("TextController")
      .Field("prefix", &TextController::prefix)
      .Field("suffix", &TextController::suffix);
}

}  // namespace Core::UI

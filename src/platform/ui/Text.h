#pragma once

#include <string>
#include <utility>

#include "platform/render/TextAnchor.h"
#include "platform/ui/Graphic.h"

namespace engine {

// A plain UI label: the text is shown as written, in one colour.
class Text : public Graphic {
 public:
  Text() = default;

  const std::string& GetText() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  // Font size in canvas units; refuses a size that is not positive.
  float FontSize() const { return fontSize_; }
  bool SetFontSize(float size);
  const std::string& FontName() const { return fontName_; }
  void SetFontName(std::string name) { fontName_ = std::move(name); }
  TextAnchor Alignment() const { return alignment_; }
  void SetAlignment(TextAnchor alignment) { alignment_ = alignment; }

 private:
  std::string text_;
  std::string fontName_;
  float fontSize_ = 36;
  TextAnchor alignment_ = TextAnchor::MiddleCenter;
};

}  // namespace engine

#pragma once

#include <string>
#include <utility>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/render/TextAnchor.h"

namespace engine {

// Text placed in the world at its object's transform (floating score numbers over the board).
// The drawn height of a line is font size x character size world units.
class TextMesh : public Component {
 public:
  const std::string& GetText() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  void SetAlpha(float alpha) { color_.a = alpha; }

  int FontSize() const { return fontSize_; }
  // Refuses a size that is not positive, with an error naming it.
  bool SetFontSize(int size);
  float CharacterSize() const { return characterSize_; }
  bool SetCharacterSize(float size);
  const std::string& FontName() const { return fontName_; }
  void SetFontName(std::string name) { fontName_ = std::move(name); }

  TextAnchor Anchor() const { return anchor_; }
  void SetAnchor(TextAnchor anchor) { anchor_ = anchor; }
  TextAlignment Alignment() const { return alignment_; }
  void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  // The widest the text may be drawn, in world units at the object's scale: a longer text is
  // drawn smaller so that it fits. 0: no limit.
  float MaxWidth() const { return maxWidth_; }
  void SetMaxWidth(float width) { maxWidth_ = width > 0 ? width : 0; }
  // A contour drawn round the letters for contrast on any background; a clear colour draws none.
  Color OutlineColor() const { return outlineColor_; }
  void SetOutlineColor(Color color) { outlineColor_ = color; }

 private:
  std::string text_;
  std::string fontName_;
  Color color_ = Color::White();
  int fontSize_ = 32;
  float characterSize_ = 0.05f;
  TextAnchor anchor_ = TextAnchor::MiddleCenter;
  TextAlignment alignment_ = TextAlignment::Center;
  int sortingOrder_ = 0;
  float maxWidth_ = 0;
  Color outlineColor_{0, 0, 0, 0};
};

}  // namespace engine

#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/render/TextAnchor.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"

namespace engine {

// A UI label with colour markup (see RichText): the raw text as authored, and the coloured
// runs a renderer draws. The runs are parsed when the text changes, not every frame, into the
// storage of the last ones. Runs with
// no colour of their own take this element's colour at draw time (RunColor), so recolouring
// the label keeps the marked-up words as they are.
class UITextMesh : public Graphic {
 public:
  UITextMesh() = default;

  const std::string& RawText() const { return rawText_; }
  void SetText(std::string rawText);
  // Whether tags are read; when off the raw text is shown as written.
  bool RichTextEnabled() const { return richText_; }
  void SetRichTextEnabled(bool enabled);

  const std::vector<TextRun>& Runs() const { return runs_; }
  // The text as shown (tags removed when rich text is on).
  std::string PlainText() const;
  Color RunColor(const TextRun& run) const { return run.color.value_or(GetColor()); }

  float FontSize() const { return fontSize_; }
  bool SetFontSize(float size);
  const std::string& FontName() const { return fontName_; }
  void SetFontName(std::string name) { fontName_ = std::move(name); }
  TextAnchor Alignment() const { return alignment_; }
  void SetAlignment(TextAnchor alignment) { alignment_ = alignment; }

 private:
  void Reparse();

  std::string rawText_;
  std::vector<TextRun> runs_;
  std::string fontName_;
  float fontSize_ = 36;
  TextAnchor alignment_ = TextAnchor::MiddleCenter;
  bool richText_ = true;
};

}  // namespace engine

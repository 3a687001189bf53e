#include "platform/ui/UITextMesh.h"

#include <cmath>
#include <string>

#include "platform/log/Log.h"

namespace engine {

void UITextMesh::SetText(std::string rawText) {
  rawText_ = std::move(rawText);
  Reparse();
}

void UITextMesh::SetRichTextEnabled(bool enabled) {
  if (richText_ == enabled) return;
  richText_ = enabled;
  Reparse();
}

std::string UITextMesh::PlainText() const {
  std::string plain;
  for (const TextRun& run : runs_) plain += run.text;
  return plain;
}

bool UITextMesh::SetFontSize(float size) {
  if (!(size > 0) || !std::isfinite(size)) {
    Log::Error("UITextMesh::SetFontSize: the font size must be positive, got " +
               std::to_string(size));
    return false;
  }
  fontSize_ = size;
  return true;
}

void UITextMesh::Reparse() {
  if (richText_) {
    runs_ = RichText::Parse(rawText_);
    return;
  }
  runs_.clear();
  if (!rawText_.empty()) runs_.push_back({rawText_, std::nullopt});
}

}  // namespace engine

#include "platform/ui/UITextMesh.h"

#include <cmath>
#include <string>

#include "platform/log/Log.h"

namespace engine {

void UITextMesh::SetText(std::string rawText) {
  if (rawText == rawText_) return;  // the same text: the runs stand as they are
  rawText_.swap(rawText);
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
  // Into the runs' own storage: a label changing to a text of the same shape allocates nothing.
  if (richText_) {
    RichText::Parse(rawText_, runs_);
    return;
  }
  runs_.resize(rawText_.empty() ? 0 : 1);
  if (rawText_.empty()) return;
  runs_.front().text.assign(rawText_);
  runs_.front().color.reset();
}

}  // namespace engine

/*
 * Maps an image name to a drawing call, a width-to-height ratio or a texture region. The three
 * methods must agree on the built-in names: each tests them before asking the library, so a
 * built-in name never causes a file lookup or a warning, and a picture file of the same name is
 * never shown.
 */
#include "platform/render/ImagePainter.h"

#include <algorithm>
#include <utility>

#include "platform/render/ImageLibrary.h"
#include "platform/render/ShapePainter.h"
#include "platform/render/TextPainter.h"

namespace engine {

namespace {
constexpr float kRoundedCorner = 0.25f;  // of the shorter side, for "rounded" and unknown images
// The same character as UTF-8 text and as a code point; DrawGlyph is given both, so they change
// together.
constexpr std::string_view kInfinity = "\xE2\x88\x9E";
constexpr std::uint32_t kInfinityCodepoint = 0x221E;

// Half sizes of 20 and 8 give 16, hence a corner radius of 4 for "rounded" and 8 for "pill".
float ShorterSide(const Placement& at) { return 2 * std::min(at.halfWidth, at.halfHeight); }
}  // namespace

ImagePainter::ImagePainter(ShapePainter& shapes, TextPainter& text, ImageLibrary& library)
    : shapes_(&shapes), text_(&text), library_(&library) {}

void ImagePainter::Draw(std::string_view name, const Placement& at, SDL_Color color, bool flipX) {
  if (name.empty()) return shapes_->Rect(at, color);
  if (name == "rounded") return shapes_->RoundedRect(at, kRoundedCorner * ShorterSide(at), color);
  if (name == "circle") return shapes_->Ellipse(at, color);
  if (name == "pill") return shapes_->RoundedRect(at, ShorterSide(at) / 2, color);
  if (name == "infinite") {
    text_->DrawGlyph(kInfinity, kInfinityCodepoint, at, color, flipX);
    return;
  }
  if (const ImageLibrary::Image* image = library_->Find(name)) {
    AtlasRegion whole{0, 0, 1, 1, 1};
    // Swapping the left and right texture edges mirrors the picture without moving its rectangle.
    if (flipX) std::swap(whole.u0, whole.u1);
    return shapes_->Textured(image->texture, at, whole, color);
  }
  shapes_->RoundedRect(at, kRoundedCorner * ShorterSide(at), color);
}

float ImagePainter::NaturalAspect(std::string_view name) {
  if (name == "circle") return 1;
  if (name.empty() || name == "rounded" || name == "pill" || name == "infinite") return 0;
  const ImageLibrary::Image* image = library_->Find(name);
  // A missing picture is drawn as a rounded rectangle that fits any size, so it also answers 0.
  return image && image->height > 0 ? static_cast<float>(image->width) / static_cast<float>(image->height) : 0;
}

ImagePainter::Source ImagePainter::SourceOf(std::string_view name) {
  if (name == "circle") return {shapes_->AtlasTexture(), shapes_->Atlas().Disc(256).Content()};
  if (!name.empty() && name != "rounded" && name != "pill" && name != "infinite")
    if (const ImageLibrary::Image* image = library_->Find(name)) return {image->texture, {0, 0, 1, 1, 1}};
  return {shapes_->AtlasTexture(), shapes_->Atlas().White()};
}

}  // namespace engine

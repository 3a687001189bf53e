#include "platform/render/TextPainter.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/render/FontLibrary.h"
#include "platform/render/GeometryBatch.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/ShapePainter.h"

namespace engine {

namespace {

constexpr int kLargestPixelSize = 512;  // larger texts are drawn at this size, scaled up
constexpr int kReferenceSize = 100;     // glyph metrics are measured at this size, then scaled

// 0, 0.5 or 1: how far along the block a point of this column sits.
float ColumnFraction(TextAnchor anchor) { return static_cast<float>(static_cast<int>(anchor) % 3) / 2; }
float RowFraction(TextAnchor anchor) { return static_cast<float>(static_cast<int>(anchor) / 3) / 2; }
float AlignmentFraction(TextAlignment alignment) { return static_cast<float>(static_cast<int>(alignment)) / 2; }

float Degrees(float radians) { return radians * 180 / std::numbers::pi_v<float>; }

}  // namespace

TextPainter::TextPainter(SDL_Renderer* renderer, FontLibrary& fonts, TextTextureCache& cache, GeometryBatch& batch)
    : renderer_(renderer), fonts_(&fonts), cache_(&cache), batch_(&batch) {}

void TextPainter::BeginFrame(std::uint64_t frame, RenderStats& stats) {
  frame_ = frame;
  stats_ = &stats;
}

float TextPainter::LineSkip(std::string_view fontName, int pixelSize) {
  TTF_Font* font = fonts_->Get(fontName, std::clamp(pixelSize, 1, kLargestPixelSize), frame_);
  return font ? static_cast<float>(TTF_FontLineSkip(font)) : 0;
}

bool TextPainter::Draw(std::span<const TextRunView> runs, const TextBlockStyle& style, SDL_FPoint pivot,
                       float angle) {
  if (style.pixelSize < 1 || style.pixelSize > kLargestTextPixels) return false;
  TextBlockStyle fitted = style;
  if (style.pixelSize > kLargestPixelSize) {
    const float grow = static_cast<float>(style.pixelSize) / kLargestPixelSize;
    fitted.pixelSize = kLargestPixelSize;
    fitted.scaleX *= grow;
    fitted.scaleY *= grow;
  }
  TTF_Font* font = fonts_->Get(fitted.fontName, fitted.pixelSize, frame_);
  if (!font) return false;
  Layout(runs, fitted, font);
  if (segments_.empty()) return false;
  ShrinkToFit(runs, fitted, font);

  const float blockWidth = *std::max_element(lineWidths_.begin(), lineWidths_.end());
  const float blockHeight = static_cast<float>(lineWidths_.size()) * fitted.lineStep;
  if (!(blockWidth <= kLargestTextPixels && blockHeight <= kLargestTextPixels)) return false;
  const float blockLeft = -blockWidth * ColumnFraction(fitted.anchor);
  const float blockTop = -blockHeight * RowFraction(fitted.anchor);
  for (const Segment& segment : segments_) {
    if (!segment.visible) continue;
    const float lineWidth = lineWidths_[static_cast<std::size_t>(segment.line)];
    const float width = static_cast<float>(segment.entry->width) * fitted.scaleX;
    const float height = static_cast<float>(segment.entry->height) * fitted.scaleY;
    const float x = blockLeft + (blockWidth - lineWidth) * AlignmentFraction(fitted.alignment) + segment.x;
    // The line's picture is centred on its slot (the font's height may differ from the step).
    const float y = blockTop + static_cast<float>(segment.line) * fitted.lineStep + (fitted.lineStep - height) / 2;
    if (fitted.outline.a > 0) DrawOutline(*segment.entry, {pivot.x + x, pivot.y + y, width, height}, pivot, angle, fitted);
    Copy(*segment.entry, {pivot.x + x, pivot.y + y, width, height}, pivot, angle, segment.color, SDL_FLIP_NONE);
  }
  return true;
}

void TextPainter::ShrinkToFit(std::span<const TextRunView> runs, TextBlockStyle& style, TTF_Font* font) {
  if (style.maxWidth <= 0) return;
  const float blockWidth = *std::max_element(lineWidths_.begin(), lineWidths_.end());
  if (blockWidth <= style.maxWidth) return;
  const float shrink = style.maxWidth / blockWidth;
  style.scaleX *= shrink;
  style.scaleY *= shrink;
  style.lineStep *= shrink;
  Layout(runs, style, font);
}

void TextPainter::DrawOutline(const TextTextureCache::Entry& entry, const SDL_FRect& where, SDL_FPoint pivot,
                              float angle, const TextBlockStyle& style) {
  // Eight copies a little off the letters' place, in the outline colour, under the letters.
  const float step = std::max(1.0f, where.h / 16);
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) {
      if (dx == 0 && dy == 0) continue;
      const SDL_FRect shifted{where.x + dx * step, where.y + dy * step, where.w, where.h};
      Copy(entry, shifted, {pivot.x + dx * step, pivot.y + dy * step}, angle, style.outline, SDL_FLIP_NONE);
    }
}

// A block too large to draw leaves no segments.
void TextPainter::Layout(std::span<const TextRunView> runs, const TextBlockStyle& style, TTF_Font* font) {
  segments_.clear();
  lineWidths_.assign(1, 0.0f);
  layoutArea_ = 0;
  for (const TextRunView& run : runs) {
    std::string_view rest = run.text;
    for (std::size_t end = rest.find('\n'); end != std::string_view::npos; end = rest.find('\n')) {
      if (!AddPiece(rest.substr(0, end), run.color, style, font)) {
        segments_.clear();
        return;
      }
      lineWidths_.push_back(0);
      rest.remove_prefix(end + 1);
    }
    if (!AddPiece(rest, run.color, style, font)) {
      segments_.clear();
      return;
    }
  }
}

bool TextPainter::AddPiece(std::string_view piece, SDL_Color color, const TextBlockStyle& style, TTF_Font* font) {
  const TextTextureCache::Entry* entry = cache_->Get(font, style.fontName, style.pixelSize, piece, frame_);
  if (!entry) return true;
  layoutArea_ += static_cast<double>(entry->width) * entry->height;
  if (layoutArea_ > kLargestBlockArea) return false;
  const int line = static_cast<int>(lineWidths_.size()) - 1;
  const bool visible = piece.find_first_not_of(" \t") != std::string_view::npos;
  segments_.push_back({entry, color, line, lineWidths_.back(), visible});
  lineWidths_.back() += static_cast<float>(entry->width) * style.scaleX;
  return true;
}

bool TextPainter::DrawGlyph(std::string_view utf8, std::uint32_t codepoint, const Placement& box, SDL_Color color,
                            bool flipX) {
  TTF_Font* reference = fonts_->Get(FontLibrary::kDefaultFont, kReferenceSize, frame_);
  int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
  if (!reference || TTF_GlyphMetrics32(reference, codepoint, &minX, &maxX, &minY, &maxY, &advance) != 0 ||
      maxX <= minX || maxY <= minY)
    return false;
  const float perPixelW = static_cast<float>(maxX - minX) / kReferenceSize;
  const float perPixelH = static_cast<float>(maxY - minY) / kReferenceSize;
  const float fit = std::min(2 * box.halfWidth / perPixelW, 2 * box.halfHeight / perPixelH);
  const int size = std::clamp(static_cast<int>(std::floor(fit)), 1, kLargestPixelSize);
  TTF_Font* font = fonts_->Get(FontLibrary::kDefaultFont, size, frame_);
  if (!font || TTF_GlyphMetrics32(font, codepoint, &minX, &maxX, &minY, &maxY, &advance) != 0) return false;
  const TextTextureCache::Entry* entry = cache_->Get(font, FontLibrary::kDefaultFont, size, utf8, frame_);
  if (!entry) return false;
  // The ink's centre in the picture: x from the pen start, y down from the top (the baseline
  // is the font's ascent below it). A mirrored picture has it mirrored too.
  float inkX = static_cast<float>(minX + maxX) / 2;
  const float inkY = static_cast<float>(TTF_FontAscent(font)) - static_cast<float>(minY + maxY) / 2;
  if (flipX) inkX = static_cast<float>(entry->width) - inkX;
  const SDL_FRect where{box.centre.x - inkX, box.centre.y - inkY, static_cast<float>(entry->width),
                        static_cast<float>(entry->height)};
  Copy(*entry, where, box.centre, box.angle, color, flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
  return true;
}

// An upright copy drawing straight takes the picture SDL's software renderer would blend: the
// place in whole pixels as it truncates it, the picture itself when the size is its own, else
// stretched as SDL stretches it (kept with the entry, so a text that keeps its size stretches
// once). A stretched copy that the picture's edge or the clip would cut goes to SDL, which
// samples a cut copy differently.
bool TextPainter::CopyStraight(const TextTextureCache::Entry& entry, const SDL_FRect& where, SDL_Color color) {
  if (!batch_->DrawsStraight() || !entry.picture) return false;
  const SDL_Rect to{static_cast<int>(where.x), static_cast<int>(where.y), static_cast<int>(where.w),
                    static_cast<int>(where.h)};
  const bool ownSize = to.w == entry.width && to.h == entry.height;
  if (!ownSize && !batch_->ShowsWhole(to)) return false;
  const SDL_Surface* picture = TextTextureCache::PictureAt(entry, to.w, to.h);
  if (!picture) return false;
  const SurfaceBlitter::Source texels{static_cast<const std::uint32_t*>(picture->pixels), picture->pitch / 4, 0};
  return batch_->BlendStraight(texels, {0, 0}, to, color);
}

void TextPainter::Copy(const TextTextureCache::Entry& entry, const SDL_FRect& where, SDL_FPoint pivot, float angle,
                       SDL_Color color, SDL_RendererFlip flip) {
  if (stats_) ++stats_->copyCalls;
  if (angle == 0 && flip == SDL_FLIP_NONE && CopyStraight(entry, where, color)) return;
  batch_->Flush();
  SDL_SetTextureColorMod(entry.texture, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(entry.texture, color.a);
  if (angle == 0 && flip == SDL_FLIP_NONE) {
    SDL_RenderCopyF(renderer_, entry.texture, nullptr, &where);
  } else {
    const SDL_FPoint centre{pivot.x - where.x, pivot.y - where.y};
    SDL_RenderCopyExF(renderer_, entry.texture, nullptr, &where, Degrees(angle), &centre, flip);
  }
  batch_->NoteSdlDrawing();
}

}  // namespace engine

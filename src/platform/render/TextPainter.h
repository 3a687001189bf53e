#pragma once

#include <SDL.h>

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/render/TextAnchor.h"
#include "platform/render/TextTextureCache.h"

namespace engine {

class FontLibrary;
class GeometryBatch;
struct Placement;
struct RenderStats;

// A stretch of text in one colour, pointing into text owned by the component being drawn.
struct TextRunView {
  std::string_view text;
  SDL_Color color;
};

// How a block of text is set: the font and the pixel size it is drawn at, the scale from the
// drawn picture to the screen, the distance between line tops on screen, which point of the
// block sits at the pivot and how its lines line up.
struct TextBlockStyle {
  std::string_view fontName;  // "" for the default font
  int pixelSize = 0;
  float scaleX = 1;
  float scaleY = 1;
  float lineStep = 0;
  TextAnchor anchor = TextAnchor::MiddleCenter;
  TextAlignment alignment = TextAlignment::Center;
  float maxWidth = 0;              // on screen; a wider block is drawn smaller to fit. 0: no limit
  SDL_Color outline{0, 0, 0, 0};   // drawn round the letters when not clear
};

// Draws text: runs are cut into lines at '\n', each piece drawn from the text cache as one
// texture copy tinted by its run's colour, runs of a line side by side. Before each copy the
// shape batch is flushed, so the drawing order holds. Borrows everything from the SceneRenderer.
class TextPainter {
 public:
  // Text lines taller than this many pixels, and blocks wider or taller, are not drawn: no
  // screen shows them, and a software renderer allocates a copy's whole size (a font size of
  // 100000 once asked for tens of gigabytes).
  static constexpr float kLargestTextPixels = 16384;
  // A block whose line pictures add up to more pixels than this (thirty-odd screens) is not
  // drawn either, and its layout stops there: tens of thousands of lines would otherwise each
  // be drawn and kept as a picture first, and be refused for their height only afterwards.
  static constexpr double kLargestBlockArea = 16.0 * 1024 * 1024;

  TextPainter(SDL_Renderer* renderer, FontLibrary& fonts, TextTextureCache& cache, GeometryBatch& batch);

  void BeginFrame(std::uint64_t frame, RenderStats& stats);
  // The block's anchor point at `pivot` (pixels, y down), turned by `angle` (radians,
  // clockwise on screen) about it. Returns whether anything was drawn.
  bool Draw(std::span<const TextRunView> runs, const TextBlockStyle& style, SDL_FPoint pivot, float angle);
  // The font's own distance between lines at `pixelSize` (UI text); 0 when it is missing.
  float LineSkip(std::string_view fontName, int pixelSize);
  // One glyph (given as UTF-8 and as its code point) of the default font, as large as fits in
  // `box` and centred on it by its ink, not its advance box.
  bool DrawGlyph(std::string_view utf8, std::uint32_t codepoint, const Placement& box, SDL_Color color, bool flipX);

 private:
  struct Segment {
    const TextTextureCache::Entry* entry;
    SDL_Color color;
    int line;
    float x;       // from the start of its line, on screen
    bool visible;  // false for blanks, which only take room
  };
  void Layout(std::span<const TextRunView> runs, const TextBlockStyle& style, TTF_Font* font);
  // Scales the style down and lays the runs out again when the block is wider than maxWidth.
  void ShrinkToFit(std::span<const TextRunView> runs, TextBlockStyle& style, TTF_Font* font);
  void DrawOutline(const TextTextureCache::Entry& entry, const SDL_FRect& where, SDL_FPoint pivot, float angle,
                   const TextBlockStyle& style);
  // False once the block's pictures pass kLargestBlockArea.
  bool AddPiece(std::string_view piece, SDL_Color color, const TextBlockStyle& style, TTF_Font* font);
  void Copy(const TextTextureCache::Entry& entry, const SDL_FRect& where, SDL_FPoint pivot, float angle,
            SDL_Color color, SDL_RendererFlip flip);
  // The copy blended by our own code into the picture; false when it must go to SDL.
  bool CopyStraight(const TextTextureCache::Entry& entry, const SDL_FRect& where, SDL_Color color);

  SDL_Renderer* renderer_;
  FontLibrary* fonts_;
  TextTextureCache* cache_;
  GeometryBatch* batch_;
  RenderStats* stats_ = nullptr;
  std::uint64_t frame_ = 0;
  std::vector<Segment> segments_;   // reused by every layout
  std::vector<float> lineWidths_;   // on screen
  double layoutArea_ = 0;           // pixels of the pictures laid out so far
};

}  // namespace engine

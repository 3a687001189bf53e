#pragma once

#include <SDL.h>

#include <string_view>

#include "platform/render/ShapeAtlas.h"

namespace engine {

class ImageLibrary;
class ShapePainter;
class TextPainter;
struct Placement;

// Draws an image by name, for sprites and UI images alike. Built-in names come first:
//   ""          a plain rectangle;   "rounded"  corners of a quarter of the shorter side;
//   "circle"    a disc;              "pill"     fully rounded ends;
//   "infinite"  the glyph U+221E of the default font;
// then pictures of the image library; any other name is drawn as a tinted rounded rectangle
// (the library has warned about it once). Borrows the painters and the library.
class ImagePainter {
 public:
  // What a partial drawing (a radial fill) samples for an image: a texture and the part of it
  // that covers the image's rectangle.
  struct Source {
    SDL_Texture* texture = nullptr;
    AtlasRegion region;
  };

  ImagePainter(ShapePainter& shapes, TextPainter& text, ImageLibrary& library);

  void Draw(std::string_view name, const Placement& at, SDL_Color color, bool flipX);
  // Width over height of the image as made (a picture's, 1 for "circle"); 0 for shapes that
  // have none and stretch to any rectangle.
  float NaturalAspect(std::string_view name);
  // The source of a partial drawing; shapes with rounded corners are sampled as plain
  // rectangles, since a fan cannot follow their corners.
  Source SourceOf(std::string_view name);

 private:
  ShapePainter* shapes_;
  TextPainter* text_;
  ImageLibrary* library_;
};

}  // namespace engine

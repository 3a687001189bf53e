#pragma once

#include <cstdint>
#include <optional>

#include <SDL_rect.h>

#include "platform/render/SurfaceBlitter.h"
#include <unordered_map>
#include <vector>

#include "platform/render/ShapeAtlas.h"

struct SDL_Texture;

namespace engine {

// Shapes drawn ahead of time in their colour at their exact pixel size (discs, balls, boxes
// with or without rounded corners, turned in steps), and slabs of one colour, kept in the free
// rows of the shape atlas. The software renderer blends an untinted block of texels copied one
// to one several times faster than a tinted, scaled or turned one, and a board is mostly discs,
// balls, panels and notes of a few colours and sizes: a stamp lets such a shape be drawn with a
// white vertex colour and an upright quad the size of its block. It stays in the atlas, so the
// batch goes on.
//
// Slots come in two sizes. A slot is taken back, least recently used first, only when it was
// used neither this frame nor the last: when every slot is busy the caller draws the shape
// tinted instead, rather than two shapes taking a slot from each other every frame. The atlas
// owns the texture; this object writes into its stamp rows only.
class StampCache {
 public:
  enum class Kind : std::uint8_t { Disc, Ball, Coin, Box, Solid };
  static constexpr int kSmallSlot = 32;
  static constexpr int kLargeSlot = 64;
  // Turns are in steps of half a turn over this: a box looks the same turned half a turn.
  static constexpr int kTurnSteps = 64;

  // What a stamp shows, in whole pixels: a disc, ball or coin `width` across; a box `width` x
  // `height` with corners of `corner` pixels, turned clockwise by `turn` steps.
  struct Shape {
    Kind kind = Kind::Disc;
    std::uint32_t rgba = 0;
    int width = 0;
    int height = 0;
    int corner = 0;
    int turn = 0;
  };
  // A stamp's texture coordinates (its outset: the block over the shape's width) and its
  // block's side in pixels, the shape centred in it (discs and boxes with a clear pixel all round).
  struct Stamp {
    AtlasRegion region;
    int blockSize = 0;
    SDL_Point texel{0, 0};  // the block's top-left corner in the atlas, pixels
  };


  explicit StampCache(SDL_Texture* atlas);

  // The side of the block a shape needs; larger than kLargeSlot means it has no stamp.
  static int BlockSize(const Shape& shape);
  // The stamp of `shape`, painted now if it was not there; nothing when the shape is too
  // large or no slot is free.
  std::optional<Stamp> Find(const Shape& shape, std::uint64_t frame);
  // A whole large slot of one colour, for filling upright rectangles with one-to-one tiles.
  std::optional<Stamp> Slab(std::uint32_t rgba, std::uint64_t frame);
  std::size_t Count() const { return index_.size(); }
  // The stamp rows as kept in memory, the same texels as the atlas has there: what a painter
  // blending straight into a picture reads.
  SurfaceBlitter::Source Texels() const { return {mirror_.data(), ShapeAtlas::kSize, ShapeAtlas::kStampAreaTop}; }

 private:
  struct Slot {
    int x = 0, y = 0, size = 0;  // in the atlas, pixels
    std::uint64_t key = 0;
    std::uint64_t lastUsed = 0;
    bool holds = false;
  };
  static std::uint64_t KeyOf(const Shape& shape);
  std::optional<std::size_t> FreeSlot(int blockSize, std::uint64_t frame) const;
  void Paint(const Slot& slot, const Shape& shape, int blockSize);
  static Stamp StampAt(const Slot& slot, const Shape& shape, int blockSize);

  SDL_Texture* atlas_;
  std::vector<Slot> slots_;                               // small slots first
  std::unordered_map<std::uint64_t, std::size_t> index_;  // key -> slot
  std::vector<decltype(index_)::node_type> spare_;        // entries for slots not yet used
  std::vector<std::uint32_t> scratch_;                    // one large slot of pixels
  std::vector<std::uint32_t> mirror_;                     // the stamp rows, as sent to the texture
};

}  // namespace engine

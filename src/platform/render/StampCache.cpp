#include "platform/render/StampCache.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "platform/render/ShapeShading.h"

namespace engine {

namespace {

// The stamp rows: two rows of large slots, then four of small ones.
constexpr int kLargeRows = 2;
constexpr int kSmallTop = ShapeAtlas::kStampAreaTop + kLargeRows * StampCache::kLargeSlot;
constexpr int kSmallRows = (ShapeAtlas::kSize - kSmallTop) / StampCache::kSmallSlot;

std::uint32_t Pack(const ShapeShading::Rgba& c) {
  auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return byte(c.a) << 24 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

ShapeShading::Rgba Unpack(std::uint32_t rgba) {
  auto channel = [rgba](int shift) { return static_cast<float>((rgba >> shift) & 0xFF) / 255; };
  return {channel(24), channel(16), channel(8), channel(0)};
}

float TurnAngle(int turn) {
  return static_cast<float>(turn) * std::numbers::pi_v<float> / StampCache::kTurnSteps;
}

// The cosine and sine of every turn step, worked out once: a board's notes ask for the block
// size of a turned box thousands of times a frame.
struct Turn {
  float cos, sin;
};
const Turn& TurnOf(int turn) {
  static const auto turns = [] {
    std::array<Turn, StampCache::kTurnSteps> all{};
    for (int t = 0; t < StampCache::kTurnSteps; ++t) all[static_cast<std::size_t>(t)] = {std::cos(TurnAngle(t)), std::sin(TurnAngle(t))};
    return all;
  }();
  return turns[static_cast<std::size_t>(std::clamp(turn, 0, StampCache::kTurnSteps - 1))];
}

}  // namespace

StampCache::StampCache(SDL_Texture* atlas) : atlas_(atlas) {
  for (int row = 0; row < kSmallRows; ++row)
    for (int x = 0; x + kSmallSlot <= ShapeAtlas::kSize; x += kSmallSlot)
      slots_.push_back({x, kSmallTop + row * kSmallSlot, kSmallSlot});
  for (int row = 0; row < kLargeRows; ++row)
    for (int x = 0; x + kLargeSlot <= ShapeAtlas::kSize; x += kLargeSlot)
      slots_.push_back({x, ShapeAtlas::kStampAreaTop + row * kLargeSlot, kLargeSlot});
  scratch_.resize(static_cast<std::size_t>(kLargeSlot) * kLargeSlot);
  mirror_.resize(static_cast<std::size_t>(ShapeAtlas::kSize) * (ShapeAtlas::kSize - ShapeAtlas::kStampAreaTop));
  index_.reserve(slots_.size());
  // One index entry per slot made now, so taking a slot for the first time mid-game
  // allocates nothing either. The keys (kind bits all set) name no stamp.
  spare_.reserve(slots_.size());
  for (std::size_t i = 0; i < slots_.size(); ++i)
    spare_.push_back(index_.extract(index_.emplace(~0ull - i, i).first));
}

int StampCache::BlockSize(const Shape& shape) {
  switch (shape.kind) {
    case Kind::Solid: return kLargeSlot;
    case Kind::Disc: return shape.width + 2;  // its quarters make rounded corners, margin and all
    // A disc's edge fades out half a pixel past its radius, where the next pixel's centre lies:
    // a block of the ball's or coin's own width holds every pixel it covers, and the software
    // renderer blends fewer of them than with a clear margin.
    case Kind::Ball:
    case Kind::Coin: return shape.width;
    case Kind::Box: break;
  }
  const float c = std::abs(TurnOf(shape.turn).cos), s = std::abs(TurnOf(shape.turn).sin);
  const auto w = static_cast<float>(shape.width), h = static_cast<float>(shape.height);
  return static_cast<int>(std::ceil(std::max(w * c + h * s, w * s + h * c))) + 2;
}

std::uint64_t StampCache::KeyOf(const Shape& shape) {
  // 3 bits of kind, 7 of turn, 7 each of width and height, 6 of corner, 32 of colour.
  auto bits = [](int value, int count) { return static_cast<std::uint64_t>(value) & ((1ull << count) - 1); };
  return bits(static_cast<int>(shape.kind), 3) << 61 | bits(shape.turn, 7) << 54 | bits(shape.width, 7) << 47 |
         bits(shape.height, 7) << 40 | bits(shape.corner, 6) << 34 | shape.rgba;
}

std::optional<StampCache::Stamp> StampCache::Find(const Shape& shape, std::uint64_t frame) {
  if (!atlas_ || shape.width < 1 || (shape.kind == Kind::Box && shape.height < 1)) return std::nullopt;
  const int block = BlockSize(shape);
  if (block > kLargeSlot) return std::nullopt;
  const std::uint64_t key = KeyOf(shape);
  if (const auto found = index_.find(key); found != index_.end()) {
    Slot& slot = slots_[found->second];
    slot.lastUsed = frame;
    return StampAt(slot, shape, block);
  }
  const std::optional<std::size_t> free = FreeSlot(block, frame);
  if (!free) return std::nullopt;
  Slot& slot = slots_[*free];
  if (slot.holds) {
    // The taken-back stamp's entry is re-keyed in place: a stamp changing hands allocates nothing.
    auto entry = index_.extract(slot.key);
    entry.key() = key;
    index_.insert(std::move(entry));
  } else {
    auto entry = std::move(spare_.back());
    spare_.pop_back();
    entry.key() = key;
    entry.mapped() = *free;
    index_.insert(std::move(entry));
  }
  slot.key = key;
  slot.lastUsed = frame;
  slot.holds = true;
  Paint(slot, shape, block);
  return StampAt(slot, shape, block);
}

std::optional<StampCache::Stamp> StampCache::Slab(std::uint32_t rgba, std::uint64_t frame) {
  return Find({Kind::Solid, rgba, kLargeSlot, kLargeSlot}, frame);
}

std::optional<std::size_t> StampCache::FreeSlot(int blockSize, std::uint64_t frame) const {
  // The smallest slots that hold the block come first in the list; a larger one will do.
  std::optional<std::size_t> oldest;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    const Slot& slot = slots_[i];
    if (slot.size < blockSize) continue;
    if (oldest && slots_[*oldest].size < slot.size) break;  // a small slot was found: keep it
    if (!slot.holds) return i;
    if (slot.lastUsed + 1 < frame && (!oldest || slot.lastUsed < slots_[*oldest].lastUsed)) oldest = i;
  }
  return oldest;
}

void StampCache::Paint(const Slot& slot, const Shape& shape, int block) {
  const ShapeShading::Rgba tint = Unpack(shape.rgba);
  const float centre = static_cast<float>(block) / 2;
  const float radius = static_cast<float>(shape.width) / 2;
  const float c = TurnOf(shape.turn).cos, s = TurnOf(shape.turn).sin;
  const float halfW = static_cast<float>(shape.width) / 2, halfH = static_cast<float>(shape.height) / 2;
  for (int y = 0; y < block; ++y) {
    for (int x = 0; x < block; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - centre, dy = static_cast<float>(y) + 0.5f - centre;
      ShapeShading::Rgba pixel = tint;
      switch (shape.kind) {
        case Kind::Ball: pixel = ShapeShading::BallPixel(dx, dy, radius, tint); break;
        case Kind::Disc: pixel.a *= ShapeShading::DiscCoverage(dx, dy, radius); break;
        case Kind::Coin: pixel = ShapeShading::CoinPixel(dx, dy, radius, tint); break;
        case Kind::Box:  // the pixel turned back into the box's own frame
          pixel.a *= ShapeShading::BoxCoverage(dx * c + dy * s, -dx * s + dy * c, halfW, halfH,
                                               static_cast<float>(shape.corner));
          break;
        case Kind::Solid: break;
      }
      scratch_[static_cast<std::size_t>(y * block + x)] = Pack(pixel);
    }
  }
  const SDL_Rect area{slot.x, slot.y, block, block};
  SDL_UpdateTexture(atlas_, &area, scratch_.data(), block * 4);
  for (int y = 0; y < block; ++y)
    std::copy_n(scratch_.begin() + y * block, block,
                mirror_.begin() + (slot.y - ShapeAtlas::kStampAreaTop + y) * ShapeAtlas::kSize + slot.x);
}

StampCache::Stamp StampCache::StampAt(const Slot& slot, const Shape& shape, int blockSize) {
  constexpr float atlas = ShapeAtlas::kSize;
  const auto x = static_cast<float>(slot.x), y = static_cast<float>(slot.y), block = static_cast<float>(blockSize);
  const float outset = block / static_cast<float>(std::max(shape.width, 1));
  return {{x / atlas, y / atlas, (x + block) / atlas, (y + block) / atlas, outset}, blockSize, {slot.x, slot.y}};
}

}  // namespace engine

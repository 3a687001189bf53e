/*
 * Blends blocks of straight-alpha ARGB pixels one to one into a surface held in memory. SetTarget
 * comes first and resets the clip; Blend then cuts each block to the bounds and passes it on row
 * by row. With SSE2 a row goes four pixels at a time and the remainder singly, otherwise singly
 * throughout. Both paths must round alike, or a pixel's colour would depend on its place in the
 * row.
 */
#include "platform/render/SurfaceBlitter.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// x / 255 rounded, for x up to 255 * 255, in each 16-bit lane of a pair packed in one word.
constexpr std::uint32_t DivideLanes(std::uint32_t x, std::uint32_t mask) {
  // The caller has already added the rounding 128 to each lane. The mask keeps red's low bits from
  // falling into blue's lane.
  return ((x + ((x >> 8) & mask)) >> 8) & mask;
}

constexpr std::uint32_t Divide255(std::uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

// Source pixel `s` (its alpha in 1..254) over `d`; red and blue go together in one word.
std::uint32_t Over(std::uint32_t s, std::uint32_t d) {
  const std::uint32_t a = s >> 24, keep = 255 - a;
  // The weights a and keep add up to 255, so a lane reaches at most 255 * 255 + 128 = 65153 and
  // blue never carries into red. For example, 255 at alpha 128 over 0 gives 128.
  const std::uint32_t rb = DivideLanes((s & 0xFF00FFu) * a + (d & 0xFF00FFu) * keep + 0x800080u, 0xFF00FFu);
  const std::uint32_t g = DivideLanes((s & 0xFF00u) * a + (d & 0xFF00u) * keep + 0x8000u, 0xFF00u);
  const std::uint32_t alpha = a + Divide255((d >> 24) * keep);
  return alpha << 24 | rb | g;
}

std::uint32_t Tinted(std::uint32_t s, SDL_Color tint) {
  auto channel = [s](int shift, Uint8 by) { return Divide255(((s >> shift) & 0xFFu) * by) << shift; };
  return channel(24, tint.a) | channel(16, tint.r) | channel(8, tint.g) | channel(0, tint.b);
}

#if defined(__SSE2__)
// Four pixels at once, two to a register of 16-bit channels: the same sums as Over and Tinted.
__m128i Divide255Lanes(__m128i x) {
  const __m128i t = _mm_add_epi16(x, _mm_set1_epi16(128));
  // Sums here pass 32767, so the shifts must be the logical ones, which treat lanes as unsigned.
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// `s` over `d`, two pixels in 16-bit channels. The alpha channel blends a source of 255: its
// sum is then exactly the source alpha plus the destination's share.
__m128i OverLanes(__m128i s, __m128i d) {
  // Copies each pixel's alpha, its highest lane, over all four of its lanes.
  const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
  const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
  const __m128i source = _mm_or_si128(s, _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0));
  return Divide255Lanes(_mm_add_epi16(_mm_mullo_epi16(source, alpha), _mm_mullo_epi16(d, keep)));
}

void BlendFour(const std::uint32_t* from, std::uint32_t* to, const __m128i* tint) {
  __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
  const __m128i zero = _mm_setzero_si128();
  __m128i sLow = _mm_unpacklo_epi8(s, zero), sHigh = _mm_unpackhi_epi8(s, zero);
  if (tint) {
    sLow = Divide255Lanes(_mm_mullo_epi16(sLow, *tint));
    sHigh = Divide255Lanes(_mm_mullo_epi16(sHigh, *tint));
    // The tests and the direct store below need the tinted pixels, not the loaded ones.
    s = _mm_packus_epi16(sLow, sHigh);
  }
  const __m128i alphas = _mm_srli_epi32(s, 24);
  const int clear = _mm_movemask_epi8(_mm_cmpeq_epi32(alphas, zero));
  if (clear == 0xFFFF) return;
  // Four opaque pixels replace the destination without reading it. A mixed group goes through the
  // full sum, which still leaves the destination as it was at alpha 0 and gives the source at 255,
  // as BlendOne does.
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(alphas, _mm_set1_epi32(255))) == 0xFFFF) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), s);
    return;
  }
  const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to));
  const __m128i low = OverLanes(sLow, _mm_unpacklo_epi8(d, zero));
  const __m128i high = OverLanes(sHigh, _mm_unpackhi_epi8(d, zero));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_packus_epi16(low, high));
}
#endif

void BlendOne(std::uint32_t s, std::uint32_t& d) {
  const std::uint32_t a = s >> 24;
  if (a == 255) d = s;
  else if (a != 0) d = Over(s, d);
}

void BlendRow(const std::uint32_t* from, std::uint32_t* to, int count, const SDL_Color* tint) {
  int x = 0;
#if defined(__SSE2__)
  // _mm_set_epi16 takes the highest lane first, so this order matches the unpacked ARGB pixels.
  const __m128i lanes = tint ? _mm_set_epi16(tint->a, tint->r, tint->g, tint->b, tint->a, tint->r, tint->g, tint->b)
                             : _mm_setzero_si128();
  for (; x + 4 <= count; x += 4) BlendFour(from + x, to + x, tint ? &lanes : nullptr);
#endif
  // Finishes what the groups of four left: of 10 pixels, the last two.
  for (; x < count; ++x) BlendOne(tint ? Tinted(from[x], *tint) : from[x], to[x]);
}

}  // namespace

void SurfaceBlitter::SetTarget(SDL_Surface* surface) {
  // The blending assumes this channel order, so any other format leaves no target and Blend then
  // draws nothing.
  target_ = surface && surface->format->format == SDL_PIXELFORMAT_ARGB8888 ? surface : nullptr;
  SetClip(nullptr);
}

void SurfaceBlitter::SetClip(const SDL_Rect* clip) {
  bounds_ = target_ ? SDL_Rect{0, 0, target_->w, target_->h} : SDL_Rect{0, 0, 0, 0};
  // The clip can only shrink the surface's own area, which keeps writes inside it; no overlap
  // leaves empty bounds.
  if (clip && !SDL_IntersectRect(&bounds_, clip, &bounds_)) bounds_ = {0, 0, 0, 0};
}

void SurfaceBlitter::Blend(const Source& source, SDL_Point from, const SDL_Rect& to, SDL_Color tint) {
  if (!target_ || !source.pixels) return;
  SDL_Rect shown{};
  if (!SDL_IntersectRect(&to, &bounds_, &shown)) return;
  const bool untinted = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
  if (tint.a == 0) return;
  // Skips the source columns cut off on the left: with from.x 32, to.x -5 and bounds starting at
  // 0, reading starts at 37. Only the destination is clipped, so the caller must keep the block
  // inside the source.
  const int sx = from.x + shown.x - to.x;
  for (int y = shown.y; y < shown.y + shown.h; ++y) {
    // source.pixels begins at row source.top, hence the subtraction. The source pitch counts
    // pixels, the surface's counts bytes.
    const std::uint32_t* row = source.pixels + static_cast<std::ptrdiff_t>(from.y - source.top + y - to.y) * source.pitch + sx;
    auto* out = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(target_->pixels) + y * target_->pitch) + shown.x;
    BlendRow(row, out, shown.w, untinted ? nullptr : &tint);
  }
}

}  // namespace engine

#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

// Pictures of text lines, drawn once in white by SDL_ttf and kept as textures, keyed by font,
// pixel size and text; drawing tints them (texture colour and alpha). Counters change their
// text often, so entries unused for a while are dropped. Looking up an existing entry
// allocates nothing, and neither does adding one once warm: it takes a dropped entry's room, or
// at the most entries the room of the one used least recently (never one used this frame). When asked (a software renderer), each entry also keeps its picture in
// memory, and the picture stretched to the last other size it was asked at, for a painter that
// blends text straight into the renderer's picture. Owns the textures and pictures; the renderer must outlive this cache.
class TextTextureCache {
 public:
  struct Entry {
    SDL_Texture* texture = nullptr;  // null when SDL_ttf could not draw the text
    int width = 0;
    int height = 0;
    std::uint64_t lastUsed = 0;
    SDL_Surface* picture = nullptr;  // the same texels in memory (ARGB8888), or null
    // The picture stretched as SDL's software renderer stretches a copy: made on demand, so it
    // changes in an entry the caller holds as const.
    mutable SDL_Surface* stretched = nullptr;
  };

  // `keepPictures`: keep each entry's picture in memory too (see above).
  explicit TextTextureCache(SDL_Renderer* renderer, bool keepPictures = false);
  ~TextTextureCache();
  TextTextureCache(const TextTextureCache&) = delete;
  TextTextureCache& operator=(const TextTextureCache&) = delete;

  // The picture of `text` in `font` (opened at `pixelSize` from the file `fontName`); nullptr
  // for an empty text or one that could not be drawn (reported once).
  const Entry* Get(TTF_Font* font, std::string_view fontName, int pixelSize, std::string_view text,
                   std::uint64_t frame);
  // The entry's picture at `width` x `height` pixels (the one kept, or stretched linearly to
  // that size and kept until another size is asked for); null when there is none.
  static const SDL_Surface* PictureAt(const Entry& entry, int width, int height);
  // Drops the entries not used in the last `maxAge` frames.
  void DropUnused(std::uint64_t frame, std::uint64_t maxAge);
  std::size_t Count() const { return entries_.size(); }
  // How many entries fit in the room made up front.
  static constexpr std::size_t Room() { return kSpareEntries; }

 private:
  struct Key {
    std::string font;
    int pixelSize = 0;
    std::string text;
  };
  struct KeyView {
    std::string_view font;
    int pixelSize = 0;
    std::string_view text;
  };
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(const KeyView& k) const;
    std::size_t operator()(const Key& k) const { return (*this)(KeyView{k.font, k.pixelSize, k.text}); }
  };
  struct Equal {
    using is_transparent = void;
    static KeyView View(const Key& k) { return {k.font, k.pixelSize, k.text}; }
    static KeyView View(const KeyView& k) { return k; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      const KeyView x = View(a), y = View(b);
      return x.pixelSize == y.pixelSize && x.font == y.font && x.text == y.text;
    }
  };
  using Map = std::unordered_map<Key, Entry, Hash, Equal>;
  Map::iterator Add(TTF_Font* font, std::string_view fontName, int pixelSize, std::string_view text,
                    std::uint64_t frame);
  void ReclaimLeastRecent(std::uint64_t frame);
  Entry Draw(TTF_Font* font, std::string_view text);
  static void Free(Entry& entry);

  static constexpr std::size_t kSpareEntries = 512;
  static constexpr std::size_t kRoomPerString = 48;
  // The widest or tallest picture of a text (what GPU renderers take as a texture at most). A
  // longer text is measured before it is drawn: one of a hundred thousand letters would take a
  // gigabyte on its way to being refused. Up to kUnmeasuredBytes bytes, no glyphs at the largest
  // size reach it, so those are not measured.
  static constexpr int kLargestPicture = 16384;
  static constexpr std::size_t kUnmeasuredBytes = 16;
  SDL_Renderer* renderer_;
  bool keepsPictures_;  // only a software renderer's picture is blended into by our code
  Map entries_;
  std::vector<Map::node_type> spare_;  // dropped entries' nodes (no texture), for the next ones
  std::string terminated_;             // scratch: the text with its terminating zero for SDL_ttf
  // The frame in which every entry was found used, so that none can be reclaimed until the next
  // one: later additions in that frame skip the search (else thousands of new texts in one
  // frame would each walk all the others).
  std::uint64_t exhaustedFrame_ = UINT64_MAX;
};

}  // namespace engine

#include "platform/render/TextTextureCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>

#include "platform/log/Log.h"

namespace engine {

namespace {

// A text as a message shows it: its first 40 bytes (cut where a character starts) and "...".
std::string Quoted(std::string_view text) {
  constexpr std::size_t kShown = 40;
  if (text.size() <= kShown) return std::string(text);
  std::size_t end = kShown;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return std::string(text.substr(0, end)) + "...";
}

}  // namespace

std::size_t TextTextureCache::Hash::operator()(const KeyView& k) const {
  const std::size_t h = std::hash<std::string_view>{}(k.text);
  return h ^ (std::hash<std::string_view>{}(k.font) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2)) ^
         static_cast<std::size_t>(k.pixelSize) * 0x100000001b3ull;
}

// The spare entries are made up front, with room for a line of text, and the table sized for
// them: a frame that shows more texts than ever before allocates none of ours.
TextTextureCache::TextTextureCache(SDL_Renderer* renderer, bool keepPictures)
    : renderer_(renderer), keepsPictures_(keepPictures) {
  entries_.reserve(2 * kSpareEntries);
  spare_.reserve(kSpareEntries);
  for (std::size_t i = 0; i < kSpareEntries; ++i) {
    Key key{std::string(), -static_cast<int>(i) - 1, std::string()};
    key.font.reserve(kRoomPerString);
    key.text.reserve(kRoomPerString);
    spare_.push_back(entries_.extract(entries_.emplace(std::move(key), Entry{}).first));
  }
}

TextTextureCache::~TextTextureCache() {
  for (auto& [key, entry] : entries_) Free(entry);
}

void TextTextureCache::Free(Entry& entry) {
  if (entry.texture) SDL_DestroyTexture(entry.texture);
  SDL_FreeSurface(entry.picture);
  SDL_FreeSurface(entry.stretched);
  entry = {};
}

const SDL_Surface* TextTextureCache::PictureAt(const Entry& entry, int width, int height) {
  if (!entry.picture || width < 1 || height < 1) return nullptr;
  if (width == entry.picture->w && height == entry.picture->h) return entry.picture;
  if (entry.stretched && entry.stretched->w == width && entry.stretched->h == height) return entry.stretched;
  SDL_FreeSurface(entry.stretched);
  entry.stretched = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (entry.stretched && SDL_SoftStretchLinear(entry.picture, nullptr, entry.stretched, nullptr) != 0) {
    SDL_FreeSurface(entry.stretched);
    entry.stretched = nullptr;
  }
  return entry.stretched;
}

const TextTextureCache::Entry* TextTextureCache::Get(TTF_Font* font, std::string_view fontName, int pixelSize,
                                                     std::string_view text, std::uint64_t frame) {
  if (!font || text.empty()) return nullptr;
  auto found = entries_.find(KeyView{fontName, pixelSize, text});
  if (found == entries_.end()) found = Add(font, fontName, pixelSize, text, frame);
  found->second.lastUsed = frame;
  return found->second.texture ? &found->second : nullptr;
}

// A new entry reuses the node (and the strings' room) of one dropped earlier when there is one,
// so a counter that keeps changing its text allocates nothing of ours once warm.
TextTextureCache::Map::iterator TextTextureCache::Add(TTF_Font* font, std::string_view fontName, int pixelSize,
                                                      std::string_view text, std::uint64_t frame) {
  if (spare_.empty()) ReclaimLeastRecent(frame);
  if (spare_.empty())
    return entries_.emplace(Key{std::string(fontName), pixelSize, std::string(text)}, Draw(font, text)).first;
  Map::node_type node = std::move(spare_.back());
  spare_.pop_back();
  node.key().font.assign(fontName);
  node.key().pixelSize = pixelSize;
  node.key().text.assign(text);
  node.mapped() = Draw(font, text);
  return entries_.insert(std::move(node)).position;
}

TextTextureCache::Entry TextTextureCache::Draw(TTF_Font* font, std::string_view text) {
  terminated_.assign(text);
  const std::string& terminated = terminated_;
  if (text.size() > kUnmeasuredBytes) {
    int width = 0, height = 0;
    if (TTF_SizeUTF8(font, terminated.c_str(), &width, &height) == 0 &&
        (width > kLargestPicture || height > kLargestPicture)) {
      Log::Warning("SceneRenderer: the text '" + Quoted(text) + "' would be " + std::to_string(width) + " x " +
                   std::to_string(height) + " pixels, more than the " + std::to_string(kLargestPicture) +
                   " a side of a text picture may have; it is not drawn");
      return {};
    }
  }
  SDL_Surface* picture = TTF_RenderUTF8_Blended(font, terminated.c_str(), SDL_Color{255, 255, 255, 255});
  if (!picture) {
    Log::Warning("SceneRenderer: could not draw the text '" + Quoted(text) + "': " + TTF_GetError());
    return {};
  }
  Entry entry;
  entry.texture = SDL_CreateTextureFromSurface(renderer_, picture);
  entry.width = picture->w;
  entry.height = picture->h;
  // Kept for drawing straight when it is in the one layout that is blended that way.
  if (keepsPictures_ && picture->format->format == SDL_PIXELFORMAT_ARGB8888 && picture->pitch % 4 == 0)
    entry.picture = picture;
  else SDL_FreeSurface(picture);
  if (!entry.texture) {
    Log::Warning("SceneRenderer: could not make a texture for the text '" + Quoted(text) + "': " + SDL_GetError());
    Free(entry);
    return {};
  }
  SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
  return entry;
}

// With every spare room taken, the entry used least recently gives up its room, unless it was
// used this frame (the caller may still hold it): more texts than that in one frame do allocate.
void TextTextureCache::ReclaimLeastRecent(std::uint64_t frame) {
  if (frame == exhaustedFrame_) return;
  auto oldest = entries_.end();
  for (auto item = entries_.begin(); item != entries_.end(); ++item)
    if (oldest == entries_.end() || item->second.lastUsed < oldest->second.lastUsed) oldest = item;
  if (oldest == entries_.end() || oldest->second.lastUsed >= frame) {
    exhaustedFrame_ = frame;
    return;
  }
  Free(oldest->second);
  spare_.push_back(entries_.extract(oldest));
}

void TextTextureCache::DropUnused(std::uint64_t frame, std::uint64_t maxAge) {
  for (auto item = entries_.begin(); item != entries_.end();) {
    if (item->second.lastUsed + maxAge >= frame) {
      ++item;
      continue;
    }
    Free(item->second);
    const auto dropped = item++;
    if (spare_.size() < kSpareEntries)
      spare_.push_back(entries_.extract(dropped));
    else
      entries_.erase(dropped);
  }
}

}  // namespace engine

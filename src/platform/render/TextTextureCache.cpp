#include "platform/render/TextTextureCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/log/Log.h"

namespace engine {

std::size_t TextTextureCache::Hash::operator()(const KeyView& k) const {
  const std::size_t h = std::hash<std::string_view>{}(k.text);
  return h ^ (std::hash<std::string_view>{}(k.font) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2)) ^
         static_cast<std::size_t>(k.pixelSize) * 0x100000001b3ull;
}

TextTextureCache::TextTextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}

TextTextureCache::~TextTextureCache() {
  for (auto& [key, entry] : entries_)
    if (entry.texture) SDL_DestroyTexture(entry.texture);
}

const TextTextureCache::Entry* TextTextureCache::Get(TTF_Font* font, std::string_view fontName, int pixelSize,
                                                     std::string_view text, std::uint64_t frame) {
  if (!font || text.empty()) return nullptr;
  auto found = entries_.find(KeyView{fontName, pixelSize, text});
  if (found == entries_.end())
    found = entries_.emplace(Key{std::string(fontName), pixelSize, std::string(text)}, Draw(font, text)).first;
  found->second.lastUsed = frame;
  return found->second.texture ? &found->second : nullptr;
}

TextTextureCache::Entry TextTextureCache::Draw(TTF_Font* font, std::string_view text) const {
  const std::string terminated(text);
  SDL_Surface* picture = TTF_RenderUTF8_Blended(font, terminated.c_str(), SDL_Color{255, 255, 255, 255});
  if (!picture) {
    Log::Warning("SceneRenderer: could not draw the text '" + terminated + "': " + TTF_GetError());
    return {};
  }
  Entry entry;
  entry.texture = SDL_CreateTextureFromSurface(renderer_, picture);
  entry.width = picture->w;
  entry.height = picture->h;
  SDL_FreeSurface(picture);
  if (!entry.texture) {
    Log::Warning("SceneRenderer: could not make a texture for the text '" + terminated + "': " + SDL_GetError());
    return {};
  }
  SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
  return entry;
}

void TextTextureCache::DropUnused(std::uint64_t frame, std::uint64_t maxAge) {
  std::erase_if(entries_, [&](auto& item) {
    if (item.second.lastUsed + maxAge >= frame) return false;
    if (item.second.texture) SDL_DestroyTexture(item.second.texture);
    return true;
  });
}

}  // namespace engine

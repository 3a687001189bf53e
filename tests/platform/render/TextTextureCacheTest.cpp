// The text picture cache as counters use it: texts come and go, dropped entries make room for
// new ones, and each entry must always be the picture of its own text.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/render/FontLibrary.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/TextTextureCache.h"
#include "support/LogCapture.h"

namespace {

using engine::FontLibrary;
using engine::TextTextureCache;

struct Size {
  int width = 0, height = 0;
  bool operator==(const Size&) const = default;
};

class TextTextureCacheTest : public ::testing::Test {
 protected:
  Size SizeIn(TextTextureCache& cache, const std::string& text, std::uint64_t frame) {
    TTF_Font* font = fonts_.Get(FontLibrary::kDefaultFont, 24, frame);
    const TextTextureCache::Entry* entry = cache.Get(font, FontLibrary::kDefaultFont, 24, text, frame);
    if (!entry) return {};
    int w = 0, h = 0;
    SDL_QueryTexture(entry->texture, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, entry->width) << text;
    EXPECT_EQ(h, entry->height) << text;
    return {entry->width, entry->height};
  }
  // The size a cache that never dropped anything gives the text.
  Size FreshSize(const std::string& text) {
    TextTextureCache fresh(target_.renderer());
    return SizeIn(fresh, text, 0);
  }

  engine::OffscreenTarget target_{64, 64};
  FontLibrary fonts_;
};

TEST_F(TextTextureCacheTest, EntriesMadeAfterDropsArePicturesOfTheirOwnText) {
  ASSERT_TRUE(target_.IsValid());
  TextTextureCache cache(target_.renderer());
  // Rounds of counter texts, short and long (past any short-string room), each round dropping
  // the one before, so later entries take over the dropped ones.
  const std::vector<std::vector<std::string>> rounds = {
      {"1", "+25", "a much longer text than the others"},
      {"a much longer text than the others, longer still", "7", "+25"},
      {"W", "0.5M", "1"},
  };
  std::uint64_t frame = 0;
  for (const auto& round : rounds) {
    frame += 100;
    for (const std::string& text : round) {
      const Size size = SizeIn(cache, text, frame);
      EXPECT_GT(size.width, 0) << text;
      EXPECT_EQ(size, FreshSize(text)) << text;
    }
    cache.DropUnused(frame, 0);  // only this round's entries are recent enough to stay
    EXPECT_EQ(cache.Count(), round.size());
  }
  // A text asked for again after its entry was dropped is drawn again.
  const std::string dropped = "a much longer text than the others";
  EXPECT_EQ(SizeIn(cache, dropped, frame + 200), FreshSize(dropped));
  cache.DropUnused(frame + 500, 10);
  EXPECT_EQ(cache.Count(), 0u);
}

// A counter that shows a new text every frame, never dropped by age: once the room made up front
// is full, the least recent entries give theirs up, so the cache stays that size, a text used
// every frame stays, and every picture is still its own text's.
TEST_F(TextTextureCacheTest, ANewTextEveryFrameReusesTheLeastRecentRoom) {
  ASSERT_TRUE(target_.IsValid());
  TextTextureCache cache(target_.renderer());
  const std::size_t frames = TextTextureCache::Room() * 2 + 37;
  const Size bank = FreshSize("$1,250");
  for (std::uint64_t frame = 1; frame <= frames; ++frame) {
    ASSERT_EQ(SizeIn(cache, "$1,250", frame), bank);
    ASSERT_GT(SizeIn(cache, std::to_string(frame), frame).width, 0);
    ASSERT_LE(cache.Count(), TextTextureCache::Room());
  }
  for (std::uint64_t back : {1u, 2u, 100u}) {
    const std::string recent = std::to_string(frames - back);
    EXPECT_EQ(SizeIn(cache, recent, frames + 1), FreshSize(recent)) << recent;
  }
}

// More texts in one frame than there is room for: none used in that frame gives up its room
// (the caller may still hold it), so all of them stay valid and the cache grows past its room.
TEST_F(TextTextureCacheTest, EntriesUsedThisFrameAreNeverReclaimed) {
  ASSERT_TRUE(target_.IsValid());
  TextTextureCache cache(target_.renderer());
  TTF_Font* font = fonts_.Get(FontLibrary::kDefaultFont, 24, 1);
  std::vector<const TextTextureCache::Entry*> held;
  const std::size_t texts = TextTextureCache::Room() + 20;
  for (std::size_t i = 0; i < texts; ++i)
    held.push_back(cache.Get(font, FontLibrary::kDefaultFont, 24, "#" + std::to_string(i), 1));
  EXPECT_EQ(cache.Count(), texts);
  for (std::size_t i = 0; i < texts; ++i) {
    const std::string text = "#" + std::to_string(i);
    ASSERT_NE(held[i], nullptr) << text;
    EXPECT_EQ((Size{held[i]->width, held[i]->height}), FreshSize(text)) << text;
    EXPECT_EQ(cache.Get(font, FontLibrary::kDefaultFont, 24, text, 1), held[i]) << text;
  }
}

// The pictures kept in memory for drawing straight: the entry's own at its size, a stretched
// one at another size that follows the size asked, and none from a cache not keeping them.
TEST_F(TextTextureCacheTest, KeptPicturesComeAtTheSizeAskedFor) {
  ASSERT_TRUE(target_.IsValid());
  TTF_Font* font = fonts_.Get(FontLibrary::kDefaultFont, 24, 0);
  TextTextureCache keeping(target_.renderer(), true);
  const TextTextureCache::Entry* entry = keeping.Get(font, FontLibrary::kDefaultFont, 24, "1,250", 0);
  ASSERT_NE(entry, nullptr);
  const Size own{entry->width, entry->height};
  const Size asked[] = {own, {own.width + 3, own.height + 1}, {own.width / 2, own.height / 2}, own,
                        {own.width / 2, own.height / 2}};
  for (const Size& size : asked) {
    const SDL_Surface* picture = TextTextureCache::PictureAt(*entry, size.width, size.height);
    ASSERT_NE(picture, nullptr) << size.width << " x " << size.height;
    EXPECT_EQ((Size{picture->w, picture->h}), size);
    EXPECT_EQ(picture == entry->picture, size == own) << "the entry's own picture only at its own size";
    EXPECT_EQ(picture->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888));
  }
  EXPECT_EQ(TextTextureCache::PictureAt(*entry, 0, 5), nullptr) << "no picture of no size";
  TextTextureCache plain(target_.renderer());
  const TextTextureCache::Entry* kept = plain.Get(font, FontLibrary::kDefaultFont, 24, "1,250", 0);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(TextTextureCache::PictureAt(*kept, kept->width, kept->height), nullptr);
}

// A line too wide for any texture is measured and refused before its picture is made (a scene
// file's text of a hundred thousand letters took more than a gigabyte); one just within is drawn.
TEST_F(TextTextureCacheTest, ALineWiderThanAnyTextureIsRefusedBeforeItsPictureIsMade) {
  ASSERT_TRUE(target_.IsValid());
  struct Case {
    std::string text;
    bool drawn;
  };
  std::string wide;
  for (int i = 0; i < 20000; ++i) wide += "W ";
  const Case cases[] = {{wide, false}, {std::string(1000, 'i'), true}, {"short", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.size());
    testing_support::LogCapture log;
    const Size size = FreshSize(c.text);
    EXPECT_EQ(size.width > 0, c.drawn);
    EXPECT_LE(size.width, 16384);
    if (c.drawn) {
      EXPECT_TRUE(log.Warnings().empty());
      continue;
    }
    ASSERT_EQ(log.Warnings().size(), 1u);
    const std::string warning = log.Warnings().front();
    EXPECT_TRUE(warning.starts_with("SceneRenderer: the text 'W W W W W W W W W W W W W W W W W W W W ...' would be "))
        << warning;
    EXPECT_TRUE(warning.ends_with(" pixels, more than the 16384 a side of a text picture may have; it is not drawn"))
        << warning;
  }
}

}  // namespace

/*
 * Checks pictures drawn without a visible window by saving them as PNG files, loading those again
 * and comparing pixels. One path saves the target itself, the other reads back through its SDL
 * renderer, where a logical size can leave bars around the picture. The remaining tests cover
 * refusals: a save reports its reason through the error string, and a target of no size stays
 * harmless to call.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include "platform/render/OffscreenTarget.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/RenderFixture.h"
#include "support/TempFolder.h"

using engine::Color;

namespace {

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class OffscreenPicture : public render_testing::RenderFixture {};

TEST_F(OffscreenPicture, SavePngWritesAPictureThatReadsBackTheSame) {
  AddCamera();
  auto& sprite = *CreateAt("ball", {0, 0, 0}).AddComponent<engine::SpriteRenderer>();
  sprite.SetColor({1, 0.5f, 0, 1});
  Render();
  testing_support::TempFolder folder;
  std::string error;
  ASSERT_TRUE(target.SavePng(folder / "frame.png", error)) << error;

  SDL_Surface* read = IMG_Load((folder / "frame.png").string().c_str());
  ASSERT_NE(read, nullptr) << IMG_GetError();
  // The loader picks the surface format from the file. Converting to RGBA32 fixes the byte order
  // as red, green, blue, alpha on every machine, which the pixel[0] to pixel[3] reads below depend
  // on.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(read);
  ASSERT_NE(rgba, nullptr);
  EXPECT_EQ(rgba->w, 540);
  EXPECT_EQ(rgba->h, 960);
  // The middle, where the ball is, a point near the top left, and the very last pixel of the 540 x
  // 960 picture.
  for (const SDL_Point p : {SDL_Point{270, 480}, SDL_Point{5, 5}, SDL_Point{539, 959}}) {
    // Rows are stepped by pitch, in bytes, because a surface may pad its rows beyond width times
    // 4.
    const auto* pixel = static_cast<const Uint8*>(rgba->pixels) + p.y * rgba->pitch + p.x * 4;
    const Color drawn = target.PixelAt(p.x, p.y);
    EXPECT_EQ(pixel[0], std::lround(drawn.r * 255)) << p.x << ", " << p.y;
    EXPECT_EQ(pixel[1], std::lround(drawn.g * 255)) << p.x << ", " << p.y;
    EXPECT_EQ(pixel[2], std::lround(drawn.b * 255)) << p.x << ", " << p.y;
    EXPECT_EQ(pixel[3], 255) << "an opaque picture";
  }
  // Without this, two equally blank pictures would pass the comparison above.
  EXPECT_TRUE(render_testing::Near(target.PixelAt(270, 480), {1, 0.5f, 0, 1}));
  SDL_FreeSurface(rgba);
}

// A window wider than the portrait picture shows it letterboxed (the logical size keeps its
// aspect); the read-back is the picture at the window's scale, without the bars.
TEST(ScreenCapture, ALetterboxedPictureIsReadBackWithoutItsBars) {
  engine::OffscreenTarget window(1080, 1080);
  ASSERT_TRUE(window.IsValid());
  // The scale is the smaller of 1080 / 540 = 2 and 1080 / 960 = 1.125, so the picture covers 607.5
  // x 1080 pixels and leaves a bar of about 236 at each side.
  ASSERT_EQ(SDL_RenderSetLogicalSize(window.renderer(), 540, 960), 0) << SDL_GetError();
  SDL_SetRenderDrawColor(window.renderer(), 0, 0, 0, 255);
  // Clearing ignores the viewport and blackens the bars too, while the red fill below stays within
  // it; a bar in the saved file would thus show as black.
  SDL_RenderClear(window.renderer());
  SDL_SetRenderDrawColor(window.renderer(), 255, 0, 0, 255);
  SDL_RenderFillRect(window.renderer(), nullptr);  // the whole picture, inside the bars

  testing_support::TempFolder folder;
  std::string error;
  ASSERT_TRUE(engine::ScreenCapture::SavePng(window.renderer(), folder / "window.png", error)) << error;
  SDL_Surface* read = IMG_Load((folder / "window.png").string().c_str());
  ASSERT_NE(read, nullptr) << IMG_GetError();
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(read);
  ASSERT_NE(rgba, nullptr);
  EXPECT_EQ(rgba->h, 1080);
  // The integer arithmetic gives 607 for an exact width of 607.5, so a pixel of rounding either
  // way is accepted.
  EXPECT_NEAR(rgba->w, 1080 * 540 / 960, 1) << "the picture's own aspect";
  for (const SDL_Point p : {SDL_Point{1, 1}, SDL_Point{rgba->w - 2, rgba->h - 2}, SDL_Point{rgba->w / 2, 540}}) {
    const auto* pixel = static_cast<const Uint8*>(rgba->pixels) + p.y * rgba->pitch + p.x * 4;
    EXPECT_EQ(pixel[0], 255) << p.x << ", " << p.y << " is part of the picture, not a bar";
    EXPECT_EQ(pixel[1], 0) << p.x << ", " << p.y;
  }
  SDL_FreeSurface(rgba);
}

// Covers a save into a folder that is absent and one without a renderer. Both use the same error
// string, so the second call has to replace or extend the first message.
TEST_F(OffscreenPicture, SavingNamesTheFileAndTheReasonWhenItCannot) {
  testing_support::TempFolder folder;
  std::string error;
  const auto inMissingFolder = folder / "no_such_folder" / "frame.png";
  EXPECT_FALSE(target.SavePng(inMissingFolder, error));
  EXPECT_NE(error.find(inMissingFolder.string()), std::string::npos) << error;
  EXPECT_NE(error.find("does not exist"), std::string::npos) << error;

  EXPECT_FALSE(engine::ScreenCapture::SavePng(nullptr, folder / "frame.png", error));
  EXPECT_NE(error.find("no renderer"), std::string::npos) << error;
}

TEST(OffscreenTarget, ARefusedSizeMakesNoPicture) {
  testing_support::LogCapture log;
  engine::OffscreenTarget target(0, 10);
  EXPECT_FALSE(target.IsValid());
  EXPECT_EQ(target.renderer(), nullptr);
  EXPECT_EQ(target.PixelAt(0, 0), Color::Clear());
  std::string error;
  EXPECT_FALSE(target.SavePng("/tmp/unused.png", error));
  EXPECT_NE(error.find("/tmp/unused.png"), std::string::npos) << error;
  // Counted after the pixel read and the failed save, so only the refused size is logged; the save
  // reports through its string alone.
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("0 x 10"), std::string::npos) << log.Errors()[0];
}

TEST(OffscreenTarget, PixelsOutsideThePictureReadClear) {
  engine::OffscreenTarget target(4, 4);
  ASSERT_TRUE(target.IsValid());
  // Valid coordinates run from 0 to 3, so these lie one step past the right edge and one above the
  // top.
  EXPECT_EQ(target.PixelAt(4, 0), Color::Clear());
  EXPECT_EQ(target.PixelAt(0, -1), Color::Clear());
}

}  // namespace

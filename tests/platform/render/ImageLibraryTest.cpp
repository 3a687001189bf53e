// Image names come from scene files: each names a PNG file in the images folder, and nothing
// outside it.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <string>

#include "platform/render/ImageLibrary.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

// Saves the same picture inside the images folder and beside it, so the refused names aim at a
// file that really exists. A null result for them therefore comes from the refusal, not from a
// missing file.
TEST(ImageLibraryTest, ANameThatLeadsOutOfTheImagesFolderIsNotRead) {
  testing_support::TempFolder temp;
  const std::filesystem::path images = temp.Path() / "images";
  std::filesystem::create_directories(images);
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(IMG_SavePNG(picture, (images / "inside.png").string().c_str()), 0);
  ASSERT_EQ(IMG_SavePNG(picture, (temp.Path() / "outside.png").string().c_str()), 0);
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(renderer, nullptr);
  {
    // The inner block ends the library's life before the renderer it was given is destroyed below.
    engine::ImageLibrary library(renderer);
    library.SetFolder(images);
    const engine::ImageLibrary::Image* inside = library.Find("inside");
    ASSERT_NE(inside, nullptr) << "a plain name is read";
    EXPECT_EQ(inside->width, 4);
    const std::string outside = (temp.Path() / "outside").string();
    for (const std::string& name : {std::string("../outside"), outside, std::string("..\\outside")}) {
      SCOPED_TRACE(name);
      // A fresh capture for each name, while the library stays the same, makes the count of one
      // warning belong to this name alone.
      testing_support::LogCapture log;
      EXPECT_EQ(library.Find(name), nullptr);
      ASSERT_EQ(log.Warnings().size(), 1u);
      EXPECT_EQ(log.Warnings().front(), "SceneRenderer: there is no image '" + name +
                                            "' (the name of a file in the images folder cannot lead out of it); it "
                                            "is drawn as a tinted rounded rectangle");
    }
  }
  // The software renderer draws into the target surface, so it has to go before that surface is
  // freed.
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
  SDL_FreeSurface(picture);
}

}  // namespace

// Font names as the scenes and board templates give them: each opens the face of that name from
// whichever system font folder holds it, and a name no folder holds is reported once, naming
// the file looked for, without drawing anything in a wrong face.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <string>

#include "platform/render/FontLibrary.h"
#include "support/LogCapture.h"

namespace {

using engine::FontLibrary;

TEST(FontLibraryTest, EachNameOpensItsOwnFaceFromTheFolderThatHoldsIt) {
  struct Case {
    const char* name;
    const char* family;  // the face's own family name
    const char* style;
  };
  testing_support::LogCapture log;
  FontLibrary fonts;
  for (const Case& c : {Case{"", "DejaVu Sans", "Bold"}, Case{"DejaVuSansCondensed-Bold", "DejaVu Sans", "Condensed Bold"},
                        Case{"LiberationSansNarrow-Bold", "Liberation Sans Narrow", "Bold"}}) {
    SCOPED_TRACE(c.name);
    TTF_Font* font = fonts.Get(c.name, 20, 1);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(std::string(TTF_FontFaceFamilyName(font)), c.family);
    EXPECT_EQ(std::string(TTF_FontFaceStyleName(font)), c.style);
  }
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST(FontLibraryTest, ANameNoFolderHoldsIsReportedOnceAndDrawsNothing) {
  testing_support::LogCapture log;
  FontLibrary fonts;
  EXPECT_EQ(fonts.Get("NoSuchFace-Bold", 20, 1), nullptr);
  EXPECT_EQ(fonts.Get("NoSuchFace-Bold", 24, 2), nullptr);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors().front().find("NoSuchFace-Bold.ttf"), std::string::npos) << log.Errors().front();
  EXPECT_NE(fonts.Get("DejaVuSans", 20, 3), nullptr) << "other names still open";
}

TEST(FontLibraryTest, ANameThatLeadsOutOfTheFontFoldersIsRefusedOnceAndDrawsNothing) {
  // Each would reach a real face through a path: the name must not be read as one.
  for (const char* name : {"../dejavu/DejaVuSans", "/usr/share/fonts/truetype/dejavu/DejaVuSans",
                           "..\\dejavu\\DejaVuSans"}) {
    SCOPED_TRACE(name);
    testing_support::LogCapture log;
    FontLibrary fonts;
    EXPECT_EQ(fonts.Get(name, 20, 1), nullptr);
    EXPECT_EQ(fonts.Get(name, 24, 2), nullptr);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Errors().front(), "SceneRenderer: '" + std::string(name) +
                                        "' is not a font name (the name of a file in the font folders, without "
                                        "folders); texts in it are not drawn");
  }
}

}  // namespace

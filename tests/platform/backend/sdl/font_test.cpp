#include <gtest/gtest.h>

#include "platform/backend/sdl/font_finder.hpp"
#include "platform/backend/sdl/font_set.hpp"
#include "platform/render/font.hpp"

namespace {

using namespace plat;

// These need the fonts the game installs (fonts-dejavu-core, fonts-noto-cjk).
TEST(Fonts, FindsTheDefaultAndTheCjkFont) {
  auto opened = sdl::FontSet::open();
  if (!opened) GTEST_SKIP() << opened.error().message();
  auto fonts = std::move(opened).value();
  EXPECT_FALSE(fonts->defaultFile().empty());
  TTF_Font* latin = fonts->fontFor(nullptr, "Score", 20, false, false);
  ASSERT_NE(latin, nullptr);
  if (fonts->cjkFile().empty()) GTEST_SKIP() << "no CJK font installed";
  // Hangul is not in DejaVu Sans: the CJK font takes over.
  TTF_Font* korean = fonts->fontFor(nullptr, "\xec\xa0\x90\xec\x88\x98", 20, false, false);
  ASSERT_NE(korean, nullptr);
  EXPECT_NE(korean, latin);
  EXPECT_TRUE(TTF_GlyphIsProvided32(korean, 0xC810));
  // The same font and size is opened once.
  EXPECT_EQ(fonts->fontFor(nullptr, "Again", 20, true, false), latin);
  EXPECT_EQ(TTF_GetFontStyle(latin), TTF_STYLE_BOLD);
}

TEST(Fonts, AFontAssetNamesItsFamilyOrFile) {
  auto opened = sdl::FontSet::open();
  if (!opened || (*opened)->cjkFile().empty()) GTEST_SKIP() << "needs the default and CJK fonts";
  auto fonts = std::move(opened).value();
  Font byFile;
  byFile.file = fonts->cjkFile();
  EXPECT_TRUE(TTF_GlyphIsProvided32(fonts->fontFor(&byFile, "abc", 16, false, false), 0xAC00))
      << "its own file first, even for text the default font could show";
  Font missing;
  missing.file = "/nonexistent/font.ttf";
  TTF_Font* fallback = fonts->fontFor(&missing, "abc", 16, false, false);
  EXPECT_EQ(fallback, fonts->fontFor(nullptr, "abc", 16, false, false));
}

TEST(Fonts, FontconfigAnswersWithAnExistingFileOrNothing) {
  if (auto f = sdl::matchFontFile("DejaVu Sans")) {
    EXPECT_TRUE(std::filesystem::exists(*f));
  }
  EXPECT_FALSE(sdl::matchFontFile(""));
}

}  // namespace

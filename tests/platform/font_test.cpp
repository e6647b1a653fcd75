#include "platform/ui/font.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace pf {
namespace {

std::unique_ptr<Font> MakeOrFail(const std::string& face, int height, int weight = 400,
                                 bool italic = false) {
  std::string error;
  auto font = Font::Make({face, height, weight, italic, false}, &error);
  EXPECT_NE(font, nullptr) << error;
  return font;
}

// The cell height (ascent + descent) is exactly the height asked for, for every face and the
// sizes the program uses; the other metrics stay plausible.
TEST(FontTest, CellHeightIsTheRequestedHeight) {
  for (const char* face : {"Arial", "Times New Roman Bold", "Courier New"}) {
    for (int height : {8, 10, 11, 12, 13, 14, 16, 18, 20, 24, 32, 48}) {
      SCOPED_TRACE(std::string(face) + " " + std::to_string(height));
      auto font = MakeOrFail(face, height);
      ASSERT_NE(font, nullptr);
      const FontMetrics& m = font->Metrics();
      EXPECT_EQ(m.height, height);
      EXPECT_EQ(m.ascent + m.descent, height);
      EXPECT_GT(m.ascent, m.descent);
      EXPECT_GT(m.descent, 0);
      EXPECT_GE(m.internalLeading, 0);
      EXPECT_LT(m.internalLeading, height / 3 + 1);
      EXPECT_GE(m.externalLeading, 0);
      EXPECT_GT(m.averageCharWidth, 0);
      EXPECT_GE(m.maxCharWidth, m.averageCharWidth);
      EXPECT_GE(m.underlinePosition, 0);
      EXPECT_LE(m.underlinePosition + m.underlineThickness, m.descent);
    }
  }
}

// The ink of capitals and descenders lies inside the cell.
TEST(FontTest, InkOfCommonGlyphsFitsTheCell) {
  for (int height : {10, 12, 16, 24}) {
    auto font = MakeOrFail("Arial", height);
    ASSERT_NE(font, nullptr);
    const FontMetrics& m = font->Metrics();
    for (unsigned char c : std::string("HMWgjpqy09")) {
      const Glyph& g = font->GlyphOf(c);
      SCOPED_TRACE(std::string(1, char(c)) + " at " + std::to_string(height));
      EXPECT_GT(g.width, 0);
      EXPECT_LE(g.top, m.ascent);
      EXPECT_LE(g.height - g.top, m.descent);
      EXPECT_EQ(g.bits.size(), std::size_t(g.width) * g.height);
    }
    // Capitals stand on the baseline, descenders go below it.
    EXPECT_EQ(font->GlyphOf('H').height, font->GlyphOf('H').top);
    EXPECT_GT(font->GlyphOf('g').height, font->GlyphOf('g').top);
  }
}

TEST(FontTest, FaceNamesWeightAndDefaults) {
  auto arial = MakeOrFail("Arial", 12);
  auto unknown = MakeOrFail("No Such Face", 12);
  auto arialBold = MakeOrFail("Arial", 12, 700);
  auto medium = MakeOrFail("Arial", 12, 500);  // the program's "not bold"
  auto timesBold = MakeOrFail("Times New Roman Bold", 12, 500);
  auto timesWeighted = MakeOrFail("times new roman", 12, 700);
  auto courier = MakeOrFail("Courier New", 12);
  auto zero = MakeOrFail("Arial", 0);
  ASSERT_TRUE(arial && unknown && arialBold && medium && timesBold && timesWeighted && courier &&
              zero);

  const std::string sample = "The quick brown fox";
  // Unknown faces fall back to the sans face.
  EXPECT_EQ(unknown->StringWidth(sample), arial->StringWidth(sample));
  EXPECT_FALSE(medium->Bold());
  EXPECT_EQ(medium->StringWidth(sample), arial->StringWidth(sample));
  EXPECT_TRUE(arialBold->Bold());
  EXPECT_GT(arialBold->StringWidth(sample), arial->StringWidth(sample));
  // "Times New Roman Bold" is bold whatever the weight.
  EXPECT_TRUE(timesBold->Bold());
  EXPECT_EQ(timesBold->StringWidth(sample), timesWeighted->StringWidth(sample));
  EXPECT_NE(timesBold->StringWidth(sample), arialBold->StringWidth(sample));
  auto italic = MakeOrFail("Arial", 12, 400, true);
  ASSERT_NE(italic, nullptr);
  EXPECT_TRUE(italic->Italic());
  EXPECT_NE(italic->GlyphOf('l').bits, arial->GlyphOf('l').bits);
  // A height of 0 means 12.
  EXPECT_EQ(zero->Metrics().height, 12);
  // The mono face gives every character one width.
  for (unsigned char c : std::string("iW.M@ ")) {
    EXPECT_EQ(courier->CharWidth(c), courier->Metrics().averageCharWidth) << c;
  }
}

TEST(FontTest, StringWidthIsTheSumOfAdvances) {
  auto font = MakeOrFail("Arial", 16);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->StringWidth(""), 0);
  const std::string text = "Range 2.5 km \x80";
  int sum = 0;
  for (unsigned char c : text) sum += font->CharWidth(c);
  EXPECT_EQ(font->StringWidth(text), sum);
  EXPECT_GT(font->CharWidth('W'), font->CharWidth('i'));
}

// Bytes 0x80..0x9F are looked up through the Windows-1252 table: the euro sign and the curly
// quotes have their own glyphs, unlike a byte the table leaves undefined.
TEST(FontTest, HighBytesUseTheirWindows1252Glyphs) {
  auto font = MakeOrFail("Arial", 24);
  ASSERT_NE(font, nullptr);
  const Glyph& undefined = font->GlyphOf(0x81);
  for (unsigned char c : {0x80, 0x93, 0x8A, 0xE9}) {
    const Glyph& g = font->GlyphOf(c);
    EXPECT_GT(g.width, 0) << int(c);
    EXPECT_TRUE(g.bits != undefined.bits || g.width != undefined.width) << int(c);
  }
}

TEST(FontTest, InstalledFontsPassTheStartUpCheck) {
  std::string error;
  EXPECT_TRUE(CheckFonts(&error)) << error;
}

// Without the font package, making a font fails with a message naming the package. Runs in a
// fresh process whose font configuration lists no fonts at all.
TEST(FontDeathTest, MissingFontsNameThePackage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string config = std::string(KORVAN_BINARY_DIR) + "/font_test_empty_fonts.conf";
  if (std::FILE* f = std::fopen(config.c_str(), "w")) {
    std::fputs("<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n", f);
    std::fclose(f);
  }
  EXPECT_EXIT(
      {
        setenv("FONTCONFIG_FILE", config.c_str(), 1);
        std::string makeError;
        std::string checkError;
        const bool made = Font::Make({"Arial", 12, 400, false, false}, &makeError) != nullptr;
        const bool checked = CheckFonts(&checkError);
        const bool named = makeError.find("fonts-liberation2") != std::string::npos &&
                           checkError.find("fonts-liberation2") != std::string::npos;
        std::fprintf(stderr, "%s\n", makeError.c_str());
        std::exit(!made && !checked && named ? 0 : 1);
      },
      testing::ExitedWithCode(0), "fonts-liberation2");
}

}  // namespace
}  // namespace pf

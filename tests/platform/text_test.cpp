/*
 * Checks the Windows-1252 conversions, string drawing and word wrapping. The drawing tests paint
 * on a Canvas whose blue background is neither ink nor paper, so a pixel shows whether it was left
 * alone, filled or inked. Many expectations come from the font's own metrics or from a second
 * picture drawn another way, so they do not depend on the exact glyph shapes. The last test only
 * writes a picture for the eye.
 */
#include "platform/ui/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp1252.h"
#include "platform/ui/png.h"

namespace pf {
namespace {

constexpr Pixel kBlue = MakePixel(0, 0, 255);
constexpr Pixel kInk = 0x000000;
constexpr Pixel kPaper = 0xFFFFFF;

// May return null: gtest's fatal checks cannot be used in a function that returns a value, so the
// failure is only noted here and callers assert before they use the font.
std::unique_ptr<Font> MakeFont(const std::string& face, int height, bool underline = false) {
  std::string error;
  auto font = Font::Make({face, height, 400, false, underline}, &error);
  EXPECT_NE(font, nullptr) << error;
  return font;
}

// dc is built from the address of surface, so surface must stay declared first, and a copied
// Canvas would have a dc still tied to the old surface. The font is borrowed and must outlive the
// drawing.
struct Canvas {
  Surface surface;
  DrawContext dc;
  explicit Canvas(const Font* font, int w = 120, int h = 40) : surface(w, h, kBlue), dc(&surface) {
    dc.font = font;
    dc.textColor = kBlack;
    dc.backColor = kWhite;
  }
};

// ---- Windows-1252 ----------------------------------------------------------------------------

TEST(Cp1252Test, CodePointTable) {
  // Most of 0x80 to 0x9F maps to scattered code points, which is where the table is dense. The
  // bytes the set leaves undefined, such as 0x81, map to the control code of the same value so
  // that they survive the way back.
  const struct {
    unsigned char byte;
    char32_t code;
  } kTable[] = {{0x00, 0x0000}, {0x41, 0x0041}, {0x7F, 0x007F}, {0x80, 0x20AC}, {0x81, 0x0081},
                {0x82, 0x201A}, {0x85, 0x2026}, {0x8A, 0x0160}, {0x8C, 0x0152}, {0x8D, 0x008D},
                {0x8E, 0x017D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x91, 0x2018}, {0x93, 0x201C},
                {0x96, 0x2013}, {0x97, 0x2014}, {0x99, 0x2122}, {0x9D, 0x009D}, {0x9F, 0x0178},
                {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF}};
  for (const auto& row : kTable) {
    EXPECT_EQ(Cp1252ToUnicode(row.byte), row.code) << int(row.byte);
    unsigned char back = 0;
    EXPECT_TRUE(UnicodeToCp1252(row.code, &back));
    EXPECT_EQ(back, row.byte);
  }
  unsigned char unused;
  EXPECT_FALSE(UnicodeToCp1252(0x0080, &unused));  // C1 control the set replaces by the euro
  EXPECT_FALSE(UnicodeToCp1252(0x4E2D, &unused));
}

TEST(Cp1252Test, Utf8Conversions) {
  std::string all;
  // Byte 0 is included, so the conversions must go by the string's length and not stop at a
  // terminator.
  for (int b = 0; b < 256; ++b) all += char(b);
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);

  EXPECT_EQ(Cp1252ToUtf8("Caf\xE9 \x80"), "Caf\xC3\xA9 \xE2\x82\xAC");
  // A well-formed character that the set lacks becomes one question mark however many bytes it
  // took. In the overlong and surrogate rows each byte is refused by itself, giving two and three
  // marks, and decoding goes on after a bad byte, as the z after 0xFF shows.
  const struct {
    std::string utf8;
    std::string expected;
  } kTable[] = {
      {"plain", "plain"},
      {"\xE2\x80\x9Cq\xE2\x80\x9D", "\x93q\x94"},  // curly quotes
      {"\xE4\xB8\xAD", "?"},                       // a character the set lacks
      {"\xF0\x9F\x98\x80x", "?x"},                 // four-byte sequence
      {"a\xC3", "a?"},                             // cut off
      {"\xC0\x80", "??"},                          // overlong
      {"\xED\xA0\x80", "???"},                     // surrogate
      {"\xFFz", "?z"},
  };
  for (const auto& row : kTable) EXPECT_EQ(Utf8ToCp1252(row.utf8), row.expected) << row.utf8;
}

// ---- Drawing strings -------------------------------------------------------------------------

// An opaque string fills exactly its cell; a transparent one paints the same ink and nothing
// else.
TEST(TextTest, OpaqueAndTransparentBackground) {
  auto font = MakeFont("Arial", 16);
  ASSERT_NE(font, nullptr);
  Canvas opaque(font.get());
  Canvas transparent(font.get());
  opaque.dc.textAlign = transparent.dc.textAlign = TextAlign::kTopLeft;
  opaque.dc.backgroundMode = BackgroundMode::kOpaque;
  transparent.dc.backgroundMode = BackgroundMode::kTransparent;
  const std::string text = "Hg x";
  DrawString(opaque.dc, 10, 5, text);
  DrawString(transparent.dc, 10, 5, text);

  // The cell is as wide as the advance of the string and as high as the requested font height, 16.
  const Rect cell{10, 5, 10 + font->StringWidth(text), 5 + 16};
  int ink = 0;
  for (int y = 0; y < opaque.surface.height; ++y) {
    for (int x = 0; x < opaque.surface.width; ++x) {
      const Pixel o = opaque.surface.At(x, y);
      const Pixel t = transparent.surface.At(x, y);
      if (!cell.Contains({x, y})) {
        ASSERT_EQ(o, kBlue) << x << "," << y;
        ASSERT_EQ(t, kBlue) << x << "," << y;
        continue;
      }
      // Only two colours may appear, so glyph edges must not be blended with the background.
      ASSERT_TRUE(o == kInk || o == kPaper) << x << "," << y;
      // Where the opaque picture has ink the transparent one has it too; where it has paper the
      // blue still shows.
      ASSERT_EQ(t, o == kInk ? kInk : kBlue) << x << "," << y;
      ink += o == kInk;
    }
  }
  // Without this, a font that draws nothing would pass the checks above.
  EXPECT_GT(ink, 20);
}

// Draws one string on a fresh canvas, so that two calls can be compared pixel by pixel with just
// one setting changed between them.
Surface Draw(const Font* font, TextAlign align, Point origin, Point at, MixMode mix,
             const std::string& text) {
  Canvas c(font);
  c.dc.textAlign = align;
  c.dc.origin = origin;
  c.dc.mix = mix;
  c.dc.backgroundMode = BackgroundMode::kTransparent;
  c.dc.penPos = {3, 4};
  DrawString(c.dc, at.x, at.y, text);
  EXPECT_EQ(c.dc.penPos, (Point{3, 4}));  // drawing moves nothing
  return c.surface;
}

// Baseline and top-left alignment differ by the ascent; the window origin shifts the text;
// the inverting mix mode does not apply to text.
TEST(TextTest, AlignmentOriginAndMix) {
  auto font = MakeFont("Times New Roman Bold", 20);
  ASSERT_NE(font, nullptr);
  const int ascent = font->Metrics().ascent;
  const std::string text = "Alpha";
  const Surface reference = Draw(font.get(), TextAlign::kTopLeft, {}, {8, 6}, MixMode::kCopy, text);
  EXPECT_EQ(
      Draw(font.get(), TextAlign::kLeftBaseline, {}, {8, 6 + ascent}, MixMode::kCopy, text).pixels,
      reference.pixels);
  // The origin is subtracted: 108 - 100 = 8 and 56 - 50 = 6, the place of the reference.
  EXPECT_EQ(
      Draw(font.get(), TextAlign::kTopLeft, {100, 50}, {108, 56}, MixMode::kCopy, text).pixels,
      reference.pixels);
  EXPECT_EQ(Draw(font.get(), TextAlign::kTopLeft, {}, {8, 6}, MixMode::kInvert, text).pixels,
            reference.pixels);
  // One pixel to the right must give another picture; this proves that the equalities above can
  // fail and are not between blank surfaces.
  EXPECT_NE(Draw(font.get(), TextAlign::kTopLeft, {}, {9, 6}, MixMode::kCopy, text).pixels,
            reference.pixels);
}

TEST(TextTest, ClipAndNoFont) {
  auto font = MakeFont("Arial", 24);
  ASSERT_NE(font, nullptr);
  Canvas c(font.get());
  c.dc.textAlign = TextAlign::kTopLeft;
  SetClipRect(c.dc, {0, 0, 20, 40});
  // Six wide letters at height 24 run well past x 20, so the clip has something to cut.
  DrawString(c.dc, 2, 2, "WWWWWW");
  for (int y = 0; y < 40; ++y) {
    for (int x = 20; x < 120; ++x) ASSERT_EQ(c.surface.At(x, y), kBlue) << x << "," << y;
  }
  // No background mode is set in this test, so paper here also relies on opaque being the default
  // of a DrawContext.
  EXPECT_EQ(c.surface.At(2, 2), kPaper);  // the opaque cell inside the clip

  // With no font, drawing does nothing and the width is 0; neither is an error.
  Canvas none(nullptr);
  DrawString(none.dc, 2, 2, "text");
  EXPECT_EQ(TextWidth(none.dc, "text"), 0);
  EXPECT_EQ(none.surface.pixels, Surface(120, 40, kBlue).pixels);
}

// An underlined font draws one ink row (or more) right across the string below the baseline.
TEST(TextTest, Underline) {
  auto font = MakeFont("Arial", 16, true);
  ASSERT_NE(font, nullptr);
  Canvas c(font.get());
  c.dc.textAlign = TextAlign::kLeftBaseline;
  c.dc.backgroundMode = BackgroundMode::kTransparent;
  // None of these letters reaches below the baseline, so the rows checked hold the underline
  // alone. The space in the middle must be underlined too.
  DrawString(c.dc, 4, 20, "a b");
  const FontMetrics& m = font->Metrics();
  const int width = font->StringWidth("a b");
  // underlinePosition counts down from the baseline, here y 20.
  for (int y = 20 + m.underlinePosition; y < 20 + m.underlinePosition + m.underlineThickness; ++y) {
    for (int x = 0; x < 120; ++x) {
      EXPECT_EQ(c.surface.At(x, y), x >= 4 && x < 4 + width ? kInk : kBlue) << x << "," << y;
    }
  }
}

// ---- Wrapping --------------------------------------------------------------------------------

std::vector<std::string> Lines(const Font& font, const std::string& text, int maxWidth) {
  std::vector<std::string> out;
  for (const TextLine& line : WrapText(font, text, maxWidth)) {
    // A TextLine holds offsets into the text and not a copy, so the same text is needed to read
    // it. The width must be that of the part kept, without the spaces dropped at a break.
    out.push_back(text.substr(line.start, line.length));
    EXPECT_EQ(line.width, font.StringWidth(out.back()));
  }
  return out;
}

TEST(TextTest, WrapTable) {
  auto mono = MakeFont("Courier New", 12);
  ASSERT_NE(mono, nullptr);
  // In a fixed-width face one character's width serves for all, so a limit can be given in
  // characters.
  const int cw = mono->CharWidth('x');
  // A line may fill the width exactly: 11 characters fit in 11. A break at a space drops the whole
  // run of spaces, but leading spaces stay. A word longer than the line is cut, as ten letters at
  // 4 give 4, 4 and 2. CR LF counts as one break; a final newline adds no empty line, yet empty
  // text gives one. Even at width 0 each line takes a character, so wrapping always advances.
  const struct {
    std::string text;
    int chars;  // line width in characters
    std::vector<std::string> lines;
  } kTable[] = {
      {"hello world", 11, {"hello world"}},
      {"hello world", 10, {"hello", "world"}},
      {"hello   world", 7, {"hello", "world"}},
      {"one two three", 9, {"one two", "three"}},
      {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
      {"aa bbbbbbbbbb", 5, {"aa", "bbbbb", "bbbbb"}},
      {"a\r\nb\nc\rd", 10, {"a", "b", "c", "d"}},
      {"x\n\ny", 10, {"x", "", "y"}},
      {"end\n", 10, {"end"}},
      {"", 10, {""}},
      {"  lead", 10, {"  lead"}},
      {"ab", 0, {"a", "b"}},
  };
  for (const auto& row : kTable) {
    EXPECT_EQ(Lines(*mono, row.text, row.chars * cw), row.lines)
        << '"' << row.text << "\" in " << row.chars;
  }
}

// The box is filled with the back colour; each line sits where its justification puts it,
// one font height below the last, drawn transparently; nothing lands outside the box; the
// context's alignment and background mode are left alone.
TEST(TextTest, WrappedBoxJustification) {
  auto font = MakeFont("Arial", 12);
  ASSERT_NE(font, nullptr);
  const std::string text = "Artillery fire on the ridge line";
  const Rect box{10, 4, 90, 60};
  const int inset = 1;
  for (Justify justify : {Justify::kLeft, Justify::kCenter, Justify::kRight}) {
    Canvas boxed(font.get());
    // These settings are the opposite of what the box needs, so the test notices if they leak into
    // the drawing or are not put back.
    boxed.dc.textAlign = TextAlign::kLeftBaseline;
    boxed.dc.backgroundMode = BackgroundMode::kOpaque;
    boxed.dc.backColor = MakeColorRef(255, 255, 204);
    DrawWrappedText(boxed.dc, text, box, justify, inset);
    EXPECT_EQ(boxed.dc.textAlign, TextAlign::kLeftBaseline);
    EXPECT_EQ(boxed.dc.backgroundMode, BackgroundMode::kOpaque);

    Canvas expected(font.get());
    expected.dc.backColor = boxed.dc.backColor;
    FillRect(expected.dc, box, boxed.dc.backColor);
    expected.dc.textAlign = TextAlign::kTopLeft;
    expected.dc.backgroundMode = BackgroundMode::kTransparent;
    // The inset is taken from the left side only: 80 - 1 leaves 79 pixels for a line.
    const auto lines = WrapText(*font, text, box.Width() - inset);
    // With a single line the step from line to line would go untested.
    ASSERT_GE(lines.size(), 2u);
    int y = box.top;
    for (const TextLine& line : lines) {
      EXPECT_LE(line.width, box.Width() - inset);
      int x = box.left + inset;
      if (justify == Justify::kCenter) x += (box.Width() - inset - line.width) / 2;
      if (justify == Justify::kRight) x = box.right - line.width;
      DrawString(expected.dc, x, y, text.substr(line.start, line.length));
      y += 12;
    }
    // Whole surfaces are compared, so a stray pixel outside the box fails as well.
    EXPECT_EQ(boxed.surface.pixels, expected.surface.pixels) << int(justify);
  }
}

TEST(TextTest, WrappedBoxClipsToTheBox) {
  auto font = MakeFont("Arial", 16);
  ASSERT_NE(font, nullptr);
  Canvas c(font.get(), 120, 80);
  const Rect box{10, 10, 40, 20};  // shorter than one line, narrower than the text
  DrawWrappedText(c.dc, "Wide words overflowing", box, Justify::kLeft, 4);
  int ink = 0;
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 120; ++x) {
      const Pixel p = c.surface.At(x, y);
      if (box.Contains({x, y})) {
        // The 10-pixel box shows only the upper part of a 16-pixel line, and some ink must still
        // be visible there.
        ink += p == kInk;
        ASSERT_TRUE(p == kInk || p == kPaper);
      } else {
        ASSERT_EQ(p, kBlue) << x << "," << y;
      }
    }
  }
  EXPECT_GT(ink, 0);
}

// A picture of the fonts for a person to look at: the three faces at three sizes, opaque and
// underlined text, and a wrapped box in each justification.
TEST(TextTest, WritesSamplePicture) {
  Surface s(480, 300, MakePixel(192, 192, 192));
  DrawContext dc(&s);
  dc.textAlign = TextAlign::kLeftBaseline;
  dc.backgroundMode = BackgroundMode::kTransparent;
  int y = 4;
  for (const char* face : {"Arial", "Times New Roman Bold", "Courier New"}) {
    int x = 4;
    for (int height : {10, 12, 24}) {
      auto font = MakeFont(face, height);
      ASSERT_NE(font, nullptr);
      // The font dies at the end of this pass, so dc.font has to be set again before the next
      // drawing, as each pass and the code after the loops do.
      dc.font = font.get();
      const std::string text = std::string(face) + " " + std::to_string(height);
      // The three sizes share one baseline, 24 below the top of a row, so the tallest still fits
      // in the 32-pixel step.
      DrawString(dc, x, y + 24, text);
      x += font->StringWidth(text) + 10;
    }
    y += 32;
  }
  auto font = MakeFont("Arial", 16, true);
  dc.font = font.get();
  dc.backgroundMode = BackgroundMode::kOpaque;
  dc.textColor = MakeColorRef(255, 0, 0);
  DrawString(dc, 4, y + 20, "Opaque, underlined: caf\xE9 \x80 \x93quoted\x94");
  auto boxFont = MakeFont("Arial", 12);
  dc.font = boxFont.get();
  dc.textColor = kBlack;
  dc.backColor = MakeColorRef(255, 255, 204);
  int left = 4;
  for (Justify j : {Justify::kLeft, Justify::kCenter, Justify::kRight}) {
    DrawWrappedText(dc, "Word-wrapped text in a box, with a line\nbreak.",
                    {left, y + 40, left + 140, y + 110}, j, 1);
    // Boxes 140 wide at a step of 150 leave gaps of 10; the last one ends at 304 + 140 = 444,
    // inside the 480-pixel picture.
    left += 150;
  }
  std::string error;
  EXPECT_TRUE(WritePng(s, std::string(KORVAN_ARTIFACTS_DIR) + "/text.png", &error)) << error;
}

}  // namespace
}  // namespace pf

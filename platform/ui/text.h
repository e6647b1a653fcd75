// Text on a drawing context: single strings at a point and word-wrapped boxes, in the
// context's font, text colour, back colour, background mode and alignment.
#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/ui/draw.h"
#include "platform/ui/font.h"
#include "platform/geometry.h"

namespace pf {

// Pixel width of Windows-1252 text in the context's font; 0 without a font.
int TextWidth(const DrawContext& dc, std::string_view text);

// Draws Windows-1252 text at the logical point (x, y): with TextAlign::kLeftBaseline y is the
// baseline, with kTopLeft the top of the text cell. In BackgroundMode::kOpaque the text cell
// (the string's width x the font's height) is first filled with the back colour. The font's
// underline is drawn when it asks for one. Text always paints its colours: the mix mode, which
// is for pens and fills, does not apply. Nothing moves (the pen position stays where it is);
// nothing is drawn without a font.
void DrawString(DrawContext& dc, int x, int y, std::string_view text);

enum class Justify { kLeft, kCenter, kRight };

// One line of wrapped text: bytes [start, start + length) of the text, `width` pixels wide.
struct TextLine {
  std::size_t start = 0;
  std::size_t length = 0;
  int width = 0;
};

// Breaks text into lines no wider than maxWidth: at "\r\n", "\r" and "\n", and otherwise at
// spaces (the spaces at a break are dropped); a word wider than a line is broken between
// characters. Every line holds at least one character, so a box narrower than a character
// still gets its text.
std::vector<TextLine> WrapText(const Font& font, std::string_view text, int maxWidth);

// Fills the logical rectangle with the back colour, then draws the text wrapped to the
// rectangle less `leftInset` pixels on the left, one line per font height from the top,
// justified as asked, on a transparent background and clipped to the rectangle. The context's
// alignment and background mode are left as they were.
void DrawWrappedText(DrawContext& dc, std::string_view text, const Rect& box, Justify justify,
                     int leftInset);

}  // namespace pf

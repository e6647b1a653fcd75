/*
 * Lays out and paints strings in the context's font. DrawString and DrawWrappedText turn logical
 * positions into device ones and pass each string to PaintString, which goes glyph by glyph,
 * paints horizontal spans and cuts them to a limit rectangle. WrapText works from the font's
 * widths alone and yields byte ranges of the text, which DrawWrappedText then paints from the top
 * down.
 */
#include "platform/ui/text.h"

#include <algorithm>

namespace pf {

namespace {

// Paints the ink of one glyph whose pen position is device (penX, baseline), cut to `limit`.
void PaintGlyph(DrawContext& dc, const Glyph& g, int penX, int baseline, const Rect& limit,
                Pixel ink) {
  // g.left moves the ink right from the pen and g.top lifts it above the baseline: with the
  // baseline at 20 and g.top 9, run row 0 lands on y 11.
  const int left = penX + g.left;
  const int top = baseline - g.top;
  for (const GlyphRun& run : g.runs) {
    const int y = top + run.row;
    if (y < limit.top || y >= limit.bottom) continue;
    const int x0 = std::max(left + run.x0, limit.left);
    const int x1 = std::min(left + run.x1, limit.right);
    if (x0 < x1) PaintDeviceSpan(dc, y, x0, x1, ink);
  }
}

void PaintRect(DrawContext& dc, const Rect& device, const Rect& limit, Pixel p) {
  const Rect r = Intersect(device, limit);
  for (int y = r.top; y < r.bottom; ++y) PaintDeviceSpan(dc, y, r.left, r.right, p);
}

// Draws text whose cell's top-left is the device point (x, top), cut to the device `limit`.
void PaintString(DrawContext& dc, const Font& font, int x, int top, std::string_view text,
                 bool opaque, const Rect& limit) {
  const FontMetrics& m = font.Metrics();
  const MixMode savedMix = dc.mix;
  // The mix mode is switched on the caller's own context and restored on the last line; an early
  // return added in between would leave it changed.
  dc.mix = MixMode::kCopy;
  const int width = font.StringWidth(text);
  if (opaque) {
    PaintRect(dc, {x, top, x + width, top + m.height}, limit, SurfacePixel(dc, dc.backColor));
  }
  const Pixel ink = SurfacePixel(dc, dc.textColor);
  const int baseline = top + m.ascent;
  int penX = x;
  for (char c : text) {
    const Glyph& g = font.GlyphOf(static_cast<unsigned char>(c));
    PaintGlyph(dc, g, penX, baseline, limit, ink);
    penX += g.advance;
  }
  if (font.Underline() && width > 0) {
    const int y = baseline + m.underlinePosition;
    PaintRect(dc, {x, y, x + width, y + m.underlineThickness}, limit, ink);
  }
  dc.mix = savedMix;
}

constexpr Rect kNoLimit{-(1 << 30), -(1 << 30), 1 << 30, 1 << 30};

int WidthOf(const Font& font, std::string_view text, std::size_t start, std::size_t end) {
  return font.StringWidth(text.substr(start, end - start));
}

// Wraps one paragraph (no line breaks in it) of `text` spanning [begin, end).
void WrapParagraph(const Font& font, std::string_view text, std::size_t begin, std::size_t end,
                   int maxWidth, std::vector<TextLine>& lines) {
  // With 10-pixel characters and maxWidth 35, "ab cd" overflows at 'c' (30 + 10) with lastBreak at
  // 2, so the first line is "ab" and the next starts at index 3, past the space.
  std::size_t pos = begin;
  do {
    int width = 0;
    std::size_t lastBreak = pos;  // end of the last whole word that fits
    std::size_t i = pos;
    bool overflow = false;
    while (i < end) {
      const unsigned char c = static_cast<unsigned char>(text[i]);
      if (c == ' ') {
        // Marks the first space of a run, so further spaces do not end up in the line's length.
        if (i > pos && text[i - 1] != ' ') lastBreak = i;
      } else if (width + font.CharWidth(c) > maxWidth && i > pos) {
        // The i > pos test lets the first character through whatever its width, which gives the
        // line something to hold and the loop progress.
        overflow = true;
        break;
      }
      width += font.CharWidth(c);
      ++i;
    }
    if (!overflow) {
      lines.push_back({pos, end - pos, WidthOf(font, text, pos, end)});
      return;
    }
    std::size_t lineEnd = lastBreak > pos ? lastBreak : i;  // else break inside the word
    lines.push_back({pos, lineEnd - pos, WidthOf(font, text, pos, lineEnd)});
    // Spaces skipped up to the end finish the loop without adding an empty line.
    pos = lineEnd;
    while (pos < end && text[pos] == ' ') ++pos;
  } while (pos < end);
}

}  // namespace

int TextWidth(const DrawContext& dc, std::string_view text) {
  return dc.font ? dc.font->StringWidth(text) : 0;
}

void DrawString(DrawContext& dc, int x, int y, std::string_view text) {
  if (!dc.font || !dc.surface) return;
  const Point p = ToDevice(dc, Point{x, y});
  const int top = dc.textAlign == TextAlign::kLeftBaseline ? p.y - dc.font->Metrics().ascent : p.y;
  PaintString(dc, *dc.font, p.x, top, text, dc.backgroundMode == BackgroundMode::kOpaque, kNoLimit);
}

std::vector<TextLine> WrapText(const Font& font, std::string_view text, int maxWidth) {
  std::vector<TextLine> lines;
  std::size_t begin = 0;
  while (true) {
    std::size_t end = begin;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    if (end == begin) {
      // An empty paragraph still takes up a line.
      lines.push_back({begin, 0, 0});
    } else {
      WrapParagraph(font, text, begin, end, maxWidth, lines);
    }
    if (end >= text.size()) break;
    begin = end + 1;
    if (text[end] == '\r' && begin < text.size() && text[begin] == '\n') ++begin;
    if (begin >= text.size()) break;  // a final line break starts no new line
  }
  return lines;
}

void DrawWrappedText(DrawContext& dc, std::string_view text, const Rect& box, Justify justify,
                     int leftInset) {
  if (!dc.surface) return;
  // The erase comes before the font check: a box without a font is still cleared.
  EraseRect(dc, box);
  if (!dc.font) return;
  const Font& font = *dc.font;
  const Rect inner{box.left + leftInset, box.top, box.right, box.bottom};
  const int available = inner.Width();
  const Rect limit = ToDevice(dc, box);
  const int lineHeight = font.Metrics().height;
  int y = inner.top;
  for (const TextLine& line : WrapText(font, text, available)) {
    // A line that starts inside the box is painted even when it reaches below it; limit cuts the
    // rest.
    if (y >= box.bottom) break;
    int x = inner.left;
    if (justify == Justify::kCenter) x += (available - line.width) / 2;
    if (justify == Justify::kRight) x = inner.right - line.width;
    const Point p = ToDevice(dc, Point{x, y});
    PaintString(dc, font, p.x, p.y, text.substr(line.start, line.length), false, limit);
    y += lineHeight;
  }
}

}  // namespace pf

// Text that the program drew, read back from a screenshot with the program's own glyphs: the
// sans serif the game draws its size-10 texts with (11 pixels, plain), which the status strip,
// the alerts and the dialog items use. Text is drawn without kerning, glyph after glyph at the
// pen's advance, so a line is read glyph by glyph from the pen where it begins.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/font.h"

namespace xvfb {

// Whether a pixel (r, g, b) is ink of the text being read.
using InkTest = std::function<bool(const unsigned char*)>;

// Light text, such as the status strip's light yellow on its dark ground.
inline bool LightInk(const unsigned char* p) {
  return p[0] > 160 && p[1] > 160 && p[2] > 160;
}
// Dark text, such as an alert's black on the dialogs' green.
inline bool DarkInk(const unsigned char* p) {
  return p[0] < 60 && p[1] < 60 && p[2] < 60;
}

class ScreenText {
 public:
  ScreenText() : ScreenText(pf::FontRequest{"Arial", 11, 500, false, false}) {}
  // Text drawn in another font of the program's, such as the map editor's bold questions.
  explicit ScreenText(const pf::FontRequest& font) : font_(pf::Font::Make(font, nullptr)) {}

  bool Usable() const { return font_ != nullptr; }

  // The picture's pixels as rows of bytes (r, g, b), width by height.
  struct Picture {
    const unsigned char* rgb = nullptr;
    int width = 0;
    int height = 0;
    bool Ink(const InkTest& ink, int x, int y) const {
      return x >= 0 && y >= 0 && x < width && y < height &&
             ink(rgb + (std::size_t(y) * width + x) * 3);
    }
  };

  // Whether exactly `text` stands with its pen at (x, baseline): every glyph's ink where the
  // program paints it, nothing else in the glyphs' boxes, and no more ink after the text.
  bool Shows(const Picture& p, const InkTest& ink, int x, int baseline,
             const std::string& text) const {
    if (!font_) return false;
    int pen = x;
    for (unsigned char c : text) {
      const pf::Glyph& g = font_->GlyphOf(c);
      if (c == ' ' ? InkBetween(p, ink, pen, pen + g.advance, baseline)
                   : !Fits(p, ink, g, pen, baseline)) {
        return false;
      }
      pen += g.advance;
    }
    return !InkBetween(p, ink, pen, pen + 24, baseline);
  }

  // The text whose pen begins at (x, baseline), up to the right end: each glyph is the one
  // whose ink matches (the fullest, where a smaller one fits inside a larger), a gap of a space's
  // width a space, and ink that no glyph matches a '?' (the reading then goes on after it).
  std::string Read(const Picture& p, const InkTest& ink, int x, int baseline, int right) const {
    std::string out;
    if (!font_) return out;
    const int space = font_->GlyphOf(' ').advance;
    int pen = x;
    while (pen < right && InkBetween(p, ink, pen, right, baseline)) {
      const int c = Best(p, ink, pen, baseline);
      if (c != 0) {
        out += char(c);
        pen += font_->GlyphOf(static_cast<unsigned char>(c)).advance;
      } else if (!InkBetween(p, ink, pen, pen + space, baseline)) {
        out += ' ';
        pen += space;
      } else {
        // Unknown ink: skip to the next clear column and read on from the ink after it.
        out += '?';
        while (pen < right && InkBetween(p, ink, pen, pen + 1, baseline)) ++pen;
        int next = pen;
        while (next < right && !InkBetween(p, ink, next, next + 1, baseline)) ++next;
        pen = std::max(pen + 1, next - LeftOfFirstGlyphAt(p, ink, next, baseline));
      }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
  }

  // The lines of text inside the rectangle, top to bottom, each read from its first ink.
  std::vector<std::string> Lines(const Picture& p, const InkTest& ink, int left, int top, int right,
                                 int bottom) const {
    std::vector<std::string> lines;
    if (!font_) return lines;
    const pf::FontMetrics& m = font_->Metrics();
    for (int baseline = top + m.ascent; baseline + m.descent <= bottom;) {
      int first = left;
      while (first < right && !InkBetween(p, ink, first, first + 1, baseline)) ++first;
      std::string line;
      if (first < right) {
        const int c = FirstGlyphAt(p, ink, first, baseline);
        if (c != 0) {
          const pf::Glyph& g = font_->GlyphOf(static_cast<unsigned char>(c));
          line = Read(p, ink, first - g.left, baseline, right);
        }
      }
      // Pieces far apart (a label, a button's) stand apart; a frame's edge read as a glyph or
      // two is no text.
      std::string kept;
      std::size_t at = 0;
      while (at < line.size()) {
        std::size_t end = line.find("   ", at);
        if (end == std::string::npos) end = line.size();
        std::string piece = line.substr(at, end - at);
        at = end;
        while (at < line.size() && line[at] == ' ') ++at;
        piece.erase(0, piece.find_first_not_of(" ?|'"));
        piece.erase(piece.find_last_not_of(" ?|'") + 1);
        const auto letters = std::count_if(piece.begin(), piece.end(), [](char c) {
          return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        });
        if (letters < 2 || std::count(piece.begin(), piece.end(), '?') * 4 >= long(piece.size()))
          continue;
        kept += (kept.empty() ? "" : " / ") + piece;
      }
      if (!kept.empty()) {
        lines.push_back(kept);
        baseline += m.height;
      } else {
        ++baseline;
      }
    }
    return lines;
  }

 private:
  // Ink in the columns [x0, x1) of the text cell on the baseline.
  bool InkBetween(const Picture& p, const InkTest& ink, int x0, int x1, int baseline) const {
    const pf::FontMetrics& m = font_->Metrics();
    for (int y = baseline - m.ascent; y < baseline + m.descent; ++y) {
      for (int x = x0; x < x1; ++x) {
        if (p.Ink(ink, x, y)) return true;
      }
    }
    return false;
  }

  // The glyph's ink is all there, and its box holds no other ink within the glyph's own
  // advance (a neighbour's ink may reach into the box beyond it).
  bool Fits(const Picture& p, const InkTest& ink, const pf::Glyph& g, int pen, int baseline) const {
    if (g.width == 0) return false;
    const int x0 = pen + g.left, y0 = baseline - g.top;
    for (int row = 0; row < g.height; ++row) {
      for (int col = 0; col < g.width; ++col) {
        const bool want = g.bits[std::size_t(row) * g.width + col] != 0;
        const int x = x0 + col;
        if (want != p.Ink(ink, x, y0 + row) && (want || (x >= pen && x < pen + g.advance))) {
          return false;
        }
      }
    }
    return true;
  }

  static int InkCount(const pf::Glyph& g) {
    return int(std::count(g.bits.begin(), g.bits.end(), std::uint8_t(1)));
  }

  // The printable characters, lower case first: where two glyphs are drawn alike (the lower
  // case l and the capital I), the reading takes the one that is the likelier in a text.
  static const std::string& Candidates() {
    static const std::string all =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
        ".,:;'\"!?-()/&%+*=_<>[]{}|#$@^`~\\";
    return all;
  }

  // The fullest glyph that fits with its pen at x; 0 for none.
  int Best(const Picture& p, const InkTest& ink, int pen, int baseline) const {
    int best = 0, most = 0;
    for (const unsigned char c : Candidates()) {
      const pf::Glyph& g = font_->GlyphOf(static_cast<unsigned char>(c));
      const int n = InkCount(g);
      if (n > most && Fits(p, ink, g, pen, baseline)) {
        best = c;
        most = n;
      }
    }
    return best;
  }

  // The fullest glyph whose ink begins at column x; 0 for none.
  int FirstGlyphAt(const Picture& p, const InkTest& ink, int x, int baseline) const {
    int best = 0, most = 0;
    for (const unsigned char c : Candidates()) {
      const pf::Glyph& g = font_->GlyphOf(static_cast<unsigned char>(c));
      const int n = InkCount(g);
      if (n > most && Fits(p, ink, g, x - g.left, baseline)) {
        best = c;
        most = n;
      }
    }
    return best;
  }
  int LeftOfFirstGlyphAt(const Picture& p, const InkTest& ink, int x, int baseline) const {
    const int c = FirstGlyphAt(p, ink, x, baseline);
    return c != 0 ? font_->GlyphOf(static_cast<unsigned char>(c)).left : 0;
  }

  std::unique_ptr<pf::Font> font_;
};

}  // namespace xvfb

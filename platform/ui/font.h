// Fonts: a face name, a cell height in pixels, a weight, italic and underline, rendered with
// FreeType from the Liberation fonts as crisp one-bit glyphs.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

// What the program asks for. Face names: "Arial" (Liberation Sans), "Times New Roman" and
// "Times New Roman Bold" (Liberation Serif), "Courier New" (Liberation Mono); any other name
// falls back to Liberation Sans. "Times New Roman Bold" is always bold.
struct FontRequest {
  std::string face = "Arial";
  int height = 12;   // cell height in pixels (ascent + descent); 0 or less is taken as 12
  int weight = 400;  // 700 (anything from 600 up) is bold
  bool italic = false;
  bool underline = false;
};

// Metrics in pixels. height == ascent + descent == the requested cell height.
struct FontMetrics {
  int height = 0;
  int ascent = 0;
  int descent = 0;
  int internalLeading = 0;  // height minus the em size
  int externalLeading = 0;  // extra space the font suggests between lines
  int averageCharWidth = 0;
  int maxCharWidth = 0;
  int underlinePosition = 0;   // rows below the baseline of the underline's top row
  int underlineThickness = 1;  // rows
};

// A horizontal run of ink in a glyph: row `row`, columns x0 .. x1 - 1 of its ink box.
struct GlyphRun {
  int row = 0;
  int x0 = 0;
  int x1 = 0;
};

// One rendered character: `bits` holds width x height bytes (1 = ink), row by row, and `runs`
// the same ink as runs (what drawing paints). The ink box starts `left` pixels right of the pen
// and `top` pixels above the baseline.
struct Glyph {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int advance = 0;
  std::vector<std::uint8_t> bits;
  std::vector<GlyphRun> runs;
};

struct FontCore;

class Font {
 public:
  // Makes a font; nullptr with a message in *error (when given) when the font files cannot be
  // found or read. Fonts of the same file and size share their glyph cache, so making one is
  // cheap after the first.
  static std::unique_ptr<Font> Make(const FontRequest& request, std::string* error);

  const FontRequest& Request() const { return request_; }
  const FontMetrics& Metrics() const;
  bool Bold() const { return bold_; }
  bool Italic() const { return request_.italic; }
  bool Underline() const { return request_.underline; }

  // The rendered glyph of a Windows-1252 byte (cached; the reference stays valid as long as
  // any font of this file and size exists).
  const Glyph& GlyphOf(unsigned char c) const;
  int CharWidth(unsigned char c) const { return GlyphOf(c).advance; }
  // Pixel width of Windows-1252 text: the sum of the advances.
  int StringWidth(std::string_view text) const;

  ~Font();

 private:
  Font(FontRequest request, bool bold, std::shared_ptr<FontCore> core);
  FontRequest request_;
  bool bold_ = false;
  std::shared_ptr<FontCore> core_;
};

// Checks at start-up that every font the program uses can be found; false with a message
// naming the package to install otherwise.
bool CheckFonts(std::string* error);

}  // namespace pf

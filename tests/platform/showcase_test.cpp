// Draws one picture with every drawing primitive, region operations, raster operations, text at
// three sizes and a decoded bitmap, and writes it as drawing.png for a person to look at. The
// checks here only make sure that the picture was drawn and written; the pixel rules themselves
// are pinned by the draw, region, blit and text tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/blit.h"
#include "platform/ui/bmp.h"
#include "platform/ui/draw.h"
#include "platform/ui/font.h"
#include "platform/ui/png.h"
#include "platform/region.h"
#include "platform/ui/text.h"

namespace {

using pf::ColorRef;
using pf::DrawContext;
using pf::Point;
using pf::RasterOp;
using pf::Rect;
using pf::Region;
using pf::Surface;

constexpr ColorRef kBlack = pf::MakeColorRef(0, 0, 0);
constexpr ColorRef kRed = pf::MakeColorRef(255, 0, 0);
constexpr ColorRef kGreen = pf::MakeColorRef(0, 160, 0);
constexpr ColorRef kBlue = pf::MakeColorRef(0, 0, 255);
constexpr ColorRef kTan = pf::MakeColorRef(204, 154, 102);
constexpr ColorRef kLightYellow = pf::MakeColorRef(255, 255, 204);
constexpr ColorRef kGray = pf::MakeColorRef(192, 192, 192);

// A small 8-bit bitmap file with a colour table, made here so the picture needs no fixture.
std::vector<std::uint8_t> MakeBmpFile(int w, int h) {
  std::vector<std::uint8_t> b;
  auto put16 = [&](int v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
  };
  auto put32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF);
  };
  const int stride = (w + 3) & ~3;
  const int offset = 14 + 40 + 256 * 4;
  b.push_back('B');
  b.push_back('M');
  put32(offset + stride * h);
  put32(0);
  put32(offset);
  put32(40);
  put32(w);
  put32(h);  // bottom-up
  put16(1);
  put16(8);
  put32(0);
  put32(stride * h);
  put32(2835);
  put32(2835);
  put32(256);
  put32(0);
  for (int i = 0; i < 256; ++i) {  // blue, green, red, 0: a warm ramp
    b.push_back(std::uint8_t(255 - i));
    b.push_back(std::uint8_t(i / 2 + 64));
    b.push_back(std::uint8_t(i));
    b.push_back(0);
  }
  for (int row = h - 1; row >= 0; --row) {  // stored bottom row first
    for (int x = 0; x < stride; ++x) {
      int dx = x - w / 2, dy = row - h / 2;
      b.push_back(x < w ? std::uint8_t((dx * dx + dy * dy) * 4 % 256) : 0);
    }
  }
  return b;
}

void Label(DrawContext& dc, int x, int y, const char* text) {
  if (dc.font != nullptr) pf::DrawString(dc, x, y, text);
}

void DrawPrimitives(DrawContext& dc) {
  // Rectangles: fill, frame, erase, invert.
  pf::FillRect(dc, {10, 20, 50, 40}, kRed);
  pf::FrameRect(dc, {55, 20, 95, 40}, kBlue);
  pf::FillRect(dc, {100, 20, 140, 40}, kBlue);
  pf::EraseRect(dc, {110, 25, 130, 35});
  pf::FillRect(dc, {145, 20, 185, 40}, kTan);
  pf::InvertRect(dc, {155, 25, 175, 35});
  // A fan of one-pixel lines (without end pixel) and the editor's lines (with it).
  dc.pen = {pf::PenStyle::kSolid, kBlack, 1};
  for (int i = 0; i <= 8; ++i) pf::DrawLine(dc, {200, 60}, {200 + i * 8, 20});
  dc.pen.color = kGreen;
  for (int i = 0; i <= 8; ++i)
    pf::DrawLine(dc, {280, 60}, {344, 60 - i * 5}, pf::LineEnd::kInclude);
  // Wide pens.
  for (int w = 2; w <= 6; w += 2) {
    dc.pen = {pf::PenStyle::kSolid, kBlue, w};
    pf::DrawLine(dc, {360, 20 + w * 5}, {440, 30 + w * 3});
  }
  // Shapes with pen and brush.
  dc.pen = {pf::PenStyle::kSolid, kBlack, 1};
  dc.brush = {pf::BrushStyle::kSolid, kLightYellow};
  pf::DrawEllipse(dc, {10, 70, 70, 110});
  pf::FrameEllipse(dc, {75, 70, 105, 110});
  pf::DrawRoundRect(dc, {110, 70, 170, 110}, 16, 16);
  pf::FrameRoundRect(dc, {175, 70, 235, 110}, 30, 12);
  dc.pen = {pf::PenStyle::kSolid, kRed, 4};
  dc.brush = {pf::BrushStyle::kSolid, kGray};
  pf::DrawEllipse(dc, {240, 70, 300, 110});
  pf::DrawRectangle(dc, {305, 70, 355, 110});
  // An inverting ellipse and an XOR outline over a half-coloured background.
  pf::FillRect(dc, {365, 60, 410, 112}, kTan);
  dc.pen = {pf::PenStyle::kSolid, kBlack, 1};
  dc.mix = pf::MixMode::kInvert;
  dc.brush = {pf::BrushStyle::kSolid, kBlack};
  pf::DrawEllipse(dc, {380, 60, 440, 110});
  pf::MoveTo(dc, 370, 65);
  pf::LineTo(dc, 450, 65);
  pf::LineTo(dc, 450, 105);
  pf::LineTo(dc, 370, 105);
  pf::LineTo(dc, 370, 65);
  dc.mix = pf::MixMode::kCopy;
}

void DrawRegions(DrawContext& dc) {
  const int top = 130;
  Region a = Region::FromEllipse({10, top, 60, top + 50});
  Region b = Region::FromEllipse({35, top, 85, top + 50});
  struct Op {
    Region r;
    ColorRef c;
  } ops[] = {
      {pf::Union(a, b), kRed},
      {pf::Intersect(a, b), kGreen},
      {pf::Subtract(a, b), kBlue},
      {pf::Xor(a, b), kTan},
  };
  for (int i = 0; i < 4; ++i) {
    Region r = ops[i].r;
    r.Offset(i * 90, 0);
    pf::FillRegion(dc, r, ops[i].c);
    pf::FrameRegion(dc, r, kBlack, 1, 1);
  }
  // A self-intersecting star with both fill rules, and a round-rectangle region framed 3 x 2.
  Point star[5] = {{395, top}, {419, top + 50}, {370, top + 18}, {420, top + 18}, {371, top + 50}};
  pf::FillPolygon(dc, star, 5, pf::FillMode::kAlternate, kBlue);
  for (Point& p : star) p.x += 60;
  pf::FillPolygon(dc, star, 5, pf::FillMode::kWinding, kBlue);
  Region rr = Region::FromRoundRect({490, top, 560, top + 50}, 20, 20);
  pf::FillRegion(dc, rr, kLightYellow);
  pf::FrameRegion(dc, rr, kRed, 3, 2);
  // Stripes clipped by a circle region (the clip is in device coordinates).
  pf::SetClipRegion(dc, pf::Region::FromEllipse(pf::ToDevice(dc, Rect{570, top, 620, top + 50})));
  for (int y = top; y < top + 50; y += 4) pf::FillRect(dc, {570, y, 620, y + 2}, kGreen);
  pf::SetClipNone(dc);
}

void DrawRasterOps(DrawContext& dc) {
  const int top = 200;
  // A gradient destination and a striped source for each raster operation.
  Surface src(40, 30);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) src.At(x, y) = (x / 5 + y / 5) % 2 ? 0x3060C0 : 0xF0F0F0;
  }
  const RasterOp ops[] = {RasterOp::kCopy,
                          RasterOp::kAnd,
                          RasterOp::kOr,
                          RasterOp::kXor,
                          RasterOp::kInvertDest,
                          RasterOp::kNotSourceCopy,
                          RasterOp::kNotSourceErase,
                          RasterOp::kSourceErase,
                          RasterOp::kMergePaint};
  for (int i = 0; i < 9; ++i) {
    Rect r{10 + i * 50, top, 50 + i * 50, top + 30};
    for (int x = r.left; x < r.right; ++x) {
      pf::FillRect(dc, {x, r.top, x + 1, r.bottom}, pf::MakeColorRef((x - r.left) * 6, 200, 100));
    }
    pf::Blit(dc, r, src, {0, 0}, ops[i]);
  }
  // A sprite with key-coloured background drawn with the keyed transfer, and a symbol composed
  // with a mask over a force-colour patch.
  Surface sprite(24, 24, pf::ToPixel(pf::kSpriteKeyColor));
  DrawContext sc(&sprite);
  sc.brush = {pf::BrushStyle::kSolid, kRed};
  pf::DrawEllipse(sc, {2, 2, 22, 22});
  pf::FillRect(dc, {470, top, 530, top + 30}, kGreen);
  pf::KeyedBlit(dc, {474, top + 3, 498, top + 27}, sprite, {0, 0});
  Surface mask(24, 24, 0xFFFFFF);
  mask.monochrome = true;
  DrawContext mc(&mask);
  pf::FillRect(mc, {3, 3, 21, 21}, kBlack);
  Surface colour(24, 24, 0x4060FF);
  Rect r{502, top + 3, 526, top + 27};
  pf::Blit(dc, r, colour, {0, 0}, RasterOp::kXor);
  pf::Blit(dc, r, mask, {0, 0}, RasterOp::kAnd);
  pf::Blit(dc, r, colour, {0, 0}, RasterOp::kXor);
  // Stretching a small picture up (nearest) and down (smooth).
  Surface pic(16, 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x)
      pic.At(x, y) = pf::MakePixel(x * 16, y * 16, (x ^ y) & 1 ? 255 : 0);
  }
  pf::StretchBlit(dc, {540, top - 10, 588, top + 38}, pic, {0, 0, 16, 16}, RasterOp::kCopy);
  pf::StretchBlit(dc, {595, top + 10, 603, top + 18}, pic, {0, 0, 16, 16}, RasterOp::kCopy,
                  pf::StretchMode::kSmooth);
}

TEST(Showcase, WritesDrawingPng) {
  Surface s(640, 400, 0xFFFFFF);
  DrawContext dc(&s);

  std::string error;
  std::unique_ptr<pf::Font> small = pf::Font::Make({"Arial", 11, 400, false, false}, &error);
  std::unique_ptr<pf::Font> mid =
      pf::Font::Make({"Times New Roman Bold", 16, 700, false, false}, &error);
  std::unique_ptr<pf::Font> big = pf::Font::Make({"Courier New", 24, 400, true, true}, &error);
  EXPECT_TRUE(small && mid && big) << error;

  dc.font = small.get();
  dc.backgroundMode = pf::BackgroundMode::kTransparent;
  dc.textAlign = pf::TextAlign::kLeftBaseline;
  Label(dc, 10, 14, "Rectangles, lines (with and without end pixel), wide pens");
  DrawPrimitives(dc);
  Label(dc, 10, 125,
        "Regions: union, intersect, difference, xor; star alternate/winding; frame; clip");
  DrawRegions(dc);
  Label(dc, 10, 195,
        "Raster operations: copy and or xor ~dst ~src ~(s|d) s&~d ~s|d; keyed; mask; stretch");
  DrawRasterOps(dc);

  // Text at three sizes, opaque and transparent, and a wrapped box.
  dc.textColor = kBlack;
  dc.font = small.get();
  Label(dc, 10, 260,
        "Arial 11: The quick brown fox jumps over the lazy dog. \xC4\xD6\xDC \xE9 \x80");
  dc.font = mid.get();
  dc.backgroundMode = pf::BackgroundMode::kOpaque;
  dc.backColor = kLightYellow;
  dc.textColor = kBlue;
  Label(dc, 10, 282, "Times New Roman Bold 16 on an opaque background");
  dc.font = big.get();
  dc.backgroundMode = pf::BackgroundMode::kTransparent;
  dc.textColor = kRed;
  Label(dc, 10, 312, "Courier 24 italic underlined");
  if (small) {
    dc.font = small.get();
    dc.textColor = kBlack;
    dc.backColor = kGray;
    pf::DrawWrappedText(dc,
                        "A word-wrapped box: the text is broken at spaces so that every line fits "
                        "the box, one pixel in from its left edge.",
                        {420, 240, 630, 300}, pf::Justify::kCenter, 1);
  }

  // A decoded bitmap, copied and stretched.
  pf::BmpImage bmp;
  std::vector<std::uint8_t> file = MakeBmpFile(40, 30);
  ASSERT_TRUE(pf::DecodeBmp(file, &bmp, &error)) << error;
  dc.font = small.get();
  dc.textColor = kBlack;
  Label(dc, 10, 340, "A decoded 8-bit bitmap, copied and stretched");
  pf::Blit(dc, {10, 348, 50, 378}, bmp.surface, {0, 0}, RasterOp::kCopy);
  pf::StretchBlit(dc, {60, 348, 140, 398}, bmp.surface, {0, 0, 40, 30}, RasterOp::kCopy);

  std::filesystem::create_directories(KORVAN_ARTIFACTS_DIR);
  const std::string path = std::string(KORVAN_ARTIFACTS_DIR) + "/drawing.png";
  ASSERT_TRUE(pf::WritePng(s, path, &error)) << error;
  EXPECT_GT(std::filesystem::file_size(path), 1000u);
}

}  // namespace

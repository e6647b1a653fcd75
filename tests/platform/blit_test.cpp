/*
 * Checks the pixel transfers on small surfaces against results worked out by hand or by formula. A
 * Surface holds the pixels; a DrawContext points at one and adds the origin, the clip and the two
 * colours used when monochrome and colour meet. The tests draw through a context and read the
 * surface back. They go from single raster operations through origins, clips, overlap and masks to
 * whole compositions, where the order of the transfers decides the picture, and end with
 * stretching.
 */
#include "platform/ui/blit.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using pf::DrawContext;
using pf::Pixel;
using pf::RasterOp;
using pf::Rect;
using pf::Surface;

// In a monochrome surface this value is the set bit and 0 the clear one.
constexpr Pixel kWhitePx = 0xFFFFFF;

// The pixels keep their full width; the flag is what makes Blit convert between colours and black
// and white.
Surface Mono(int w, int h, Pixel fill) {
  Surface s(w, h, fill);
  s.monochrome = true;
  return s;
}

// A surface whose every pixel differs, so misplaced pixels show.
Surface Numbered(int w, int h) {
  Surface s(w, h);
  // Counting from 1 keeps the first pixel at 0x010203, so no source pixel equals the 0 that the
  // destinations are filled with.
  for (int i = 0; i < w * h; ++i) s.pixels[i] = Pixel(0x010203u * (i + 1)) & 0xFFFFFF;
  return s;
}

TEST(BlitRop, EachOperationCombinesSourceAndDestination) {
  // Between them the two values hold all four pairings of a source bit with a destination bit, and
  // the eleven results differ, so one operation taken for another would show. The complements are
  // cut to 24 bits because ~ also sets the unused top byte.
  const Pixel S = 0x00FF0F, D = 0x0F0FF0;
  struct Case {
    RasterOp op;
    Pixel want;
  } cases[] = {
      {RasterOp::kCopy, S},
      {RasterOp::kAnd, S & D},
      {RasterOp::kOr, S | D},
      {RasterOp::kXor, S ^ D},
      {RasterOp::kInvertDest, ~D & 0xFFFFFF},
      {RasterOp::kNotSourceCopy, ~S & 0xFFFFFF},
      {RasterOp::kNotSourceErase, ~(S | D) & 0xFFFFFF},
      {RasterOp::kSourceErase, S & ~D & 0xFFFFFF},
      {RasterOp::kMergePaint, (~S | D) & 0xFFFFFF},
      {RasterOp::kBlackness, 0},
      {RasterOp::kWhiteness, 0xFFFFFF},
  };
  for (const Case& c : cases) {
    Surface src(1, 1, S), dst(1, 1, D);
    DrawContext dc(&dst);
    pf::Blit(dc, {0, 0, 1, 1}, src, {0, 0}, c.op);
    EXPECT_EQ(dst.At(0, 0), c.want) << int(c.op);
  }
}

TEST(BlitArea, OffsetClipAndSourceBounds) {
  const Surface src = Numbered(6, 4);
  Surface dst(10, 10, 0);
  DrawContext dc(&dst);
  // Device position is logical position less the origin, so (101, 202) lands on (1, 2).
  dc.origin = {100, 200};
  DrawContext sc(const_cast<Surface*>(&src));
  sc.origin = {-3, 0};  // source logical (x, y) is device (x + 3, y)
  // Logical destination (101, 202) is device (1, 2); logical source (-2, 1) is device (1, 1).
  pf::Blit(dc, {101, 202, 105, 204}, sc, {-2, 1}, RasterOp::kCopy);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      // The destination is 4 by 2 device pixels, x 1..4 and y 2..3. Row 2 reads source row 1,
      // hence y - 1 below; pixels outside must stay 0.
      bool in = x >= 1 && x < 5 && y >= 2 && y < 4;
      EXPECT_EQ(dst.At(x, y), in ? src.At(x, y - 1) : 0u) << x << "," << y;
    }
  }

  // The destination clip cuts the transfer; so does the edge of the source (4 wide from x = 3
  // leaves 3 columns).
  dst.Fill(0);
  dc.origin = {0, 0};
  pf::SetClipRect(dc, {0, 0, 10, 1});
  // A surface passed without a context has no origin, so {3, 0} is a plain pixel position. The
  // source ends at x = 5, and columns 3 to 9 of the destination keep their 0.
  pf::Blit(dc, {0, 0, 10, 10}, src, {3, 0}, RasterOp::kCopy);
  for (int x = 0; x < 10; ++x) EXPECT_EQ(dst.At(x, 0), x < 3 ? src.At(x + 3, 0) : 0u) << x;
  EXPECT_EQ(dst.At(0, 1), 0u);

  // A region clip cuts every transfer to its pixels.
  const pf::Region clip =
      pf::Union(pf::Region::FromRect({0, 0, 2, 2}), pf::Region::FromRect({4, 1, 6, 3}));
  // Replaces the one-row clip set above: the region reaches down to row 2, and those pixels are
  // expected to be drawn.
  pf::SetClipRegion(dc, clip);
  // The unary plus turns each lambda into a plain function pointer, which gives the list a single
  // element type.
  for (auto blit : {+[](DrawContext&d, const Surface&s) {
                      pf::Blit(d, {0, 0, 6, 4}, s, {0, 0}, RasterOp::kCopy);
                    },
                    +[](DrawContext&d, const Surface&s) {
                      // The numbered source has no pixel of the key colour, so the keyed transfer
                      // must match a plain copy here.
                      pf::KeyedBlit(d, {0, 0, 6, 4}, s, {0, 0});
                    },
                    +[](DrawContext&d, const Surface&s) {
                      pf::StretchBlit(d, {0, 0, 6, 4}, s, {0, 0, 6, 4}, RasterOp::kCopy);
                    }}) {
    dst.Fill(0);
    blit(dc, src);
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(dst.At(x, y), clip.Contains(x, y) ? src.At(x, y) : 0u) << x << "," << y;
      }
    }
  }
}

TEST(BlitArea, OverlappingCopyWithinOneSurface) {
  Surface s = Numbered(8, 3);
  const Surface before = s;
  DrawContext dc(&s);
  // Source and destination share their pixels. A copy from left to right without care for the
  // overlap would smear column 0 along each row.
  pf::Blit(dc, {1, 0, 8, 3}, dc, {0, 0}, RasterOp::kCopy);  // scroll right by one
  for (int y = 0; y < 3; ++y) {
    for (int x = 1; x < 8; ++x) EXPECT_EQ(s.At(x, y), before.At(x - 1, y));
  }
}

TEST(BlitMono, ColourToMonoAndMonoToColour) {
  // Colour -> mono: the source's back colour becomes white, everything else black.
  Surface colour(3, 1);
  colour.pixels = {0x123456, 0xFFFFFF, 0x00FF00};
  DrawContext cc(&colour);
  // Decides which source colour counts as background: this one equals the first pixel, 0x123456,
  // so even true white turns black in the mask.
  cc.backColor = pf::MakeColorRef(0x12, 0x34, 0x56);
  Surface mask = Mono(3, 1, 0);
  DrawContext mc(&mask);
  pf::Blit(mc, {0, 0, 3, 1}, cc, {0, 0}, RasterOp::kCopy);
  EXPECT_EQ(mask.pixels, (std::vector<Pixel>{kWhitePx, 0, 0}));
  // The rectangle is one pixel wider than the surface; the pixel beyond the edge comes out white,
  // as background does.
  EXPECT_EQ(pf::MakeMask(colour, {0, 0, 4, 1}, cc.backColor).pixels,
            (std::vector<Pixel>{kWhitePx, 0, 0, kWhitePx}));

  // Mono -> colour: black takes the destination's text colour, white its back colour.
  Surface out(3, 1, 0x777777);
  DrawContext oc(&out);
  oc.textColor = pf::MakeColorRef(255, 0, 0);
  oc.backColor = pf::MakeColorRef(0, 0, 255);
  // The mask holds white, black, black, which gives blue, red, red. The grey fill of the output
  // must not survive anywhere.
  pf::Blit(oc, {0, 0, 3, 1}, mask, {0, 0}, RasterOp::kCopy);
  EXPECT_EQ(out.pixels, (std::vector<Pixel>{0x0000FF, 0xFF0000, 0xFF0000}));
}

// A unit symbol over the map: a force-colour patch shaped by a mask, the symbol's drawing on top,
// the symbol's white pixels transparent. Composed with AND/OR/XOR and monochrome masks.
TEST(BlitCompose, SymbolOverForceColourPatch) {
  const int w = 5, h = 4;
  const Surface map = Numbered(w, h);
  const Pixel force = 0xC04020;
  Surface colourCell(w, h, force);
  Surface maskCell = Mono(w, h, kWhitePx);  // black = the patch
  for (int y = 1; y < 4; ++y) {
    for (int x = 1; x < 4; ++x) maskCell.At(x, y) = 0;
  }
  Surface symbol(w, h, kWhitePx);  // white = transparent
  symbol.At(2, 2) = 0x000000;
  symbol.At(0, 0) = 0x00FF00;

  Surface t = map;  // the background under the symbol
  DrawContext tc(&t);
  const Rect r{0, 0, w, h};
  // Inside the patch the AND clears the pixel and the second XOR leaves the force colour. Outside
  // it the AND changes nothing and the two XORs cancel, which brings the map back. The AND must
  // stand between them.
  pf::Blit(tc, r, colourCell, {0, 0}, RasterOp::kXor);
  pf::Blit(tc, r, maskCell, {0, 0}, RasterOp::kAnd);
  pf::Blit(tc, r, colourCell, {0, 0}, RasterOp::kXor);

  Surface c = symbol;
  DrawContext cc(&c);
  Surface m = Mono(w, h, 0);
  DrawContext mc(&m);
  pf::Blit(mc, r, cc, {0, 0}, RasterOp::kCopy);  // white symbol pixels -> 1
  Surface n = Mono(w, h, 0);
  DrawContext nc(&n);
  pf::Blit(nc, r, m, {0, 0}, RasterOp::kNotSourceCopy);
  Surface u = t;
  DrawContext uc(&u);
  // Cuts a black hole in the background where the symbol has drawing, so the OR at the end adds
  // nothing from underneath. Without it the symbol's black pixel at (2, 2) would show the force
  // colour.
  pf::Blit(uc, r, m, {0, 0}, RasterOp::kAnd);
  // Turns the symbol's white pixels black so they add nothing in the OR. This must follow the
  // making of the mask, which finds those pixels by their white.
  pf::Blit(cc, r, n, {0, 0}, RasterOp::kAnd);
  pf::Blit(uc, r, cc, {0, 0}, RasterOp::kOr);

  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // The symbol wins over the patch and the patch over the map. The green pixel at (0, 0) lies
      // off the patch and must still show.
      Pixel want = symbol.At(x, y) != kWhitePx ? symbol.At(x, y)
                   : maskCell.At(x, y) == 0    ? force
                                               : map.At(x, y);
      EXPECT_EQ(u.At(x, y), want) << x << "," << y;
    }
  }
}

// A sprite with key-coloured pixels: the mask-and-XOR composition and the keyed transfer agree.
TEST(BlitCompose, KeyColourIsTransparent) {
  const Pixel key = pf::ToPixel(pf::kSpriteKeyColor);
  ASSERT_EQ(key, 0x7A007Au);
  Surface sprite(4, 3, key);
  sprite.At(1, 1) = 0x112233;
  sprite.At(2, 1) = 0x000000;
  sprite.At(3, 2) = 0xFFFFFF;
  const Surface map = Numbered(6, 5);
  // The sprite is placed one pixel in and down, so its pixel (1, 1) is found at (2, 2) in the
  // result.
  const Rect r{1, 1, 5, 4};

  Surface keyed = map;
  DrawContext kc(&keyed);
  pf::KeyedBlit(kc, r, sprite, {0, 0});

  DrawContext sc(&sprite);
  // With the key as back colour, the copy into the mask makes key pixels white and the others
  // black.
  sc.backColor = pf::kSpriteKeyColor;
  Surface mask = Mono(4, 3, 0);
  DrawContext mc(&mask);
  pf::Blit(mc, {0, 0, 4, 3}, sc, {0, 0}, RasterOp::kCopy);
  Surface composed = map;
  DrawContext oc(&composed);
  // Key pixels pass the AND unchanged and the second XOR restores the map; the others are cleared
  // to 0 and take the sprite's colour, black and white included.
  pf::Blit(oc, r, sc, {0, 0}, RasterOp::kXor);
  pf::Blit(oc, r, mask, {0, 0}, RasterOp::kAnd);
  pf::Blit(oc, r, sc, {0, 0}, RasterOp::kXor);

  EXPECT_EQ(keyed.pixels, composed.pixels);
  EXPECT_EQ(keyed.At(2, 2), 0x112233u);
  EXPECT_EQ(keyed.At(3, 2), 0u);
  EXPECT_EQ(keyed.At(1, 1), map.At(1, 1));  // key pixel: the map shows through
}

TEST(BlitStretch, NearestAndSmooth) {
  Surface src(4, 4);
  for (int y = 0; y < 4; ++y) {
    // Red carries the column and green the row, so a pixel taken from the wrong place shows which
    // way it is off. The constant blue keeps every source pixel different from the untouched 0.
    for (int x = 0; x < 4; ++x) src.At(x, y) = pf::MakePixel(x * 40, y * 40, 8);
  }
  struct Case {
    const char* name;
    Rect dst;
    pf::StretchMode mode;
    Pixel (*want)(const Surface&, int x, int y);
  } cases[] = {
      {"grow 2x",
       {0, 0, 8, 8},
       pf::StretchMode::kNearest,
       [](const Surface& s, int x, int y) { return s.At(x / 2, y / 2); }},
      {"grow smooth is nearest",
       {0, 0, 8, 8},
       pf::StretchMode::kSmooth,
       [](const Surface& s, int x, int y) { return s.At(x / 2, y / 2); }},
      {"shrink nearest takes centres",
       {0, 0, 2, 2},
       pf::StretchMode::kNearest,
       [](const Surface& s, int x, int y) { return s.At(2 * x + 1, 2 * y + 1); }},
      {"shrink smooth averages",
       {0, 0, 2, 2},
       pf::StretchMode::kSmooth,
       [](const Surface&, int x, int y) { return pf::MakePixel(80 * x + 20, 80 * y + 20, 8); }},
  };
  for (const Case& c : cases) {
    Surface dst(8, 8, 0);
    DrawContext dc(&dst);
    pf::StretchBlit(dc, c.dst, src, {0, 0, 4, 4}, RasterOp::kCopy, c.mode);
    // Runs over the whole surface, not just the target, so a shrink to 2 by 2 that wrote past its
    // rectangle would fail. For the averages, columns 0 and 1 hold red 0 and 40, giving 20;
    // columns 2 and 3 hold 80 and 120, giving 100.
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        Pixel want = c.dst.Contains({x, y}) ? c.want(src, x, y) : 0;
        EXPECT_EQ(dst.At(x, y), want) << c.name << " " << x << "," << y;
      }
    }
  }
}

TEST(BlitStretch, WholeMapIntoSmallViewHonoursClipAndOrigin) {
  Surface map(300, 200, 0x000000);
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 300; ++x) map.At(x, y) = 0xFFFFFF;  // top half white
  }
  Surface view(40, 30, 0x123456);
  DrawContext dc(&view);
  dc.origin = {10, 10};
  // The clip is in device pixels and is not moved by the origin. Read as logical it would end at
  // device row 10, and the pixel checked at (0, 19) would not be drawn.
  pf::SetClipRect(dc, {0, 0, 40, 20});
  // 300 by 200 goes into 30 by 20, so each view pixel averages a 10 by 10 block. The white half
  // ends at map row 99, exactly where view row 9 ends, so no row mixes white and black.
  pf::StretchBlit(dc, {10, 10, 40, 30}, map, {0, 0, 300, 200}, RasterOp::kCopy,
                  pf::StretchMode::kSmooth);
  EXPECT_EQ(view.At(0, 0), 0xFFFFFFu);
  EXPECT_EQ(view.At(29, 9), 0xFFFFFFu);
  EXPECT_EQ(view.At(0, 10), 0u);
  EXPECT_EQ(view.At(30, 0), 0x123456u);  // outside the destination rectangle
  EXPECT_EQ(view.At(0, 19), 0u);
  EXPECT_EQ(view.At(0, 20), 0x123456u);  // cut by the clip
}

}  // namespace

// Bit transfers between surfaces: raster operations, colour-keyed copies and stretching.
//
// Destination rectangles and source points are logical coordinates of their contexts. The
// destination's clip and surface bounds cut the transfer; source pixels outside the source
// surface leave their destination pixels alone.
//
// Between a colour and a monochrome surface the source pixels are converted first, as a
// monochrome transfer does:
// - colour -> monochrome: a source pixel equal to the SOURCE context's back colour becomes white
//   (1), every other pixel black (0);
// - monochrome -> colour: black (0) source pixels take the DESTINATION context's text colour,
//   white (1) ones its back colour.
// The raster operation then combines the (converted) source S with the destination D bitwise.
#pragma once

#include "platform/color.h"
#include "platform/ui/draw.h"
#include "platform/geometry.h"
#include "platform/ui/surface.h"

namespace pf {

enum class RasterOp {
  kCopy,            // S
  kAnd,             // S & D
  kOr,              // S | D
  kXor,             // S ^ D
  kInvertDest,      // ~D
  kNotSourceCopy,   // ~S
  kNotSourceErase,  // ~(S | D)
  kSourceErase,     // S & ~D
  kMergePaint,      // ~S | D
  kBlackness,       // 0
  kWhiteness,       // all ones
};

// The key colour of sprite sheets: pixels of this colour are transparent in a keyed transfer.
constexpr ColorRef kSpriteKeyColor = MakeColorRef(122, 0, 122);

enum class StretchMode {
  kNearest,  // each destination pixel takes the nearest source pixel
  kSmooth,   // shrinking: each destination pixel is the average of the source pixels it covers
             // (growing: as kNearest)
};

// Copies dst.Width() x dst.Height() pixels from the source point into the destination rectangle.
void Blit(DrawContext& dst, const Rect& dstRect, const DrawContext& src, Point srcPos, RasterOp op);
// The same from a bare surface (origin 0, back colour white).
void Blit(DrawContext& dst, const Rect& dstRect, const Surface& src, Point srcPos, RasterOp op);

// Copies like kCopy, except that source pixels equal to the key colour are not transferred.
void KeyedBlit(DrawContext& dst, const Rect& dstRect, const DrawContext& src, Point srcPos,
               ColorRef key = kSpriteKeyColor);
void KeyedBlit(DrawContext& dst, const Rect& dstRect, const Surface& src, Point srcPos,
               ColorRef key = kSpriteKeyColor);

// Scales the source rectangle onto the destination rectangle, then applies the raster operation.
void StretchBlit(DrawContext& dst, const Rect& dstRect, const DrawContext& src, const Rect& srcRect,
                 RasterOp op, StretchMode mode = StretchMode::kNearest);
void StretchBlit(DrawContext& dst, const Rect& dstRect, const Surface& src, const Rect& srcRect,
                 RasterOp op, StretchMode mode = StretchMode::kNearest);

// A monochrome mask of a surface area: white where the pixel equals `background`, else black
// (the colour -> monochrome rule above); pixels outside the source surface are white.
Surface MakeMask(const Surface& src, const Rect& area, ColorRef background);

}  // namespace pf

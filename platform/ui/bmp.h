// Our own reader of device-independent bitmaps, in their file form ("BM" file header) and their
// resource form (starting at the info header). Everything read is checked: bad input gives an
// error message, never a crash or a read outside the data.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/color.h"
#include "platform/ui/surface.h"

namespace pf {

// The decoded surface is always a colour surface (even from 1 bit): whoever wants a mask sets
// Surface::monochrome itself.
struct BmpImage {
  Surface surface;                // 32-bit pixels, top row first
  std::vector<Pixel> colorTable;  // the bitmap's colour table as stored (may be empty)
  int bitsPerPixel = 0;           // the stored depth: 1, 4, 8, 16, 24 or 32
  bool topDown = false;           // stored top row first
};

// Largest width and height accepted, and the largest pixel count.
constexpr int kBmpMaxSide = 16384;
constexpr std::int64_t kBmpMaxPixels = std::int64_t(8192) * 8192;

// Decodes the file form (starting with "BM").
bool DecodeBmpFile(std::span<const std::uint8_t> data, BmpImage* out, std::string* error);
// Decodes the resource form (starting with the info header, no file header).
bool DecodeBmpResource(std::span<const std::uint8_t> data, BmpImage* out, std::string* error);
// Either form: the file form when the data starts with "BM".
bool DecodeBmp(std::span<const std::uint8_t> data, BmpImage* out, std::string* error);
// Reads and decodes a BMP file.
bool LoadBmpFile(const std::string& path, BmpImage* out, std::string* error);

}  // namespace pf

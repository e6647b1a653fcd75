/*
 * Turns Windows bitmap data, from a file or a block that starts at the info header, into a surface
 * with its colour table. The entry points at the end differ only in how they find the info header
 * and the pixel offset, and all of them lead to DecodeFromInfo. That function validates the header
 * first, because the later size arithmetic relies on its limits, then reads the colour table and
 * channel masks and hands the pixel bytes to the run-length or the plain decoder. The result is
 * built in a local image and moved to the caller only on success, so a failed decode leaves the
 * caller's image as it was.
 */
#include "platform/ui/bmp.h"

#include <sys/stat.h>

#include <bit>
#include <fstream>
#include <iterator>
#include <limits>

namespace pf {

namespace {

constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kBitfields = 3;
constexpr std::size_t kFileHeaderSize = 14;
// The largest picture the programs use (a map of 3,100 x 3,250 pixels at 32 bits) is about 40 MB.
constexpr std::uintmax_t kMaxFileSize = std::uintmax_t(64) << 20;

// Returns false so that a caller can report and leave in one statement. A null `error` drops the
// message.
bool Fail(std::string* error, const char* message) {
  if (error) *error = message;
  return false;
}

std::uint16_t Le16(const std::uint8_t* p) {
  return std::uint16_t(p[0] | (p[1] << 8));
}
// Each byte is widened before the shift: shifting a promoted int left by 24 would reach its sign
// bit for bytes of 0x80 and up. The caller must have checked that four bytes are there.
std::uint32_t Le32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
         (std::uint32_t(p[3]) << 24);
}

// Width and height are 64 bits wide so that negating the lowest 32-bit height and multiplying the
// sides cannot overflow.
struct InfoHeader {
  std::uint32_t size = 0;
  std::int64_t width = 0;
  std::int64_t height = 0;  // negative: top row first
  int bitCount = 0;
  std::uint32_t compression = kRgb;
  std::uint32_t colorsUsed = 0;
  std::uint32_t masks[3] = {0, 0, 0};  // red, green, blue
  std::size_t end = 0;                 // offset just past the header and any masks that follow it
};

// On success, `h->end` is at most `d.size()`, and depth, compression and row order fit together.
// The decoders depend on this and do not check again.
bool ReadInfoHeader(std::span<const std::uint8_t> d, InfoHeader* h, std::string* error) {
  if (d.size() < 4) return Fail(error, "The bitmap header is cut off.");
  h->size = Le32(d.data());
  switch (h->size) {
    case 12:
    case 40:
    case 52:
    case 56:
    case 108:
    case 124:
      break;
    default:
      return Fail(error, "The bitmap header has an unknown size.");
  }
  if (d.size() < h->size) return Fail(error, "The bitmap header is cut off.");
  const std::uint8_t* p = d.data();
  int planes;
  // The 12-byte header has unsigned 16-bit sides, so its height is never negative. It has no
  // compression or colour count field, so both keep their defaults.
  if (h->size == 12) {
    h->width = Le16(p + 4);
    h->height = Le16(p + 6);
    planes = Le16(p + 8);
    h->bitCount = Le16(p + 10);
  } else {
    h->width = std::int32_t(Le32(p + 4));
    h->height = std::int32_t(Le32(p + 8));
    planes = Le16(p + 12);
    h->bitCount = Le16(p + 14);
    h->compression = Le32(p + 16);
    h->colorsUsed = Le32(p + 32);
  }
  h->end = h->size;
  if (h->compression == kBitfields) {
    // Longer headers hold the masks inside themselves at the same offset 40, so one loop reads
    // both layouts and only the short header needs the extra length check.
    if (h->size == 40) {  // the three masks follow the short header
      if (d.size() < 52) return Fail(error, "The bitmap's colour masks are cut off.");
      h->end = 52;
    }
    for (int k = 0; k < 3; ++k) h->masks[k] = Le32(p + 40 + 4 * k);
  }

  if (planes != 1) return Fail(error, "The bitmap header is invalid (planes).");
  if (h->width <= 0 || h->height == 0) return Fail(error, "The bitmap has no pixels.");
  const std::int64_t rows = h->height < 0 ? -h->height : h->height;
  if (h->width > kBmpMaxSide || rows > kBmpMaxSide || h->width * rows > kBmpMaxPixels) {
    return Fail(error, "The bitmap is too large.");
  }
  switch (h->bitCount) {
    case 1:
    case 4:
    case 8:
    case 24:
      break;
    case 16:
    case 32:
      if (h->size == 12) return Fail(error, "The bitmap's depth is not supported.");
      break;
    default:
      return Fail(error, "The bitmap's depth is not supported.");
  }
  if (h->compression == kRle8) {
    if (h->bitCount != 8) return Fail(error, "The bitmap's compression does not fit its depth.");
    // DecodeRle8 counts its rows from the bottom and ignores `topDown`.
    if (h->height < 0) return Fail(error, "A compressed bitmap cannot be stored top row first.");
  } else if (h->compression == kBitfields) {
    if (h->bitCount != 16 && h->bitCount != 32) {
      return Fail(error, "The bitmap's compression does not fit its depth.");
    }
  } else if (h->compression != kRgb) {
    return Fail(error, "The bitmap's compression is not supported.");
  }
  return true;
}

// A colour channel given by a contiguous bit mask, scaled to 0..255 with rounding.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  std::uint64_t max = 0;

  // Adding half of `max` rounds to the nearest value: for a 5-bit channel holding 16, (16 * 255 +
  // 15) / 31 gives 132. An empty mask reads as 0, which also avoids dividing by zero.
  std::uint8_t Of(std::uint32_t v) const {
    if (max == 0) return 0;
    return std::uint8_t((((v & mask) >> shift) * 255 + max / 2) / max);
  }
};

// Returns false for a mask with gaps. A zero mask is accepted and leaves `max` at 0; leaving early
// keeps `shift` from becoming 32, an invalid shift for 32 bits.
bool MakeChannel(std::uint32_t mask, Channel* c) {
  c->mask = mask;
  if (mask == 0) return true;
  c->shift = std::countr_zero(mask);
  const std::uint32_t bits = mask >> c->shift;
  // Only an unbroken run of ones shares no bit with its successor: 0x7C00 shifts down to 31, and
  // 31 & 32 is 0, while 5 & 6 is 4 and is refused.
  if ((bits & (bits + 1)) != 0) return false;  // holes in the mask
  c->max = bits;
  return true;
}

// A table may hold fewer colours than the depth can index, so an index past its end gives black
// instead of reading outside it.
Pixel IndexedPixel(const std::vector<Pixel>& table, unsigned index) {
  return index < table.size() ? table[index] : 0;
}

// Expects `out` to have its surface sized and `colorTable` and `topDown` set.
bool DecodeUncompressed(std::span<const std::uint8_t> pixels, const InfoHeader& h,
                        const Channel* channels, BmpImage* out, std::string* error) {
  const int w = out->surface.width;
  const int rows = out->surface.height;
  // Rows are padded to four bytes. Five pixels at 24 bits are 120 bits, so `stride` is 16 and
  // `lastRow` 15; three such rows need at least 16 * 2 + 15 = 47 bytes.
  const std::uint64_t stride = ((std::uint64_t(w) * h.bitCount + 31) / 32) * 4;
  const std::uint64_t lastRow = (std::uint64_t(w) * h.bitCount + 7) / 8;
  // The padding of the last row may be missing.
  if (pixels.size() < stride * (rows - 1) + lastRow) {
    return Fail(error, "The bitmap's pixel data is cut off.");
  }
  for (int r = 0; r < rows; ++r) {
    const std::uint8_t* row = pixels.data() + stride * r;
    const int y = out->topDown ? r : rows - 1 - r;
    Pixel* dst = &out->surface.At(0, y);
    for (int x = 0; x < w; ++x) {
      switch (h.bitCount) {
        case 1:
          // The leftmost pixel is in the highest bit; likewise at 4 bits an even column is in the
          // high half of its byte.
          dst[x] = IndexedPixel(out->colorTable, (row[x >> 3] >> (7 - (x & 7))) & 1);
          break;
        case 4:
          dst[x] = IndexedPixel(out->colorTable, (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF);
          break;
        case 8:
          dst[x] = IndexedPixel(out->colorTable, row[x]);
          break;
        case 16: {
          const std::uint32_t v = Le16(row + 2 * x);
          dst[x] = MakePixel(channels[0].Of(v), channels[1].Of(v), channels[2].Of(v));
          break;
        }
        case 24:
          dst[x] = MakePixel(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
          break;
        case 32: {
          const std::uint32_t v = Le32(row + 4 * x);
          dst[x] = MakePixel(channels[0].Of(v), channels[1].Of(v), channels[2].Of(v));
          break;
        }
      }
    }
  }
  return true;
}

// Run-length encoded 8-bit data. Pixels the runs skip keep colour 0 of the table.
bool DecodeRle8(std::span<const std::uint8_t> d, BmpImage* out, std::string* error) {
  const int w = out->surface.width;
  const int rows = out->surface.height;
  out->surface.Fill(IndexedPixel(out->colorTable, 0));
  std::size_t i = 0;
  int x = 0;
  int row = 0;  // counted from the bottom
  // Writes `count` pixels at the current position and advances `x`, or returns false before
  // writing anything if they do not fit. `x` never exceeds `w`, so `w - x` is never negative.
  auto put = [&](int count, auto colorOf) {
    if (row >= rows || count > w - x) return false;
    Pixel* dst = &out->surface.At(0, rows - 1 - row);
    for (int k = 0; k < count; ++k, ++x) dst[x] = colorOf(k);
    return true;
  };
  while (true) {
    // `i` never passes `d.size()`, so the unsigned subtraction cannot wrap. Data that ends without
    // an end-of-bitmap code is an error.
    if (d.size() - i < 2) return Fail(error, "The bitmap's compressed data is cut off.");
    const int count = d[i];
    const int value = d[i + 1];
    i += 2;
    if (count > 0) {
      const Pixel p = IndexedPixel(out->colorTable, unsigned(value));
      if (!put(count, [p](int) { return p; })) {
        return Fail(error, "A compressed run lies outside the bitmap.");
      }
      continue;
    }
    switch (value) {
      case 0:  // end of line
        x = 0;
        // `row` may equal `rows`, since an end of line may follow the topmost row; `put` then
        // refuses any further pixels.
        if (++row > rows) return Fail(error, "A compressed run lies outside the bitmap.");
        break;
      case 1:  // end of bitmap
        return true;
      case 2:  // move right and up
        if (d.size() - i < 2) return Fail(error, "The bitmap's compressed data is cut off.");
        x += d[i];
        row += d[i + 1];
        i += 2;
        if (x > w || row > rows) return Fail(error, "A compressed run lies outside the bitmap.");
        break;
      default: {  // `value` literal pixels, padded to an even count
        // Codes 0 to 2 are taken above, so this is 3 to 255. Three literals occupy four bytes, and
        // the padding byte must be present.
        const std::size_t n = std::size_t(value);
        const std::size_t padded = n + (n & 1);
        if (d.size() - i < padded) return Fail(error, "The bitmap's compressed data is cut off.");
        const std::uint8_t* literal = d.data() + i;
        const auto& table = out->colorTable;
        if (!put(value, [&](int k) { return IndexedPixel(table, literal[k]); })) {
          return Fail(error, "A compressed run lies outside the bitmap.");
        }
        i += padded;
        break;
      }
    }
  }
}

// `d` starts at the info header; `pixelOffset` is where the pixels start, relative to it, or
// npos when they follow the colour table.
bool DecodeFromInfo(std::span<const std::uint8_t> d, std::size_t pixelOffset, BmpImage* out,
                    std::string* error) {
  InfoHeader h;
  if (!ReadInfoHeader(d, &h, error)) return false;

  std::uint64_t entries = h.colorsUsed;
  // A count of 0 means a full table, and a larger count is cut to it: 16 entries at 4 bits. Deeper
  // bitmaps keep their count as given, because a table they carry must still be stepped over to
  // reach the pixels.
  if (h.bitCount <= 8) {
    const std::uint64_t full = std::uint64_t(1) << h.bitCount;
    if (entries == 0 || entries > full) entries = full;
  }
  const std::size_t entrySize = h.size == 12 ? 3 : 4;
  // Dividing the bytes left avoids a product that could overflow, and testing before the resize
  // bounds the allocation by the data's real size.
  if (entries > (d.size() - h.end) / entrySize) {
    return Fail(error, "The bitmap's colour table is cut off.");
  }
  BmpImage image;
  image.bitsPerPixel = h.bitCount;
  image.topDown = h.height < 0;
  image.colorTable.resize(entries);
  for (std::size_t k = 0; k < entries; ++k) {
    const std::uint8_t* e = d.data() + h.end + k * entrySize;
    image.colorTable[k] = MakePixel(e[2], e[1], e[0]);
  }
  const std::size_t tableEnd = h.end + entries * entrySize;
  if (pixelOffset == std::numeric_limits<std::size_t>::max()) pixelOffset = tableEnd;
  // An offset may fall within the colour table, but not within the header or its masks. One equal
  // to `d.size()` passes here and leaves the decoder no bytes, which it reports as cut off.
  if (pixelOffset < h.end || pixelOffset > d.size()) {
    return Fail(error, "The bitmap's pixel data offset is invalid.");
  }

  Channel channels[3];
  if (h.compression == kBitfields) {
    for (int k = 0; k < 3; ++k) {
      if (!MakeChannel(h.masks[k], &channels[k])) {
        return Fail(error, "The bitmap's colour masks are not supported.");
      }
    }
  } else if (h.bitCount == 16) {  // 5 bits each
    // These masks are contiguous, so the result needs no check.
    MakeChannel(0x7C00, &channels[0]);
    MakeChannel(0x03E0, &channels[1]);
    MakeChannel(0x001F, &channels[2]);
  } else if (h.bitCount == 32) {
    MakeChannel(0xFF0000, &channels[0]);
    MakeChannel(0x00FF00, &channels[1]);
    MakeChannel(0x0000FF, &channels[2]);
  }

  const int rows = int(h.height < 0 ? -h.height : h.height);
  image.surface = Surface(int(h.width), rows);
  const auto pixels = d.subspan(pixelOffset);
  const bool ok = h.compression == kRle8 ? DecodeRle8(pixels, &image, error)
                                         : DecodeUncompressed(pixels, h, channels, &image, error);
  if (!ok) return false;
  *out = std::move(image);
  return true;
}

}  // namespace

bool DecodeBmpFile(std::span<const std::uint8_t> data, BmpImage* out, std::string* error) {
  if (data.size() < kFileHeaderSize || data[0] != 'B' || data[1] != 'M') {
    return Fail(error, "The file is not a bitmap.");
  }
  // The stored offset counts from the start of the file, so the 14 header bytes are taken off: 54
  // becomes 40. An offset of 1 to 13 becomes 0, which DecodeFromInfo refuses because it lies
  // before the header's end.
  const std::uint32_t offBits = Le32(data.data() + 10);
  // Some writers leave the offset 0: the pixels then follow the colour table.
  const std::size_t pixelOffset = offBits == 0 ? std::numeric_limits<std::size_t>::max()
                                  : offBits < kFileHeaderSize ? 0
                                                              : offBits - kFileHeaderSize;
  return DecodeFromInfo(data.subspan(kFileHeaderSize), pixelOffset, out, error);
}

bool DecodeBmpResource(std::span<const std::uint8_t> data, BmpImage* out, std::string* error) {
  return DecodeFromInfo(data, std::numeric_limits<std::size_t>::max(), out, error);
}

// The two letters cannot be mistaken for an info header: its first four bytes are its size, and
// every accepted size has a zero second byte.
bool DecodeBmp(std::span<const std::uint8_t> data, BmpImage* out, std::string* error) {
  if (data.size() >= 2 && data[0] == 'B' && data[1] == 'M') return DecodeBmpFile(data, out, error);
  return DecodeBmpResource(data, out, error);
}

bool LoadBmpFile(const std::string& path, BmpImage* out, std::string* error) {
  // Only a regular file: reading a named pipe or a device would block or never end.
  struct stat st;
  // If `stat` itself fails, the open below reports the problem.
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    if (error) *error = path + " is not a regular file.";
    return false;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    if (error) *error = "Cannot open " + path + ".";
    return false;
  }
  file.seekg(0, std::ios::end);
  const std::streamoff size = file.tellg();
  if (size < 0) {
    if (error) *error = "Cannot read " + path + ".";
    return false;
  }
  // Tested before the buffer is allocated, so an oversized file costs no memory.
  if (std::uintmax_t(size) > kMaxFileSize) {
    if (error) *error = path + " is larger than 64 MB, more than any picture can take.";
    return false;
  }
  file.seekg(0);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (!file.read(reinterpret_cast<char*>(bytes.data()), size)) {
    if (error) *error = "Cannot read " + path + ".";
    return false;
  }
  // The reason is collected locally because the path goes in front of it and `error` may be null.
  std::string why;
  if (!DecodeBmpFile(bytes, out, &why)) {
    if (error) *error = path + ": " + why;
    return false;
  }
  return true;
}

}  // namespace pf

/*
 * Builds small bitmaps in memory from field-by-field descriptions and checks what the decoder
 * makes of them. A description is serialised as a resource, and the file form wraps those same
 * bytes in a 14-byte header, so one fixture exercises both forms. The fixture table drives the
 * exact comparison as well as the truncation test, while the rejection test starts from valid
 * bitmaps and spoils them. Run-length data and loading from disk have tests of their own.
 */
#include "platform/ui/bmp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace pf {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Overwrites two existing bytes, low byte first, and drops the upper half of the value. The buffer
// must already reach at + 1, since nothing here grows it.
void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
  b[at] = std::uint8_t(v);
  b[at + 1] = std::uint8_t(v >> 8);
}
// Same order over four bytes. Signed fields are converted to unsigned first, so a height of -2 is
// stored as FE FF FF FF.
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) b[at + k] = std::uint8_t(v >> (8 * k));
}

// A bitmap to encode: header fields, colour table (0x00RRGGBB) and the stored pixel bytes.
struct Bmp {
  // 12 selects the core layout with 16-bit sizes and three-byte colours; other values use the
  // field positions of the 40-byte header.
  int headerSize = 40;
  int width = 0;
  int height = 0;  // negative: top row first
  int bits = 8;
  int planes = 1;
  std::uint32_t compression = 0;
  // 0 stands for the full table of the depth, 256 entries at 8 bits.
  std::uint32_t colorsUsed = 0;
  std::vector<std::uint32_t> masks;  // red, green, blue (bit fields)
  std::vector<Pixel> table;
  // Appended unchanged, so uncompressed fixtures must supply the padding that brings each row to a
  // multiple of four bytes.
  Bytes pixels;
};

// The resource form: info header, masks (after a 40-byte header), colour table, pixels.
Bytes Resource(const Bmp& s) {
  // A header claiming an unknown size still gets the 40 bytes every field needs.
  Bytes b(s.headerSize == 12 ? 12 : std::max(s.headerSize, 40), 0);
  // The declared size is written as given even where the buffer is longer: 20 yields 40 bytes that
  // claim to be 20, which the decoder has to refuse.
  Put32(b, 0, s.headerSize);
  if (s.headerSize == 12) {
    Put16(b, 4, s.width);
    Put16(b, 6, s.height);
    Put16(b, 8, s.planes);
    Put16(b, 10, s.bits);
  } else {
    Put32(b, 4, std::uint32_t(s.width));
    Put32(b, 8, std::uint32_t(s.height));
    Put16(b, 12, s.planes);
    Put16(b, 14, s.bits);
    Put32(b, 16, s.compression);
    Put32(b, 20, std::uint32_t(s.pixels.size()));
    Put32(b, 32, s.colorsUsed);
    // After a 40-byte header the masks are extra bytes, so room is added for them. In a longer
    // header, such as the 56-byte one, they fall inside it at the same offset 40, and the loop
    // below serves both cases.
    if (s.headerSize == 40) b.resize(40 + 4 * s.masks.size(), 0);
    for (std::size_t k = 0; k < s.masks.size(); ++k) Put32(b, 40 + 4 * k, s.masks[k]);
  }
  // Colours are stored blue, green, red. The fourth, zero byte exists only outside the core
  // layout; writing it there would shift the later colours and the pixels.
  for (Pixel p : s.table) {
    b.push_back(std::uint8_t(p));
    b.push_back(std::uint8_t(p >> 8));
    b.push_back(std::uint8_t(p >> 16));
    if (s.headerSize != 12) b.push_back(0);
  }
  b.insert(b.end(), s.pixels.begin(), s.pixels.end());
  return b;
}

// The file form: "BM" header whose offset points past the colour table.
Bytes File(const Bmp& s) {
  const Bytes info = Resource(s);
  Bytes b(14, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, std::uint32_t(14 + info.size()));
  // The pixels are the tail of the resource, so their offset is found by subtracting their size
  // from the whole. For the 24-bit fixture that is 14 + 56 - 16 = 54.
  Put32(b, 10, std::uint32_t(14 + info.size() - s.pixels.size()));
  b.insert(b.end(), info.begin(), info.end());
  return b;
}

constexpr Pixel kR = 0xFF0000, kG = 0x00FF00, kB = 0x0000FF, kK = 0, kW = 0xFFFFFF;
constexpr Pixel kGrey = 0x808080;

// Sixteen different colours, so a swapped nibble or a wrong index shows up in the comparison.
// Entry 1 is (16, 239, 1), entry 15 is (240, 15, 15).
std::vector<Pixel> Table16() {
  std::vector<Pixel> t;
  for (int k = 0; k < 16; ++k) t.push_back(MakePixel(k * 16, 255 - k * 16, k));
  return t;
}

// The expected size is kept apart from the bitmap's own fields because a stored height may be
// negative while the decoded one is positive.
struct Fixture {
  const char* name;
  Bmp bmp;
  int width;
  int height;
  std::vector<Pixel> expected;  // top row first
};

// One fixture a row reads better than one field a line.
// clang-format off
std::vector<Fixture> Fixtures() {
  const auto t16 = Table16();
  // The initialisers follow the member order: header size, width, height, bits, planes,
  // compression, colours used, masks, table, pixels. Two pixels take six bytes, so each row
  // carries two bytes of padding.
  const Bmp rgb24{40, 2, 2, 24, 1, 0, 0, {}, {},
                  {0, 0, 255, 0, 255, 0, 0, 0,         // bottom: red, green, padding
                   255, 0, 0, 255, 255, 255, 0, 0}};   // top: blue, white, padding
  Bmp v5 = rgb24;
  // The bytes after the first 40 stay zero; only the start of the pixels moves.
  v5.headerSize = 124;
  Bmp topDown = rgb24;
  // The stored bytes do not change, so the expected rows trade places.
  topDown.height = -2;
  // Stored rows run bottom to top, expected ones top to bottom. At 1 bit, 0xA0 is 101, giving
  // white, black, white at the bottom, and 0x40 is 010 for the top. At 4 bits the high nibble
  // comes first, so 0x12 0x30 gives indices 1, 2, 3. In the 5-6-5 fixture the bytes 0x10 0x84 form
  // 0x8410, with fields 16, 32 and 16, which scale to 132, 130 and 132.
  return {
      {"1 bit", {40, 3, 2, 1, 1, 0, 0, {}, {kK, kW}, {0xA0, 0, 0, 0, 0x40, 0, 0, 0}},
       3, 2, {kK, kW, kK, kW, kK, kW}},
      {"4 bits", {40, 3, 2, 4, 1, 0, 0, {}, t16, {0x12, 0x30, 0, 0, 0xF0, 0xE0, 0, 0}},
       3, 2, {t16[15], t16[0], t16[14], t16[1], t16[2], t16[3]}},
      // Four colours; index 5 lies past the table and reads as black.
      {"8 bits", {40, 3, 2, 8, 1, 0, 4, {}, {kGrey, kR, kG, kB}, {0, 1, 2, 0, 3, 5, 1, 0}},
       3, 2, {kB, kK, kR, kGrey, kR, kG}},
      {"24 bits", rgb24, 2, 2, {kB, kW, kR, kG}},
      {"24 bits, header of 124", v5, 2, 2, {kB, kW, kR, kG}},
      {"24 bits, top row first", topDown, 2, 2, {kR, kG, kB, kW}},
      {"32 bits", {40, 2, 1, 32, 1, 0, 0, {}, {}, {0x56, 0x34, 0x12, 0xFF, 0, 0, 0x80, 0}},
       2, 1, {0x123456, 0x800000}},
      {"16 bits 5-5-5", {40, 3, 1, 16, 1, 0, 0, {}, {}, {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0, 0}},
       3, 1, {kR, kG, kB}},
      {"16 bits 5-6-5 fields", {40, 2, 1, 16, 1, 3, 0, {0xF800, 0x07E0, 0x001F}, {},
                                {0xE0, 0x07, 0x10, 0x84}},
       2, 1, {kG, MakePixel(132, 130, 132)}},
      {"32 bits fields in a 56-byte header", {56, 1, 1, 32, 1, 3, 0, {0xFF, 0xFF00, 0xFF0000}, {},
                                              {0x11, 0x22, 0x33, 0x44}},
       1, 1, {0x112233}},
      {"core header, 8 bits", {12, 2, 1, 8, 1, 0, 0, {}, std::vector<Pixel>(256, kGrey),
                               {0, 0, 0, 0}},
       2, 1, {kGrey, kGrey}},
  };
}
// clang-format on

TEST(BmpTest, DecodesEveryDepthAndHeaderInBothForms) {
  for (const Fixture& f : Fixtures()) {
    for (bool fileForm : {false, true}) {
      SCOPED_TRACE(std::string(f.name) + (fileForm ? " (file)" : " (resource)"));
      // Both forms go through the same DecodeBmp call, which has to tell them apart from the bytes
      // alone.
      const Bytes bytes = fileForm ? File(f.bmp) : Resource(f.bmp);
      BmpImage image;
      std::string error;
      ASSERT_TRUE(DecodeBmp(bytes, &image, &error)) << error;
      EXPECT_EQ(image.surface.width, f.width);
      EXPECT_EQ(image.surface.height, f.height);
      EXPECT_EQ(image.surface.pixels, f.expected);
      EXPECT_EQ(image.bitsPerPixel, f.bmp.bits);
      EXPECT_EQ(image.topDown, f.bmp.height < 0);
      // The colour table is kept as stored (limited to the colours used).
      const std::size_t used = f.bmp.colorsUsed ? f.bmp.colorsUsed : f.bmp.table.size();
      EXPECT_EQ(image.colorTable,
                std::vector<Pixel>(f.bmp.table.begin(), f.bmp.table.begin() + used));
      // Holds for the 1-bit fixture too: a two-colour bitmap still decodes to a colour surface.
      EXPECT_FALSE(image.surface.monochrome);
    }
  }
}

// Runs, a literal run with its padding, a move that skips pixels (they keep colour 0), line
// ends and the end mark.
TEST(BmpTest, DecodesRunLengthEncoding) {
  // Index 0 is grey, not black, so pixels skipped by the move can be told from ones left at zero.
  Bmp rle{40,
          4,
          3,
          8,
          1,
          1,
          4,
          {},
          {kGrey, kR, kG, kB},
          {4, 1, 0, 0,                    // bottom row: four red; end of line
           0, 3, 2, 3, 2, 0, 1, 3, 0, 0,  // middle: literal green blue green, one blue
           0, 2, 2, 0, 2, 2,              // top: move right two, two green
           0, 1}};
  BmpImage image;
  std::string error;
  ASSERT_TRUE(DecodeBmpResource(Resource(rle), &image, &error)) << error;
  // The stream begins with the bottom row, hence the four reds come last here.
  EXPECT_EQ(image.surface.pixels, (std::vector<Pixel>{kGrey, kGrey, kG, kG,  //
                                                      kG, kB, kG, kB,        //
                                                      kR, kR, kR, kR}));
  EXPECT_EQ(image.bitsPerPixel, 8);
}

// A decode that fails leaves the result alone and says why.
TEST(BmpTest, RejectsBadInput) {
  const Bmp good8{40, 3, 2, 8, 1, 0, 4, {}, {kGrey, kR, kG, kB}, {0, 1, 2, 0, 3, 1, 1, 0}};
  const Bmp goodRle{40, 4, 2, 8, 1, 1, 2, {}, {kK, kW}, {4, 1, 0, 0, 4, 0, 0, 1}};
  // Takes the bitmap by value, so a change never leaks into the next table row, and serialises
  // after the change, so the pixel size field matches the altered data.
  auto with = [](Bmp b, const std::function<void(Bmp&)>& change) {
    change(b);
    return Resource(b);
  };
  // Swaps the stream only; the picture stays 4 x 2, which the overrun rows below depend on.
  auto rle = [&](Bytes data) { return with(goodRle, [&](Bmp& b) { b.pixels = data; }); };
  Bytes shortFile = File(good8);
  shortFile.resize(10);
  Bytes badMagic = File(good8);
  badMagic[1] = 'X';
  Bytes farOffset = File(good8);
  Put32(farOffset, 10, 5000);
  Bytes insideHeader = File(good8);
  // Offset 20 is inside the file but within the info header, which spans bytes 14 to 53.
  Put32(insideHeader, 10, 20);
  Bytes cutHeader = Resource(good8);
  cutHeader.resize(30);
  Bytes cutPixels = Resource(good8);
  // The last row has one byte of padding, so cutting five bytes loses real pixels.
  cutPixels.resize(cutPixels.size() - 5);

  // With colorsUsed 0 the 8-bit bitmap needs 256 table entries, or 1024 bytes, but only 24 bytes
  // follow its header. The huge count, 0x40000000 entries of four bytes, comes to 2^32 and would
  // wrap to 0 in 32-bit arithmetic. The 10000 x 10000 case keeps each side below the 16385 used
  // above, so it aims at the product.
  const struct {
    const char* name;
    Bytes bytes;
    bool fileForm;
  } kTable[] = {
      {"empty", {}, false},
      {"file header cut off", shortFile, true},
      {"not BM", badMagic, true},
      {"pixel offset past the end", farOffset, true},
      {"pixel offset inside the header", insideHeader, true},
      {"info header cut off", cutHeader, false},
      {"unknown header size", with(good8, [](Bmp& b) { b.headerSize = 20; }), false},
      {"planes 0", with(good8, [](Bmp& b) { b.planes = 0; }), false},
      {"width 0", with(good8, [](Bmp& b) { b.width = 0; }), false},
      {"negative width", with(good8, [](Bmp& b) { b.width = -3; }), false},
      {"height 0", with(good8, [](Bmp& b) { b.height = 0; }), false},
      {"too wide", with(good8, [](Bmp& b) { b.width = 16385; }), false},
      {"too tall", with(good8, [](Bmp& b) { b.height = -16385; }), false},
      {"most negative height", with(good8, [](Bmp& b) { b.height = INT32_MIN; }), false},
      {"too many pixels", with(good8, [](Bmp& b) { b.width = b.height = 10000; }), false},
      {"3 bits", with(good8, [](Bmp& b) { b.bits = 3; }), false},
      {"16 bits in a core header",
       with(good8, [](Bmp& b) { b.headerSize = 12, b.bits = 16, b.table.clear(); }), false},
      {"4-bit run-length coding", with(good8, [](Bmp& b) { b.compression = 2; }), false},
      {"unknown compression", with(good8, [](Bmp& b) { b.compression = 4; }), false},
      {"run-length coding at 24 bits",
       with(good8, [](Bmp& b) { b.compression = 1, b.bits = 24, b.table.clear(); }), false},
      {"bit fields at 8 bits",
       with(good8,
            [](Bmp& b) {
              b.compression = 3, b.masks = {1, 2, 4};
            }),
       false},
      {"run-length coding top row first", with(goodRle, [](Bmp& b) { b.height = -2; }), false},
      {"mask with a hole",
       with(good8,
            [](Bmp& b) {
              // 0xF0F0 sets bits 4 to 7 and 12 to 15, two separate groups, so it does not describe
              // one channel.
              b.bits = 16, b.compression = 3, b.masks = {0xF0F0, 0xF, 0};
            }),
       false},
      {"pixels cut off", cutPixels, false},
      {"colour table cut off", with(good8, [](Bmp& b) { b.colorsUsed = 0; }), false},
      {"huge colour count at 24 bits",
       with(good8, [](Bmp& b) { b.bits = 24, b.colorsUsed = 0x40000000; }), false},
      {"run past the row end", rle({5, 1, 0, 1}), false},
      {"literal past the row end", rle({0, 5, 1, 1, 1, 1, 1, 0, 0, 1}), false},
      {"move past the right edge", rle({0, 2, 5, 0, 0, 1}), false},
      {"move past the top", rle({0, 2, 0, 3, 0, 1}), false},
      {"line ends past the top", rle({0, 0, 0, 0, 0, 0, 1, 1, 0, 1}), false},
      {"no end mark", rle({4, 1, 0, 0, 4, 0}), false},
      {"literal cut off", rle({0, 4, 1, 0}), false},
      {"move cut off", rle({0, 2, 1}), false},
      {"odd byte at the end", rle({4, 1, 0}), false},
  };
  for (const auto& row : kTable) {
    BmpImage image;
    // A depth that no bitmap here has; finding it again afterwards shows that the failed decode
    // did not touch the result.
    image.bitsPerPixel = 99;
    std::string error;
    const bool ok = row.fileForm ? DecodeBmpFile(row.bytes, &image, &error)
                                 : DecodeBmpResource(row.bytes, &image, &error);
    EXPECT_FALSE(ok) << row.name;
    EXPECT_FALSE(error.empty()) << row.name;
    EXPECT_EQ(image.bitsPerPixel, 99) << row.name;
  }
}

// Every cut-off copy of every fixture is refused or decoded without reading outside the data
// (the sanitizers catch any stray read). Only the last row's padding may be missing.
TEST(BmpTest, CutOffDataNeverReadsOutside) {
  for (const Fixture& f : Fixtures()) {
    const Bytes full = File(f.bmp);
    // Rounds up to whole bytes: three pixels at 4 bits are 12 bits, so 2 bytes. With 4 stored
    // bytes a row, that leaves 2 of padding.
    const std::size_t lastRowBytes = (std::size_t(f.width) * f.bmp.bits + 7) / 8;
    const std::size_t padding = (f.bmp.pixels.size() / f.height) - lastRowBytes;
    for (std::size_t n = 0; n < full.size(); ++n) {
      // An exact-size copy, so the first byte past the cut is outside the allocation and a
      // sanitizer can notice a read there.
      const Bytes cut(full.begin(), full.begin() + n);
      BmpImage image;
      std::string error;
      // Both directions are checked: with 2 bytes of padding, losing 1 or 2 must still decode and
      // losing 3 must fail.
      EXPECT_EQ(DecodeBmp(cut, &image, &error), full.size() - n <= padding) << f.name << " " << n;
    }
  }
}

TEST(BmpTest, LoadsFiles) {
  const std::string path = std::string(KORVAN_BINARY_DIR) + "/bmp_test_sample.bmp";
  // Index 3 is the plain 24-bit fixture; a fixture inserted ahead of it would break the pixels
  // expected below.
  const Bytes bytes = File(Fixtures()[3].bmp);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  // Closing flushes the buffered bytes, which have to be on disk before the load.
  std::fclose(f);
  BmpImage image;
  std::string error;
  ASSERT_TRUE(LoadBmpFile(path, &image, &error)) << error;
  EXPECT_EQ(image.surface.pixels, (std::vector<Pixel>{kB, kW, kR, kG}));
  std::remove(path.c_str());

  // The file has just been removed, so this covers the failure to open it; the message must name
  // the path.
  EXPECT_FALSE(LoadBmpFile(path, &image, &error));
  EXPECT_NE(error.find(path), std::string::npos);
}

}  // namespace
}  // namespace pf

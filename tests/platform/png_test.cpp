/*
 * Writes small surfaces as PNG files under the binary directory and checks the outcome. The round
 * trip decodes the file with libpng directly, so a mistake in the writer cannot be cancelled out
 * by the same mistake in a reader. Failed writes must return false and leave a message.
 */
#include "platform/ui/png.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

namespace pf {
namespace {

std::string ArtifactPath(const char* name) {
  return std::string(KORVAN_BINARY_DIR) + "/" + name;
}

// Reads a PNG back as 8-bit RGB with libpng.
bool ReadRgb(const std::string& path, int* w, int* h, std::vector<std::uint8_t>* rgb) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  rgb->resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb->data(), 0, nullptr)) return false;
  *w = int(image.width);
  *h = int(image.height);
  return true;
}

// Every pixel comes back with red, green and blue in their places.
TEST(PngTest, RoundTrip) {
  Surface s(5, 3);
  for (int y = 0; y < 3; ++y) {
    // Red and green stay within 0 to 200 and blue within 213 to 255, so nothing wraps in eight
    // bits. No two pixels are alike, so swapped rows, columns or channels show: (4, 2) gets 200,
    // 200, 213.
    for (int x = 0; x < 5; ++x) s.At(x, y) = MakePixel(x * 50, y * 100, 255 - x * 10 - y);
  }
  s.At(0, 0) = MakePixel(255, 0, 0);
  const std::string path = ArtifactPath("png_test_round_trip.png");
  std::string error;
  ASSERT_TRUE(WritePng(s, path, &error)) << error;

  int w = 0, h = 0;
  std::vector<std::uint8_t> rgb;
  ASSERT_TRUE(ReadRgb(path, &w, &h, &rgb));
  ASSERT_EQ(w, 5);
  ASSERT_EQ(h, 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) {
      // Rows are packed without padding, three bytes to a pixel: (2, 1) starts at byte (5 + 2) * 3
      // = 21.
      const std::uint8_t* p = &rgb[(std::size_t(y) * 5 + x) * 3];
      EXPECT_EQ(MakePixel(p[0], p[1], p[2]), s.At(x, y)) << x << "," << y;
    }
  }
  EXPECT_EQ(rgb[0], 255);  // red really is the first channel
  std::remove(path.c_str());
}

TEST(PngTest, FailuresAreReported) {
  std::string error;
  EXPECT_FALSE(WritePng(Surface(), ArtifactPath("png_test_empty.png"), &error));
  EXPECT_FALSE(error.empty());

  error.clear();
  const std::string missingFolder = ArtifactPath("no_such_folder/out.png");
  EXPECT_FALSE(WritePng(Surface(2, 2), missingFolder, &error));
  EXPECT_NE(error.find("no_such_folder"), std::string::npos);
}

}  // namespace
}  // namespace pf

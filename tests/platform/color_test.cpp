#include <gtest/gtest.h>

#include "platform/color.h"
#include "platform/ui/surface.h"

namespace {

// Red must land in the pixel's red channel and blue in blue: the game passes 0x02bbggrr.
TEST(Color, GameColourToPixelKeepsChannels) {
  struct Case {
    pf::ColorRef in;
    pf::Pixel out;
  } cases[] = {
      {pf::MakeColorRef(255, 0, 0), 0xFF0000},
      {pf::MakeColorRef(0, 255, 0), 0x00FF00},
      {pf::MakeColorRef(0, 0, 255), 0x0000FF},
      {0x02336699u, 0x996633},  // flag byte ignored
      {0x00336699u, 0x996633},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pf::ToPixel(c.in), c.out) << std::hex << c.in;
    EXPECT_EQ(pf::FromPixel(c.out), c.in & 0xFFFFFFu) << std::hex << c.in;
  }
}

TEST(Surface, NegativeSizeIsEmpty) {
  pf::Surface s(-3, 5);
  EXPECT_EQ(s.width, 0);
  EXPECT_TRUE(s.pixels.empty());
}

}  // namespace

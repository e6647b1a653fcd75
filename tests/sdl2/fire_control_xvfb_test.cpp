// Fire control in the real game under Xvfb: Blue's units on the sample are taken in a rubber
// band, Ctrl+E gives them 800 m; then a unit's orders window opens its SOP window, one choice is
// ticked (kept as sop-xvfb.png) and OK closes it.
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "xvfb_harness.h"

namespace {

using namespace xvfb;

class FireControlXvfb : public XvfbTest {
 protected:
  FireControlXvfb() : XvfbTest(std::chrono::seconds(150)) {}

  void SetUp() override { SetUpGameFolder("fire_control_xvfb"); }

  bool Key(const char* key) { return Run({"xdotool", "key", key}); }
  static int Green(const Image& image, int y, int left, int right) {
    return CountColour(image, y, left, right, kGreen[0], kGreen[1], kGreen[2]);
  }
  // Green pixels over the middle of the screen, where the centred dialog stands.
  static int MiddleGreen(const Image& image) {
    int n = 0;
    for (int y = image.height / 2 - 40; y <= image.height / 2 + 40; y += 5)
      n += Green(image, y, image.width / 2 - 110, image.width / 2 + 110);
    return n;
  }
};

TEST_F(FireControlXvfb, RangeForASelectionThenAUnitsSop) {
  ASSERT_NO_FATAL_FAILURE(StartGameInFolder());
  Image image;
  ASSERT_TRUE(Eventually([&] { return Screenshot(&image); }));
  const int width = image.width, height = image.height;

  // A rubber band round Blue's stack at (254, 544) selects its units.
  const int ux = 254, uy = 544;
  ASSERT_TRUE(Move(ux - 60, uy - 50));
  Pause();
  ASSERT_TRUE(Run({"xdotool", "mousedown", "1"}));
  for (int step = 1; step <= 4; ++step) ASSERT_TRUE(Move(ux - 60 + 30 * step, uy - 50 + 25 * step));
  ASSERT_TRUE(Run({"xdotool", "mouseup", "1"}));
  Pause();

  // Ctrl+E: the dialog comes up in the middle; 800 and OK close it.
  ASSERT_TRUE(Key("ctrl+e"));
  ASSERT_TRUE(Eventually([&] {
    return Screenshot(&image) && MiddleGreen(image) > 1000;
  })) << "the engagement range dialog did not open";
  ASSERT_TRUE(Key("End"));
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(Key("BackSpace"));
  ASSERT_TRUE(Run({"xdotool", "type", "800"}));
  Pause();
  ASSERT_TRUE(ClickAt(width / 2 + 77, height / 2 - 2));  // OK
  EXPECT_TRUE(Eventually([&] {
    return Screenshot(&image) && MiddleGreen(image) < 100;
  })) << "the engagement range dialog did not close";

  // A unit's orders window (at its kept place), then its SOP window over it.
  ASSERT_TRUE(ClickAt(ux, uy));
  ASSERT_TRUE(ClickAt(ux + 11, uy + 12));
  const int left = 25, top = 50;
  ASSERT_TRUE(Eventually([&] { return Screenshot(&image) && Green(image, top + 30, left + 30, left + 370) > 200; }))
      << "the orders window did not open";
  const Image orders = image;
  ASSERT_TRUE(ClickAt(left + 1 + 345, top + 1 + 85));  // "SOP"
  // The SOP window opens in the orders window's place: "If fired on:" Stop is an empty box.
  const int bx = left + 1 + 158 + 9, by = top + 1 + 93 + 7;
  ASSERT_TRUE(Eventually([&] {
    return Screenshot(&image) && image.Is(bx, by, 255, 255, 255) &&
           image.Differences(orders, by, left, left + 300) > 20;
  })) << "the SOP window did not open";
  const Image sop = image;
  ASSERT_TRUE(ClickAt(bx, by));
  EXPECT_TRUE(Eventually([&] {
    return Screenshot(&image) && image.Differences(sop, by, bx - 8, bx + 8) > 2;
  })) << "the choice was not ticked";
  const std::string png = std::string(KORVAN_ARTIFACTS_DIR) + "/sop-xvfb.png";
  EXPECT_TRUE(Screenshot(&image, png));
  const int okY = top + 1 + 280;
  ASSERT_TRUE(ClickAt(left + 1 + 277, okY));  // OK
  EXPECT_TRUE(Eventually([&] {
    return Screenshot(&image) && image.Differences(sop, okY, left + 250, left + 300) > 20;
  })) << "the SOP window did not close";

  ASSERT_TRUE(Key("w"));
  Pause();
  ASSERT_TRUE(Run({"xdotool", "key", "ctrl+q"}));
  const int qx = (width - 264) / 2, qy = (height - 110) / 2;
  EXPECT_TRUE(Eventually([&] { return Screenshot(&image) && image.Is(qx + 20, qy + 60, 89, 122, 25); }))
      << "the save question did not show";
  ASSERT_TRUE(ClickAt(qx + 155, qy + 90));
  EXPECT_EQ(WaitForProgram(), 0) << ReadText(dir_ / "korvan4.out");
}

}  // namespace

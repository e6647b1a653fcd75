// The orders phase in the real game under Xvfb: past the start screen into the sample, the map
// scrolled away, Ctrl+F with a Blue unit's id scrolls back to it and opens its orders window;
// Begin Combat Phase with OK in Preferences runs the minute, and the next orders phase shows
// its status line and the clock a minute on, with Blue's own units still drawn
// (orders-phase-xvfb.png).
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "xvfb_harness.h"

namespace {

using namespace xvfb;

class OrdersPhaseXvfb : public XvfbTest {
 protected:
  OrdersPhaseXvfb() : XvfbTest(std::chrono::seconds(170)) {}

  void SetUp() override { SetUpGameFolder("orders_phase_xvfb"); }

  // Green pixels of the orders window's title row where it opens, at (25, 50).
  static int OrdersWindowShows(const Image& image) {
    int n = 0;
    for (int x = 55; x < 395; ++x) n += image.Is(x, 80, kGreen[0], kGreen[1], kGreen[2]);
    return n;
  }
  // Pixels of the map area in Blue's symbol colour, which the map picture does not use, or in
  // its inverse (a selected unit is drawn inverted).
  static int BlueSymbolPixels(const Image& image) {
    int n = 0;
    for (int y = 44; y < image.height - 60; ++y) {
      n += CountColour(image, y, 4, image.width - 24, 70, 130, 230) +
           CountColour(image, y, 4, image.width - 24, 255 - 70, 255 - 130, 255 - 230);
    }
    return n;
  }
};

TEST_F(OrdersPhaseXvfb, FindUnitScrollsToItAndTheNextPhaseFollowsTheMinute) {
  ASSERT_NO_FATAL_FAILURE(StartGameInFolder());
  Image home;
  ASSERT_TRUE(Eventually([&] { return Screenshot(&home); }));

  // The view far to the east of Blue's units.
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(Key("Right"));
  Image away;
  ASSERT_TRUE(Eventually([&] {
    return Screenshot(&away) && away.Differences(home, 400, 420, 1000) > 100;
  })) << "the arrow keys did not scroll the map";

  // Find Unit: the first unit's id, OK; the map comes back to it and its orders window opens.
  ASSERT_TRUE(Run({"xdotool", "key", "--window", windowId_, "ctrl+f"}));
  const int left = (away.width - 200) / 2 + 1, top = (away.height - 60) / 2 + 1;
  Image image;
  ASSERT_TRUE(Eventually([&] {
    return Screenshot(&image) && image.Is(left + 100, top + 5, kGreen[0], kGreen[1], kGreen[2]);
  })) << "the Find Unit dialog did not show";
  ASSERT_TRUE(Key("BackSpace"));
  ASSERT_TRUE(Key("1"));
  ASSERT_TRUE(ClickAt(left + 165, top + 40));
  ASSERT_TRUE(Eventually([&] { return Screenshot(&image) && OrdersWindowShows(image) > 100; }))
      << "no orders window for the unit found";
  EXPECT_GT(image.Differences(away, 400, 420, 1000), 100) << "the map did not scroll back";
  ASSERT_TRUE(Key("w"));
  ASSERT_TRUE(Eventually([&] { return Screenshot(&image) && OrdersWindowShows(image) < 50; }))
      << "the orders window did not close";

  // Begin Combat Phase; at turn 0 Preferences asks first: OK.
  Image before;
  ASSERT_TRUE(Screenshot(&before));
  ASSERT_TRUE(Run({"xdotool", "key", "--window", windowId_, "ctrl+b"}));
  const int prefsLeft = (before.width - 380) / 2 + 1, prefsTop = (before.height - 385) / 2 + 1;
  ASSERT_TRUE(Eventually([&] {
    return Screenshot(&image) &&
           image.Is(prefsLeft + 20, prefsTop + 20, kGreen[0], kGreen[1], kGreen[2]);
  })) << "Preferences did not show";
  ASSERT_TRUE(ClickAt(prefsLeft + 345, prefsTop + 365));
  // The minute runs; the next orders phase shows Blue's line, and the clock box is a minute on.
  auto clockChanged = [&](const Image& now) {
    int n = 0;
    for (int y = before.height - 20; y < before.height - 10; ++y)
      n += now.Differences(before, y, 4, 72);
    return n > 3;
  };
  ASSERT_TRUE(Eventually([&] {
    return Screenshot(&image) && clockChanged(image) && OrdersPhaseStatusShows(image);
  })) << "the next orders phase did not show its status line";
  // Blue still sees its own units: the fog of war that the sample holds back until set-up ends
  // hides Red from Blue, not Blue's stack, which had no orders and stands in view where Find
  // Unit brought it.
  EXPECT_GT(BlueSymbolPixels(image), 40) << "Blue's own units are no longer drawn";
  EXPECT_TRUE(Screenshot(&image, std::string(KORVAN_ARTIFACTS_DIR) + "/orders-phase-xvfb.png"));

  // Quit without saving.
  ASSERT_TRUE(Run({"xdotool", "key", "ctrl+q"}));
  const int qx = (image.width - 264) / 2, qy = (image.height - 110) / 2;
  EXPECT_TRUE(Eventually([&] {
    return Screenshot(&image) && image.Is(qx + 20, qy + 60, 89, 122, 25);
  })) << "the save question did not show";
  ASSERT_TRUE(ClickAt(qx + 155, qy + 90));
  EXPECT_EQ(WaitForProgram(), 0) << ReadText(dir_ / "korvan4.out");
}

}  // namespace

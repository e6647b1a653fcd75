// Fire support in the real game under Xvfb: Ctrl+A opens Blue's Artillery Support window on the
// sample, a click takes the off-map howitzer battery, Mark Target and a click on the map give it
// a target (its name row turns to the adjusting green; kept as fire-support-xvfb.png), and Escape
// closes the window.
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "xvfb_harness.h"

namespace {

using namespace xvfb;

constexpr int kAdjusting[3] = {0, 128, 0};     // an adjusting battery's rows

class FireSupportXvfb : public XvfbTest {
 protected:
  FireSupportXvfb() : XvfbTest(std::chrono::seconds(150)) {}

  void SetUp() override { SetUpGameFolder("fire_support_xvfb"); }

  bool Key(const char* key) { return Run({"xdotool", "key", key}); }
};

TEST_F(FireSupportXvfb, CtrlAMarksATargetForTheHowitzers) {
  ASSERT_NO_FATAL_FAILURE(StartGameInFolder());
  Image image;
  ASSERT_TRUE(Eventually([&] { return Screenshot(&image); }));
  const int width = image.width, height = image.height;

  // The window at its kept place (25, 50), 450 x 178 inside a one-pixel frame.
  const int left = 25 + 1, top = 50 + 1;
  ASSERT_TRUE(Key("ctrl+a"));
  ASSERT_TRUE(Eventually([&] {
    return Screenshot(&image) && CountColour(image, top + 140, left + 280, left + 440, kGreen[0],
                                             kGreen[1], kGreen[2]) > 60;
  })) << "the Artillery Support window did not open";
  // The list's rows are 14 high from 37: the first two are the off-map howitzers' (a click on
  // the status row takes them; the name row, already selected, would be let go).
  const int nameRow = top + 37 + 7, statusRow = nameRow + 14;
  ASSERT_TRUE(ClickAt(left + 120, statusRow));
  ASSERT_TRUE(ClickAt(left + 49, top + 128 + 10));  // Mark Target
  // The window steps aside for the pick; the target lies in the open ground right of it.
  ASSERT_TRUE(Eventually([&] {
    return Screenshot(&image) &&
           CountColour(image, top + 140, left + 280, left + 440, kGreen[0], kGreen[1], kGreen[2]) < 10;
  })) << "the window did not step aside for the pick";
  ASSERT_TRUE(ClickAt(width / 2 + 150, height / 2));
  ASSERT_TRUE(Eventually([&] {
    if (!Screenshot(&image)) return false;
    int adjusting = 0;
    // The selected status row is drawn white on red; the name row above shows the colour.
    for (int y = nameRow - 6; y <= nameRow + 6; ++y)
      adjusting += CountColour(image, y, left + 10, left + 300, kAdjusting[0], kAdjusting[1],
                               kAdjusting[2]);
    return adjusting > 20;
  })) << "the battery does not show its adjusting mission";
  EXPECT_TRUE(Screenshot(&image, std::string(KORVAN_ARTIFACTS_DIR) + "/fire-support-xvfb.png"));

  ASSERT_TRUE(Key("Escape"));
  EXPECT_TRUE(Eventually([&] {
    return Screenshot(&image) &&
           CountColour(image, top + 140, left + 280, left + 440, kGreen[0], kGreen[1], kGreen[2]) < 10;
  })) << "the window did not close";

  ASSERT_TRUE(Run({"xdotool", "key", "ctrl+q"}));
  const int qx = (width - 264) / 2, qy = (height - 110) / 2;
  EXPECT_TRUE(Eventually([&] { return Screenshot(&image) && image.Is(qx + 20, qy + 60, 89, 122, 25); }))
      << "the save question did not show";
  ASSERT_TRUE(ClickAt(qx + 155, qy + 90));
  EXPECT_EQ(WaitForProgram(), 0) << ReadText(dir_ / "korvan4.out");
}

}  // namespace

// The umpire tools in the real game under Xvfb: past the start screen into the sample, Options >
// Enable Umpire Tools, then Options > Rules of Engagement; a box clicked turns from one rule to
// the other, OK closes the window. The screenshot roe-xvfb.png shows the window with the box
// changed.
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "xvfb_harness.h"

namespace {

using namespace xvfb;

constexpr int kBoxGround[3] = {192, 220, 192};  // the rule boxes' ground
constexpr int kWidth = 540, kHeight = 580;

class UmpireToolsXvfb : public XvfbTest {
 protected:
  UmpireToolsXvfb() : XvfbTest(std::chrono::seconds(150)) {}

  void SetUp() override { SetUpGameFolder("umpire_tools_xvfb"); }
};

TEST_F(UmpireToolsXvfb, UmpireToolsOnThenARuleOfEngagementChanged) {
  ASSERT_NO_FATAL_FAILURE(StartGameInFolder());
  Image image;
  ASSERT_TRUE(Screenshot(&image));
  const int ox = (image.width - kWidth) / 2 + 1, oy = (image.height - kHeight) / 2 + 1;
  auto roeShows = [&](const Image& shot) {
    return CountColour(shot, oy + 560, ox + 10, ox + 400, kGreen[0], kGreen[1], kGreen[2]) > 200;
  };
  // The Options title of the menu bar; its drop-down hangs below the bar, 20 pixels an entry
  // and 9 a separator. The sample has no passwords: Enable Umpire Tools asks nothing.
  const int titleX = 332, titleY = 33, firstItemY = 56;
  ASSERT_TRUE(ClickAt(titleX, titleY));
  ASSERT_TRUE(ClickAt(titleX + 40, firstItemY));
  // Rules of Engagement: 22 entries and 3 separators below the first.
  ASSERT_TRUE(ClickAt(titleX, titleY));
  ASSERT_TRUE(ClickAt(titleX + 40, firstItemY + 22 * 20 + 3 * 9));
  ASSERT_TRUE(Eventually([&] { return Screenshot(&image) && roeShows(image); }))
      << "the rules of engagement window did not open";
  // Blue vs Red, the first box: its text changes, and with it the count of ground pixels.
  const int boxX0 = ox + 116, boxX1 = ox + 216, boxY = oy + 38;
  const int before =
      CountColour(image, boxY, boxX0, boxX1, kBoxGround[0], kBoxGround[1], kBoxGround[2]);
  ASSERT_GT(before, 30) << "no box at Blue vs Red";
  ASSERT_TRUE(ClickAt(boxX0 + 50, boxY));
  ASSERT_TRUE(Eventually([&] {
    return Screenshot(&image) && CountColour(image, boxY, boxX0, boxX1, kBoxGround[0],
                                             kBoxGround[1], kBoxGround[2]) != before;
  })) << "the box did not change";
  EXPECT_TRUE(Screenshot(&image, std::string(KORVAN_ARTIFACTS_DIR) + "/roe-xvfb.png"));
  ASSERT_TRUE(ClickAt(ox + 505, oy + 560));  // OK
  ASSERT_TRUE(Eventually([&] { return Screenshot(&image) && !roeShows(image); }))
      << "the window did not close";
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

// The Engineering window in the real game under Xvfb: past the start screen into the sample,
// Options > Enable Umpire Tools, Options > Engineering..., Build Entrenchment, OK in the
// known-to dialog, two clicks on the map and a right click to end placing, then the window's
// close box. Both entrenchments are drawn where they were placed; engineering-xvfb.png shows the
// window back after the tool.
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "xvfb_harness.h"

namespace {

using namespace xvfb;

// The tool windows open at the preferences' first place: 25 from the left, 50 from the top.
constexpr int kLeft = 25, kTop = 50;
// The two map points clicked, well apart from the windows and from Blue's units.
constexpr int kFirstX = 560, kSecondX = 640, kWorkY = 330;

class EngineeringXvfb : public XvfbTest {
 protected:
  EngineeringXvfb() : XvfbTest(std::chrono::seconds(170)) {}

  void SetUp() override { SetUpGameFolder("engineering_xvfb"); }

  // The Options menu's command at this place among its commands (separators not counted): the
  // File menu opened with a click, the bar walked right to Options, the arrows down to it.
  void ChooseOptionsItem(int place) {
    Image before, image;
    ASSERT_TRUE(Screenshot(&before));
    ASSERT_TRUE(ClickAt(22, 33));
    ASSERT_TRUE(Eventually([&] {
      return Screenshot(&image) && image.Differences(before, 70, 0, 200) > 20;
    })) << "the File menu did not open";
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(Key("Right"));
    for (int i = 0; i < place; ++i) ASSERT_TRUE(Key("Down"));
    Pause();
    ASSERT_TRUE(Key("Return"));
    Pause();
  }

  // Green pixels along the Engineering window's bottom margin, below its last row of buttons.
  static int WindowGround(const Image& image) {
    return CountColour(image, kTop + 155, kLeft + 4, kLeft + 290, kGreen[0], kGreen[1], kGreen[2]);
  }
};

TEST_F(EngineeringXvfb, TwoEntrenchmentsBuiltWithMapClicks) {
  ASSERT_NO_FATAL_FAILURE(StartGameInFolder());
  Image game, image;
  ASSERT_TRUE(Eventually([&] {
    if (!Screenshot(&game)) return false;
    for (int y = game.height - 40; y < game.height; ++y) {
      if (game.Is(30, y, 221, 221, 221)) return true;
    }
    return false;
  })) << "the status bar never showed";

  ASSERT_NO_FATAL_FAILURE(ChooseOptionsItem(0));   // Enable Umpire Tools
  ASSERT_NO_FATAL_FAILURE(ChooseOptionsItem(21));  // Engineering...
  ASSERT_TRUE(Eventually([&] { return Screenshot(&image) && WindowGround(image) > 100; }))
      << "the Engineering window did not open: " << ReadText(dir_ / "korvan4.out");
  // Build Entrenchment: the left button of the second row.
  ASSERT_TRUE(ClickAt(kLeft + 75, kTop + 61));
  // The known-to dialog, 280 x 130, at the same place: its OK at the bottom right.
  ASSERT_TRUE(Eventually([&] {
    return Screenshot(&image) && image.Is(kLeft + 150, kTop + 95, kGreen[0], kGreen[1], kGreen[2]) &&
           WindowGround(image) < 100;
  })) << "the known-to dialog did not open";
  ASSERT_TRUE(ClickAt(kLeft + 245, kTop + 110));
  Pause();
  ASSERT_TRUE(ClickAt(kFirstX, kWorkY));
  ASSERT_TRUE(ClickAt(kSecondX, kWorkY));
  ASSERT_TRUE(ClickAt(kSecondX + 80, kWorkY, "3"));  // ends placing
  ASSERT_TRUE(Eventually([&] { return Screenshot(&image) && WindowGround(image) > 100; }))
      << "the Engineering window did not come back";
  const std::string png = std::string(KORVAN_ARTIFACTS_DIR) + "/engineering-xvfb.png";
  EXPECT_TRUE(Screenshot(&image, png));
  // Escape stands for the close box; on a loaded machine a key can get lost, so it is sent
  // until the window has gone (Escape on the map alone does nothing).
  ASSERT_TRUE(Eventually([&] {
    Key("Escape");
    Pause();
    return Screenshot(&image) && WindowGround(image) < 100;
  })) << "the Engineering window did not close";
  // Each entrenchment's picture where it was placed; nothing at the right click.
  EXPECT_GT(image.Differences(game, kWorkY, kFirstX - 5, kFirstX + 6), 3);
  EXPECT_GT(image.Differences(game, kWorkY, kSecondX - 5, kSecondX + 6), 3);
  EXPECT_EQ(image.Differences(game, kWorkY, kSecondX + 75, kSecondX + 86), 0);

  const int qx = (image.width - 264) / 2, qy = (image.height - 110) / 2;
  bool asked = false;
  EXPECT_TRUE(Eventually([&] {
    if (!asked) Run({"xdotool", "key", "ctrl+q"});
    Pause();
    asked = Screenshot(&image) && image.Is(qx + 20, qy + 60, 89, 122, 25);
    return asked;
  })) << "the save question did not show";
  ASSERT_TRUE(ClickAt(qx + 155, qy + 90));
  EXPECT_EQ(WaitForProgram(), 0) << ReadText(dir_ / "korvan4.out");
}

}  // namespace

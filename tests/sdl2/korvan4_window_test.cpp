// The game itself in a real (virtual) window: korvan4 starts under Xvfb on the bundled sample
// scenario, xdotool opens a menu, scrolls the map and quits through File > Quit, answering the
// save question. The screenshot of the question over the game is kept as shell.png.
#include <chrono>
#include <filesystem>
#include <string>

#include "xvfb_harness.h"

namespace {

using namespace xvfb;

class Korvan4Window : public XvfbTest {
 protected:
  Korvan4Window() : XvfbTest(std::chrono::seconds(120)) {}

  void SetUp() override { SetUpGameFolder("korvan4_window"); }
};

TEST_F(Korvan4Window, OpensOnTheSampleScenarioScrollsAndQuits) {
  Image image;
  ASSERT_NO_FATAL_FAILURE(StartGame(&image));
  EXPECT_TRUE(fs::exists(dir_ / "zKorvan Prefs 406QX.kprf"));
  const int width = image.width, height = image.height;

  // A menu opens: the File menu's drop-down covers the map below the bar, and closes again.
  const Image shown = image;
  ASSERT_TRUE(Click(22, 33));
  EXPECT_TRUE(Eventually([&] {
    return Screenshot(&image) && image.Differences(shown, 70, 0, 200) > 20;
  })) << "the File menu did not open";
  ASSERT_TRUE(Run({"xdotool", "key", "Escape"}));
  EXPECT_TRUE(Eventually([&] {
    return Screenshot(&image) && image.Differences(shown, 70, 0, 200) == 0;
  })) << "the File menu did not close";

  // The map scrolls: a click in the horizontal bar's trough pages right and the thumb moves.
  const int barY = height - 36 - 8 - 4;
  Image before = image;
  ASSERT_TRUE(Click(width - 60, barY));
  EXPECT_TRUE(Eventually([&] {
    return Screenshot(&image) && image.Differences(before, barY, 0, width) > 20;
  })) << "the horizontal bar did not move";

  // File > Quit (Ctrl+Q) asks whether to save; Don't Save ends the game.
  ASSERT_TRUE(Run({"xdotool", "key", "ctrl+q"}));
  const int left = (width - 264) / 2, top = (height - 110) / 2;
  const std::string png = std::string(KORVAN_ARTIFACTS_DIR) + "/shell.png";
  EXPECT_TRUE(Eventually([&] {
    return Screenshot(&image) && image.Is(left + 20, top + 60, 89, 122, 25);
  })) << "the save question did not show";
  EXPECT_TRUE(Screenshot(&image, png));
  ASSERT_TRUE(Click(left + 155, top + 90));
  const int status = WaitForProgram();
  EXPECT_EQ(status, 0) << ReadText(dir_ / "korvan4.out");
}

// Working the map with the real mouse: a rubber band drawn by dragging over the map, then Map >
// Line of Sight Check (Ctrl+L) dragged from a point, its line and read-out kept as
// interaction.png, and the game quit.
TEST_F(Korvan4Window, RubberBandAndLineOfSightWithTheRealMouse) {
  Image image;
  ASSERT_NO_FATAL_FAILURE(StartGame(&image));
  const Image start = image;
  const int lineY = image.height - 30;  // the first message line of the status bar

  auto move = [&](int x, int y) {
    return Run(
        {"xdotool", "mousemove", "--window", windowId_, std::to_string(x), std::to_string(y)});
  };
  // The rubber band: its outline shows while the button is held, and goes when it is let go.
  ASSERT_TRUE(move(300, 250));
  ASSERT_TRUE(Run({"xdotool", "mousedown", "1"}));
  for (int x = 340; x <= 500; x += 40) ASSERT_TRUE(move(x, 300));
  EXPECT_TRUE(Eventually([&] {
    return Screenshot(&image) && image.Differences(start, 250, 300, 501) > 100;
  })) << "no band was drawn";
  ASSERT_TRUE(Run({"xdotool", "mouseup", "1"}));
  EXPECT_TRUE(Eventually([&] {
    return Screenshot(&image) && image.Differences(start, 250, 300, 501) == 0;
  })) << "the band was not taken off";

  // Line of Sight Check from a point: press, drag, and the read-out tells the distance.
  ASSERT_TRUE(Run({"xdotool", "key", "ctrl+l"}));
  ASSERT_TRUE(move(200, 200));
  const Image before = image;
  EXPECT_TRUE(Eventually([&] {
    return Screenshot(&image) && image.Differences(before, lineY, 80, 600) > 0;
  })) << "no prompt for the start point";
  ASSERT_TRUE(Run({"xdotool", "mousedown", "1"}));
  for (int x = 260; x <= 560; x += 60) ASSERT_TRUE(move(x, 400));
  const std::string png = std::string(KORVAN_ARTIFACTS_DIR) + "/interaction.png";
  const Image prompt = image;
  EXPECT_TRUE(Eventually([&] {
    return Screenshot(&image) && image.Differences(prompt, lineY, 80, 600) > 20 &&
           image.Differences(start, 300, 300, 420) > 0;
  })) << "no line or read-out";
  EXPECT_TRUE(Screenshot(&image, png));
  ASSERT_TRUE(Run({"xdotool", "mouseup", "1"}));
  EXPECT_TRUE(Eventually([&] {
    return Screenshot(&image) && image.Differences(start, 300, 300, 420) == 0;
  })) << "the line was not taken off";

  ASSERT_TRUE(Run({"xdotool", "key", "ctrl+q"}));
  const int width = image.width, height = image.height;
  const int left = (width - 264) / 2, top = (height - 110) / 2;
  EXPECT_TRUE(Eventually([&] {
    return Screenshot(&image) && image.Is(left + 20, top + 60, 89, 122, 25);
  })) << "the save question did not show";
  ASSERT_TRUE(Click(left + 155, top + 90));
  const int status = WaitForProgram();
  EXPECT_EQ(status, 0) << ReadText(dir_ / "korvan4.out");
}

}  // namespace

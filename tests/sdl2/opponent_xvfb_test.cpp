// The computer opponent in the real game under Xvfb: past the start screen into the sample as a
// solitaire game, two combat phases run, each followed by Red's turn, and each next orders phase
// shows the clock a minute on; the game then quits cleanly (opponent-xvfb.png). Where Red's units
// go is pinned headless by the opponent's golden turns on the same scenario.
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "xvfb_harness.h"

namespace {

using namespace xvfb;

class OpponentXvfb : public XvfbTest {
 protected:
  OpponentXvfb() : XvfbTest(std::chrono::seconds(170)) {}

  void SetUp() override { SetUpGameFolder("opponent_xvfb"); }
};

TEST_F(OpponentXvfb, RedTakesItsTurnsAfterTwoCombatPhases) {
  ASSERT_NO_FATAL_FAILURE(StartGameInFolder());
  Image image;
  for (int phase = 0; phase < 2; ++phase) {
    Image before;
    ASSERT_TRUE(Eventually([&] { return Screenshot(&before); }));
    ASSERT_TRUE(Run({"xdotool", "key", "--window", windowId_, "ctrl+b"}));
    if (phase == 0) {
      // At turn 0 Preferences asks first: OK.
      const int left = (before.width - 380) / 2 + 1, top = (before.height - 385) / 2 + 1;
      ASSERT_TRUE(Eventually([&] {
        return Screenshot(&image) && image.Is(left + 20, top + 20, kGreen[0], kGreen[1], kGreen[2]);
      })) << "Preferences did not show";
      ASSERT_TRUE(ClickAt(left + 345, top + 365));
    }
    ASSERT_TRUE(Eventually([&] {
      return Screenshot(&image) && ClockChanged(image, before) && OrdersPhaseStatusShows(image);
    }))
        << "combat phase " << phase + 1 << " and Red's turn did not end: "
        << ReadText(dir_ / "korvan4.out");
  }
  EXPECT_TRUE(Screenshot(&image, std::string(KORVAN_ARTIFACTS_DIR) + "/opponent-xvfb.png"));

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

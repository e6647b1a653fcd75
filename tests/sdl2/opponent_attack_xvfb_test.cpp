// The computer opponent fights in the real game under Xvfb: past the start screen into the sample
// as a solitaire game, Blue's tank platoon is sent east toward Red's line through the orders
// window, and six combat phases are begun, each followed by Red's turn, in which Red's groups
// react and its batteries fire; opponent-attack-xvfb.png. What Red decides is pinned headless by
// the opponent's golden game on the same scenario.
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "xvfb_harness.h"

namespace {

using namespace xvfb;

class OpponentAttackXvfb : public XvfbTest {
 protected:
  OpponentAttackXvfb() : XvfbTest(std::chrono::seconds(380)) {}

  void SetUp() override { SetUpGameFolder("opponent_attack_xvfb"); }

  static int WindowShows(const Image& image, int left, int top) {
    int n = 0;
    for (int x = left + 30; x < left + 370; ++x)
      n += image.Is(x, top + 30, kGreen[0], kGreen[1], kGreen[2]);
    return n;
  }
};

TEST_F(OpponentAttackXvfb, BlueTanksDriveAtRedUntilRedFiresItsSupport) {
  ASSERT_NO_FATAL_FAILURE(StartGameInFolder());
  Image image;
  // Blue's stack at map point (250, 500): spread it, pick the tank platoon, and send it east.
  const int ux = 254, uy = 544;
  ASSERT_TRUE(ClickAt(ux, uy));
  Pause();
  ASSERT_TRUE(ClickAt(ux + 11, uy + 12));
  const int left = 25, top = 50;
  ASSERT_TRUE(Eventually([&] { return Screenshot(&image) && WindowShows(image, left, top) > 200; }))
      << "the orders window did not open";
  for (const auto& p : {std::pair{600, 560}, std::pair{800, 600}, std::pair{980, 620}})
    ASSERT_TRUE(ClickAt(p.first, p.second));
  ASSERT_TRUE(Run({"xdotool", "key", "--window", windowId_, "w"}));
  ASSERT_TRUE(Eventually([&] { return Screenshot(&image) && WindowShows(image, left, top) < 50; }))
      << "the orders window did not close";
  // Six minutes: Blue's tanks meet Red's line, whose groups react and whose batteries fire (the
  // headless golden game pins when); each minute ends with Red's turn and the next orders phase.
  for (int phase = 0; phase < 6; ++phase) {
    Image before;
    ASSERT_TRUE(Eventually([&] { return Screenshot(&before); }));
    ASSERT_TRUE(Run({"xdotool", "key", "--window", windowId_, "ctrl+b"}));
    if (phase == 0) {
      const int pl = (before.width - 380) / 2 + 1, pt = (before.height - 385) / 2 + 1;
      ASSERT_TRUE(Eventually([&] {
        return Screenshot(&image) && image.Is(pl + 20, pt + 20, kGreen[0], kGreen[1], kGreen[2]);
      })) << "Preferences did not show";
      ASSERT_TRUE(ClickAt(pl + 345, pt + 365));
    }
    ASSERT_TRUE(Eventually([&] {
      return Screenshot(&image) && ClockChanged(image, before) && OrdersPhaseStatusShows(image);
    }))
        << "combat phase " << phase + 1 << " did not end: " << ReadText(dir_ / "korvan4.out");
  }
  EXPECT_TRUE(Screenshot(&image, std::string(KORVAN_ARTIFACTS_DIR) + "/opponent-attack-xvfb.png"));

  ASSERT_TRUE(Run({"xdotool", "key", "ctrl+q"}));
  const int qx = (image.width - 264) / 2, qy = (image.height - 110) / 2;
  EXPECT_TRUE(Eventually([&] {
    return Screenshot(&image) && image.Is(qx + 20, qy + 60, 89, 122, 25);
  })) << "the save question did not show";
  ASSERT_TRUE(ClickAt(qx + 155, qy + 90));
  EXPECT_EQ(WaitForProgram(), 0) << ReadText(dir_ / "korvan4.out");
}

}  // namespace

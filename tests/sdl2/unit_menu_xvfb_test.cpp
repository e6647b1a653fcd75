// The unit action menu in the real game under Xvfb: past the start screen into the sample, a
// right click on the stack of Blue's units spreads it, a right click on a carrier with a squad
// aboard opens the action menu, Unload is chosen, and the squad then stands in the carrier's
// stack. The screenshot unit-menu-xvfb.png shows the menu open on the carrier.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "xvfb_harness.h"

namespace {

using namespace xvfb;

// A pop-up menu's ground and its lit entry.
constexpr int kMenuGround[3] = {212, 208, 200};
constexpr int kLit[3] = {36, 72, 140};
// The action menu's height: 14 entries of 20 pixels, 3 separators of 9, and its edges.
constexpr int kMenuHeight = 3 + 14 * 20 + 3 * 9 + 3;
// From one symbol to the next in a spread stack.
constexpr int kSlot = 21;

class UnitMenuXvfb : public XvfbTest {
 protected:
  UnitMenuXvfb() : XvfbTest(std::chrono::seconds(150)) {}

  void SetUp() override { SetUpGameFolder("unit_menu_xvfb"); }
};

TEST_F(UnitMenuXvfb, ARightClickOnACarrierOpensTheMenuAndUnloadSetsTheSquadDown) {
  ASSERT_NO_FATAL_FAILURE(StartGameInFolder());
  Image image;
  // The set-up left Blue's units in one stack at map point (250, 500); the squads ride in their
  // carriers and so are not in it. A right click on it spreads it out in a box of three columns:
  // two tank platoons, then the first carrier.
  const int ux = 254, uy = 544;
  // Olive pixels along a row of the spread box's top margin: its width, which grows by a column
  // when the stack grows from nine units to ten.
  auto boxWidth = [&](const Image& shot) {
    return CountColour(shot, uy - 1, ux - 30, ux + 150, kGreen[0], kGreen[1], kGreen[2]);
  };
  int before = 0;
  ASSERT_TRUE(ClickAt(ux, uy, "3"));
  ASSERT_TRUE(Eventually([&] { return Screenshot(&image) && (before = boxWidth(image)) > 60; }))
      << "the stack did not spread";
  // The carrier, third in the box's first row; a right click on it picks it and opens the menu
  // there, moved up so that it fits in the window.
  const int cx = ux + 11 + 2 * kSlot, cy = uy + 12;
  ASSERT_TRUE(ClickAt(cx, cy, "3"));
  const int top = std::min(cy, image.height - kMenuHeight);
  auto menuShows = [&](const Image& shot) {
    return CountColour(shot, top + 120, cx + 5, cx + 80, kMenuGround[0], kMenuGround[1],
                       kMenuGround[2]) > 50;
  };
  ASSERT_TRUE(Eventually([&] { return Screenshot(&image) && menuShows(image); }))
      << "the action menu did not open";
  // Unload, below Info and a separator, lit under the mouse.
  const int unloadY = top + 3 + 20 + 9 + 10;
  ASSERT_TRUE(Move(cx + 40, unloadY));
  ASSERT_TRUE(Eventually([&] {
    return Screenshot(&image) &&
           CountColour(image, unloadY, cx + 5, cx + 80, kLit[0], kLit[1], kLit[2]) > 30;
  })) << "Unload is not lit";
  const std::string png = std::string(KORVAN_ARTIFACTS_DIR) + "/unit-menu-xvfb.png";
  EXPECT_TRUE(Screenshot(&image, png));
  ASSERT_TRUE(ClickAt(cx + 40, unloadY));
  ASSERT_TRUE(Eventually([&] { return Screenshot(&image) && !menuShows(image); }))
      << "the action menu did not close";
  // The squad now stands with its carrier: the stack spreads to ten units, four columns.
  ASSERT_TRUE(ClickAt(ux, uy, "3"));
  EXPECT_TRUE(Eventually([&] {
    return Screenshot(&image) && boxWidth(image) >= before + kSlot - 2;
  })) << "the squad is not in the carrier's stack";
  ASSERT_TRUE(Run({"xdotool", "key", "--window", windowId_, "Escape"}));
  EXPECT_TRUE(Eventually([&] { return Screenshot(&image) && boxWidth(image) < 10; }))
      << "the spread stack did not close";
  // Quit without saving.
  ASSERT_TRUE(Run({"xdotool", "key", "ctrl+q"}));
  const int width = image.width, height = image.height;
  const int qx = (width - 264) / 2, qy = (height - 110) / 2;
  EXPECT_TRUE(Eventually([&] { return Screenshot(&image) && image.Is(qx + 20, qy + 60, 89, 122, 25); }))
      << "the save question did not show";
  ASSERT_TRUE(ClickAt(qx + 155, qy + 90));
  EXPECT_EQ(WaitForProgram(), 0) << ReadText(dir_ / "korvan4.out");
}

}  // namespace

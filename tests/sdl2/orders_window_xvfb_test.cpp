// The unit orders window in the real game under Xvfb: past the start screen into the sample, a
// click on a Blue unit opens the window, three clicks on the map plot a route, and the time
// button is held while the screenshot orders-window-xvfb.png is taken.
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "xvfb_harness.h"

namespace {

using namespace xvfb;

class OrdersWindowXvfb : public XvfbTest {
 protected:
  OrdersWindowXvfb() : XvfbTest(std::chrono::seconds(150)) {}

  void SetUp() override { SetUpGameFolder("orders_window_xvfb"); }

  // Green pixels of the orders window's title row where it opens.
  static int WindowShows(const Image& image, int left, int top) {
    int n = 0;
    for (int x = left + 30; x < left + 370; ++x) n += image.Is(x, top + 30, kGreen[0], kGreen[1], kGreen[2]);
    return n;
  }
};

TEST_F(OrdersWindowXvfb, AClickOnABlueUnitOpensTheWindowAndTheRouteShowsItsTimes) {
  ASSERT_NO_FATAL_FAILURE(StartGameInFolder());
  Image image;
  // The sample's Blue units stand where the set-up put them, one stack at map point (250, 500);
  // a click spreads it out, and the first of them (a tank platoon) is picked.
  const int ux = 254, uy = 544;
  ASSERT_TRUE(ClickAt(ux, uy));
  // The spread stack holds only units the player sees: Blue's symbols in Blue's colour show the
  // set-up left them on view (on the map the scenario's reference-point marker, placed last,
  // covers them).
  EXPECT_TRUE(Eventually([&] {
    if (!Screenshot(&image)) return false;
    int blue = 0;
    for (int y = uy - 10; y < uy + 60; ++y) {
      blue += CountColour(image, y, ux - 10, ux + 300, 70, 130, 230);
    }
    return blue > 100;
  })) << "Blue's units are not drawn in the spread stack";
  ASSERT_TRUE(ClickAt(ux + 11, uy + 12));
  // The window opens at its kept place: (25, 50) of the screen, the game's window at (0, 0).
  const int left = 25, top = 50;
  ASSERT_TRUE(Eventually([&] { return Screenshot(&image) && WindowShows(image, left, top) > 200; }))
      << "the orders window did not open";
  // Three waypoints east of the unit, clear of the window.
  const std::pair<int, int> waypoints[3] = {{520, 420}, {640, 480}, {780, 440}};
  for (const auto& p : waypoints) ASSERT_TRUE(ClickAt(p.first, p.second));
  // The time button, held: its labels show over the waypoints.
  const Image route = (Screenshot(&image), image);
  ASSERT_TRUE(Move(left + 1 + 236 + 10, top + 1 + 76 + 10));
  Pause();
  ASSERT_TRUE(Run({"xdotool", "mousedown", "1"}));
  const std::string png = std::string(KORVAN_ARTIFACTS_DIR) + "/orders-window-xvfb.png";
  EXPECT_TRUE(Eventually([&] {
    return Screenshot(&image) && image.Differences(route, 420 - 13, 500, 540) > 5;
  })) << "no time label";
  EXPECT_TRUE(Screenshot(&image, png));
  ASSERT_TRUE(Run({"xdotool", "mouseup", "1"}));
  Pause();
  // A click on a greyed menu title (Help, Reports) does nothing: the window stays in front.
  for (const int titleX : {381, 216}) {
    ASSERT_TRUE(ClickAt(titleX, 33));
    Pause();
    EXPECT_TRUE(Screenshot(&image) && WindowShows(image, left, top) > 200)
        << "a click on a greyed menu title at " << titleX << " hid the orders window";
  }
  EXPECT_TRUE(Screenshot(&image, std::string(KORVAN_ARTIFACTS_DIR) + "/orders-window-greyed-title-xvfb.png"));
  // Closing: W; then quit without saving.
  ASSERT_TRUE(Run({"xdotool", "key", "--window", windowId_, "w"}));
  EXPECT_TRUE(Eventually([&] { return Screenshot(&image) && WindowShows(image, left, top) < 50; }))
      << "the orders window did not close";
  ASSERT_TRUE(Run({"xdotool", "key", "ctrl+q"}));
  const int width = image.width, height = image.height;
  const int qx = (width - 264) / 2, qy = (height - 110) / 2;
  EXPECT_TRUE(Eventually([&] { return Screenshot(&image) && image.Is(qx + 20, qy + 60, 89, 122, 25); }))
      << "the save question did not show";
  ASSERT_TRUE(ClickAt(qx + 155, qy + 90));
  EXPECT_EQ(WaitForProgram(), 0) << ReadText(dir_ / "korvan4.out");
}

}  // namespace

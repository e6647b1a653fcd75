// What a new player meets in the real game under Xvfb: the Preferences dialog comes back in
// front after the Unit Symbol Colors dialog and takes the keys, a modal dialog leaves the
// processor idle, and the status strip stays at the bottom of a window the user resized.
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>

#include "xvfb_harness.h"

namespace {

using namespace xvfb;

class Korvan4Fit : public XvfbTest {
 protected:
  Korvan4Fit() : XvfbTest(std::chrono::seconds(150)) {}

  void SetUp() override { SetUpGameFolder("korvan4_fit"); }

  // Whether a row of the picture shows the clock box's light grey at x = 30.
  static bool ClockAt(const Image& image, int y) { return image.Is(30, y, 221, 221, 221); }

  // Starts the game into the sample as the harness does, and keeps the window's first size.
  void StartGame(Image* image) {
    ASSERT_NO_FATAL_FAILURE(XvfbTest::StartGame(image));
    startSize_ = {image->width, image->height};
  }

  // The processor time the game uses over three seconds of doing nothing.
  double IdleCpuSeconds() {
    const double before = CpuSeconds(program_);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const double after = CpuSeconds(program_);
    return before < 0 || after < 0 ? 99 : after - before;
  }

  // File > Quit, and Don't Save.
  void Quit() {
    Image image;
    ASSERT_TRUE(Run({"xdotool", "key", "ctrl+q"}));
    int left = 0, top = 0;
    // The question is centred on the screen as the game took it at start, or on today's.
    EXPECT_TRUE(Eventually([&] {
      if (!Screenshot(&image)) return false;
      for (const auto& [w, h] : {std::pair{startSize_.first, startSize_.second},
                                 std::pair{image.width, image.height}}) {
        left = (w - 264) / 2;
        top = (h - 110) / 2;
        if (image.Is(left + 20, top + 60, 89, 122, 25)) return true;
      }
      return false;
    })) << "the save question did not show";
    ASSERT_TRUE(Click(left + 155, top + 90));
    // After a change of preferences the game asks once more whether to quit unsaved: Yes.
    const int early = WaitFor(program_, Clock::now() + std::chrono::seconds(3));
    if (early >= 0) {
      program_ = -1;
      EXPECT_EQ(early, 0) << ReadText(dir_ / "korvan4.out");
      return;
    }
    ASSERT_TRUE(Run({"xdotool", "key", "Return"}));
    EXPECT_EQ(WaitForProgram(), 0) << ReadText(dir_ / "korvan4.out");
  }

  std::pair<int, int> startSize_{1024, 768};
};

// Ctrl+B at turn 0 opens Preferences; its "Change Unit Symbol Color Preferences" opens Unit
// Symbol Colors; OK there brings Preferences back in front, and Return answers it.
TEST_F(Korvan4Fit, PreferencesComesBackAfterTheColoursAndIdlesWithoutBusyWaiting) {
  Image start;
  ASSERT_NO_FATAL_FAILURE(StartGame(&start));
  const int width = start.width, height = start.height;
  // Both dialogs are centred on the program's desktop.
  const int prefsLeft = (width - 380) / 2 + 1, prefsTop = (height - 385) / 2 + 1;
  const int coloursTop = (height - 190) / 2 + 1;
  const int prefsRow = prefsTop + 20;  // inside Preferences, above Unit Symbol Colors
  const int coloursRow = coloursTop + 20;

  ASSERT_TRUE(Run({"xdotool", "key", "ctrl+b"}));
  Image prefs;
  ASSERT_TRUE(Eventually([&] {
    return Screenshot(&prefs) && prefs.Differences(start, prefsRow, prefsLeft, prefsLeft + 380) > 100;
  })) << "Preferences did not open: " << ReadText(dir_ / "korvan4.out");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(Screenshot(&prefs));

  // A modal dialog open and nothing happening: the game waits instead of polling (a busy loop
  // uses about three seconds of processor time here).
  const double busy = IdleCpuSeconds();
  EXPECT_LT(busy, 0.3) << "processor seconds used in 3 s with Preferences open";

  ASSERT_TRUE(Click(prefsLeft + 24, prefsTop + 109));  // the check of item 131
  Image colours;
  ASSERT_TRUE(Eventually([&] {
    return Screenshot(&colours) && colours.Differences(prefs, coloursRow, prefsLeft, prefsLeft + 380) > 50;
  })) << "Unit Symbol Colors did not open";
  ASSERT_TRUE(Run({"xdotool", "key", "Return"}));  // its OK
  Image back;
  EXPECT_TRUE(Eventually([&] {
    return Screenshot(&back) && back.Differences(prefs, prefsRow, prefsLeft, prefsLeft + 380) == 0 &&
           back.Differences(prefs, coloursRow, prefsLeft, prefsLeft + 380) == 0;
  })) << "Preferences is not shown again in front";
  const std::string png = std::string(KORVAN_ARTIFACTS_DIR) + "/preferences-again.png";
  EXPECT_TRUE(Screenshot(&back, png));

  ASSERT_TRUE(Run({"xdotool", "key", "Return"}));  // answers Preferences
  Image after;
  EXPECT_TRUE(Eventually([&] {
    return Screenshot(&after) && after.Differences(start, prefsRow, prefsLeft, prefsLeft + 380) == 0;
  })) << "Return did not answer Preferences";
  ASSERT_NO_FATAL_FAILURE(Quit());
}

// The window made larger by the user: the clock box and the message lines are drawn along its
// new bottom, not across the map where the old bottom was.
TEST_F(Korvan4Fit, TheStatusStripFollowsTheBottomOfAResizedWindow) {
  Image start;
  ASSERT_NO_FATAL_FAILURE(StartGame(&start));
  const int oldHeight = start.height;
  // Moved to the screen's corner first, so that the larger window is wholly on the screen.
  ASSERT_TRUE(Run({"xdotool", "windowmove", windowId_, "0", "0"}));
  ASSERT_TRUE(Run({"xdotool", "windowsize", windowId_, "1200", "940"}));
  Image image;
  ASSERT_TRUE(Eventually([&] {
    if (!Screenshot(&image) || image.height <= oldHeight + 100) return false;
    for (int y = image.height - 40; y < image.height; ++y) {
      if (ClockAt(image, y)) return true;
    }
    return false;
  })) << "the status strip is not at the new bottom";
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(Screenshot(&image, std::string(KORVAN_ARTIFACTS_DIR) + "/resized.png"));
  for (int y = 0; y < image.height - 40; ++y) {
    EXPECT_FALSE(ClockAt(image, y)) << "a clock box across the map at row " << y;
  }
  ASSERT_NO_FATAL_FAILURE(Quit());
}

}  // namespace

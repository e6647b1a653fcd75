// The Reports menu in the real game under Xvfb. First run: past the start screen into the sample,
// Reports > Situation Report... opens, Save As Text writes it under a typed name (the title line
// first, every line ending in CR LF), the window closes, Reports > Order of Battle... opens the
// force windows and a key closes them; reports-xvfb.png shows the situation report. Second run:
// Reports > Unit Data Base..., a tank, Info on its gun (the weapon data base), STANAG View, and
// both windows closed; database-xvfb.png shows the weapon in the STANAG view.
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "xvfb_harness.h"

namespace {

using namespace xvfb;

// The report window at its first place (the preferences' default: 25 from the left, 50 from
// the top), 620 wide and 400 high for the Situation Report.
constexpr int kReportLeft = 25, kReportTop = 50, kReportWidth = 620, kReportHeight = 400;
// The data base windows at their first place.
constexpr int kBaseLeft = 25, kBaseTop = 50;

class ReportsXvfb : public XvfbTest {
 protected:
  ReportsXvfb() : XvfbTest(std::chrono::seconds(170)) {}

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(SetUpGameFolder("reports_xvfb"));
    const fs::path apps = fs::path(KORVAN4_PATH).parent_path();
    // The data base windows show the photos beside the program.
    if (fs::exists(apps / "zPhotos")) {
      fs::copy(apps / "zPhotos", dir_ / "zPhotos", fs::copy_options::recursive);
    }
    // The help texts (the Acronyms box shows one).
    fs::copy(apps / "zHelp", dir_ / "zHelp", fs::copy_options::recursive);
  }

  // Chooses the Reports menu's item at this place among its commands (separators not counted):
  // a click on the menu's title in the bar, then one on the item in its drop-down (items 20
  // pixels high, separators 9, after the second and the fifth command).
  void ChooseReportsItem(int place) {
    Image before, image;
    ASSERT_TRUE(Screenshot(&before));
    ASSERT_TRUE(ClickAt(216, 33));
    ASSERT_TRUE(Eventually([&] {
      return Screenshot(&image) && image.Differences(before, 150, 190, 340) > 20;
    })) << "the Reports menu did not open";
    const int y = 56 + 20 * place + (place >= 2 ? 9 : 0) + (place >= 5 ? 9 : 0);
    ASSERT_TRUE(ClickAt(250, y));
  }

  // The menu titles' black letters along the bar: none while the bar is greyed.
  static int MenuLetters(const Image& image) {
    int n = 0;
    for (int y = 27; y < 39; ++y) n += CountColour(image, y, 10, 400, 0, 0, 0);
    return n;
  }

  // Green pixels along a row between the list's bottom and the buttons of the report window.
  static int ReportGround(const Image& image) {
    return CountColour(image, kReportTop + kReportHeight - 40, kReportLeft + 20,
                       kReportLeft + kReportWidth - 150, kGreen[0], kGreen[1], kGreen[2]);
  }

  // Info on the Unit Data Base's first weapon: the Weapon Data Base takes the window's place.
  void OpenWeaponBase(const Image& unitBase) {
    Image image;
    ASSERT_TRUE(ClickAt(kBaseLeft + 743, kBaseTop + 150));
    ASSERT_TRUE(Eventually([&] {
      return Screenshot(&image) && image.Differences(unitBase, kBaseTop + 150, 30, 800) > 100;
    })) << "the Weapon Data Base did not open";
    Pause();
  }

  void Quit() {
    Image image;
    ASSERT_TRUE(Key("ctrl+q"));
    ASSERT_TRUE(Screenshot(&image));
    const int qx = (image.width - 264) / 2, qy = (image.height - 110) / 2;
    EXPECT_TRUE(Eventually([&] { return Screenshot(&image) && image.Is(qx + 20, qy + 60, 89, 122, 25); }))
        << "the save question did not show";
    ASSERT_TRUE(ClickAt(qx + 155, qy + 90));
    EXPECT_EQ(WaitForProgram(), 0) << ReadText(dir_ / "korvan4.out");
  }
};

TEST_F(ReportsXvfb, SituationReportSavedAsTextAndTheOrderOfBattleClosedByAKey) {
  Image image;
  ASSERT_NO_FATAL_FAILURE(StartGame(&image));
  const Image game = image;

  ASSERT_NO_FATAL_FAILURE(ChooseReportsItem(5));
  ASSERT_TRUE(Eventually([&] { return Screenshot(&image) && ReportGround(image) > 300; }))
      << "the Situation Report did not open";
  const std::string png = std::string(KORVAN_ARTIFACTS_DIR) + "/reports-xvfb.png";
  EXPECT_TRUE(Screenshot(&image, png));

  // Save As Text: the bottom row's right button; the save dialog proposes a name, which is
  // rubbed out and replaced by a typed one.
  ASSERT_TRUE(ClickAt(kReportLeft + kReportWidth - 64, kReportTop + kReportHeight - 20));
  ASSERT_TRUE(Eventually([&] {
    return Screenshot(&image) && image.Is(image.width / 2, image.height / 2 - 50, 255, 255, 204);
  })) << "the save dialog did not show";
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(Key("BackSpace"));
  ASSERT_TRUE(Run({"xdotool", "type", "--window", windowId_, "Typed Report.txt"}));
  Pause();
  // OK, at the bottom right of the dialog (440 x 320, in the middle of the window).
  ASSERT_TRUE(ClickAt((image.width - 440) / 2 + 405, (image.height - 320) / 2 + 300));
  // The dialog starts in the folder the game last opened a file from (the scenario's).
  fs::path saved;
  ASSERT_TRUE(Eventually([&] {
    for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
      if (entry.path().filename() == "Typed Report.txt" && entry.file_size() > 0) {
        saved = entry.path();
        return true;
      }
    }
    return false;
  })) << "no file was saved";
  Pause();
  const std::string text = ReadText(saved);
  EXPECT_EQ(text.rfind("Situation Report - Blue ", 0), 0u) << text.substr(0, 80);
  std::size_t lines = 0;
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
    ++lines;
    EXPECT_TRUE(at > 0 && text[at - 1] == '\r') << "a line without CR LF at " << at;
  }
  EXPECT_GT(lines, 3u);
  EXPECT_TRUE(text.ends_with("\r\n"));

  // The window stays after the save, the menus greyed as long as it is open; Escape closes it
  // and the menus work again.
  ASSERT_TRUE(Eventually([&] { return Screenshot(&image) && ReportGround(image) > 300; }));
  EXPECT_EQ(MenuLetters(image), 0) << "the menus work while the report is open";
  ASSERT_TRUE(Key("Escape"));
  ASSERT_TRUE(Eventually([&] { return Screenshot(&image) && ReportGround(image) < 10; }))
      << "the Situation Report did not close";
  EXPECT_TRUE(Eventually([&] { return Screenshot(&image) && MenuLetters(image) > 50; }))
      << "the menus did not come back";

  // Order of Battle...: the force windows open over the map, and any key closes them all.
  const Image closed = image;
  ASSERT_NO_FATAL_FAILURE(ChooseReportsItem(1));
  // Blue's window at the same first place as the report, left of where the menu dropped down.
  ASSERT_TRUE(Eventually([&] {
    return Screenshot(&image) && image.Differences(closed, kReportTop + 10, 30, 180) > 100;
  })) << "the order-of-battle windows did not open";
  EXPECT_TRUE(Screenshot(&image, std::string(KORVAN_ARTIFACTS_DIR) + "/oob-xvfb.png"));
  ASSERT_TRUE(Key("space"));
  ASSERT_TRUE(Eventually([&] {
    return Screenshot(&image) && image.Differences(closed, kReportTop + 10, 30, 180) == 0;
  })) << "a key did not close the order-of-battle windows";
  (void)game;
  ASSERT_NO_FATAL_FAILURE(Quit());
}

TEST_F(ReportsXvfb, UnitDataBaseTankGunInfoAndStanagView) {
  Image image;
  ASSERT_NO_FATAL_FAILURE(StartGame(&image));
  const Image game = image;
  const int row = kBaseTop + 300;
  ASSERT_NO_FATAL_FAILURE(ChooseReportsItem(2));
  ASSERT_TRUE(Eventually([&] {
    return Screenshot(&image) && image.Differences(game, row, 0, 700) > 300;
  })) << "the Unit Data Base did not open";
  Pause();
  // "Tanks" in the List Only boxes, then the third tank of the list.
  ASSERT_TRUE(ClickAt(kBaseLeft + 261, kBaseTop + 245));
  ASSERT_TRUE(ClickAt(kBaseLeft + 60, kBaseTop + 61 + 14 * 2 + 7));
  // Info on the first weapon, its gun: the Weapon Data Base takes the window's place.
  Image unitBase;
  ASSERT_TRUE(Screenshot(&unitBase));
  ASSERT_NO_FATAL_FAILURE(OpenWeaponBase(unitBase));
  // STANAG View: its box at the top right is ticked and the ranges change.
  Image weaponBase;
  ASSERT_TRUE(Screenshot(&weaponBase));
  ASSERT_TRUE(ClickAt(kBaseLeft + 640, kBaseTop + 89));
  ASSERT_TRUE(Eventually([&] {
    if (!Screenshot(&image)) return false;
    int changed = 0;
    for (int y = kBaseTop + 80; y < kBaseTop + 160; ++y) {
      changed += image.Differences(weaponBase, y, kBaseLeft + 250, kBaseLeft + 750);
    }
    return changed > 50;
  })) << "STANAG View was not ticked";
  Pause();
  EXPECT_TRUE(Screenshot(&image, std::string(KORVAN_ARTIFACTS_DIR) + "/database-xvfb.png"));
  // Escape closes the weapon window, which gives the unit window back; Escape closes that.
  ASSERT_TRUE(Key("Escape"));
  ASSERT_TRUE(Eventually([&] {
    return Screenshot(&image) && image.Differences(unitBase, kBaseTop + 150, 30, 800) < 20;
  })) << "the Unit Data Base did not come back";
  ASSERT_TRUE(Key("Escape"));
  ASSERT_TRUE(Eventually([&] {
    return Screenshot(&image) && image.Differences(game, row, 0, 700) == 0;
  })) << "the Unit Data Base did not close";
  ASSERT_NO_FATAL_FAILURE(Quit());
}

// The windows opened one from another over the order of battle each give the one below back
// as they close: a row of Red's window opens the Unit Data Base, Info the Weapon Data Base,
// Acronyms the help text; Escape closes them one by one, a key then closes the force windows,
// and the menus work again.
TEST_F(ReportsXvfb, WindowsOpenedFromTheOrderOfBattleComeBackOneByOne) {
  Image image;
  ASSERT_NO_FATAL_FAILURE(StartGame(&image));
  const Image game = image;
  auto shot = [&](const char* name) {
    Image ignored;
    Screenshot(&ignored, std::string(KORVAN_ARTIFACTS_DIR) + "/" + name);
  };
  // Rows below the force windows, over the map and inside the data base windows.
  const int row = kBaseTop + 300, helpRow = kBaseTop + 200, lowRow = kBaseTop + 450;
  ASSERT_NO_FATAL_FAILURE(ChooseReportsItem(1));
  ASSERT_TRUE(Eventually([&] {
    return Screenshot(&image) && image.Differences(game, kReportTop + 10, 30, 180) > 100;
  })) << "the order-of-battle windows did not open";
  Pause();
  Image forces;
  ASSERT_TRUE(Screenshot(&forces));
  // Red's window lies over Blue's; its first row is the tank.
  ASSERT_TRUE(ClickAt(140, 111));
  ASSERT_TRUE(Eventually([&] {
    return Screenshot(&image) && image.Differences(game, row, 0, 700) > 300;
  })) << "the Unit Data Base did not open";
  Pause();
  Image unitBase;
  ASSERT_TRUE(Screenshot(&unitBase));
  shot("oob-chain-1-unit.png");
  // A click on the map beside the window brings the map window forward: the data base stays in
  // front of it.
  const int mapX = 900, mapY = 650;
  ASSERT_TRUE(ClickAt(mapX, mapY));
  EXPECT_TRUE(Screenshot(&image) && image.Differences(unitBase, row, 30, 800) < 20)
      << "a click on the map hid the Unit Data Base";
  ASSERT_NO_FATAL_FAILURE(OpenWeaponBase(unitBase));
  Image weaponBase;
  ASSERT_TRUE(Screenshot(&weaponBase));
  shot("oob-chain-2-weapon.png");
  // Acronyms: the help text takes the weapon window's place (the map shows below the help).
  ASSERT_TRUE(ClickAt(kBaseLeft + 660 + 7, kBaseTop + 25 + 7));
  ASSERT_TRUE(Eventually([&] {
    return Screenshot(&image) && image.Differences(game, lowRow, 0, 700) < 20 &&
           image.Differences(game, helpRow, 30, 440) > 100;
  })) << "the help text did not show in the window's place";
  Pause();
  shot("oob-chain-3-help.png");
  // Each close box closes the window in front and shows the one below it as it was; the
  // windows open at one place, so their close boxes lie on one point.
  const int closeX = kBaseLeft + 13, closeY = kBaseTop + 11;
  ASSERT_TRUE(ClickAt(closeX, closeY));
  ASSERT_TRUE(Eventually([&] {
    return Screenshot(&image) && image.Differences(weaponBase, lowRow, 30, 780) < 20 &&
           image.Differences(weaponBase, helpRow, 30, 780) < 20;
  })) << "the Weapon Data Base did not come back after the help text";
  shot("oob-chain-4-weapon-again.png");
  ASSERT_TRUE(ClickAt(closeX, closeY));
  ASSERT_TRUE(Eventually([&] {
    return Screenshot(&image) && image.Differences(unitBase, lowRow, 30, 800) < 20 &&
           image.Differences(unitBase, kBaseTop + 150, 30, 800) < 20;
  })) << "the Unit Data Base did not come back";
  shot("oob-chain-5-unit-again.png");
  ASSERT_TRUE(ClickAt(closeX, closeY));
  ASSERT_TRUE(Eventually([&] {
    return Screenshot(&image) && image.Differences(game, row, 0, 700) == 0 &&
           image.Differences(forces, kReportTop + 10, 30, 300) < 20;
  })) << "the order-of-battle windows did not come back";
  shot("oob-chain-6-forces-again.png");
  // The force windows stay in front of the map too when it is clicked.
  ASSERT_TRUE(ClickAt(mapX, mapY));
  EXPECT_TRUE(Screenshot(&image) && image.Differences(forces, kReportTop + 10, 30, 300) < 20)
      << "a click on the map hid the order-of-battle windows";
  ASSERT_TRUE(Key("space"));
  ASSERT_TRUE(Eventually([&] {
    return Screenshot(&image) && image.Differences(game, kReportTop + 10, 30, 300) == 0;
  })) << "a key did not close the order-of-battle windows";
  // The menus work again: the Reports menu opens, and its Situation Report too.
  ASSERT_NO_FATAL_FAILURE(ChooseReportsItem(5));
  ASSERT_TRUE(Eventually([&] { return Screenshot(&image) && ReportGround(image) > 300; }))
      << "the menus did not come back";
  ASSERT_TRUE(Key("Escape"));
  ASSERT_TRUE(Eventually([&] { return Screenshot(&image) && ReportGround(image) < 10; }));
  ASSERT_NO_FATAL_FAILURE(Quit());
}

}  // namespace

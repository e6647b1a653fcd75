// korvanmap in a real window under Xvfb, started as scripts/run-map starts it (in the sample
// map's folder): xdotool opens the sample map through File > Open Map and asks Help for the
// guide, which reaches a stand-in opener with the shipped PDF's exact path; a close from the
// window manager asks to quit.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "gamedata/map_scale.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/terrain_map.h"
#include "platform/files.h"
#include "xvfb_harness.h"

namespace {

using namespace xvfb;

// The sample map's picture, a BMP of 24 or 8 bits.
bool LoadBmp(const fs::path& path, Image* image) {
  const std::string b = ReadText(path);
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return false;
  auto u32 = [&](int at) {
    return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 16 |
           std::uint32_t(std::uint8_t(b[at + 3])) << 24;
  };
  const std::uint32_t offset = u32(10);
  const int width = int(u32(18));
  const int height = int(std::int32_t(u32(22)));
  image->width = width;
  image->height = height;
  const int bits = std::uint8_t(b[28]) | std::uint8_t(b[29]) << 8;
  if ((bits != 24 && bits != 8) || height <= 0) return false;
  const int bytes = bits / 8;
  const std::size_t stride = (std::size_t(width) * bytes + 3) & ~std::size_t(3);
  if (b.size() < offset + stride * height) return false;
  image->rgb.resize(std::size_t(width) * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const char* p = &b[offset + stride * std::size_t(height - 1 - y) + std::size_t(x) * bytes];
      if (bits == 8) p = &b[54 + 4 * std::size_t(std::uint8_t(*p))];  // its colour-table entry
      unsigned char* q = &image->rgb[(std::size_t(y) * width + x) * 3];
      q[0] = std::uint8_t(p[2]);
      q[1] = std::uint8_t(p[1]);
      q[2] = std::uint8_t(p[0]);
    }
  return true;
}

// Whether the screenshot shows the picture's area (px..px+24, py..py+24) at some offset within
// the window's frame and menu bar: the map shown at one pixel per map unit.
bool ShowsPicture(const Image& shot, const Image& picture, int px, int py) {
  for (int dy = 0; dy < 80; ++dy)
    for (int dx = 0; dx < 16; ++dx) {
      bool same = true;
      for (int y = py; y < py + 24 && same; y += 3)
        for (int x = px; x < px + 24 && same; x += 3) {
          const int sx = x + dx, sy = y + dy;
          if (sx >= shot.width || sy >= shot.height) {
            same = false;
            break;
          }
          const unsigned char* a = shot.At(sx, sy);
          const unsigned char* b = picture.At(x, y);
          same = a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
        }
      if (same) return true;
    }
  return false;
}

// How many children of the process have ended and wait to be reaped.
int ZombieChildren(pid_t parent) {
  int zombies = 0;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string status = ReadText(entry.path() / "status");
    if (status.find("\nPPid:\t" + std::to_string(parent) + "\n") == std::string::npos) continue;
    if (status.find("\nState:\tZ") != std::string::npos) ++zombies;
  }
  return zombies;
}

class KorvanmapWindow : public XvfbTest {
 protected:
  KorvanmapWindow() : XvfbTest(std::chrono::seconds(120)) {}

  void SetUp() override {
    // A folder of each test's own: the tests may run at the same time.
    MakeFolder("korvanmap_window");
    fs::create_directories(dir_ / "Maps");
    fs::create_directories(dir_ / "opener");
    const fs::path samples = fs::path(KORVAN_BINARY_DIR) / "samples" / "Maps";
    for (const char* ext : {"dat", "bmp"})
      fs::copy_file(samples / (std::string("Map317c.") + ext),
                    dir_ / "Maps" / (std::string("Map317c.") + ext));
    {
      std::ofstream opener(dir_ / "opener" / "xdg-open");
      opener << "#!/bin/sh\nprintf '%s' \"$1\" > '" << (dir_ / "opened.tmp").string() << "' && mv '"
             << (dir_ / "opened.tmp").string() << "' '" << (dir_ / "opened.txt").string() << "'\n";
    }
    fs::permissions(dir_ / "opener" / "xdg-open", fs::perms::owner_all);
    StartXvfb("1280x1024x24");
  }

  // Starts korvanmap in the sample map's folder, with extra environment entries, and opens the
  // sample map through File > Open Map by its shortcut, the name typed into the open dialog.
  // The picture is the map's own (none is read when it is null).
  void OpenSampleMap(const std::vector<std::string>& extraEnv, Image* picture) {
    std::vector<std::string> env = {"DISPLAY=" + display_, "SDL_AUDIODRIVER=dummy",
                                    "ASAN_OPTIONS=detect_leaks=0"};
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    program_ =
        Spawn({KORVANMAP_PATH}, env, (dir_ / "korvanmap.out").string(), (dir_ / "Maps").string());
    ASSERT_GT(program_, 0);
    ASSERT_TRUE(FindWindow("^korvanmap$")) << WhyNoWindow("korvanmap.out");
    if (picture) {
      ASSERT_TRUE(LoadBmp(dir_ / "Maps" / "Map317c.bmp", picture));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Run({"xdotool", "windowfocus", windowId_});
    ASSERT_TRUE(Run({"xdotool", "key", "--delay", "60", "ctrl+o"}));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(Run({"xdotool", "type", "--delay", "40", "Map317c.dat"}));
    ASSERT_TRUE(Run({"xdotool", "key", "--delay", "60", "Return"}));
  }
};

TEST_F(KorvanmapWindow, OpensTheSampleMapAndItsGuideWithRealInput) {
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  Image picture;
  ASSERT_NO_FATAL_FAILURE(
      OpenSampleMap({"PATH=" + (dir_ / "opener").string() + ":" + path}, &picture));
  Image shot;
  EXPECT_TRUE(Eventually([&] {
    return Screenshot(&shot) && ShowsPicture(shot, picture, 100, 100);
  })) << "the sample map never showed: "
      << ReadText(dir_ / "korvanmap.out");
  Run({"import", "-silent", "-window", windowId_,
       (fs::path(KORVAN_ARTIFACTS_DIR) / "mapeditor-xvfb.png").string()});

  // Help > Guide - User...: a click on the title in the menu bar (the window fitted to the map
  // has its frame at the screen's top-left), then on the first item.
  ASSERT_TRUE(Run({"xdotool", "mousemove", "--window", windowId_, "135", "33", "click", "1"}));
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  ASSERT_TRUE(Run({"xdotool", "mousemove", "--window", windowId_, "160", "54", "click", "1"}));
  const fs::path guide = fs::path(KORVANMAP_PATH).parent_path() / "Guide - Map Tool.pdf";
  EXPECT_TRUE(Eventually([&] { return fs::exists(dir_ / "opened.txt"); }))
      << "the guide was not asked for";
  EXPECT_EQ(ReadText(dir_ / "opened.txt"), guide.string());
  EXPECT_TRUE(fs::exists(guide));
  // The opener has ended: the editor reaps it at once, even while it waits for input.
  EXPECT_TRUE(Eventually([&] { return ZombieChildren(program_) == 0; }))
      << "the ended opener stays behind as a zombie";

  // The window manager's close is File > Quit: its question, answered Yes, ends the program.
  ASSERT_TRUE(SendCloseRequest(display_, windowId_));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ASSERT_TRUE(Run({"xdotool", "key", "Return"}));
  const int status = WaitForProgram();
  EXPECT_EQ(status, 0) << ReadText(dir_ / "korvanmap.out");
}

// With the map open and nothing happening, and again with a tool window open, the editor waits
// for input instead of polling and painting (a busy loop uses about three seconds here).
TEST_F(KorvanmapWindow, IdlesWithoutBusyWaiting) {
  Image picture;
  ASSERT_NO_FATAL_FAILURE(OpenSampleMap({}, &picture));
  Image shot;
  ASSERT_TRUE(Eventually([&] {
    return Screenshot(&shot) && ShowsPicture(shot, picture, 100, 100);
  })) << "the sample map never showed: "
      << ReadText(dir_ / "korvanmap.out");
  auto idleSeconds = [&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const double before = CpuSeconds(program_);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const double after = CpuSeconds(program_);
    return before < 0 || after < 0 ? 99.0 : after - before;
  };
  EXPECT_LT(idleSeconds(), 0.3) << "processor seconds in 3 s, idle with the map open";
  ASSERT_TRUE(Run({"xdotool", "key", "--delay", "60", "ctrl+t"}));  // Edit > Terrain...
  EXPECT_LT(idleSeconds(), 0.3) << "processor seconds in 3 s, idle with a tool window open";
  ASSERT_TRUE(Run({"xdotool", "key", "--delay", "60", "Escape"}));
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  ASSERT_TRUE(SendCloseRequest(display_, windowId_));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ASSERT_TRUE(Run({"xdotool", "key", "Return"}));
  EXPECT_EQ(WaitForProgram(), 0) << ReadText(dir_ / "korvanmap.out");
}

// A map whose picture is damaged: the open dialog goes, the alert that says why is drawn over
// the empty map, and the editor rests while it waits for the answer.
TEST_F(KorvanmapWindow, TellsADamagedPictureInADrawnAlertAndRestsUntilAnswered) {
  const fs::path bmp = dir_ / "Maps" / "Map317c.bmp";
  fs::resize_file(bmp, 100);  // the colour table is cut off
  ASSERT_NO_FATAL_FAILURE(OpenSampleMap({}, nullptr));
  constexpr int kOlive[3] = {89, 122, 25};          // a dialog's ground
  constexpr int kLightYellow[3] = {255, 255, 204};  // its text, and the open dialog's list
  Image shot;
  int olive = 0, yellow = 0;
  // The alert is 240 pixels wide in the middle of the window, its lines of text in yellow; the
  // open dialog, wider, with a yellow list, is gone.
  const bool shown = Eventually([&] {
    if (!Screenshot(&shot)) return false;
    olive = CountColour(shot, shot.height / 2, 0, shot.width, kOlive[0], kOlive[1], kOlive[2]);
    yellow = 0;
    for (int y = 0; y < shot.height; ++y) {
      yellow += CountColour(shot, y, 0, shot.width, kLightYellow[0], kLightYellow[1],
                            kLightYellow[2]);
    }
    return olive > 150 && olive < 300 && yellow > 100 && yellow < 5000;
  });
  Run({"import", "-silent", "-window", windowId_,
       (fs::path(KORVAN_ARTIFACTS_DIR) / "mapeditor-picture-alert.png").string()});
  ASSERT_TRUE(shown) << "no alert on screen: " << olive << " dialog pixels across the middle, "
                     << yellow << " text pixels; " << ReadText(dir_ / "korvanmap.out");
  // A tenth of a core at most while the alert waits (a loop that polls takes all of one).
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const double before = CpuSeconds(program_);
  std::this_thread::sleep_for(std::chrono::seconds(3));
  const double after = CpuSeconds(program_);
  ASSERT_GE(before, 0);
  EXPECT_LT(after - before, 0.3) << "processor seconds in 3 s while the alert waits";
  // Return answers it: the alert goes and the editor runs on.
  ASSERT_TRUE(Run({"xdotool", "key", "--delay", "60", "Return"}));
  EXPECT_TRUE(Eventually([&] {
    return Screenshot(&shot) &&
           CountColour(shot, shot.height / 2, 0, shot.width, kOlive[0], kOlive[1], kOlive[2]) ==
               0;
  })) << "the alert did not go";
  EXPECT_LT(WaitFor(program_, Clock::now()), 0) << ReadText(dir_ / "korvanmap.out");
}

// The game's cells of the map file in the folder, read by its own loader; empty when refused.
std::vector<TerrainCell> GameCells(const fs::path& folder, int mapNumber, int* columns) {
  g_metersPerUnit = 10;
  g_cellSize = 10;
  std::vector<TerrainCell> cells;
  if (LoadTerrainMapFrom(mapNumber, MAP_FORMAT_DAT, {pf::GamePath(folder.string()) + "/"},
                         {0, 0, 1024, 768}) != 0)
    return cells;
  if (ReadTerrainGrid() == 0) {
    *columns = g_mapColumns;
    cells.assign(g_terrainGrid, g_terrainGrid + std::size_t(g_mapColumns) * g_mapRows);
  }
  CloseMapFile();
  DisposeTerrainGrid();
  return cells;
}

// Woods painted with a real drag in the features mode and Rough 2 in the move-cost mode, saved
// with Ctrl+S: the game finds exactly those cells changed in the saved copy.
TEST_F(KorvanmapWindow, PaintsTerrainThatTheGameReads) {
  int columns = 0;
  const std::vector<TerrainCell> before = GameCells(dir_ / "Maps", 317, &columns);
  ASSERT_FALSE(before.empty()) << g_mapRefusal;
  Image picture;
  ASSERT_NO_FATAL_FAILURE(OpenSampleMap({}, &picture));
  Image shot;
  ASSERT_TRUE(Eventually([&] {
    return Screenshot(&shot) && ShowsPicture(shot, picture, 100, 100);
  })) << "the sample map never showed: "
      << ReadText(dir_ / "korvanmap.out");

  // Where the map's point (x, y) lies inside the window: the picture's offset in the shot.
  int offsetX = -1, offsetY = -1;
  for (int dy = 0; dy < 80 && offsetX < 0; ++dy)
    for (int dx = 0; dx < 16 && offsetX < 0; ++dx) {
      bool same = true;
      for (int y = 100; y < 124 && same; y += 3)
        for (int x = 100; x < 124 && same; x += 3) {
          const unsigned char* a = shot.At(x + dx, y + dy);
          const unsigned char* b = picture.At(x, y);
          same = a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
        }
      if (same) offsetX = dx, offsetY = dy;
    }
  ASSERT_GE(offsetX, 0);
  auto at = [&](int x, int y) {
    return std::vector<std::string>{std::to_string(x + offsetX), std::to_string(y + offsetY)};
  };
  // A press, moves of 5 pixels and the release, each a real pointer event.
  auto drag = [&](int x0, int x1, int y) {
    std::vector<std::string> args = {"xdotool", "mousemove", "--window", windowId_};
    for (const std::string& a : at(x0, y)) args.push_back(a);
    for (const char* a : {"sleep", "0.2", "mousedown", "1"}) args.push_back(a);
    for (int x = x0 + 5; x <= x1; x += 5) {
      for (const char* a : {"sleep", "0.05", "mousemove", "--window"}) args.push_back(a);
      args.push_back(windowId_);
      for (const std::string& a : at(x, y)) args.push_back(a);
    }
    for (const char* a : {"sleep", "0.2", "mouseup", "1"}) args.push_back(a);
    return Run(args);
  };
  // The tool windows open with their client area at (25, 50) of the program's desktop, which
  // is the window xdotool found: a check item is clicked in its box.
  auto clickTool = [&](int left, int top) {
    return Run({"xdotool", "mousemove", "--window", windowId_, std::to_string(25 + left + 9),
                std::to_string(50 + top + 7), "sleep", "0.1", "click", "1"});
  };

  ASSERT_TRUE(Run({"xdotool", "key", "--delay", "60", "ctrl+t"}));  // Edit > Terrain...
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  ASSERT_TRUE(clickTool(10, 57));  // + Woods
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(drag(500, 545, 155));  // cells 50..54 of row 15
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(Run({"xdotool", "key", "--delay", "60", "Escape"}));
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  ASSERT_TRUE(Run({"xdotool", "key", "--delay", "60", "ctrl+m"}));  // Edit > Move Cost...
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  ASSERT_TRUE(clickTool(10, 75));  // Rough 2
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(drag(500, 545, 255));  // cells 50..54 of row 25
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  Run({"import", "-silent", "-window", "root",
       (fs::path(KORVAN_ARTIFACTS_DIR) / "mapeditor-edit-xvfb.png").string()});
  ASSERT_TRUE(Run({"xdotool", "key", "--delay", "60", "Escape"}));
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  ASSERT_TRUE(Run({"xdotool", "key", "--delay", "60", "ctrl+s"}));  // saved under its number
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ASSERT_TRUE(Run({"xdotool", "key", "--delay", "60", "Return"}));  // Yes, replace it
  ASSERT_TRUE(Eventually([&] { return fs::exists(dir_ / "Maps" / "Map317c.dat_old"); }))
      << "no save: " << ReadText(dir_ / "korvanmap.out");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ASSERT_TRUE(Run({"xdotool", "key", "--delay", "60", "ctrl+q"}));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ASSERT_TRUE(Run({"xdotool", "key", "Return"}));
  const int status = WaitForProgram();
  EXPECT_EQ(status, 0) << ReadText(dir_ / "korvanmap.out");

  int savedColumns = 0;
  const std::vector<TerrainCell> after = GameCells(dir_ / "Maps", 317, &savedColumns);
  ASSERT_EQ(after.size(), before.size()) << g_mapRefusal;
  std::vector<TerrainCell> want = before;
  // A stroke carries the first cell's change: woods set unless the first cell had them.
  const std::size_t woodsStart = 50 + std::size_t(15) * columns;
  const bool setWoods = !(before[woodsStart] & CELL_WOODS);
  for (int c = 50; c <= 54; ++c) {
    TerrainCell& cell = want[c + std::size_t(15) * columns];
    cell = TerrainCell(setWoods ? (cell | CELL_WOODS) : (cell & ~CELL_WOODS));
  }
  const std::size_t classStart = 50 + std::size_t(25) * columns;
  const int startClass = (before[classStart] & CELL_TERRAIN_CLASS_MASK) >> CELL_MOVE_COST_SHIFT;
  const int newClass = startClass == 2 ? 0 : 2;
  for (int c = 50; c <= 54; ++c) {
    TerrainCell& cell = want[c + std::size_t(25) * columns];
    cell = TerrainCell((cell & ~CELL_TERRAIN_CLASS_MASK) | (newClass << CELL_MOVE_COST_SHIFT));
  }
  for (std::size_t i = 0; i < want.size(); ++i)
    EXPECT_EQ(after[i], want[i]) << "cell " << i % columns << ", " << i / columns;
}

}  // namespace

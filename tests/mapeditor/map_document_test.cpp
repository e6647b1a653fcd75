// The map document: New Map from a picture, Open Map, Save Map with its backup, the header
// dialogs and the quit prompts, driven through the menus as a user drives them.
#include <gtest/gtest.h>

#include <cstring>

#include "gamedata/terrain_grid.h"
#include "gamedata/terrain_map.h"
#include "map_tool_fixture.h"
#include "platform/folders.h"
#include "platform/ui/draw.h"
#include "platform/ui/window.h"
#include "platform/ui/png.h"
#include "gamedata/map_scale.h"
#include "mapeditor/terrain_features.h"
#include "platform/ui/bmp.h"
#include "platform/ui/desktop.h"
#include "tests/platform/front_alert.h"
#include "tests/xvfb/screen_text.h"

namespace {

using namespace maptool_test;

class MapDocumentTest : public MapToolTest {};

// The sample map's grid file and picture, copied into the folder under its own number.
void CopySampleMap(const fs::path& dir) {
  const fs::path samples = fs::path(KORVAN_BINARY_DIR) / "samples" / "Maps";
  for (const char* ext : {"dat", "bmp"})
    fs::copy_file(samples / (std::string("Map317c.") + ext), dir / (std::string("Map317c.") + ext));
}

// Edit > Map ID Number: the number typed, then OK.
void ChangeMapId(MapToolTest& t, int id) {
  t.Command(205);
  t.ClickDialogItem(105);
  t.script().TypeText(std::to_string(id) + "\n\n");  // the first Return ends the editing
  t.Drain();
}

// The text of the front dialog's message as the desktop shows it, read off its pixels in the
// bold size-10 letters the editor draws its questions with, the lines joined by spaces.
std::string ShownMessage() {
  const auto* dialog =
      reinterpret_cast<const PortRecord*>(pf::GetWindowWord(pf::TopLevelWindows().front()));
  const DialogItem* text = dialog ? dialog->firstItem : nullptr;
  while (text && text->kind != ITEM_STATIC_TEXT) text = text->next;
  if (!text) return "(no message)";
  const pf::Surface& desktop = pf::ComposeDesktop();
  std::vector<unsigned char> rgb;
  for (pf::Pixel p : desktop.pixels)
    for (int shift : {16, 8, 0}) rgb.push_back(static_cast<unsigned char>(p >> shift));
  const pf::Point topLeft = pf::ClientToScreen(dialog->window, {text->rect.left, text->rect.top});
  const pf::Point bottomRight =
      pf::ClientToScreen(dialog->window, {text->rect.right, text->rect.bottom});
  static const xvfb::ScreenText bold(pf::FontRequest{"Arial", 11, 700, false, false});
  std::string shown;
  for (const std::string& line :
       bold.Lines({rgb.data(), desktop.width, desktop.height}, xvfb::LightInk, topLeft.x, topLeft.y,
                  bottomRight.x, bottomRight.y))
    shown += (shown.empty() ? "" : " ") + line;
  return shown;
}

TEST_F(MapDocumentTest, NewMapTakesItsIdAndSizeFromThePicture) {
  NewMapFrom("map250C.BMP", 455, 230);  // letter case is ignored
  ASSERT_EQ(maptool::g_mapLoaded, 1);
  EXPECT_EQ(g_mapHeader.mapId, 250);
  EXPECT_EQ(g_fileMapId, 250);
  EXPECT_EQ(g_mapHeader.columns, 46);  // 455 pixels: the last column covers 5 of them
  EXPECT_EQ(g_mapHeader.rows, 23);
  EXPECT_EQ(g_mapHeader.mapRect.right, 455);
  EXPECT_EQ(g_mapHeader.mapVersion, 100);
  EXPECT_EQ(maptool::g_mapChanged, 1);
  EXPECT_STREQ(g_datFileSpec.name, "map250C.dat");
  EXPECT_EQ(kinds_, std::vector<int>{MAP_FILE_KIND_PICTURE});
  EXPECT_EQ(pf::GetWindowText(g_mainWindow->window), "Korvan Map Tool v105QY - map250C.dat");
  // With a map, New and Open are greyed and Save is offered.
  EXPECT_FALSE(MapToolItemEnabled(g_fileMenu, 1));
  EXPECT_FALSE(MapToolItemEnabled(g_fileMenu, 2));
  EXPECT_TRUE(MapToolItemEnabled(g_fileMenu, 4));
  EXPECT_TRUE(MapToolItemEnabled(g_editMenu, 3));
}

TEST_F(MapDocumentTest, PictureNamesOutsideTheRuleAreRefused) {
  for (const char* name : {"Map25c.bmp", "Map050c.bmp", "Mop101c.bmp", "Map101x.bmp"}) {
    WriteBmp(dir_ / name, 450, 220);
    Answer({GamePathOf(dir_ / name)});
    Command(101);
    Return();  // the file name dialog's OK
    Drain();
    EXPECT_EQ(maptool::g_mapLoaded, 0) << name;
    EXPECT_TRUE(Played(MAP_SOUND_REFUSAL)) << name;
    EXPECT_TRUE(MapToolItemEnabled(g_fileMenu, 1)) << name;
  }
}

TEST_F(MapDocumentTest, APictureTooSmallCanOnlyBeCancelled) {
  WriteBmp(dir_ / "Map101c.bmp", 449, 220);
  Answer({GamePathOf(dir_ / "Map101c.bmp")});
  Command(101);
  Return();                          // OK: the width alert
  Return();                          // the alert's OK
  Return();                          // OK again: the width alert again
  Return();
  script().PressKey(pf::kVkEscape);  // Escape is Cancel, as in the game's dialogs
  Drain();
  EXPECT_EQ(maptool::g_mapLoaded, 0);
  EXPECT_TRUE(script().ScriptExhausted());
  int refusals = 0;
  for (const std::string& s : Sounds()) refusals += s == "WAVE 13071";
  EXPECT_EQ(refusals, 2);
}

TEST_F(MapDocumentTest, TheLargestPictureGivesTheLargestGrid) {
  NewMapFrom("Map999c.bmp", 3100, 3100);
  ASSERT_EQ(maptool::g_mapLoaded, 1);
  EXPECT_EQ(g_mapHeader.columns, 310);
  EXPECT_EQ(g_mapHeader.rows, 310);
  EXPECT_NE(MapToolCell(309, 309), nullptr);
  EXPECT_EQ(MapToolCell(310, 0), nullptr);
}

// Saving writes the file the game's own loader reads: size, origin, version and cells.
TEST_F(MapDocumentTest, TheGameLoadsWhatTheEditorSaved) {
  NewMapFrom("Map321c.bmp", 600, 400);
  ASSERT_EQ(maptool::g_mapLoaded, 1);
  g_mapHeader.mapVersion = 345;
  g_mapHeader.utmEasting = 42;
  g_mapHeader.utmNorthing = 97;
  *MapToolCell(0, 0) = CELL_ROAD | CELL_WOODS;
  *MapToolCell(59, 39) = TerrainCell(6 << CELL_MOVE_COST_SHIFT);
  *MapToolCell(10, 3) = TerrainCell(CELL_HIGH_GROUND | (4 << CELL_NO_GO_SHIFT));
  Command(104);
  Return();  // Yes, replace the file
  Drain();
  ASSERT_EQ(maptool::g_mapChanged, 0);
  ASSERT_TRUE(fs::exists(dir_ / "Map321c.dat"));
  EXPECT_FALSE(fs::exists(dir_ / "Map321c.dat_old"));  // a new map has nothing to back up
  EXPECT_EQ(fs::file_size(dir_ / "Map321c.dat"), 56u + 1u + 2u * 60u * 40u);

  g_metersPerUnit = 10;
  g_cellSize = 10;
  ASSERT_EQ(LoadTerrainMapFrom(321, MAP_FORMAT_DAT, {GamePathOf(dir_) + "/"}, {0, 0, 1024, 768}), 0)
      << g_mapRefusal;
  ASSERT_EQ(ReadTerrainGrid(), 0) << g_mapRefusal;
  EXPECT_EQ(g_mapColumns, 60);
  EXPECT_EQ(g_mapRows, 40);
  EXPECT_EQ(g_mapRect.right, 600);
  EXPECT_EQ(g_mapRect.bottom, 400);
  EXPECT_EQ(g_mapVersion, 345);
  EXPECT_EQ(g_utmOriginEasting, 42);
  EXPECT_EQ(g_utmOriginNorthing, 97);
  EXPECT_EQ(g_terrainGrid[0], CELL_ROAD | CELL_WOODS);
  EXPECT_EQ(g_terrainGrid[59 + 39 * 60], 6 << CELL_MOVE_COST_SHIFT);
  EXPECT_EQ(g_terrainGrid[10 + 3 * 60], CELL_HIGH_GROUND | (4 << CELL_NO_GO_SHIFT));
  CloseMapFile();
  DisposeTerrainGrid();
}

// The sample map opened and saved unchanged is byte-identical, its backup the original.
TEST_F(MapDocumentTest, SavingAnOpenedMapKeepsABackup) {
  CopySampleMap(dir_);
  const std::vector<std::uint8_t> original = ReadBytes(dir_ / "Map317c.dat");
  WriteBytes(dir_ / "Map317c.dat_old", {1, 2, 3});  // an older backup is replaced

  Answer({GamePathOf(dir_ / "Map317c.dat")});
  Command(102);
  Drain();
  ASSERT_EQ(maptool::g_mapLoaded, 1);
  EXPECT_EQ(maptool::g_mapChanged, 0);
  EXPECT_NE(g_mapToolFile, nullptr);  // kept open until the save
  Command(104);
  Return();
  Drain();
  EXPECT_EQ(g_mapToolFile, nullptr);
  EXPECT_EQ(ReadBytes(dir_ / "Map317c.dat"), original);
  EXPECT_EQ(ReadBytes(dir_ / "Map317c.dat_old"), original);

  // A second save backs up the file the first one wrote.
  *MapToolCell(1, 1) = CELL_TOWN;
  Command(104);
  Return();
  Drain();
  EXPECT_EQ(ReadBytes(dir_ / "Map317c.dat_old"), original);
  const std::vector<std::uint8_t> second = ReadBytes(dir_ / "Map317c.dat");
  EXPECT_NE(second, original);

  // The map's own file keeps one generation: a third save backs up what the second wrote.
  *MapToolCell(2, 1) = CELL_TOWN;
  script().PressKey('S', {pf::kVkControl});
  Return();
  Drain();
  EXPECT_EQ(ReadBytes(dir_ / "Map317c.dat_old"), second);
}

// File > Open Map through the program's own open dialog: a typed name in the current folder.
TEST_F(MapDocumentTest, OpensAMapChosenInTheOpenDialog) {
  CopySampleMap(dir_);
  const std::string before = pf::CurrentFolder();
  ASSERT_TRUE(pf::SetCurrentFolder(GamePathOf(dir_)));
  script().PressKey('O', {pf::kVkControl});
  script().TypeText("Map317c.dat\n");
  Drain();
  pf::SetCurrentFolder(before);
  ASSERT_EQ(maptool::g_mapLoaded, 1);
  EXPECT_EQ(g_mapHeader.mapId, 317);
  EXPECT_STREQ(g_datFileSpec.name, "Map317c.dat");
  EXPECT_TRUE(MapToolItemEnabled(g_fileMenu, 4));  // the menus are back for a loaded map
  // The bottom-right corner, grow box included, is the sprite sheet's black block, 18 wide and
  // 36 high, beside the grey status strip.
  pf::DrawContext dc = pf::GetWindowContext(g_mainWindow->window);
  dc.origin = {0, 0};
  const pf::Rect client = pf::GetClientRect(g_mainWindow->window);
  const struct {
    pf::Point at;
    pf::ColorRef colour;
  } pixels[] = {
      {{client.right - 1, client.bottom - 1}, pf::MakeColorRef(0, 0, 0)},
      {{client.right - 18, client.bottom - 36}, pf::MakeColorRef(0, 0, 0)},
      {{client.right - 9, client.bottom - 27}, pf::MakeColorRef(0, 0, 0)},
      {{client.right - 19, client.bottom - 1}, pf::MakeColorRef(192, 192, 192)},
  };
  for (const auto& p : pixels) {
    EXPECT_EQ(pf::GetPixelAt(dc, p.at.x, p.at.y) & 0xFFFFFF, p.colour & 0xFFFFFF)
        << p.at.x << ", " << p.at.y;
  }
}

// Every refusal on the way to an opened map says why and leaves the editor without a map.
TEST_F(MapDocumentTest, OpenRefusesWhatItCannotShow) {
  const fs::path samples = fs::path(KORVAN_BINARY_DIR) / "samples" / "Maps";
  const std::vector<std::uint8_t> good = ReadBytes(samples / "Map317c.dat");
  std::vector<std::uint8_t> shortened(good.begin(), good.begin() + 100);
  std::vector<std::uint8_t> numberZero = good;
  numberZero[0] = numberZero[1] = 0;  // the map number inside the file
  struct Case {
    const char* what;
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool picture;
    const char* alert;  // the alert's text starts so
    bool brokenPicture = false;
  } cases[] = {
      {"a map number of 0 inside the file", "Map317c.dat", numberZero, true,
       "Could not load terrain data from 'DAT' file. File may be damaged."},
      {"a picture that cannot be decoded", "Map317c.dat", good, true,
       "The map picture cannot be used. ", true},
      {"no picture beside it", "Map317c.dat", good, false,
       "Could not find a map art file named: Map317c.bmp"},
      {"a file shorter than its cells", "Map317c.dat", shortened, true,
       "Could not load terrain data from 'DAT' file. File may be damaged. Quit program, restart, "
       "and try again."},
      {"a number below 100", "Map099c.dat", good, true, "Map099c.dat ?"},
      {"four digits", "Map1000c.dat", good, true, "Map1000c.dat ?"},
      {"another letter after the number", "Map317x.dat", good, true, "Map317x.dat ?"},
  };
  for (const Case& c : cases) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    WriteBytes(dir_ / c.name, c.bytes);
    if (c.picture)
      fs::copy_file(samples / "Map317c.bmp", dir_ / (std::string(c.name).substr(0, 8) + "bmp"));
    if (c.brokenPicture) {
      std::vector<std::uint8_t> cut = ReadBytes(dir_ / "Map317c.bmp");
      cut.resize(60);
      WriteBytes(dir_ / "Map317c.bmp", cut);
    }
    std::string shown;
    script().Call([&] {
      shown = FrontAlertText();
    });
    Return();
    Answer({GamePathOf(dir_ / c.name)});
    Command(102);
    Drain();
    EXPECT_EQ(shown.substr(0, std::strlen(c.alert)), c.alert) << c.what;
    EXPECT_EQ(maptool::g_mapLoaded, 0) << c.what;
    EXPECT_EQ(g_mapToolFile, nullptr) << c.what;
    EXPECT_TRUE(MapToolItemEnabled(g_fileMenu, 2)) << c.what;
  }
}

TEST_F(MapDocumentTest, ANewIdSavesANewFileAndLeavesTheOldOne) {
  CopySampleMap(dir_);
  const std::vector<std::uint8_t> original = ReadBytes(dir_ / "Map317c.dat");
  Answer({GamePathOf(dir_ / "Map317c.dat")});
  Command(102);
  Drain();
  ASSERT_EQ(maptool::g_mapLoaded, 1);
  ChangeMapId(*this, 102);
  EXPECT_EQ(g_mapHeader.mapId, 102);
  EXPECT_EQ(g_fileMapId, 317);
  EXPECT_EQ(pf::GetWindowText(g_mainWindow->window), "Map102c.dat");
  Command(104);
  Return();  // Yes: saved as the new file (there is nothing to replace)
  Return();  // the alert: the picture must be beside it as Map102c.bmp
  Drain();
  EXPECT_TRUE(script().ScriptExhausted());
  int refusals = 0;
  for (const std::string& s : Sounds()) refusals += s == "WAVE 13071";
  EXPECT_EQ(refusals, 1) << "the missing picture is told";
  EXPECT_EQ(ReadBytes(dir_ / "Map317c.dat"), original);
  EXPECT_FALSE(fs::exists(dir_ / "Map317c.dat_old"));
  ASSERT_TRUE(fs::exists(dir_ / "Map102c.dat"));
  std::vector<std::uint8_t> saved = ReadBytes(dir_ / "Map102c.dat");
  EXPECT_EQ(saved[0] | saved[1] << 8, 102);

  // With the picture beside it under the new name, saving says nothing more.
  g_mapHeader.mapId = 103;
  fs::copy_file(dir_ / "Map317c.bmp", dir_ / "Map103c.bmp");
  Command(104);
  Return();  // Yes
  Drain();
  EXPECT_TRUE(script().ScriptExhausted());
  refusals = 0;
  for (const std::string& s : Sounds()) refusals += s == "WAVE 13071";
  EXPECT_EQ(refusals, 1);
  EXPECT_TRUE(fs::exists(dir_ / "Map103c.dat"));
}

// Back under its own ID after a save under another, the map goes to its own file with its
// backup, and the other map's file keeps what was saved in it.
TEST_F(MapDocumentTest, BackUnderItsOwnIdTheMapIsSavedToItsOwnFile) {
  CopySampleMap(dir_);
  const std::vector<std::uint8_t> original = ReadBytes(dir_ / "Map317c.dat");
  Answer({GamePathOf(dir_ / "Map317c.dat")});
  Command(102);
  Drain();
  ASSERT_EQ(maptool::g_mapLoaded, 1);
  ChangeMapId(*this, 318);
  Command(104);
  Return();  // Yes: saved as the new file Map318c.dat
  Return();  // the alert: its picture is not there yet
  Drain();
  ASSERT_TRUE(fs::exists(dir_ / "Map318c.dat"));
  const std::vector<std::uint8_t> first = ReadBytes(dir_ / "Map318c.dat");
  EXPECT_EQ(first[0] | first[1] << 8, 318);

  ChangeMapId(*this, 317);
  EXPECT_EQ(pf::GetWindowText(g_mainWindow->window), "Map317c.dat");
  *MapToolCell(2, 2) = CELL_TOWN;
  std::string asked;
  script().Call([&] { asked = FrontAlertText(); });
  Command(104);
  Return();  // Yes: the old '.dat' file is replaced
  Drain();
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_NE(asked.find("replace the old '.dat'"), std::string::npos) << asked;
  const std::vector<std::uint8_t> second = ReadBytes(dir_ / "Map317c.dat");
  EXPECT_EQ(second[0] | second[1] << 8, 317);
  EXPECT_NE(second, original);
  EXPECT_EQ(ReadBytes(dir_ / "Map317c.dat_old"), original);
  EXPECT_EQ(ReadBytes(dir_ / "Map318c.dat"), first);
  EXPECT_FALSE(fs::exists(dir_ / "Map318c.dat_old"));
  EXPECT_STREQ(g_datFileSpec.name, "Map317c.dat");
}

// Which way the save of a test is made: Save Map (false) or Quit's Save (true).
std::string SaveName(const testing::TestParamInfo<bool>& info) {
  return info.param ? "FromQuitsSave" : "FromSaveMap";
}

// Map 317 opened beside map 318's own files and given map 318's number.
class BesideAnotherMap : public MapToolTest, public testing::WithParamInterface<bool> {
 protected:
  void OpenUnderTheOtherNumber() {
    CopySampleMap(dir_);
    fs::copy_file(dir_ / "Map317c.bmp", dir_ / "Map318c.bmp");
    // Map 318's own terrain: its number, and its last cell other than map 317's.
    other_ = ReadBytes(dir_ / "Map317c.dat");
    other_[0] = 318 & 0xFF;
    other_[1] = 318 >> 8;
    other_.back() ^= 0x40;
    WriteBytes(dir_ / "Map318c.dat", other_);
    own_ = ReadBytes(dir_ / "Map317c.dat");
    Answer({GamePathOf(dir_ / "Map317c.dat")});
    Command(102);
    Drain();
    ASSERT_EQ(maptool::g_mapLoaded, 1);
    ChangeMapId(*this, 318);
    ASSERT_EQ(g_mapHeader.mapId, 318);
  }
  // Map 317's own files are as they were, and map 318's backup holds its own terrain.
  void ExpectBothMapsKept() {
    EXPECT_TRUE(ReadBytes(dir_ / "Map318c.dat_old") == other_) << "map 318's own terrain";
    const std::vector<std::uint8_t> saved = ReadBytes(dir_ / "Map318c.dat");
    ASSERT_GE(saved.size(), 2u);
    EXPECT_EQ(saved[0] | saved[1] << 8, 318);
    EXPECT_TRUE(saved != other_) << "the save is in Map318c.dat";
    EXPECT_TRUE(ReadBytes(dir_ / "Map317c.dat") == own_);
    EXPECT_FALSE(fs::exists(dir_ / "Map317c.dat_old"));
    EXPECT_FALSE(fs::exists(dir_ / "Map318c.dat.new"))
        << "the file written beside it was put in place";
  }
  std::vector<std::uint8_t> other_, own_;
};

// A map saved under the number of another map whose files lie beside it, by Save Map or by
// Quit's Save: that map's grid file is replaced only with its old bytes kept as its backup, and
// Save Map's question names the file it replaces.
class ReplacingAnotherMapsFile : public BesideAnotherMap {};

TEST_P(ReplacingAnotherMapsFile, KeepsItsOldBytesAsItsBackup) {
  const bool fromQuit = GetParam();
  ASSERT_NO_FATAL_FAILURE(OpenUnderTheOtherNumber());
  std::string asked;
  script().Call([&] { asked = ShownMessage(); });
  Command(fromQuit ? 106 : 104);
  Return();  // Save, or Yes
  Drain();
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_EQ(g_quitRequested, fromQuit ? 1 : 0);
  // Quit asks only whether to save (the reading leaves out a line's closing '?').
  EXPECT_EQ(asked, fromQuit ? "Save map work before quitting"
                            : "Do you really want to permanently change the map data file?  This "
                              "will replace Map318c.dat, the '.dat' file of map 318.");
  ExpectBothMapsKept();
}

// Saved again under that number, by Ctrl+S or by Quit's Save: the file the first save wrote is
// replaced, and the backup of map 318's own terrain is never rolled away.
class SavingAgainOverAnotherMapsFile : public BesideAnotherMap {};

TEST_P(SavingAgainOverAnotherMapsFile, LeavesThatMapsBackupAsItWas) {
  const bool fromQuit = GetParam();
  ASSERT_NO_FATAL_FAILURE(OpenUnderTheOtherNumber());
  script().PressKey('S', {pf::kVkControl});
  Return();  // Yes: Map318c.dat is replaced
  Drain();
  ASSERT_EQ(maptool::g_mapChanged, 0);
  const std::vector<std::uint8_t> first = ReadBytes(dir_ / "Map318c.dat");
  ASSERT_TRUE(ReadBytes(dir_ / "Map318c.dat_old") == other_);

  *MapToolCell(3, 3) = CELL_TOWN;
  maptool::g_mapChanged = 1;
  if (fromQuit) {
    Command(106);
  } else {
    script().PressKey('S', {pf::kVkControl});
  }
  Return();  // Save, or Yes
  Drain();
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_EQ(g_quitRequested, fromQuit ? 1 : 0);
  EXPECT_EQ(maptool::g_mapChanged, 0);
  EXPECT_TRUE(ReadBytes(dir_ / "Map318c.dat") != first) << "the second save is on disk";
  ExpectBothMapsKept();
}

INSTANTIATE_TEST_SUITE_P(MapDocument, ReplacingAnotherMapsFile, testing::Values(false, true),
                         SaveName);
INSTANTIATE_TEST_SUITE_P(MapDocument, SavingAgainOverAnotherMapsFile, testing::Values(false, true),
                         SaveName);

// A map whose picture cannot be used takes nothing of the editor's own with it: the next map's
// tool windows draw their check boxes, cut from the sprite sheet that start-up loaded.
TEST_F(MapDocumentTest, AMapThatCannotBeShownLeavesTheSpriteSheet) {
  CopySampleMap(dir_);
  fs::copy_file(dir_ / "Map317c.dat", dir_ / "Map319c.dat");
  std::vector<std::uint8_t> cut = ReadBytes(dir_ / "Map317c.bmp");
  cut.resize(100);  // the colour table is cut off
  WriteBytes(dir_ / "Map319c.bmp", cut);
  std::string refused;
  script().Call([&] { refused = FrontAlertText(); });
  Return();
  Answer({GamePathOf(dir_ / "Map319c.dat"), GamePathOf(dir_ / "Map317c.dat")});
  Command(102);
  Drain();
  ASSERT_EQ(refused.rfind("The map picture cannot be used. ", 0), 0u) << refused;
  ASSERT_EQ(maptool::g_mapLoaded, 0);
  Command(102);
  Drain();
  ASSERT_EQ(maptool::g_mapLoaded, 1);

  // The sheet as the module holds it: the raised ticked box at (325, 225), the empty one at
  // (344, 225), each 18 x 14.
  const ResourceData data = LoadProgramResource(pf::kResourceBitmap, MAP_TOOL_SPRITE_SHEET);
  pf::BmpImage sheet;
  std::string error;
  ASSERT_TRUE(data && pf::DecodeBmpResource({data.data, data.size}, &sheet, &error)) << error;
  struct Box {
    char key;
    std::int32_t item;
    int sheetLeft;
    int wrong = -1;  // pixels unlike the sheet's
  } boxes[] = {{'M', 201, 325}, {'M', 202, 344}, {'T', FEATURE_TOOL_FIRST, 325},
               {'T', FEATURE_TOOL_FIRST + 1, 344}};
  for (Box& b : boxes) {
    script().PressKey(b.key, {pf::kVkControl});
    script().Call([&] {
      auto* window = reinterpret_cast<PortRecord*>(pf::GetWindowWord(pf::TopLevelWindows().front()));
      const DialogItem* item = window ? FindDialogItem(window, b.item) : nullptr;
      ASSERT_NE(item, nullptr) << "Ctrl+" << b.key << " showed no tool window";
      const pf::Surface& desktop = pf::ComposeDesktop();
      const pf::Point at = pf::ClientToScreen(window->window, {item->rect.left, item->rect.top});
      b.wrong = 0;
      for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 18; ++x)
          b.wrong += (desktop.At(at.x + x, at.y + y) & 0xFFFFFF) !=
                     (sheet.surface.At(b.sheetLeft + x, 225 + y) & 0xFFFFFF);
    });
    script().PressKey(pf::kVkEscape);
    Drain();
    EXPECT_EQ(b.wrong, 0) << "Ctrl+" << b.key << ", item " << b.item;
  }
}

TEST_F(MapDocumentTest, HeaderDialogsTakeOnlyValuesInRange) {
  NewMapFrom("Map600c.bmp", 450, 220);
  ASSERT_EQ(maptool::g_mapLoaded, 1);
  maptool::g_mapChanged = 0;
  struct Case {
    int command;
    std::int32_t field;
    const char* typed;
    bool accepted;
  } cases[] = {
      {203, 105, "99", false},   {203, 105, "1000", false}, {203, 105, "100", true},
      {203, 105, "999", true},   {204, 106, "100", false},  {204, 107, "99", true},
      {205, 105, "1000", false},
  };
  for (const Case& c : cases) {
    const MapFileHeader before = g_mapHeader;
    audio_->Clear();
    Command(c.command);
    ClickDialogItem(c.field);
    script().TypeText(std::string(c.typed) + "\n\n");
    if (!c.accepted) {
      Return();            // the range alert's OK
      ClickDialogItem(2);  // then Cancel
    }
    Drain();
    EXPECT_EQ(Played(MAP_SOUND_REFUSAL), !c.accepted) << c.typed;
    const int value = c.field == 106     ? g_mapHeader.utmEasting
                      : c.field == 107   ? g_mapHeader.utmNorthing
                      : c.command == 205 ? g_mapHeader.mapId
                                         : g_mapHeader.mapVersion;
    const int old = c.field == 106     ? before.utmEasting
                    : c.field == 107   ? before.utmNorthing
                    : c.command == 205 ? before.mapId
                                       : before.mapVersion;
    EXPECT_EQ(value, c.accepted ? std::atoi(c.typed) : old) << c.command << " " << c.typed;
  }
  EXPECT_EQ(maptool::g_mapChanged, 1);
  EXPECT_TRUE(MapToolItemEnabled(g_editMenu, 3));  // the menus are back after each dialog
}

TEST_F(MapDocumentTest, AFailedSaveChangesNothingAndQuitStays) {
  NewMapFrom("Map400c.bmp", 450, 220);
  ASSERT_EQ(maptool::g_mapLoaded, 1);
  // The target's name is taken by a folder: nothing can be written there.
  fs::create_directories(dir_ / "Map400c.dat" / "inside");
  Command(106);  // Quit with unsaved changes: Save, No Save, Cancel
  Return();      // Save
  std::string shown;
  script().Call([&] {
    shown = FrontAlertText();
  });
  Return();  // the failure alert's OK
  Drain();
  // The alert says why, as the system put it.
  EXPECT_NE(shown.find("Could not save the map in Map400c.dat: Is a directory."),
            std::string::npos)
      << shown;
  EXPECT_EQ(g_quitRequested, 0);
  EXPECT_EQ(maptool::g_mapChanged, 1);
  EXPECT_TRUE(fs::is_directory(dir_ / "Map400c.dat"));
  EXPECT_FALSE(fs::exists(dir_ / "Map400c.dat.new"));
  EXPECT_TRUE(Played(MAP_SOUND_REFUSAL));
}

TEST_F(MapDocumentTest, QuitWithUnsavedWorkOffersSaveNoSaveAndCancel) {
  NewMapFrom("Map410c.bmp", 450, 220);
  ASSERT_EQ(maptool::g_mapLoaded, 1);
  Command(106);
  ClickDialogItem(2);  // Cancel
  Drain();
  EXPECT_EQ(g_quitRequested, 0);
  EXPECT_EQ(maptool::g_mapChanged, 1);
  EXPECT_FALSE(fs::exists(dir_ / "Map410c.dat"));
  Command(106);
  script().Call([] {
    // "No Save" is the second button; it has the same id as "Save".
    auto* d = reinterpret_cast<PortRecord*>(pf::GetWindowWord(pf::TopLevelWindows().front()));
    DialogItem* noSave = d->firstItem->next;
    pf::InjectMouseMove(
        pf::ClientToScreen(d->window, {noSave->rect.left + 5, noSave->rect.top + 5}));
    pf::InjectMouseButton(pf::MouseButton::kLeft, true);
    pf::InjectMouseButton(pf::MouseButton::kLeft, false);
  });
  Drain();
  EXPECT_EQ(g_quitRequested, 1);
  EXPECT_FALSE(fs::exists(dir_ / "Map410c.dat"));
}

TEST_F(MapDocumentTest, WithoutItsSpriteSheetTheEditorSaysWhyAndEnds) {
  MapToolShutdown();
  CloseProgramModule();  // no module: no sprite sheet either
  PortRecord* main = g_mainWindow;
  g_mainWindow = nullptr;
  DisposeProgramWindow(main);
  testing::internal::CaptureStderr();
  MapToolInit();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(g_quitRequested, 1);
  EXPECT_NE(said.find("sprite sheet"), std::string::npos) << said;
}

TEST_F(MapDocumentTest, QuitAsksAsTheMapRequires) {
  // Without a map: the Yes/No question; No stays, Yes quits.
  Command(106);
  ClickDialogItem(2);  // No
  Drain();
  EXPECT_EQ(g_quitRequested, 0);
  Command(106);
  Return();
  Drain();
  EXPECT_EQ(g_quitRequested, 1);
}

}  // namespace

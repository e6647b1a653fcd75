// Choosing a map by hand: the map choice when the game names no map, and the "Where is the
// file" search when the named grid file is in none of the folders.
#include <filesystem>

#include "gamedata/terrain_grid.h"
#include "gamedata/terrain_map.h"
#include "map_file_builder.h"
#include "platform/folders.h"
#include "toolbox/dialog_fixture.h"

namespace {

using namespace maptest;

const pf::Rect kScreen{0, 0, 1024, 768};

// Steps for the dialogs are queued on script() before the load is called, as the load does not
// return until its dialogs are done. The grid files go to elsewhere_, which is not among the
// folders handed to the loader, so only a pick by hand reaches them.
class MapSearchTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    ResetMapState();
    // The folder is named after the running test, so that tests do not share files.
    dir_ = TempFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    elsewhere_ = dir_ / "elsewhere";
    std::filesystem::create_directories(elsewhere_);
    savedFolder_ = pf::CurrentFolder();
  }
  void TearDown() override {
    // The current folder is put back before dir_ is deleted, so that the process is not left in a
    // folder that is gone.
    pf::SetCurrentFolder(savedFolder_);
    ResetMapState();
    std::filesystem::remove_all(dir_);
    DialogTest::TearDown();
  }
  void Place(const std::filesystem::path& folder, const std::string& name,
             const std::vector<uint8_t>& bytes) {
    WriteBytes(folder / name, bytes);
    WriteBytes(folder / MapSideFileName(name, "bmp"), TinyBmp());
  }
  // Types a full path into the open dialog and presses Return.
  void Pick(const std::filesystem::path& file) {
    script().TypeText(pf::GamePath(file.string()) + "\n");
  }
  // The texts of the front window's items, captured when the script gets there.
  void CaptureFront(std::vector<std::string>* texts) {
    // The lambda runs later, inside the load, so texts must point to a vector that outlives that
    // call. Only the first visible window is read.
    script().Call([texts] {
      for (pf::Window w : pf::TopLevelWindows()) {
        if (!pf::IsWindowVisible(w)) continue;
        auto* d = reinterpret_cast<PortRecord*>(pf::GetWindowWord(w));
        for (DialogItem* i = d->firstItem; i; i = i->next) texts->push_back(i->text);
        return;
      }
    });
  }

  std::filesystem::path dir_;
  std::filesystem::path elsewhere_;
  std::string savedFolder_;
};

TEST_F(MapSearchTest, WithoutAMapNumberThePlayerPicksAGridFile) {
  T3Map t3;
  Place(elsewhere_, "Map007c_T3.dat", t3.Bytes());
  Pick(elsewhere_ / "Map007c_T3.dat");
  EXPECT_EQ(LoadTerrainMapFrom(0, MAP_FORMAT_DAT, {GameFolder(dir_)}, kScreen), 0) << g_mapRefusal;
  EXPECT_EQ(g_mapNumber, 7) << "the name ending in 3.dat is read with the newer header";
  EXPECT_EQ(g_mapFormat, MAP_FORMAT_T3);
  EXPECT_EQ(g_mapVersion, 250);

  ResetMapState();
  script().PressKey(pf::kVkEscape);
  EXPECT_EQ(LoadTerrainMapFrom(0, MAP_FORMAT_DAT, {GameFolder(dir_)}, kScreen), 3);
}

TEST_F(MapSearchTest, WhereIsTheFileAsksUntilTheRightNameIsPicked) {
  DatMap dat;
  dat.mapId = 101;
  Place(elsewhere_, "Map101c.dat", dat.Bytes());
  // This file holds map id 101 as well, so it is the name alone that gets it refused.
  Place(elsewhere_, "Map102c.dat", dat.Bytes());
  std::vector<std::string> title;
  std::vector<std::string> message;
  CaptureFront(&title);
  Pick(elsewhere_ / "Map102c.dat");
  CaptureFront(&message);
  script().PressKey(pf::kVkReturn);  // OK on the message window
  // The name is compared without regard to letter case, so this counts as Map101c.dat.
  Pick(elsewhere_ / "MAP101C.DAT");
  EXPECT_EQ(LoadTerrainMapFrom(101, MAP_FORMAT_DAT, {GameFolder(dir_)}, kScreen), 0)
      << g_mapRefusal;
  EXPECT_EQ(g_mapNumber, 101);
  EXPECT_NE(std::find(title.begin(), title.end(), "Where is the file: Map101c.dat"), title.end());
  EXPECT_NE(std::find(message.begin(), message.end(), "Incorrect file selection."), message.end());
  EXPECT_NE(std::find(message.begin(), message.end(), "Am looking for file Map101c.dat."),
            message.end());
  EXPECT_NE(std::find(message.begin(), message.end(), "You selected the file Map102c.dat."),
            message.end());
  EXPECT_EQ(Sounds(), std::vector<std::string>{"WAVE 13071"}) << "the message window's sound";
  // A step left over would mean that a dialog the script expects never opened.
  EXPECT_TRUE(script().ScriptExhausted());

  ResetMapState();
  script().PressKey(pf::kVkEscape);
  // The result is 2 when the search for a named file is given up, but 3 when the choice without a
  // map number is cancelled.
  EXPECT_EQ(LoadTerrainMapFrom(101, MAP_FORMAT_DAT, {GameFolder(dir_)}, kScreen), 2);
}

}  // namespace

// A map's file names and where its grid file is looked for.
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "gamedata/terrain_map.h"
#include "map_file_builder.h"
#include "platform/ui/headless.h"
#include "platform/ui/keys.h"

namespace {

TEST(MapNamesTest, FileNames) {
  EXPECT_EQ(MapFileName(7, MAP_FORMAT_DAT), "Map007c.dat");
  EXPECT_EQ(MapFileName(7, MAP_FORMAT_T3), "Map007c_T3.dat");
  EXPECT_EQ(MapFileName(101, MAP_FORMAT_DAT), "Map101c.dat");
  EXPECT_EQ(MapFileName(999, MAP_FORMAT_DAT), "Map999c.dat");
  // Numbers from 1 to 999 are valid and are padded to three digits. Others give an empty name.
  for (int bad : {0, -1, 1000, 65535}) EXPECT_EQ(MapFileName(bad, MAP_FORMAT_DAT), "") << bad;

  EXPECT_EQ(MapSideFileName("Map101c.dat", "bmp"), "Map101c.bmp");
  EXPECT_EQ(MapSideFileName("Map101c.dat", "txt"), "Map101c.txt");
  EXPECT_EQ(MapSideFileName("Map101c.dat", "names"), "Map101c.names");
  EXPECT_EQ(MapSideFileName("C:\\maps\\Map101c_T3.dat", "bmp"), "C:\\maps\\Map101c_T3.bmp");

  EXPECT_EQ(MapFormatOfFileName("Map101c.dat"), MAP_FORMAT_DAT);
  EXPECT_EQ(MapFormatOfFileName("Map101c_T3.dat"), MAP_FORMAT_T3);
  EXPECT_EQ(MapFormatOfFileName("MAP101C_T3.DAT"), MAP_FORMAT_T3);
  // A name too short to hold the newer format's ending counts as the plain format.
  EXPECT_EQ(MapFormatOfFileName("dat"), MAP_FORMAT_DAT);
}

TEST(MapNamesTest, LookupOrder) {
  // The program folder P gives three places, its _Battles and Maps subfolders before the folder
  // itself. The folder S leads the list only when the first argument is 2.
  EXPECT_EQ(MapLookupFolders(2, "S\\", "C\\", "P\\"),
            (std::vector<std::string>{"S\\", "C\\", "P\\_Battles\\", "P\\Maps\\", "P\\"}));
  // Outside the loading of a saved game its folder is not looked at.
  EXPECT_EQ(MapLookupFolders(1, "S\\", "C\\", "P\\"),
            (std::vector<std::string>{"C\\", "P\\_Battles\\", "P\\Maps\\", "P\\"}));
  // An empty folder name adds no entry to the list.
  EXPECT_EQ(MapLookupFolders(2, "", "", "P\\"),
            (std::vector<std::string>{"P\\_Battles\\", "P\\Maps\\", "P\\"}));

  EXPECT_EQ(MapSearchFolders({"C\\", "P\\"}, "Map007c.dat"),
            (std::vector<std::string>{"C\\", "C\\Map007c\\", "P\\", "P\\Map007c\\"}));

  const std::vector<std::string> folders = MapLookupFolders(2, "S\\", "C\\", "P\\");
  struct Case {
    std::set<std::string> files;
    const char* found;  // null: not found
  } cases[] = {
      {{"P\\Map007c.dat"}, "P\\Map007c.dat"},
      {{"P\\Maps\\Map007c\\Map007c.dat"}, "P\\Maps\\Map007c\\Map007c.dat"},
      {{"P\\Map007c.dat", "C\\Map007c\\Map007c.dat"}, "C\\Map007c\\Map007c.dat"},
      {{"S\\Map007c.dat", "C\\Map007c.dat"}, "S\\Map007c.dat"},
      {{"P\\Battles\\Map007c.dat", "P\\Map007c\\Map007c\\Map007c.dat"}, nullptr},
  };
  for (const Case& c : cases) {
    std::string path;
    // The existence test is passed in, so the search runs on the case's set of names and not on
    // the disk.
    bool found = FindMapFile(folders, "Map007c.dat", &path,
                             [&](const std::string& p) { return c.files.count(p) > 0; });
    EXPECT_EQ(found, c.found != nullptr);
    if (c.found) {
      EXPECT_EQ(path, c.found);
    }
  }
}

TEST(MapNamesTest, FoundOnDiskWhateverTheLetterCase) {
  maptest::ResetMapState();
  auto dir = maptest::TempFolder("names");
  maptest::DatMap map;
  map.mapId = 7;
  maptest::WriteBytes(dir / "maps" / "MAP007C" / "map007c.DAT", map.Bytes());
  maptest::WriteBytes(dir / "maps" / "MAP007C" / "Map007c.bmp", maptest::TinyBmp());
  const std::string program = maptest::GameFolder(dir);
  ASSERT_EQ(LoadTerrainMapFrom(7, MAP_FORMAT_DAT, MapLookupFolders(1, "", "", program),
                               {0, 0, 1024, 768}),
            0)
      << g_mapRefusal;
  EXPECT_EQ(std::string(g_mapFileSpec.folder), program + "Maps\\Map007c\\");
  EXPECT_EQ(std::string(g_mapFileSpec.name), "Map007c.dat");
  EXPECT_EQ(std::string(g_mapPictureSpec.folder), program + "Maps\\Map007c\\");
  EXPECT_EQ(std::string(g_mapPictureSpec.name), "Map007c.bmp");
  EXPECT_EQ(g_mapNumber, 7);

  // Both keys are queued before either load, because the dialogs run inside those calls. The first
  // Escape serves the load of map 8, the second the load with number 0.
  pf::Headless().PressKey(pf::kVkEscape);  // the search by hand, given up
  pf::Headless().PressKey(pf::kVkEscape);  // the map choice, cancelled
  EXPECT_EQ(LoadTerrainMapFrom(8, MAP_FORMAT_DAT, MapLookupFolders(1, "", "", program),
                               {0, 0, 1024, 768}),
            2);  // not found, and the user gives up the search
  // A failed load leaves the number of the map loaded before it.
  EXPECT_EQ(g_mapNumber, 7);
  // No number: the user is asked to pick a grid file and cancels.
  EXPECT_EQ(LoadTerrainMapFrom(0, MAP_FORMAT_DAT, MapLookupFolders(1, "", "", program),
                               {0, 0, 1024, 768}),
            3);
  EXPECT_EQ(g_mapNumber, 7);
  maptest::ResetMapState();
  std::filesystem::remove_all(dir);
}

}  // namespace

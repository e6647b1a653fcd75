// The editor's side of the grid file: its field routine, its header reader and its checks, the
// file names.
#include <gtest/gtest.h>

#include "gamedata/map_file_builder.h"
#include "map_tool_fixture.h"
#include "mapeditor/map_tool_file.h"

namespace {

using namespace maptool_test;

// Builds grid files as bytes, damages or edits them, and checks what the editor's header reader
// accepts, refuses and stores. The data goes from File through ReadHeaderOf to disk and back
// through the shared handle g_mapToolFile, and the outcome shows in the return value and in
// globals such as g_mapHeader. A test that expects alerts must queue its scripted answers before
// the read. The last two tests bypass the helpers and call the field routine and the name
// functions directly.
class MapToolFileTest : public MapToolTest {
 protected:
  // The bytes of a grid file with the header's fields changed by `edit`.
  template <typename Edit>
  std::vector<std::uint8_t> File(Edit edit, int cellCount = -1) {
    MapFileHeader h = maptest::Map101Header();
    edit(h);
    // Zero columns give an empty grid here; the clamp keeps a negative product from turning into a
    // huge size.
    std::vector<TerrainCell> cells(std::size_t(std::max(0, h.columns * h.rows)), 7);
    std::vector<std::uint8_t> bytes = EncodeDatMapFile(h, cells);
    // A cell takes two bytes, so asking for 989 of 990 cells cuts 2 bytes off the end. The count
    // must not exceed columns times rows, or the unsigned subtraction wraps; -1 leaves the file
    // whole.
    if (cellCount >= 0)
      bytes.resize(bytes.size() - 2 * (std::size_t(h.columns * h.rows) - cellCount));
    return bytes;
  }
  // Reads the header of the bytes as Open Map does: 0 read, 1 refused.
  int ReadHeaderOf(const std::vector<std::uint8_t>& bytes) {
    WriteBytes(dir_ / "Map101c.dat", bytes);
    // MapToolReadHeader takes no argument and reads from this global, so it must be set before the
    // call.
    g_mapToolFile = pf::OpenGameFile(GamePathOf(dir_ / "Map101c.dat"), pf::kFileRead,
                                     pf::FileCreation::kExisting);
    EXPECT_NE(g_mapToolFile, nullptr);
    const int result = MapToolReadHeader();
    pf::CloseGameFile(g_mapToolFile);
    g_mapToolFile = nullptr;
    return result;
  }
};

TEST_F(MapToolFileTest, ReadsTheHeaderAndPutsLargerThanScreenToOne) {
  std::vector<std::uint8_t> bytes = File([](MapFileHeader& h) {
    h.largerThanScreen = 0;
    h.utmEasting = 5;
    h.utmNorthing = 12;
    h.mapName = std::string(255, 'a');
  });
  ASSERT_EQ(ReadHeaderOf(bytes), 0);
  EXPECT_EQ(g_mapHeader.largerThanScreen, 1);
  EXPECT_EQ(g_mapHeader.mapName.size(), 255u);
  // The name follows 56 fixed bytes and takes 255 characters plus its NUL, so the cells begin at
  // 312.
  EXPECT_EQ(g_mapHeader.cellsOffset, 56u + 256u);
  EXPECT_EQ(g_mapInsetRect.left, 10);
  EXPECT_EQ(g_mapInsetRect.bottom, 210);
  EXPECT_EQ(g_mapHeader.utmNorthing, 12);
  EXPECT_EQ(g_fileMapId, 101);
}

TEST_F(MapToolFileTest, RefusesHeadersItCannotHoldInItsGrid) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"ends in the header",
       [&] {
         auto b = File([](MapFileHeader&) {});
         // 40 bytes end inside the 56-byte fixed part, before the name starts.
         b.resize(40);
         return b;
       }()},
      {"no columns", File([](MapFileHeader& h) { h.columns = 0; })},
      {"311 columns", File([](MapFileHeader& h) {
         // The right edge stays at 3100, below the 3101 that brings up the size alerts in the next
         // test, so the refusal here has to come without one.
         h.columns = 311;
         h.mapRect.right = 3100;
       })},
      {"grid narrower than the map", File([](MapFileHeader& h) { h.columns = 44; })},
      {"name without its NUL in 256 bytes",
       [&] {
         auto b = File([](MapFileHeader& h) { h.mapName = std::string(255, 'n'); });
         b[56 + 255] = 'n';  // where the NUL was
         return b;
       }()},
      {"a cell short", File([](MapFileHeader&) {}, 45 * 22 - 1)},
  };
  for (const Case& c : cases) {
    // Clearing the header first makes a zero column count afterwards show that the refused read
    // stored nothing.
    g_mapHeader = MapFileHeader{};
    EXPECT_EQ(ReadHeaderOf(c.bytes), 1) << c.what;
    EXPECT_EQ(g_mapHeader.columns, 0) << c.what << ": nothing is taken from a refused header";
  }
  EXPECT_TRUE(Sounds().empty());  // no size alert for any of them
}

TEST_F(MapToolFileTest, AMapTooLargeShowsTheWidthThenTheHeightAlert) {
  std::vector<std::uint8_t> bytes = File([](MapFileHeader& h) {
    h.mapRect = {0, 0, 3101, 3101};
    h.columns = h.rows = 311;
  });
  std::vector<std::string> texts;
  for (int i = 0; i < 2; ++i) {
    // Queued ahead of the read, since each alert waits for its answer: the call copies the text of
    // the alert in front, then Return dismisses it. The first round catches the width alert, the
    // second the height alert.
    script().Call([&] {
      auto* alert = reinterpret_cast<PortRecord*>(pf::GetWindowWord(pf::TopLevelWindows().front()));
      texts.push_back(alert->firstItem->next->text);
    });
    Return();
  }
  EXPECT_EQ(ReadHeaderOf(bytes), 1);
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"WAVE 13071", "WAVE 13071"}));
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].substr(0, 15), "Map width error");
  EXPECT_EQ(texts[1].substr(0, 16), "Map height error");
}

TEST_F(MapToolFileTest, FieldsTravelAsTheirTypesSay) {
  const std::string path = GamePathOf(dir_ / "fields.bin");
  pf::FileHandle f = pf::OpenGameFile(path, pf::kFileReadWrite, pf::FileCreation::kCreate);
  ASSERT_NE(f, nullptr);
  std::int16_t word = -2;
  std::int32_t four = 0x01020304;
  char name[8] = "abc";
  std::uint16_t cell = 0xBEEF;
  ASSERT_EQ(MapToolFieldIO(1, FIELD_WORD, f, &word, 0), 0);
  ASSERT_EQ(MapToolFieldIO(1, 3, f, &four, 0), 0);  // any other code: 4 bytes
  // Writes "abc" and its NUL, 4 bytes rather than the buffer's 8, which gives the 12-byte file
  // size checked below.
  ASSERT_EQ(MapToolFieldIO(1, FIELD_C_STRING, f, name, sizeof name), 0);
  ASSERT_EQ(MapToolFieldIO(1, FIELD_CELL, f, &cell, 0), 0);
  EXPECT_EQ(pf::FileSize(f), 2 + 4 + 4 + 2);
  // The writes left the position at the end; reading with -1 must start again at the first field.
  ASSERT_TRUE(pf::SeekFile(f, 0));
  std::int16_t word2 = 0;
  std::int32_t four2 = 0;
  // The z filling reveals any byte written beyond the NUL.
  char name2[8] = "zzzzzzz";
  std::uint16_t cell2 = 0, past = 0x1111;
  EXPECT_EQ(MapToolFieldIO(-1, FIELD_WORD, f, &word2, 0), 0);
  EXPECT_EQ(MapToolFieldIO(-1, 3, f, &four2, 0), 0);
  EXPECT_EQ(MapToolFieldIO(-1, FIELD_C_STRING, f, name2, sizeof name2), 0);
  EXPECT_EQ(MapToolFieldIO(-1, FIELD_CELL, f, &cell2, 0), 0);
  EXPECT_EQ(MapToolFieldIO(-1, FIELD_CELL, f, &past, 0), 0);  // a short read at the end is no error
  EXPECT_EQ(word2, -2);
  EXPECT_EQ(four2, 0x01020304);
  EXPECT_STREQ(name2, "abc");
  EXPECT_EQ(name2[4], 'z');  // reading stopped after the NUL
  EXPECT_EQ(cell2, 0xBEEF);
  pf::CloseGameFile(f);
}

TEST_F(MapToolFileTest, FileNames) {
  char name[16];
  MapToolFileName(100, name);
  EXPECT_STREQ(name, "Map100c.dat");
  MapToolArtFileName(999, name);
  EXPECT_STREQ(name, "Map999c.bmp");
}

}  // namespace

/*
 * Exercises the routines that move game records between memory and files: the size of each record
 * kind, single reads and writes with their result codes, whole lists in plain and compressed form,
 * and missiles added from images. The list tests build records in the global lists, write them,
 * free everything, then read the file back and compare. Freeing in between matters because writer,
 * reader and checks share those globals, and leftover records could pass for ones just read.
 * Handles are closed before a file is examined or reopened.
 */
#include "gamedata/record_io.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "gamedata/compressed_sections.h"
#include "gamedata/le_bytes.h"
#include "gamedata/list_appenders.h"
#include "gamedata/record_lists.h"
#include "saved_game_builder.h"

namespace saves_test {
namespace {

// Opens files by bare name in the saved-game fixture's directory. The handles belong to the test,
// which must close each one itself.
class RecordFiles : public SavedGameFixture {
 protected:
  FileHandle Create(const char* name) {
    return pf::OpenGameFile(GamePathOf(name), pf::kFileReadWrite, pf::FileCreation::kCreate);
  }
  FileHandle Open(const char* name) {
    return pf::OpenGameFile(GamePathOf(name), pf::kFileRead, pf::FileCreation::kExisting);
  }
  // The temporary stream is closed at the end of its statement, so the bytes are complete when
  // Open reads them.
  FileHandle WithBytes(const char* name, const std::vector<uint8_t>& bytes) {
    std::ofstream(root_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return Open(name);
  }
  std::vector<uint8_t> Bytes(const char* name) {
    std::ifstream in(root_ / name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
};

// 0 is the answer for a refused kind, including gaps inside the range such as 11 and 20. -1 is a
// different answer, given for 6, 7, 16 and 22, so a caller must not use the result as a byte count
// unchecked.
TEST(RecordKinds, SizesAndRefusedKinds) {
  const struct {
    int kind;
    int size;
  } table[] = {{1, 1},   {2, 2},    {3, 4},    {4, 4},     {5, 4},   {6, -1},  {7, -1},
               {8, 8},   {9, 4},    {10, 8},   {12, 832},  {13, 24}, {14, 16}, {15, 272},
               {16, -1}, {17, 24},  {18, 120}, {19, 64},   {22, -1}, {23, 16}, {24, 8},
               {25, 32}, {26, 180}, {27, 8},   {28, 2},    {30, 24}, {31, 20}, {33, 24},
               {34, 16}, {36, 112}, {37, 2},   {38, 2824}, {39, 64}, {40, 24}, {43, 192}};
  for (const auto& row : table) EXPECT_EQ(RecordKindSize(row.kind), row.size) << row.kind;
  for (int refused : {0, 11, 20, 21, 29, 32, 35, 41, 42, 44, 100, -1}) {
    EXPECT_EQ(RecordKindSize(refused), 0) << refused;
  }
}

TEST_F(RecordFiles, RefusedKindLeavesTheFileAlone) {
  FileHandle f = WithBytes("a.bin", {1, 2, 3, 4});
  uint8_t buffer[8] = {};
  for (int kind : {0, 20, 44}) EXPECT_EQ(RecordIO(RECORD_READ, kind, f, buffer), 1);
  // A refusal must come before any reading, so the position is still at the start.
  EXPECT_EQ(pf::FilePosition(f), 0);
  pf::CloseGameFile(f);
}

TEST_F(RecordFiles, FixedRecordsAtAndAcrossTheEnd) {
  FileHandle f = WithBytes("a.bin", {1, 2, 3, 4, 5, 6});
  uint8_t buffer[4] = {9, 9, 9, 9};
  EXPECT_EQ(RecordIO(RECORD_READ, KIND_LONG, f, buffer), IO_OK);
  EXPECT_EQ(GetI32(buffer), 0x04030201);
  // Two bytes left: a record cut short is damage, not success.
  EXPECT_EQ(RecordIO(RECORD_READ, KIND_LONG, f, buffer), IO_END_OF_FILE);
  // Two bytes would have been enough for a short, but the failed long has already used them up.
  EXPECT_EQ(RecordIO(RECORD_READ, KIND_SHORT, f, buffer), IO_END_OF_FILE);
  pf::CloseGameFile(f);
}

TEST_F(RecordFiles, TextLinesAndStrings) {
  FileHandle f = WithBytes("a.txt", {'A', '\r', 'B', '\r', '\n', 'x', 'y', 0, 'l', 'o', 'n', 'g',
                                     'e', 'r', 0, 'c', 'u', 't'});
  char text[16];
  // The fill leaves no stray zero behind, so the strings compare equal only if the call writes the
  // terminator itself. The carriage returns in the line are dropped, which turns A, CR, B, CR, LF
  // into "AB".
  std::memset(text, '#', sizeof text);
  EXPECT_EQ(RecordIO(RECORD_READ, KIND_TEXT_LINE, f, text, sizeof text), IO_OK);
  EXPECT_STREQ(text, "AB");
  EXPECT_EQ(RecordIO(RECORD_READ, KIND_STRING, f, text, sizeof text), IO_OK);
  EXPECT_STREQ(text, "xy");
  // "longer" and its NUL need 7 bytes: a field of 4 refuses it and is not run past.
  char field[8] = {0, 0, 0, 0, '!', '!', '!', '!'};
  EXPECT_EQ(RecordIO(RECORD_READ, KIND_STRING, f, field, 4), IO_ERROR);
  EXPECT_EQ(field[4], '!');
  pf::CloseGameFile(f);
  // The file ends before a terminator is found, which counts as a cut-off record even though all
  // the letters were read.
  f = WithBytes("b.txt", {'c', 'u', 't'});
  EXPECT_EQ(RecordIO(RECORD_READ, KIND_STRING, f, text, sizeof text), IO_END_OF_FILE);
  pf::CloseGameFile(f);

  f = Create("c.txt");
  EXPECT_EQ(RecordIO(RECORD_WRITE, KIND_STRING, f, const_cast<char*>("Red")), IO_OK);
  // A text line is written up to and including its first newline, so "two" stays out. The next
  // call has no newline at all: it reports the end and leaves nothing in the file.
  EXPECT_EQ(RecordIO(RECORD_WRITE, KIND_TEXT_LINE, f, const_cast<char*>("one\ntwo")), IO_OK);
  EXPECT_EQ(RecordIO(RECORD_WRITE, KIND_TEXT_LINE, f, const_cast<char*>("no end")), IO_END_OF_FILE);
  pf::CloseGameFile(f);
  EXPECT_EQ(Bytes("c.txt"), (std::vector<uint8_t>{'R', 'e', 'd', 0, 'o', 'n', 'e', '\n'}));
}

// A plain list has no header or count: n records take exactly n times the record size. The first
// word of each tells whether another follows, nonzero for all but the last. With n = 1 the first
// record is also the last.
TEST_F(RecordFiles, PlainListsCarryTheirLinkWords) {
  for (int n : {1, 3}) {
    SCOPED_TRACE(n);
    FreeEverything();
    for (int i = 0; i < n; ++i) AppendNew(g_wrecks)->wreckKind = int16_t(10 + i);
    FileHandle f = Create("plain.bin");
    ASSERT_EQ(WritePlainList(LIST_WRECKS, f), 0);
    pf::CloseGameFile(f);
    const std::vector<uint8_t> bytes = Bytes("plain.bin");
    ASSERT_EQ(bytes.size(), n * WRECK_MARKER_SIZE);
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(GetU32(bytes.data() + i * WRECK_MARKER_SIZE) != 0, i < n - 1);
    }
    FreeEverything();
    f = Open("plain.bin");
    ASSERT_EQ(ReadPlainList(LIST_WRECKS, f), 0);
    pf::CloseGameFile(f);
    ASSERT_EQ(CountRecords(g_wrecks), size_t(n));
    EXPECT_EQ(g_wrecks->wreckKind, 10);
  }
}

TEST_F(RecordFiles, CompressedSectionOfAThousandTrps) {
  for (int i = 0; i < 1000; ++i) AppendNew(g_trps)->accuracy = int16_t(i % 6);
  FileHandle f = Create("trps.bin");
  ASSERT_EQ(WriteCompressedList(LIST_TRPS, f), 0);
  pf::CloseGameFile(f);
  const std::vector<uint8_t> bytes = Bytes("trps.bin");
  ASSERT_GE(bytes.size(), 8u);
  // The section opens with two words: the packed length, which leaves out these 8 bytes, and the
  // unpacked length, here 1000 records of 24 bytes = 24000.
  EXPECT_EQ(GetI32(bytes.data() + 4), 24000);
  EXPECT_EQ(size_t(GetI32(bytes.data())), bytes.size() - 8);

  std::string before;
  DumpList(before, g_trps);
  FreeEverything();
  f = Open("trps.bin");
  ASSERT_EQ(ReadCompressedList(LIST_TRPS, f), 0);
  pf::CloseGameFile(f);
  // Compressed TRPs arrive in the incoming list; the caller moves them.
  EXPECT_EQ(g_trps, nullptr);
  std::string after;
  DumpList(after, g_incomingTrps);
  EXPECT_EQ(after, before);
}

// Types 33 and 34 come back as 693 while 12 is kept. All three sorties are saved with number 9 and
// return numbered by their place in the list.
TEST_F(RecordFiles, SortieTypesReplacedAndNumbersRenewed) {
  for (int16_t type : {33, 12, 34}) {
    AirSortieRecord* s = AppendNew(g_forces[FORCE_RED].airSorties);
    s->aircraftType = type;
    s->number = 9;
  }
  FileHandle f = Create("air.bin");
  ASSERT_EQ(WriteAirSortieList(FORCE_RED, f), 0);
  pf::CloseGameFile(f);
  FreeEverything();
  f = Open("air.bin");
  ASSERT_EQ(ReadAirSortieList(FORCE_RED, f), 0);
  pf::CloseGameFile(f);
  AirSortieRecord* s = g_forces[FORCE_RED].airSorties;
  ASSERT_EQ(CountRecords(s), 3u);
  EXPECT_EQ(s->aircraftType, 693);
  EXPECT_EQ(s->next->aircraftType, 12);
  EXPECT_EQ(s->next->next->aircraftType, 693);
  EXPECT_EQ(s->number, 1);
  EXPECT_EQ(s->next->next->number, 3);
}

TEST_F(RecordFiles, WritingUnitsPlacesThoseAwaitingSetUp) {
  UnitRecord* waiting = Place(FORCE_BLUE, 1001, 1, 300, 300, UNIT_AWAITING_SETUP);
  for (int16_t compress : {1, 0}) {
    // Writing changes the live unit and not just its saved copy, so the state is set again for
    // each pass. The two passes cover the compressed and the plain form.
    waiting->state = UNIT_AWAITING_SETUP;
    g_compressSaves = compress;
    FileHandle f = Create("units.bin");
    ASSERT_EQ(WriteUnitSection(FORCE_BLUE, f), 0);
    pf::CloseGameFile(f);
    EXPECT_EQ(waiting->state, UNIT_ON_MAP);
  }
  g_compressSaves = 1;
}

TEST_F(RecordFiles, FullDiskIsAWriteFailure) {
  FileHandle f = Create("full.bin");
  // A budget of 3 bytes lets the first short through and leaves 1, too little for the second. The
  // shortage is reported with the same code as the end of a file when reading.
  g_recordWriteBudget = 3;
  EXPECT_EQ(WriteShort(f, 1), IO_OK);
  EXPECT_EQ(WriteShort(f, 2), IO_END_OF_FILE);
  // The budget is global, so it must be lifted again or later writes would fail too.
  g_recordWriteBudget = -1;
  pf::CloseGameFile(f);
}

// New missiles go to the end of the list in flight when there is one, whose head stays the same;
// otherwise they wait in the incoming list. The images are all zero, so the count argument and not
// the link words decides how many are taken.
TEST_F(RecordFiles, MissilesJoinARunningList) {
  MissileInFlight* running = AppendNew(g_missilesInFlight);
  uint8_t images[2 * MISSILE_IN_FLIGHT_SIZE] = {};
  EXPECT_EQ(AppendMissilesInFlight(2, images), 2);
  EXPECT_EQ(CountRecords(g_missilesInFlight), 3u);
  EXPECT_EQ(g_incomingMissiles, nullptr);
  EXPECT_EQ(g_missilesInFlight, running);
  FreeEverything();
  EXPECT_EQ(AppendMissilesInFlight(2, images), 2);
  EXPECT_EQ(g_missilesInFlight, nullptr);
  EXPECT_EQ(CountRecords(g_incomingMissiles), 2u);
}

}  // namespace
}  // namespace saves_test

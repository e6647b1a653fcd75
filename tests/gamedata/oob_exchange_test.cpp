/*
 * Writes a force's units to a tab-separated text file, reads such text back, and compares both the
 * text and the rebuilt unit lists. Export and Import share one temporary file and use the game's
 * own file calls, so a test can hand the exported string straight to Import. Import reads the
 * magic line itself before it calls ImportOobFile, so its text has to begin with that line, which
 * Lines supplies. The units live in the g_forces lists, and a test empties a force with FreeForce
 * before it checks what a further import has made there.
 */
#include "setup/oob_exchange.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "combat/unit_transport.h"
#include "game_fixture.h"
#include "gamedata/record_io.h"
#include "gamedata/situation_header.h"
#include "gamedata/terrain_grid.h"
#include "orders/towing.h"
#include "platform/files.h"

namespace fs = std::filesystem;

namespace {

constexpr int kTruck = 1011;
constexpr int kRifleSquad = 1004;
constexpr int kTowedHowitzer = 1010;
constexpr int kTank = 1001;  // the one of these whose strength is kept

class OobTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    g_mapRect = ShortRect{0, 0, 1000, 2000};
    g_turn = 0;
    // The process id keeps test runs going on at the same time from writing to the same file.
    path_ = fs::temp_directory_path() / ("korvan_oob_" + std::to_string(::getpid()) + ".xls");
  }
  void TearDown() override {
    fs::remove(path_);
    GameFixture::TearDown();
  }
  std::string GamePathOf() const { return pf::GamePath(path_.string()); }

  // Writes the force's exchange file and returns its bytes.
  std::string Export(int force) {
    FileHandle file = pf::OpenGameFile(GamePathOf(), pf::kFileWrite, pf::FileCreation::kCreate);
    EXPECT_NE(file, nullptr);
    EXPECT_EQ(WriteOobFile(force, file), 0);
    pf::CloseGameFile(file);
    std::ifstream in(path_, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Imports the text (the magic line first) with the options; the importer's result.
  int Import(const std::string& text, int toDeployment, int recoverPins, int* force,
             std::string* error) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the game opens it.
    std::ofstream(path_, std::ios::binary) << text;
    FileHandle file = pf::OpenGameFile(GamePathOf(), pf::kFileRead, pf::FileCreation::kExisting);
    EXPECT_NE(file, nullptr);
    char cell[256];
    std::int32_t value = 0;
    EXPECT_EQ(ReadLineRestCell(file, cell, &value), IO_OK);
    int result = ImportOobFile(file, toDeployment, recoverPins, force, error);
    pf::CloseGameFile(file);
    return result;
  }
  // Rows end in a lone carriage return, as in the exported file.
  static std::string Lines(std::initializer_list<const char*> lines) {
    std::string s = "5021\t;first\r";
    for (const char* l : lines) s += std::string(l) + "\r";
    return s;
  }
  static void FreeForce(int force) {
    // The loop takes the head each time and relies on FreeUnit to unlink it, or it would not end.
    // The artillery record goes first, while u can still be read.
    while (UnitRecord* u = g_forces[force].units) {
      if (u->artilleryRecord) FreeArtilleryRecord(u->artilleryRecord);
      FreeUnit(u);
    }
  }

  fs::path path_;
};

TEST_F(OobTest, ExportWritesTransportsWithTheirLoadsAndImportRestoresThem) {
  UnitRecord* truck = Place(FORCE_BLUE, kTruck, 1, 400, 300);
  UnitRecord* squad = Place(FORCE_BLUE, kRifleSquad, 1, 410, 300);
  UnitRecord* gun = Place(FORCE_BLUE, kTowedHowitzer, 1, 420, 300);
  UnitRecord* lone = Place(FORCE_BLUE, kTank, 3, 700, 800);
  ASSERT_TRUE(truck && squad && gun && lone);
  truck->facing = 3;
  truck->pin = 5;
  std::strcpy(lone->itemName, "Dog Company");
  lone->facing = 6;
  ASSERT_EQ(LoadUnitIntoTransport(truck, squad, 1, 0), 0);
  AttachTowedUnit(truck, gun);
  // The squad and the gun come after the lone squad in the list, but follow their truck.
  g_forces[FORCE_BLUE].units = truck;
  truck->next = lone;
  lone->next = squad;
  squad->next = gun;
  gun->next = nullptr;

  const std::string text = Export(FORCE_BLUE);
  std::vector<std::string> lines;
  std::stringstream split(text);
  for (std::string l; std::getline(split, l, '\r');) lines.push_back(l);
  // The magic line, the force, one more heading line, four units and the end line make 8.
  ASSERT_EQ(lines.size(), 8u) << text;
  EXPECT_EQ(lines[0], "5021\t;first cell must be 5021");
  EXPECT_EQ(lines[1].substr(0, 5), "Blue\t");
  // Facing is written as a compass point: 3 is SE here, and 6 is W for the tank below. The two
  // loads get 0, 0 and N in place of a position of their own, and PIN 5 like their truck.
  EXPECT_EQ(lines[3].substr(0, 30), "1011\t1\t400\t300\tSE\tTRANSPORT\t5\t");
  EXPECT_EQ(lines[4].substr(0, 22), "1004\t1\t0\t0\tN\tCARGO\t5\t\t");
  EXPECT_EQ(lines[5].substr(0, 20), "1010\t1\t0\t0\tN\tTOWED\t5");
  EXPECT_EQ(lines[6].substr(0, 33),
            "1001\t3\t700\t800\tW\t\t" + std::to_string(lone->pin) + "\tDog Company\t;");
  EXPECT_EQ(lines[7], "end\t;last cell must be the word 'end'");
  EXPECT_EQ(text.find('\n'), std::string::npos) << "no LF is written";

  // The force is emptied so that the units found after the import can only have come from the
  // text.
  FreeForce(FORCE_BLUE);
  int force = 0;
  std::string error;
  ASSERT_EQ(Import(text, 0, 1, &force, &error), 0) << error;
  EXPECT_EQ(force, FORCE_BLUE);
  std::vector<UnitRecord*> units;
  for (UnitRecord* u = g_forces[FORCE_BLUE].units; u; u = u->next) units.push_back(u);
  // The list comes back in file order, truck, squad, gun and tank, and not in the order linked by
  // hand above.
  ASSERT_EQ(units.size(), 4u);
  UnitRecord* t = units[0];
  EXPECT_EQ(t->typeId, kTruck);
  EXPECT_EQ(t->position.h, 400);
  EXPECT_EQ(t->position.v, 300);
  EXPECT_EQ(t->facing, 3);
  EXPECT_EQ(t->state, UNIT_ON_MAP);
  EXPECT_EQ(t->carryState & (CARRY_CARRYING | CARRY_TOWING), CARRY_CARRYING | CARRY_TOWING);
  EXPECT_EQ(units[1]->carrier, t);
  EXPECT_TRUE(units[1]->carryState & CARRY_CARRIED);
  EXPECT_EQ(units[2]->tower, t);
  EXPECT_TRUE(units[2]->carryState & CARRY_TOWED);
  EXPECT_EQ(units[1]->pin, 5);
  EXPECT_STREQ(units[3]->itemName, "Dog Company");
  EXPECT_EQ(units[3]->facing, 6);
  EXPECT_EQ(units[3]->elements, 3);
  EXPECT_EQ(units[3]->posture, POSTURE_MOVING);
  EXPECT_TRUE(units[3]->flags2 & FLAGS2_VISIBLE);
}

TEST_F(OobTest, ReaderRulesForForcesStrengthsNamesAndTheEnd) {
  struct Case {
    const char* what;
    std::string text;
    // With 1 the unit awaits setup at h 0, although its row says 50.
    int deployment;
    // With 0 the PIN in the row is dropped: the gold unit's 9 becomes 0.
    int pins;
    int force;
    // A strength of 20 is cut to 15, and a marker is 1 strong although its row says 7.
    int strength;
    // The last Red row says h -3000 but 3000 is expected: a unit beside the map is moved to its
    // own force's side.
    int h;
    int state;
    int pin;
    // Names are cut to 15 characters, and a name cell of 0 means no name.
    const char* name;
  } cases[] = {
      {"Grey reads as Green; strength capped",
       Lines({"Grey", ";c", "1001\t20\t50\t60\tS\t\t9\t0\t;x", "END"}), 0, 1, 3, 15, 50,
       UNIT_ON_MAP, 9, ""},
      {"gold; zero PINs; name cut",
       Lines({"gold", ";c", "1001\t2\t50\t60\tS\t\t9\tA very long unit name\t;x", "end"}), 0, 0, 7,
       2, 50, UNIT_ON_MAP, 0, "A very long uni"},
      {"deployment window; quotes and LFs dropped",
       Lines({"\nRed", ";c", "\n1004\t1\t50\t60\tN\t\t3\t\"Bravo\"\t;x"}), 1, 1, 2, 1, 0,
       UNIT_AWAITING_SETUP, 3, "Bravo"},
      {"a unit beside the map waits off it, parked on its side",
       Lines({"Red", ";c", "1001\t2\t-3000\t50\tN\t\t4\t0", "end"}), 0, 1, 2, 2, 3000,
       UNIT_OFF_MAP, 4, ""},
      {"markers are one strong", Lines({"Ivory", ";c", "5\t7\t50\t60\tE\t\t0\t0", "end"}), 0, 1, 5,
       1, 50, UNIT_ON_MAP, 0, ""},
  };
  // The case without an end line still stops after a complete row, so the end of the file will do
  // in place of the word "end".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int force = 0;
    std::string error;
    ASSERT_EQ(Import(c.text, c.deployment, c.pins, &force, &error), 0) << error;
    EXPECT_EQ(force, c.force);
    UnitRecord* u = g_forces[c.force].units;
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->next, nullptr);
    EXPECT_EQ(u->elements, c.strength);
    EXPECT_EQ(u->position.h, c.h);
    EXPECT_EQ(u->state, c.state);
    EXPECT_EQ(u->pin, c.pin);
    EXPECT_STREQ(u->itemName, c.name);
    // Red comes up twice, so its list must be empty again for the next case to find a single unit.
    FreeForce(c.force);
  }
}

TEST_F(OobTest, BadRowsAreRefusedAndNoUnitIsMade) {
  // This unit is in the list before each import, so a unit left behind by a refused import would
  // show up as a new head or as its next.
  UnitRecord* existing = Place(FORCE_BLUE, kRifleSquad, 1);
  // The cells are type, strength, h, v, facing, role, PIN and name. In the second case this row
  // comes before the bad one, which shows that a refusal keeps no unit from the rows already read.
  const std::string good = "1004\t1\t50\t60\tN\t\t1\t0";
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"unknown force", Lines({"Purple", ";c", good.c_str(), "end"})},
      {"type between markers and units",
       Lines({"Blue", ";c", good.c_str(), "500\t1\t50\t60\tN\t\t1\t0", "end"})},
      {"type past the table", Lines({"Blue", ";c", "9999\t1\t50\t60\tN\t\t1\t0", "end"})},
      {"negative type", Lines({"Blue", ";c", "-3\t1\t50\t60\tN\t\t1\t0", "end"})},
      {"strength not a number", Lines({"Blue", ";c", "1004\tmany\t50\t60\tN\t\t1\t0", "end"})},
      {"strength zero", Lines({"Blue", ";c", "1004\t0\t50\t60\tN\t\t1\t0", "end"})},
      {"PIN past a byte", Lines({"Blue", ";c", "1004\t1\t50\t60\tN\t\t300\t0", "end"})},
      {"cargo with no transport before it",
       Lines({"Blue", ";c", "1004\t1\t0\t0\tN\tCARGO\t1\t0", "end"})},
      {"towed with no transport before it",
       Lines({"Blue", ";c", "1010\t1\t0\t0\tN\tTOWED\t1\t0", "end"})},
      {"file cut inside a line", Lines({"Blue", ";c"}) + "1004\t1\t50"},
  };
  // The last case stops in its third cell with no return: a file may end between rows but not
  // within one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int force = 0;
    std::string error;
    EXPECT_EQ(Import(c.text, 0, 1, &force, &error), 1);
    EXPECT_NE(error.find("Could not read the import file."), std::string::npos) << error;
    EXPECT_EQ(g_forces[FORCE_BLUE].units, existing);
    EXPECT_EQ(existing->next, nullptr);
  }
}

// A load its transport cannot take is made all the same and waits off the map, not carried; the
// loads that fit ride, and nothing else is refused.
TEST_F(OobTest, ALoadThatDoesNotFitWaitsOffTheMap) {
  // The game's own export: a truck (16 places) whose two squads lost 5 of their 9 men each took
  // on a third; the import makes the squads at full strength again, so the third has no room.
  UnitRecord* truck = Place(FORCE_BLUE, kTruck, 1, 400, 300);
  UnitRecord* squads[3] = {Place(FORCE_BLUE, kRifleSquad, 1, 410, 300),
                           Place(FORCE_BLUE, kRifleSquad, 1, 410, 300),
                           Place(FORCE_BLUE, kRifleSquad, 1, 410, 300)};
  ASSERT_TRUE(truck && squads[0] && squads[1] && squads[2]);
  // The loads expected below are worked out at 9 men a squad, so full strength has to be 9.
  ASSERT_EQ(squads[0]->personnel, 9);
  for (int i = 0; i < 2; ++i) {
    squads[i]->personnel = 4;
    ASSERT_EQ(LoadUnitIntoTransport(truck, squads[i], 1, 0), 0);
  }
  // Only 4 + 4 = 8 men are aboard when this full squad gets on. After the import the first two
  // squads have 9 each, so 18 are aboard when the third is tried, and it stays behind.
  ASSERT_EQ(LoadUnitIntoTransport(truck, squads[2], 1, 0), 0);
  const std::string exported = Export(FORCE_BLUE);
  FreeForce(FORCE_BLUE);

  struct Case {
    const char* what;
    std::string text;
    int made;
    int carried;  // the leading loads that ride; the one after them waits off the map
    int leftPersonnel = 9;
  } cases[] = {
      {"exported loads come back at full strength", exported, 4, 2},
      {"a transport with no room at all",
       Lines({"Blue", ";c", "1004\t1\t50\t60\tN\tTRANSPORT\t1\t0", "1004\t1\t0\t0\tN\tCARGO\t1\t0",
              "end"}),
       2, 0},
      {"a jet as a helicopter's load",  // CH-53E, A-10C
       Lines({"Blue", ";c", "1633\t1\t50\t60\tN\tTRANSPORT\t1\t0", "1019\t1\t0\t0\tN\tCARGO\t1\t0",
              "end"}),
       2, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int force = 0;
    std::string error;
    // A load that cannot ride is no error: the import still returns 0.
    ASSERT_EQ(Import(c.text, 0, 1, &force, &error), 0) << error;
    std::vector<UnitRecord*> units;
    for (UnitRecord* u = g_forces[FORCE_BLUE].units; u; u = u->next) units.push_back(u);
    ASSERT_EQ(static_cast<int>(units.size()), c.made);
    UnitRecord* t = units[0];
    EXPECT_EQ(t->state, UNIT_ON_MAP);
    for (int i = 1; i <= c.carried; ++i) {
      EXPECT_EQ(units[i]->carrier, t) << i;
      EXPECT_TRUE(units[i]->carryState & CARRY_CARRIED) << i;
    }
    // Units are in file order, the transport at 0 and the riders at 1 to carried, so the load left
    // behind comes next: entry 3 for the exported file, entry 1 in the other cases.
    UnitRecord* left = units[c.carried + 1];
    EXPECT_EQ(left->personnel, c.leftPersonnel);
    EXPECT_EQ(left->carrier, nullptr);
    EXPECT_EQ(left->carryState & CARRY_CARRIED, 0);
    EXPECT_EQ(left->state, UNIT_OFF_MAP);
    EXPECT_EQ(left->position.h, -3000) << "parked beside the map on its side";
    // Only the riders count: 9 * 2 = 18 for the truck and 0 in the other cases.
    EXPECT_EQ(t->load, 9 * c.carried);
    FreeForce(FORCE_BLUE);
  }
}

TEST_F(OobTest, CellsAreCutToTheirLimits) {
  const std::string longText(300, 'x');
  FileHandle file = pf::OpenGameFile(GamePathOf(), pf::kFileWrite, pf::FileCreation::kCreate);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(WriteCell(file, longText.c_str(), '\t'), 0);
  pf::CloseGameFile(file);
  EXPECT_EQ(fs::file_size(path_), 251u) << "250 characters and the TAB";

  // A hand-made cell longer than the reader's text keeps its first 255 characters, and the next
  // cell is read from its own start.
  std::ofstream(path_, std::ios::binary) << longText << "\t42\r";
  file = pf::OpenGameFile(GamePathOf(), pf::kFileRead, pf::FileCreation::kExisting);
  char text[256];
  std::int32_t value = 0;
  // 255 characters and the closing zero fill text. The other 45 are still read up to the TAB and
  // dropped, or the number cell would begin with them.
  EXPECT_EQ(ReadTextCell(file, text, &value), IO_OK);
  EXPECT_EQ(std::string(text), std::string(255, 'x'));
  EXPECT_EQ(ReadNumberCell(file, text, &value), IO_OK);
  EXPECT_EQ(value, 42);
  pf::CloseGameFile(file);
}

TEST_F(OobTest, LineRestSkipsCommentCells) {
  std::ofstream(path_, std::ios::binary) << "First\t;comment\tsecond\r;only\tthird\r";
  FileHandle file = pf::OpenGameFile(GamePathOf(), pf::kFileRead, pf::FileCreation::kExisting);
  char text[256];
  std::int32_t value = 0;
  // A cell that starts with a semicolon is skipped only as far as its TAB. The other cells up to
  // the return are joined with nothing between them, and the next call starts on the following
  // line.
  EXPECT_EQ(ReadLineRestCell(file, text, &value), IO_OK);
  EXPECT_STREQ(text, "Firstsecond");
  EXPECT_EQ(ReadLineRestCell(file, text, &value), IO_OK);
  EXPECT_STREQ(text, "third");
  pf::CloseGameFile(file);
}

}  // namespace

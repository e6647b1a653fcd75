#include "gamedata/pbm_orders.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "game_fixture.h"
#include "gamedata/compressed_sections.h"
#include "gamedata/map_scale.h"
#include "gamedata/record_io.h"
#include "gamedata/record_lists.h"
#include "gamedata/reference_fixups.h"
#include "gamedata/removal_lists.h"
#include "gamedata/saved_games.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/terrain_map.h"
#include "gamedata/ui/pbm_orders_commands.h"
#include "platform/files.h"
#include "platform/ui/desktop.h"
#include "platform/ui/headless.h"
#include "platform/ui/keys.h"
#include "toolbox/random.h"
#include "toolbox/ui/dialog_items.h"

namespace fs = std::filesystem;

namespace {

struct UnitView {
  int typeId;
  int elements;
  int h;
  int v;
  uint32_t id;
  uint32_t targetId;
  friend bool operator==(const UnitView&, const UnitView&) = default;
};

std::vector<UnitView> View(int force) {
  std::vector<UnitView> out;
  for (UnitRecord* u = g_forces[force].units; u; u = u->next) {
    out.push_back({u->typeId, u->elements, u->position.h, u->position.v, u->unitId,
                   u->target ? u->target->unitId : 0});
  }
  return out;
}

class PbmTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    g_mapRect = ShortRect{0, 0, 1000, 2000};
    g_gameMode = MODE_PBM;
    g_programVersion = 406;
    g_scenarioNumber = 12;
    g_mapNumber = 101;
    g_mapVersion = 3;
    g_turn = 0;
    g_pbmGameId = 0;
    g_timeLimit = 0;
    g_metersPerUnit = 10;
    g_refState = REFS_POINTERS;
    std::strcpy(g_scenarioName, "Ridge Line");
    g_perGamePrefs = DefaultPerGamePrefs();
    path_ = fs::temp_directory_path() / ("korvan_pbm_" + std::to_string(::getpid()) + ".bmo");
    SeedGameRandom(77);
  }
  void TearDown() override {
    fs::remove(path_);
    for (int f = 0; f < FORCE_SLOTS; ++f) FreeRemovalList(f);
    FreeRecordList(g_minefields);
    GameFixture::TearDown();
  }

  // The own force's orders file as SendPbmOrders writes it, without the save dialog.
  void Send(int own) {
    g_ownForce = int16_t(own);
    FileHandle file =
        pf::OpenGameFile(pf::GamePath(path_.string()), pf::kFileReadWrite, pf::FileCreation::kCreate);
    ASSERT_NE(file, nullptr);
    UnitRefsToIds();
    EXPECT_EQ(WritePbmOrdersRows(file), 0);
    pf::CloseGameFile(file);
    UnitIdsToRefs();
  }
  // Reads the file on the computer of `own`; takes it when it passes.
  int Receive(int own, bool answer = true, PbmReceipt* keep = nullptr) {
    g_ownForce = int16_t(own);
    FileHandle file =
        pf::OpenGameFile(pf::GamePath(path_.string()), pf::kFileRead, pf::FileCreation::kExisting);
    EXPECT_NE(file, nullptr);
    PbmReceipt receipt;
    questions_.clear();
    auto ask = [&](const std::string& q) {
      questions_.push_back(q);
      return answer;
    };
    int result = ReadPbmOrders(file, own == FORCE_BLUE ? FORCE_RED : FORCE_BLUE, ask, &receipt);
    pf::CloseGameFile(file);
    refusal_ = receipt.refusal;
    damaged_ = receipt.damaged;
    damage_ = receipt.damage;
    versionConflict_ = receipt.versionConflict;
    systemBox_ = receipt.systemBox;
    if (result != 0) {
      DiscardPbmReceipt(&receipt);
      return result;
    }
    prefsMessage_.clear();
    bool reset = false;
    TakePbmReceipt(own == FORCE_BLUE ? FORCE_RED : FORCE_BLUE, &receipt, &prefsMessage_, &reset);
    timeLimitReset_ = reset;
    (void)keep;
    return 0;
  }
  std::string Bytes() {
    std::ifstream in(path_, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void WriteBytes(const std::string& b) { std::ofstream(path_, std::ios::binary) << b; }

  // Two forces of a small game: Blue's tank aims at Red's squad.
  void MakeForces() {
    blueTank_ = Place(FORCE_BLUE, 1001, 2, 300, 200);
    Place(FORCE_BLUE, 1004, 1, 320, 210);
    redSquad_ = Place(FORCE_RED, 1041, 1, 900, 700);
    Place(FORCE_RED, 1057, 1, 950, 720);
    blueTank_->target = redSquad_;
  }

  fs::path path_;
  std::vector<std::string> questions_;
  std::string refusal_;
  bool damaged_ = false;
  std::string damage_;
  std::string prefsMessage_;
  int versionConflict_ = 0;
  int systemBox_ = 0;
  bool timeLimitReset_ = false;
  UnitRecord* blueTank_ = nullptr;
  UnitRecord* redSquad_ = nullptr;
};

TEST_F(PbmTest, BlueAndRedExchangeOrdersTurnByTurn) {
  MakeForces();
  // Blue gives its orders: its units move; the file carries the random table of the combat.
  blueTank_->position = {250, 400};
  g_pbmGameId = 1234;
  g_forces[FORCE_BLUE].lossValue = 77;
  RemovalRecord* removal = NewRemovalRecord(FORCE_BLUE);
  removal->kind = REMOVAL_MINEFIELD;
  removal->word18 = 2;
  const std::vector<UnitView> blueSent = View(FORCE_BLUE);
  int16_t blueTable[kGameRandomTableSize];
  Send(FORCE_BLUE);
  std::memcpy(blueTable, g_gameRandomTable, sizeof blueTable);
  FreeRemovalList(FORCE_BLUE);

  // Red's computer still has Blue's old positions and another random table.
  blueTank_->position = {300, 200};
  SeedGameRandom(5);
  g_pbmGameId = 0;
  ASSERT_EQ(Receive(FORCE_RED), 0) << refusal_;
  EXPECT_EQ(View(FORCE_BLUE), blueSent);
  EXPECT_EQ(std::memcmp(g_gameRandomTable, blueTable, sizeof blueTable), 0)
      << "Red takes the table";
  EXPECT_EQ(g_pbmGameId, 1234) << "Red adopts the game id on turn 0";
  EXPECT_EQ(g_forces[FORCE_BLUE].lossValue, 77);
  ASSERT_NE(g_forces[FORCE_BLUE].removals, nullptr);
  EXPECT_EQ(g_forces[FORCE_BLUE].removals->kind, REMOVAL_MINEFIELD);
  EXPECT_TRUE(questions_.empty());

  // Red answers; its squad still aimed at by Blue's tank on Blue's computer.
  UnitRecord* squad = g_forces[FORCE_RED].units;
  squad->position = {880, 690};
  const std::vector<UnitView> redSent = View(FORCE_RED);
  Send(FORCE_RED);

  SeedGameRandom(9);
  int16_t blueOwnTable[kGameRandomTableSize];
  std::memcpy(blueOwnTable, g_gameRandomTable, sizeof blueOwnTable);
  ASSERT_EQ(Receive(FORCE_BLUE), 0) << refusal_;
  EXPECT_EQ(View(FORCE_RED), redSent);
  EXPECT_EQ(std::memcmp(g_gameRandomTable, blueOwnTable, sizeof blueOwnTable), 0)
      << "Blue keeps its own table";
  UnitRecord* tank = g_forces[FORCE_BLUE].units;
  ASSERT_NE(tank->target, nullptr) << "the tank's target is found among the new records";
  EXPECT_EQ(tank->target, g_forces[FORCE_RED].units);
  EXPECT_EQ(g_refState, REFS_POINTERS);
}

TEST_F(PbmTest, RefusedFilesChangeNothing) {
  MakeForces();
  Send(FORCE_BLUE);
  const std::string good = Bytes();
  struct Case {
    const char* what;
    std::function<void()> change;  // on the receiving computer
    int receiver;
    bool answer;
    const char* refusal;  // part of the message, "" for a question answered No
  } cases[] = {
      {"own orders back", [] {}, FORCE_BLUE, true, "same side/force"},
      {"another scenario", [] { std::strcpy(g_scenarioName, "Valley"); }, FORCE_RED, true,
       "Your opponent is using Ridge Line while you are using Valley."},
      {"another map", [] { g_mapNumber = 102; }, FORCE_RED, true,
       "using map 101 while you are using map 102"},
      {"program 406 against 411", [] { g_programVersion = 411; }, FORCE_RED, true,
       "version number conflict"},
      {"another map version", [] { g_mapVersion = 4; }, FORCE_RED, true, "version number conflict"},
      {"orders of another turn, No",
       [] {
         g_turn = 3;
         g_pbmGameId = 0;
       },
       FORCE_RED, false, ""},
      {"another game after turn 1, No",
       [] {
         g_turn = 2;
         g_pbmGameId = 99;
       },
       FORCE_RED, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(good);
    const std::string name = g_scenarioName;
    const int16_t map = int16_t(g_mapNumber), version = g_programVersion,
                  mapVersion = int16_t(g_mapVersion);
    const int16_t turn = g_turn, id = g_pbmGameId;
    c.change();
    UnitRecord* const blueHead = g_forces[FORCE_BLUE].units;
    UnitRecord* const redHead = g_forces[FORCE_RED].units;
    int16_t table[kGameRandomTableSize];
    std::memcpy(table, g_gameRandomTable, sizeof table);
    EXPECT_EQ(Receive(c.receiver, c.answer), 1);
    EXPECT_NE(refusal_.find(c.refusal), std::string::npos) << refusal_;
    EXPECT_EQ(g_forces[FORCE_BLUE].units, blueHead);
    EXPECT_EQ(g_forces[FORCE_RED].units, redHead);
    EXPECT_EQ(std::memcmp(table, g_gameRandomTable, sizeof table), 0);
    EXPECT_EQ(blueTank_->target, redSquad_);
    EXPECT_EQ(g_refState, REFS_POINTERS);
    std::strcpy(g_scenarioName, name.c_str());
    g_mapNumber = map;
    g_programVersion = version;
    g_mapVersion = mapVersion;
    g_turn = turn;
    g_pbmGameId = id;
  }
}

TEST_F(PbmTest, QuestionsAnsweredYesGoOnAndLetterCaseOfTheScenarioIsIgnored) {
  MakeForces();
  g_pbmGameId = 50;
  Send(FORCE_BLUE);
  std::strcpy(g_scenarioName, "RIDGE LINE");
  g_turn = 2;
  g_pbmGameId = 51;
  ASSERT_EQ(Receive(FORCE_RED, true), 0) << refusal_;
  ASSERT_EQ(questions_.size(), 2u);
  EXPECT_NE(questions_[0].find("do not appear to be for this game"), std::string::npos);
  EXPECT_NE(questions_[1].find("for turn 3. Found orders for turn 1 instead"), std::string::npos);
  EXPECT_EQ(g_pbmGameId, 51) << "after turn 1 the id stays";
}

TEST_F(PbmTest, DamagedFilesAreRefusedWithTheGameAsItWas) {
  MakeForces();
  Send(FORCE_BLUE);
  const std::string good = Bytes();
  // A unit image of an unknown type: the first unit of Blue's compressed section cannot be
  // reached byte by byte, so the damage is made in the running game before sending.
  blueTank_->typeId = 777;
  Send(FORCE_BLUE);
  const std::string badUnit = Bytes();
  blueTank_->typeId = 1001;
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"not an orders file", "hello, world"},
      {"cut after the header", good.substr(0, 2 + SITUATION_HEADER_SIZE + 6)},
      {"cut inside the units", good.substr(0, good.size() - 30)},
      {"a unit of no known type", badUnit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(c.bytes);
    UnitRecord* const blueHead = g_forces[FORCE_BLUE].units;
    const std::vector<UnitView> before = View(FORCE_BLUE);
    EXPECT_NE(Receive(FORCE_RED), 0);
    EXPECT_EQ(g_forces[FORCE_BLUE].units, blueHead);
    EXPECT_EQ(View(FORCE_BLUE), before);
    EXPECT_EQ(g_refState, REFS_POINTERS);
  }
}

TEST_F(PbmTest, PreferenceDifferencesNameTheirItemsAndRedFollowsBlue) {
  MakeForces();
  g_perGamePrefs.noEnemyOobReports = 1;  // the word at offset 24: item 9
  Send(FORCE_BLUE);
  g_perGamePrefs.noEnemyOobReports = 0;
  ASSERT_EQ(Receive(FORCE_RED), 0) << refusal_;
  EXPECT_EQ(prefsMessage_,
            "Enemy user preferences do not agree with yours. Item/s  [9] differ. Red preferences "
            "will now be changed to match those of the blue player.");
  EXPECT_EQ(g_perGamePrefs.noEnemyOobReports, 1);
  EXPECT_EQ(g_maxVisualRange,
            (g_perGamePrefs.maxNormalVisibility / 10) * (g_perGamePrefs.maxNormalVisibility / 10));

  // Blue keeps its own.
  Send(FORCE_RED);
  g_perGamePrefs.noEnemyOobReports = 0;
  g_timeLimit = 5;
  ASSERT_EQ(Receive(FORCE_BLUE), 0) << refusal_;
  EXPECT_FALSE(prefsMessage_.empty());
  EXPECT_EQ(g_perGamePrefs.noEnemyOobReports, 0);
  EXPECT_FALSE(timeLimitReset_) << "only Red follows the time limit";
}

TEST_F(PbmTest, ForceBlockFieldsOverlapAsWritten) {
  ForceRecord sent{};
  sent.reserved288 = 9;
  sent.exitPercent = 40;
  sent.exitedValue = 1234;
  sent.unitCounter = 0x1111;
  sent.artilleryCounter = 0x2222;
  sent.forceValue = 0x00053333;
  sent.enemyLossValue = 55;
  sent.lossValue = 66;
  FileHandle file =
      pf::OpenGameFile(pf::GamePath(path_.string()), pf::kFileWrite, pf::FileCreation::kCreate);
  ASSERT_EQ(PbmForceBlockIO(RECORD_WRITE, &sent, file), 0);
  pf::CloseGameFile(file);
  EXPECT_EQ(fs::file_size(path_), 1u + 1 + 2 + 4 + 4 + 4 + 4 + 4 + 2);
  ForceRecord got{};
  got.forceValue = 0x00070000;  // the high half is not carried
  file = pf::OpenGameFile(pf::GamePath(path_.string()), pf::kFileRead, pf::FileCreation::kExisting);
  ASSERT_EQ(PbmForceBlockIO(RECORD_READ, &got, file), 0);
  pf::CloseGameFile(file);
  EXPECT_EQ(got.reserved288, 9);
  EXPECT_EQ(got.exitPercent, 40);
  EXPECT_EQ(got.exitedValue, 1234);
  EXPECT_EQ(got.unitCounter, 0x1111);
  EXPECT_EQ(got.artilleryCounter, 0x2222);
  EXPECT_EQ(got.forceValue, 0x00073333);
  EXPECT_EQ(got.enemyLossValue, 55);
  EXPECT_EQ(got.lossValue, 66);
}

TEST_F(PbmTest, SendChoosesTheFileDrawsTheGameIdOnceAndReseeds) {
  MakeForces();
  g_ownForce = FORCE_BLUE;
  pf::Headless().Reset();
  pf::Headless().PressKey(pf::kVkEscape);
  EXPECT_EQ(SendPbmOrders(8), 1) << "cancelled in the save dialog";
  EXPECT_FALSE(fs::exists(path_));

  g_pbmGameId = -1;
  int16_t before[kGameRandomTableSize];
  std::memcpy(before, g_gameRandomTable, sizeof before);
  pf::Headless().TypeText(pf::GamePath(path_.string()) + "\n");
  ASSERT_EQ(SendPbmOrders(8), 0);
  EXPECT_GE(g_pbmGameId, 0);
  EXPECT_LT(g_pbmGameId, 5000);
  EXPECT_NE(std::memcmp(before, g_gameRandomTable, sizeof before), 0) << "a new table is sent";
  EXPECT_EQ(Bytes().substr(0, 2), std::string("\x94\x13", 2)) << "5012";
  EXPECT_EQ(g_refState, REFS_POINTERS);
  EXPECT_EQ(blueTank_->target, redSquad_);

  // After turn 0 the game id stays; the file is replaced (the dialog asks first).
  const int16_t id = g_pbmGameId;
  g_turn = 1;
  pf::Headless().TypeText(pf::GamePath(path_.string()) + "\n");
  pf::Headless().PressKey(pf::kVkReturn);  // Yes, replace it
  ASSERT_EQ(SendPbmOrders(8), 0);
  EXPECT_EQ(g_pbmGameId, id);
  EXPECT_TRUE(pf::Headless().ScriptExhausted());
}

TEST_F(PbmTest, ReceiveFromTheFileMenu) {
  MakeForces();
  Send(FORCE_BLUE);
  pf::Headless().Reset();
  // Blue's own file back on Blue's computer: the system message box, and nothing taken.
  g_ownForce = FORCE_BLUE;
  UnitRecord* const redHead = g_forces[FORCE_RED].units;
  pf::Headless().TypeText(pf::GamePath(path_.string()) + "\n");
  pf::Headless().PressKey(pf::kVkReturn);
  EXPECT_EQ(ReceivePbmOrders(), 1);
  EXPECT_EQ(g_forces[FORCE_RED].units, redHead);
  // On Red's computer it is taken.
  g_ownForce = FORCE_RED;
  pf::Headless().TypeText(pf::GamePath(path_.string()) + "\n");
  EXPECT_EQ(ReceivePbmOrders(), 0);
  EXPECT_NE(g_forces[FORCE_BLUE].units, blueTank_) << "Blue's units are the received ones";
  EXPECT_TRUE(pf::Headless().ScriptExhausted());
  pf::Headless().PressKey(pf::kVkEscape);
  EXPECT_EQ(ReceivePbmOrders(), 1) << "cancelled";
}

// A send that cannot be written (the disk is full) says so in an alert, which Return answers,
// and leaves the game as it was: no game id drawn, the random table as it was, no file.
TEST_F(PbmTest, AFailedSendSaysWhyAndChangesNothing) {
  MakeForces();
  g_ownForce = FORCE_BLUE;
  g_pbmGameId = -1;
  int16_t table[kGameRandomTableSize];
  std::memcpy(table, g_gameRandomTable, sizeof table);
  const int16_t index = g_gameRandomIndex;
  const int32_t seed = g_gameRandomSeed;
  pf::Headless().Reset();
  pf::Headless().TypeText(pf::GamePath(path_.string()) + "\n");
  pf::Headless().PressKey(pf::kVkReturn);  // the alert
  g_recordWriteBudget = 200;
  EXPECT_NE(SendPbmOrders(8), 0);
  g_recordWriteBudget = -1;
  EXPECT_TRUE(pf::Headless().ScriptExhausted()) << "no alert was shown";
  EXPECT_EQ(g_pbmGameId, -1);
  EXPECT_EQ(std::memcmp(table, g_gameRandomTable, sizeof table), 0);
  EXPECT_EQ(g_gameRandomIndex, index);
  EXPECT_EQ(g_gameRandomSeed, seed);
  EXPECT_FALSE(fs::exists(path_));
  EXPECT_FALSE(fs::exists(path_.string() + ".tmp"));
  EXPECT_EQ(g_refState, REFS_POINTERS);
}

// A cut orders file is refused with an alert that names it; nothing of it is taken.
TEST_F(PbmTest, ACutOrdersFileIsNamedInAnAlert) {
  MakeForces();
  Send(FORCE_BLUE);
  const std::string good = Bytes();
  WriteBytes(good.substr(0, good.size() - 30));
  g_ownForce = FORCE_RED;
  UnitRecord* const blueHead = g_forces[FORCE_BLUE].units;
  pf::Headless().Reset();
  pf::Headless().TypeText(pf::GamePath(path_.string()) + "\n");
  pf::Headless().PressKey(pf::kVkReturn);  // the alert
  EXPECT_NE(ReceivePbmOrders(), 0);
  EXPECT_TRUE(pf::Headless().ScriptExhausted()) << "no alert was shown";
  EXPECT_EQ(g_forces[FORCE_BLUE].units, blueHead);
}

TEST_F(PbmTest, PasswordsLeaveOnlyHashed) {
  MakeForces();
  std::strcpy(g_forces[FORCE_RED].password, "tiger");  // an old file's clear password
  Send(FORCE_BLUE);
  EXPECT_EQ(Bytes().find("tiger"), std::string::npos);
  EXPECT_STREQ(g_forces[FORCE_RED].password, "tiger") << "the running game is not changed";
}

// Where the word after the header lies: 1 in a file without a check sum, 2 with one.
constexpr size_t kFormatAt = 2 + SITUATION_HEADER_SIZE;

// The same orders as an older writer made them: format word 1 and no check sum.
std::string WithoutCheckSum(std::string b) {
  EXPECT_EQ(b[kFormatAt], PBM_FORMAT_CHECKED);
  b[kFormatAt] = char(PBM_FORMAT_PLAIN);
  b.resize(b.size() - 4);
  return b;
}

std::string Patch16(std::string b, size_t at, int16_t v) {
  b[at] = char(v & 0xFF);
  b[at + 1] = char((v >> 8) & 0xFF);
  return b;
}

// Where the compressed section of Blue's units starts (its sizes, then the stream).
size_t UnitSection(const std::string& b, int units = 2) {
  for (size_t at = kFormatAt; at + 8 < b.size(); ++at) {
    int32_t raw = 0;
    std::memcpy(&raw, b.data() + at + 4, 4);
    if (raw == int32_t(units * UNIT_RECORD_SIZE)) return at;
  }
  return 0;
}

// What the receiving game holds of the sender and of the game's shared values.
struct Kept {
  std::vector<UnitView> blue;
  UnitRecord* blueHead;
  std::string table;
  int16_t gameId, timeLimit;
  int32_t blueLoss;
  int entrenchmentMarkers;
  friend bool operator==(const Kept&, const Kept&) = default;
};
Kept KeepGame() {
  return {View(FORCE_BLUE),
          g_forces[FORCE_BLUE].units,
          std::string(reinterpret_cast<const char*>(g_gameRandomTable), sizeof g_gameRandomTable),
          g_pbmGameId,
          g_timeLimit,
          g_forces[FORCE_BLUE].lossValue,
          g_entrenchmentMarkersExist};
}

// Damage anywhere in a file that carries its check sum is found before any value is used; a
// file of an older writer, without the sum, still loads, and the values it carries are held
// to their ranges.
TEST_F(PbmTest, DamagedOrdersAreFoundAndNamedWithTheReason) {
  MakeForces();
  g_forces[FORCE_BLUE].lossValue = 12;
  Place(FORCE_BLUE, 1, 1, 330, 220);  // an entrenchment marker
  g_entrenchmentMarkersExist = 0;
  Send(FORCE_BLUE);
  const std::string good = Bytes();
  ASSERT_EQ(good[kFormatAt], PBM_FORMAT_CHECKED);
  const std::string older = WithoutCheckSum(good);
  const size_t section = UnitSection(older, 3);
  ASSERT_NE(section, 0u);
  struct Case {
    std::string what;
    std::string bytes;
    const char* reason;  // part of the reason; "" for a file that cannot be read to its end
  };
  std::vector<Case> cases;
  {
    std::string b = good;  // 115 bytes changed inside the header
    for (size_t i = 700; i < 815; ++i) b[i] = char((i * 37 + 11) & 0xFF);
    cases.push_back({"115 header bytes changed", b, "does not match the check sum"});
  }
  for (size_t at = 2; at < good.size(); at += 41) {
    std::string b = good;
    b[at] = char(b[at] ^ (1 << (at % 8)));
    cases.push_back({"bit flipped at " + std::to_string(at), b, ""});
  }
  {
    std::string b = good;
    b.back() = char(b.back() ^ 0x10);
    cases.push_back({"check sum flipped", b, "does not match the check sum"});
  }
  cases.push_back({"format word flipped", Patch16(good, kFormatAt, 3), "its format mark is 3"});
  cases.push_back({"a byte more", good + '\0', "does not match the check sum"});
  cases.push_back({"check sum cut", good.substr(0, good.size() - 2), "does not match"});
  cases.push_back({"older: clock hour 0x7FFF", Patch16(older, 2 + 36, 0x7FFF),
                   "the clock hour is 32767 where 0 to 23 is allowed"});
  cases.push_back({"older: own force 0x7FFF", Patch16(older, 2 + 12, 0x7FFF), "the own force"});
  cases.push_back({"older: game mode 0x7FFF", Patch16(older, 2 + 14, 0x7FFF), "the game mode"});
  // After the scenario name: its number, the map number and version, a zero word, the game
  // identifier, the turn, the symbol size, the time limit, the preferences and the table.
  const size_t idAt = older.find(std::string("Ridge Line\0", 11), kFormatAt) + 11 + 8;
  cases.push_back({"older: game identifier 0x7FFF", Patch16(older, idAt, 0x7FFF),
                   "the game identifier is 32767"});
  cases.push_back({"older: a random entry 0x7FFF",
                   Patch16(older, idAt + 8 + PREFS_RECORD_SIZE + 2 * 7, 0x7FFF),
                   "an entry of the random table is 32767"});
  cases.push_back({"older: time limit -2", Patch16(older, idAt + 6, -2), "the time limit is -2"});
  {
    std::string b = older;  // one bit inside the deflate stream of Blue's units
    b[section + 8 + 20] = char(b[section + 8 + 20] ^ 0x04);
    cases.push_back({"older: a bit flipped in the units", b, ""});
  }
  cases.push_back({"older: cut inside the units", older.substr(0, section + 30), ""});
  cases.push_back({"older: cut after the units", older.substr(0, older.size() - 2), ""});

  const Kept before = KeepGame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(c.bytes);
    EXPECT_NE(Receive(FORCE_RED), 0);
    // A flipped magic word is "not an orders file or damaged"; everything else is named damage.
    if (refusal_.empty()) {
      EXPECT_TRUE(damaged_);
      EXPECT_NE(damage_.find(c.reason), std::string::npos) << damage_;
    }
    EXPECT_TRUE(KeepGame() == before);
    EXPECT_EQ(g_refState, REFS_POINTERS);
    EXPECT_EQ(blueTank_->target, redSquad_);
  }

  // Sound files of both kinds are taken.
  WriteBytes(older);
  ASSERT_EQ(Receive(FORCE_RED), 0) << refusal_ << damage_;
  WriteBytes(good);
  ASSERT_EQ(Receive(FORCE_RED), 0) << refusal_ << damage_;
  EXPECT_EQ(g_forces[FORCE_BLUE].lossValue, 12);
  EXPECT_EQ(g_entrenchmentMarkersExist, 1) << "a taken file brings its markers";
  g_entrenchmentMarkersExist = 0;
}

// From the File menu a damaged orders file is named in an alert and nothing of it is taken:
// one whose header was changed and an older writer's file with one bit flipped in a section.
TEST_F(PbmTest, DamagedOrdersFilesAreNamedInAnAlert) {
  MakeForces();
  Send(FORCE_BLUE);
  const std::string good = Bytes();
  std::string header = good;
  for (size_t i = 700; i < 815; ++i) header[i] = char((i * 37 + 11) & 0xFF);
  std::string older = good;
  if (older[kFormatAt] == PBM_FORMAT_CHECKED) older = WithoutCheckSum(older);
  const size_t section = UnitSection(older);
  ASSERT_NE(section, 0u);
  older[section + 8] = char(older[section + 8] ^ 0x01);  // the stream's first byte
  g_ownForce = FORCE_RED;
  const struct {
    std::string bytes;
    const char* says;
  } cases[] = {{header, " is damaged: its content does not match the check sum"},
               {older, " is cut short or damaged; nothing of it was taken."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    WriteBytes(c.bytes);
    const Kept before = KeepGame();
    std::string shown;  // the texts of the windows up when the alert waits for its answer
    pf::Headless().Reset();
    pf::Headless().TypeText(pf::GamePath(path_.string()) + "\n");
    pf::Headless().Call([&] {
      for (pf::Window w : pf::TopLevelWindows()) {
        if (!pf::IsWindowVisible(w)) continue;
        auto* port = reinterpret_cast<PortRecord*>(pf::GetWindowWord(w));
        for (int i = 0; i < 4 && port != nullptr; ++i) {
          if (const DialogItem* item = FindItemByIndex(port, i)) shown += item->text;
        }
      }
    });
    pf::Headless().PressKey(pf::kVkReturn);  // the alert
    EXPECT_NE(ReceivePbmOrders(), 0);
    EXPECT_NE(shown.find("The orders file " + path_.string() + c.says), std::string::npos)
        << shown;
    EXPECT_TRUE(KeepGame() == before);
  }
}

}  // namespace

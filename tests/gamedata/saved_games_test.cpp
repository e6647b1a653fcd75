#include "gamedata/saved_games.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "combat/artillery_missions.h"
#include "gamedata/auto_saves.h"
#include "gamedata/battery_tube.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/le_bytes.h"
#include "gamedata/map_scale.h"
#include "gamedata/passwords.h"
#include "gamedata/record_io.h"
#include "gamedata/rule_hooks.h"
#include "gamedata/scenario_module.h"
#include "network/net_state.h"
#include "orders/artillery_status_row.h"
#include "orders/target_plotting.h"
#include "platform/region.h"
#include "platform/ui/headless.h"
#include "platform/ui/keys.h"
#include "saved_game_builder.h"
#include "scenario_module_builder.h"
#include "setup/seat.h"
#include "shell/force_passwords.h"
#include "tests/platform/modal_in_front.h"
#include "toolbox/texts.h"

namespace saves_test {
namespace {

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class SavedGames : public SavedGameFixture {
 protected:
  void SetUp() override {
    SavedGameFixture::SetUp();
    AnswerAlertsWithReturn();
  }
};

TEST_F(SavedGames, RoundTripKeepsEveryListCompressedAndPlain) {
  for (int16_t compress : {1, 0}) {
    SCOPED_TRACE(compress);
    ResetGame();
    BuildSituation();
    g_compressSaves = compress;
    ASSERT_EQ(SaveNamed("game.kvn"), 0);
    g_compressSaves = 1;
    const std::string before = DumpGame();
    const std::vector<uint8_t> file = ReadBytes(root_ / "game.kvn");
    ASSERT_GE(file.size(), 2u + SITUATION_HEADER_SIZE);
    EXPECT_EQ(GetI16(file.data()), compress ? SAVE_MAGIC_COMPRESSED : SAVE_MAGIC_PLAIN);
    EXPECT_EQ(GetI16(file.data() + file.size() - 2), SECTION_END);

    ResetGame();
    ASSERT_EQ(Load("game.kvn"), 1);
    EXPECT_EQ(DumpGame(), before);
    EXPECT_EQ(g_compressSaves, 1);
    // Links come back as links.
    UnitRecord* first = g_forces[FORCE_BLUE].units;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->target, g_forces[FORCE_RED].units);
    EXPECT_EQ(first->priorityTarget, g_forces[FORCE_RED].units->next);
    EXPECT_EQ(first->group, g_forces[FORCE_BLUE].groups);
    EXPECT_EQ(g_missilesInFlight->firer, first);
    ArtilleryRecord* battery = g_forces[FORCE_BLUE].artillery;
    ASSERT_NE(battery, nullptr);
    ASSERT_NE(battery->unit, nullptr);
    EXPECT_EQ(battery->unit->artilleryRecord, battery);
    EXPECT_STREQ(g_forces[FORCE_BLUE].name, "Blue Team");
  }
}

// The High Priority mark is a unit's own setting: a load keeps it on a unit that has no priority
// target, as on one whose target is found again.
TEST_F(SavedGames, TheHighPriorityMarkSurvivesALoadWithOrWithoutAPriorityTarget) {
  BuildSituation();
  UnitRecord* withTarget = g_forces[FORCE_BLUE].units;
  UnitRecord* without = withTarget->next;
  ASSERT_NE(withTarget->priorityTarget, nullptr);
  ASSERT_NE(without, nullptr);
  without->priorityTarget = nullptr;
  without->flags2 |= FLAGS2_PRIORITY_TARGET;
  ASSERT_EQ(SaveNamed("game.kvn"), 0);
  ResetGame();
  ASSERT_EQ(Load("game.kvn"), 1);
  withTarget = g_forces[FORCE_BLUE].units;
  without = withTarget->next;
  EXPECT_NE(withTarget->priorityTarget, nullptr);
  EXPECT_NE(withTarget->flags2 & FLAGS2_PRIORITY_TARGET, 0);
  EXPECT_EQ(without->priorityTarget, nullptr);
  EXPECT_NE(without->flags2 & FLAGS2_PRIORITY_TARGET, 0);
}

TEST_F(SavedGames, SaveChangesTheRunningGameByDesign) {
  BuildSituation();
  UnitRecord* waiting = Place(FORCE_BLUE, 1001, 1, 300, 300, UNIT_AWAITING_SETUP);
  g_forces[FORCE_BLUE].units->flags1 |= FLAGS1_SELECTED;
  ASSERT_EQ(SaveNamed("game.kvn"), 0);
  EXPECT_EQ(waiting->state, UNIT_ON_MAP);
  EXPECT_EQ(g_forces[FORCE_BLUE].units->flags1 & FLAGS1_SELECTED, 0);
  EXPECT_EQ(g_refState, REFS_POINTERS);
}

// Offsets of the sections in a plain save, for cutting it.
TEST_F(SavedGames, DamagedFilesAreRefusedAndChangeNothing) {
  BuildSituation();
  ASSERT_EQ(SaveNamed("good.kvn"), 0);
  g_compressSaves = 0;
  ASSERT_EQ(SaveNamed("plain.kvn"), 0);
  g_compressSaves = 1;
  const std::vector<uint8_t> good = ReadBytes(root_ / "good.kvn");
  const std::vector<uint8_t> plain = ReadBytes(root_ / "plain.kvn");
  const size_t afterHeader = 2 + SITUATION_HEADER_SIZE;
  // The first section (Blue's units) starts after the strings block and the symbol-size short.
  const size_t stringsSize = 360 + 9 + 9 + 8 + 1 + 9 + 2 + 1 + 4 + 300;  // names: 9 + 8 + 8 chars
  (void)stringsSize;

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int message;
  };
  std::vector<Case> cases;
  auto cut = [](std::vector<uint8_t> b, size_t n) {
    b.resize(n);
    return b;
  };
  auto patch16 = [](std::vector<uint8_t> b, size_t at, int16_t v) {
    PutI16(b.data() + at, v);
    return b;
  };
  auto patch32 = [](std::vector<uint8_t> b, size_t at, int32_t v) {
    PutI32(b.data() + at, v);
    return b;
  };
  cases.push_back({"empty file", {}, 11046});
  cases.push_back({"magic 5003", patch16(good, 0, 5003), 11046});
  cases.push_back({"header cut", cut(good, 100), 5618});
  cases.push_back({"version 399", patch16(good, 2 + 8, 399), 6545});
  cases.push_back({"version 416", patch16(good, 2 + 8, 416), 6545});
  cases.push_back({"strings cut", cut(good, afterHeader + 200), 5618});
  for (size_t n = afterHeader + 400; n < good.size(); n += (good.size() - afterHeader) / 9) {
    cases.push_back({"compressed cut", cut(good, n), 5618});
  }
  cases.push_back({"no end marker", cut(good, good.size() - 2), 5618});
  for (size_t n = afterHeader + 400; n < plain.size(); n += (plain.size() - afterHeader) / 9) {
    cases.push_back({"plain cut", cut(plain, n), 5618});
  }
  // Blue's unit section: compressed size and raw size right after the symbol-size short.
  size_t section = 0;
  for (size_t at = afterHeader; at + 8 < good.size(); ++at) {
    if (GetI32(good.data() + at + 4) == int32_t(4 * UNIT_RECORD_SIZE)) {
      section = at;
      break;
    }
  }
  ASSERT_NE(section, 0u);
  cases.push_back({"raw size not whole records", patch32(good, section + 4, 4 * 832 + 1), 5618});
  cases.push_back({"raw size huge", patch32(good, section + 4, 0x7FFFFFF0), 5618});
  cases.push_back({"compressed size negative", patch32(good, section, -5), 5618});
  cases.push_back({"compressed size past the end", patch32(good, section, 1 << 30), 5618});
  {
    std::vector<uint8_t> bad = good;
    bad[section + 8] ^= 0xFF;  // the zlib header
    bad[section + 9] ^= 0xFF;
    cases.push_back({"bad zlib stream", bad, 5618});
  }
  {
    std::vector<uint8_t> bad = good;
    bad[section + 20] ^= 0x55;  // inside the deflate data
    bad[section + 21] ^= 0x55;
    cases.push_back({"corrupt deflate data", bad, 5618});
  }

  const std::string before = DumpGame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(root_ / "bad.kvn", c.bytes);
    EXPECT_EQ(Load("bad.kvn"), 0);
    EXPECT_EQ(g_savedGameMessage, c.message);
    EXPECT_EQ(DumpGame(), before);
    EXPECT_EQ(g_compressSaves, 1);
    EXPECT_EQ(g_refState, REFS_POINTERS);
    EXPECT_EQ(g_forces[FORCE_BLUE].units->target, g_forces[FORCE_RED].units);
  }
}

TEST_F(SavedGames, DeploymentAreaCountAboveTenIsDamage) {
  BuildSituation();
  g_compressSaves = 0;
  ASSERT_EQ(SaveNamed("plain.kvn"), 0);
  g_compressSaves = 1;
  std::vector<uint8_t> bytes = ReadBytes(root_ / "plain.kvn");
  // Tail: Blue's count 2 and its two areas, seven more counts, four plot shorts, end marker.
  const size_t tail = 2 * 9 + 16 + 8 + 2;
  const size_t blueCount = bytes.size() - tail + 2;
  ASSERT_EQ(GetI16(bytes.data() + blueCount), 2);
  PutI16(bytes.data() + blueCount, 11);
  WriteBytes(root_ / "bad.kvn", bytes);
  EXPECT_EQ(Load("bad.kvn"), 0);
}

// A group's name field of 66 characters or a unit's item name field of 16 without its end (a
// file no game writes) is taken as its first 65 or 15: the windows that show the names read them
// up to their end.
TEST_F(SavedGames, NameFieldsWithoutTheirEndAreCutShort) {
  BuildSituation();
  for (const bool compressed : {true, false}) {
    SCOPED_TRACE(compressed ? "compressed" : "plain");
    TaskGroup* group = g_forces[FORCE_BLUE].groups;
    std::memset(group->name, 'N', sizeof group->name);
    UnitRecord* unit = g_forces[FORCE_RED].units;
    std::memset(unit->itemName, 'I', sizeof unit->itemName);
    g_compressSaves = compressed ? 1 : 0;
    ASSERT_EQ(SaveNamed("long.kvn"), 0);
    g_compressSaves = 1;
    EXPECT_EQ(Load("long.kvn"), 1);
    ASSERT_NE(g_forces[FORCE_BLUE].groups, nullptr);
    EXPECT_EQ(std::string(g_forces[FORCE_BLUE].groups->name), std::string(65, 'N'));
    ASSERT_NE(g_forces[FORCE_RED].units, nullptr);
    EXPECT_EQ(std::string(g_forces[FORCE_RED].units->itemName), std::string(15, 'I'));
  }
}

TEST_F(SavedGames, MissingScenarioIsRefusedAndChangesNothing) {
  BuildSituation();
  ASSERT_EQ(SaveNamed("game.kvn"), 0);
  fs::remove(root_ / "Hill 112.sce");
  const std::string before = DumpGame();
  // Asked where the scenario is, the player cancels and then gives up.
  pf::Headless().Reset();
  pf::Headless().PressKey(pf::kVkEscape);
  pf::Headless().PressKey(pf::kVkReturn);
  pf::Headless().PressKey(pf::kVkReturn);  // the alert that the scenario cannot be loaded
  EXPECT_EQ(Load("game.kvn"), 0);
  EXPECT_EQ(g_savedGameMessage, 15029);
  EXPECT_EQ(DumpGame(), before);
  EXPECT_TRUE(pf::Headless().ScriptExhausted());
}

// Asked where the scenario is, the player cancels: "quit the program?" Yes quits as File > Quit
// does (with the save question while a game is under way), No asks again; the load changes
// nothing either way.
TEST_F(SavedGames, QuittingWhileTheScenarioIsLookedForQuitsAndLosesNothing) {
  BuildSituation();
  ASSERT_EQ(SaveNamed("game.kvn"), 0);
  fs::remove(root_ / "Hill 112.sce");
  const std::string before = DumpGame();
  const std::string kWhere = "Where is the file: Hill 112.sce";
  const std::string kQuit =
      "The program can not use your last response. Do you want to quit the program?";
  const std::string kSave = "Game details have changed since your last save.";
  const std::string kNoScenario = "Unable to load the scenario file.";
  pf::HeadlessBackend& script = pf::Headless();
  // Each step, when the script gets there: what the windows show, then a click on the front
  // dialog's item with the text (Escape, for Cancel in the open dialog, when none is named);
  // the next step follows that input.
  std::vector<std::string> shown;
  std::function<void(const std::vector<std::pair<std::string, std::string>>*, std::size_t)> step =
      [&](const std::vector<std::pair<std::string, std::string>>* steps, std::size_t i) {
        if (i == steps->size()) return;
        script.Call([&, steps, i] {
          shown.push_back(ShownWindows());
          const std::string& item = (*steps)[i].second;
          if (item.empty()) {
            script.PressKey(pf::kVkEscape);
          } else {
            const pf::Rect r = modal_test::DialogItemOnScreen(
                pf::TopLevelWindows().front(),
                [&item](const DialogItem& d) { return d.text == item; });
            ASSERT_FALSE(r.Empty()) << "no \"" << item << "\" in" << shown.back();
            script.Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
          }
          step(steps, i + 1);
        });
      };
  struct Case {
    const char* what;
    bool gameUnderWay;  // an orders phase with unsaved changes
    std::vector<std::pair<std::string, std::string>> steps;  // the text shown, the answer
    int quits;
  } cases[] = {
      {"Cancel, Yes", false, {{kWhere, ""}, {kQuit, "Yes"}, {kNoScenario, "OK"}}, 1},
      {"Cancel, No, Cancel, Yes",
       false,
       {{kWhere, ""}, {kQuit, "No"}, {kWhere, ""}, {kQuit, "Yes"}, {kNoScenario, "OK"}},
       1},
      {"a game under way: Yes, Don't Save",
       true,
       {{kWhere, ""}, {kQuit, "Yes"}, {kSave, "Don't Save"}, {kNoScenario, "OK"}},
       1},
      {"a game under way: Yes, then Cancel in the save question",
       true,
       {{kWhere, ""}, {kQuit, "Yes"}, {kSave, "Cancel"}, {kNoScenario, "OK"}},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    script.Reset();
    shown.clear();
    g_quitRequested = 0;
    g_ordersPhaseRunning = c.gameUnderWay ? 1 : 0;
    g_unsavedChanges = c.gameUnderWay ? 1 : 0;
    step(&c.steps, 0);
    EXPECT_EQ(Load("game.kvn"), 0);
    EXPECT_TRUE(script.ScriptExhausted());
    ASSERT_EQ(shown.size(), c.steps.size());
    for (std::size_t i = 0; i < shown.size(); ++i)
      EXPECT_NE(shown[i].find(c.steps[i].first), std::string::npos)
          << "step " << i << " showed:" << shown[i];
    EXPECT_EQ(g_quitRequested != 0, c.quits == 1);
    EXPECT_EQ(DumpGame(), before);
  }
  g_quitRequested = 0;
  g_ordersPhaseRunning = 0;
}

TEST_F(SavedGames, MissingScenarioIsPickedByHandWithTheRightName) {
  BuildSituation();
  ASSERT_EQ(SaveNamed("game.kvn"), 0);
  fs::create_directories(root_ / "moved");
  fs::rename(root_ / "Hill 112.sce", root_ / "moved" / "Hill 112.sce");
  fs::copy_file(root_ / "moved" / "Hill 112.sce", root_ / "moved" / "Other.sce");
  ResetGame();
  pf::Headless().Reset();
  const std::string moved = pf::GamePath((root_ / "moved").string()) + "\\";
  pf::Headless().TypeText(moved + "Other.sce\n");  // another name: the message window
  pf::Headless().PressKey(pf::kVkReturn);
  pf::Headless().PressKey(pf::kVkEscape);        // cancelled: "quit?" ...
  pf::Headless().Click(336 + 354 - 95, 331 + 88);  // ... No: asked again
  pf::Headless().TypeText(moved + "HILL 112.sce\n");
  EXPECT_EQ(Load("game.kvn"), 1);
  EXPECT_TRUE(pf::Headless().ScriptExhausted());
}

TEST_F(SavedGames, ScenarioFoundInItsOwnFolderBelowBattles) {
  BuildSituation();
  ASSERT_EQ(SaveNamed("game.kvn"), 0);
  fs::create_directories(root_ / "_Battles" / "_US" / "Hill 1");
  fs::rename(root_ / "Hill 112.sce", root_ / "_Battles" / "_US" / "Hill 1" / "Hill 112.sce");
  ResetGame();
  EXPECT_EQ(Load("game.kvn"), 1);
}

TEST_F(SavedGames, FailedWriteKeepsTheOldFile) {
  BuildSituation();
  ASSERT_EQ(SaveNamed("game.kvn"), 0);
  fs::copy_file(root_ / "game.kvn", root_ / "SavedGameLowMemory.kvn");
  const std::vector<uint8_t> old = ReadBytes(root_ / "SavedGameLowMemory.kvn");

  // The disk fills up half way.
  g_recordWriteBudget = 3000;
  EXPECT_NE(SaveGame(SAVE_LOW_MEMORY), 0);
  g_recordWriteBudget = -1;
  EXPECT_EQ(ReadBytes(root_ / "SavedGameLowMemory.kvn"), old);
  EXPECT_FALSE(fs::exists(root_ / "SavedGameLowMemory.kvn.tmp"));
  EXPECT_EQ(g_refState, REFS_POINTERS);

  // No file can be made where the save goes: a folder stands in the temporary file's place.
  fs::create_directories(root_ / "SavedGameLowMemory.kvn.tmp");
  EXPECT_EQ(SaveGame(SAVE_LOW_MEMORY), 1);
  EXPECT_EQ(g_savedGameMessage, 15030);
  EXPECT_EQ(ReadBytes(root_ / "SavedGameLowMemory.kvn"), old);
}

TEST_F(SavedGames, AutomaticSaveNames) {
  pf::LocalDateTime when{};
  when.year = 2026;
  when.month = 3;
  when.day = 14;
  when.hour = 9;
  when.minute = 5;
  char name[260];
  ASSERT_TRUE(AutoSaveNameAt(AUTOSAVE_ALL_TURNS, 11, when, name, sizeof name));
  EXPECT_STREQ(name, "Auto Saves\\AutoSave0012 260314_0905.kvn");
  ASSERT_TRUE(AutoSaveNameAt(AUTOSAVE_ALL_TURNS, 0, when, name, sizeof name));
  EXPECT_STREQ(name, "Auto Saves\\AutoSave0001 260314_0905.kvn");
  ASSERT_TRUE(AutoSaveNameAt(AUTOSAVE_LAST_TURN, 11, when, name, sizeof name));
  EXPECT_STREQ(name, "Auto Saves\\AutoSave.kvn");
  EXPECT_FALSE(AutoSaveNameAt(0, 11, when, name, sizeof name));
  when.year = 1999;
  when.month = 1;
  when.day = 1;
  when.hour = 0;
  ASSERT_TRUE(AutoSaveNameAt(AUTOSAVE_ALL_TURNS, 0, when, name, sizeof name));
  EXPECT_STREQ(name, "Auto Saves\\AutoSave0001 990101_0005.kvn");
}

TEST_F(SavedGames, AutomaticSavesInBothModes) {
  BuildSituation();
  g_autoSaveMode = AUTOSAVE_LAST_TURN;
  ASSERT_EQ(SaveGame(SAVE_AUTOMATIC), 0);
  g_turn = 5;
  ASSERT_EQ(SaveGame(SAVE_AUTOMATIC), 0);
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(root_ / "Auto Saves")) files.push_back(e.path());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].filename(), "AutoSave.kvn");

  g_autoSaveMode = AUTOSAVE_ALL_TURNS;
  ASSERT_EQ(SaveGame(SAVE_AUTOMATIC), 0);
  g_turn = 6;
  ASSERT_EQ(SaveGame(SAVE_AUTOMATIC), 0);
  files.clear();
  for (const auto& e : fs::directory_iterator(root_ / "Auto Saves")) files.push_back(e.path());
  ASSERT_EQ(files.size(), 3u);
  int perTurn = 0;
  for (const fs::path& p : files) {
    const std::string n = p.filename().string();
    if (n.rfind("AutoSave0006 ", 0) == 0 || n.rfind("AutoSave0007 ", 0) == 0) ++perTurn;
  }
  EXPECT_EQ(perTurn, 2);

  g_autoSaveMode = 0;
  EXPECT_EQ(SaveGame(SAVE_AUTOMATIC), 1);
}

TEST_F(SavedGames, RefusedWhileReplayingOrOnATeamsClient) {
  BuildSituation();
  g_replayState = 2;
  EXPECT_EQ(SaveGame(SAVE_LOW_MEMORY), 1);
  g_replayState = 0;
  g_gameMode = MODE_TEAMS_NETWORK;
  g_isHost = 0;
  EXPECT_EQ(SaveGame(SAVE_LOW_MEMORY), 1);
  EXPECT_FALSE(fs::exists(root_ / "SavedGameLowMemory.kvn"));
}

// Writes a file whose Blue password field holds `clear` in the clear and version `version`.
void StorePasswordInClear(const fs::path& path, const char* clear, int16_t version) {
  std::vector<uint8_t> bytes = ReadBytes(path);
  const size_t field = 2 + 152 + FORCE_RECORD_SIZE * FORCE_BLUE + 120;
  std::memset(bytes.data() + field, 0, 16);
  std::memcpy(bytes.data() + field, clear, std::strlen(clear));
  PutI16(bytes.data() + 2 + 8, version);
  WriteBytes(path, bytes);
}

TEST_F(SavedGames, PasswordsHashedOnSaveAndClearOnesStillCheck) {
  BuildSituation();
  SetForcePassword(g_forces[FORCE_BLUE].password, "Eagle");
  ASSERT_EQ(SaveNamed("game.kvn"), 0);
  std::vector<uint8_t> bytes = ReadBytes(root_ / "game.kvn");
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_EQ(text.find("Eagle"), std::string::npos);
  EXPECT_EQ(text.find("EAGLE"), std::string::npos);

  // A file that keeps the password in the clear, loaded in a mode the game was not saved in.
  StorePasswordInClear(root_ / "game.kvn", "Eagle", 406);
  ResetGame();
  g_gameMode = MODE_SOLITAIRE;
  std::memset(g_enteredPasswords, 0, sizeof g_enteredPasswords);
  // The password prompt (280 x 81, centred): a wrong entry, then No to trying again.
  pf::Headless().ClearScript();
  pf::Headless().TypeText("crow");
  pf::Headless().Click(373 + 245, 344 + 61);
  pf::Headless().Click(336 + 259, 331 + 88);
  for (int i = 0; i < 64; ++i) pf::Headless().PressKey(pf::kVkReturn);
  EXPECT_EQ(Load("game.kvn"), 0);
  EXPECT_EQ(g_savedGameMessage, 5729);
  // The right password, in other letter case, typed at the prompt.
  pf::Headless().ClearScript();
  pf::Headless().TypeText("eAGLE");
  pf::Headless().Click(373 + 245, 344 + 61);
  for (int i = 0; i < 64; ++i) pf::Headless().PressKey(pf::kVkReturn);
  EXPECT_EQ(Load("game.kvn"), 1);
  ResetGame();
  g_gameMode = MODE_SOLITAIRE;
  std::strcpy(g_enteredPasswords[FORCE_BLUE], "eagle");
  EXPECT_EQ(Load("game.kvn"), 1);

  // Below version 403 the passwords are dropped.
  ASSERT_EQ(SaveNamed("old.kvn"), 0);
  StorePasswordInClear(root_ / "old.kvn", "Eagle", 402);
  ResetGame();
  g_gameMode = MODE_SOLITAIRE;
  std::memset(g_enteredPasswords, 0, sizeof g_enteredPasswords);
  EXPECT_EQ(Load("old.kvn"), 1);
  EXPECT_FALSE(PasswordIsSet(g_forces[FORCE_BLUE].password));
  std::memset(g_enteredPasswords, 0, sizeof g_enteredPasswords);
}

TEST_F(SavedGames, LoadSettlesSeatsAndOldFlags) {
  BuildSituation();
  g_gameMode = MODE_SOLITAIRE;
  g_fogChosenForces = 0x3;
  for (UnitRecord* u = g_forces[FORCE_BLUE].units; u != nullptr; u = u->next) u->flags4 = 0xF800;
  ASSERT_EQ(SaveNamed("game.kvn"), 0);
  StorePasswordInClear(root_ / "game.kvn", "", 404);
  ResetGame();
  g_gameMode = MODE_SOLITAIRE;
  ASSERT_EQ(Load("game.kvn"), 1);
  EXPECT_EQ(g_ownForce, FORCE_BLUE);
  EXPECT_EQ(g_orderingForce, FORCE_BLUE);
  EXPECT_EQ(g_fogForces, 0x2);
  // Red is under fog and Blue spotted nothing: Red's units are hidden.
  EXPECT_EQ(g_forces[FORCE_RED].units->flags2 & FLAGS2_VISIBLE, 0);
  EXPECT_NE(g_forces[FORCE_BLUE].units->flags2 & FLAGS2_VISIBLE, 0);
  // Written before version 405: flags4 bits 11..15 come from the type's typeFlags6 bits 3..7.
  for (UnitRecord* u = g_forces[FORCE_BLUE].units; u != nullptr; u = u->next) {
    const UnitTypeRecord* type = UnitTypeOf(u->typeId);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(u->flags4 & 0xF800, (type->typeFlags6 & 0x00F8) << 8);
  }
}

// A loaded game marks a set-up pending only for a side that sets up on this computer. By mail and
// in a two-player network game the other side sets up on its own computer: what this one holds
// of it (its follow-on groups, its units before its orders file came) never shows that side's
// set-up as done, and must not bring the start sequence back with its password question.
TEST_F(SavedGames, ASetUpIsPendingOnlyForASideThatSetsUpOnThisComputer) {
  struct Game {
    const char* name;
    bool blueUnitWaits;
    bool blueGroupWaits;
    bool redUnitWaits;
    bool redGroupWaits;
  };
  const Game games[] = {{"blue.kvn", true, false, false, false},
                        {"red.kvn", false, false, false, true},
                        {"both.kvn", false, true, true, false}};
  for (const Game& game : games) {
    ResetGame();
    BuildSituation();
    g_forces[FORCE_BLUE].units->state = game.blueUnitWaits ? UNIT_AWAITING_SETUP : UNIT_ON_MAP;
    g_forces[FORCE_RED].units->state = game.redUnitWaits ? UNIT_AWAITING_SETUP : UNIT_ON_MAP;
    TaskGroup* blue = g_forces[FORCE_BLUE].groups;
    blue->taskValue4 = 7;  // enters from the west
    if (game.blueGroupWaits) blue->flags |= GROUP_TASK_VALUE4_SET;
    TaskGroup* red = AppendNew(g_forces[FORCE_RED].groups);
    red->groupKey = 8;
    red->taskValue4 = 3;  // from the east
    if (game.redGroupWaits) red->flags |= GROUP_TASK_VALUE4_SET;
    // Saved during the set-up of the sides whose units wait: they keep waiting in the file.
    g_setupToComeForces = uint16_t((game.blueUnitWaits ? g_forceBits[FORCE_BLUE] : 0) |
                                   (game.redUnitWaits ? g_forceBits[FORCE_RED] : 0));
    ASSERT_EQ(SaveNamed(game.name), 0);
  }
  g_setupToComeForces = 0;

  struct Seat {
    const char* seat;
    int16_t mode;
    int16_t ownForce;
    uint8_t pin;
    int16_t isClient;
    int16_t umpireSeat;
    int pending[3];  // for blue.kvn, red.kvn, both.kvn
  };
  const int16_t twoPlayer = MODE_NETWORK | MODE_TWO_PLAYER_NETWORK;
  const int16_t teams = MODE_NETWORK | MODE_TEAMS_NETWORK;
  const Seat seats[] = {
      {"solitaire", MODE_SOLITAIRE, FORCE_BLUE, 0, 0, 0, {1, 2, 1}},
      {"hot seat", MODE_HOT_SEAT, 0, 0, 0, 0, {1, 2, 1}},
      {"by mail, Blue", MODE_PBM, FORCE_BLUE, 0, 0, 0, {1, 0, 1}},
      {"by mail, Red", MODE_PBM, FORCE_RED, 0, 0, 0, {0, 2, 2}},
      {"network, Blue", twoPlayer, FORCE_BLUE, 1, 0, 0, {1, 0, 1}},
      {"network, Red", twoPlayer, FORCE_RED, 2, 0, 0, {0, 2, 2}},
      {"network, observer", twoPlayer, 0, PIN_OBSERVER_SEAT, 1, 0, {0, 0, 0}},
      {"teams, umpire", teams, 0, 0, 0, 1, {1, 2, 1}},
      {"teams, observer", teams, 0, PIN_OBSERVER_SEAT, 1, 0, {0, 0, 0}},
  };
  for (const Seat& seat : seats) {
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(std::string(seat.seat) + " loads " + games[i].name);
      ResetGame();
      g_gameMode = seat.mode;
      g_ownForce = seat.ownForce;
      g_ownPin = seat.pin;
      g_isClient = seat.isClient;
      g_isHost = seat.isClient != 0 ? 0 : int16_t((seat.mode & MODE_NETWORK) != 0);
      g_umpireSeat = seat.umpireSeat;
      g_computerOpponent = int16_t((seat.mode & MODE_SOLITAIRE) != 0);
      g_computerForce = FORCE_RED;
      g_setupPendingForce = 99;
      ASSERT_EQ(Load(games[i].name), 1);
      EXPECT_EQ(g_setupPendingForce, seat.pending[i]);
    }
  }
  g_ownPin = 0;
  g_isClient = 0;
  g_isHost = 0;
  g_umpireSeat = 0;
  g_umpireTools = 0;
  g_ignoreSetupLimits = 0;
  g_computerOpponent = 0;
  g_computerForce = 0;
}

TEST_F(SavedGames, TaskGroupRoutesAreStoredAsIdsAndEndMarker) {
  BuildSituation();
  g_compressSaves = 0;
  ASSERT_EQ(SaveNamed("plain.kvn"), 0);
  g_compressSaves = 1;
  const std::vector<uint8_t> bytes = ReadBytes(root_ / "plain.kvn");
  uint8_t group[TASK_GROUP_SIZE];
  EncodeTaskGroup(*g_forces[FORCE_BLUE].groups, group);
  auto at = std::search(bytes.begin(), bytes.end(), group + 46, group + 112);
  ASSERT_NE(at, bytes.end());
  const size_t start = size_t(at - bytes.begin()) - 46;
  EXPECT_EQ(GetI16(bytes.data() + start + 112), 3);
  EXPECT_EQ(GetI16(bytes.data() + start + 114), 7);
  EXPECT_EQ(GetI16(bytes.data() + start + 116), SECTION_END);
  // The group without routes follows at once.
  EXPECT_EQ(GetI16(bytes.data() + start + 118 + 24), 6);
  EXPECT_EQ(std::memcmp(bytes.data() + start, group, TASK_GROUP_SIZE), 0);
}

TEST_F(SavedGames, CheckSavedGameFileLeavesTheGameAsItWas) {
  BuildSituation();
  ASSERT_EQ(SaveNamed("game.kvn"), 0);
  const std::string before = DumpGame();
  EXPECT_EQ(CheckSavedGameFile(Spec("game.kvn")), 1);
  EXPECT_EQ(DumpGame(), before);
  WriteBytes(root_ / "bad.kvn", {0x8C, 0x13});
  EXPECT_EQ(CheckSavedGameFile(Spec("bad.kvn")), 0);
  EXPECT_EQ(DumpGame(), before);
}

// A game saved before the indirect-fire types carried their tube in the first slot: its M1064
// holds its machine gun there and no tube rounds. Loaded, the battery marks new targets within
// its key's tube ('ATUB', 200 to 7,200 m), not the machine gun's 1,800 m; it shows no salvo
// count, and its salvos spend none of the machine gun's rounds, as before. A new M1064 fires by
// the tube in its first slot.
TEST_F(SavedGames, ABatterySavedWithTheOldSlotsFiresByItsKeysTube) {
  BuildSituation();
  UnitRecord* saved = Place(FORCE_BLUE, 1008, 2, 300, 300);
  ASSERT_NE(saved, nullptr);
  constexpr int kHeavyMachineGun = 1006 - 1000;
  for (int s = 0; s < WEAPON_SLOTS; ++s) saved->weaponSlots[s] = 0, saved->ammunition[s] = 0;
  saved->weaponSlots[0] = kHeavyMachineGun;
  saved->ammunition[0] = 600 * 2;
  saved->weaponEngagementRange = g_weapons[kHeavyMachineGun].maxRangeSq;
  saved->maxEngagementRange = saved->engagementRange = saved->weaponEngagementRange;
  const std::uint32_t id = saved->unitId;
  ASSERT_EQ(SaveNamed("old.kvn"), 0);
  ResetGame();
  ASSERT_EQ(Load("old.kvn"), 1);
  UnitRecord* u = nullptr;
  for (UnitRecord* x = g_forces[FORCE_BLUE].units; x != nullptr; x = x->next)
    if (x->unitId == id) u = x;
  ASSERT_NE(u, nullptr);
  ASSERT_EQ(u->weaponSlots[0], kHeavyMachineGun) << "a saved unit keeps its own slots";
  ArtilleryRecord* r = u->artilleryRecord;
  ASSERT_NE(r, nullptr);
  const BatteryTube tube = TubeOfBattery(*r);
  const int unitsPerKm = 1000 / g_metersPerUnit;
  EXPECT_EQ(tube.minRangeSq, (unitsPerKm / 5) * (unitsPerKm / 5));
  EXPECT_EQ(tube.reachSq, 7.2 * unitsPerKm * 7.2 * unitsPerKm);
  EXPECT_EQ(tube.slot, -1);
  EXPECT_EQ(BatteryRounds(*r), nullptr);
  char row[256] = {};
  FormatArtilleryStatusRow(0, r, row);
  EXPECT_STREQ(row, "Idle. Salvos x ?");
  const auto at = [&](int metres) {
    return PackedPoint{u->position.v, std::int16_t(u->position.h + metres / g_metersPerUnit)};
  };
  EXPECT_EQ(StartPlayerFireMission(ARTY_HE, at(7300), r), 0) << "beyond the tube";
  EXPECT_EQ(StartPlayerFireMission(ARTY_HE, at(7000), r), 1) << "beyond the machine gun";
  ExpendSalvo(FORCE_BLUE, r);
  EXPECT_EQ(u->ammunition[0], 600 * 2);
  EXPECT_EQ(r->active, 1);
  EndArtilleryMission(r);

  UnitRecord* fresh = Place(FORCE_BLUE, 1008, 2, 300, 300);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(TubeOfBattery(*fresh->artilleryRecord).slot, 0);
  FormatArtilleryStatusRow(0, fresh->artilleryRecord, row);
  EXPECT_STREQ(row, "Idle. Salvos x 20");
}

// Alerts the loaders and writers raise, kept instead of shown.
class RecordingAlerts : public CombatPresenter {
 public:
  std::vector<std::string> alerts;
  std::vector<int> sounds;
  std::vector<std::string> cursors;
  void ShowAlert(int, int, int, int, int sound, int base, int offset, const char* text) override {
    char shown[kMaxTextLength + 1];
    AlertText(shown, base, offset, text);
    alerts.push_back(shown);
    sounds.push_back(sound);
  }
  void SetWaitCursor() override { cursors.push_back("wait"); }
  void RestoreCursor() override { cursors.push_back("restored"); }
};

class SavedGameAlerts : public SavedGames {
 protected:
  void SetUp() override {
    SavedGames::SetUp();
    kept_ = g_combatPresenter;
    g_combatPresenter = &recorded_;
  }
  void TearDown() override {
    g_combatPresenter = kept_;
    SavedGames::TearDown();
  }
  bool Said(const std::string& a, const std::string& b) const {
    for (const std::string& text : recorded_.alerts) {
      if (text.find(a) != std::string::npos && text.find(b) != std::string::npos) return true;
    }
    return false;
  }
  RecordingAlerts recorded_;
  CombatPresenter* kept_ = nullptr;
};

// Every failed save says why, and a save that had to go elsewhere says where it went.
TEST_F(SavedGameAlerts, FailedSavesSayWhyAndMovedSavesSayWhere) {
  BuildSituation();
  ASSERT_EQ(SaveGame(SAVE_LOW_MEMORY), 0);
  EXPECT_TRUE(recorded_.alerts.empty());
  const std::vector<uint8_t> old = ReadBytes(root_ / "SavedGameLowMemory.kvn");

  // The disk fills up half way: the old file stays and the alert names the file.
  g_recordWriteBudget = 3000;
  EXPECT_NE(SaveGame(SAVE_LOW_MEMORY), 0);
  g_recordWriteBudget = -1;
  EXPECT_EQ(ReadBytes(root_ / "SavedGameLowMemory.kvn"), old);
  ASSERT_EQ(recorded_.alerts.size(), 1u);
  EXPECT_TRUE(Said("could not be saved", (root_ / "SavedGameLowMemory.kvn").string()))
      << recorded_.alerts.back();

  // Save As into a folder that takes no file (its temporary file's place is taken): the game
  // goes to the program folder, and the player is told so.
  fs::create_directories(root_ / "Elsewhere" / "mine.kvn.tmp");
  pf::Headless().ClearScript();
  pf::Headless().TypeText(pf::GamePath((root_ / "Elsewhere" / "mine.kvn").string()) + "\n");
  EXPECT_EQ(SaveGame(SAVE_ASK_NAME), 0);
  EXPECT_TRUE(fs::exists(root_ / "mine.kvn"));
  EXPECT_FALSE(fs::exists(root_ / "Elsewhere" / "mine.kvn"));
  ASSERT_EQ(recorded_.alerts.size(), 2u);
  EXPECT_TRUE(Said((root_ / "Elsewhere").string(), (root_ / "mine.kvn").string()))
      << recorded_.alerts.back();
}

// A saved game that cannot be opened at all is named with the reason; the game stays.
TEST_F(SavedGameAlerts, UnopenableSavedGamesAreNamedWithTheReason) {
  BuildSituation();
  const std::string before = DumpGame();
  fs::create_directories(root_ / "folder.kvn");
  ASSERT_EQ(::mkfifo((root_ / "pipe.kvn").c_str(), 0600), 0);
  for (const char* name : {"folder.kvn", "pipe.kvn", "missing.kvn"}) {
    SCOPED_TRACE(name);
    recorded_.alerts.clear();
    EXPECT_EQ(Load(name), 0);
    EXPECT_EQ(DumpGame(), before);
    ASSERT_EQ(recorded_.alerts.size(), 1u);
    EXPECT_TRUE(Said("cannot be opened", (root_ / name).string())) << recorded_.alerts.back();
  }
}

// Header values no game writes are refused with the value and its range; the game stays.
TEST_F(SavedGameAlerts, HeaderValuesOutOfRangeAreRefusedWithTheReason) {
  BuildSituation();
  ASSERT_EQ(SaveNamed("good.kvn"), 0);
  const std::vector<uint8_t> good = ReadBytes(root_ / "good.kvn");
  constexpr size_t kHeader = 2;  // after the magic
  constexpr size_t kForces = kHeader + 152;
  const struct {
    size_t at;
    int width;  // 1, 2 or 4 bytes
    int32_t value;
    const char* reason;
  } cases[] = {
      {kHeader + 12, 2, 32767, "the own force is 32767 where 0 to 8 is allowed"},
      {kHeader + 14, 2, 0x7FFF, "the game mode 32767 names no game mode"},
      {kHeader + 14, 2, -1, "the game mode -1 names no game mode"},
      {kHeader + 14, 2, 4, "the game mode 4 names no game mode"},
      {kHeader + 16, 2, 0x7FFF, "game identifier is 32767"},
      {kHeader + 18, 2, 24, "the start hour is 24"},
      {kHeader + 22, 2, -1, "the turn is -1"},
      {kHeader + 24, 2, 0x100, "the forces under fog of war is 256"},
      {kHeader + 34, 2, -3, "the minutes elapsed is -3"},
      {kHeader + 36, 2, 32767, "the clock hour is 32767 where 0 to 23 is allowed"},
      {kHeader + 38, 2, 60, "the clock minute is 60"},
      {kHeader + 40, 2, -1, "the clock second is -1"},
      {kHeader + 50, 2, -10, "the time limit is -10"},
      {kHeader + 56, 2, 0x7FFF, "preference item 3 is 32767"},
      {kHeader + 68, 2, -1, "the maximum normal visibility is -1"},
      {kHeader + 88, 4, -1, "the maximum visual range is -1"},
      {kHeader + 114 + 3, 1, 7, "the unit mark of force 3 is 7"},
      {kHeader + 149, 1, 200, "the combat minutes per phase is 200"},
      {kForces + 296 * 1 + 108, 2, 101, "force 1's exit percentage is 101"},
      {kForces + 296 * 2 + 60, 4, -5, "force 2's loss value is -5"},
  };
  const std::string before = DumpGame();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    std::vector<uint8_t> bad = good;
    if (c.width == 1) bad[c.at] = uint8_t(c.value);
    if (c.width == 2) PutI16(bad.data() + c.at, int16_t(c.value));
    if (c.width == 4) PutI32(bad.data() + c.at, c.value);
    WriteBytes(root_ / "bad.kvn", bad);
    recorded_.alerts.clear();
    EXPECT_EQ(Load("bad.kvn"), 0);
    EXPECT_EQ(DumpGame(), before);
    EXPECT_EQ(g_refState, REFS_POINTERS);
    ASSERT_EQ(recorded_.alerts.size(), 1u);
    EXPECT_TRUE(Said(c.reason, (root_ / "bad.kvn").string())) << recorded_.alerts.back();
    EXPECT_TRUE(Said("is damaged", "Nothing of it was taken.")) << recorded_.alerts.back();
  }
}

// A damaged saved game is refused with the word that the game in memory is as it was.
TEST_F(SavedGameAlerts, ADamagedSavedGameSaysTheGameInMemoryIsUnchanged) {
  BuildSituation();
  ASSERT_EQ(SaveNamed("good.kvn"), 0);
  std::vector<uint8_t> bytes = ReadBytes(root_ / "good.kvn");
  bytes.resize(bytes.size() - 2);  // no end marker
  WriteBytes(root_ / "bad.kvn", bytes);
  const std::string before = DumpGame();
  EXPECT_EQ(Load("bad.kvn"), 0);
  EXPECT_EQ(DumpGame(), before);
  ASSERT_EQ(recorded_.alerts.size(), 1u);
  EXPECT_TRUE(Said("Unable to read the saved game file.", "The game in memory is unchanged."))
      << recorded_.alerts.back();
  EXPECT_FALSE(Said("quit", "restart")) << recorded_.alerts.back();
}

// A scenario file revised since the game was saved is held to the scenario reader's checks of
// what the game reads from it while it runs: a bad one is refused with the reader's words, naming
// what is wrong and where, and the game in memory stays as it was.
TEST_F(SavedGameAlerts, ARevisedScenarioTheReaderRefusesIsRefusedByTheLoad) {
  BuildSituation();
  ASSERT_EQ(SaveNamed("game.kvn"), 0);
  const fs::path scenario = root_ / "Hill 112.sce";
  const struct {
    const char* what;
    std::function<void(scntest::ModuleBuilder&)> change;
    const char* reason;  // empty: the load goes ahead
  } cases[] = {
      {"a route plan numbered 999",
       [](scntest::ModuleBuilder& m) {
         m.Add("RTPT", 999, scntest::Words({0, 1, 300, 600}));
       },
       "'RTPT' 999: route plans may be numbered up to 32767, but not 999"},
      {"a route branch to plan 999",
       [](scntest::ModuleBuilder& m) {
         m.Add("RTPT", 5, scntest::Words({0, 3, 500, 600, -38, -1, 999, 4}));
       },
       "'RTPT' 5: the route branch at entry 2 names route plan 999; no route plan may be "
       "numbered 999"},
      {"an optional group's unit",
       [](scntest::ModuleBuilder& m) {
         m.Add("OPTR", 1,
               scntest::OptionalGroupBytes("Reserve", {"Reserve", {5, 0, 2, 0, 0, 0, 0, 0, 0, 0}},
                                           {{1038, 0, 5, 0, 6, 0, 0, 0, 0, 16, 0}}));
       },
       "'OPTR' 1: unit 1's element count is 16 where 1 to 15 is allowed"},
      {"sound route plans and optional groups",
       [](scntest::ModuleBuilder& m) {
         m.Add("RTPT", 5, scntest::Words({0, 2, 300, 600, 350, 500}));
         m.Add("OPTB", 1,
               scntest::OptionalGroupBytes("Reserve", {"Reserve", {5, 0, 2, 0, 0, 0, 0, 0, 0, 0}},
                                           {{1001, 0, 5, 0, 6, 0, 0, 0, 0, 3, 0}}));
       },
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    scntest::ModuleBuilder m;
    m.String(9951, "Hill 112").String(9952, "112");
    c.change(m);
    const scntest::Bytes image = m.Image();
    WriteBytes(scenario, std::vector<uint8_t>(image.begin(), image.end()));
    const std::string before = DumpGame();
    const pf::PeModule* module = g_scenarioModule;
    recorded_.alerts.clear();
    if (c.reason[0] == '\0') {
      EXPECT_EQ(Load("game.kvn"), 1);
      EXPECT_TRUE(recorded_.alerts.empty()) << recorded_.alerts.front();
      continue;
    }
    EXPECT_EQ(Load("game.kvn"), 0);
    EXPECT_EQ(DumpGame(), before);
    EXPECT_EQ(g_scenarioModule, module);
    EXPECT_EQ(g_refState, REFS_POINTERS);
    ASSERT_EQ(recorded_.alerts.size(), 1u);
    EXPECT_EQ(recorded_.alerts.back(),
              "This scenario is not compatible with this version of Korvan. " + scenario.string() +
                  ": " + c.reason + ".");
  }
}

// The minefields each force knows are the game's too: a refused load leaves them as they were,
// and a force that knew of none is left with none (nothing the load made is kept).
TEST_F(SavedGameAlerts, ARefusedLoadLeavesTheKnownMinefieldsAsTheyWere) {
  BuildSituation();
  MinefieldRecord* field = g_minefields;
  field->cells[0][0][0] = static_cast<uint8_t>(g_forceBits[FORCE_BLUE] | g_forceBits[FORCE_RED]);
  field->markerRect = ShortRect{600, 500, 611, 511};  // top, left, bottom, right
  ASSERT_EQ(SaveNamed("good.kvn"), 0);
  std::vector<uint8_t> bytes = ReadBytes(root_ / "good.kvn");
  bytes.resize(bytes.size() - 2);  // no end marker: refused after its minefields were read
  WriteBytes(root_ / "bad.kvn", bytes);
  // The running game's field lies elsewhere; Red knows of no field and has no region at all.
  field->markerRect = ShortRect{300, 200, 311, 211};
  field->cells[0][0][0] = static_cast<uint8_t>(g_forceBits[FORCE_BLUE]);
  g_ruleHooks.rebuildKnownMinefields();
  delete g_forces[FORCE_RED].knownMinefieldRegion;
  g_forces[FORCE_RED].knownMinefieldRegion = nullptr;
  const pf::Region* blue = g_forces[FORCE_BLUE].knownMinefieldRegion;
  ASSERT_NE(blue, nullptr);
  ASSERT_TRUE(blue->Contains(200, 300));

  EXPECT_EQ(Load("bad.kvn"), 0);
  EXPECT_TRUE(Said("Unable to read the saved game file.", "The game in memory is unchanged."));
  ASSERT_EQ(g_forces[FORCE_BLUE].knownMinefieldRegion, blue);
  EXPECT_TRUE(blue->Contains(200, 300));
  EXPECT_FALSE(blue->Contains(500, 600));
  EXPECT_EQ(g_forces[FORCE_RED].knownMinefieldRegion, nullptr);

  // A load that is taken brings the file's knowledge.
  ASSERT_EQ(Load("good.kvn"), 1);
  ASSERT_NE(g_forces[FORCE_BLUE].knownMinefieldRegion, nullptr);
  EXPECT_TRUE(g_forces[FORCE_BLUE].knownMinefieldRegion->Contains(500, 600));
  EXPECT_FALSE(g_forces[FORCE_BLUE].knownMinefieldRegion->Contains(200, 300));
  ASSERT_NE(g_forces[FORCE_RED].knownMinefieldRegion, nullptr);
  EXPECT_TRUE(g_forces[FORCE_RED].knownMinefieldRegion->Contains(500, 600));
}

// A replay needs every force's password: a refused one is told as what it is, not as damage.
TEST_F(SavedGameAlerts, AReplayRefusedForAPasswordSaysSo) {
  BuildSituation();
  SetForcePassword(g_forces[FORCE_BLUE].password, "Eagle");
  ASSERT_EQ(SaveNamed("game.kvn"), 0);
  const std::string before = DumpGame();
  std::memset(g_enteredPasswords, 0, sizeof g_enteredPasswords);
  g_replayState = 2;
  // The password prompt (280 x 81, centred): a wrong entry, then No to trying again.
  pf::Headless().ClearScript();
  pf::Headless().TypeText("crow");
  pf::Headless().Click(373 + 245, 344 + 61);
  pf::Headless().Click(336 + 259, 331 + 88);
  EXPECT_EQ(Load("game.kvn"), 0);
  g_replayState = 0;
  EXPECT_EQ(DumpGame(), before);
  EXPECT_EQ(g_savedGameMessage, 5619);
  ASSERT_EQ(recorded_.alerts.size(), 1u);
  EXPECT_EQ(recorded_.alerts[0], LoadTextString(5619));
  EXPECT_TRUE(Said("password", "The game in memory is unchanged.")) << recorded_.alerts[0];
  EXPECT_FALSE(Said("damaged", "")) << recorded_.alerts[0];
}

// A file that is no saved game, or not of this version, is named after the refusal's words.
TEST_F(SavedGameAlerts, RefusedSavedGamesAreNamed) {
  BuildSituation();
  ASSERT_EQ(SaveNamed("good.kvn"), 0);
  std::vector<uint8_t> old = ReadBytes(root_ / "good.kvn");
  old[2 + 8] = 0x2C;  // version 300 (0x012C)
  old[2 + 9] = 0x01;
  WriteBytes(root_ / "old.kvn", old);
  WriteBytes(root_ / "other.kvn", {1, 2, 3, 4, 5, 6});
  const struct {
    const char* name;
    const char* text;
  } cases[] = {
      {"other.kvn", "This file is either not a Korvan saved game or else it is damaged"},
      {"old.kvn", "This file is not compatible with your version of Korvan."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    recorded_.alerts.clear();
    EXPECT_EQ(Load(c.name), 0);
    ASSERT_FALSE(recorded_.alerts.empty());
    EXPECT_EQ(recorded_.alerts.front(),
              std::string(c.text) + "  (" + (root_ / c.name).string() + ")");
  }
}

// A save shows the wait cursor while it writes and gives the cursor back, written or not; a
// saved game whose terrain map cannot be loaded says so with the sound of every other refusal
// of the load.
TEST_F(SavedGameAlerts, SavesShowTheWaitCursorAndAMissingMapSoundsLikeTheLoadsOtherRefusals) {
  BuildSituation();
  ASSERT_EQ(SaveNamed("game.kvn"), 0);
  EXPECT_EQ(recorded_.cursors, (std::vector<std::string>{"wait", "restored"}));
  recorded_.cursors.clear();
  g_recordWriteBudget = 3000;
  EXPECT_NE(SaveGame(SAVE_LOW_MEMORY), 0);
  g_recordWriteBudget = -1;
  EXPECT_EQ(recorded_.cursors, (std::vector<std::string>{"wait", "restored"}));

  // The game's map (no number: the player is asked for a grid file) is not given.
  recorded_.alerts.clear();
  recorded_.sounds.clear();
  const std::string before = DumpGame();
  pf::Headless().ClearScript();
  pf::Headless().PressKey(pf::kVkEscape);
  g_savedGameSpec = Spec("game.kvn");
  EXPECT_EQ(LoadSavedGame(1, 1), 0);
  EXPECT_EQ(DumpGame(), before);
  ASSERT_EQ(recorded_.alerts.size(), 1u);
  EXPECT_TRUE(Said("Unable to load terrain map.", "")) << recorded_.alerts.back();
  EXPECT_EQ(recorded_.sounds.back(), 13071);
  EXPECT_TRUE(pf::Headless().ScriptExhausted());
}

}  // namespace
}  // namespace saves_test

// What a scenario the loader takes makes of the game's files: the values at the edges of what the
// loader takes give a game whose saved game and orders files of both forces the game's readers
// take again (the values beyond them are refused at the load, see the loader's refusals), and a
// refusal tells the player which word of the scenario holds what.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "gamedata/le_bytes.h"
#include "gamedata/pbm_orders.h"
#include "gamedata/record_lists.h"
#include "gamedata/reference_fixups.h"
#include "gamedata/ui/scenario_loading.h"
#include "opponent/unit_routes.h"
#include "platform/files.h"
#include "scenario_fixture.h"
#include "setup/ui/optional_units.h"
#include "tests/platform/front_alert.h"
#include "toolbox/dialog_fixture.h"

namespace fs = std::filesystem;
using scntest::ModuleBuilder;
using scntest::Oob;
using scntest::Words;

namespace {

// Writes the module as a file.
void WriteModule(const ModuleBuilder& m, const fs::path& path) {
  const scntest::Bytes image = m.Image();
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
}

// A scenario's game in a program folder of its own, where it is saved and its orders written.
class ScenarioGameFiles : public ScenarioFixture {
 protected:
  void SetUp() override {
    ScenarioFixture::SetUp();
    root_ = fs::temp_directory_path() / ("korvan_scenario_files_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    pf::SetProgramPath(pf::GamePath((root_ / "korvan4").string()));
    g_gameMode = MODE_HOT_SEAT;
    g_refState = REFS_POINTERS;
    g_compressSaves = 1;
    AnswerAlertsWithReturn();
  }
  void TearDown() override {
    FreePlayedGame();
    ForgetLinkKeys();
    pf::SetProgramPath("");
    fs::remove_all(root_);
    ScenarioFixture::TearDown();
    g_scenarioModule = nullptr;  // a saved game loaded keeps its module until the next load
  }

  // The running game saved and read back whole; empty when the reader takes it.
  std::string SavedGameProblem() {
    if (SaveGame(SAVE_LOW_MEMORY) != 0) return "the game was not saved";
    FileSpec spec{};
    std::snprintf(spec.folder, sizeof spec.folder, "%s\\", pf::GamePath(root_.string()).c_str());
    std::snprintf(spec.name, sizeof spec.name, "SavedGameLowMemory.kvn");
    return CheckSavedGameFile(spec) == 1 ? "" : "the saved game is refused";
  }

  // The orders file of `own` written and read on the other force's computer; empty when taken.
  std::string OrdersProblem(int own) {
    const std::string path = pf::GamePath((root_ / "orders.bmo").string());
    g_ownForce = int16_t(own);
    FileHandle file = pf::OpenGameFile(path, pf::kFileReadWrite, pf::FileCreation::kCreate);
    if (file == nullptr) return "no orders file";
    UnitRefsToIds();
    const int written = WritePbmOrdersRows(file);
    pf::CloseGameFile(file);
    UnitIdsToRefs();
    if (written != 0) return "the orders were not written";
    file = pf::OpenGameFile(path, pf::kFileRead, pf::FileCreation::kExisting);
    PbmReceipt receipt;
    const int read = ReadPbmOrders(file, own, [](const std::string&) { return true; }, &receipt);
    pf::CloseGameFile(file);
    DiscardPbmReceipt(&receipt);
    g_ownForce = 0;
    if (read == 0) return "";
    return "force " + std::to_string(own) + "'s orders are refused: " + receipt.refusal +
           receipt.damage;
  }

  fs::path root_;
};

void SetWord(ModuleBuilder& m, const char* type, int id, size_t word, int value) {
  PutI16(m.Find(type, id)->data() + 2 * word, static_cast<int16_t>(value));
}

// Word indexes in SmallScenario: the tail of 'SCN1' starts at word 41; Blue's first unit's
// words at 28, Red's first group's at 16 and its first unit's at 27.
constexpr size_t kTail = 41;
constexpr size_t kBlueUnit = 28;
constexpr size_t kRedGroup = 16;
constexpr size_t kRedUnit = 27;

struct EdgeCase {
  const char* what;
  std::function<void(ModuleBuilder&)> change;
  bool computerPlaysRed = false;
  bool addRedsOptionalGroup = false;  // Red adds its group 1 after the load, as in its set-up
};

// For each check of the saved-game and orders readers that a scenario's value reaches, the
// scenario at the edge of what the loader takes.
TEST_F(ScenarioGameFiles, ValuesAtTheEdgesOfWhatTheLoaderTakesMakeFilesTheReadersTake) {
  const EdgeCase cases[] = {
      {"sorties on every alert state a file may carry",
       [](ModuleBuilder& m) {
         m.Add("SCN3", 1000, Words({0, 2, 23, 0, 10, 0, 1, 0, 23, 3, 10, 0, 1, 0}));
         m.Add("SCN3", 1001, Words({0, 2, 80, 1, 0, 15, 1, 0, 80, 2, 10, 0, 1, 0}));
       }},
      {"units on the map's first and last points",
       [](ModuleBuilder& m) {
         SetWord(m, "OOBB", 1001, kBlueUnit + 1, UNIT_ON_MAP);
         SetWord(m, "OOBB", 1001, kBlueUnit + 7, 0);
         SetWord(m, "OOBB", 1001, kBlueUnit + 8, 0);
         SetWord(m, "OOBR", 1001, kRedUnit + 7, 1999);
         SetWord(m, "OOBR", 1001, kRedUnit + 8, 1499);
       }},
      {"a waiting unit the computer places on the map's last point",
       [](ModuleBuilder& m) {
         SetWord(m, "OOBR", 1001, kRedUnit + 1, UNIT_AWAITING_SETUP);
         SetWord(m, "OOBR", 1001, kRedUnit + 7, 1999);
         SetWord(m, "OOBR", 1001, kRedUnit + 8, 1499);
       },
       true},
      {"the largest settings",
       [](ModuleBuilder& m) {
         for (auto [word, value] : std::vector<std::pair<size_t, int>>{
                  {1, 32767}, {2, 32767}, {20, 11}, {21, 11}, {24, 100}, {25, 100},
                  {26, 100}, {27, 100}, {28, 100}, {29, 100}, {30, 23}, {kTail + 1, 32767},
                  {kTail + 2, 9}, {kTail + 3, 9}, {kTail + 4, 32767}, {kTail + 5, 32767},
                  {kTail + 10, 11}, {kTail + 20, 11}})
           SetWord(m, "SCN1", 1000, word, value);
         m.Add("SCN2", 1000, Words({0, 32767, 32767, 1, 1, 1, 1, 1, 1, 1}));
       }},
      {"the smallest settings",
       [](ModuleBuilder& m) {
         for (auto [word, value] : std::vector<std::pair<size_t, int>>{
                  {1, 0}, {2, 0}, {24, 0}, {25, 0}, {26, 0}, {27, 0}, {28, 0}, {29, 0}, {30, 0},
                  {kTail + 1, 0}, {kTail + 2, -32767}, {kTail + 3, -32767}, {kTail + 4, 0},
                  {kTail + 5, 0}, {kTail + 10, 0x300}})
           SetWord(m, "SCN1", 1000, word, value);
         m.Add("SCN2", 1000, Words({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
       }},
      {"route plans numbered up to 32767 and branches to plans beside 999",
       [](ModuleBuilder& m) {
         SetWord(m, "OOBR", 1001, kRedGroup + 1, 32767);
         m.Add("RTPT", 32767, Words({0, 4, 300, 1600, 350, 1500, -38, -1, 1000, 998}));
         m.Add("RTPT", 998, Words({0, 2, 400, 1400, 450, 1300}));
         m.Add("RTPT", 1000, Words({2, 1, 400, 1400}));
       },
       true},
      {"marker units that stay in the lists",
       [](ModuleBuilder& m) {
         m.Add("OOBB", 1001,
               Oob("Blue", {}, {{4, 1, 0, 0, 0, 0, 0, 640, 480, 0, 0},
                                {26, 2, 0, 0, 7, 0, 0, 0, 0, 99, 0}}));
       }},
      {"an optional group's units at the edges, placed on the map's first and last points",
       [](ModuleBuilder& m) {
         m.Add("OPTR", 1,
               scntest::OptionalGroupBytes("Reserve", {"Reserve", {5, 0, 2, 0, 0, 0, 0, 0, 0, 0}},
                                           {{1038, 1, 5, 0, 0, 0, 0, 0, 0, 1, 0},
                                            {1038, 2, 5, 0, 7, 0, 0, 1999, 1499, 15, 0},
                                            {1038, 0, 5, 0, 7, 0, 0, -5, 3000, 15, 0}}));
       },
       false, true},
      {"the computer's variant: a waiting unit it places on the map's last point, a route plan",
       [](ModuleBuilder& m) {
         m.Add("OPTR", 1,
               scntest::OptionalGroupBytes("Reserve", {"Reserve", {5, 0, 2, 0, 0, 0, 0, 0, 0, 0}},
                                           {{1038, 0, 5, 0, 6, 0, 0, 0, 0, 3, 0}}));
         m.Add("OPDR", 10,
               scntest::OptionalGroupBytes("Reserve",
                                           {"Reserve", {6, 998, 2, 0, 0, 0, 0, 0, 0, 0}},
                                           {{1038, 3, 6, 0, 6, 0, 0, 1999, 1499, 3, 0}}));
         m.Add("RTPT", 998, Words({0, 2, 400, 1400, 450, 1300}));
       },
       true, true},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.what);
    ModuleBuilder m = scntest::SmallScenario(scntest::kSampleMap);
    c.change(m);
    if (c.computerPlaysRed) {
      g_gameMode = MODE_SOLITAIRE;
      g_computerOpponent = 1;
      g_computerForce = FORCE_RED;
    }
    ASSERT_EQ(Load(m), 0) << error_;
    if (c.addRedsOptionalGroup) {
      AddOptionalGroup(FORCE_RED, 1);
      EXPECT_EQ(UnitAt(FORCE_RED, 1)->group->groupKey, c.computerPlaysRed ? 6 : 5);
    }
    if (c.computerPlaysRed) AssignRoutePlans(FORCE_RED);
    EXPECT_EQ(SavedGameProblem(), "");
    EXPECT_EQ(OrdersProblem(FORCE_BLUE), "");
    EXPECT_EQ(OrdersProblem(FORCE_RED), "");
    TearDown();
    SetUp();
  }
}

// A group's route plans kept through a save: the plan of its route code, then the plans its
// units meet at a route branch, each as the 16 bits the file keeps them in.
TEST_F(ScenarioGameFiles, RoutePlansUpTo32767SurviveASave) {
  ModuleBuilder m = scntest::SmallScenario(scntest::kSampleMap);
  SetWord(m, "OOBR", 1001, kRedGroup + 1, 32767);
  m.Add("RTPT", 32767, Words({0, 3, 300, 1600, -38, -1, 998, 1000}));
  m.Add("RTPT", 1000, Words({0, 1, 400, 1400}));
  m.Add("RTPT", 998, Words({0, 1, 450, 1300}));
  g_gameMode = MODE_SOLITAIRE;
  g_computerOpponent = 1;
  g_computerForce = FORCE_RED;
  ASSERT_EQ(Load(m), 0) << error_;
  WriteModule(m, root_ / "Small Test.sce");
  AssignRoutePlans(FORCE_RED);
  // The unit reaches the branch and takes one of its two plans (the group uses neither yet).
  UnitRecord* tank = g_forces[FORCE_RED].units;
  ASSERT_NE(tank, nullptr);
  tank->orders[1] = OrderEntry{998, 1000, 0, uint8_t(ORDER_ROUTE_BRANCH), 0};  // v second, h first
  tank->orderCount = 1;
  ChooseNextRoute(tank);
  std::vector<int32_t> routes;
  for (const RouteListNode* r = g_forces[FORCE_RED].groups->routes; r; r = r->next)
    routes.push_back(r->routePlanId);
  ASSERT_EQ(routes.size(), 2u);
  EXPECT_EQ(routes[0], 32767);
  EXPECT_TRUE(routes[1] == 998 || routes[1] == 1000) << routes[1];

  ASSERT_EQ(SaveGame(SAVE_LOW_MEMORY), 0);
  g_savedGameSpec = FileSpec{};  // the module the game names lies beside its save
  std::snprintf(g_savedGameSpec.folder, sizeof g_savedGameSpec.folder, "%s\\",
                pf::GamePath(root_.string()).c_str());
  std::snprintf(g_savedGameSpec.name, sizeof g_savedGameSpec.name, "SavedGameLowMemory.kvn");
  ASSERT_EQ(LoadSavedGame(1, 0), 1);
  std::vector<int32_t> loaded;
  ASSERT_NE(g_forces[FORCE_RED].groups, nullptr);
  for (const RouteListNode* r = g_forces[FORCE_RED].groups->routes; r; r = r->next)
    loaded.push_back(r->routePlanId);
  EXPECT_EQ(loaded, routes);
}

// The refusals as the player reads them: the scenario file, then the word or the unit and the
// value at fault.
class ScenarioRefusalAlerts : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    root_ = fs::temp_directory_path() / ("korvan_scenario_alerts_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "_Battles");
    fs::copy(scntest::Samples() / "Maps", root_ / "Maps", fs::copy_options::recursive);
    pf::SetProgramPath(pf::GamePath((root_ / "korvan4").string()));
  }
  void TearDown() override {
    ReleaseScenarioModule();
    pf::SetProgramPath("");
    fs::remove_all(root_);
    DialogTest::TearDown();
  }

  // Loads the module as the player's chosen scenario file; the alert's text.
  std::string LoadAndReadTheAlert(const ModuleBuilder& m) {
    const fs::path file = root_ / "_Battles" / "Refused.sce";
    WriteModule(m, file);
    g_scenarioFileSpec = FileSpec{};
    std::snprintf(g_scenarioFileSpec.folder, sizeof g_scenarioFileSpec.folder, "%s\\",
                  pf::GamePath((root_ / "_Battles").string()).c_str());
    std::snprintf(g_scenarioFileSpec.name, sizeof g_scenarioFileSpec.name, "Refused.sce");
    std::string shown;
    script().Call([&shown] { shown = FrontAlertText(); });
    script().PressKey(pf::kVkReturn);
    const pf::PeModule* before = g_scenarioModule;
    LoadScenario(1);
    EXPECT_TRUE(script().ScriptExhausted()) << "no alert was shown";
    EXPECT_EQ(g_scenarioModule, before);
    return shown;
  }

  std::string Prefix() const {
    return "This scenario is not compatible with this version of Korvan. " +
           (root_ / "_Battles" / "Refused.sce").string() + ": ";
  }

  fs::path root_;
};

TEST_F(ScenarioRefusalAlerts, TheAlertNamesTheWordOrTheUnitAndItsValue) {
  const struct {
    const char* what;
    std::function<void(ModuleBuilder&)> change;
    const char* reason;
  } cases[] = {
      {"a map number beyond three digits",
       [](ModuleBuilder& m) { SetWord(m, "SCN1", 1000, 19, 1000); },
       "'SCN1' 1000: word 19 (the map number) is 1000 where 0 to 999 is allowed."},
      {"a sortie's alert state",
       [](ModuleBuilder& m) { m.Add("SCN3", 1001, Words({0, 1, 80, 7, 0, 15, 1, 0})); },
       "'SCN3' 1001: word 3 (air sortie 1's alert state) is 7 where 0 to 3 is allowed."},
      {"a unit on the map outside it, found once the map is read",
       [](ModuleBuilder& m) { SetWord(m, "OOBR", 1001, kRedUnit + 7, 2400); },
       "'OOBR' 1001: unit 1 is placed at h 2400, v 300, outside the map, which runs from h 0 to "
       "1999 and v 0 to 1499."},
      {"an optional group's unit",
       [](ModuleBuilder& m) {
         m.Add("OPTR", 1,
               scntest::OptionalGroupBytes("Reserve", {"Reserve", {5, 0, 2, 0, 0, 0, 0, 0, 0, 0}},
                                           {{1038, 0, 5, 0, 6, 0, 0, 0, 0, 16, 0}}));
       },
       "'OPTR' 1: unit 1's element count is 16 where 1 to 15 is allowed."},
      {"a route plan numbered 999",
       [](ModuleBuilder& m) { m.Add("RTPT", 999, Words({0, 1, 300, 1600})); },
       "'RTPT' 999: route plans may be numbered up to 32767, but not 999."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ModuleBuilder m = scntest::SmallScenario(scntest::kSampleMap);
    c.change(m);
    EXPECT_EQ(LoadAndReadTheAlert(m), Prefix() + c.reason);
  }
}

}  // namespace

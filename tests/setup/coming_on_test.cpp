// Units coming onto the map, every way they come: each one stands inside the map's frame with the
// elevation and the sight ranges of where it stands, as the combat's step leaves a unit it brings
// on and as a load works them out again, so that a game saved right after it and loaded plays on
// bit for bit like the game that went on. Played in the headless program on the sample scenario.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "combat/combat_phase.h"
#include "combat/movement.h"
#include "combat/victory.h"
#include "combat/visibility.h"
#include "gamedata/auto_saves.h"
#include "gamedata/order_queue.h"
#include "gamedata/preferences.h"
#include "gamedata/saved_games.h"
#include "gamedata/scenario_module.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/terrain_map.h"
#include "gamedata/unit_life.h"
#include "gamedata/units.h"
#include "opponent/opfor_orders.h"
#include "orders/orders_phase.h"
#include "setup/follow_on.h"
#include "setup/optional_groups.h"
#include "setup/sample_start.h"
#include "setup/scenario_markers.h"
#include "setup/start_choices.h"
#include "setup/ui/follow_on_dialog.h"
#include "setup/ui/optional_units.h"
#include "setup/ui/settings_dialogs.h"
#include "shell/game_loading.h"
#include "shell/map_scrolling.h"
#include "shell/map_window.h"
#include "shell/shell_fixture.h"
#include "tests/platform/front_alert.h"
#include "tests/platform/title_drag.h"
#include "toolbox/random.h"
#include "tools/combatrun/combat_dump.h"
#include "tools/combatrun/combat_harness.h"

namespace {

constexpr int kEngineers = 2;   // Blue's list: engineers from the west edge, due at 06:20
constexpr int kRedTankCoy = 3;  // Red's list; the computer takes one of its variants 30..39
constexpr int kRifleCompany = 31;
constexpr int kPendingSeed = 4242;

std::vector<UnitRecord*> Units(int force, const std::function<bool(const UnitRecord*)>& which) {
  std::vector<UnitRecord*> out;
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next)
    if (which(u)) out.push_back(u);
  return out;
}

bool Rides(const UnitRecord* u) {
  return (u->carryState & (CARRY_CARRIED | CARRY_TOWED)) != 0;
}

// A solitaire game of the sample after set-up, the computer playing Red.
class ComingOn : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartSampleSolitaireWithBlueOnTheMap());
    EndSetupPhase();
    SeedGameRandom(7);
  }

  // One minute as the solitaire main loop plays it: the computer's orders, the combat phase, the
  // units that left the map taken out. The seed the phase's end draws from is fixed, as the
  // combat runner fixes it.
  static void PlayMinute() {
    combat_harness::ScriptedHost host;
    CombatPresenter nullPresenter;
    combat_harness::ScopedCombatIo io(&nullPresenter, &host);
    g_pendingRandomSeed = kPendingSeed;
    RunOpforOrders();
    RunCombatPhase();
    RemoveUnitsLeavingMap();
    CheckVictoryConditions();
  }
  // The combat phase alone.
  static void PlayPhase() {
    combat_harness::ScriptedHost host;
    CombatPresenter nullPresenter;
    combat_harness::ScopedCombatIo io(&nullPresenter, &host);
    g_pendingRandomSeed = kPendingSeed;
    RunCombatPhase();
    RemoveUnitsLeavingMap();
  }

  // The game saved as it stands, and loaded again as the game loads a saved game.
  static void Save() { ASSERT_EQ(SaveGame(SAVE_LOW_MEMORY), 0); }
  void Load() {
    ASSERT_EQ(
        MakeFileSpec(0, pf::GamePath(root_.string()) + "\\", LowMemorySaveName(), &g_savedGameSpec),
        0);
    ASSERT_EQ(LoadSavedGame(1, 0), 1) << "message " << g_savedGameMessage;
    ASSERT_EQ(StartGame(1, LOAD_SAVED_GAME), 0);
  }
};

// The computer's optional group has no entry window: it is given the middle of its own edge,
// 2 map units inside, and comes on there at its entry time as the game plays on.
TEST_F(ComingOn, TheComputersOptionalGroupComesOnAtItsEdgeAtItsTime) {
  std::vector<UnitRecord*> before = Units(FORCE_RED, [](const UnitRecord*) { return true; });
  AddOptionalGroup(FORCE_RED, kRedTankCoy);
  const auto added = Units(FORCE_RED, [&before](const UnitRecord* u) {
    return std::find(before.begin(), before.end(), u) == before.end() && !Rides(u);
  });
  ASSERT_FALSE(added.empty());
  const ShortRect& b = g_mapInnerRect;
  const PackedPoint edge{std::int16_t(b.top + (b.bottom - b.top) / 2), std::int16_t(b.right - 2)};
  int entry = 0;
  std::vector<std::uint32_t> ids;
  for (const UnitRecord* u : added) {
    ids.push_back(u->unitId);
    ASSERT_EQ(u->state, UNIT_OFF_MAP);
    ASSERT_EQ(u->orderCount, 1);
    EXPECT_EQ(u->orders[1].kind, ORDER_MOVE);
    EXPECT_EQ(u->orders[1].h, edge.h);
    EXPECT_EQ(u->orders[1].v, edge.v);
    entry = std::max(entry, int(u->nextActionTime));
  }
  EXPECT_EQ(entry, 1800) << "06:30";
  while (g_gameClock <= entry + 60 && g_gameOver == 0) PlayMinute();
  ASSERT_GT(g_gameClock, entry + 60);
  for (const std::uint32_t id : ids) {
    const UnitRecord* u = FindUnitById(id);
    ASSERT_NE(u, nullptr) << "unit " << id << " has left play";
    EXPECT_EQ(u->state, UNIT_ON_MAP) << "unit " << id;
    EXPECT_TRUE(InsideMapFrame(u->position))
        << "unit " << id << " at " << u->position.h << "," << u->position.v;
  }
}

// What a load would make of the unit where it stands.
struct Worked {
  std::int32_t visible, thermal;
  std::int16_t sight;
  std::uint8_t altitude;
};
Worked WorkedOut(const UnitRecord* u) {
  UnitRecord copy = *u;
  UpdateUnitElevation(&copy);
  UpdateUnitVisibility(&copy);
  return {copy.visibleRange, copy.thermalVisibleRange, copy.sightElevation, copy.altitude};
}

// Every way a unit comes onto the map: each brings units on and gives those that came on.
struct Way {
  const char* name;
  std::vector<UnitRecord*> (*bring)(ComingOn*);
};

// The combat's step brings the Blue reserve on at the point the Follow-on Forces window gave it.
std::vector<UnitRecord*> ReserveThroughTheWindow(ComingOn*) {
  TaskGroup* reserve = nullptr;
  for (TaskGroup* g = g_forces[FORCE_BLUE].groups; g != nullptr && reserve == nullptr; g = g->next)
    if (IsPendingFollowOnGroup(g)) reserve = g;
  if (reserve == nullptr) return {};
  SetFollowOnEntryPoint(FORCE_BLUE, reserve, PackedPoint{400, 20}, 0);
  const auto units = Units(FORCE_BLUE, [reserve](const UnitRecord* u) {
    return u->group == reserve && !Rides(u) && u->state == UNIT_OFF_MAP;
  });
  return units;
}

// The combat's step brings the computer's reserve on where its route plan starts.
std::vector<UnitRecord*> ComputersReserve(ComingOn*) {
  return Units(FORCE_RED, [](const UnitRecord* u) {
    return u->group != nullptr && u->group->groupKey == 3 && !Rides(u) && u->state == UNIT_OFF_MAP;
  });
}

// The player adds a group of its own once its entry time has passed: it comes on at once at the
// point clicked in the Follow-on Forces window.
std::vector<UnitRecord*> PlayersGroupAtOnce(ComingOn*) {
  g_gameClock = 1300;  // 06:21:40, past the engineers' 06:20
  setuptest::ScriptEntryPoint(20, 300);
  AddOptionalGroup(FORCE_BLUE, kEngineers);
  TaskGroup* engineers = FindTaskGroup(FORCE_BLUE, 4);
  return Units(FORCE_BLUE, [engineers](const UnitRecord* u) {
    return engineers != nullptr && u->group == engineers && !Rides(u);
  });
}

// The computer's variant added once its entry time has passed: it comes on at once, at its edge.
std::vector<UnitRecord*> ComputersGroupAtOnce(ComingOn*) {
  g_gameClock = 1900;  // 06:31:40, past the company's 06:30
  std::vector<UnitRecord*> before = Units(FORCE_RED, [](const UnitRecord*) { return true; });
  AddOptionalGroup(FORCE_RED, kRedTankCoy);
  return Units(FORCE_RED, [&before](const UnitRecord* u) {
    return std::find(before.begin(), before.end(), u) == before.end() && !Rides(u);
  });
}

// A unit that leaves play off the map sets its cargo down on the map, at its side's edge.
std::vector<UnitRecord*> CargoOfACarrierLeavingPlayOffTheMap(ComingOn*) {
  const ResourceData res = GetScenarioResource("OPDR", kRifleCompany);
  OptionalGroup group;
  if (!res || !ParseOptionalGroup(res.data, res.size, &group, nullptr)) return {};
  bool existed = false;
  const std::vector<UnitRecord*> made = CreateOptionalGroupUnits(FORCE_RED, group, &existed);
  UnitRecord* carrier = nullptr;
  for (UnitRecord* u : made)
    if ((u->carryState & CARRY_CARRYING) != 0) carrier = u;
  if (carrier == nullptr || carrier->state != UNIT_OFF_MAP) return {};
  std::vector<UnitRecord*> cargo;
  for (UnitRecord* u : made)
    if (u->carrier == carrier) cargo.push_back(u);
  RemoveUnitFromPlay(carrier, 0);
  PurgeRemovedUnits(FORCE_RED);
  return cargo;
}

const Way kWays[] = {
    {"the combat's step: the reserve through the Follow-on Forces window", ReserveThroughTheWindow},
    {"the combat's step: the computer's reserve on its route plan", ComputersReserve},
    {"the player's optional group, at once", PlayersGroupAtOnce},
    {"the computer's optional group, at once", ComputersGroupAtOnce},
    {"the cargo of a carrier leaving play off the map", CargoOfACarrierLeavingPlayOffTheMap},
};

class EveryWay : public ComingOn, public ::testing::WithParamInterface<Way> {};

TEST_P(EveryWay, TheUnitStandsAsALoadWouldHaveItAndASaveLoadedAtOncePlaysOnAlike) {
  const Way& way = GetParam();
  const std::vector<UnitRecord*> units = way.bring(this);
  ASSERT_FALSE(units.empty()) << way.name << ": nothing to bring on";
  EXPECT_TRUE(script().ScriptExhausted());
  // The ways of the combat's step bring their units on at their entry time as the game plays.
  const auto waiting = [&units] {
    return std::any_of(units.begin(), units.end(),
                       [](const UnitRecord* u) { return u->state == UNIT_OFF_MAP; });
  };
  for (int minute = 0; minute < 40 && waiting() && g_gameOver == 0; ++minute) PlayMinute();
  for (const UnitRecord* u : units) {
    SCOPED_TRACE("unit " + std::to_string(u->unitId) + " type " + std::to_string(u->typeId));
    ASSERT_EQ(u->state, UNIT_ON_MAP);
    EXPECT_TRUE(InsideMapFrame(u->position)) << u->position.h << "," << u->position.v;
    const Worked w = WorkedOut(u);
    EXPECT_GT(u->visibleRange, 0);
    EXPECT_EQ(u->visibleRange, w.visible);
    EXPECT_EQ(u->thermalVisibleRange, w.thermal);
    EXPECT_EQ(u->sightElevation, w.sight);
    EXPECT_EQ(u->altitude, w.altitude);
  }
  // Saved and loaded at once, the game holds what it held, and the combat phase that follows
  // plays alike from either. A save keeps the random table but not how far the orders phase
  // has drawn from it (the computer's pick of its variant draws once), so both are held to the
  // combat phase, which plays from the table's start.
  g_pendingRandomSeed = kPendingSeed;
  g_gameRandomIndex = 0;
  const std::string held = combat_dump::DumpSavedState();
  ASSERT_NO_FATAL_FAILURE(Save());
  PlayPhase();
  const std::string wentOn = combat_dump::DumpCombatState();
  ASSERT_NO_FATAL_FAILURE(Load());
  g_pendingRandomSeed = kPendingSeed;
  EXPECT_EQ(combat_dump::DumpSavedState(), held);
  PlayPhase();
  EXPECT_EQ(combat_dump::DumpCombatState(), wentOn);
}

INSTANTIATE_TEST_SUITE_P(ComingOn, EveryWay, ::testing::ValuesIn(kWays),
                         [](const ::testing::TestParamInfo<Way>& info) {
                           return setuptest::TestName(info.param.name);
                         });

// The Follow-on Forces window opens over the map's top-left corner with the map scrolled fully
// up and left, hiding the start of the western and northern edges. A drag of its title moves it
// aside, and every point of its edge can then be picked, also one it covered.
TEST_F(ComingOn, TheFollowOnWindowIsDraggedAsideAndEveryEdgePointCanBePicked) {
  TaskGroup* reserve = nullptr;
  for (TaskGroup* g = g_forces[FORCE_BLUE].groups; g != nullptr && reserve == nullptr; g = g->next)
    if (IsPendingFollowOnGroup(g)) reserve = g;
  ASSERT_NE(reserve, nullptr);
  const ShortRect& b = g_mapInnerRect;
  const struct {
    const char* what;
    int edge;
    PackedPoint point;
  } cases[] = {
      {"the western edge at the map's top corner",
       EDGE_WEST,
       {std::int16_t(b.top + 1), std::int16_t(b.left + 1)}},
      {"the western edge under the window",
       EDGE_WEST,
       {std::int16_t(b.top + 100), std::int16_t(b.left + 20)}},
      {"the northern edge under the window",
       EDGE_NORTH,
       {std::int16_t(b.top + 20), std::int16_t(b.left + 300)}},
      {"the northern edge at the map's top corner",
       EDGE_NORTH,
       {std::int16_t(b.top + 1), std::int16_t(b.left + 1)}},
  };
  pf::HeadlessBackend& s = script();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    reserve->taskValue4 = std::int16_t(c.edge);
    reserve->flags = std::uint16_t(reserve->flags | GROUP_TASK_VALUE4_SET);
    ScrollMapView(1, -10000, -10000);
    const pf::Point corner = pf::ClientToScreen(g_mainWindow->window, {0, 0});
    g_prefs.supportWindowPos = PackedPoint{std::int16_t(corner.y), std::int16_t(corner.x)};
    const pf::Point target = pf::ClientToScreen(
        g_mainWindow->window, {c.point.h - g_viewRect.left, c.point.v - g_viewRect.top});
    pf::Rect opened{}, dragged{};
    s.Call([&] {
      PortRecord* d = setuptest::FrontDialog();
      ASSERT_NE(d, nullptr) << "no Follow-on Forces window";
      opened = pf::GetWindowRect(d->window);
      s.ScreenshotStep(std::string(KORVAN_ARTIFACTS_DIR) + "/follow-on-opened.png");
      ScriptTitleDrag(s, d->window, {220, 8}, 400, 350);
      s.Call([&, d] {
        dragged = pf::GetWindowRect(d->window);
        s.ScreenshotStep(std::string(KORVAN_ARTIFACTS_DIR) + "/follow-on-dragged.png");
        s.Click(target.x, target.y);
      });
    });
    FollowOnEntryDialog(FORCE_BLUE, reserve, nullptr);
    EXPECT_TRUE(s.ScriptExhausted()) << "the point was not taken";
    s.ClearScript();
    EXPECT_TRUE(opened.Contains(target)) << "the window did not cover the point when it opened";
    EXPECT_EQ(dragged.left - opened.left, 400);
    EXPECT_EQ(dragged.top - opened.top, 350);
    EXPECT_FALSE(IsPendingFollowOnGroup(reserve));
    for (const UnitRecord* u : Units(FORCE_BLUE, [reserve](const UnitRecord* u) {
           return u->group == reserve && !Rides(u);
         })) {
      ASSERT_EQ(u->orderCount, 1);
      EXPECT_EQ(u->orders[1].h, c.point.h);
      EXPECT_EQ(u->orders[1].v, c.point.v);
    }
  }
}

}  // namespace

namespace {

// The sample after set-up in each mode: which of Blue's units are still to enter, and the Change
// Entry Time window that offers them and moves their time. Without the computer the task groups
// go at the end of set-up, at every update and pull, and a game saved since holds none: the units
// still to enter are found by what they keep.
struct EntryMode {
  const char* name;
  std::int16_t mode;
  bool computer;
  // What happens to the situation after set-up before the umpire opens the window.
  void (*after)(class StillToEnter*);
};

void PrintTo(const EntryMode& m, std::ostream* os) {
  *os << m.name;
}

class StillToEnter : public ShellTest, public ::testing::WithParamInterface<EntryMode> {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartSampleSolitaireWithBlueOnTheMap());
  }

 public:
  void SaveAndLoad() {
    ASSERT_EQ(SaveGame(SAVE_LOW_MEMORY), 0);
    ASSERT_EQ(
        MakeFileSpec(0, pf::GamePath(root_.string()) + "\\", LowMemorySaveName(), &g_savedGameSpec),
        0);
    ASSERT_EQ(LoadSavedGame(1, 0), 1) << "message " << g_savedGameMessage;
    ASSERT_EQ(StartGame(1, LOAD_SAVED_GAME), 0);
  }
};

std::vector<std::uint32_t> Ids(const std::vector<UnitRecord*>& units) {
  std::vector<std::uint32_t> ids;
  for (const UnitRecord* u : units)
    if (AwaitsEntry(u)) ids.push_back(u->unitId);
  return ids;
}

// The ids of the units awaiting their entry in each set offered to Blue.
std::vector<std::vector<std::uint32_t>> OfferedToBlue() {
  std::vector<std::vector<std::uint32_t>> offered;
  for (const EntrySet& set : UnitsStillToEnter(FORCE_BLUE)) offered.push_back(Ids(set.units));
  return offered;
}

TEST_P(StillToEnter, ChangeEntryTimeOffersBluesReserveUntilItHasEntered) {
  constexpr std::int32_t kField = 202, kSetIt = 203, kCancel = 205;
  const EntryMode& m = GetParam();
  g_gameMode = m.mode;
  g_computerOpponent = m.computer ? 1 : 0;
  // The start sequence gives the Reserve its entry point on the west edge.
  TaskGroup* reserve = nullptr;
  for (TaskGroup* g = g_forces[FORCE_BLUE].groups; g != nullptr && reserve == nullptr; g = g->next)
    if (IsPendingFollowOnGroup(g)) reserve = g;
  ASSERT_NE(reserve, nullptr);
  SetFollowOnEntryPoint(FORCE_BLUE, reserve, PackedPoint{400, 20}, 0);
  const std::vector<std::uint32_t> reserveIds = Ids(GroupUnits(FORCE_BLUE, reserve));
  ASSERT_EQ(reserveIds.size(), 2u) << "units 11 and 12";
  EndSetupPhase();
  g_turn = 1;
  if (m.after != nullptr) ASSERT_NO_FATAL_FAILURE(m.after(this));
  std::vector<std::vector<std::uint32_t>> offered = OfferedToBlue();
  ASSERT_FALSE(offered.empty()) << "nothing offered";
  EXPECT_EQ(offered.front(), reserveIds) << "the Reserve, offered first";

  // The umpire moves the Reserve from 06:20 to 06:30.
  std::string opened, afterSet;
  script().Wait(50);
  script().Call([&] { opened = setuptest::ShownTexts(); });
  setuptest::ScriptClickItem(kField, {}, [&] {
    script().PressKey(pf::kVkEnd);
    for (int i = 0; i < 6; ++i) script().PressKey(pf::kVkBack);
    script().TypeText("0630");
    setuptest::ScriptClickItem(kSetIt, {}, [&] {
      script().Call([&] { afterSet = setuptest::ShownTexts(); });
      setuptest::ScriptClickItem(kCancel);
    });
  });
  ChangeEntryTimeDialog(FORCE_BLUE);
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_NE(opened.find("Entry time for leading unit:|0620|"), std::string::npos)
      << "the window opened on: " << opened;
  EXPECT_NE(afterSet.find("|0630|"), std::string::npos) << "the window shows: " << afterSet;
  std::vector<UnitRecord*> units;
  for (const std::uint32_t id : reserveIds) units.push_back(FindUnitById(id));
  for (const UnitRecord* u : units) {
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->nextActionTime, 1800) << "unit " << u->unitId;
  }

  // Once they have entered, they are no longer offered.
  for (UnitRecord* u : units) BringUnitOntoMap(u);
  offered = OfferedToBlue();
  for (const auto& set : offered)
    for (const std::uint32_t id : reserveIds)
      EXPECT_EQ(std::count(set.begin(), set.end(), id), 0) << "unit " << id << " has entered";
  if (!offered.empty()) return;
  std::string told;
  script().Wait(50);
  script().Call([&] {
    told = FrontAlertText();
    script().PressKey(pf::kVkReturn);
  });
  ChangeEntryTimeDialog(FORCE_BLUE);
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_EQ(told, "No off map units with changeable entry times.");
}

// A teams game: the engineers added after an update stay offered after the next one, each set
// at its own entry point.
void GroupAddedThenNextUpdate(StillToEnter*) {
  FreeGroupRouteLists();  // the host's first update
  setuptest::ScriptEntryPoint(20, 300);
  AddOptionalGroup(FORCE_BLUE, kEngineers);
  FreeGroupRouteLists();  // the next one
  const auto offered = OfferedToBlue();
  ASSERT_EQ(offered.size(), 2u) << "the Reserve and the engineers";
  EXPECT_FALSE(offered[1].empty());
}

const EntryMode kEntryModes[] = {
    {"Solitaire", MODE_SOLITAIRE, true, nullptr},
    {"SolitaireSavedAndLoaded", MODE_SOLITAIRE, true, [](StillToEnter* t) { t->SaveAndLoad(); }},
    {"HotSeat", MODE_HOT_SEAT, false, nullptr},
    {"HotSeatSavedAndLoaded", MODE_HOT_SEAT, false, [](StillToEnter* t) { t->SaveAndLoad(); }},
    {"PlayByMail", MODE_PBM, false, nullptr},
    {"TwoPlayerNetwork", std::int16_t(MODE_NETWORK | MODE_TWO_PLAYER_NETWORK), false, nullptr},
    // The host's update and a pull on a seat both free the groups again.
    {"TeamsAfterAnUpdateOrAPull", std::int16_t(MODE_NETWORK | MODE_TEAMS_NETWORK), false,
     [](StillToEnter*) { FreeGroupRouteLists(); }},
    {"TeamsGroupAddedAfterAnUpdate", std::int16_t(MODE_NETWORK | MODE_TEAMS_NETWORK), false,
     GroupAddedThenNextUpdate},
};

INSTANTIATE_TEST_SUITE_P(Modes, StillToEnter, ::testing::ValuesIn(kEntryModes),
                         [](const ::testing::TestParamInfo<EntryMode>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace

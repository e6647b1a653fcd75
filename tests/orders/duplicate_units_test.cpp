// Duplicates of the selected units: a carrier's copy waiting for set-up with its passenger's
// copy riding inside, placed with it and riding on through a combat phase and a save; copies for
// another force keep their cargo in that force's list; tallies and the force's value change only
// after set-up.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "combat/combat_phase.h"
#include "combat/unit_transport.h"
#include "gamedata/auto_saves.h"
#include "gamedata/game_fixture.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "orders/duplicate_units.h"
#include "orders/orders_loop_fixture.h"
#include "setup/unit_placement.h"
#include "setup/units_to_set_up.h"
#include "tools/combatrun/combat_harness.h"

namespace {

constexpr int kApc = 1003;
constexpr int kSquad = 1004;

class Duplicates : public GameFixture {
 protected:
  void TearDown() override {
    while (g_unitTallies != nullptr) {
      UnitTally* next = g_unitTallies->next;
      delete g_unitTallies;
      g_unitTallies = next;
    }
    g_turn = 0;
    GameFixture::TearDown();
  }
  static UnitRecord* Last(int force) {
    UnitRecord* last = nullptr;
    for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) last = u;
    return last;
  }
};

TEST_F(Duplicates, ACarrierIsCopiedWithItsPassengerInside) {
  g_turn = 0;
  UnitRecord* apc = Place(FORCE_BLUE, kApc, 1);
  UnitRecord* squad = Place(FORCE_BLUE, kSquad, 1);
  ASSERT_EQ(LoadUnitIntoTransport(apc, squad, 0, 0), 0);
  apc->flags1 |= FLAGS1_SELECTED;
  const int value = g_forces[FORCE_BLUE].forceValue;
  EXPECT_EQ(DuplicateSelectedUnits(FORCE_BLUE, 0), 1);
  ASSERT_EQ(CountUnits(FORCE_BLUE), 4);
  UnitRecord* apcCopy = squad->next;
  ASSERT_NE(apcCopy, nullptr);
  UnitRecord* squadCopy = apcCopy->next;
  ASSERT_NE(squadCopy, nullptr);
  EXPECT_EQ(apcCopy->typeId, kApc);
  EXPECT_EQ(squadCopy->typeId, kSquad);
  EXPECT_EQ(squadCopy->carrier, apcCopy);
  EXPECT_NE(squadCopy->carryState & CARRY_CARRIED, 0);
  EXPECT_EQ(apcCopy->state, UNIT_AWAITING_SETUP);
  EXPECT_EQ(squadCopy->state, UNIT_OFF_MAP) << "it rides, as its original does";
  EXPECT_EQ(apcCopy->load, apc->load);
  EXPECT_EQ(apcCopy->pin, apc->pin);
  EXPECT_EQ(apc->flags1 & FLAGS1_SELECTED, 0);
  EXPECT_EQ(apcCopy->flags1 & FLAGS1_SELECTED, 0);
  // During set-up nothing is counted.
  EXPECT_EQ(g_unitTallies, nullptr);
  EXPECT_EQ(g_forces[FORCE_BLUE].forceValue, value);
}

TEST_F(Duplicates, CopiesForAnotherForceTakeTheirCargoAlong) {
  g_turn = 3;
  UnitRecord* apc = Place(FORCE_BLUE, kApc, 2);
  UnitRecord* squad = Place(FORCE_BLUE, kSquad, 1);
  ASSERT_EQ(LoadUnitIntoTransport(apc, squad, 0, 0), 0);
  apc->flags1 |= FLAGS1_SELECTED;
  const int value = g_forces[FORCE_RED].forceValue;
  EXPECT_EQ(DuplicateSelectedUnits(FORCE_BLUE, FORCE_RED), 1);
  EXPECT_EQ(CountUnits(FORCE_BLUE), 2);
  ASSERT_EQ(CountUnits(FORCE_RED), 2);
  UnitRecord* apcCopy = g_forces[FORCE_RED].units;
  UnitRecord* squadCopy = Last(FORCE_RED);
  EXPECT_EQ(apcCopy->force, FORCE_RED);
  EXPECT_EQ(squadCopy->force, FORCE_RED);
  EXPECT_EQ(squadCopy->carrier, apcCopy);
  // After set-up the copies count: the carrier's two elements and the passenger.
  EXPECT_GT(g_forces[FORCE_RED].forceValue, value);
  int tallied = 0;
  for (UnitTally* t = g_unitTallies; t != nullptr; t = t->next) {
    if (t->force == FORCE_RED) tallied += t->elements;
  }
  EXPECT_EQ(tallied, 3);
}

// The real game on the sample: the copies through set-up, a combat phase and a save.
class DuplicatesInPlay : public OrdersLoopTest {
 protected:
  void SetUp() override {
    OrdersLoopTest::SetUp();
    g_gameMode = MODE_SOLITAIRE;
    PlaceAsTheScenarioPutsThem();
    g_turn = 1;
    autoSaveMode_ = g_autoSaveMode;
  }
  void TearDown() override {
    g_turn = 0;
    g_autoSaveMode = autoSaveMode_;
    OrdersLoopTest::TearDown();
  }
  std::int16_t autoSaveMode_ = 0;
  static UnitRecord* Place(int force, int typeId, int elements, int h, int v) {
    return PlaceUnit(force, typeId, elements, h, v);
  }
  static UnitRecord* ById(std::uint32_t id) {
    for (int f = 1; f < FORCE_SLOTS; ++f) {
      for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) {
        if (u->unitId == id) return u;
      }
    }
    return nullptr;
  }
};

TEST_F(DuplicatesInPlay, ACopiedPassengerRidesInItsCarriersCopyThroughSetUpCombatAndASave) {
  UnitRecord* carrier = FirstUnit(FORCE_BLUE, 0);
  ASSERT_NE(carrier, nullptr);
  const PackedPoint place = carrier->position;
  UnitRecord* apc = Place(FORCE_BLUE, kApc, 1, place.h, place.v);
  UnitRecord* squad = Place(FORCE_BLUE, kSquad, 1, place.h, place.v);
  ASSERT_EQ(LoadUnitIntoTransport(apc, squad, 0, 0), 0);
  apc->flags1 |= FLAGS1_SELECTED;
  ASSERT_EQ(DuplicateSelectedUnits(FORCE_BLUE, 0), 1);
  UnitRecord* apcCopy = nullptr;
  UnitRecord* squadCopy = nullptr;
  for (UnitRecord* u = g_forces[FORCE_BLUE].units; u != nullptr; u = u->next) {
    if (u->state == UNIT_AWAITING_SETUP && u->typeId == kApc) apcCopy = u;
    if (u != squad && u->typeId == kSquad && u->carrier != nullptr) squadCopy = u;
  }
  ASSERT_NE(apcCopy, nullptr);
  ASSERT_NE(squadCopy, nullptr);
  ASSERT_EQ(squadCopy->carrier, apcCopy);
  const std::uint32_t apcId = apcCopy->unitId, squadId = squadCopy->unitId;

  // Set-up: placing the carrier's copy leaves nothing to set up.
  EXPECT_EQ(squadCopy->state, UNIT_OFF_MAP);
  ASSERT_EQ(PlaceUnitAtPoint(apcCopy, place), 0);
  EXPECT_EQ(ForceHasUnitsToSetUp(FORCE_BLUE), 0);

  // A combat phase: the copy rides on, out of play, as its original does.
  {
    combat_harness::ScriptedHost host;
    CombatPresenter quiet;
    combat_harness::ScopedCombatIo io(&quiet, &host);
    g_ordersPhaseRunning = 0;
    RunCombatPhase();
  }
  for (const UnitRecord* u : {squad, squadCopy}) {
    EXPECT_EQ(u->state, UNIT_OFF_MAP);
    EXPECT_NE(u->carryState & CARRY_CARRIED, 0);
  }

  // A save and its load: the copy still rides in the carrier's copy.
  g_autoSaveMode = AUTOSAVE_ALL_TURNS;
  ASSERT_EQ(SaveGame(SAVE_AUTOMATIC), 0);
  EXPECT_EQ(squadCopy->state, UNIT_OFF_MAP) << "the save put the rider on the map";
  std::string saved;
  for (const auto& e : std::filesystem::directory_iterator(root_ / "Auto Saves")) {
    saved = e.path().filename().string();
  }
  ASSERT_FALSE(saved.empty());
  ASSERT_EQ(MakeFileSpec(0, pf::GamePath((root_ / "Auto Saves").string()) + "\\", saved,
                         &g_savedGameSpec),
            0);
  ASSERT_EQ(LoadSavedGame(1, 0), 1);
  UnitRecord* loadedSquad = ById(squadId);
  ASSERT_NE(loadedSquad, nullptr);
  EXPECT_EQ(loadedSquad->state, UNIT_OFF_MAP);
  EXPECT_EQ(loadedSquad->carrier, ById(apcId));
  EXPECT_EQ(ForceHasUnitsToSetUp(FORCE_BLUE), 0);
}

}  // namespace

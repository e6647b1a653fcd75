// Every engineer squad of the catalogue is an engineer to the rules that ask: the set-up list's
// "Engineer" filter shows it, it breaches a minefield at the engineers' speed, notices an unknown
// field as engineers do, clears the cells it crosses as engineers do and counts double on an
// obstacle.
#include <string>
#include <vector>

#include "combat/minefield_avoidance.h"
#include "combat/minefields.h"
#include "combat/per_minute_events.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/game_fixture.h"
#include "gamedata/preferences.h"
#include "gamedata/support_records.h"
#include "reports/unit_lists.h"
#include "setup/unit_type_filter.h"
#include "terrain_sketch.h"
#include "toolbox/random.h"
#include "tools/combatrun/combat_harness.h"

namespace {

const PackedPoint kField{50, 100};  // a field covering h 95..105, v 45..55

template <class R>
void FreeList(R*& head) {
  while (head != nullptr) {
    R* next = head->next;
    delete head;
    head = next;
  }
}

class EngineerSquads : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    sketch::DrawTerrain(std::vector<std::string>(20, std::string(40, '.')));
    // The catalogue's engineer squads: foot soldiers with the engineer-team symbol, the
    // bomb-disposal teams aside.
    for (int id = 1001; id <= 1000 + g_unitTypeCount; ++id) {
      const UnitTypeRecord* t = UnitTypeOf(id);
      if (t == nullptr || (t->classFlags & CLASS_INFANTRY) == 0) continue;
      if (t->symbolCodes[0] != 4005 || t->symbolCodes[1] != 3004) continue;
      if ((t->classFlags2 & CLASS2_DISARMS_BOMBS) != 0) continue;
      squads_.push_back(id);
    }
  }
  void TearDown() override {
    FreeList(g_minefields);
    FreeList(g_obstacles);
    for (uint8_t& k : g_kindFilters) k = 0;
    g_listFilterPrefs.nationFilter = savedNations_;
    GameFixture::TearDown();
  }

  // The random table read from its start with these entries first.
  static void ScriptRandom(std::initializer_list<int> values) {
    int i = 1;
    for (int v : values) g_gameRandomTable[(i++) % kGameRandomTableSize] = int16_t(v);
    g_gameRandomIndex = 0;
  }
  static PackedPoint P(int h, int v) { return PackedPoint{int16_t(v), int16_t(h)}; }

  std::vector<int> squads_;
  uint16_t savedNations_ = g_listFilterPrefs.nationFilter;
  CombatPresenter nothingShown_;
  combat_harness::ScriptedHost host_;
  combat_harness::ScopedCombatIo io_{&nothingShown_, &host_};
};

TEST_F(EngineerSquads, AreEngineersToEveryRule) {
  ASSERT_EQ(squads_.size(), 35u);
  g_listFilterPrefs.nationFilter = 0;
  for (int id : squads_) {
    SCOPED_TRACE("type " + std::to_string(id));
    // Listed by "List Only: Engineer".
    for (uint8_t& k : g_kindFilters) k = 0;
    g_kindFilters[KIND_ENGINEER] = 1;
    EXPECT_EQ(UnitTypeFilteredOut(id - 1000), 0);
    g_kindFilters[KIND_ENGINEER] = 0;
    // Breaching a minefield at the engineers' speed.
    EXPECT_FLOAT_EQ(UnitTypeOf(id)->minefieldSpeed, 0.11f);

    // An unknown field noticed with every draw below 95.
    MinefieldRecord* m = NewMinefieldLaidByUnit(FORCE_RED, MINE_KIND_BURIED, kField,
                                                g_forceBits[FORCE_RED], 0, 0, 0);
    UnitRecord* u = Place(FORCE_BLUE, id, 1, 100, 56);
    ASSERT_NE(u, nullptr);
    u->nextStepPoint = P(100, 55);
    u->sop.word0 |= SOP_CROSS_MINES_NORMAL_SPEED;  // no detour once it is noticed
    ScriptRandom({94});
    EnterUnknownMinefield(u);
    EXPECT_NE(m->knownMask & g_forceBits[FORCE_BLUE], 0) << "draw 94 notices it";

    // Crossing it clears 95 to 100 of each cell's density behind the squad.
    for (int16_t& v : g_gameRandomTable) v = 0;
    g_gameRandomIndex = 0;
    MarkMineCellsKnown(u, kField, 4);
    EXPECT_EQ(m->cells[5][5][1], 5);
    FreeList(g_minefields);

    // On an obstacle each soldier does the work of two.
    ObstacleRecord* o = new ObstacleRecord{};
    g_obstacles = o;
    o->location = P(200, 100);
    o->personsCanWork = 1;
    o->maxTroopWorkers = 20;
    o->troopWorkNeeded = o->troopWorkLeft = 100;
    u->flags3 |= FLAGS3_WORKING;
    u->workSite = o->location;
    EngineerWork();
    EXPECT_FLOAT_EQ(o->troopWorkLeft, 100.0f - 2 * u->personnel);
    FreeList(g_obstacles);
    u->flags3 &= uint16_t(~FLAGS3_WORKING);
  }
}

}  // namespace

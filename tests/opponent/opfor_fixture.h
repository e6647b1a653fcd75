// A small world for the computer opponent's tests: open ground 10 km square at 10 m a map unit,
// Red played by the computer against Blue, task groups and batteries made in place, and the
// random table scripted or counted.
#pragma once

#include <memory>
#include <vector>

#include "../combat/combat_fixture.h"
#include "../gamedata/scenario_module_builder.h"
#include "gamedata/map_scale.h"
#include "gamedata/scenario_module.h"
#include "gamedata/situation_header.h"
#include "opponent/group_routes.h"
#include "opponent/opfor_common.h"
#include "opponent/opfor_engagement.h"
#include "opponent/task_routes.h"
#include "toolbox/random.h"

namespace opfor_test {

using namespace combat_test;
using scntest::ModuleBuilder;
using scntest::Words;

// Inline, so that all test files including this header share one counter; it advances only while
// CountDraw is installed as the observer.
inline int g_draws = 0;
inline void CountDraw(int, int) {
  ++g_draws;
}

class OpforFixture : public CombatFixture {
 protected:
  void SetUp() override {
    CombatFixture::SetUp();
    // 100 rows of 100 cells, each cell 10 map units wide: the cell in row 25, column 50 covers the
    // point h 500, v 250.
    sketch::DrawTerrain(std::vector<std::string>(100, std::string(100, '.')));
    g_computerOpponent = 1;
    g_computerForce = FORCE_RED;
    g_randomDrawObserver = nullptr;
    g_draws = 0;
    g_opponentState = 0;
    g_runOutActive = 0;
    g_perGamePrefs = PerGamePrefs{};
    // Unit type numbers start at 1000, so the table index is the type less 1000.
    g_unitTypes[SQUAD - 1000].personnelType = 1;
  }
  void TearDown() override {
    g_randomDrawObserver = nullptr;
    g_scenarioModule = nullptr;
    g_opponentState = 0;
    g_runOutActive = 0;
    for (ForceRecord& f : g_forces) {
      // The successor is read and the group's routes are freed before the group itself is deleted,
      // since both hang on the record.
      while (f.groups != nullptr) {
        TaskGroup* next = f.groups->next;
        FreeRouteList(f.groups);
        delete f.groups;
        f.groups = next;
      }
      FreeRecordList(f.artillery);
      FreeRecordList(f.airSorties);
    }
    g_computerOpponent = 0;
    CombatFixture::TearDown();
  }
  // The fixture owns the module and the global only borrows it, which is why TearDown clears the
  // global before module_ is destroyed. A later call replaces the module.
  void Use(const ModuleBuilder& m) {
    module_ = m.Build();
    ASSERT_NE(module_, nullptr);
    g_scenarioModule = module_.get();
  }
  TaskGroup* Group(int type, int key = 1) {
    TaskGroup* g = Append(g_forces[FORCE_RED].groups);
    g->groupType = int16_t(type);
    g->groupKey = int16_t(key);
    g->flags = GROUP_SPLIT_DONE;
    return g;
  }
  // The unit starts with its group's type as task code, or 0 without a group. The huge visible
  // ranges keep distance from limiting sight on this map.
  UnitRecord* Red(TaskGroup* g, int type, int h, int v, int elements = 1) {
    UnitRecord* u = Unit(FORCE_RED, type, P(h, v), elements);
    u->group = g;
    u->taskCode = g != nullptr ? uint8_t(g->groupType) : 0;
    u->visibleRange = 1 << 24;
    u->thermalVisibleRange = 1 << 24;
    return u;
  }
  // With `spotted` false the enemy is on the map but unknown to Red, which is how the tests reach
  // the search outcome.
  UnitRecord* Blue(int type, int h, int v, bool spotted = true, int elements = 1) {
    UnitRecord* u = Unit(FORCE_BLUE, type, P(h, v), elements);
    if (spotted) u->flags1 |= FLAGS1_SPOTTED;
    u->visibleRange = 1 << 24;
    u->thermalVisibleRange = 1 << 24;
    return u;
  }
  // An off-map battery of Red, free for the computer's planning.
  ArtilleryRecord* Battery(int he = 10, int smoke = 10, int icm = 10) {
    ArtilleryRecord* r = Append(g_forces[FORCE_RED].artillery);
    r->force = FORCE_RED;
    r->planSlot = -1;
    r->heRounds = int16_t(he);
    r->smokeRounds = int16_t(smoke);
    r->icmRounds = int16_t(icm);
    return r;
  }
  AirSortieRecord* Sortie() {
    AirSortieRecord* s = Append(g_forces[FORCE_RED].airSorties);
    s->force = FORCE_RED;
    s->alertState = AIR_ON_AIR_ALERT;
    return s;
  }
  // Takes h first, while PackedPoint stores v first: P(450, 300) is {300, 450}.
  static PackedPoint P(int h, int v) { return PackedPoint{int16_t(v), int16_t(h)}; }
  // Restarts the count at each call, so draws made during a test's preparation are left out.
  void CountDraws() {
    g_draws = 0;
    g_randomDrawObserver = CountDraw;
  }
  // The next draws read these table entries (Random(n) gives entry % n).
  static void ScriptRandom(std::initializer_list<int> values) {
    int i = g_gameRandomIndex + 1;  // the index advances before the read
    // Entries are overwritten in place and wrap at the table's end. A second call before any draw
    // replaces the first script; after two draws it continues behind them.
    for (int v : values) g_gameRandomTable[(i++) % kGameRandomTableSize] = int16_t(v);
  }
  std::unique_ptr<pf::PeModule> module_;
};

// Orders occupy slots 1 to orderCount, so element 0 of the result is orders[1].
inline std::vector<int> Kinds(const UnitRecord* u) {
  std::vector<int> k;
  for (int i = 1; i <= u->orderCount; ++i) k.push_back(u->orders[i].kind);
  return k;
}
// `k` is the order's own slot, counted from 1, not an index into the result of Kinds.
inline PackedPoint OrderPoint(const UnitRecord* u, int k) {
  return PackedPoint{u->orders[k].v, u->orders[k].h};
}

}  // namespace opfor_test

// A small combat world for the rule tests: a unit-type table of a few made-up types with round
// speeds and weights, a text-drawn map at 10 metres per map unit, the null presenter and a
// scripted host, and units placed straight into the force lists.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "combat/combat_phase.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/record_lists.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"
#include "terrain_sketch.h"
#include "toolbox/random.h"
#include "tools/combatrun/combat_harness.h"

namespace combat_test {

// Made-up types: speeds in m/s.
constexpr int TANK = 1001;          // tracked, 5 m/s, 30 weight
constexpr int TRUCK = 1002;         // wheeled, 5 m/s, 10 weight
constexpr int SQUAD = 1003;         // foot, 5 m/s, 1 weight
constexpr int AMPHIBIAN = 1004;     // tracked, 5 m/s, water 2 m/s
constexpr int HELICOPTER = 1005;    // 50 m/s
constexpr int SCOUT_TEAM = 1006;    // recon team, dismounted, 5 m/s
constexpr int AIR_CUSHION = 1222;   // landing craft, 10 m/s
constexpr int BRIDGE_LAYER = 1363;  // tracked, 5 m/s

struct TypeSpec {
  int id;
  uint16_t classFlags;
  float speed;
  float waterSpeed;
  int weight;
};

inline const std::vector<TypeSpec>& TypeSpecs() {
  static const std::vector<TypeSpec> specs = {
      {TANK, CLASS_TRACKED | CLASS_GROUND | CLASS_TANK, 5, 0, 30},
      {TRUCK, CLASS_WHEELED | CLASS_GROUND, 5, 0, 10},
      {SQUAD, CLASS_INFANTRY | CLASS_GROUND, 5, 0, 1},
      {AMPHIBIAN, CLASS_TRACKED | CLASS_GROUND, 5, 2, 20},
      {HELICOPTER, CLASS_AIRCRAFT | CLASS_HELICOPTER, 50, 0, 8},
      {SCOUT_TEAM, CLASS_INFANTRY | CLASS_GROUND | CLASS_RECON, 5, 0, 1},
      {AIR_CUSHION, CLASS_GROUND, 10, 10, 40},
      {BRIDGE_LAYER, CLASS_TRACKED | CLASS_GROUND, 5, 0, 50},
  };
  return specs;
}

class CombatFixture : public testing::Test {
 protected:
  void SetUp() override {
    savedTypes_ = g_unitTypes;
    savedTypeCount_ = g_unitTypeCount;
    types_.assign(400, UnitTypeRecord{});
    for (const TypeSpec& s : TypeSpecs()) {
      UnitTypeRecord& t = types_[size_t(s.id - 1000)];
      t.typeId = int16_t(s.id);
      t.classFlags = s.classFlags;
      t.speed = s.speed;
      t.waterSpeed = s.waterSpeed;
      t.weightKg = s.weight;
      // Fielded with several elements, as the catalogue's types of the ground and helicopters.
      t.sizeClass = (s.classFlags & (CLASS_GROUND | CLASS_HELICOPTER)) != 0 ? 1 : 0;
    }
    g_unitTypes = types_.data();
    g_unitTypeCount = int(types_.size()) - 2;
    ResetForces();
    g_gameClock = 0;
    g_gameMode = MODE_HOT_SEAT;
    g_ownPin = 0;
    g_ownForce = 0;
    g_fogForces = 0;
    g_quitRequested = 0;
    g_replayStep = 0;
    g_replayState = 0;
    g_autoSaveMode = 0;
    g_friendlyFog = 0;
    g_minutesPerPhase = 1;
    g_maxVisualRange = 360000;
    g_maxThermalRange = 360000;
    SeedGameRandom(12345);
  }

  void TearDown() override {
    for (ForceRecord& f : g_forces) FreeRecordList(f.units);
    FreeRecordList(g_missilesInFlight);
    FreeRecordList(g_bridges);
    FreeRecordList(g_obstacles);
    FreeRecordList(g_smokeClouds);
    FreeRecordList(g_minefields);
    FreeRecordList(g_entrenchments);
    FreeRecordList(g_landingZones);
    ResetForces();
    g_unitTypes = savedTypes_;
    g_unitTypeCount = savedTypeCount_;
    g_quitRequested = 0;
    g_replayStep = 0;
  }

  template <class R>
  static R* Append(R*& head) {
    R** link = &head;
    while (*link != nullptr) link = &(*link)->next;
    *link = new R{};
    return *link;
  }

  // A unit of the made-up type on the map at the point, halted, at the end of its force's list.
  static UnitRecord* Unit(int force, int typeId, PackedPoint at, int elements = 1) {
    UnitRecord* u = Append(g_forces[force].units);
    u->force = uint8_t(force);
    u->typeId = int16_t(typeId);
    u->typeIndex = int16_t(typeId - 1000);
    u->classFlags = UnitTypeOf(typeId)->classFlags;
    u->state = UNIT_ON_MAP;
    u->position = at;
    u->nextStepPoint = at;
    u->elements = uint8_t(elements);
    u->posture = POSTURE_HALTED;
    return u;
  }

  static void Order(UnitRecord* u, int kind, PackedPoint point) {
    OrderEntry& e = u->orders[++u->orderCount];
    e.kind = uint8_t(kind);
    e.v = point.v;
    e.h = point.h;
  }

  combat_harness::ScriptedHost host_;
  CombatPresenter nullPresenter_;
  combat_harness::ScopedCombatIo io_{&nullPresenter_, &host_};

 private:
  std::vector<UnitTypeRecord> types_;
  UnitTypeRecord* savedTypes_ = nullptr;
  int savedTypeCount_ = 0;
};

}  // namespace combat_test

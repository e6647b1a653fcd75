// The combat world of the minefield, obstacle and per-minute tests: a clear map 400 x 200 map
// units at 10 metres per map unit, a few extra made-up types, and the random table scripted.
#pragma once

#include <initializer_list>

#include "combat/minefields.h"
#include "combat_fixture.h"
#include "gamedata/unit_types.h"

namespace combat_test {

constexpr int DISPENSER = 1371;  // a mine-dispenser type
constexpr int CASUALTY = 1546;   // the casualty marker unit

class MineFixture : public CombatFixture {
 protected:
  void SetUp() override {
    CombatFixture::SetUp();
    sketch::DrawTerrain(std::vector<std::string>(20, std::string(40, '.')));
    // Room for the type ids up to 2099 that the rules name.
    types_.assign(g_unitTypes, g_unitTypes + g_unitTypeCount + 2);
    types_.resize(1100);
    g_unitTypes = types_.data();
    g_unitTypeCount = int(types_.size()) - 2;
    DefineType(DISPENSER, CLASS_TRACKED | CLASS_GROUND);
    DefineType(CASUALTY, CLASS_INFANTRY | CLASS_GROUND);
    for (int id : {TANK, TRUCK, SQUAD, SCOUT_TEAM})
      g_unitTypes[id - 1000].typeFlags7 |= TYPE7_FIRES_OR_OBSERVES;
  }

  static void DefineType(int id, uint16_t classFlags) {
    UnitTypeRecord& t = g_unitTypes[id - 1000];
    t.typeId = int16_t(id);
    t.classFlags = classFlags;
    t.speed = 5;
  }

  // The random table read from its start, with these entries first (each entry modulo n is the
  // draw, so values below 100 come out unchanged from Random(100)).
  static void ScriptRandom(std::initializer_list<int> values) {
    int i = 1;  // the index advances before the read
    for (int v : values) g_gameRandomTable[(i++) % kGameRandomTableSize] = int16_t(v);
    g_gameRandomIndex = 0;
  }
  // Every entry the value.
  static void FixRandom(int value) {
    for (int16_t& v : g_gameRandomTable) v = int16_t(value);
    g_gameRandomIndex = 0;
  }

  // A laid, armed minefield of the owner centred on the point, known to the forces of the mask.
  static MinefieldRecord* Field(int owner, PackedPoint at, uint16_t knownMask = 0,
                                int kind = MINE_KIND_BURIED) {
    MinefieldRecord* m =
        NewMinefieldLaidByUnit(owner, kind, at, knownMask | g_forceBits[owner], 0, 0, 0);
    return m;
  }

  static PackedPoint P(int h, int v) { return PackedPoint{int16_t(v), int16_t(h)}; }

 private:
  std::vector<UnitTypeRecord> types_;
};

}  // namespace combat_test

// Our catalogue as the rules play it: each rule a player meets is run, through the program's own
// functions, over every unit type and weapon of the catalogue, and each output is held to the
// bounds its kind allows. A word can look right and still make a rule give what no unit of its
// kind may (a chance above certain, a vehicle hidden like a team, a missile that cannot reach its
// target while the target is there); the word table beside this one reads the words, this table
// reads what the rules make of them.
//
// One row a rule and a kind: which records it is about, what every output must hold, and why. A
// failing row lists the ids (and names) that break it, with the case that shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "combat/air_defence.h"
#include "combat/artillery_missions.h"
#include "combat/blasts.h"
#include "combat/bridges.h"
#include "combat/cargo.h"
#include "combat/direct_fire.h"
#include "combat/fire_helpers.h"
#include "combat/fire_resolution.h"
#include "combat/hit_chance.h"
#include "combat/line_of_sight.h"
#include "combat/minefields.h"
#include "combat/missile_flight.h"
#include "combat/movement.h"
#include "combat/salvo_effects.h"
#include "combat/salvo_words.h"
#include "combat/terrain_sketch.h"
#include "combat/visibility.h"
#include "gamedata/artillery_weapon_data.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/game_fixture.h"
#include "gamedata/map_scale.h"
#include "gamedata/order_queue.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/unit_life.h"
#include "orders/towing.h"
#include "reports/unit_data_lines.h"
#include "setup/support_admin.h"
#include "tests/gamedata/catalogue_names.h"
#include "toolbox/geometry.h"
#include "toolbox/random.h"
#include "toolbox/texts.h"
#include "tools/combatrun/combat_harness.h"
#include "tools/soundgen/shot_sounds.h"

namespace {

// The ground the sweep stands on: one cell of each cover class and kind of ground the rules
// read, in a row, at 10 m a map unit and 100 m a cell.
//   0 open   1 woods   2 town   3 woods on rough 3   4 rough 1   5 rough 3   6 smoke   7 rough 4
//   8 water  9 open (the firer's cell)
constexpr char kGround[] = ".WT#r3s4~.";
constexpr int kCells = 10;
constexpr int kWaterCell = 8;
constexpr int kFirerCell = 9;
constexpr int kSmokeCell = 6;

class CatalogueRules : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    sketch::DrawTerrain({kGround, kGround, kGround}, 10, 10);
    // Nothing is cut by the player's visibility caps: the sweep reads the rules' own ranges.
    g_maxVisualRange = g_sqRange6000;
    g_maxThermalRange = g_sqRange6000;
    g_gameClock = 1000;
  }

  combat_harness::ScriptedHost host_;
  CombatPresenter nullPresenter_;
  combat_harness::ScopedCombatIo io_{&nullPresenter_, &host_};
};

// A unit of the type in play on the middle row of the cell, halted, facing the firer's cell (the
// firer faces the other cells): a halted vehicle facing its firer is the one the hit chance
// reads as halted.
UnitRecord* PlaceIn(int force, int typeId, int cell) {
  const PackedPoint p = sketch::CellCentre(cell, 1);
  UnitRecord* u = PlaceUnit(force, typeId, 1, p.h, p.v);
  const PackedPoint toward = sketch::CellCentre(cell == kFirerCell ? 0 : kFirerCell, 1);
  if (u != nullptr) u->facing = uint8_t(DirectionSector(ORDER_MOVE, p, toward));
  return u;
}

// Frees the unit again (the sweep makes one unit of every type many times over).
void Remove(UnitRecord* u) {
  for (ForceRecord& force : g_forces) {
    for (UnitRecord** link = &force.units; *link != nullptr; link = &(*link)->next) {
      if (*link != u) continue;
      *link = u->next;
      delete u;
      return;
    }
  }
}

bool Has(uint16_t word, uint16_t bits) {
  return (word & bits) != 0;
}

double SquaredAt(int metres) {
  const double units = double(metres) / g_metersPerUnit;
  return units * units;
}

int RowCount(const WeaponRecord& w) {
  int n = 0;
  for (const RangeRow& row : w.rangeTable)
    n += row.range != 0 || row.hitPercent != 0 || row.penetration != 0;
  return n;
}

// Every distance where a piecewise-straight table can peak: from the muzzle to the first row by
// 10 m (the line through rows 0 and 1 is read there), then each row and the points between.
std::vector<int> TableDistances(const WeaponRecord& w) {
  std::vector<int> at;
  const int n = RowCount(w);
  if (n == 0) return at;
  // The muzzle and 1 m, the nearest two readings a map can give, then every 10 m to the first
  // row: below it the chance is read on the line through the first two rows.
  at.push_back(1);
  for (int m = 0; m < w.rangeTable[0].range; m += 10) at.push_back(m);
  for (int i = 0; i < n; ++i) {
    at.push_back(w.rangeTable[i].range);
    if (i + 1 < n) at.push_back((w.rangeTable[i].range + w.rangeTable[i + 1].range) / 2);
  }
  return at;
}

const WeaponRecord* SlotWeapon(const UnitTypeRecord& t, int slot) {
  const int index = t.slots[slot].weaponIndex;
  return index > 0 && index <= g_weaponCount ? &g_weapons[index] : nullptr;
}

bool IsGuided(const WeaponRecord& w) {
  return Has(w.weaponFlags, WEAPON_GUIDED_MISSILE);
}

bool IsLandVehicle(const UnitTypeRecord& t) {
  return Has(t.classFlags, CLASS_TRACKED | CLASS_WHEELED) && !Has(t.classFlags, CLASS_AIRCRAFT);
}

bool IsFoot(const UnitTypeRecord& t) {
  return Has(t.classFlags, CLASS_INFANTRY) && !Has(t.classFlags, CLASS_AIRCRAFT);
}

// One type of each kind of target as the hit chance tells them apart: dismounted troops or not,
// an aircraft (on the ground) or not, and the hit % its type adds when it is halted.
std::vector<int> TargetKinds() {
  std::map<std::tuple<bool, bool, int>, int> kinds;
  for (int i = 1; i <= g_unitTypeCount; ++i) {
    const UnitTypeRecord& t = g_unitTypes[i];
    kinds.emplace(std::make_tuple(Has(t.classFlags, CLASS_INFANTRY),
                                  Has(t.classFlags, CLASS_AIRCRAFT), int(t.haltedModifier)),
                  t.typeId);
  }
  std::vector<int> ids;
  for (const auto& [kind, id] : kinds) ids.push_back(id);
  return ids;
}

// The ground the hit chance tells apart, one cell each: clear and rough 1 to 4 (a share of the
// weapon's cover modifier from rough 2), woods (its cover modifier), town (its town modifier),
// woods and town, and woods on rough 3, each with and without smoke (the cover modifier again).
// The hit chance row draws them in a row of their own, west of its firer's cell.
std::vector<TerrainCell> HitGround() {
  std::vector<TerrainCell> cells;
  for (int rough = TERRAIN_CLASS_CLEAR; rough <= TERRAIN_CLASS_ROUGH4; ++rough)
    cells.push_back(TerrainCell(rough << CELL_MOVE_COST_SHIFT));
  cells.push_back(CELL_WOODS);
  cells.push_back(CELL_TOWN);
  cells.push_back(TerrainCell(CELL_WOODS | CELL_TOWN));
  cells.push_back(TerrainCell(CELL_WOODS | (TERRAIN_CLASS_ROUGH3 << CELL_MOVE_COST_SHIFT)));
  for (size_t i = 0, n = cells.size(); i < n; ++i)
    cells.push_back(TerrainCell(cells[i] | CELL_SMOKE));
  return cells;
}

// ---- Rows ----------------------------------------------------------------------------------

// One failing record: its id, its name and the case that shows it.
struct Failure {
  int id;
  std::string name;
  std::string shown;
};

struct Row {
  const char* rule;   // the program's function swept
  const char* bound;  // what every output holds, and why
  std::function<void(std::vector<Failure>&, int& applied)> sweep;
};

// Hit chance: a chance of hitting, read by the hit roll (a draw of 1..100) and compared by the
// weapon choice, lies within 0..100. The range table's rows hold percentages; below the first row
// the line through rows 0 and 1 is read, so a steep first segment reads above 100 near the
// muzzle. With the modifiers of firer, target and ground the chance the roll and the choice read
// must stay a chance too: a value above 100 would be rolled as 99 but scored above certain,
// taking the choice from a weapon that truly hits more.
void AddHitChanceRows(std::vector<Row>& rows) {
  rows.push_back(
      {"RangeTableHitAtMeters",
       "every weapon with range rows, every distance from 0 to its last row: the table's "
       "chance within 0..100",
       [](std::vector<Failure>& out, int& applied) {
         for (int i = 1; i <= g_weaponCount; ++i) {
           const WeaponRecord& w = g_weapons[i];
           if (RowCount(w) == 0) continue;
           ++applied;
           for (int m : TableDistances(w)) {
             const int base = RangeTableHitAtMeters(&w, m);
             if (base >= 0 && base <= 100) continue;
             out.push_back({w.id, WeaponName(w),
                            std::to_string(base) + " % at " + std::to_string(m) + " m"});
             break;
           }
         }
       }});
  // The firer's own aim is outside the bound: a shot at the unit a firer last fired on gains the
  // weapon's same-target bonus, the aim it kept from that shot, and the choice of weapon scores
  // every candidate with that bonus (but a single-shot weapon's), as though already aimed. The
  // bonus rests on a chance, on top of it (the roll's cap at 99 takes what passes 100); it is not
  // a property of the target, so a target of any kind is read as one the firer is not aimed at,
  // and the scoring reading is held to a chance plus the bonus.
  rows.push_back(
      {"HitChance (firing and scoring)",
       "every weapon with range rows, every distance, against a target of every kind, halted "
       "and facing the firer, dug in, or moving (under way or not), on every ground, from a "
       "firer halted or moving, pinned or not, not aimed at it: a chance within 0..100 (when "
       "scoring a choice: within 0..100 plus the weapon's same-target bonus)",
       [](std::vector<Failure>& out, int& applied) {
         const std::vector<TerrainCell> ground = HitGround();
         const int cells = int(ground.size());
         sketch::DrawTerrain({std::string(cells + 1, '.'), std::string(cells + 1, '.'),
                              std::string(cells + 1, '.')},
                             10, 10);
         for (int c = 0; c < cells; ++c) g_terrainGrid[c + g_mapColumns] = ground[c];
         const PackedPoint firerAt = sketch::CellCentre(cells, 1);
         int firerType = 0;
         for (int i = 1; i <= g_unitTypeCount; ++i) {
           const UnitTypeRecord& t = g_unitTypes[i];
           if (firerType == 0 ||
               t.pinnedFireModifier > g_unitTypes[firerType - 1000].pinnedFireModifier)
             firerType = t.typeId;
         }
         UnitRecord* f = PlaceUnit(FORCE_BLUE, firerType, 1, firerAt.h, firerAt.v);
         ASSERT_NE(f, nullptr);
         f->facing = uint8_t(DirectionSector(ORDER_MOVE, firerAt, sketch::CellCentre(0, 1)));
         f->target = nullptr;
         std::vector<UnitRecord*> targets;
         for (int kind : TargetKinds()) {
           for (int c = 0; c < cells; ++c) {
             const PackedPoint at = sketch::CellCentre(c, 1);
             UnitRecord* t = PlaceUnit(FORCE_RED, kind, 1, at.h, at.v);
             ASSERT_NE(t, nullptr) << kind;
             t->facing = uint8_t(DirectionSector(ORDER_MOVE, at, firerAt));
             targets.push_back(t);
           }
         }
         struct Posture {
           int posture;
           bool underWay;
         };
         constexpr Posture kPostures[] = {{POSTURE_HALTED, false},
                                          {POSTURE_DUG_IN, false},
                                          {POSTURE_MOVING, false},
                                          {POSTURE_MOVING, true}};
         for (int i = 1; i <= g_weaponCount; ++i) {
           const WeaponRecord& w = g_weapons[i];
           if (RowCount(w) == 0) continue;
           ++applied;
           std::string shown;
           for (int m : TableDistances(w)) {
             for (UnitRecord* t : targets) {
               for (const Posture& p : kPostures) {
                 t->posture = int16_t(p.posture);
                 t->flags2 = uint16_t(p.underWay ? (t->flags2 | FLAGS2_MOVING)
                                                 : (t->flags2 & ~FLAGS2_MOVING));
                 for (int state = 0; state < 8 && shown.empty(); ++state) {
                   f->flags2 = uint16_t((state & 1) != 0 ? FLAGS2_MOVING : 0);
                   f->pinnedTimer = int16_t((state & 2) != 0 ? g_gameClock + 60 : 0);
                   const int mode = (state & 4) != 0 ? 1 : 0;
                   const int h = HitChance(mode, &w, f, t, SquaredAt(m));
                   const int bound = mode == 1 ? 100 + std::max<int>(0, w.sameTargetBonus) : 100;
                   if (h >= 0 && h <= bound) continue;
                   shown = std::to_string(h) + " % at " + std::to_string(m) + " m against " +
                           TypeName(TypeOfUnit(t)) + " (" + std::to_string(t->typeId) +
                           ", posture " + std::to_string(p.posture) +
                           (p.underWay ? ", under way" : "") + ", cell bits " +
                           std::to_string(CellBitsAt(t->position)) + ")" +
                           (mode == 1 ? " scoring" : " firing") +
                           ((state & 1) != 0 ? ", firer moving" : "") +
                           ((state & 2) != 0 ? ", firer pinned" : "");
                 }
               }
             }
             if (!shown.empty()) break;
           }
           if (!shown.empty()) out.push_back({w.id, WeaponName(w), shown});
         }
       }});
}

// Point-blank: units that stand at one point (a squad walked onto a tank, two columns met) are 0 m
// apart, and 0 m is read as any distance below the first row is. A weapon that hits and pierces
// at its first row hits and pierces there too: a chance of 0 at the muzzle beside its best a few
// metres off would leave two enemies at one point unable to fight.
void AddPointBlankRows(std::vector<Row>& rows) {
  rows.push_back(
      {"RangeTableHitAtMeters, RangeTablePenetrationAtMeters",
       "every weapon that can hit at its first row: at 0 m a chance above 0, and a penetration "
       "above 0 when it pierces at its first row",
       [](std::vector<Failure>& out, int& applied) {
         for (int i = 1; i <= g_weaponCount; ++i) {
           const WeaponRecord& w = g_weapons[i];
           const RangeRow& first = w.rangeTable[0];
           if (RowCount(w) == 0 || first.hitPercent <= 0) continue;
           ++applied;
           const int hit = RangeTableHitAtMeters(&w, 0);
           const int penetration = RangeTablePenetrationAtMeters(&w, 0);
           if (hit > 0 && (penetration > 0 || first.penetration <= 0)) continue;
           out.push_back({w.id, WeaponName(w),
                          std::to_string(hit) + " %, penetration " + std::to_string(penetration) +
                              " at 0 m; " + std::to_string(first.hitPercent) + " %, " +
                              std::to_string(first.penetration) + " at " +
                              std::to_string(first.range) + " m"});
         }
       }});
}

// Visibility: a land vehicle is seen at least as far as a dismounted team standing where it
// stands and doing what it does. In every cover, posture and motion the vehicle table reads as
// far as the foot table or farther, and the reconnaissance ranges, kept for recon and sniper
// teams, are shorter still; only an item (50 m) or an aircraft reads other tables.
void AddVisibilityRows(std::vector<Row>& rows) {
  rows.push_back(
      {"UpdateUnitVisibility",
       "every land vehicle, in every cover, halted, dug in, moving (under way or not), firing "
       "or not: seen at least as far as every dismounted type in the same case",
       [](std::vector<Failure>& out, int& applied) {
         struct Case {
           int cell, posture;
           bool underWay, firing;
         };
         std::vector<Case> cases;
         for (int cell = 0; cell < kCells; ++cell) {
           if (cell == kWaterCell) continue;
           for (int posture : {POSTURE_HALTED, POSTURE_DUG_IN, POSTURE_MOVING})
             for (bool underWay : {false, true})
               for (bool firing : {false, true})
                 if (posture == POSTURE_MOVING || !underWay)
                   cases.push_back({cell, posture, underWay, firing});
         }
         const auto rangeOf = [](int typeId, const Case& c) {
           UnitRecord* u = PlaceIn(FORCE_BLUE, typeId, c.cell);
           u->posture = int16_t(c.posture);
           u->flags2 = uint16_t(c.underWay ? (u->flags2 | FLAGS2_MOVING) : 0);
           u->firingSignatureTimer = int16_t(c.firing ? 60 : 0);
           u->firingPosition = u->position;  // a shot from a position already known
           UpdateUnitVisibility(u);
           const std::int32_t range = u->visibleRange;
           Remove(u);
           return range;
         };
         // The farthest any dismounted type is seen in each case.
         std::vector<std::int32_t> foot(cases.size(), 0);
         std::vector<int> footType(cases.size(), 0);
         for (int i = 1; i <= g_unitTypeCount; ++i) {
           const UnitTypeRecord& t = g_unitTypes[i];
           if (!IsFoot(t)) continue;
           for (size_t c = 0; c < cases.size(); ++c) {
             const std::int32_t r = rangeOf(t.typeId, cases[c]);
             if (r > foot[c]) foot[c] = r, footType[c] = t.typeId;
           }
         }
         for (int i = 1; i <= g_unitTypeCount; ++i) {
           const UnitTypeRecord& t = g_unitTypes[i];
           if (!IsLandVehicle(t)) continue;
           ++applied;
           for (size_t c = 0; c < cases.size(); ++c) {
             const std::int32_t r = rangeOf(t.typeId, cases[c]);
             if (r >= foot[c]) continue;
             out.push_back({t.typeId, TypeName(t),
                            std::to_string(int(SquaredToMeters(r))) + " m where " +
                                std::to_string(footType[c]) + " is seen at " +
                                std::to_string(int(SquaredToMeters(foot[c]))) + " m (" +
                                kGround[cases[c].cell] + " cell, posture " +
                                std::to_string(cases[c].posture) +
                                (cases[c].underWay ? ", under way" : "") +
                                (cases[c].firing ? ", firing" : "") + ")"});
             break;
           }
         }
       }});
}

// Sight: a thermal sight made for air defence (TYPE5_THERMAL_VS_AIR) works against aircraft only.
// Against every other kind its unit sees as with a plain sight, so by night an air-defence unit
// is no better a spotter of the ground than a jeep, and no worse a watcher of the sky than a
// tank. One type of every class word is set 900 m from the observer over open ground, moving
// (aircraft landed and at medium altitude), by night: 300 m plain, 6,000 m thermal.
void AddSightRows(std::vector<Row>& rows) {
  rows.push_back(
      {"SeenRange, SpotTargets",
       "every type whose thermal sight works only against aircraft, against one type of every "
       "class of target 900 m off by night: a ground kind at its plain range and unseen, an "
       "aircraft at its thermal range and seen",
       [](std::vector<Failure>& out, int& applied) {
         sketch::DrawTerrain({"..........", "..........", ".........."}, 10, 10);
         g_maxVisualRange = int32_t(SquaredAt(300));
         std::map<uint16_t, int> kinds;
         for (int i = 1; i <= g_unitTypeCount; ++i) {
           const UnitTypeRecord& t = g_unitTypes[i];
           if (t.typeId > 1000 && !Has(t.classFlags, CLASS_ITEM))
             kinds.emplace(t.classFlags, t.typeId);
         }
         for (int i = 1; i <= g_unitTypeCount; ++i) {
           const UnitTypeRecord& o = g_unitTypes[i];
           if (!Has(o.typeFlags5, TYPE5_THERMAL_SIGHT) || !Has(o.typeFlags5, TYPE5_THERMAL_VS_AIR))
             continue;
           ++applied;
           UnitRecord* observer = PlaceIn(FORCE_BLUE, o.typeId, kFirerCell);
           std::string shown;
           for (const auto& [classFlags, id] : kinds) {
             const bool aircraft = Has(classFlags, CLASS_AIRCRAFT);
             for (int altitude : {int(ALTITUDE_LANDED), int(ALTITUDE_MEDIUM)}) {
               if (!aircraft && altitude != ALTITUDE_LANDED) continue;
               UnitRecord* t = PlaceIn(FORCE_RED, id, 0);
               t->posture = POSTURE_MOVING;
               t->flags2 |= FLAGS2_MOVING;
               t->altitude = uint8_t(altitude);
               UpdateUnitElevation(t);
               UpdateUnitVisibility(t);
               const std::int32_t range = SeenRange(observer, t);
               SpotTargets(observer);
               const bool seen = (t->spottedByMask & g_forceBits[FORCE_BLUE]) != 0;
               const std::int32_t want = aircraft ? t->thermalVisibleRange : t->visibleRange;
               if (shown.empty() && (range != want || seen != aircraft))
                 shown = "against " + std::to_string(id) + " (" + TypeName(g_unitTypes[id - 1000]) +
                         (aircraft ? (altitude != 0 ? ", in the air" : ", landed") : "") +
                         "): " + std::to_string(int(SquaredToMeters(range))) + " m, " +
                         (seen ? "seen" : "unseen");
               Remove(t);
             }
           }
           Remove(observer);
           if (!shown.empty()) out.push_back({o.typeId, TypeName(o), shown});
         }
       }});
}

// A missile's flight: a strike aircraft is in play only while its strike runs, inside one step,
// and a missile that is not resolved in the step it is fired (a flight of more than 15 s) is
// cancelled with it and spends its round for nothing. So wherever a guided missile can hit a
// strike aircraft (its profile gives a chance, within its own reach), it gets there in 15 s.
void AddMissileRows(std::vector<Row>& rows) {
  rows.push_back(
      {"MissileFlightTime, AirDefenceHitChance",
       "every guided missile, at every distance within its reach where it can hit a strike "
       "aircraft: a flight of at most 15 s",
       [](std::vector<Failure>& out, int& applied) {
         UnitRecord* f = PlaceIn(FORCE_BLUE, 1001, kFirerCell);
         UnitRecord aircraft{};  // as a strike makes it: an aircraft in no force's list
         aircraft.classFlags = CLASS_AIRCRAFT;
         aircraft.state = UNIT_ON_MAP;
         aircraft.altitude = 1;
         aircraft.elements = 1;
         for (int i = 1; i <= g_weaponCount; ++i) {
           const WeaponRecord& w = g_weapons[i];
           if (!IsGuided(w)) continue;
           bool reaches = false;
           for (int m = 0; SquaredAt(m) <= w.maxRangeSq; m += 100) {
             int team = 0, hit = 0, kill = 0;
             AirDefenceHitChance(&w, f, &aircraft, SquaredAt(m), &team, &hit, &kill);
             if (hit == 0) continue;
             if (!reaches) ++applied;
             reaches = true;
             aircraft.sortDistance = SquaredAt(m);
             const int flight = MissileFlightTime(f, &aircraft, &w);
             if (flight <= 15) continue;
             out.push_back({w.id, WeaponName(w),
                            std::to_string(flight) + " s to " + std::to_string(m) + " m (" +
                                std::to_string(w.missileSpeed) + " m/s named)"});
             break;
           }
         }
       }});
}

// Engagement range: a unit takes a candidate only within its engagement range, which a new unit
// takes from the reach of its first slot's weapon. An armed type that fires directly therefore
// needs a first slot whose reach is not 0; and when that first weapon never fires on units (no
// range rows: an engineer store, an air-defence missile), the reach it sets must not cut short
// the slots that do fire on them.
void AddEngagementRows(std::vector<Row>& rows) {
  rows.push_back(
      {"CreateUnit (engagement range)",
       "every armed type that fires directly: an engagement range, that of its first slot",
       [](std::vector<Failure>& out, int& applied) {
         for (int i = 1; i <= g_unitTypeCount; ++i) {
           const UnitTypeRecord& t = g_unitTypes[i];
           bool armed = false;
           for (int s = 0; s < WEAPON_SLOTS; ++s) armed = armed || SlotWeapon(t, s) != nullptr;
           if (!armed || !Has(t.typeFlags7, TYPE7_FIRES_OR_OBSERVES)) continue;
           ++applied;
           UnitRecord* u = PlaceIn(FORCE_BLUE, t.typeId, 0);
           const WeaponRecord* first = SlotWeapon(t, 0);
           if (u->maxEngagementRange <= 0 || first == nullptr ||
               u->maxEngagementRange != first->maxRangeSq)
             out.push_back({t.typeId, TypeName(t),
                            "engagement range " +
                                std::to_string(int(SquaredToMeters(u->maxEngagementRange))) +
                                " m"});
           Remove(u);
         }
       }});
  rows.push_back(
      {"CreateUnit (engagement range)",
       "every type whose first slot never fires on units: an engagement range that reaches "
       "as far as each of its slots that does",
       [](std::vector<Failure>& out, int& applied) {
         for (int i = 1; i <= g_unitTypeCount; ++i) {
           const UnitTypeRecord& t = g_unitTypes[i];
           const WeaponRecord* first = SlotWeapon(t, 0);
           if (first == nullptr || RowCount(*first) != 0) continue;
           ++applied;
           UnitRecord* u = PlaceIn(FORCE_BLUE, t.typeId, 0);
           for (int s = 1; s < WEAPON_SLOTS; ++s) {
             const WeaponRecord* w = SlotWeapon(t, s);
             if (w == nullptr || RowCount(*w) == 0 || w->maxRangeSq <= u->maxEngagementRange)
               continue;
             out.push_back({t.typeId, TypeName(t),
                            "engagement range " +
                                std::to_string(int(SquaredToMeters(u->maxEngagementRange))) +
                                " m, slot " + std::to_string(s) + " " + WeaponName(*w) +
                                " reaches " + std::to_string(int(SquaredToMeters(w->maxRangeSq))) +
                                " m"});
             break;
           }
           Remove(u);
         }
       }});
}

// A type that moves under its own power, told by its kind and never by its speed (a speed of 0 is
// the fault to find): a team on foot, a land vehicle that needs no tower, an aircraft of any kind
// (helicopters and UAVs among them) and a watercraft. What cannot move has a speed of 0 and is
// none of these: a towed gun or launcher, an item, an attachment or the logistics package, a
// building, a wreck.
bool MovesByItself(const UnitTypeRecord& t) {
  if (Has(t.classFlags, CLASS_ITEM) || Has(t.typeFlags6, TYPE6_NEEDS_TOWER)) return false;
  return Has(t.classFlags,
             CLASS_INFANTRY | CLASS_TRACKED | CLASS_WHEELED | CLASS_AIRCRAFT | CLASS_WATERCRAFT);
}

// Movement: a type that moves under its own power takes its move orders and its steps at its own
// speed; one that swims (amphibious types and watercraft) crosses open water at its water speed.
// A type of speed 0 is refused every move order, a step the rules refuse drops the unit's orders,
// and a speed of 0 is read as a crawl of 0.01 m/s (1,000 s a map unit), which no unit that moves
// by itself may take.
void AddMovementRows(std::vector<Row>& rows) {
  const auto stepTime = [](int typeId, int toCell, int* stopped) {
    UnitRecord* u = PlaceIn(FORCE_BLUE, typeId, toCell - 1);
    const PackedPoint to = sketch::CellCentre(toCell, 1);
    u->position = PackedPoint{to.v, int16_t(to.h - 1)};
    u->nextStepPoint = u->position;
    u->posture = POSTURE_MOVING;
    u->orderCount = 1;
    u->orders[1].kind = ORDER_MOVE;
    u->orders[1].v = to.v;
    u->orders[1].h = to.h;
    u->nextActionTime = 0;
    *stopped = MoveUnitOneStep(u);
    const double t = u->nextActionTime;
    Remove(u);
    return t;
  };
  // The crawl: metres a map unit at 0.01 m/s.
  const double crawl = g_metersPerUnit / 0.01 - 1.0;
  rows.push_back(
      {"AddMoveOrder",
       "every type that moves by itself by its kind (teams, land vehicles that need no tower, "
       "helicopters, UAVs and other aircraft, watercraft): a move order is taken",
       [](std::vector<Failure>& out, int& applied) {
         for (int i = 1; i <= g_unitTypeCount; ++i) {
           const UnitTypeRecord& t = g_unitTypes[i];
           if (!MovesByItself(t)) continue;
           ++applied;
           // Toward open ground: the order's first step is taken at once.
           UnitRecord* u = PlaceIn(FORCE_BLUE, t.typeId, kFirerCell);
           AddMoveOrder(0, u, ORDER_MOVE, sketch::CellCentre(kFirerCell, 0), 0);
           if (u->orderCount == 0)
             out.push_back({t.typeId, TypeName(t),
                            "move order refused, speed " + std::to_string(t.speed) + " m/s"});
           Remove(u);
         }
       }});
  rows.push_back(
      {"MoveUnitOneStep",
       "every ground type that moves by itself by its kind (teams, land vehicles that need no "
       "tower): a step onto open ground is taken, faster than the crawl of a type that cannot "
       "move",
       [stepTime, crawl](std::vector<Failure>& out, int& applied) {
         for (int i = 1; i <= g_unitTypeCount; ++i) {
           const UnitTypeRecord& t = g_unitTypes[i];
           if (!MovesByItself(t) || Has(t.classFlags, CLASS_WATERCRAFT | CLASS_AIRCRAFT)) continue;
           ++applied;
           int stopped = 0;
           const double time = stepTime(t.typeId, kFirerCell, &stopped);
           if (stopped == 0 && time > 0 && time < crawl) continue;
           out.push_back({t.typeId, TypeName(t),
                          stopped != 0 ? "stopped" : std::to_string(time) + " s a map unit"});
         }
       }});
  rows.push_back(
      {"MoveUnitOneStep",
       "every watercraft and amphibious type: a step into open water is taken at its water "
       "speed, faster than the crawl",
       [stepTime, crawl](std::vector<Failure>& out, int& applied) {
         for (int i = 1; i <= g_unitTypeCount; ++i) {
           const UnitTypeRecord& t = g_unitTypes[i];
           if (!Has(t.classFlags, CLASS_WATERCRAFT) && !Has(t.typeFlags5, TYPE5_AMPHIBIOUS))
             continue;
           ++applied;
           int stopped = 0;
           const double time = stepTime(t.typeId, kWaterCell, &stopped);
           if (stopped == 0 && time > 0 && time < crawl) continue;
           out.push_back({t.typeId, TypeName(t),
                          stopped != 0 ? "stopped at the water" : std::to_string(time) + " s"});
         }
       }});
}

// Bridges: a unit meets a bridge with all it carries and tows, so a tank a bridge refuses does not
// cross on a transporter. Every type that carries vehicles or tows, with the heaviest type of the
// catalogue its rules let it take up (boarding for a carrier, the tow check for a tower), weighs
// on a bridge exactly its own type and that load: never the carrier alone.
void AddBridgeRows(std::vector<Row>& rows) {
  // Every type that moves on the ground or is towed, heaviest first: the loads to try.
  const auto heaviestFirst = [] {
    std::vector<int> ids;
    for (int i = 1; i <= g_unitTypeCount; ++i)
      if (g_unitTypes[i].typeId != 0 && !Has(g_unitTypes[i].classFlags, CLASS_AIRCRAFT))
        ids.push_back(g_unitTypes[i].typeId);
    std::stable_sort(ids.begin(), ids.end(), [](int a, int b) {
      return UnitTypeOf(a)->weightKg > UnitTypeOf(b)->weightKg;
    });
    return ids;
  };
  const auto sweep = [heaviestFirst](bool towing) {
    return [heaviestFirst, towing](std::vector<Failure>& out, int& applied) {
      const std::vector<int> loads = heaviestFirst();
      for (int i = 1; i <= g_unitTypeCount; ++i) {
        const UnitTypeRecord& t = g_unitTypes[i];
        if (t.typeId == 0) continue;
        if (towing ? t.canTow == 0 : !Has(t.typeFlags6, 0x8000)) continue;
        if (t.towCapacityKg <= 0) continue;
        UnitRecord* holder = PlaceIn(FORCE_BLUE, t.typeId, 0);
        UnitRecord* load = nullptr;
        for (int id : loads) {
          if (UnitTypeOf(id)->weightKg > t.towCapacityKg) continue;
          load = PlaceIn(FORCE_BLUE, id, 0);
          const int refusal = towing ? CheckTowCandidate(holder, load) : CanBoardTransport(holder, load);
          if (refusal == 0) break;
          Remove(load);
          load = nullptr;
        }
        if (load != nullptr) {
          ++applied;
          load->state = UNIT_OFF_MAP;
          if (towing) {
            load->tower = holder;
            load->carryState |= CARRY_TOWED;
            holder->carryState |= CARRY_TOWING;
          } else {
            load->carrier = holder;
            load->carryState |= CARRY_CARRIED;
            holder->carryState |= CARRY_CARRYING;
          }
          const std::int64_t want = std::int64_t(t.weightKg) + UnitTypeOf(load->typeId)->weightKg;
          const std::int64_t weighs = WeightOnBridge(holder);
          if (weighs != want)
            out.push_back({t.typeId, TypeName(t),
                           "with " + std::to_string(load->typeId) + " weighs " +
                               std::to_string(weighs) + " kg, not " + std::to_string(want)});
          Remove(load);
        }
        Remove(holder);
      }
    };
  };
  rows.push_back({"WeightOnBridge (carrying)",
                  "every type that carries vehicles, with the heaviest type that may board it: "
                  "its own weight and the load's",
                  sweep(false)});
  rows.push_back({"WeightOnBridge (towing)",
                  "every type that tows, with the heaviest type it may hook up: its own weight and "
                  "the load's",
                  sweep(true)});
}

// Reload: after a shot a slot waits its reload before it fires again; a guided missile keeps its
// launcher guiding until it arrives and then reloading. So after a launch at the missile's reach
// every slot of the element waits past the missile's arrival, and then some: a launcher ready
// while its missile still flies would guide two at once.
void AddReloadRows(std::vector<Row>& rows) {
  rows.push_back(
      {"FireWeapon (reload)",
       "every type with an armed slot: after a shot of the slot at its reach, the slot waits "
       "(a guided missile: past its arrival)",
       [](std::vector<Failure>& out, int& applied) {
         for (int i = 1; i <= g_unitTypeCount; ++i) {
           const UnitTypeRecord& t = g_unitTypes[i];
           bool counted = false;
           for (int s = 0; s < WEAPON_SLOTS; ++s) {
             const WeaponRecord* w = SlotWeapon(t, s);
             if (w == nullptr || RowCount(*w) == 0 || Has(w->weaponFlags, WEAPON_ARTILLERY_AREA))
               continue;
             if (!counted) ++applied;
             counted = true;
             UnitRecord* f = PlaceIn(FORCE_BLUE, t.typeId, kFirerCell);
             UnitRecord* target = PlaceIn(FORCE_RED, 1001, 0);
             target->sortDistance = std::max<double>(w->minRangeSq, w->maxRangeSq);
             const int clock = g_gameClock;
             FireWeapon(0, w, f, target, s, 0);
             const int wait = f->reloadReadyAt[s][0] - clock;
             const int flight = IsGuided(*w) && w->soundId == MISSILE_SOUND_ID
                                    ? MissileFlightTime(f, target, w)
                                    : 0;
             while (g_missilesInFlight != nullptr) {
               MissileInFlight* next = g_missilesInFlight->next;
               delete g_missilesInFlight;
               g_missilesInFlight = next;
             }
             Remove(target);
             Remove(f);
             if (wait > std::max(0, flight - 15)) continue;
             out.push_back({t.typeId, TypeName(t),
                            "slot " + std::to_string(s) + " " + WeaponName(*w) + " ready after " +
                                std::to_string(wait) + " s" +
                                (flight > 0 ? " (flight " + std::to_string(flight) + " s)" : "")});
             break;
           }
         }
       }});
}

// ---- Who may hurt whom, by kind ------------------------------------------------------------
// What a shot, a shell or a blast does to a unit is read from the words of the target's type
// (armour, vehicle class, air-defence exposure) and of the weapon. These rows hold each kind of
// target to what a player expects of it, both ways: the kinds of weapon that must not hurt it
// and those that must be able to.

// The kind a type's symbol shows: the catalogue gives each kind its own pair of codes.
bool SymbolIs(const UnitTypeRecord& t, int a, int b) {
  return t.symbolCodes[0] == a && t.symbolCodes[1] == b;
}

// The tank kind. Light tanks are a kind of their own: a heavy machine gun may pierce them.
bool IsTankKind(const UnitTypeRecord& t) {
  return SymbolIs(t, 3, 3);
}

// A ship, or a landing craft that keeps to the water: a hull that turns what small arms,
// machine guns and autocannons fire. Boats, and the air-cushion craft that leave the water, may
// be soft.
bool IsShipOrLandingCraft(const UnitTypeRecord& t) {
  if (!Has(t.classFlags, CLASS_WATERCRAFT)) return false;
  return SymbolIs(t, 16005, 9004) ||
         (SymbolIs(t, 18005, 10004) && Has(t.typeFlags5, TYPE5_NEAR_WATER));
}

// A weapon's family as the catalogue gives it: the shot its kind is heard with (one sound a kind
// of weapon), never its name ("Gun 120mm Rifled" and "Gun 120mm MG251" are tank guns).
bool ShotOf(const WeaponRecord& w, std::initializer_list<ShotSound> kinds) {
  for (ShotSound kind : kinds)
    if (w.soundId == kind) return true;
  return false;
}

// Small arms, machine guns and heavy machine guns.
bool IsSmallArmOrMachineGun(const WeaponRecord& w) {
  return ShotOf(w, {SHOT_PISTOL, SHOT_RIFLE, SHOT_SUBMACHINE_GUN, SHOT_SHOTGUN, SHOT_SNIPER_RIFLE,
                    SHOT_MACHINE_GUN, SHOT_HEAVY_MACHINE_GUN});
}

// What a hull turns besides: autocannons (a vehicle's, an aircraft's, a naval one of their
// calibre), grenade launchers and flamethrowers.
bool TurnedByAHull(const WeaponRecord& w) {
  return IsSmallArmOrMachineGun(w) || ShotOf(w, {SHOT_AUTOCANNON, SHOT_AIRCRAFT_CANNON,
                                                 SHOT_GRENADE_LAUNCHER, SHOT_FLAMETHROWER});
}

// Shoulder launchers and recoilless rifles, tank guns and guided missiles.
bool IsAntiArmour(const WeaponRecord& w) {
  return ShotOf(w, {SHOT_RECOILLESS, SHOT_TANK_GUN, SHOT_GUIDED_MISSILE});
}

// Where the weapon may fire at the target (its score is not 0), the target turned by each of
// `turns` eighths from facing the firer in turn: the first distance of its table that shows it,
// or "" when there is none. The score is 0 wherever the penetration falls short of the armour of
// the side hit.
std::string FiresAt(const WeaponRecord& w, UnitRecord* firer, UnitRecord* target,
                    std::initializer_list<int> turns) {
  const uint8_t toward = target->facing;
  std::string shown;
  for (int turn : turns) {
    target->facing = uint8_t((toward + turn) & 7);
    for (int m : TableDistances(w)) {
      target->sortDistance = SquaredAt(m);
      if (WeaponEngageScore(0, 0, &w, firer, target) == 0) continue;
      const int16_t* armour = TypeOfUnit(target).armour;
      const int aspect = TargetAspect(firer, target);
      shown = WeaponName(w) + " (" + std::to_string(w.id) + ") at " + std::to_string(m) +
              " m, penetration " + std::to_string(RangeTablePenetrationAtMeters(&w, m)) +
              " against armour " +
              std::to_string(armour[aspect - 1 + (w.chemicalEnergy != 0 ? 3 : 0)]) + " (aspect " +
              std::to_string(aspect) + ")";
      break;
    }
    if (!shown.empty()) break;
  }
  target->facing = toward;
  return shown;
}

// The first weapon of the family that may fire at the target, as FiresAt shows it; "" when none.
std::string FamilyFiresAt(bool (*family)(const WeaponRecord&), UnitRecord* firer,
                          UnitRecord* target, std::initializer_list<int> turns) {
  for (int k = 1; k <= g_weaponCount; ++k) {
    if (!family(g_weapons[k])) continue;
    std::string shown = FiresAt(g_weapons[k], firer, target, turns);
    if (!shown.empty()) return shown;
  }
  return "";
}

// Every type of the kind as a target in the open, facing a tank in the firer's cell: what shows
// it failing the bound (`fault`, "" when it holds) is listed.
void SweepTargets(std::vector<Failure>& out, int& applied, bool (*kind)(const UnitTypeRecord&),
                  const std::function<std::string(UnitRecord* firer, UnitRecord* target)>& fault) {
  UnitRecord* f = PlaceIn(FORCE_BLUE, 1001, kFirerCell);
  for (int i = 1; i <= g_unitTypeCount; ++i) {
    const UnitTypeRecord& t = g_unitTypes[i];
    if (!kind(t)) continue;
    ++applied;
    UnitRecord* target = PlaceIn(FORCE_RED, t.typeId, 0);
    const std::string shown = fault(f, target);
    Remove(target);
    if (!shown.empty()) out.push_back({t.typeId, TypeName(t), shown});
  }
  Remove(f);
}

// Armour: a weapon may fire at a vehicle only where its penetration reaches the armour of the
// side it hits, and a hit on a vehicle takes an element most of the time. A ship or a landing
// craft whose hull any machine gun pierces sinks to a rifle squad in a step; a tank whose front
// a machine gun pierces is no tank.
void AddArmourRows(std::vector<Row>& rows) {
  rows.push_back(
      {"WeaponEngageScore (armour)",
       "every ship, and every landing craft that keeps to the water, from every side: no small "
       "arm, machine gun, heavy machine gun, autocannon, grenade launcher or flamethrower may "
       "fire at it, and some anti-armour weapon (a shoulder launcher or recoilless rifle, a "
       "tank gun, a guided missile) may",
       [](std::vector<Failure>& out, int& applied) {
         SweepTargets(out, applied, IsShipOrLandingCraft, [](UnitRecord* f, UnitRecord* target) {
           const std::string pierced =
               FamilyFiresAt(TurnedByAHull, f, target, {0, 1, 2, 3, 4, 5, 6, 7});
           if (!pierced.empty()) return pierced + " may fire at it";
           if (FamilyFiresAt(IsAntiArmour, f, target, {0}).empty())
             return std::string("no anti-armour weapon may fire at it");
           return std::string();
         });
       }});
  rows.push_back(
      {"WeaponEngageScore (armour)",
       "every type of the tank kind, facing the firer: no small arm, machine gun or heavy "
       "machine gun may fire at its front",
       [](std::vector<Failure>& out, int& applied) {
         SweepTargets(out, applied, IsTankKind, [](UnitRecord* f, UnitRecord* target) {
           if (TargetAspect(f, target) != 1) return std::string("not facing the firer");
           const std::string pierced = FamilyFiresAt(IsSmallArmOrMachineGun, f, target, {0});
           return pierced.empty() ? pierced : pierced + " may fire at its front";
         });
       }});
}

// A counter-drone weapon: an air-defence weapon that neither guides a missile nor fires on the
// ground (no range rows), a jammer.
bool IsCounterDrone(const WeaponRecord& w) {
  return Has(w.weaponFlags, WEAPON_AIR_DEFENCE) && !IsGuided(w) && RowCount(w) == 0;
}

// Air defence: a weapon scores an aircraft in the air by its profile's hit and kill chances, so
// its profile decides which aircraft it may bring down. A jammer downs small drones and no
// manned aircraft; every other air-defence weapon is there for the manned ones.
void AddAirDefenceRows(std::vector<Row>& rows) {
  rows.push_back(
      {"WeaponEngageScore (an aircraft in the air), AirDefenceHitChance",
       "every air-defence weapon, by the kind of aircraft, within its reach: a counter-drone "
       "weapon (neither a guided missile nor a gun: no range rows) scores 0 against every "
       "helicopter (at nap of the earth or higher, halted or moving) and every strike "
       "aircraft, and above 0 against every UAV wherever its range band gives a hit; every "
       "other one scores above 0 against some helicopter",
       [](std::vector<Failure>& out, int& applied) {
         UnitRecord* f = PlaceIn(FORCE_BLUE, 1001, kFirerCell);
         struct Aircraft {
           UnitRecord* unit;
           std::string shown;
         };
         std::vector<Aircraft> helicopters, uavs;
         for (int i = 1; i <= g_unitTypeCount; ++i) {
           const UnitTypeRecord& t = g_unitTypes[i];
           if (!Has(t.classFlags, CLASS_HELICOPTER | CLASS_UAV)) continue;
           const bool uav = Has(t.classFlags, CLASS_UAV);
           for (int altitude : {ALTITUDE_NOE, ALTITUDE_MEDIUM}) {
             for (bool moving : {false, true}) {
               UnitRecord* u = PlaceIn(FORCE_RED, t.typeId, 0);
               u->altitude = uint8_t(altitude);
               u->flags2 = uint16_t(moving ? (u->flags2 | FLAGS2_MOVING) : 0);
               const std::string shown =
                   TypeName(t) + " (" + std::to_string(t.typeId) + ")" +
                   (altitude == ALTITUDE_NOE ? " at nap of the earth" : " at medium altitude") +
                   (moving ? ", moving" : ", halted");
               (uav ? uavs : helicopters).push_back({u, shown});
             }
           }
         }
         UnitRecord strike{};  // as a strike makes it: an aircraft in no force's list
         strike.classFlags = CLASS_AIRCRAFT;
         strike.state = UNIT_ON_MAP;
         strike.altitude = ALTITUDE_NOE;
         strike.elements = 1;
         const auto score = [f](const WeaponRecord& w, UnitRecord* target, int m) {
           target->sortDistance = SquaredAt(m);
           return WeaponEngageScore(0, 0, &w, f, target);
         };
         // A counter-drone weapon: the first distance where it scores against a helicopter or a
         // strike aircraft, or not against a UAV its band hits; "" when there is none.
         const auto counterDroneFault = [&](const WeaponRecord& w, int reach) {
           for (int m = 0; m <= reach; m += 10) {
             const std::string at = " at " + std::to_string(m) + " m";
             for (const Aircraft& a : helicopters)
               if (const int s = score(w, a.unit, m); s != 0)
                 return std::to_string(s) + " against " + a.shown + at;
             if (const int s = score(w, &strike, m); s != 0)
               return std::to_string(s) + " against a strike aircraft" + at;
             if (w.aawp == nullptr ||
                 w.aawp->bandHitPercent[AirDefenceRangeBand(SquaredAt(m))] == 0)
               continue;
             for (const Aircraft& a : uavs)
               if (score(w, a.unit, m) == 0) return "0 against " + a.shown + at;
           }
           return std::string();
         };
         const auto downsAHelicopter = [&](const WeaponRecord& w, int reach) {
           for (int m = 0; m <= reach; m += 100)
             for (const Aircraft& a : helicopters)
               if (score(w, a.unit, m) > 0) return true;
           return false;
         };
         for (int k = 1; k <= g_weaponCount; ++k) {
           const WeaponRecord& w = g_weapons[k];
           if (!Has(w.weaponFlags, WEAPON_AIR_DEFENCE)) continue;
           ++applied;
           const int reach = int(SquaredToMeters(w.maxRangeSq));
           const std::string shown = IsCounterDrone(w)            ? counterDroneFault(w, reach)
                                     : downsAHelicopter(w, reach) ? ""
                                                                  : "no helicopter at any range";
           if (!shown.empty()) out.push_back({w.id, WeaponName(w), shown});
         }
         for (const Aircraft& a : helicopters) Remove(a.unit);
         for (const Aircraft& a : uavs) Remove(a.unit);
         Remove(f);
       }});
}

// Shells and blasts: a salvo passes over a UAV and a helicopter at medium altitude, a blast over
// a UAV and any helicopter in the air, and a type of vehicle class 99 takes nothing from either.
// Every hostile type of the ground (a vehicle, a watercraft, a team, a gun) and every helicopter
// that is landed or low is there to be hit; a UAV and a strike aircraft are not. Things that are
// not hostile (items, wrecks, buildings, the attachments) are neither.
bool MeantToTakeShells(const UnitTypeRecord& t) {
  return !Has(t.typeFlags7, TYPE7_NOT_HOSTILE) && !Has(t.classFlags, CLASS_UAV) &&
         Has(t.classFlags, CLASS_GROUND | CLASS_HELICOPTER);
}
bool PassedOverByShells(const UnitTypeRecord& t) {
  return Has(t.classFlags, CLASS_UAV) ||
         (Has(t.classFlags, CLASS_AIRCRAFT) && !Has(t.classFlags, CLASS_HELICOPTER));
}

// While it lives every draw of the game's random table gives `value` (Set); the table is put
// back afterwards.
class FixedDraws {
 public:
  FixedDraws() : index_(g_gameRandomIndex) {
    std::copy_n(g_gameRandomTable, kGameRandomTableSize, saved_);
  }
  ~FixedDraws() {
    std::copy_n(saved_, kGameRandomTableSize, g_gameRandomTable);
    g_gameRandomIndex = index_;
  }
  void Set(int value) {
    std::fill_n(g_gameRandomTable, kGameRandomTableSize, int16_t(value));
    g_gameRandomIndex = 0;
  }

 private:
  int16_t saved_[kGameRandomTableSize];
  int16_t index_;
};

// Breaching: a type with a plough or roller of its own clears a lane through a known minefield
// it crosses at breaching speed. It crosses at the speed, and meets the strike chance, of the
// tanks the rules name with one of that class of their own (the plough tank 1333, the roller
// tank 1365), unless the rules name it with values of its own: a mine-clearing vehicle that
// crosses as slowly as a tank with nothing fitted, and strikes as often, clears nothing.
void AddBreachingRows(std::vector<Row>& rows) {
  rows.push_back(
      {"MoveUnitOneStep, MineStrikeCheck (a known minefield at breaching speed)",
       "every type with a plough or roller of its own (built-in attachment class 2 or 3) "
       "crosses at the speed and meets the strike chance of the named tank with one of its "
       "class of its own, or the rules name it",
       [](std::vector<Failure>& out, int& applied) {
         // The blades, ploughs and rollers the rules name by id, each with values of its own.
         static const std::set<int> kNamed = {1246, 1256, 1257, 1258, 1277, 1280,
                                              1333, 1335, 1364, 1365, 1397, 1486,
                                              1487, 1524, 1538, 1632};
         const int cell = 0;  // open ground
         const PackedPoint at = sketch::CellCentre(cell, 1);
         // A buried field round the cell, known to Blue, every mine met in full.
         MinefieldRecord definition{};
         definition.kind = MINE_KIND_BURIED;
         definition.knownMask = g_forceBits[FORCE_BLUE];
         definition.owner = FORCE_RED;
         definition.active = 1;
         definition.infantryEncounterPercent = 100;
         definition.otherEncounterPercent = 100;
         MinefieldRecord* field = NewMinefieldFromDefinition(definition, 0, at);
         ASSERT_NE(field, nullptr);
         const auto breaching = [&](int typeId) {
           UnitRecord* u = PlaceIn(FORCE_BLUE, typeId, cell);
           u->sop.word1 |= SOP_CROSS_MINES_BREACHING_SPEED;
           return u;
         };
         // The seconds of one step east through the field.
         const auto stepSeconds = [&](int typeId) {
           UnitRecord* u = breaching(typeId);
           u->flags1 |= FLAGS1_IN_KNOWN_MINEFIELD;
           u->posture = POSTURE_MOVING;
           u->orderCount = 1;
           u->orders[1].kind = ORDER_MOVE;
           u->orders[1].v = at.v;
           u->orders[1].h = int16_t(at.h + 4);
           u->nextActionTime = 0;
           const int stopped = MoveUnitOneStep(u);
           const double t = stopped == 0 ? u->nextActionTime : -1.0;
           Remove(u);
           return t;
         };
         // The lowest draw that strikes no mine: the strike chance in percent.
         const auto strikeChance = [&](int typeId) {
           FixedDraws draws;
           for (int draw = 0; draw < 100; ++draw) {
             for (auto& column : field->cells)
               for (auto& c : column) c[1] = 100;
             draws.Set(draw);
             UnitRecord* u = breaching(typeId);
             const int struck = MineStrikeCheck(u);
             Remove(u);
             if (struck == 0) return draw;
           }
           return 100;
         };
         const int kPlough = 2, kRoller = 3;
         const std::map<int, int> reference = {{kPlough, 1333}, {kRoller, 1365}};
         std::map<int, std::pair<double, int>> expected;
         for (const auto& [kind, id] : reference)
           expected[kind] = {stepSeconds(id), strikeChance(id)};
         for (int i = 1; i <= g_unitTypeCount; ++i) {
           const UnitTypeRecord& t = g_unitTypes[i];
           const int kind = AttachmentClassOf(t);
           if ((kind != kPlough && kind != kRoller) || kNamed.count(t.typeId) != 0) continue;
           ++applied;
           const double seconds = stepSeconds(t.typeId);
           const int chance = strikeChance(t.typeId);
           const auto [wantSeconds, wantChance] = expected[kind];
           if (std::abs(seconds - wantSeconds) < 1e-6 && chance == wantChance) continue;
           out.push_back({t.typeId, TypeName(t),
                          std::to_string(seconds) + " s a map unit, strike chance " +
                              std::to_string(chance) + " % (the named " +
                              (kind == kPlough ? "plough" : "roller") + " tank's " +
                              std::to_string(wantSeconds) + " s, " + std::to_string(wantChance) +
                              " %)"});
         }
         for (MinefieldRecord** link = &g_minefields; *link != nullptr; link = &(*link)->next) {
           if (*link != field) continue;
           *link = field->next;
           delete field;
           break;
         }
       }});
}

// The altitudes a type is swept at: the ground, and nap of the earth and medium altitude for an
// aircraft.
std::vector<int> SweptAltitudes(const UnitTypeRecord& t) {
  if (!Has(t.classFlags, CLASS_AIRCRAFT)) return {ALTITUDE_LANDED};
  return {ALTITUDE_LANDED, ALTITUDE_NOE, ALTITUDE_MEDIUM};
}

std::string AltitudeName(int altitude) {
  return altitude == ALTITUDE_LANDED ? "landed"
         : altitude == ALTITUDE_NOE  ? "at nap of the earth"
                                     : "at medium altitude";
}

// Every type meant to take shells or passed over by them, at each altitude it is swept at:
// `fault` (the type, the altitude, whether it is meant to take them there) gives what shows it
// failing the bound, "" when it holds; the first such altitude is listed.
void SweepShellKinds(std::vector<Failure>& out, int& applied,
                     const std::function<std::string(const UnitTypeRecord&, int, bool)>& fault) {
  for (int i = 1; i <= g_unitTypeCount; ++i) {
    const UnitTypeRecord& t = g_unitTypes[i];
    const bool meant = MeantToTakeShells(t);
    if (!meant && !PassedOverByShells(t)) continue;
    ++applied;
    for (int altitude : SweptAltitudes(t)) {
      const std::string shown = fault(t, altitude, meant);
      if (shown.empty()) continue;
      out.push_back({t.typeId, TypeName(t),
                     AltitudeName(altitude) + ": " + shown + " (vehicle class " +
                         std::to_string(t.vehicleClass) + ")"});
      break;
    }
  }
}

// A unit of the type, of one element, in the open at the altitude.
UnitRecord* PlaceAtAltitude(int typeId, int altitude) {
  UnitRecord* u = PlaceIn(FORCE_BLUE, typeId, 0);
  u->altitude = uint8_t(altitude);
  return u;
}

void AddShellAndBlastRows(std::vector<Row>& rows) {
  rows.push_back(
      {"ApplySalvoEffects",
       "an HE salvo of a 155 mm battery on a unit of one element, each of the 100 draws of a "
       "roll in turn: a hostile type of the ground, and a helicopter landed or at nap of the "
       "earth, is affected as often as its row gives (a personnel type every time, a "
       "helicopter at nap of the earth 50 %, any other its vehicle class's suppress %); a "
       "UAV, a strike aircraft and a helicopter at medium altitude never",
       [](std::vector<Failure>& out, int& applied) {
         ArtilleryRecord battery{};
         battery.weaponKey = 1002;
         LoadArtilleryWeaponData(&battery, nullptr);
         battery.missionCode = ARTY_HE;
         battery.aimPoint = sketch::CellCentre(0, 1);
         FixedDraws draws;
         SweepShellKinds(out, applied, [&](const UnitTypeRecord& t, int altitude, bool meant) {
           const bool hit = meant && altitude != ALTITUDE_MEDIUM;
           const int rate =
               !hit                   ? 0
               : t.personnelType == 1 ? 100
               : Has(t.classFlags, CLASS_HELICOPTER) && altitude == ALTITUDE_NOE
                   ? 50
                   : VehicleDamageRow(HeVehicleTable(battery), t.vehicleClass).suppress;
           int affected = 0;
           for (int draw = 0; draw < 100; ++draw) {
             UnitRecord* u = PlaceAtAltitude(t.typeId, altitude);
             draws.Set(draw);
             ApplySalvoEffects(&battery, 0, 0);
             affected += u->suppression > 0 ? 1 : 0;
             Remove(u);
           }
           return affected == rate ? std::string()
                                   : "affected by " + std::to_string(affected) +
                                         " of 100 draws, its row gives " + std::to_string(rate);
         });
       }});
  rows.push_back(
      {"ApplyBlast",
       "a charge of 100 m radius going off at a unit of one element: a hostile type of the "
       "ground, and a landed helicopter, is destroyed; a UAV, a strike aircraft and a "
       "helicopter in the air are untouched",
       [](std::vector<Failure>& out, int& applied) {
         int chargeType = 0;
         for (int i = 1; i <= g_unitTypeCount && chargeType == 0; ++i)
           if (SymbolIs(g_unitTypes[i], 10006, 17004)) chargeType = g_unitTypes[i].typeId;
         ASSERT_NE(chargeType, 0) << "no type of the explosive item kind";
         UnitRecord* charge = PlaceIn(FORCE_RED, chargeType, 0);
         charge->classFlags = CLASS_ITEM;
         charge->itemValue = 100;
         SweepShellKinds(out, applied, [&](const UnitTypeRecord& t, int altitude, bool meant) {
           const bool hit = meant && altitude == ALTITUDE_LANDED;
           UnitRecord* u = PlaceAtAltitude(t.typeId, altitude);
           ApplyBlast(charge, nullptr);
           const bool destroyed = u->elements == 0;
           const bool touched = destroyed || (u->flags3 & FLAGS3_IN_BLAST) != 0;
           Remove(u);
           if (hit ? destroyed : !touched) return std::string();
           return std::string(touched ? "blasted" : "untouched") + (hit ? ", not destroyed" : "");
         });
         Remove(charge);
       }});
}

// ---- Era, side and role --------------------------------------------------------------------
// What a type's year, side, name and symbol promise a player, held to what the rules give a unit
// of it: a type of a year of the Second World War fires the artillery of that war and sees with
// the eyes of its day, and an army fires the artillery of its own side; a role its name says (a
// mortar, a grenade launcher, mine clearing ...) or its symbol shows (a bridge layer, a
// minelayer) is one the rules let its unit play.

// A year of the Second World War, as the lists' era filter reads it.
bool OfWorldWarTwo(const UnitTypeRecord& t) {
  return t.vintageYear >= 1 && t.vintageYear <= 1945;
}

// The side and era class ('AWPN' word 33) of an artillery weapon key.
int ArtilleryClass(int key) {
  ArtilleryRecord r{};
  r.weaponKey = int16_t(key);
  ArtilleryTypeSummary summary{};
  LoadArtilleryWeaponData(&r, &summary);
  return summary.words[ATS_CLASS];
}

// The artillery weapon keys each tube (an area weapon in an indirect-fire type's first slot) is
// fired under, by weapon index.
std::map<int, std::set<int>> TubeKeys() {
  std::map<int, std::set<int>> keys;
  for (int i = 1; i <= g_unitTypeCount; ++i) {
    const UnitTypeRecord& t = g_unitTypes[i];
    if (Has(t.classFlags, CLASS_INDIRECT_FIRE) && t.slots[0].weaponIndex > 0)
      keys[t.slots[0].weaponIndex].insert(t.artilleryWeaponKey);
  }
  return keys;
}

bool HasLine(const std::vector<std::string>& lines, const std::string& text) {
  return std::find(lines.begin(), lines.end(), text) != lines.end();
}

// The side and era class of the artillery a type fires: that of the Second World War for a type
// of its years, the OPFOR side's for the OPFOR and Russia, the Western for every other army.
int OwnArtilleryClass(const UnitTypeRecord& t) {
  if (OfWorldWarTwo(t)) return ARTILLERY_CLASS_WW2;
  const std::string nation(t.nation, 2);
  return nation == "OP" || nation == "RU" ? ARTILLERY_CLASS_OPFOR : ARTILLERY_CLASS_WESTERN;
}

void AddEraRows(std::vector<Row>& rows) {
  rows.push_back(
      {"NewArtilleryRecord (weapon key)",
       "every indirect-fire type: its battery fires artillery of its own side and era (class "
       "2424 for a year of the Second World War, else 1516 for the OPFOR and Russia, else 2119)",
       [](std::vector<Failure>& out, int& applied) {
         for (int i = 1; i <= g_unitTypeCount; ++i) {
           const UnitTypeRecord& t = g_unitTypes[i];
           if (!Has(t.classFlags, CLASS_INDIRECT_FIRE)) continue;
           ++applied;
           UnitRecord* u = PlaceIn(FORCE_BLUE, t.typeId, 0);
           const int key = u->artilleryRecord != nullptr ? u->artilleryRecord->weaponKey : 0;
           const int cls = ArtilleryClass(key);
           if (cls != OwnArtilleryClass(t))
             out.push_back({t.typeId, TypeName(t),
                            std::string(t.nation, 2) + " of " + std::to_string(t.vintageYear) +
                                ", key " + std::to_string(key) + " of class " +
                                std::to_string(cls)});
           Remove(u);
         }
       }});
  rows.push_back(
      {"slots (tubes)",
       "every type of a year of the Second World War: each tube it carries (an area weapon "
       "that indirect-fire types carry first) is fired only under that war's keys",
       [](std::vector<Failure>& out, int& applied) {
         const std::map<int, std::set<int>> tubeKeys = TubeKeys();
         for (int i = 1; i <= g_unitTypeCount; ++i) {
           const UnitTypeRecord& t = g_unitTypes[i];
           if (!OfWorldWarTwo(t)) continue;
           ++applied;
           for (int s = 0; s < WEAPON_SLOTS; ++s) {
             const WeaponRecord* w = SlotWeapon(t, s);
             const auto keys = w != nullptr ? tubeKeys.find(w->index) : tubeKeys.end();
             if (keys == tubeKeys.end()) continue;
             bool ofTheWar = true;
             for (int key : keys->second)
               ofTheWar = ofTheWar && ArtilleryClass(key) == ARTILLERY_CLASS_WW2;
             if (ofTheWar) continue;
             out.push_back(
                 {t.typeId, TypeName(t), "slot " + std::to_string(s) + " " + WeaponName(*w)});
             break;
           }
         }
       }});
  rows.push_back(
      {"BuildUnitDataLineTexts (sight lines)",
       "every type of a year of the Second World War: \"No thermal sight.\" and no laser "
       "designator",
       [](std::vector<Failure>& out, int& applied) {
         for (int i = 1; i <= g_unitTypeCount; ++i) {
           const UnitTypeRecord& t = g_unitTypes[i];
           if (!OfWorldWarTwo(t)) continue;
           ++applied;
           std::vector<std::string> lines;
           BuildUnitDataLineTexts(i, &lines);
           if (!HasLine(lines, "No thermal sight.") || HasLine(lines, "Laser designator."))
             out.push_back({t.typeId, TypeName(t), "year " + std::to_string(t.vintageYear)});
         }
       }});
}

// Whether the name holds the word whole (not inside a longer word).
bool NameSays(const std::string& name, const std::string& word) {
  const auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
  for (size_t at = name.find(word); at != std::string::npos; at = name.find(word, at + 1)) {
    const size_t end = at + word.size();
    if ((at == 0 || !letter(name[at - 1])) && (end == name.size() || !letter(name[end])))
      return true;
  }
  return false;
}

// The calibre a name gives ("81mm", "4.2in", "8 inch"), in whole millimetres; 0 when none.
int NamedCalibre(const std::string& name) {
  for (size_t i = 0; i < name.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(name[i])) ||
        (i > 0 && std::isalnum(static_cast<unsigned char>(name[i - 1])) && name[i - 1] != '.'))
      continue;
    size_t end = i;
    while (end < name.size() &&
           (std::isdigit(static_cast<unsigned char>(name[end])) || name[end] == '.'))
      ++end;
    const double value = std::stod(name.substr(i, end - i));
    const std::string unit = name.substr(end);
    if (unit.rfind("mm", 0) == 0) return int(std::lround(value));
    if (unit.rfind(" inch", 0) == 0 || unit.rfind("in", 0) == 0)
      return int(std::lround(value * 25.4));
    i = end;
  }
  return 0;
}

bool CarriesWeaponNamed(const UnitTypeRecord& t, std::initializer_list<const char*> kinds) {
  for (int s = 0; s < WEAPON_SLOTS; ++s) {
    const WeaponRecord* w = SlotWeapon(t, s);
    if (w == nullptr) continue;
    for (const char* kind : kinds)
      if (WeaponName(*w).rfind(kind, 0) == 0) return true;
  }
  return false;
}

bool CarriesWeaponWith(const UnitTypeRecord& t,
                       const std::function<bool(const WeaponRecord&)>& is) {
  for (int s = 0; s < WEAPON_SLOTS; ++s) {
    const WeaponRecord* w = SlotWeapon(t, s);
    if (w != nullptr && is(*w)) return true;
  }
  return false;
}

// The battery of an indirect-fire unit fires the artillery its name says: a weapon whose name
// begins with the kind, of the name's calibre where the name gives one.
bool FiresArtillery(const UnitRecord& u, const UnitTypeRecord& t,
                    std::initializer_list<const char*> kinds, bool rockets) {
  const ArtilleryRecord* r = u.artilleryRecord;
  if (!Has(t.classFlags, CLASS_INDIRECT_FIRE) || r == nullptr) return false;
  if (rockets) return ImpactSound(*r) == ONE_SHOT_SOUND_ID;
  const std::string weapon = LoadTextString(4000 + r->nameIndex);
  bool kind = false;
  for (const char* k : kinds) kind = kind || weapon.rfind(k, 0) == 0;
  const int calibre = NamedCalibre(TypeName(t));
  return kind && (calibre == 0 || NamedCalibre(weapon) == 0 || calibre == NamedCalibre(weapon));
}

// A way to clear mines of its own: an attachment (blade, plough, roller) that breaches, or a line
// charge it fires.
bool ClearsMinesItself(UnitRecord* u) {
  const bool attachment = ((u->flags3 & FLAGS3_ATTACHMENT_CLASS) >> 2) != 0;
  return (attachment && UnitMayTakeOrder(u, ORDER_BREACH_OBSTACLE)) ||
         UnitMayTakeOrder(u, ORDER_LINE_CHARGE);
}

// A bridge-layer: it takes the bridge orders and starts with its bridge aboard.
bool LaysBridges(UnitRecord* u) {
  return UnitMayTakeOrder(u, ORDER_DEPLOY_BRIDGE) && u->itemValue == 1;
}

// A minelayer: it takes the order to lay a minefield and carries the dispenser that order spends.
bool LaysMines(UnitRecord* u) {
  const UnitTypeRecord& t = *UnitTypeOf(u->typeId);
  return UnitMayTakeOrder(u, ORDER_BUILD_MINEFIELD) &&
         CarriesWeaponWith(t, [](const WeaponRecord& w) { return w.id == 1162 || w.id == 1163; });
}

// A role a type's name says, by whole words of the name, and what a unit of such a type has.
struct Role {
  std::vector<std::string> words;
  const char* bound;
  std::function<bool(UnitRecord*, const UnitTypeRecord&)> has;
};

std::vector<Role> Roles() {
  using U = UnitRecord*;
  using T = const UnitTypeRecord&;
  return {
      {{"Mortar"},
       "every type whose name says \"Mortar\": a battery that fires a mortar of the "
       "name's calibre",
       [](U u, T t) { return FiresArtillery(*u, t, {"Mortar "}, false); }},
      {{"Howitzer", "Light Gun"},
       "every type whose name says \"Howitzer\" or \"Light Gun\": a battery that fires a "
       "howitzer of the name's calibre",
       [](U u, T t) { return FiresArtillery(*u, t, {"Howitzer "}, false); }},
      {{"MRL", "MLRS", "Rocket Launcher"},
       "every type whose name says \"MRL\", \"MLRS\" or \"Rocket Launcher\": a battery that "
       "fires its rockets in one salvo",
       [](U u, T t) { return FiresArtillery(*u, t, {}, true); }},
      {{"Grenade Launcher"},
       "every type whose name says \"Grenade Launcher\": a grenade launcher (a weapon of the GL "
       "family)",
       [](U, T t) { return CarriesWeaponNamed(t, {"GL "}); }},
      {{"Mine Clearing", "Breacher", "Mine Plow", "Mine Roller", "Dozer"},
       "every type whose name says \"Mine Clearing\", \"Breacher\", \"Mine Plow\", \"Mine "
       "Roller\" or \"Dozer\": a blade, plough or roller that breaches, or a line charge",
       [](U u, T) { return ClearsMinesItself(u); }},
      {{"Line Charge"},
       "every type whose name says \"Line Charge\": the line-charge order",
       [](U u, T) { return UnitMayTakeOrder(u, ORDER_LINE_CHARGE); }},
      {{"Minelayer", "Mine Dispenser"},
       "every type whose name says \"Minelayer\" or \"Mine Dispenser\": the minefield order and "
       "the dispenser it spends",
       [](U u, T) { return LaysMines(u); }},
      {{"Bridge Layer", "Bridge"},
       "every type whose name says \"Bridge Layer\" or \"Bridge\": the bridge orders and a "
       "bridge aboard",
       [](U u, T) { return LaysBridges(u); }},
      {{"Engineer", "Sapper", "Pionier"},
       "every type whose name says \"Engineer\", \"Sapper\" or \"Pionier\": it clears mines and "
       "takes the breaching order",
       [](U u, T) {
         return Has(u->classFlags2, CLASS2_CLEARS_MINES) &&
                UnitMayTakeOrder(u, ORDER_BREACH_OBSTACLE);
       }},
      {{"EOD", "Bomb Squad"},
       "every type whose name says \"EOD\" or \"Bomb Squad\": the order to disarm a bomb",
       [](U u, T) { return UnitMayTakeOrder(u, ORDER_DISARM_BOMB); }},
      {{"Sniper"},
       "every type whose name says \"Sniper\": a single-shot weapon",
       [](U, T t) {
         return CarriesWeaponWith(
             t, [](const WeaponRecord& w) { return Has(w.weaponFlags, WEAPON_SINGLE_SHOT); });
       }},
      {{"Machine Gun", "MG"},
       "every type whose name says \"Machine Gun\" or \"MG\": a machine gun (the MG or HMG "
       "family)",
       [](U, T t) {
         return CarriesWeaponNamed(t, {"MG ", "HMG "});
       }},
      {{"Anti-Tank", "Anti-Armour", "ATGM", "TOW"},
       "every type whose name says \"Anti-Tank\", \"Anti-Armour\", \"ATGM\" or \"TOW\": a "
       "guided missile, a chemical-energy warhead or a gun",
       [](U, T t) {
         return CarriesWeaponWith(t, [](const WeaponRecord& w) {
           return IsGuided(w) || w.chemicalEnergy != 0 || WeaponName(w).rfind("Gun ", 0) == 0;
         });
       }},
      {{"Air Defence", "SAM", "AA Gun", "Flak", "Jammer"},
       "every type whose name says \"Air Defence\", \"SAM\", \"AA Gun\", \"Flak\" or "
       "\"Jammer\": an air-defence weapon",
       [](U, T t) {
         return CarriesWeaponWith(
             t, [](const WeaponRecord& w) { return Has(w.weaponFlags, WEAPON_AIR_DEFENCE); });
       }},
      {{"Forward Observer"},
       "every type whose name says \"Forward Observer\": artillery direction",
       [](U, T t) { return Has(t.typeFlags6, TYPE6_ARTILLERY_DIRECTION); }},
      {{"Scout", "Recon", "Reconnaissance"},
       "every type whose name says \"Scout\", \"Recon\" or \"Reconnaissance\": artillery "
       "direction or the recon class",
       [](U u, T t) {
         return Has(t.typeFlags6, TYPE6_ARTILLERY_DIRECTION) || Has(u->classFlags, CLASS_RECON);
       }},
      {{"Smoke Generator"},
       "every type whose name says \"Smoke Generator\": smoke charges",
       [](U u, T) { return u->smokeCharges > 0; }},
      {{"Recovery"},
       "every type whose name says \"Recovery\": the towing orders and a capacity",
       [](U, T t) { return t.canTow != 0 && t.towCapacityKg > 0; }},
  };
}

// The symbols of the kinds whose role the rules give by type: a type drawn as one plays the role,
// and (both ways) a type that plays it is drawn so; a mine-clearing vehicle's role others play too
// (a tank fitted with a plough is drawn as a tank).
struct SymbolKind {
  const char* bound;
  int16_t codes[2];
  bool (*plays)(UnitRecord*);
  bool bothWays;
};
constexpr SymbolKind kSymbolKinds[] = {
    {"every type drawn as a bridge layer lays bridges, and every bridge-layer is drawn so",
     {8005, 5004},
     LaysBridges,
     true},
    {"every type drawn as a minelayer lays minefields, and every minelayer is drawn so",
     {12005, 7004},
     LaysMines,
     true},
    {"every type drawn as a mine-clearing vehicle clears mines itself (an attachment that "
     "breaches, or a line charge)",
     {10005, 6004},
     ClearsMinesItself,
     false},
};

void AddRoleRows(std::vector<Row>& rows) {
  for (const Role& role : Roles()) {
    rows.push_back({"CreateUnit (role its name says)", role.bound,
                    [role](std::vector<Failure>& out, int& applied) {
                      for (int i = 1; i <= g_unitTypeCount; ++i) {
                        const UnitTypeRecord& t = g_unitTypes[i];
                        const std::string name = TypeName(t);
                        bool says = false;
                        for (const std::string& w : role.words) says = says || NameSays(name, w);
                        if (!says) continue;
                        ++applied;
                        UnitRecord* u = PlaceIn(FORCE_BLUE, t.typeId, 0);
                        if (!role.has(u, t)) out.push_back({t.typeId, name, "it has not"});
                        Remove(u);
                      }
                    }});
  }
  for (const SymbolKind& kind : kSymbolKinds) {
    rows.push_back({"UnitMayTakeOrder (role its symbol shows)", kind.bound,
                    [&kind](std::vector<Failure>& out, int& applied) {
                      for (int i = 1; i <= g_unitTypeCount; ++i) {
                        const UnitTypeRecord& t = g_unitTypes[i];
                        const bool drawn =
                            t.symbolCodes[0] == kind.codes[0] && t.symbolCodes[1] == kind.codes[1];
                        UnitRecord* u = PlaceIn(FORCE_BLUE, t.typeId, 0);
                        const bool plays = kind.plays(u);
                        Remove(u);
                        if (!drawn && !(plays && kind.bothWays)) continue;
                        ++applied;
                        if (drawn != plays)
                          out.push_back({t.typeId, TypeName(t),
                                         drawn ? "drawn so, does not play it" : "not drawn so"});
                      }
                    }});
  }
}

// ---- The check -----------------------------------------------------------------------------

void CheckRows(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    std::vector<Failure> failures;
    int applied = 0;
    row.sweep(failures, applied);
    EXPECT_GT(applied, 0) << row.rule << " (" << row.bound << "): the row applies to nothing";
    std::string list;
    for (size_t i = 0; i < failures.size() && i < 40; ++i)
      list += "\n  " + std::to_string(failures[i].id) + " " + failures[i].name + ": " +
              failures[i].shown;
    EXPECT_TRUE(failures.empty()) << row.rule << " (" << row.bound << "): " << failures.size()
                                  << " records fail:" << list;
  }
}

TEST_F(CatalogueRules, HitChancesAreChances) {
  std::vector<Row> rows;
  AddHitChanceRows(rows);
  CheckRows(rows);
}

TEST_F(CatalogueRules, UnitsAtOnePointCanHitEachOther) {
  std::vector<Row> rows;
  AddPointBlankRows(rows);
  CheckRows(rows);
}

TEST_F(CatalogueRules, VehiclesAreSeenBeyondTeams) {
  std::vector<Row> rows;
  AddVisibilityRows(rows);
  CheckRows(rows);
}

TEST_F(CatalogueRules, AirDefenceSightsSeeTheGroundAsPlainSights) {
  std::vector<Row> rows;
  AddSightRows(rows);
  CheckRows(rows);
}

TEST_F(CatalogueRules, MissilesReachStrikeAircraftWhileTheyAreThere) {
  std::vector<Row> rows;
  AddMissileRows(rows);
  CheckRows(rows);
}

TEST_F(CatalogueRules, EngagementRangesReachTheWeaponsThatFire) {
  std::vector<Row> rows;
  AddEngagementRows(rows);
  CheckRows(rows);
}

TEST_F(CatalogueRules, UnitsThatMoveMoveAtTheirOwnSpeed) {
  std::vector<Row> rows;
  AddMovementRows(rows);
  CheckRows(rows);
}

TEST_F(CatalogueRules, ACarrierMeetsABridgeWithItsHeaviestLoad) {
  std::vector<Row> rows;
  AddBridgeRows(rows);
  CheckRows(rows);
}

TEST_F(CatalogueRules, APloughOrRollerOfItsOwnClearsALaneAsTheNamedOnesDo) {
  std::vector<Row> rows;
  AddBreachingRows(rows);
  CheckRows(rows);
}

TEST_F(CatalogueRules, ASlotWaitsAfterItsShot) {
  std::vector<Row> rows;
  AddReloadRows(rows);
  CheckRows(rows);
}

TEST_F(CatalogueRules, ArmourTurnsTheWeaponsOfLighterKinds) {
  std::vector<Row> rows;
  AddArmourRows(rows);
  CheckRows(rows);
}

TEST_F(CatalogueRules, AirDefenceDownsTheAircraftItIsFor) {
  std::vector<Row> rows;
  AddAirDefenceRows(rows);
  CheckRows(rows);
}

TEST_F(CatalogueRules, ShellsAndBlastsReachTheKindsThatTakeThem) {
  std::vector<Row> rows;
  AddShellAndBlastRows(rows);
  CheckRows(rows);
}

TEST_F(CatalogueRules, WorldWarTwoTypesFireAndSeeAsTheirWarDid) {
  std::vector<Row> rows;
  AddEraRows(rows);
  CheckRows(rows);
}

TEST_F(CatalogueRules, NamesAndSymbolsGiveWhatTheyPromise) {
  std::vector<Row> rows;
  AddRoleRows(rows);
  CheckRows(rows);
}

}  // namespace

// Our catalogue as the rules read it: every word of a unit type or a weapon that a rule reads
// holds, for each kind of type, the value that kind needs. A rule never works round the data, so
// a word that a whole kind leaves at 0 (or fills with what another kind needs) silently switches
// a rule off for every unit of that kind; this table finds it.
//
// One row a word and a kind: which records it is about, what each must hold, and why. A failing
// row lists the ids (and names) that break it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "gamedata/battery_tube.h"
#include "gamedata/le_bytes.h"
#include "gamedata/map_scale.h"

namespace {

using CatalogueWords = GameFixture;

struct TypeRow {
  const char* word;  // the field a rule reads
  const char* kind;  // the types the row is about, and what they must hold
  std::function<bool(const UnitTypeRecord&)> applies;
  std::function<bool(const UnitTypeRecord&)> holds;
};

struct WeaponRow {
  const char* word;
  const char* kind;
  std::function<bool(const WeaponRecord&)> applies;
  std::function<bool(const WeaponRecord&)> holds;
};

std::string TypeName(const UnitTypeRecord& t) {
  std::string name;
  g_programModule->LoadString(1000 + t.nameIndex, &name);
  return name;
}

std::string WeaponName(const WeaponRecord& w) {
  std::string name;
  g_programModule->LoadString(4000 + w.nameIndex, &name);
  return name;
}

// ---- Rows ----------------------------------------------------------------------------------
// Each group of words has its own list, so that the rows of one topic stay together.

// Size class and split code: who may split, join and be imported with several elements.
void AddSizeRows(std::vector<TypeRow>&) {}

// Indirect fire: an on-map battery's tube, its rounds and its artillery weapon key.

bool IndirectFire(const UnitTypeRecord& t) {
  return (t.classFlags & CLASS_INDIRECT_FIRE) != 0;
}

const WeaponRecord* SlotWeapon(const UnitTypeRecord& t, int slot) {
  const int index = t.slots[slot].weaponIndex;
  return index > 0 && index <= g_weaponCount ? &g_weapons[index] : nullptr;
}

// Word w of the type's 'AWPN' data, or -1 when the key has none.
int AwpnWord(const UnitTypeRecord& t, int w) {
  ResourceData data = LoadProgramResource("AWPN", t.artilleryWeaponKey);
  return data.data != nullptr && data.size >= 68 ? GetI16(data.data + 2 * w) : -1;
}

bool IsArea(const WeaponRecord* w) {
  return w != nullptr && (w->weaponFlags & WEAPON_ARTILLERY_AREA) != 0;
}

// The rockets an artillery unit fires as a fire mission (rocket launchers' tubes).
bool IsFireMissionRocket(int id) {
  return id == 1042 || id == 1159 || id == 1160 || id == 1161;
}

// Area weapons of other kinds, carried by types that own no battery: the fire code fires an area
// weapon as a fire mission only for a unit that owns one, so their mark is read by no rule of
// theirs. Rocket pods and bombs of helicopters and aircraft (fired by their own rules), the
// engineers' line charges and mine dispensers (never a weapon against units), and the combat
// engineer vehicle's demolition gun.
bool IsAreaWeaponOfAnotherKind(int id) {
  for (int other : {1032, 1125, 1126, 1127, 1305, 1135, 1138, 1175, 1176, 1162, 1163, 1120})
    if (id == other) return true;
  return false;
}

// The weapons that some indirect-fire type carries in its first slot: the tubes.
bool IsTube(const WeaponRecord& w) {
  for (int i = 1; i <= g_unitTypeCount; ++i) {
    const UnitTypeRecord& t = g_unitTypes[i];
    if (IndirectFire(t) && t.slots[0].weaponIndex == w.index) return true;
  }
  return false;
}

void AddTubeRows(std::vector<TypeRow>& rows) {
  rows.push_back(
      {"slot 0 (words 42, 43)",
       "indirect-fire types: their tube in the first slot, an area weapon, with at least one "
       "salvo's rounds an element (rounds per tube, 'AWPN' word 10), which its salvos spend",
       IndirectFire, [](const UnitTypeRecord& t) {
         return IsArea(SlotWeapon(t, 0)) && t.slots[0].roundsPerElement > 0 &&
                t.slots[0].roundsPerElement >= AwpnWord(t, 10);
       }});
  rows.push_back({"artilleryWeaponKey (word 77)",
                  "indirect-fire types: an 'AWPN' key whose weapon data load",
                  IndirectFire, [](const UnitTypeRecord& t) {
                    ResourceData data = LoadProgramResource("AWPN", t.artilleryWeaponKey);
                    return data.data != nullptr && data.size == 68;
                  }});
  rows.push_back(
      {"slot 0 weapon's ranges (weapon words 2, 3)",
       "indirect-fire types: their tube reaches as far and as near as their key's tube ('ATUB'), "
       "so a new target, a shift and a salvo laid on what it sees all keep to the tube",
       IndirectFire, [](const UnitTypeRecord& t) {
         const WeaponRecord* w = SlotWeapon(t, 0);
         int minMetres = 0;
         std::uint16_t reachWord = 0;
         return w != nullptr && LoadTubeRange(t.artilleryWeaponKey, &minMetres, &reachWord) &&
                w->minRangeSq == MinimumRangeSq(minMetres) &&
                w->maxRangeSq == MaximumRangeSq(reachWord);
       }});
  rows.push_back(
      {"slots 0..4 (words 42..66)",
       "every type: an area weapon only as an indirect-fire type's tube in its first slot, or "
       "one of the area weapons of other kinds (rocket pods, bombs, line charges, mine "
       "dispensers, the engineer vehicle's demolition gun)",
       [](const UnitTypeRecord&) { return true; },
       [](const UnitTypeRecord& t) {
         for (int s = 0; s < WEAPON_SLOTS; ++s) {
           const WeaponRecord* w = SlotWeapon(t, s);
           if (!IsArea(w) || (s == 0 && IndirectFire(t))) continue;
           if (!IsAreaWeaponOfAnotherKind(w->id) || IndirectFire(t)) return false;
         }
         return true;
       }});
}

void AddTubeWeaponRows(std::vector<WeaponRow>& rows) {
  rows.push_back(
      {"flags (words 31..38), minRange (word 2)",
       "tubes: area weapons with a minimum range, neither guided, air-defence, single-shot nor "
       "fixed-mount",
       IsTube, [](const WeaponRecord& w) {
         return (w.weaponFlags & WEAPON_ARTILLERY_AREA) != 0 && w.minRangeSq > 0 &&
                (w.weaponFlags & (WEAPON_GUIDED_MISSILE | WEAPON_AIR_DEFENCE |
                                  WEAPON_SINGLE_SHOT | WEAPON_FIXED_FORWARD)) == 0;
       }});
  rows.push_back(
      {"rangeTable (words 4..21)",
       "tubes: rows that rise out to the reach (at most 32,500 m, the farthest row) with a hit "
       "chance and a penetration, so a battery lays on what it sees beyond its minimum",
       IsTube, [](const WeaponRecord& w) {
         const double reach = std::sqrt(w.maxRangeSq) * g_metersPerUnit;
         int last = 0;
         for (const RangeRow& row : w.rangeTable) {
           if (row.range == 0) break;
           if (row.range <= last || row.hitPercent <= 0 || row.penetration <= 0) return false;
           last = row.range;
         }
         return last >= std::min(reach, 32500.0) - g_metersPerUnit;
       }});
  rows.push_back(
      {"chemicalEnergy (word 44)",
       "tubes of mortars and howitzers: kinetic (0), so every shot they lay is a salvo, on any "
       "target their penetration reaches; the launchers' rockets chemical, a salvo on dismounted "
       "infantry only",
       IsTube, [](const WeaponRecord& w) {
         return (w.chemicalEnergy != 0) == IsFireMissionRocket(w.id);
       }});
}

// Towing, carrying and lifting: towable, tow and lift capacity, holds and the carrier bits.

// The kind a type's symbol codes show (the catalogue gives each kind its own pair).
bool SymbolIs(const UnitTypeRecord& t, int a, int b) {
  return t.symbolCodes[0] == a && t.symbolCodes[1] == b;
}
bool IsLandVehicle(const UnitTypeRecord& t) {
  return (t.classFlags & (CLASS_TRACKED | CLASS_WHEELED)) != 0;
}
bool SameNation(const UnitTypeRecord& a, const UnitTypeRecord& b) {
  return a.nation[0] == b.nation[0] && a.nation[1] == b.nation[1];
}
bool CarriesVehicles(const UnitTypeRecord& t) {
  return (t.typeFlags6 & TYPE6_TRANSPORT_HELICOPTER) != 0;
}
bool IsTank(const UnitTypeRecord& t) {
  return (t.classFlags & CLASS_TANK) != 0;
}
// A ship that carries a landing force: a hundred persons or more.
bool IsLandingCraft(const UnitTypeRecord& t) {
  return (t.classFlags & CLASS_WATERCRAFT) != 0 &&
         (SymbolIs(t, 18005, 10004) || (SymbolIs(t, 16005, 9004) && t.troopCapacity >= 100));
}
// Whether every type of the carrier's nation that `load` picks rides in its hold.
bool HoldTakesAll(const UnitTypeRecord& carrier, bool (*load)(const UnitTypeRecord&)) {
  for (int i = 1; i <= g_unitTypeCount; ++i) {
    const UnitTypeRecord& t = g_unitTypes[i];
    if (!SameNation(t, carrier) || !load(t)) continue;
    if (t.weightKg > carrier.towCapacityKg || t.lengthCm > carrier.lengthCm ||
        t.widthCm > carrier.widthCm) {
      return false;
    }
  }
  return true;
}

void AddTowAndLiftRows(std::vector<TypeRow>& rows) {
  rows.push_back({"towable", "every tracked or wheeled type may be towed (an immobilised one too)",
                  IsLandVehicle, [](const UnitTypeRecord& t) { return t.towable == 1; }});
  rows.push_back({"needs-tower flag",
                  "a land vehicle that cannot move by itself goes behind a tower",
                  [](const UnitTypeRecord& t) { return IsLandVehicle(t) && t.speed == 0.0f; },
                  [](const UnitTypeRecord& t) { return (t.typeFlags6 & TYPE6_NEEDS_TOWER) != 0; }});
  rows.push_back({"towable", "a type that needs a tower may be towed",
                  [](const UnitTypeRecord& t) { return (t.typeFlags6 & TYPE6_NEEDS_TOWER) != 0; },
                  [](const UnitTypeRecord& t) { return t.towable == 1; }});
  rows.push_back({"tow capacity", "a type offered the towing orders can tow something",
                  [](const UnitTypeRecord& t) { return t.canTow != 0; },
                  [](const UnitTypeRecord& t) { return t.towCapacityKg > 0; }});
  rows.push_back(
      {"tow capacity", "a type that needs a tower has a tower of its nation able to tow it",
       [](const UnitTypeRecord& t) { return (t.typeFlags6 & TYPE6_NEEDS_TOWER) != 0; },
       [](const UnitTypeRecord& t) {
         for (int i = 1; i <= g_unitTypeCount; ++i) {
           const UnitTypeRecord& tower = g_unitTypes[i];
           if (tower.canTow != 0 && SameNation(tower, t) && tower.towCapacityKg >= t.weightKg)
             return true;
         }
         return false;
       }});
  rows.push_back({"tow capacity", "a recovery vehicle tows the heaviest land vehicle of its nation",
                  [](const UnitTypeRecord& t) { return SymbolIs(t, 7, 2005); },
                  [](const UnitTypeRecord& t) {
                    if (t.canTow == 0) return false;
                    for (int i = 1; i <= g_unitTypeCount; ++i) {
                      const UnitTypeRecord& load = g_unitTypes[i];
                      if (IsLandVehicle(load) && load.towable != 0 && SameNation(load, t) &&
                          load.weightKg > t.towCapacityKg) {
                        return false;
                      }
                    }
                    return true;
                  }});
  rows.push_back({"vehicle-carrier flag", "a type that carries vehicles has a lift",
                  CarriesVehicles, [](const UnitTypeRecord& t) { return t.towCapacityKg > 0; }});
  rows.push_back(
      {"vehicle-carrier flag", "an aircraft or watercraft with a lift carries what it lifts",
       [](const UnitTypeRecord& t) {
         return (t.classFlags & (CLASS_AIRCRAFT | CLASS_WATERCRAFT)) != 0 && t.towCapacityKg > 0;
       },
       CarriesVehicles});
  rows.push_back({"lift and hold",
                  "a landing craft or ship takes every tank of its nation with nothing fitted",
                  IsLandingCraft, [](const UnitTypeRecord& t) {
                    return CarriesVehicles(t) && HoldTakesAll(t, [](const UnitTypeRecord& load) {
                             return IsTank(load) && (load.typeFlags6 & TYPE6_ATTACHMENT_CLASS) == 0;
                           });
                  }});
  rows.push_back(
      {"lift and hold",
       "a heavy transporter takes every tank of its nation, a plough, blade or "
       "roller fitted too",
       [](const UnitTypeRecord& t) { return SymbolIs(t, 18006, 5); },
       [](const UnitTypeRecord& t) { return CarriesVehicles(t) && HoldTakesAll(t, IsTank); }});
}

// Engineers: who clears mines and works obstacles.

// Dismounted engineers: the engineer-team symbol, bomb-disposal teams aside.
bool IsEngineerSquad(const UnitTypeRecord& t) {
  return (t.classFlags & CLASS_INFANTRY) != 0 && SymbolIs(t, 4005, 3004) &&
         (t.classFlags2 & CLASS2_DISARMS_BOMBS) == 0;
}

void AddEngineerRows(std::vector<TypeRow>& rows) {
  auto clearsMines = [](const UnitTypeRecord& t) {
    return (t.classFlags2 & CLASS2_CLEARS_MINES) != 0;
  };
  rows.push_back({"engineer flag", "an engineer squad clears mines and works as an engineer",
                  IsEngineerSquad, clearsMines});
  rows.push_back(
      {"engineer flag", "a mine-clearing vehicle works as an engineer",
       [](const UnitTypeRecord& t) { return (t.typeFlags6 & TYPE6_MINE_CLEARING_VEHICLE) != 0; },
       clearsMines});
}

// Weapons' ranges and the sounds of their shots.

// Weapon ids some unit type carries in a slot.
std::set<int> CarriedWeaponIds() {
  std::set<int> ids;
  for (int i = 1; i <= g_unitTypeCount; ++i)
    for (const auto& slot : g_unitTypes[i].slots)
      if (slot.weaponIndex > 0) ids.insert(1000 + slot.weaponIndex);
  return ids;
}

int RowCount(const WeaponRecord& w) {
  int n = 0;
  for (const RangeRow& row : w.rangeTable)
    n += row.range != 0 || row.hitPercent != 0 || row.penetration != 0;
  return n;
}

double MaxRangeMeters(const WeaponRecord& w) {
  return SquaredToMeters(w.maxRangeSq);
}

// The farthest range row (a row of range -1 reaches 32500 m).
int LastRowMeters(const WeaponRecord& w) {
  const int n = RowCount(w);
  return n == 0 ? 0 : w.rangeTable[n - 1].range;
}

bool IsGuided(const WeaponRecord& w) {
  return (w.weaponFlags & WEAPON_GUIDED_MISSILE) != 0;
}

// The engineer stores: line charges and mine dispensers, spent by their own orders.
bool IsEngineerStore(const WeaponRecord& w) {
  for (int id : {1135, 1138, 1175, 1176, 1162, 1163})
    if (w.id == id) return true;
  return false;
}

void AddRangeAndSoundRows(std::vector<WeaponRow>& rows) {
  const std::set<int> carried = CarriedWeaponIds();
  rows.push_back({"soundId",
                  "every weapon a type carries: its shot is heard, a WAVE sound of the program",
                  [carried](const WeaponRecord& w) { return carried.count(w.id) != 0; },
                  [](const WeaponRecord& w) {
                    return w.soundId > 0 && bool(g_programModule->Find("WAVE", w.soundId));
                  }});
  rows.push_back({"soundId", "guided missiles: 19005, the launch the fire rule flies as a missile",
                  IsGuided, [](const WeaponRecord& w) { return w.soundId == 19005; }});
  rows.push_back({"soundId", "every other weapon: never 19005, or its shot would fly as a missile",
                  [](const WeaponRecord& w) { return !IsGuided(w); },
                  [](const WeaponRecord& w) { return w.soundId != 19005; }});
  // A maximum range word below 100 counts kilometres: a reach of a kilometre or more belongs to
  // a weapon that really reaches that far.
  rows.push_back({"maxRange",
                  "a reach of 1 km or more: the range rows, or else the air-defence "
                  "profile, reach past 1 km too",
                  [](const WeaponRecord& w) { return MaxRangeMeters(w) >= 1000; },
                  [](const WeaponRecord& w) {
                    if (RowCount(w) == 0)
                      return w.aawp != nullptr && SquaredToMeters(w.aawp->maxRangeSq) >= 1000;
                    return LastRowMeters(w) >= 1000;
                  }});
  // The hit chance is read between rows and is 0 beyond the last; one row alone gives a chance
  // at that very range only.
  rows.push_back({"rangeTable",
                  "every weapon with range rows: two or more, the last reaching "
                  "the maximum range (or 32,500 m, the farthest a row holds)",
                  [](const WeaponRecord& w) { return RowCount(w) > 0; },
                  [](const WeaponRecord& w) {
                    return RowCount(w) >= 2 &&
                           LastRowMeters(w) >= std::min(MaxRangeMeters(w), 32500.0);
                  }});
  rows.push_back({"rangeTable",
                  "a weapon without range rows never fires at ground units: an "
                  "air-defence weapon with its profile, or an engineer store",
                  [](const WeaponRecord& w) { return RowCount(w) == 0; },
                  [](const WeaponRecord& w) {
                    return ((w.weaponFlags & WEAPON_AIR_DEFENCE) != 0 && w.aawp != nullptr) ||
                           IsEngineerStore(w);
                  }});
  rows.push_back({"rangeTable",
                  "line charges and mine dispensers: no range rows, so direct fire "
                  "never spends them on a unit",
                  IsEngineerStore, [](const WeaponRecord& w) { return RowCount(w) == 0; }});
}

// Every other word a rule reads.
void AddOtherTypeRows(std::vector<TypeRow>&) {}
void AddOtherWeaponRows(std::vector<WeaponRow>&) {}

std::vector<TypeRow> TypeRows() {
  std::vector<TypeRow> rows;
  AddSizeRows(rows);
  AddTubeRows(rows);
  AddTowAndLiftRows(rows);
  AddEngineerRows(rows);
  AddOtherTypeRows(rows);
  return rows;
}

std::vector<WeaponRow> WeaponRows() {
  std::vector<WeaponRow> rows;
  AddTubeWeaponRows(rows);
  AddRangeAndSoundRows(rows);
  AddOtherWeaponRows(rows);
  return rows;
}

// ---- The check -----------------------------------------------------------------------------

template <typename Row, typename Record, typename Name>
void CheckRows(const std::vector<Row>& rows, const Record* table, int count, int firstId,
               Name name) {
  for (const Row& row : rows) {
    std::string failures;
    int failed = 0, applied = 0;
    for (int i = 1; i <= count; ++i) {
      const Record& r = table[i];
      if (!row.applies(r)) continue;
      ++applied;
      if (row.holds(r)) continue;
      if (++failed <= 40) failures += "\n  " + std::to_string(firstId + i) + " " + name(r);
    }
    EXPECT_GT(applied, 0) << row.word << " (" << row.kind << "): the row applies to nothing";
    EXPECT_EQ(failed, 0) << row.word << " (" << row.kind << "): " << failed
                         << " records fail:" << failures;
  }
}

TEST_F(CatalogueWords, EveryTypeHoldsWhatTheRulesReadOfItsKind) {
  CheckRows(TypeRows(), g_unitTypes, g_unitTypeCount, 1000, TypeName);
}

TEST_F(CatalogueWords, EveryWeaponHoldsWhatTheRulesReadOfItsKind) {
  CheckRows(WeaponRows(), g_weapons, g_weaponCount, 1000, WeaponName);
}

}  // namespace

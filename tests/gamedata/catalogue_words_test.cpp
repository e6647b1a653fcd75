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
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "combat/air_defence.h"
#include "combat/missile_flight.h"
#include "game_fixture.h"
#include "gamedata/battery_tube.h"
#include "gamedata/le_bytes.h"
#include "gamedata/map_scale.h"
#include "gamedata/unit_life.h"
#include "reports/unit_data_lines.h"
#include "reports/unit_lists.h"
#include "setup/unit_type_change.h"
#include "tests/gamedata/catalogue_names.h"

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

// ---- Rows ----------------------------------------------------------------------------------
// Each group of words has its own list, so that the rows of one topic stay together.

// Size class and split code: who may split, join and be imported with several elements.
//
// The size class answers whether a unit of the type may have several elements (class 0: one):
// Add Unit's quantity, an import's strength, a type change and the computer's merges read it,
// and a unit of class 0 may neither split nor join. Types of the ground and helicopters are
// fielded with several elements; items and the attachment and package types are one thing a
// unit, as is an aircraft. Classes 1 and 2 act alike; 3 also marks a unit of seven elements or
// more (five for indirect fire) with the bar of a company or battery, which only the batteries
// mean.
void AddSizeRows(std::vector<TypeRow>& rows) {
  const auto oneThing = [](const UnitTypeRecord& t) {
    return (t.classFlags & CLASS_ITEM) != 0 || IsAttachmentOrPackage(t.typeId);
  };
  const auto groundOrHelicopter = [](const UnitTypeRecord& t) {
    return (t.classFlags & (CLASS_GROUND | CLASS_HELICOPTER)) != 0;
  };
  const auto several = [=](const UnitTypeRecord& t) {
    return groundOrHelicopter(t) && !oneThing(t);
  };
  const auto classless = [](const UnitTypeRecord& t) { return t.sizeClass == 0; };
  rows.push_back({"sizeClass", "a type fielded with several elements: class 1, 2 or 3", several,
                  [](const UnitTypeRecord& t) { return t.sizeClass >= 1 && t.sizeClass <= 3; }});
  rows.push_back(
      {"sizeClass", "items, attachments and the logistics package: class 0", oneThing, classless});
  rows.push_back({"sizeClass",
                  "a type of neither the ground nor a helicopter (aircraft, UAVs that are not "
                  "helicopters): class 0, one element",
                  [=](const UnitTypeRecord& t) { return !groundOrHelicopter(t); }, classless});
  rows.push_back({"sizeClass", "class 3, the battery's mark: the indirect-fire types and no other",
                  [=](const UnitTypeRecord& t) {
                    return t.sizeClass == 3 ||
                           (several(t) && (t.classFlags & CLASS_INDIRECT_FIRE) != 0);
                  },
                  [](const UnitTypeRecord& t) {
                    return t.sizeClass == 3 && (t.classFlags & CLASS_INDIRECT_FIRE) != 0;
                  }});
  rows.push_back({"splitCode", "every type: a part size code 0..3 (1, 2, 3 or 5 elements)",
                  [](const UnitTypeRecord&) { return true; },
                  [](const UnitTypeRecord& t) { return t.splitCode <= 3; }});
  rows.push_back({"splitCode",
                  "a type divided in parts of two or more: a size class, and no landing craft "
                  "(which never join again)",
                  [](const UnitTypeRecord& t) { return t.splitCode != 0; },
                  [](const UnitTypeRecord& t) {
                    return t.sizeClass != 0 && (t.classFlags & CLASS_WATERCRAFT) == 0;
                  }});
}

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
  for (int other : {1032, 1125, 1126, 1127, 1305, 1162, 1163, 1120})
    if (id == other) return true;
  return IsLineChargeWeapon(id);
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
  return IsLineChargeWeapon(w.id) || w.id == 1162 || w.id == 1163;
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

bool CarriesWeapon(const UnitTypeRecord& t, uint16_t flags) {
  for (int s = 0; s < 5; ++s) {
    const WeaponRecord* w = SlotWeapon(t, s);
    if (w != nullptr && (w->weaponFlags & flags) != 0) return true;
  }
  return false;
}

bool Armed(const UnitTypeRecord& t) {
  for (const WeaponSlotData& slot : t.slots) {
    if (slot.weaponIndex != 0) return true;
  }
  return false;
}

bool Has(uint16_t word, uint16_t bits) {
  return (word & bits) != 0;
}

// Dismounted troops: losses by persons, no wheels, tracks, wings or hull.
bool DismountedTeam(const UnitTypeRecord& t) {
  return Has(t.classFlags, CLASS_INFANTRY) && t.personnelType == 1 &&
         !Has(t.classFlags, CLASS_TRACKED | CLASS_WHEELED | CLASS_AIRCRAFT | CLASS_WATERCRAFT);
}

// A guided missile's role: 2 against aircraft, 1 against the ground, 0 not a guided missile.
int MissileRole(const WeaponRecord* w) {
  if (w == nullptr || !Has(w->weaponFlags, WEAPON_GUIDED_MISSILE)) return 0;
  return Has(w->weaponFlags, WEAPON_AIR_DEFENCE) ? 2 : 1;
}

// How fast a team's missile slot may reload: its family's pace. The family is the team's kind
// as the catalogue draws it (each kind has its own pair of symbol codes: the anti-tank teams,
// the air-defence teams) with missiles of the same role, and its pace is the reload most of the
// kind take, the median, which one or two wrong rows cannot move. A missile the catalogue loads
// faster on another launcher on the ground (the MILAN, 25 s on the team and on the IFV) may
// load that fast on the team too.
int FamilyReloadFloor(const UnitTypeRecord& team, int slot) {
  const WeaponRecord* missile = SlotWeapon(team, slot);
  std::vector<int> kind;
  int sameMissile = INT16_MAX;
  for (int i = 1; i <= g_unitTypeCount; ++i) {
    const UnitTypeRecord& t = g_unitTypes[i];
    for (int s = 0; s < WEAPON_SLOTS; ++s) {
      const WeaponRecord* w = SlotWeapon(t, s);
      if (MissileRole(w) == 0) continue;
      if (DismountedTeam(t) && t.symbolCodes[0] == team.symbolCodes[0] &&
          t.symbolCodes[1] == team.symbolCodes[1] && MissileRole(w) == MissileRole(missile)) {
        kind.push_back(t.reloadSeconds[s]);
      }
      if (w == missile && t.typeId != team.typeId && !Has(t.classFlags, CLASS_AIRCRAFT))
        sameMissile = std::min<int>(sameMissile, t.reloadSeconds[s]);
    }
  }
  std::sort(kind.begin(), kind.end());
  return std::min(kind[kind.size() / 2], sameMissile);
}

void AddOtherTypeRows(std::vector<TypeRow>& rows) {
  const auto every = [](const UnitTypeRecord&) { return true; };
  // The lists, reports, titles and exchange files show the name; a type whose nation no box of
  // the lists knows is never listed (Add Unit, the Data Base).
  rows.push_back({"nameIndex", "every type: a name", every,
                  [](const UnitTypeRecord& t) { return !TypeName(t).empty(); }});
  rows.push_back(
      {"nation", "every type: a nation the lists' boxes show", every,
       [](const UnitTypeRecord& t) { return UnitTypePassesNation(t.typeId, ALL_NATIONS); }});
  // Victory: a unit lost or gone counts its elements' value; wrecks, casualties, items and
  // other things that are not hostile count nothing.
  rows.push_back({"valuePerElement", "a hostile type: a value; a thing that is not hostile: none",
                  every, [](const UnitTypeRecord& t) {
                    return Has(t.typeFlags7, TYPE7_NOT_HOSTILE) ? t.valuePerElement == 0
                                                                : t.valuePerElement > 0;
                  }});
  // Dismounted troops lose persons, and their elements follow the persons left.
  rows.push_back({"personnelType",
                  "dismounted troops (class 0x2000) and they alone: losses by persons", every,
                  [](const UnitTypeRecord& t) {
                    return Has(t.classFlags, CLASS_INFANTRY) == (t.personnelType == 1);
                  }});
  rows.push_back({"personnelPerElement", "dismounted troops: persons in each element",
                  [](const UnitTypeRecord& t) { return t.personnelType == 1; },
                  [](const UnitTypeRecord& t) { return t.personnelPerElement >= 1; }});
  // The line-charge order of a mine-clearing vehicle fires the charge in its own slots; a
  // vehicle that clears mines by other means is an engineer (class word 23), not this.
  rows.push_back({"typeFlags6 0x0200", "a mine-clearing vehicle [111]: a line charge in a slot",
                  [](const UnitTypeRecord& t) {
                    return Has(t.typeFlags6, TYPE6_MINE_CLEARING_VEHICLE);
                  },
                  [](const UnitTypeRecord& t) {
                    for (int s = 0; s < WEAPON_SLOTS; ++s) {
                      const WeaponRecord* w = SlotWeapon(t, s);
                      if (w != nullptr && IsLineChargeWeapon(w->id)) return true;
                    }
                    return false;
                  }});
  rows.push_back({"troopCapacity", "a personnel carrier (class 0x0004): room for troops",
                  [](const UnitTypeRecord& t) { return Has(t.classFlags, CLASS_CARRIER); },
                  [](const UnitTypeRecord& t) { return t.troopCapacity > 0; }});
  rows.push_back({"classFlags", "every type: of the ground or an aircraft, not both", every,
                  [](const UnitTypeRecord& t) {
                    return Has(t.classFlags, CLASS_GROUND) != Has(t.classFlags, CLASS_AIRCRAFT);
                  }});
  rows.push_back(
      {"classFlags", "a helicopter or UAV: an aircraft",
       [](const UnitTypeRecord& t) { return Has(t.classFlags, CLASS_HELICOPTER | CLASS_UAV); },
       [](const UnitTypeRecord& t) { return Has(t.classFlags, CLASS_AIRCRAFT); }});
  // The OPFOR warhead swap and the computer's missile teams read slot 0 of a missile unit (the
  // launcher of two missiles keeps its air-defence one there and shares its rounds).
  rows.push_back({"classFlags", "an anti-tank missile unit (0x0008): a guided missile in slot 0",
                  [](const UnitTypeRecord& t) { return Has(t.classFlags, CLASS_ATGM); },
                  [](const UnitTypeRecord& t) {
                    const WeaponRecord* w = SlotWeapon(t, 0);
                    return w != nullptr && Has(w->weaponFlags, WEAPON_GUIDED_MISSILE);
                  }});
  // A single-shot weapon fires by the sniper's rules, which the recon class's spotting and
  // concealment go with.
  rows.push_back({"classFlags", "a type with a single-shot weapon: recon (0x0001)",
                  [](const UnitTypeRecord& t) { return CarriesWeapon(t, WEAPON_SINGLE_SHOT); },
                  [](const UnitTypeRecord& t) { return Has(t.classFlags, CLASS_RECON); }});
  // The recon class hides a halted unit at 50 m, lets it see poorly visible targets out to
  // 1500 m and set up anywhere on the map: a recon or sniper team's, both ways. The catalogue
  // tells such a team by its class words (dismounted troops) and its kind's symbol codes.
  rows.push_back({"classFlags", "recon (0x0001): a dismounted team, never a vehicle or aircraft",
                  [](const UnitTypeRecord& t) { return Has(t.classFlags, CLASS_RECON); },
                  DismountedTeam});
  rows.push_back({"classFlags",
                  "a recon or sniper team (dismounted, symbol codes 20005/11004): recon (0x0001)",
                  [](const UnitTypeRecord& t) {
                    return DismountedTeam(t) && SymbolIs(t, 20005, 11004);
                  },
                  [](const UnitTypeRecord& t) { return Has(t.classFlags, CLASS_RECON); }});
  // A missile's reload is the time its crew takes to load the next round.
  rows.push_back({"reloadSeconds",
                  "a team's guided-missile slot: no faster than its family (its kind's median, "
                  "or the same missile's on another launcher)",
                  [](const UnitTypeRecord& t) {
                    if (!DismountedTeam(t)) return false;
                    for (int s = 0; s < WEAPON_SLOTS; ++s)
                      if (MissileRole(SlotWeapon(t, s)) != 0) return true;
                    return false;
                  },
                  [](const UnitTypeRecord& t) {
                    for (int s = 0; s < WEAPON_SLOTS; ++s) {
                      if (MissileRole(SlotWeapon(t, s)) != 0 &&
                          t.reloadSeconds[s] < FamilyReloadFloor(t, s))
                        return false;
                    }
                    return true;
                  }});
  // A type without the bit neither fires in the direct-fire segment nor observes for artillery.
  rows.push_back(
      {"typeFlags7 (fires or observes)",
       "an armed type, and an observer (artillery direction, laser, UAV)",
       [](const UnitTypeRecord& t) {
         return Armed(t) || Has(t.typeFlags6, TYPE6_ARTILLERY_DIRECTION | TYPE6_LASER_DESIGNATOR) ||
                Has(t.classFlags, CLASS_UAV);
       },
       [](const UnitTypeRecord& t) { return Has(t.typeFlags7, TYPE7_FIRES_OR_OBSERVES); }});
  rows.push_back({"typeFlags5 (OPFOR equipment)",
                  "the OPFOR nation's types and no other: what the OPFOR preferences change",
                  [](const UnitTypeRecord& t) {
                    return t.nation[0] == 'O' || Has(t.typeFlags5, TYPE5_OPFOR_EQUIPMENT);
                  },
                  [](const UnitTypeRecord& t) {
                    return t.nation[0] == 'O' && t.nation[1] == 'P' &&
                           Has(t.typeFlags5, TYPE5_OPFOR_EQUIPMENT);
                  }});
  // The bit lets a unit fire its air-defence weapons at strike aircraft and a team fire them
  // from its carrier; on a type without such a weapon it claims what the unit cannot do.
  rows.push_back({"typeFlags5 (carries air-defence weapons)",
                  "a type with an air-defence weapon and no other",
                  [](const UnitTypeRecord& t) {
                    return CarriesWeapon(t, WEAPON_AIR_DEFENCE) ||
                           Has(t.typeFlags5, TYPE5_CARRIES_AIR_DEFENCE);
                  },
                  [](const UnitTypeRecord& t) {
                    return CarriesWeapon(t, WEAPON_AIR_DEFENCE) &&
                           Has(t.typeFlags5, TYPE5_CARRIES_AIR_DEFENCE) &&
                           Has(t.classFlags, CLASS_AIR_DEFENCE);
                  }});
  rows.push_back({"waterSpeed", "an amphibious type or a watercraft: a speed in water",
                  [](const UnitTypeRecord& t) {
                    return Has(t.typeFlags5, TYPE5_AMPHIBIOUS) ||
                           Has(t.classFlags, CLASS_WATERCRAFT);
                  },
                  [](const UnitTypeRecord& t) { return t.waterSpeed > 0; }});
  // Told by its kind, not by its speed: a speed of 0 on such a vehicle is a fault of its own.
  rows.push_back({"wreckKind",
                  "a land vehicle that moves under its own power (it needs no tower): a wreck",
                  [](const UnitTypeRecord& t) {
                    return Has(t.classFlags, CLASS_TRACKED | CLASS_WHEELED) &&
                           !Has(t.typeFlags6, TYPE6_NEEDS_TOWER);
                  },
                  [](const UnitTypeRecord& t) { return t.wreckKind != 0; }});
  rows.push_back(
      {"airDefenceExposure", "a helicopter or UAV: the kill chance air defence reads",
       [](const UnitTypeRecord& t) { return Has(t.classFlags, CLASS_HELICOPTER | CLASS_UAV); },
       [](const UnitTypeRecord& t) {
         return t.airDefenceExposure > 0 && t.airDefenceExposure <= 100;
       }});
  rows.push_back({"vehicleClass", "every type: a row 0..5 of the vehicle damage tables, or 99",
                  every, [](const UnitTypeRecord& t) {
                    return (t.vehicleClass >= 0 && t.vehicleClass <= 5) || t.vehicleClass == 99;
                  }});
  rows.push_back({"slots", "every armed slot: a weapon of the table, rounds, a reload time", Armed,
                  [](const UnitTypeRecord& t) {
                    for (int s = 0; s < 5; ++s) {
                      if (t.slots[s].weaponIndex == 0) continue;
                      const WeaponRecord* w = SlotWeapon(t, s);
                      if (w == nullptr || t.reloadSeconds[s] <= 0 ||
                          t.slots[s].roundsPerElement < std::max<int>(1, w->roundsPerShot))
                        return false;
                    }
                    return true;
                  }});
  // A slot fires at a target seen only through a thermal sight when the unit has the sight and
  // the slot its thermal bit; the bit without the sight does nothing.
  rows.push_back({"typeFlags6 (slot uses the thermal sight)", "a type with a thermal sight",
                  [](const UnitTypeRecord& t) { return ((t.typeFlags6 >> 3) & 0x1F) != 0; },
                  [](const UnitTypeRecord& t) { return Has(t.typeFlags5, TYPE5_THERMAL_SIGHT); }});
  rows.push_back({"magazineSize", "a magazine: on a weapon in slot 0, at most 255 shots",
                  [](const UnitTypeRecord& t) { return t.magazineSize != 0; },
                  [](const UnitTypeRecord& t) {
                    return t.slots[0].weaponIndex != 0 && t.magazineSize > 0 &&
                           t.magazineSize <= 255;
                  }});
}

bool NameStartsWithAny(const std::string& name, std::initializer_list<const char*> kinds) {
  for (const char* k : kinds) {
    if (name.rfind(k, 0) == 0) return true;
  }
  return false;
}

void AddOtherWeaponRows(std::vector<WeaponRow>& rows) {
  const auto every = [](const WeaponRecord&) { return true; };
  rows.push_back({"nameIndex", "every weapon: a name", every,
                  [](const WeaponRecord& w) { return !WeaponName(w).empty(); }});
  rows.push_back({"nation", "every weapon: a nation the lists' boxes show", every,
                  [](const WeaponRecord& w) { return WeaponPassesNation(w.id, ALL_NATIONS); }});
  // A shot spends its rounds per shot; a weapon that spends none never runs dry.
  rows.push_back({"roundsPerShot", "every weapon: at least one round a shot", every,
                  [](const WeaponRecord& w) { return w.roundsPerShot >= 1; }});
  // Resupply buys rounds at the weapon's price in supply points per 100 rounds, a signed word:
  // a price past its reach comes out negative and pays the buyer.
  rows.push_back({"word64 (resupply price)", "every weapon: a price of 0 or more", every,
                  [](const WeaponRecord& w) { return w.word64 >= 0; }});
  rows.push_back({"minRange", "every weapon: a minimum below its maximum", every,
                  [](const WeaponRecord& w) { return double(w.minRangeSq) < w.maxRangeSq; }});
  // A hit on dismounted troops wounds by the casualty thresholds: a weapon that may engage them
  // (infantry modifier not 99) with none only pins them. A single-shot weapon takes one man a hit.
  rows.push_back({"casualtyThresholds",
                  "a weapon that may engage dismounted troops and is not single-shot: a threshold",
                  [](const WeaponRecord& w) {
                    return w.infantryModifier != 99 && !Has(w.weaponFlags, WEAPON_SINGLE_SHOT);
                  },
                  [](const WeaponRecord& w) {
                    for (int i = 0; i < 8; ++i) {
                      if (w.casualtyThresholds[i] != 0) return true;
                    }
                    return false;
                  }});
  // The hit chance and penetration are read between rows of rising range; a row that does not
  // rise past the one before it is never reached.
  rows.push_back({"rangeTable", "every weapon: rows of rising range, unused rows left empty", every,
                  [](const WeaponRecord& w) {
                    int last = 0;
                    bool ended = false;
                    for (const RangeRow& r : w.rangeTable) {
                      if (r.range == 0 && r.hitPercent == 0 && r.penetration == 0) {
                        ended = true;
                        continue;
                      }
                      if (ended || r.range <= last) return false;
                      last = r.range;
                    }
                    return true;
                  }});
  // A weapon's hit and kill chance against an aircraft in the air come from its air-defence
  // profile alone; without one it never fires at aircraft. Ground fire at a strike aircraft
  // uses only the weapons that are not air-defence weapons, and a helicopter is the target of
  // whatever a unit turns on it: the catalogue names those weapons by their kind.
  rows.push_back({"aawp", "an air-defence weapon (flag 0x0400): a profile",
                  [](const WeaponRecord& w) { return (w.weaponFlags & WEAPON_AIR_DEFENCE) != 0; },
                  [](const WeaponRecord& w) { return w.aawp != nullptr; }});
  rows.push_back({"aawp",
                  "rifles, machine guns, cannon, tank guns, recoilless rifles, anti-tank "
                  "missiles, aircraft and helicopter cannon: the profile of their kind against "
                  "aircraft",
                  [](const WeaponRecord& w) {
                    constexpr uint16_t kNever =
                        WEAPON_AIR_DEFENCE | WEAPON_ARTILLERY_AREA | WEAPON_SINGLE_SHOT;
                    return (w.weaponFlags & kNever) == 0 &&
                           NameStartsWithAny(WeaponName(w),
                                             {"Rifle ", "Carbine ", "MG ", "HMG ", "Autocannon ",
                                              "Chain Gun ", "Cannon ", "Gun ", "RCL ", "ATGM ",
                                              "Aircraft Cannon ", "Helicopter Cannon "});
                  },
                  [](const WeaponRecord& w) { return w.aawp != nullptr; }});
  rows.push_back({"aawp", "a profile that is a guided missile's exactly for a guided missile",
                  [](const WeaponRecord& w) { return w.aawp != nullptr; },
                  [](const WeaponRecord& w) {
                    const bool guidedProfile = w.aawp->modifiers[3] == 1;
                    return guidedProfile == ((w.weaponFlags & WEAPON_GUIDED_MISSILE) != 0);
                  }});
  rows.push_back({"aawp", "the profile named reaches out and hits in some range band",
                  [](const WeaponRecord& w) { return w.aawp != nullptr; },
                  [](const WeaponRecord& w) {
                    int best = 0;
                    for (uint8_t b : w.aawp->bandHitPercent) best = std::max(best, int(b));
                    return w.aawp->maxRangeSq > 0 && best > 0;
                  }});
}

// What the fire rules make of a weapon's words: the flight of a missile at an aircraft that is in
// play only while its strike lasts. (The hit chance a weapon's range rows give, from the muzzle
// on, at a target of every kind on every ground, is held where the rules are swept over the
// catalogue: tests/combat/catalogue_rules_sweep_test.cpp.)

// A strike aircraft over the target, as the air strike makes it: an aircraft and nothing else,
// at nap of the earth, `meters` from the firer.
UnitRecord StrikeAircraftAt(int meters) {
  UnitRecord a{};
  a.classFlags = CLASS_AIRCRAFT;
  a.altitude = ALTITUDE_NOE;
  const double units = meters / double(g_metersPerUnit);
  a.sortDistance = units * units;
  return a;
}

// Whether the weapon hits a strike aircraft at some range up to `upTo` metres.
bool HitsStrikeAircraft(const WeaponRecord& w, int upTo) {
  const UnitRecord firer{};
  for (int m = 0; m <= upTo; m += 10) {
    const UnitRecord aircraft = StrikeAircraftAt(m);
    int hit = 0, kill = 0;
    AirDefenceHitChance(&w, &firer, &aircraft, aircraft.sortDistance, nullptr, &hit, &kill);
    if (hit > 0) return true;
  }
  return false;
}

// The farthest a missile must fly to a strike aircraft within its step: its reach, at most
// 4,000 m.
int StrikeFlightMeters(const WeaponRecord& w) {
  return std::min(int(MaxRangeMeters(w)), 4000);
}

void AddMissileFlightRows(std::vector<WeaponRow>& rows) {
  // Flight time: the launch counts one step's 15 s as flown. A strike aircraft is in play only
  // while its strike lasts, so a missile still flying when it ends is lost with it.
  rows.push_back({"missileSpeed (word 24)", "every guided missile: its speed", IsGuided,
                  [](const WeaponRecord& w) { return w.missileSpeed > 0; }});
  rows.push_back(
      {"missileSpeed (word 24)",
       "a guided missile that can hit a strike aircraft: reaches it within the 15 s of its "
       "step out to its maximum range or 4,000 m, whichever is less",
       [](const WeaponRecord& w) {
         return IsGuided(w) && HitsStrikeAircraft(w, StrikeFlightMeters(w));
       },
       [](const WeaponRecord& w) {
         const UnitRecord firer{};
         const UnitRecord aircraft = StrikeAircraftAt(StrikeFlightMeters(w));
         return MissileFlightTime(&firer, &aircraft, &w) <= 15;
       }});
}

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
  AddMissileFlightRows(rows);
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

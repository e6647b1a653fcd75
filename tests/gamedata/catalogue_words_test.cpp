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
void AddTowAndLiftRows(std::vector<TypeRow>&) {}

// Engineers: who clears mines and works obstacles.
void AddEngineerRows(std::vector<TypeRow>&) {}

// Weapons' ranges and the sounds of their shots.
void AddRangeAndSoundRows(std::vector<WeaponRow>&) {}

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

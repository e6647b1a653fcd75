/*
 * Chooses the tube a battery fires with and derives its range limits, remaining salvos and salvo
 * size from that choice. The first weapon slot wins when it holds an area artillery weapon;
 * otherwise the key's resource sets the ranges and no rounds are counted, and without that
 * resource the first slot serves again. The round-count queries build on one another, and a null
 * count means that nothing is to be spent, not that the tube is empty.
 */
#include "gamedata/battery_tube.h"

#include <algorithm>
#include <cstdlib>

#include "gamedata/game_globals.h"
#include "gamedata/le_bytes.h"
#include "gamedata/support_records.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"
#include "toolbox/resources.h"

namespace {

// 'AWPN' word 10: rounds per tube (element) in a salvo.
int RoundsPerTube(const ArtilleryRecord& record) {
  // weaponData starts at resource word 3, so word 10 sits at index 7.
  return record.weaponData[10 - 3];
}

const WeaponRecord* FirstWeapon(const UnitRecord& unit) {
  // The slot's sign is dropped; weapon numbers run from 1 to g_weaponCount inclusive, and 0 gives
  // no weapon.
  const int index = std::abs(int(unit.weaponSlots[0]));
  if (g_weapons == nullptr || index <= 0 || index > g_weaponCount) return nullptr;
  return &g_weapons[index];
}

// The first slot as the tube: its minimum range, the unit's reach and engagement range.
BatteryTube FirstSlotTube(const UnitRecord& unit) {
  const WeaponRecord* w = FirstWeapon(unit);
  return BatteryTube{w != nullptr ? w->minRangeSq : 0, unit.weaponEngagementRange,
                     unit.engagementRange, 0};
}

BatteryTube Tube(const UnitRecord& unit, int weaponKey) {
  const WeaponRecord* first = FirstWeapon(unit);
  if (first != nullptr && (first->weaponFlags & WEAPON_ARTILLERY_AREA) != 0)
    return FirstSlotTube(unit);
  int minMeters = 0;
  uint16_t reachWord = 0;
  if (!LoadTubeRange(weaponKey, &minMeters, &reachWord)) return FirstSlotTube(unit);
  // The player's engagement range belongs to the unit's direct fire, so the tube's reach
  // limits a shift as well.
  const double reach = MaximumRangeSq(reachWord);
  return BatteryTube{MinimumRangeSq(minMeters), reach, reach, -1};
}

}  // namespace

bool LoadTubeRange(int weaponKey, int* minMeters, uint16_t* reachWord) {
  // Key 0 is what TubeOfUnit passes for a unit without a battery.
  if (weaponKey <= 0) return false;
  ResourceData res = LoadProgramResource("ATUB", weaponKey);
  if (res.data == nullptr || res.size < ATUB_RESOURCE_WORDS * 2) return false;
  *minMeters = GetI16(res.data);
  *reachWord = GetU16(res.data + 2);
  return true;
}

BatteryTube TubeOfBattery(const ArtilleryRecord& record) {
  if (record.unit == nullptr) return BatteryTube{0, 0.0, 0.0, -1};
  return Tube(*record.unit, record.weaponKey);
}

BatteryTube TubeOfUnit(const UnitRecord& unit) {
  return Tube(unit, unit.artilleryRecord != nullptr ? unit.artilleryRecord->weaponKey : 0);
}

int BatterySalvosLeft(const ArtilleryRecord& record) {
  if (record.unit == nullptr) return 0;
  const BatteryTube tube = TubeOfBattery(record);
  if (tube.slot < 0) return -1;
  // No elements or no rounds per tube: no salvos, rather than a division by zero.
  const int perSalvo = record.unit->elements * RoundsPerTube(record);
  const int32_t rounds = record.unit->ammunition[tube.slot];
  // Rounds up: 4 elements with 3 rounds per tube spend 12, so 25 rounds give (25 + 11) / 12 = 3
  // salvos.
  return perSalvo > 0 && rounds > 0 ? (rounds + perSalvo - 1) / perSalvo : 0;
}

int32_t* BatteryRounds(const ArtilleryRecord& record) {
  if (record.unit == nullptr) return nullptr;
  const BatteryTube tube = TubeOfBattery(record);
  return tube.slot < 0 ? nullptr : &record.unit->ammunition[tube.slot];
}

int32_t* SalvoTubeRounds(const ArtilleryRecord& record) {
  if (record.unit == nullptr || ComputerPlaysForce(record.unit->force)) return nullptr;
  return BatteryRounds(record);
}

bool BatteryHasRounds(const ArtilleryRecord& record) {
  const int32_t* rounds = SalvoTubeRounds(record);
  return rounds == nullptr || *rounds > 0;
}

OnMapSalvo SalvoForEffect(const ArtilleryRecord& record) {
  if (record.unit == nullptr) return OnMapSalvo{0, 0};
  const int elements = record.unit->elements;
  const int perTube = RoundsPerTube(record);
  const OnMapSalvo full{perTube * elements, elements};
  const int32_t* rounds = SalvoTubeRounds(record);
  // A perTube of zero or less must leave here, as it is the divisor below.
  if (rounds == nullptr || *rounds >= full.rounds || perTube <= 0) return full;
  const int held = std::max<int32_t>(0, *rounds);
  // With 3 rounds per tube, 7 held rounds occupy (7 + 2) / 3 = 3 tubes, the last firing one.
  return OnMapSalvo{held, (held + perTube - 1) / perTube};
}

int SalvoRounds(const ArtilleryRecord& record, int missionCode) {
  const int32_t* rounds = SalvoTubeRounds(record);
  if (rounds == nullptr) return 0;
  // Codes above the offset are adjusting missions: one round, or none from an empty tube.
  if (missionCode > ARTY_ADJUST_OFFSET) return std::min<int32_t>(1, std::max<int32_t>(0, *rounds));
  return SalvoForEffect(record).rounds;
}

/*
 * Works out which types and weapons may be exchanged and rewrites unit records in place to match.
 * Weapon changes walk a force's unit list and swap slot values, then reset the ranges. A type
 * change rebuilds the unit from its type record while keeping the carrier's load, the artillery
 * record and the tallies in step. The room functions only calculate, so a caller can test a
 * change, or add elements to make room, before applying it.
 */
#include "setup/unit_type_change.h"

#include <cstring>

#include "combat/air_defence.h"
#include "combat/engagement_range.h"
#include "combat/fire_helpers.h"
#include "combat/movement.h"
#include "combat/unit_losses.h"
#include "combat/unit_tallies.h"
#include "combat/unit_transport.h"
#include "gamedata/game_globals.h"
#include "gamedata/opfor_prefs.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/unit_life.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"

namespace {

constexpr int kMaxElements = 15;
// A bit of flags3, set only on helicopters of the computer's force.
constexpr uint16_t kComputerHelicopter = 0x2000;
constexpr int kAircraftWreck = 99;

// The exchange groups: every rifle for another rifle, every light anti-armour weapon for another,
// and the tank-gun rounds of one gun among themselves.
constexpr int kRifles[] = {1001, 1015, 1100, 1107, 1167, 1184, 1197};
constexpr int kLaaws[] = {1013, 1016, 1017, 1075, 1113, 1170, 1182, 1186};
struct GunGroup {
  int weapon;
  // A 0 marks an unused place and is skipped when the offers are copied out.
  int offers[2];
};
constexpr GunGroup kGuns[] = {{1012, {1069, 0}},
                              {1069, {1012, 0}},
                              {1026, {1063, 1064}},
                              {1063, {1026, 1064}},
                              {1064, {1026, 1063}}};

struct SmallArms {
  int rifle, laaw;
};
constexpr SmallArms kCountries[SMALL_ARMS_COUNTRIES] = {{1100, 1075}, {1107, 1113}, {1167, 1170},
                                                        {1184, 1186}, {1001, 1013}, {1015, 1017}};
// The order in which the easy change exchanges them.
constexpr int kEasyRifles[] = {1100, 1107, 1167, 1184, 1001, 1015, 1197};
constexpr int kEasyLaaws[] = {1075, 1113, 1182, 1170, 1186, 1013, 1016, 1017};

// Writes every member of the group except the weapon itself, or nothing when the weapon isn't in
// it. The largest group has eight members, so out must hold at least seven.
template <size_t N>
int OthersOf(const int (&group)[N], int weapon, int* out) {
  bool member = false;
  for (int w : group) member = member || w == weapon;
  if (!member) return 0;
  int n = 0;
  for (int w : group)
    if (w != weapon) out[n++] = w;
  return n;
}

// Gives null for marker kinds, so callers must handle a missing record.
const UnitTypeRecord* TypeOf(int typeId) {
  return typeId > LAST_MARKER_KIND ? UnitTypeOf(typeId) : nullptr;
}

// Whole-number division drops the remainder, and a unit with no elements gives 0 instead of
// dividing by zero.
int Share(int value, int elements) {
  return elements > 0 ? value / elements : 0;
}

}  // namespace

const int kChangeableWeapons[CHANGE_WEAPON_COUNT] = {1026, 1063, 1064, 1012, 1069, 1013, 1113,
                                                     1075, 1182, 1170, 1186, 1016, 1017, 1001,
                                                     1107, 1100, 1167, 1184, 1015, 1197};

bool UnitConcernedByChange(const UnitRecord* u, int mode) {
  // Modes 0 and 1 are tested alike, by the selected flag; with mode 0 it is up to the caller that
  // just one unit is selected.
  return mode == CHANGE_WHOLE_FORCE || (u->flags1 & FLAGS1_SELECTED) != 0;
}

bool IsExcludedUnitType(int typeId) {
  if (typeId <= LAST_MARKER_KIND) return true;
  switch (typeId) {
    case 1256:
    case 1257:
    case 1258:
    case 1277:
    case 1280:
    case 1487:
    case 1491:
      return true;
    default:
      break;
  }
  const UnitTypeRecord* t = TypeOf(typeId);
  // A type without a record counts as excluded, so it is never offered.
  if (t == nullptr) return true;
  if ((t->classFlags & (CLASS_WATERCRAFT | CLASS_ITEM)) != 0) return true;
  return t->wreckKind == kAircraftWreck;
}

bool IsExcludedChangeTarget(int typeId) {
  return IsExcludedUnitType(typeId) || (typeId >= 1539 && typeId <= 1545);
}

// 1026 yields 1063 and 1064 with count 2, while 1012 yields just 1069 with count 1. With count 0,
// out is left unwritten.
int WeaponExchangeGroup(int weaponId, int* out) {
  if (int n = OthersOf(kRifles, weaponId, out)) return n;
  if (int n = OthersOf(kLaaws, weaponId, out)) return n;
  for (const GunGroup& g : kGuns) {
    if (g.weapon != weaponId) continue;
    int n = 0;
    for (int w : g.offers)
      if (w != 0) out[n++] = w;
    return n;
  }
  return 0;
}

bool ForceCarriesWeapon(int force, int mode, int weaponId) {
  if (force < 1 || force >= FORCE_SLOTS) return false;
  for (const UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
    if (!UnitConcernedByChange(u, mode)) continue;
    for (int s = 0; s < WEAPON_SLOTS; ++s)
      if (u->weaponSlots[s] != 0 && u->weaponSlots[s] + 1000 == weaponId) return true;
  }
  return false;
}

void ChangeWeapon(int mode, int force, int from, int to) {
  if (from == to || from == 0 || to == 0 || force < 1 || force >= FORCE_SLOTS) return;
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
    if (!UnitConcernedByChange(u, mode)) continue;
    for (int s = 0; s < WEAPON_SLOTS; ++s) {
      // Slots hold the weapon number less 1000, so 1026 is stored as 26. A slot of 0 is empty and
      // must not be taken for weapon 1000.
      if (u->weaponSlots[s] == 0 || u->weaponSlots[s] + 1000 != from) continue;
      u->weaponSlots[s] = int16_t(to - 1000);
      // The ranges follow the first slot, whichever slot was exchanged.
      const WeaponRecord* first = WeaponAt(u->weaponSlots[0]);
      // An unknown first weapon gives range 0. The value copied is the weapon's squared maximum
      // range.
      const double range = first != nullptr ? first->maxRangeSq : 0;
      u->engagementRange = range;
      u->weaponEngagementRange = range;
      u->maxEngagementRange = range;
    }
  }
}

void ChangeSmallArmsTo(int country, int force, int mode) {
  if (country < 0 || country >= SMALL_ARMS_COUNTRIES) return;
  // A rifle already exchanged isn't changed again: when the loop reaches the country's own rifle,
  // from equals to and ChangeWeapon returns at once. The second loop works the same way.
  for (int w : kEasyRifles) ChangeWeapon(mode, force, w, kCountries[country].rifle);
  for (int w : kEasyLaaws) ChangeWeapon(mode, force, w, kCountries[country].laaw);
}

int CarrierRoom(int capacityPerElement, int elements, int load) {
  // A capacity of 6 gives int(1.5) = 1 extra place per element, so 4 elements with a load of 14
  // have 24 + 4 - 14 = 14 places left. The result is negative when overloaded.
  const int allowance = int(capacityPerElement * 0.1 + 0.9);
  return capacityPerElement * elements + allowance * elements - load;
}

int RoomAsType(const UnitRecord* u, int newTypeId) {
  const UnitTypeRecord* t = TypeOf(newTypeId);
  return CarrierRoom(t != nullptr ? t->troopCapacity : 0, u->elements, u->load);
}

int CarrierRoomAfterChange(const UnitRecord* u, int newTypeId) {
  const UnitRecord* c = u->carrier;
  if (c == nullptr) return 0;
  const UnitTypeRecord* carrierType = TypeOf(c->typeId);
  const UnitTypeRecord* t = TypeOf(newTypeId);
  const int load =
      c->load - u->personnel + (t != nullptr ? t->personnelPerElement : 0) * u->elements;
  return CarrierRoom(carrierType != nullptr ? carrierType->troopCapacity : 0, c->elements, load);
}

void AddShareElement(UnitRecord* u) {
  if (u->elements >= kMaxElements) return;
  // The old count is the divisor for every share, so elements is raised last. With 4 elements, 42
  // rounds grow by 10 to 52.
  const int n = u->elements;
  for (int s = 0; s < WEAPON_SLOTS; ++s) u->ammunition[s] += Share(u->ammunition[s], n);
  u->capacity = int16_t(u->capacity + Share(u->capacity, n));
  u->personnel = int16_t(u->personnel + Share(u->personnel, n));
  u->smokeCharges = uint8_t(u->smokeCharges + Share(u->smokeCharges, n));
  u->elements = uint8_t(n + 1);
}

void TakeOffCarrier(UnitRecord* u, UnitRecord* carrier) {
  // The unit takes over the carrier's place, timing and orders, so it carries on from where the
  // carrier is. The carrier's load is left alone; the callers adjust it.
  UnloadPassenger(u, carrier);
  u->position = carrier->position;
  u->nextActionTime = carrier->nextActionTime;
  std::memcpy(u->orders, carrier->orders, sizeof u->orders);
  u->orderCount = carrier->orderCount;
}

bool CarrierRefusesType(const UnitRecord* u, int newTypeId) {
  const UnitTypeRecord* t = TypeOf(newTypeId);
  if ((u->carryState & CARRY_CARRIED) == 0 || u->carrier == nullptr || t == nullptr) return false;
  return AircraftBoardingRefusal(u->carrier, t->classFlags) != 0;
}

void LeaveCarrier(UnitRecord* u) {
  // Kept in a local because the carrier is still needed after the unit has been taken off it.
  UnitRecord* carrier = u->carrier;
  if (carrier == nullptr) return;
  carrier->load = int16_t(carrier->load - u->personnel);
  TakeOffCarrier(u, carrier);
  if (carrier->load <= 0) carrier->carryState = uint16_t(carrier->carryState & ~CARRY_CARRYING);
}

void UnloadTroops(UnitRecord* carrier) {
  // All forces are searched, since passengers are found by their carrier link and not by the
  // carrier's own force.
  for (int f = 1; f < FORCE_SLOTS && carrier->load > 0; ++f) {
    for (UnitRecord* u = g_forces[f].units; u != nullptr && carrier->load > 0; u = u->next) {
      if (u->carrier != carrier || (u->carryState & CARRY_CARRIED) == 0) continue;
      carrier->load = int16_t(carrier->load - u->personnel);
      TakeOffCarrier(u, carrier);
    }
  }
  // Set outright, so the load ends at 0 even if the passengers' numbers didn't add up to it.
  carrier->load = 0;
  carrier->carryState = uint16_t(carrier->carryState & ~CARRY_CARRYING);
}

void ApplyUnitTypeChange(UnitRecord* u, int newTypeId) {
  // Must come before the rebuild, because LeaveCarrier takes the unit's old number of people off
  // the load.
  if (CarrierRefusesType(u, newTypeId)) LeaveCarrier(u);
  // Saved for the tallies at the end, as typeId is overwritten below.
  const int oldTypeId = u->typeId;
  // The old type's battery goes, a mission it was firing ended with it.
  if ((u->classFlags & CLASS_INDIRECT_FIRE) != 0 && u->artilleryRecord != nullptr)
    FreeForceArtilleryRecord(u->force, u->artilleryRecord);
  u->typeId = int16_t(newTypeId);
  UnitRecord* carrier = (u->carryState & CARRY_CARRIED) != 0 ? u->carrier : nullptr;
  // The old people come off here and the new ones go on after the rebuild: a load of 20 with 4
  // people replaced by 9 becomes 16, then 25.
  if (carrier != nullptr) carrier->load = int16_t(carrier->load - u->personnel);
  // The type rebuilds flags, sights, cargo size, weapons, ranges and the burst tables.
  InitUnitFromType(u, newTypeId, u->elements);
  // classFlags now describe the new type, so a record is made only if that type fires indirectly.
  if ((u->classFlags & CLASS_INDIRECT_FIRE) != 0) u->artilleryRecord = NewArtilleryRecord(u);
  if (carrier != nullptr) carrier->load = int16_t(carrier->load + u->personnel);
  u->flags2 = uint16_t(u->flags2 & ~FLAGS2_ATGM_FIELD);
  if ((u->classFlags & CLASS_ATGM) != 0 && (u->classFlags & CLASS_INFANTRY) != 0)
    u->flags2 = uint16_t(u->flags2 | FLAGS2_ATGM_TEAM);
  const bool computerHelicopter = (u->classFlags & CLASS_HELICOPTER) != 0 &&
                                  g_computerOpponent != 0 && u->force == g_computerForce;
  // Cleared as well as set, so a unit that stops being a computer helicopter loses the mark.
  u->flags3 = computerHelicopter ? uint16_t(u->flags3 | kComputerHelicopter)
                                 : uint16_t(u->flags3 & ~kComputerHelicopter);
  ApplyOpforPrefsToUnit(u);
  // The engagement range starts at the new weapons' kept maximum, as a new unit's does.
  u->engagementRange = u->maxEngagementRange;
  int altitude = ALTITUDE_LANDED;
  // Only a unit that is both aircraft and UAV starts in flight; other aircraft start landed.
  if ((u->classFlags & CLASS_AIRCRAFT) != 0 && (u->classFlags & CLASS_UAV) != 0) {
    u->posture = POSTURE_MOVING;
    altitude = ALTITUDE_MEDIUM;
  }
  // Seen and seeing as the new kind at its altitude from now on.
  SetUnitAltitude(u, altitude);
  const UnitTypeRecord* t = TypeOf(newTypeId);
  u->smokeCharges = t != nullptr && (t->typeFlags6 & TYPE6_SMOKE) != 0 ? 3 : 0;
  CountTypeChange(oldTypeId, u);
}

void SplitIntoSingleElements(UnitRecord* u) {
  if (u->typeId <= 1001 || TypeHasSeveralElements(u->typeId)) return;
  // Stops at one element, or as soon as a split yields no new unit, which keeps a failed split
  // from looping forever.
  while (u->elements > 1 && SplitOffElement(u) != nullptr) {
  }
}

void ResetRangeWithoutSamTeam(UnitRecord* carrier) {
  int slot = 0;
  if (FindCarriedSamTeam(carrier, 0, &slot) == nullptr) SetEngagementRange(carrier, 0, 0);
}

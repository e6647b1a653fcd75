/*
 * Keeps a linked list of element counts, one node per pairing of unit type and force, and each
 * force's running value beside it. RecountForceStrength throws the list away and rebuilds it from
 * the forces' unit chains, while the two Count functions adjust it for a single unit and do
 * nothing until g_turn is above 0. All three add through TallyUnitType, which merges into a
 * matching node.
 */
#include "combat/unit_tallies.h"

#include <cstdint>
#include <new>

#include "gamedata/combat_presenter.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/unit_life.h"
#include "gamedata/units.h"
#include "orders/resupply.h"

void TallyUnitType(int typeId, const UnitRecord* unit) {
  if (unit == nullptr || typeId <= LAST_MARKER_KIND) return;
  // The walk keeps the address of a link, not of a node, so on a miss it points at the null tail,
  // or the empty head, where the new node goes.
  UnitTally** link = &g_unitTallies;
  for (; *link != nullptr; link = &(*link)->next) {
    UnitTally* t = *link;
    if (t->typeId == typeId && t->force == unit->force) {
      t->elements = static_cast<int16_t>(t->elements + unit->elements);
      return;
    }
  }
  UnitTally* t = new (std::nothrow) UnitTally{};
  if (t == nullptr) {
    g_combatPresenter->MemoryErrorAlert();
    return;
  }
  t->typeId = static_cast<int16_t>(typeId);
  t->elements = unit->elements;
  t->nameIndex = unit->nameIndex;
  t->force = unit->force;
  *link = t;
}

void RecountForceStrength(int withValues) {
  double ratio[FORCE_SLOTS] = {};
  if (withValues != 0) {
    for (int f = 1; f < FORCE_SLOTS; ++f) {
      // The percentage must be saved before the field is cleared, since the loop below sums supply
      // points in it. A level of 80 with loads costing 500 points ends as 0.8 x 500 = 400.
      ratio[f] = g_forces[f].supplyLevel / 100.0;
      g_forces[f].supplyLevel = 0.0;
      g_forces[f].forceValue = 0;
    }
  }
  while (g_unitTallies != nullptr) {
    UnitTally* next = g_unitTallies->next;
    delete g_unitTallies;
    g_unitTallies = next;
  }
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    for (const UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) {
      TallyUnitType(u->typeId, u);
      if (withValues == 0) continue;
      g_forces[f].forceValue += UnitTypeValue(u->typeId) * u->elements;
      int rounds[WEAPON_SLOTS] = {};
      g_forces[f].supplyLevel += ResupplyPointCost(u, 100, 1, rounds);
    }
  }
  if (withValues != 0) {
    for (int f = 1; f < FORCE_SLOTS; ++f) g_forces[f].supplyLevel *= ratio[f];
  }
}

void CountUnitJoiningForce(const UnitRecord* unit) {
  if (unit == nullptr || g_turn <= 0 || unit->typeId <= LAST_MARKER_KIND) return;
  TallyUnitType(unit->typeId, unit);
  if (unit->force >= 1 && unit->force < FORCE_SLOTS)
    g_forces[unit->force].forceValue += UnitTypeValue(unit->typeId) * unit->elements;
}

// The unit must already have its new type, with its element count unchanged.
void CountTypeChange(int oldTypeId, const UnitRecord* unit) {
  if (unit == nullptr || g_turn <= 0) return;
  if (oldTypeId <= LAST_MARKER_KIND || unit->typeId <= LAST_MARKER_KIND) return;
  for (UnitTally* t = g_unitTallies; t != nullptr; t = t->next) {
    if (t->typeId != oldTypeId || t->force != unit->force) continue;
    t->elements = static_cast<int16_t>(t->elements - unit->elements);
    break;
  }
  TallyUnitType(unit->typeId, unit);
  if (unit->force < 1 || unit->force >= FORCE_SLOTS) return;
  std::int32_t& value = g_forces[unit->force].forceValue;
  // Four elements going from value 10 to 7 change the force by -12.
  value += (UnitTypeValue(unit->typeId) - UnitTypeValue(oldTypeId)) * unit->elements;
  if (value < 0) value = 0;
}

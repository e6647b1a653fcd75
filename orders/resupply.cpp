/*
 * Prices a refill of a unit's weapon slots, finds the highest percentage that a number of points
 * pays for, and books the rounds. ApplyResupply does not price anything itself: it trusts the
 * rounds and cost its caller worked out beforehand.
 */
#include "orders/resupply.h"

#include "gamedata/unit_types.h"
#include "gamedata/units.h"

int ResupplyPointCost(const UnitRecord* unit, int percent, int full, int rounds[5]) {
  if (unit == nullptr || unit->typeId <= LAST_MARKER_KIND || (unit->classFlags & CLASS_ITEM) != 0)
    return 0;
  const UnitTypeRecord* type = UnitTypeOf(unit->typeId);
  if (type == nullptr) return 0;
  const float f = float(percent) / 100.0f;
  double cost = 0.0;
  for (int i = 0; i < WEAPON_SLOTS; ++i) {
    if (unit->weaponSlots[i] <= 0) continue;
    const double basic = double(type->slots[i].roundsPerElement) * unit->elements;
    if (basic == 0.0) continue;
    double target = basic;
    if (f < 1.0f) {
      // Rounds to the nearest whole round but never below 1: 50 percent of 15 gives 8, and 10
      // percent of 4 gives 0, raised to 1.
      target = double(int64_t(double(f) * basic + 0.5));
      if (target < 1.0) target = 1.0;
    }
    double need = full != 0 ? target : target - unit->ammunition[i];
    // A slot that holds more than its target costs nothing and earns no credit against other
    // slots.
    if (need < 0.0) need = 0.0;
    if (rounds != nullptr) rounds[i] = int(need);
    const int price = (g_weapons != nullptr && unit->weaponSlots[i] <= g_weaponCount)
                          ? g_weapons[unit->weaponSlots[i]].word64
                          : 0;
    // The price is per 100 rounds: at a price of 250, 4 rounds add 10 points. Fractions add up
    // over the slots and are cut once at the end.
    cost += need * (double(price) / 100.0);
  }
  return int(cost);
}

int BestAffordableResupply(const UnitRecord* unit, double points) {
  for (int percent = 100; percent >= 10; percent -= 10) {
    int rounds[5] = {};
    if (ResupplyPointCost(unit, percent, 0, rounds) <= points) return percent;
  }
  return 10;
}

bool ApplyResupply(UnitRecord* unit, const int rounds[5], int cost, UnitRecord* package) {
  if (unit == nullptr) return false;
  // Every slot is added, so entries that ResupplyPointCost left alone must already be 0.
  for (int i = 0; i < WEAPON_SLOTS; ++i) unit->ammunition[i] += rounds[i];
  bool emptied = false;
  if (package != nullptr) {
    const int left = package->itemValue - cost;
    package->itemValue = int16_t(left > 0 ? left : 0);
    emptied = package->itemValue == 0;
  } else if (unit->force < FORCE_SLOTS) {
    double& points = g_forces[unit->force].supplyLevel;
    points = points - cost > 0 ? points - cost : 0;
  }
  const UnitTypeRecord* type = UnitTypeOf(unit->typeId);
  if (type != nullptr && (type->typeFlags6 & TYPE6_SMOKE) != 0) unit->smokeCharges = 3;
  return emptied;
}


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
      target = double(int64_t(double(f) * basic + 0.5));
      if (target < 1.0) target = 1.0;
    }
    double need = full != 0 ? target : target - unit->ammunition[i];
    if (need < 0.0) need = 0.0;
    if (rounds != nullptr) rounds[i] = int(need);
    const int price = (g_weapons != nullptr && unit->weaponSlots[i] <= g_weaponCount)
                          ? g_weapons[unit->weaponSlots[i]].word64
                          : 0;
    cost += need * (double(price) / 100.0);
  }
  return int(cost);
}

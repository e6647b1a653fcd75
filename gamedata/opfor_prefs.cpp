/*
 * Applies the computer force's equipment preferences to units, either to one new unit or to the
 * units of all forces after a change. Sights are set directly on the unit, while warheads go
 * through a table of weapon pairs that is read in one direction or the other. Both take their
 * settings from g_perGamePrefs and leave the unit types unchanged.
 */
#include "gamedata/opfor_prefs.h"

#include <cstdlib>

#include "gamedata/preferences.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"

namespace {

// Standard ATGM weapon id and its improved-warhead counterpart.
constexpr int kWarheadPairs[][2] = {{1021, 1046}, {1027, 1047}, {1020, 1048},
                                    {1049, 1050}, {1058, 1059}, {1060, 1061}};

bool IsOpforUnitOfClass(const UnitRecord* unit, uint16_t classBit) {
  const UnitTypeRecord* type = UnitTypeOf(unit->typeId);
  return type != nullptr && (type->typeFlags5 & TYPE5_OPFOR_EQUIPMENT) != 0 &&
         (unit->classFlags & classBit) != 0;
}

bool TypeHasThermalSight(const UnitRecord* unit) {
  const UnitTypeRecord* type = UnitTypeOf(unit->typeId);
  return type != nullptr && (type->typeFlags5 & TYPE5_THERMAL_SIGHT) != 0;
}

void SwapWarhead(UnitRecord* unit) {
  const bool improved = g_perGamePrefs.improvedOpforWarheads != 0;
  for (const auto& pair : kWarheadPairs) {
    // With the preference on, a unit holding 1021 gets 1046; with it off, 1046 goes back to 1021.
    const int from = improved ? pair[0] : pair[1];
    const int to = improved ? pair[1] : pair[0];
    if (SwapUnitTypeWeapon(unit, from, to)) return;
  }
}

template <class F>
void ForEachForceUnit(F f) {
  // Slot 0 is skipped.
  for (int force = 1; force < FORCE_SLOTS; ++force) {
    for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) f(u);
  }
}

void ApplyThermalItem(uint16_t classBit, int16_t item) {
  ForEachForceUnit([&](UnitRecord* u) {
    if (!IsOpforUnitOfClass(u, classBit)) return;
    // Switching the item off does not blind a unit whose type has the sight anyway.
    u->thermalSight = item != 0 || TypeHasThermalSight(u) ? 1 : 0;
  });
}

const WeaponRecord* WeaponAt(int index) {
  // The table is used from index 1 up to and including g_weaponCount, so index 0 means no weapon.
  if (g_weapons == nullptr || index < 1 || index > g_weaponCount) return nullptr;
  return &g_weapons[index];
}

}  // namespace

void ApplyOpforPrefsToUnit(UnitRecord* unit) {
  if (unit == nullptr) return;
  if (g_perGamePrefs.opforTankThermal && IsOpforUnitOfClass(unit, CLASS_TANK)) {
    unit->thermalSight = 1;
  }
  if (g_perGamePrefs.opforAtgmThermal && IsOpforUnitOfClass(unit, CLASS_ATGM)) {
    unit->thermalSight = 1;
  }
  SwapWarhead(unit);
}

void ApplyOpforTankThermal() {
  ApplyThermalItem(CLASS_TANK, g_perGamePrefs.opforTankThermal);
}

void ApplyOpforAtgmThermal() {
  ApplyThermalItem(CLASS_ATGM, g_perGamePrefs.opforAtgmThermal);
}

void ApplyOpforWarheadUpgrade() {
  ForEachForceUnit([](UnitRecord* u) {
    if (IsOpforUnitOfClass(u, CLASS_ATGM)) SwapWarhead(u);
  });
}

int SwapUnitTypeWeapon(UnitRecord* unit, int from, int to) {
  if (unit == nullptr) return 0;
  // The slot's sign is ignored for the lookup.
  const WeaponRecord* held = WeaponAt(std::abs(unit->weaponSlots[0]));
  if (held == nullptr || held->id != from) return 0;
  // A replacement missing from the table would leave the slot naming nothing.
  const WeaponRecord* replacement = WeaponAt(to - 1000);
  if (replacement == nullptr) return 0;
  // The slot holds a table index, which is the weapon id less 1000: id 1046 is stored as 46.
  unit->weaponSlots[0] = static_cast<int16_t>(to - 1000);
  unit->maxEngagementRange = replacement->maxRangeSq;
  unit->weaponEngagementRange = replacement->maxRangeSq;
  unit->engagementRange = replacement->maxRangeSq;
  return 1;
}

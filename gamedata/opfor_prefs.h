// The computer-force ("OPFOR") preference items applied to units: thermal sights of OPFOR tanks
// and ATGMs, and the improved ATGM warheads.
#pragma once

struct UnitRecord;

// Applies the three items to one new unit; it only ever switches a sight on.
void ApplyOpforPrefsToUnit(UnitRecord* unit);
// Apply one item to every unit of forces 1..8; an item switched off gives the units back the
// sight (or the warhead) of their type. Called in this order after the items changed.
void ApplyOpforTankThermal();
void ApplyOpforAtgmThermal();
void ApplyOpforWarheadUpgrade();
// 1 when the unit's slot 0 held weapon id `from` and now holds `to`, with its three engagement
// ranges set to the new weapon's maximum; else 0 and nothing changes.
int SwapUnitTypeWeapon(UnitRecord* unit, int from, int to);

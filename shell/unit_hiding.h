// The Map menu's hide options for units: which units the player has hidden from the map, and
// showing them again.
#pragma once

struct UnitRecord;

// Hide options (bits of g_mapHideBits).
constexpr int HIDE_WITH_ORDERS = 2;
constexpr int HIDE_WITH_CHECKS = 4;
constexpr int HIDE_TEAMMATES = 8;
constexpr int HIDE_ALL = 16;

// True while any Map hide option is on.
bool UnitHidingOn();
// all = 0: switches each option off (units shown again by its rules) and unchecks its item;
// all = 1: clears every option and shows the units of all forces.
void ClearUnitHiding(int all);
// Applies one option (on or off) to the units of a force 1 to 8; the map paints at once.
void SetHideBit(int force, int option, int on);
// Hides a unit from the map (the player's choice) or shows it again; redraws when asked.
void HideUnitSymbol(UnitRecord* unit, int redraw);
void UnhideUnitSymbol(UnitRecord* unit, int redraw);
// Alt + Hide Units With Checks: every hide option off and the ordering force's checks removed.
void UncheckOwnUnits();

// Unit organisation by the player: split, join, unload and load, on a given unit, the
// selection or units picked one after another, on the map and in the deployment window.
#pragma once

struct UnitRecord;

// Kinds of UnloadUnits.
constexpr int UNLOAD_CARRIED = 0x02;
constexpr int UNLOAD_TOWED = 0x10;

// Lets the player click a unit on the map or in the deployment window (prompt text 10000 +
// prompt); a picked unit that was not selected is selected. Null for a key, empty map or a unit
// of another force than the one given (which stays as it was): every command that picks a unit
// to reorganise picks through here.
UnitRecord* PickUnitForCommand(int force, int prompt);
void SplitUnits(int force, UnitRecord* unit);
void JoinUnits(int force, UnitRecord* unit);
void UnloadUnits(int force, int which, UnitRecord* unit);
void LoadUnit(int force, UnitRecord* vehicle);
// The player clicks the units to put into the carrier, until he clicks anything else.
void LoadInfantryByClick(UnitRecord* carrier);

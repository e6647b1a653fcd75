// Unit organisation by the player: split, join, unload and load, on a given unit or the
// selection.
#pragma once

struct UnitRecord;

// Kinds of UnloadUnits.
constexpr int UNLOAD_CARRIED = 0x02;
constexpr int UNLOAD_TOWED = 0x10;

void SplitUnits(int force, UnitRecord* unit);
void JoinUnits(int force, UnitRecord* unit);
void UnloadUnits(int force, int which, UnitRecord* unit);
void LoadUnit(int force, UnitRecord* vehicle);

// Towing: hooking a gun, trailer or immobilised vehicle up behind a unit of its force.
#pragma once

struct UnitRecord;

// Hooks the towed unit up behind the tower: its cargo is set down, its fire mission ends, it
// leaves the map and follows the tower (PIN and task group included).
void AttachTowedUnit(UnitRecord* tower, UnitRecord* towed);

// Whether the tower may hook the picked unit up: 0 when it may, TOW_SELF for the tower itself
// (refused without a text), else the text id of the refusal.
constexpr int TOW_SELF = -1;
int CheckTowCandidate(UnitRecord* tower, UnitRecord* picked);

// Towing: hooking a gun, trailer or immobilised vehicle up behind a unit of its force.
#pragma once

struct UnitRecord;

// Hooks the towed unit up behind the tower: its cargo is set down, its fire mission ends, it
// leaves the map and follows the tower (PIN and task group included).
void AttachTowedUnit(UnitRecord* tower, UnitRecord* towed);

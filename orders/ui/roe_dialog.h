// The rules of engagement of one unit towards every force.
#pragma once

struct PortRecord;
struct ShortRect;
struct UnitRecord;

// Adds one row: the label and the force's Free Fire / Self Defense box; returns the box.
struct DialogItem;
DialogItem* AddRoeUnitRow(PortRecord* dialog, const ShortRect* rect, int top, int left,
                          UnitRecord* unit, int boxId, int force, const char* label);
// Switches the box between Free Fire (1) and Self Defense (2).
void ToggleRoeUnitBox(PortRecord* dialog, int boxId);
// Adds the force's bit to the unit's mask when the box reads Free Fire.
void StoreRoeUnitBox(PortRecord* dialog, int boxId, UnitRecord* unit, int force);

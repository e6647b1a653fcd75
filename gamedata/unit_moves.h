// The reports an index of units by place needs to stay true: a count of the changes to which
// units the forces' lists hold, and a note of every change of a unit's place or sight ranges.
#pragma once

#include <cstdint>

#include "gamedata/units.h"

extern std::uint32_t g_unitPlacementEpoch;

// A unit joined or left a force's list.
inline void NoteUnitPlacementChange() {
  ++g_unitPlacementEpoch;
}

// The unit joined `force`'s list right after `after` (null: at its end).
void NoteUnitJoined(const UnitRecord* unit, const UnitRecord* after, int force);

// The unit's place or sight ranges changed.
void NoteUnitChanged(const UnitRecord* unit);

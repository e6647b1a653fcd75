// A count of the changes to where units stand and to which units the forces' lists hold. An
// index of units by place notes the count when it is taken and is retaken when the count has
// moved on, so it is never read stale.
#pragma once

#include <cstdint>

extern std::uint32_t g_unitPlacementEpoch;

inline void NoteUnitPlacementChange() {
  ++g_unitPlacementEpoch;
}

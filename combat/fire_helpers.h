// Small questions about units that the fire, missile and loss routines ask again and again.
#pragma once

#include <algorithm>
#include <cstdint>

#include "gamedata/terrain_grid.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"
#include "gamedata/map_scale.h"

inline const UnitTypeRecord& TypeOfUnit(const UnitRecord* unit) {
  static const UnitTypeRecord kNone{};
  if (unit == nullptr || g_unitTypes == nullptr || unit->typeIndex < 0 ||
      unit->typeIndex > g_unitTypeCount + 1)
    return kNone;
  return g_unitTypes[unit->typeIndex];
}

// The weapon of a table index; null for 0, a negative (disabled) index or one off the table.
inline const WeaponRecord* WeaponAt(int index) {
  if (g_weapons == nullptr || index <= 0 || index > g_weaponCount) return nullptr;
  return &g_weapons[index];
}

inline bool InPlay(const UnitRecord* u) {
  return u != nullptr && u->state != UNIT_OFF_MAP;
}
inline bool IsPersonnelType(const UnitRecord* u) {
  return TypeOfUnit(u).personnelType == 1;
}
inline bool IsFootUnit(const UnitRecord* u) {
  return (u->classFlags & CLASS_INFANTRY) != 0;
}
inline bool IsHelicopter(const UnitRecord* u) {
  return (u->classFlags & CLASS_HELICOPTER) != 0;
}
inline bool IsAirborne(const UnitRecord* u) {
  return (u->classFlags & CLASS_AIRCRAFT) != 0 && u->altitude != 0;
}
inline bool IsMoving(const UnitRecord* u) {
  return (u->flags2 & FLAGS2_MOVING) != 0;
}
inline bool IsPinned(const UnitRecord* u) {
  return u->pinnedTimer != 0;
}
inline bool IsDugIn(const UnitRecord* u) {
  return u->posture == POSTURE_DUG_IN;
}
// Whether p rides in carrier c, and whether p is towed by t.
inline bool RidesIn(const UnitRecord* p, const UnitRecord* c) {
  return p->carrier == c && (p->carryState & CARRY_CARRIED) != 0;
}
inline bool TowedBy(const UnitRecord* p, const UnitRecord* t) {
  return p->tower == t && (p->carryState & CARRY_TOWED) != 0;
}
inline bool ForceIndexValid(int f) {
  return f >= 1 && f <= 8;
}
inline uint16_t ForceBit(int f) {
  return ForceIndexValid(f) ? g_forceBits[f] : 0;
}
// Either unit's rules of engagement name the other's force.
inline bool Hostile(const UnitRecord* a, const UnitRecord* b) {
  return (a->roeMask & ForceBit(b->force)) != 0 || (b->roeMask & ForceBit(a->force)) != 0;
}

// A count of losses or hits, which never passes 200.
inline uint8_t CappedCount(int value) {
  return static_cast<uint8_t>(std::clamp(value, 0, 200));
}

// The terrain cell under a map point, or 0 off the grid.
inline TerrainCell CellBitsAt(PackedPoint p) {
  const TerrainCell* cell = CellAtPoint(p);
  return cell != nullptr ? *cell : TerrainCell{0};
}
// Calls fn on every unit of every force, in list order.
template <typename Fn>
void ForEachUnit(Fn fn) {
  for (int f = 1; f < FORCE_SLOTS; ++f)
    for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) fn(u);
}

inline int TerrainClassOf(TerrainCell cell) {
  return cell >> CELL_MOVE_COST_SHIFT;
}

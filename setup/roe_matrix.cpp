/*
 * Translates between the forces' fire masks and a grid of boxes, one for each ordered pair of
 * different forces, and writes an edited grid back to the forces and their units.
 */
#include "setup/roe_matrix.h"

#include "gamedata/units.h"
#include "setup/umpire_tools.h"

int RoeBoxId(int force, int other) {
  // A force has no box for itself, so the forces after it move down one place: for force 3, other
  // force 4 takes place 3 and box 223.
  const int place = other < force ? other : other - 1;
  return 200 + 10 * (force - 1) + place;
}

int RoeBoxValue(int force, int other) {
  if (force < 1 || force > 8 || other < 1 || other > 8) return ROE_SELF_DEFENSE;
  return (g_forces[force].defaultRoeMask & g_forceBits[other]) != 0 ? ROE_FREE_FIRE
                                                                    : ROE_SELF_DEFENSE;
}

void StoreRoeMatrix(const int values[9][9]) {
  BumpSettingsSerialOnHost();
  for (int f = 1; f <= 8; ++f) g_forces[f].defaultRoeMask = 0;
  // Row 0, column 0 and the diagonal of the grid are never read.
  for (int f = 1; f <= 8; ++f)
    for (int e = 1; e <= 8; ++e)
      if (e != f && values[f][e] == ROE_FREE_FIRE)
        g_forces[f].defaultRoeMask = std::uint16_t(g_forces[f].defaultRoeMask | g_forceBits[e]);
  // Every unit takes its force's mask, undoing changes made one unit at a time.
  for (int f = 1; f <= 8; ++f)
    for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next)
      u->roeMask = g_forces[f].defaultRoeMask;
}

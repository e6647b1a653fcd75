/*
 * Arranges a force's waiting units in a grid and finds the one under a window point. The count
 * gives the rows and the window size, and LayOutWaitingUnits writes slot centres into the units'
 * positions. WaitingUnitAt goes by symbolRect, which the layout does not set.
 */
#include "setup/deployment_layout.h"

#include "gamedata/units.h"

namespace {

// Counting, layout and picking share this test, so they agree on which units have a slot.
bool Waiting(const UnitRecord* u) {
  return u->state == UNIT_AWAITING_SETUP && (u->carryState & (CARRY_CARRIED | CARRY_TOWED)) == 0;
}

}  // namespace

int CountUnitsAwaitingSetup(int force) {
  if (force < 1 || force >= FORCE_SLOTS) return 0;
  int n = 0;
  for (const UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) n += Waiting(u);
  return n;
}

// Rounds up: 20 units need 2 rows, 23 need 3, none need 0.
int DeploymentRows(int waiting) {
  return waiting / kDeploymentSlotsPerRow + (waiting % kDeploymentSlotsPerRow != 0 ? 1 : 0);
}

void DeploymentWindowSize(int waiting, int symbolWidth, int symbolHeight, int* width,
                          int* height) {
  *width = kDeploymentSlotsPerRow * symbolWidth + 70;
  *height = DeploymentRows(waiting) * (symbolHeight + 5) + symbolHeight / 2 + 28;
}

// With symbols of 32 by 32, index 12 is column 2, row 1: h = 18 + 10 + 74 = 102 and v = 16 + 28 +
// 37 = 81.
PackedPoint DeploymentSlot(int index, int symbolWidth, int symbolHeight) {
  const int column = index % kDeploymentSlotsPerRow;
  const int row = index / kDeploymentSlotsPerRow;
  const int h = (symbolWidth + 5) / 2 + 10 + column * (symbolWidth + 5);
  const int v = symbolHeight / 2 + 28 + row * (symbolHeight + 5);
  return PackedPoint{std::int16_t(v), std::int16_t(h)};
}

int LayOutWaitingUnits(int force, int symbolWidth, int symbolHeight) {
  if (force < 1 || force >= FORCE_SLOTS) return 0;
  int index = 0;
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
    if (!Waiting(u)) continue;
    // The index moves on only for waiting units, so skipped ones leave no gap. The former position
    // is overwritten with window coordinates.
    u->position = DeploymentSlot(index++, symbolWidth, symbolHeight);
    if (u->posture == POSTURE_DUG_IN) u->posture = POSTURE_HALTED;
  }
  return index;
}

UnitRecord* WaitingUnitAt(int force, PackedPoint local) {
  if (force < 1 || force >= FORCE_SLOTS) return nullptr;
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
    // Where symbols overlap, the unit earlier in the force's list is taken.
    if (Waiting(u) && PointInRect(local, u->symbolRect)) return u;
  }
  return nullptr;
}

// The geometry of the deployment window: ten waiting units a row, each at its slot.
#pragma once

#include "toolbox/geometry.h"

struct UnitRecord;

inline constexpr int kDeploymentSlotsPerRow = 10;

// How many of the force's units wait for set-up (units riding in another are not counted: they
// come with their carrier).
int CountUnitsAwaitingSetup(int force);
// The rows for n waiting units.
int DeploymentRows(int waiting);
// The window's size for n waiting units and the symbol size.
void DeploymentWindowSize(int waiting, int symbolWidth, int symbolHeight, int* width,
                          int* height);
// The centre of slot `index` (from 0), in the window's coordinates.
PackedPoint DeploymentSlot(int index, int symbolWidth, int symbolHeight);
// Gives each waiting unit of the force its slot as its position (a dug-in one halts); the count.
int LayOutWaitingUnits(int force, int symbolWidth, int symbolHeight);
// The force's waiting unit whose symbol holds the window point, or null.
UnitRecord* WaitingUnitAt(int force, PackedPoint local);

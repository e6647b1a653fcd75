// The rules of the phases the main loop runs between combat phases: the game run-out, the units
// that left the map, the orders lock, and the Orders and Combat commands (the phases' loops are
// in orders/ui/orders_phase.h).
#pragma once

// One minute of game run-out.
void RunGameRunOutMinute();
// Takes the units that left the map out of play.
void RemoveUnitsLeavingMap();
// 1 when orders may no longer change (with showMessage the player is told why).
int OrdersLocked(int showMessage);
// Begin Combat Phase after its checks.
void BeginCombatPhaseCommand();
void StartGameRunOut();
// With ask, the player confirms first.
void StopGameRunOut(int ask);

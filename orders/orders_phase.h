// The orders phase, the replay phase and the game run-out: the phases the main loop runs
// between combat phases, and the Orders and Combat commands they serve.
#pragma once

// One orders phase: runs its event loop until Begin Combat, a new game or a quit ends it.
void RunOrdersPhase();
// Replaces the orders phase while a replay runs.
void RunReplayPhase();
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
// The Orders menu (item 1-based).
void HandleOrdersMenu(int item);
// The replay window.
void HandleReplayWindowClick();
void RedrawReplayWindow();
void CloseReplayWindow();

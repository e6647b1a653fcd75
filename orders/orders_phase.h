// The rules of the phases the main loop runs between combat phases: the units that left the
// map, the orders lock, the end of the orders phase in every mode and the game clock's rebase
// (the phases' loops are in orders/ui/orders_phase.h, the run-out in orders/run_out.h).
#pragma once

#include "orders/run_out.h"

struct NetEndpoint;
struct NetPlayer;
struct UnitRecord;

// The network services the end of the orders phase calls (the network's own by default; tests
// stand in for them).
struct OrdersPhaseNetwork {
  int (*sendOrdersDone)();
  int (*runOrdersExchange)();
  int (*sendShortMessage)(NetEndpoint* endpoint, int messageType);
  void (*disconnectPlayer)(NetPlayer* player, int report);
};
extern OrdersPhaseNetwork g_ordersPhaseNetwork;
// Sends the 2-byte message to every participant after this computer's own record; one whose
// send fails is disconnected without a report and the others are still told.
void TellAllPlayers(int messageType);

// Takes the units that left the map out of play, force by force, and tells the players.
void RemoveUnitsLeavingMap();
// The force's units outside the map leave play; the number of elements that left.
int RemoveForceUnitsLeavingMap(int force);
// One unit leaves play, its exit credited toward the force's exit goal where the rules allow.
void ExitUnitFromMap(UnitRecord* unit);
// An aircraft of the computer's force is sent back onto the map instead of leaving.
void ReturnHelicopterToMap(UnitRecord* unit);

// 1 when orders may no longer change (with showMessage the player is told why).
int OrdersLocked(int showMessage);
// Begin Combat Phase after its checks.
void BeginCombatPhaseCommand();
// Host: once every participant finished (or with start mode 3) exchanges the orders and ends
// the phase everywhere; 0, or the failure of the exchange.
short FinishNetworkOrdersPhase();
// Every participant must finish his orders again (observers count as finished).
void ResetNetworkReadyFlags();

// The ordering force an orders phase begins with in the game's mode.
int OrderingForceForMode();
// The per-unit marks every orders phase starts from zero.
void ClearOrdersPhaseUnitMarks();
// The engine's part of leaving the orders phase (after a Begin Combat, an exchange or a run-out
// start): shifts measured from the phase's first targets start afresh, a saved game's set-up
// options close, spent missiles go, and in network games the combat phase is handed over.
void LeaveOrdersPhase();
// Moves every stored game time back by the clock value and sets the clock to 0, so the signed
// 16-bit clock never overflows; a time at or before the clock becomes 0.
void RebaseGameClock();
// The clock value from which RebaseGameClock runs at the start of a phase.
constexpr int REBASE_CLOCK_AT = 21600;

// The combat phase driver: combat minutes of four 15-second steps of three 5-second ticks,
// forces in random order, the per-phase and per-minute hooks and the end-of-game routines.
#pragma once
#include <cstdint>

struct UnitRecord;

constexpr int COMBAT_FORCES = 8;
// The force-order draw ends after this many draws (the random table repeats after them).
constexpr int FORCE_ORDER_DRAW_LIMIT = 150;

// Non-zero while the combat phase runs.
extern std::int16_t g_combatRunning;
// Set when a minefield was armed or deleted: the known-minefield regions and the map picture
// must be rebuilt.
extern std::int16_t g_minefieldsChanged;
// Set when map objects changed: the map picture must be rebuilt.
extern std::int16_t g_mapObjectsChanged;
// Set by a replay handler to end the phase early and step the replay.
extern std::int16_t g_replayStep;

// One combat phase of g_minutesPerPhase minutes. Called by the main loop after each orders
// phase, replay phase or run-out minute.
void RunCombatPhase();
void PrepareCombatPhase();
void ResetUnitsForCombatPhase(int force);
// Sets the visible bit on every unit of the list; returns its last unit.
UnitRecord* MarkUnitsVisible(UnitRecord* firstUnit);
void RunCombatMinute();
void RunCombatStep();
// One 15-second step of movement: three ticks.
void RunMovementTicks();
// 1..8 from one draw.
int RandomForce();
// The order in which the eight forces act: slot 0 drawn first, each of 1..8 once.
void DrawForceOrder(int order[COMBAT_FORCES]);
void AdvanceMissilesInFlight();
void RunAirStrikesDue(int force);
void MoveForceUnits(int force);
void RefreshForceSymbols(int force);
// Serves waiting window events and the network transport between the phase's steps.
void PumpCombatEvents();
// Serves events when one waits.
void ServeCombatEvents();
// The end of a game: the final reports; returns 1.
int EndGame();
// Stops every order, fire mission and sortie; the game length becomes the minutes played.
void HaltAllActivity();

// Game globals of the main loop and the game modes, read across the program.
#pragma once

#include <cstdint>

// Game modes (bits of `g_gameMode`).
constexpr int16_t MODE_SOLITAIRE = 1;
constexpr int16_t MODE_HOT_SEAT = 2;
constexpr int16_t MODE_PBM = 8;
constexpr int16_t MODE_NETWORK = 0x10;
constexpr int16_t MODE_TWO_PLAYER_NETWORK = 0x20;
constexpr int16_t MODE_TEAMS_NETWORK = 0x40;

constexpr int16_t REPLAY_PAUSED = 2;
constexpr int16_t REPLAY_PLAYING = 4;
constexpr uint8_t PIN_OBSERVER_SEAT = 201;

// Main-loop flags: the phases set and clear them, the main loop reads them after each phase.
extern int g_quitRequested;
extern int g_showStartScreen;
extern int16_t g_runOutActive;
extern int16_t g_replayStep;  // 202 step back, 204 step forward
extern uint8_t g_ordersPhaseRunning;
extern int16_t g_computerOpponent;
extern int16_t g_computerForce;
// Whether the computer opponent plays the force.
bool ComputerPlaysForce(int force);
extern int16_t g_gameMode;
extern uint8_t g_ownPin;
extern uint16_t g_fogForces;
// Forces (`g_forceBits`) whose set-up on this seat is not over yet: the start sequence sets them
// and clears each side's bit once its set-up ends. A saved game keeps their waiting units waiting.
extern uint16_t g_setupToComeForces;
extern int16_t g_gameClock;  // seconds

// Map options that outlive a game (the map window's own are in shell/map_window.h).
extern int g_showScrollBars;
extern int16_t g_cursorReadout;
extern int g_autoScroll;
// Options menu state.
extern int16_t g_umpireTools;
extern int16_t g_umpireMustStartCombat;
extern int16_t g_ignoreSetupLimits;
extern int g_combatDelay;

// The only way the program asks itself to end: stops every sound, sets g_quitRequested and asks
// the main window to close (through the presenter).
void RequestQuit();

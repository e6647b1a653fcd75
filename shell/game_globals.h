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

extern int g_quitRequested;
extern uint8_t g_ordersPhaseRunning;
extern int16_t g_computerOpponent;
extern int16_t g_computerForce;
extern int16_t g_gameMode;
extern uint8_t g_ownPin;
extern uint16_t g_fogForces;
extern int16_t g_gameClock;  // seconds

// The only way the program asks itself to end.
void RequestQuit();

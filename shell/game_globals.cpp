/*
 * Holds state shared across the program, zero at start; a quit request only sets a flag.
 */
#include "shell/game_globals.h"

int g_quitRequested = 0;
uint8_t g_ordersPhaseRunning = 0;
int16_t g_computerOpponent = 0;
int16_t g_computerForce = 0;
int16_t g_gameMode = 0;
uint8_t g_ownPin = 0;
uint16_t g_fogForces = 0;
int16_t g_gameClock = 0;

void RequestQuit() {
  g_quitRequested = 1;
}

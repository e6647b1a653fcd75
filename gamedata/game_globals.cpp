/*
 * Holds the start values of the shared game state, with one function that ends the program through
 * the presenter and one that tells whether a force is the computer's.
 */
#include "gamedata/game_globals.h"

#include "gamedata/combat_presenter.h"

int g_quitRequested = 0;
int g_showStartScreen = 0;
int16_t g_runOutActive = 0;
int16_t g_replayStep = 0;
uint8_t g_ordersPhaseRunning = 0;
int16_t g_computerOpponent = 0;
int16_t g_computerForce = 0;
int16_t g_gameMode = 0;
uint8_t g_ownPin = 0;
uint16_t g_fogForces = 0;
uint16_t g_setupToComeForces = 0;
int16_t g_gameClock = 0;

int g_showScrollBars = 0;
int16_t g_cursorReadout = 0;
int g_autoScroll = 0;
int16_t g_umpireTools = 0;
int16_t g_umpireMustStartCombat = 1;
int16_t g_ignoreSetupLimits = 0;
int g_combatDelay = 0;

void RequestQuit() {
  g_combatPresenter->StopSounds();
  g_quitRequested = 1;
  g_combatPresenter->CloseMainWindow();
}

bool ComputerPlaysForce(int force) {
  // g_computerForce starts at 0, a force number like others, so the second test is what keeps
  // force 0 from matching without an opponent.
  return force == g_computerForce && g_computerOpponent != 0;
}

#include "gamedata/game_globals.h"

#include "platform/ui/message.h"
#include "platform/ui/sound.h"
#include "shell/main_window.h"
#include "toolbox/ui/sounds.h"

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
int16_t g_gameClock = 0;

int g_showScrollBars = 0;
int16_t g_cursorReadout = 0;
int g_autoScroll = 0;
int16_t g_umpireTools = 0;
int16_t g_umpireMustStartCombat = 1;
int16_t g_ignoreSetupLimits = 0;
int g_combatDelay = 0;

void RequestQuit() {
  pf::StopSound();
  g_asyncSoundPlaying = 0;
  g_quitRequested = 1;
  if (g_mainWindow != nullptr && g_mainWindow->window != nullptr) {
    pf::PostMessage(g_mainWindow->window, pf::kMsgDestroy, 0, 0);
  }
}

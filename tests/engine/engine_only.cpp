// Linked with the engine alone, every object of it whole: the engine must link without a window
// system. Runs one combat minute of an empty game to show that it also runs.
#include <cstdio>

#include "combat/combat_phase.h"
#include "gamedata/game_globals.h"

int main() {
  g_gameMode = MODE_SOLITAIRE;
  RunCombatPhase();
  std::printf("engine ran a combat phase at clock %d\n", int(g_gameClock));
  return 0;
}

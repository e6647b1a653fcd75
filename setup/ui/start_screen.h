// The start screen: where every game begins, and the intro screen before it.
#pragma once

#include <string>

#include "toolbox/files.h"

// The bundled sample scenario, in the scenarios folder beside the program.
inline constexpr const char* kSampleScenarioFolder = "_Battles\\";
inline constexpr const char* kSampleScenarioName = "Sample.sce";

// What the scenario review hands back to the set-up window: chosen is non-zero after Run It.
struct ReviewedScenario {
  int chosen = 0;
  FileSpec spec;
};

// The file name of the scenario the game in memory plays: the one chosen at the start, or for a
// saved game the scenario it names (found beside it under that name with ".sce").
std::string LoadedScenarioFileName();
// The main window's title for the game in memory: the program's name, then the scenario's file,
// then for a saved game the save's own file.
std::string GameWindowTitle();

// 0 when a game was loaded and started, 1 when the main loop must come back or quit.
int RunStartScreen();
// The set-up window: the kind of game, the seat's role and force, and what to load. The load
// kind comes back as 0 (nothing), 1 a scenario, 2 a saved game or 3 the reviewed scenario.
void RunGameSetupWindow(int skipLoadChoice, int* loadKind, ReviewedScenario* reviewed);
// The intro: ends on a click, a key or after 40 seconds.
void ShowIntroScreen();

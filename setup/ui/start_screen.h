// The start screen: where every game begins, and the intro screen before it.
#pragma once

// The bundled sample scenario, in the scenarios folder beside the program.
inline constexpr const char* kSampleScenarioFolder = "_Battles\\";
inline constexpr const char* kSampleScenarioName = "Sample.sce";

// 0 when a game was loaded and started, 1 when the main loop must come back or quit.
int RunStartScreen();
// The intro: ends on a click, a key or after a while.
void ShowIntroScreen();

// Start-up, the main loop and shutdown of the game program: the window classes, the main
// window, the start state of every game global, the loop over the game's phases, the system
// caption colours, and the helpers of the network participant lists.
#pragma once
#include <cstdint>

#include "gamedata/situation_header.h"
#include "platform/color.h"
#include "toolbox/files.h"
#include "toolbox/geometry.h"
#include "toolbox/ui/screen_rect.h"
#include "network/net_players.h"

struct NetPlayer;

inline constexpr const char* kAutoSavesFolder = "Auto Saves";

// The program's own file; files the game looks for beside itself are formed from its folder.
extern FileSpec g_programFile;
// 0 untouched, 1 applied, 2 restored.
extern int g_captionColourState;

// The phase bodies the main loop runs, one pointer each so that tests can watch the loop's
// order; they start as the game's own.
struct MainLoopPhases {
  int (*startScreen)();
  void (*runOutMinute)();
  void (*ordersPhase)();
  void (*replayPhase)();
  void (*combatPhase)();
  void (*removeUnitsLeavingMap)();
  void (*checkVictory)();
  void (*opforOrders)();
};
extern MainLoopPhases g_mainLoopPhases;
const MainLoopPhases& GameMainLoopPhases();

// The program: start-up, the main loop while no quit is requested, shutdown; returns 0.
int WinMain(void* instance, void* previousInstance, const char* commandLine, int showCommand);
// 1, or 0 when a window class cannot be registered.
int InitWindowSystem();
void InitProgram();
void InitGameGlobals();
void CreateMainWindow();
// One pass of the main loop.
void RunMainLoopPass();
// red + green << 8 + blue << 16 of the low 8 bits of each (colours are plain RGB here).
pf::ColorRef MakePaletteColour(int red, int green, int blue);
void ShutdownProgram();
void FreeResourceModules();

// Inactive captions take the active colours while the program runs, so its dialogs never look
// inactive; restored at exit.
void ApplyActiveCaptionColours();
void RestoreCaptionColours();

// The player list's pool and counts: network/net_players.h.

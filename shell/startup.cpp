/*
 * Takes the program from start-up through its main loop to shutdown. WinMain registers the window
 * classes, sets up the window, globals and colours, then repeats RunMainLoopPass until
 * g_quitRequested is set. Each pass reads the shared state flags afresh to choose among the bodies
 * in g_mainLoopPhases, so a phase steers the loop by changing those flags. Preferences are read
 * before their first use here and written during shutdown, where the system caption colours
 * changed at start are also put back.
 */
#include "shell/startup.h"

#include <filesystem>
#include <system_error>

#include "combat/combat_phase.h"
#include "combat/victory.h"
#include "gamedata/auto_saves.h"
#include "gamedata/preferences.h"
#include "gamedata/reference_fixups.h"
#include "gamedata/saved_games.h"
#include "gamedata/scenario_module.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/terrain_map.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"
#include "gamedata/window_positions.h"
#include "network/net_players.h"
#include "network/net_state.h"
#include "opponent/opfor_orders.h"
#include "orders/orders_phase.h"
#include "orders/ui/orders_phase.h"
#include "orders/ui/replay_window.h"
#include "platform/ui/desktop.h"
#include "platform/files.h"
#include "platform/ui/sound.h"
#include "platform/ui/window.h"
#include "setup/game_reset.h"
#include "setup/seat.h"
#include "setup/ui/start_screen.h"
#include "shell/arrow_sprites.h"
#include "gamedata/game_globals.h"
#include "shell/display_install.h"
#include "shell/main_window.h"
#include "shell/map_menu.h"
#include "gamedata/map_scale.h"
#include "shell/map_window.h"
#include "shell/menu_states.h"
#include "shell/message_lines.h"
#include "shell/situation_map.h"
#include "shell/unit_symbol_sets.h"
#include "toolbox/colors.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/menus.h"
#include "toolbox/ui/port_drawing.h"
#include "toolbox/random.h"
#include "toolbox/ui/sounds.h"
#include "toolbox/texts.h"
#include "reports/report_builders.h"

FileSpec g_programFile;
int g_captionColourState = 0;

namespace {

void* s_programInstance = nullptr;

// The caption colours as the system had them, captured once per run.
constexpr pf::SystemColor kInactiveElements[3] = {
    pf::kColorInactiveBorder, pf::kColorInactiveCaption, pf::kColorInactiveCaptionText};
constexpr pf::SystemColor kActiveElements[3] = {pf::kColorActiveBorder, pf::kColorActiveCaption,
                                                pf::kColorCaptionText};
pf::ColorRef s_activeColours[3] = {};
pf::ColorRef s_inactiveColours[3] = {};
bool s_coloursCaptured = false;

// The rectangle starts at 0, 0 and takes just the desktop's width and height, whatever the
// desktop's own origin is.
void MeasureScreen() {
  const pf::Rect desk = pf::GetDesktopRect();
  g_screenRect = ShortRect{0, 0, int16_t(desk.Height()), int16_t(desk.Width())};
}

int RunStartScreenPhase() {
  return RunStartScreen();
}

}  // namespace

// The table is a local static, built at the first call, so it is ready when the initializer of
// g_mainLoopPhases asks for it. The entries are matched by position and must keep the order of the
// fields in MainLoopPhases.
const MainLoopPhases& GameMainLoopPhases() {
  static const MainLoopPhases phases = {
      RunStartScreenPhase, RunGameRunOutMinute,   RunOrdersPhase,         RunReplayPhase,
      RunCombatPhase,      RemoveUnitsLeavingMap, CheckVictoryConditions, RunOpforOrders};
  return phases;
}

// A copy: replacing a pointer here leaves the table of GameMainLoopPhases as it was, ready to be
// copied back.
MainLoopPhases g_mainLoopPhases = GameMainLoopPhases();

int WinMain(void* instance, void*, const char*, int) {
  InstallProgramDisplay();
  s_programInstance = instance;
  g_quitRequested = 0;
  // A failed class registration becomes a quit request, so InitProgram and the loop are skipped
  // while the shutdown below still runs. That is why ShutdownProgram tests its windows for null.
  if (InitWindowSystem() == 0) g_quitRequested = 1;
  if (!g_quitRequested) {
    InitProgram();
    // InitProgram can itself end with a quit request, hence the second test.
    if (!g_quitRequested) g_showStartScreen = 1;
  }
  while (!g_quitRequested) RunMainLoopPass();
  ShutdownProgram();
  FreeResourceModules();
  return 0;
}

// The start screen comes before a running-out minute, and each of them takes the whole pass.
// Otherwise the pass plays orders or replay, then combat, the removal of leaving units, the
// victory check and the computer's orders, in that order.
void RunMainLoopPass() {
  const MainLoopPhases& p = g_mainLoopPhases;
  if (g_showStartScreen) {
    p.startScreen();
    return;
  }
  if (g_runOutActive) {
    p.runOutMinute();
    return;
  }
  if (g_replayState == 0) {
    p.ordersPhase();
  } else {
    p.replayPhase();
  }
  // The orders or replay phase may have changed the flags tested above. Leaving here keeps combat
  // from running on a paused replay or a game being left; the next pass chooses afresh.
  if ((g_replayState & REPLAY_PAUSED) != 0 || g_quitRequested || g_runOutActive ||
      g_showStartScreen) {
    return;
  }
  p.combatPhase();
  if (g_replayStep != 0) --g_turn;
  // After a quit during combat, neither the victory check nor the computer's orders are run.
  if (g_quitRequested) return;
  p.removeUnitsLeavingMap();
  g_combatRunning = 0;
  // Once the game is over the victory conditions are not checked again, though the computer
  // opponent still gets its turn.
  if (g_gameOver == 0) p.checkVictory();
  if (g_computerOpponent) {
    SetMessageLines(1, 16005, 0, 0, 0, nullptr, "");
    p.opforOrders();
  }
}

int InitWindowSystem() {
  g_programFile = FileSpec{};
  GetProgramFolder(nullptr, g_programFile.folder, sizeof g_programFile.folder);
  char path[kFileSpecFieldSize] = {};
  GetProgramFileName(nullptr, path, sizeof path);
  const char* name = path;
  // Keeps what follows the last backslash: "C:\Games\play.exe" gives "play.exe", and a path
  // without a backslash is kept whole.
  for (const char* c = path; *c != '\0'; ++c) {
    if (*c == '\\') name = c + 1;
  }
  CopyText(name, g_programFile.name);
  g_programVersion = PROGRAM_VERSION;
  ReadPreferences();
  {
    // Measured directly, since g_screenRect is first filled in InitProgram, which runs later.
    const pf::Rect desk = pf::GetDesktopRect();
    KeepWindowPositionsOnScreen(ShortRect{0, 0, int16_t(desk.Height()), int16_t(desk.Width())});
  }
  g_language = g_prefs.language;
  g_clickSoundOnly = g_prefs.clickSoundOnly;
  g_gridOption = g_prefs.gridOption;

  pf::WindowClass main;
  main.name = kMainWindowClass;
  main.procedure = MainWindowProc;
  main.style = pf::kClassNoClose | pf::kClassOwnContext | pf::kClassRedrawOnSize;
  main.background = pf::WindowClass::kNoBackground;
  if (!pf::RegisterWindowClass(main)) return 0;
  pf::WindowClass dialog;
  dialog.name = kMockDialogClass;
  dialog.procedure = MockDialogWndProc;
  dialog.style = pf::kClassOwnContext;
  dialog.background = pf::WindowClass::kNoBackground;
  if (!pf::RegisterWindowClass(dialog)) return 0;
  for (MenuHandle* menu : {&g_fileMenu, &g_combatMenu, &g_ordersMenu, &g_mapMenu, &g_plottingMenu,
                           &g_reportsMenu, &g_networkMenu, &g_optionsMenu}) {
    *menu = nullptr;
  }
  return 1;
}

// The order matters: the globals come first because InitGameGlobals measures the screen that
// CreateMainWindow uses for its size, and the unit and weapon tables are loaded before the symbol
// set is chosen and the map drawn.
void InitProgram() {
  g_inPaintMessage = 0;
  const bool startupScreens = g_prefs.startupScreens != 0;
  g_showScrollBars = 0;
  MeasureScreen();
  InitGameGlobals();
  CreateMainWindow();
  g_autoSaveMode = AUTOSAVE_ALL_TURNS;
  LoadMainMenu();
  PortRecord* saved = SetCurrentPort(g_mainWindow);
  // When the window could not be created, its set-up is passed over and the rest of the start-up
  // goes on.
  if (g_mainWindow != nullptr) {
    SetTextForeColor(g_black);
    SetTextBackColor(g_white);
    g_viewRect = g_mainWindow->portRect;
    UpdateVisibleMapRect(nullptr);
    DialogShowHook(0);
    ShowWindowNoActivate(g_mainWindow);
    DialogShowHook(-1);
    pf::SetMainWindow(g_mainWindow->window);
    pf::SetActiveWindow(g_mainWindow->window);
    ClipRect(g_viewRect);
    FillRectColor(g_mainWindow->portRect, g_black);
  }
  LoadGamePalette();
  g_black = MakePaletteColour(0, 0, 0);
  g_blue = MakePaletteColour(0, 0, 255);
  g_lightYellow = MakePaletteColour(255, 255, 204);
  g_dialogGreen = MakePaletteColour(89, 122, 25);
  g_tan = MakePaletteColour(204, 154, 102);
  g_gray11 = MakePaletteColour(17, 17, 17);
  g_gray22 = MakePaletteColour(34, 34, 34);
  g_gray33 = MakePaletteColour(51, 51, 51);
  g_gray55 = MakePaletteColour(85, 85, 85);
  g_gray77 = MakePaletteColour(119, 119, 119);
  g_gray80 = MakePaletteColour(128, 128, 128);
  g_gray99 = MakePaletteColour(153, 153, 153);
  g_grayAA = MakePaletteColour(170, 170, 170);
  g_grayBB = MakePaletteColour(187, 187, 187);
  g_grayC0 = MakePaletteColour(192, 192, 192);
  g_grayDD = MakePaletteColour(221, 221, 221);
  g_grayEE = MakePaletteColour(238, 238, 238);
  g_paleGreen = MakePaletteColour(192, 220, 192);
  g_lightCyan = MakePaletteColour(204, 255, 255);
  g_green = MakePaletteColour(0, 255, 0);
  g_red = MakePaletteColour(255, 0, 0);
  g_mediumGreen = MakePaletteColour(102, 204, 102);
  g_white = MakePaletteColour(255, 255, 255);
  LoadUnitTypes();
  LoadWeaponTables();
  SetUnitSymbolSet(g_prefs.symbolSizeMode, 0, g_prefs.symbolStyle);
  SetCurrentPort(g_mainWindow);
  InitCursor();
  if (startupScreens) ShowIntroScreen();
  RedrawMapWindow();
  // An existing folder is no error.
  std::error_code ignored;
  // This overload reports a failure through the error code instead of throwing, so start-up also
  // goes on when the folder cannot be made.
  std::filesystem::create_directory(
      pf::HostPath(std::string(g_programFile.folder) + kAutoSavesFolder), ignored);
  InitCursor();
  if (saved != nullptr) SetCurrentPort(saved);
}

// Also undoes settings made earlier in start-up, so values that come from the preferences, such as
// the symbol size, have to be applied after it.
void InitGameGlobals() {
  SetMapScale(10, 10);
  g_mapFormat = 302;
  g_refState = 1;
  ResetForces();  // Blue and Red free to fire on each other, the others on nobody
  g_umpireMustStartCombat = 1;
  g_computerForce = 2;
  g_showStartScreen = 1;
  g_quitRequested = 0;
  g_runOutActive = 0;
  g_turn = 0;
  g_gameClock = 0;
  g_fogForces = 0;
  g_fogChosenForces = 0;
  g_scenarioFlags = 0;
  g_umpireSeat = 0;
  g_ownPin = 0;
  g_ownForce = 0;
  g_mapNumber = 0;
  g_showScrollBars = 0;
  g_cursorReadout = 0;
  g_plotObjectives = 0;
  g_ignoreSetupLimits = 0;
  g_mapLoaded = 0;
  g_symbolInfoMode = 2;
  g_symbolSizeMode = 2;
  g_shortReport = 0;
  g_oobSavedSymbolSize = 0;
  g_plotWrecks = 1;
  g_mapBlanked = 1;
  SetVisibilityCaps();
  MeasureScreen();
  // The stored seed and the generator's seed come from two separate clock readings and may differ
  // by a tick.
  g_gameRandomSeed = int32_t(TickCount());
  SeedGameRandom(int32_t(TickCount()));
  ApplyActiveCaptionColours();
  ClearCopiedOrders();
  ResetSop(&g_copiedSop);
  InitArrowSpriteRects();
}

// On failure both g_mainWindow and g_mainWindowDC are null. The port rectangle is taken from the
// client area, not from the size asked for.
void CreateMainWindow() {
  PortRecord* port = NewProgramWindow(kMainWindowClass, nullptr, g_screenRect, "", 0,
                                      STYLE_ID_OVERLAPPED, pf::kInsertNotTopmost);
  g_mainWindow = port;
  g_mainWindowDC = port != nullptr ? port->dc : nullptr;
  if (port == nullptr) return;
  port->portRect = ToShortRect(pf::GetClientRect(port->window));
  port->bounds = port->portRect;
  UpdateVisibleMapRect(nullptr);
}

// Only the low 8 bits count, so 256 becomes 0 and -1 becomes 255.
pf::ColorRef MakePaletteColour(int red, int green, int blue) {
  return pf::MakeColorRef(uint8_t(red & 0xFF), uint8_t(green & 0xFF), uint8_t(blue & 0xFF));
}

void ShutdownProgram() {
  // The window's place has to be read while the window exists and stored before WritePreferences
  // below, or it would not be saved.
  if (g_situationMapWindow != nullptr) {
    PackedPoint topLeft;
    GetWindowTopLeft(g_situationMapWindow, &topLeft);
    g_prefs.situationMapPos = topLeft;
    DisposeProgramWindow(g_situationMapWindow);
    g_situationMapWindow = nullptr;
  }
  if (g_replayWindow != nullptr) CloseReplayWindow();
  WritePreferences();
  CloseAllConnections();
  pf::StopSound();
  g_asyncSoundPlaying = 0;
  ResetGame();
  RestoreCaptionColours();
  FreeUnitTypeTables();
  if (g_mainWindow != nullptr) {
    // The menu bar is fetched while the window can still be asked for it, and destroyed after the
    // window is gone.
    MenuHandle bar = g_mainWindow->window ? pf::GetMenu(g_mainWindow->window) : nullptr;
    DisposeProgramWindow(g_mainWindow);
    if (bar != nullptr) pf::DestroyMenu(bar);
    KeepMenuHandles(nullptr);
    g_mainWindow = nullptr;
    g_mainWindowDC = nullptr;
  }
}

void FreeResourceModules() {
  if (g_scenarioModule != nullptr) ReleaseScenarioModule();
}

// Does nothing while the colours are applied, but may apply them again after a restore, since the
// state is then 2.
void ApplyActiveCaptionColours() {
  if (g_captionColourState == 1) return;
  g_captionColourState = 1;
  // Captured just once, before the first change: a reading taken while the colours are applied
  // would record the active colours as the inactive ones.
  if (!s_coloursCaptured) {
    for (int i = 0; i < 3; ++i) {
      s_activeColours[i] = pf::GetSystemColor(kActiveElements[i]);
      s_inactiveColours[i] = pf::GetSystemColor(kInactiveElements[i]);
    }
    s_coloursCaptured = true;
  }
  for (int i = 0; i < 3; ++i) pf::SetSystemColor(kInactiveElements[i], s_activeColours[i]);
}

// The state test keeps the zeros that s_inactiveColours starts with from reaching the system when
// nothing was captured. The active elements need no restoring, as they are not changed.
void RestoreCaptionColours() {
  if (g_captionColourState != 1) return;
  g_captionColourState = 2;
  for (int i = 0; i < 3; ++i) pf::SetSystemColor(kInactiveElements[i], s_inactiveColours[i]);
}


#include "shell/game_loading.h"

#include <string>

#include "combat/movement.h"
#include "combat/victory.h"
#include "combat/visibility.h"
#include "gamedata/auto_saves.h"
#include "gamedata/game_globals.h"
#include "gamedata/saved_games.h"
#include "gamedata/scenario_module.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/terrain_map.h"
#include "gamedata/unit_life.h"
#include "gamedata/units.h"
#include "orders/ordering_force.h"
#include "setup/deployment_areas.h"
#include "setup/scenario_markers.h"
#include "setup/seat.h"
#include "setup/umpire_tools.h"
#include "shell/alerts.h"
#include "shell/cursors.h"
#include "shell/main_window.h"
#include "shell/map_menu.h"
#include "shell/map_overlays.h"
#include "shell/map_window.h"
#include "shell/menu_states.h"
#include "shell/window_table.h"
#include "toolbox/texts.h"
#include "toolbox/ui/menus.h"
#include "toolbox/ui/sounds.h"

int16_t g_replayFirstTurn = 0;

namespace {

constexpr uint16_t kBlueFogAtSetupEnd = 0x100;
constexpr uint16_t kRedFogAtSetupEnd = 0x200;
constexpr int16_t kObjectivesFromStart = 0x80;

bool LoadChosenGame(int kind) {
  switch (kind) {
    case LOAD_STANDARD_SCENARIO:
    case LOAD_REVIEWED_SCENARIO:
      Subsystems().loadScenario(kind == LOAD_REVIEWED_SCENARIO ? 1 : 0);
      if (g_scenarioModule == nullptr) return false;
      g_gameSource = 1;
      return true;
    case LOAD_SAVED_GAME:
      SetCursorShape(CURSOR_WAIT);
      if (LoadSavedGame(0, 1) != 1) return false;
      g_gameSource = 2;
      // A rewind comes back to the save the replay begins with: the replay counts its saves by
      // number, and the save that ends this turn carries the turn's number plus one.
      if (g_replayState != 0) g_replayFirstTurn = int16_t(AutoSaveNumber(g_turn));
      return true;
    default:
      return false;
  }
}

void ForEachPlayingUnit(void (*f)(UnitRecord*)) {
  for (int force = 1; force < FORCE_SLOTS; ++force) {
    for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) f(u);
  }
}

// The force whose units this seat shows as its own: the force giving orders at the screen in
// hot seat, else the seat's own force; 0 for none. A seat that sees everything (the umpire's,
// an observer's) has none and keeps every force out of the fog.
bool SeatSeesEverything() {
  return g_umpireSeat != 0 || ((g_gameMode & MODE_NETWORK) != 0 && g_ownPin == OBSERVER_PIN);
}

int SeatOwnForce() {
  if ((g_gameMode & MODE_SOLITAIRE) != 0) return FORCE_BLUE;
  const int force = (g_gameMode & MODE_HOT_SEAT) != 0 ? g_orderingForce : g_ownForce;
  return force >= 1 && force < FORCE_SLOTS ? force : 0;
}

// Adds the force to the fog of war when the scenario held it back for set-up. Fog hides other
// forces from a seat, never the seat's own units, so the seat's own force stays out of it.
bool FogAtSetupEnd(uint16_t flag, int force) {
  const uint16_t bit = g_forceBits[force];
  if ((g_scenarioFlags & flag) == 0 || (g_fogChosenForces & bit) == 0 || (g_fogForces & bit) != 0) {
    return false;
  }
  if (SeatSeesEverything() || force == SeatOwnForce()) return false;
  g_fogForces = uint16_t(g_fogForces | bit);
  return true;
}

}  // namespace

int StartGame(int skipLoad, int kind) {
  if (!skipLoad && !LoadChosenGame(kind)) {
    SetCursorShape(CURSOR_ARROW);
    return kind == LOAD_SAVED_GAME ? 2 : 1;
  }
  LayoutMainWindow();
  // The load set what the marked items show (a scenario with objectives turns their plotting on,
  // a saved game brings its own settings): also on a seat that logs on to a game under way and
  // never passes the end of a set-up.
  CheckMenuMarks();
  PortRecord* saved = SetCurrentPort(g_mainWindow);
  ReadTerrainCells();
  InvalidatePortRect(g_mainWindow, nullptr);
  RenderMapOffscreen();
  DrawMapOverlays();
  InitCursor();
  if (g_gameSource == 1) RedrawMapWindow();
  g_mapBlanked = 0;
  g_mapLoaded = 1;
  UpdateVisibleMapRect(nullptr);
  ForEachPlayingUnit([](UnitRecord* u) {
    UpdateUnitElevation(u);
    UpdateUnitVisibility(u);
  });
  SetMenuBarEnabled(1);
  if (g_mainWindow != nullptr) InvalidatePortRect(g_mainWindow, &g_mainWindow->portRect);
  if (!g_mapLargerThanScreen) DisableMenuItemAt(g_mapMenu, 19);
  if (g_mapFormat != MAP_FORMAT_DAT && g_mapFormat != MAP_FORMAT_T3) {
    DisableMenuItemAt(g_mapMenu, 23);
  }
  InitCursor();
  if (g_gameSource == 1) RedrawMapWindow();
  if (saved != nullptr) SetCurrentPort(saved);
  return 0;
}

void EndSetupPhase() {
  // 1.
  SetCursorShape(CURSOR_WAIT);
  if (g_umpireTools && g_umpireSeat == 0) SetUmpireTools(0);
  // 2.
  const bool blue = FogAtSetupEnd(kBlueFogAtSetupEnd, FORCE_BLUE);
  const bool red = FogAtSetupEnd(kRedFogAtSetupEnd, FORCE_RED);
  g_scenarioFlags = uint16_t(g_scenarioFlags & ~(kBlueFogAtSetupEnd | kRedFogAtSetupEnd));
  if (blue || red) RefreshPlayerView();
  // 3.
  if (!g_computerOpponent) FreeGroupRouteLists();
  // 4.
  for (int force = 1; force < FORCE_SLOTS; ++force) ConvertMarkerUnits(force);
  g_markersToConvert = 0;
  // 5.
  if (g_entrenchments != nullptr) {
    for (int force = 1; force < FORCE_SLOTS; ++force) MarkDugInUnits(force);
  }
  // 6.
  RecountForceStrength(1);
  // 7.
  if (g_computerOpponent) AssignRoutePlans(g_computerForce);
  // 8.
  if (g_plotObjectives && (g_scenarioDisplayFlags & kObjectivesFromStart) == 0) {
    g_plotObjectives = 0;
    CheckMenuItemFlag(g_plottingMenu, 4, 0);
  } else if ((g_scenarioDisplayFlags & kObjectivesFromStart) != 0) {
    g_plotObjectives = 1;
    CheckMenuItemFlag(g_plottingMenu, 4, 1);
  }
  // 9.
  RenderMapOffscreen();
  InitCursor();
  // 10. Items only set-up allows.
  for (int item : {19, 10, 16, 15, 17, 11, 18, 14}) DisableMenuItemAt(g_optionsMenu, item);
  if (!g_umpireTools) {
    g_ignoreSetupLimits = 0;
    CheckMenuItemFlag(g_optionsMenu, 20, 0);
  }
  for (int item : {20, 12, 13}) DisableMenuItemAt(g_optionsMenu, item);
  // 11. The overlays as they are drawn in play.
  g_turn = 1;
  DrawMapOverlays();
  g_turn = 0;
  // 12.
  for (int force = 1; force < FORCE_SLOTS; ++force) {
    if (g_forces[force].unitsRemoved) PurgeRemovedUnits(force);
  }
}

void MarkDugInUnits(int force) {
  if (g_entrenchments == nullptr || force < 0 || force >= FORCE_SLOTS) return;
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
    if (u->state == UNIT_OFF_MAP) continue;
    for (const EntrenchmentRecord* e = g_entrenchments;
         e != nullptr && u->posture != POSTURE_DUG_IN; e = e->next) {
      if (PointInRect(u->position, e->rect) && (u->classFlags & CLASS_AIRCRAFT) == 0 &&
          u->orderCount == 0) {
        u->posture = POSTURE_DUG_IN;
      }
    }
  }
}

int ForceBreaksSetupLimits(int force) {
  if (force < 1 || force >= FORCE_SLOTS || g_forces[force].deploymentAreaCount == 0) return 0;
  for (const UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
    if (u->typeId <= LAST_MARKER_KIND) continue;
    if (u->state == UNIT_OFF_MAP || u->state == UNIT_FIXED_POSITION) continue;
    if (!PointInDeploymentArea(u->position, force)) return 1;
  }
  return 0;
}

void CheckSetupLimits(int force) {
  const int first = force == 0 ? 1 : force;
  const int last = force == 0 ? FORCE_SLOTS - 1 : force;
  for (int f = first; f <= last; ++f) {
    if (!ForceBreaksSetupLimits(f)) continue;
    char message[256] = {};
    ForceColourName(message, f);
    AppendText(message, " - ");
    char tail[256] = " has placed units outside normal scenario setup limits.";
    LoadTextAt(tail, 8056, 0);
    AppendText(message, tail);
    if ((g_gameMode & MODE_NETWORK) != 0) {
      ShowAlertWithTimeout(0, 1, 0, 0, kSoundRefusal, 0, 0, message, 3);
    } else {
      ShowAlert(0, 1, 0, 0, kSoundRefusal, 0, 0, message);
    }
    RedrawMapWindow();
  }
}

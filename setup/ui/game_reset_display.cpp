#include "setup/ui/game_reset_display.h"

#include "gamedata/per_game_state.h"
#include "gamedata/preferences.h"
#include "gamedata/ui/map_surface.h"
#include "orders/ui/deployment_window.h"
#include "orders/ui/orders_windows.h"
#include "orders/ui/range_circle.h"
#include "orders/ui/support_markers.h"
#include "orders/ui/unit_action_menu.h"
#include "reports/ui/oob_windows.h"
#include "shell/map_menu.h"
#include "shell/map_window.h"
#include "shell/message_lines.h"
#include "shell/menu_states.h"
#include "shell/situation_map.h"
#include "shell/stack_expansion.h"
#include "shell/status_bar.h"
#include "shell/unit_selection.h"
#include "toolbox/ui/menus.h"
#include "toolbox/ui/ports.h"
#include "toolbox/ui/sprite_sheet.h"

void ForgetGameWindows() {
  g_situationMapWindow = nullptr;
  g_oobWindowsOpen = 0;
  g_frameOwnUnits = 0;
  g_copiedPin = 0;
  g_stackExpanded = 0;
  // A flash the last game asked for is not shown in the next one.
  g_statusFlashCount = 0;
  // The overlay picture and the terrain analysis belong to the last game's map.
  g_overlayShown = 0;
  g_terrainAnalysisView = 0;
  // A combat phase the last game left running hides no labels of the next.
  g_unitLabelsHidden = UnitLabelsHidden::kNo;
  CheckMenuItemFlag(g_mapMenu, 24, 0);
  CheckMenuItemFlag(g_mapMenu, 27, 0);
  // Nothing may point at the last game's units, which are freed next; no unit is selected.
  g_ordersWindowUnit = nullptr;
  g_pendingOrdersUnit = nullptr;
  g_artilleryWindowUnit = nullptr;
  g_highlightUnit = nullptr;
  g_currentUnit = nullptr;
  // A support window a report asked for (in a replay, say) and the battery or flight it named
  // go with the game: the next game's orders phase would open it on a freed record.
  g_supportWindowRequest = 0;
  g_selectedArtillery = nullptr;
  g_selectedSortie = nullptr;
  g_selectionCount = 0;
  g_rangeCircleRadius = 0;
  DisposeMapSurface();
  g_mapLoaded = 0;
  // A pause of the last game's host leaves no notice on the next game's lines.
  SetStandingNotice(nullptr);
  ForgetPerGameState(PerGameSide::kDisplay);
}

void ResetGameMenus() {
  FreeSpriteSheet();
  CheckMenuItemFlag(g_optionsMenu, 20, 0);
  g_mapHideBits = 0;
  g_plotWrecks = 1;
  g_viewTerrain = 0;
  for (int item : {12, 7, 8, 6, 5, 9}) CheckMenuItemFlag(g_mapMenu, item, 0);
  for (int item : {4, 2, 5, 3}) CheckMenuItemFlag(g_plottingMenu, item, 0);
  CheckMenuItemFlag(g_plottingMenu, 8, 1);
  CheckMenuItemFlag(g_optionsMenu, 7, 0);
  EnableAllMenuItems();
  RedrawMenuBar();
  CheckMenuItemFlag(g_fileMenu, 8, 0);
  CheckMenuItemFlag(g_fileMenu, 9, 0);
  if (g_deploymentWindow != nullptr) {
    PackedPoint topLeft;
    GetWindowTopLeft(g_deploymentWindow, &topLeft);
    g_prefs.deploymentWindowPos = topLeft;
    DisposeProgramWindow(g_deploymentWindow);
    g_deploymentWindow = nullptr;
  }
}

// The Plotting Options submenu of the Map menu: which plots the map draws.
#include "gamedata/record_lists.h"
#include "gamedata/saved_games.h"
#include "gamedata/support_records.h"
#include "platform/ui/keys.h"
#include "shell/cursors.h"
#include "shell/main_window.h"
#include "shell/map_menu.h"
#include "shell/map_overlays.h"
#include "shell/unit_selection.h"
#include "toolbox/ui/menus.h"
#include "toolbox/ui/standard_dialogs.h"

namespace {

// Mode 0 switches the labels off. The check mark follows PlotUnitNamesTicked, asked after the mode
// is set, not the mode itself.
void SetLabelMode(int mode) {
  g_plotUnitNames = mode;
  CheckMenuItemFlag(g_plottingMenu, 1, PlotUnitNamesTicked());
}

int NamesOrPins() {
  return pf::ShiftIsDown() ? 2 : 1;
}

void InvalidateAndRedraw() {
  RepaintMapArea();
  RedrawMapWindow();
}

// Any non-zero setting counts as on and goes to 0, so the result is 0 or 1. The setting changes
// before the redraw, which has to show the new state.
template <class T>
void FlipPlot(T* setting, int item) {
  *setting = *setting != 0 ? 0 : 1;
  InvalidateAndRedraw();
  CheckMenuItemFlag(g_plottingMenu, item, *setting != 0 ? 1 : 0);
}

void TogglePlotObjectives() {
  if (g_plotObjectives == 0) {
    g_plotObjectives = 1;
    CheckMenuItemFlag(g_plottingMenu, 4, 1);
  } else {
    // Switching off renders the map afresh before the overlays are drawn again; switching on only
    // draws them over the map as it is.
    SetCursorShape(CURSOR_WAIT);
    g_plotObjectives = 0;
    CheckMenuItemFlag(g_plottingMenu, 4, 0);
    RenderMapOffscreen();
    SetCursorShape(CURSOR_ARROW);
  }
  DrawMapOverlays();
  InvalidateAndRedraw();
}

void TogglePlotWrecks() {
  if (g_plotWrecks != 0) SetCursorShape(CURSOR_WAIT);
  g_plotWrecks = g_plotWrecks != 0 ? 0 : 1;
  CheckMenuItemFlag(g_plottingMenu, 8, g_plotWrecks);
  RenderMapOffscreen();
  DrawMapOverlays();
  SetCursorShape(CURSOR_ARROW);
}

void AskClearWrecks() {
  if (AnyUnitSelected()) DeselectAllUnits();
  const int yes = AskYesNo(1, 0, 0, 6089, 0, nullptr);
  RedrawMapWindow();
  if (yes == 1) ClearAllWrecks();
}

// Sets what stands behind items 1 to 5 and draws nothing: PlotAll and PlotNone do that afterwards.
// The wrecks setting of item 8 stays as it is.
void SetPlots(int labelMode, int on) {
  SetLabelMode(labelMode);
  g_plotFireSupport = on;
  g_plotTrps = on;
  g_plotObjectives = int16_t(on);
  g_plotMinefieldLanes = on;
  for (int item = 2; item <= 5; ++item) CheckMenuItemFlag(g_plottingMenu, item, on);
}

}  // namespace

void PlotAll() {
  SetPlots(NamesOrPins(), 1);
  CheckMenuItemFlag(g_plottingMenu, 1, 1);
  DrawMapOverlays();
  InvalidateAndRedraw();
}

void PlotNone() {
  SetPlots(0, 0);
  RenderMapOffscreen();
  DrawMapOverlays();
  InvalidateAndRedraw();
}

// Clears without asking; menu item 9 gets here only after AskYesNo returns 1.
void ClearAllWrecks() {
  FreeRecordList(g_wrecks);
  RenderMapOffscreen();
  DrawMapOverlays();
}

void HandlePlottingMenu(int item) {
  switch (item) {
    case 1:
      // Any label mode goes back to 0, so Shift counts only when switching on: from mode 2 the
      // first choice gives 0, the next without Shift gives 1.
      SetLabelMode(g_plotUnitNames == 0 ? NamesOrPins() : 0);
      RepaintMapArea();
      break;
    case 2:
      FlipPlot(&g_plotFireSupport, 2);
      break;
    case 3:
      FlipPlot(&g_plotTrps, 3);
      break;
    case 4:
      TogglePlotObjectives();
      break;
    case 5:
      FlipPlot(&g_plotMinefieldLanes, 5);
      break;
    case 6:
      PlotAll();
      break;
    case 7:
      PlotNone();
      break;
    case 8:
      TogglePlotWrecks();
      break;
    case 9:
      AskClearWrecks();
      break;
    default:
      break;
  }
}

/*
 * Paints the window of a force's units awaiting set-up and rebuilds it on request. The window's
 * kind doubles as the force number, and that is how the drawing finds whose units to show. A
 * rebuild closes the window and opens another, so g_deploymentWindow changes and a pointer to the
 * old port must not be kept across it.
 */
#include "orders/ui/deployment_window.h"

#include "gamedata/preferences.h"
#include "gamedata/units.h"
#include "setup/ui/on_map_setup.h"
#include "shell/main_window.h"
#include "shell/map_window.h"
#include "toolbox/sound_ids.h"
#include "toolbox/ui/main_window_state.h"
#include "toolbox/ui/sounds.h"
#include "shell/unit_symbols.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/port_drawing.h"
#include "toolbox/ui/port_font.h"
#include "toolbox/ui/ports.h"

PortRecord* g_deploymentWindow = nullptr;

void DrawDeploymentWindow() {
  PortRecord* w = g_deploymentWindow;
  if (w == nullptr || w->dc == nullptr) return;
  const int force = GetWindowKind(w);
  if (force < 1 || force >= FORCE_SLOTS) return;
  PortRecord* saved = SetCurrentPort(w);
  BeginUpdate(w);
  SetPortFont(3, 9, 0);
  DrawMockDialog(w, 0);
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
    // A unit that is carried or towed gets no symbol here, even while it awaits set-up itself.
    if (u->state != UNIT_AWAITING_SETUP || (u->carryState & (CARRY_CARRIED | CARRY_TOWED)) != 0) {
      continue;
    }
    DrawUnitSymbol(w->dc, u, u->symbolSourceCell, u->symbolRect);
    if ((u->flags1 & FLAGS1_SELECTED) != 0) InvertRectangle(u->symbolRect);
  }
  EndUpdate(w);
  SetCurrentPort(saved);
}

void RefreshDeploymentWindow(int force) {
  if (g_deploymentWindow == nullptr || force < 1 || force >= FORCE_SLOTS) return;
  // The position has to be read before the window is disposed of.
  GetWindowTopLeft(g_deploymentWindow, &g_prefs.deploymentWindowPos);
  SetCurrentPort(g_mainWindow);
  DisposeProgramWindow(g_deploymentWindow);
  g_deploymentWindow = nullptr;
  RedrawMapWindow();
  OpenDeploymentWindow(force);
  // The opening can leave no window, and the layout and drawing below need one.
  if (g_deploymentWindow == nullptr) return;
  LayoutDeploymentWindowUnits(force);
  InvalidatePortRect(g_deploymentWindow, nullptr);
  DrawDeploymentWindow();
  PlayResourceSound(kSoundAlert);
  ClearMainWindowTopmost();
}

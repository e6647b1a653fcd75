#include "orders/ui/deployment_window.h"

#include "gamedata/units.h"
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
    if (u->state != UNIT_AWAITING_SETUP || (u->carryState & (CARRY_CARRIED | CARRY_TOWED)) != 0) {
      continue;
    }
    DrawUnitSymbol(w->dc, u, u->symbolSourceCell, u->symbolRect);
    if ((u->flags1 & FLAGS1_SELECTED) != 0) InvertRectangle(u->symbolRect);
  }
  EndUpdate(w);
  SetCurrentPort(saved);
}

// Not yet built
void RefreshDeploymentWindow(int) {}

/*
 * Blinks a unit's symbol by inverting its rectangle twice with a short wait between; the second
 * inversion restores the pixels, so nothing has to be redrawn.
 */
#include "orders/ui/flash_unit_marker.h"

#include "gamedata/units.h"
#include "orders/ui/deployment_window.h"
#include "shell/main_window.h"
#include "shell/unit_symbols.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/port_drawing.h"
#include "toolbox/ui/ports.h"

void FlashUnitMarker(UnitRecord* unit) {
  if (unit == nullptr || unit->state == UNIT_OFF_MAP || g_mainWindow == nullptr) return;
  PortRecord* saved = SetCurrentPort(g_mainWindow);
  InvertRectangle(unit->symbolRect);
  Delay(3, nullptr);
  InvertRectangle(unit->symbolRect);
  // The picture is already back as it was, so the rectangle is taken out of the area to repaint.
  ValidateMapRect(&unit->symbolRect);
  SetCurrentPort(saved);
}

void FlashDeploymentUnitMarker(UnitRecord* unit) {
  if (unit == nullptr || g_deploymentWindow == nullptr) return;
  PortRecord* saved = SetCurrentPort(g_deploymentWindow);
  InvertRectangle(unit->symbolRect);
  Delay(3, nullptr);
  InvertRectangle(unit->symbolRect);
  SetCurrentPort(saved);
}

/*
 * Connects the orders user interface to the shell in one call, which fills a menu handler, four
 * window entries and a table of subsystem calls. The windows are registered as small functions
 * that read a global on each lookup, so the shell gets the window open at that moment and not the
 * one at start-up. The subsystem calls let other code reach the orders state and map plots through
 * function pointers.
 */
#include "orders/ui/orders_registration.h"

#include "orders/ui/deployment_window.h"
#include "orders/ui/order_path_drawing.h"
#include "orders/ui/orders_phase.h"
#include "orders/ui/orders_windows.h"
#include "orders/ui/range_circle.h"
#include "orders/ui/replay_window.h"
#include "orders/ui/support_markers.h"
#include "orders/ui/unit_action_menu.h"
#include "shell/window_table.h"
#include "toolbox/ui/menus.h"

void RegisterOrdersWindows() {
  RegisterMenu(MENU_ORDERS, HandleOrdersMenu);

  WindowHandlers deployment;
  deployment.port = [] { return g_deploymentWindow; };
  deployment.redraw = DrawDeploymentWindow;
  RegisterWindow(WindowId::kDeployment, deployment);

  // Only the port is supplied here; the press and redraw members keep whatever WindowHandlers
  // gives them by default.
  WindowHandlers orders;
  orders.port = [] { return g_ordersWindow; };
  RegisterWindow(WindowId::kOrders, orders);

  WindowHandlers support;
  support.port = [] { return g_supportWindow; };
  RegisterWindow(WindowId::kSupport, support);

  WindowHandlers replay;
  replay.port = [] { return g_replayWindow; };
  replay.press = HandleReplayWindowClick;
  replay.redraw = RedrawReplayWindow;
  RegisterWindow(WindowId::kReplay, replay);

  SubsystemCalls& calls = Subsystems();
  calls.refreshDeploymentWindow = RefreshDeploymentWindow;
  calls.unitActionMenu = UnitActionMenu;
  calls.setPendingOrdersUnit = [](UnitRecord* unit) { g_pendingOrdersUnit = unit; };
  calls.ordersWindowUnit = [] { return g_ordersWindowUnit; };
  // Hands out the global's address, so a caller that keeps the pointer sees later changes to the
  // rectangle.
  calls.ordersHighlightRect = [] { return &g_ordersHighlightRect; };
  calls.drawSupportTargetMarkers = DrawSupportTargetMarkers;
  calls.drawTrpMarkers = DrawTrpMarkers;
  calls.drawUnitOrderPath = DrawUnitOrderPath;
  calls.drawDirectFireTrpMarker = DrawDirectFireTrpMarker;
  calls.rangeCircleRadius = [] { return g_rangeCircleRadius; };
  calls.rangeCircleCentre = [] { return g_rangeCircleCentre; };
  calls.drawRangeCircle = DrawRangeCircle;
}

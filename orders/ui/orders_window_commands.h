// The windows and commands the unit orders window opens for its unit: fire control, items,
// supply, organisation, towing, copying orders and the engineering work.
#pragma once

struct UnitRecord;

// Fire control.
void SopDialog(UnitRecord* unit);
void RulesOfEngagementDialog(UnitRecord* unit);
void TargetPrioritiesDialog(UnitRecord* unit, int item);
// Items and supply.
void ResupplyWindow(UnitRecord* unit);
// Shows Resupply (and makes it the default) only when there is something to add that the points
// pay; the message line says when they do not.
struct PortRecord;
void UpdateResupplyOk(PortRecord* dialog, int cost, double points, const int rounds[5],
                      int cancel, int resupply);
void ExplosiveItemWindow(UnitRecord* unit, int editable);
void InstallItemWindow(UnitRecord* unit);
void LogisticsPackageWindow(UnitRecord* unit, int editable);
// Read-only: the explosive item's clock and radius (only its radius for another force's item).
void ExplosiveItemInfoWindow(UnitRecord* unit);
// Invalidates the ordering force's active support markers; with recompute each is first put
// back round its target and its new rectangle invalidated too.
void UpdateSupportMarkerRects(int recompute);
// The unit information window on the unit in play; -999 when it closed for a network message.
int OrdersUnitInfo(UnitRecord* unit);
// The pick-a-unit paste of orders onto the unit (appended while g_appendPaste is set).
void GetOrdersFromPickedUnit(UnitRecord* unit);
// Organisation and towing from the window.
void LoadFromOrdersWindow(UnitRecord* unit);
void UnloadFromOrdersWindow(UnitRecord* unit);
void JoinFromOrdersWindow(UnitRecord* unit);
void SplitFromOrdersWindow(UnitRecord* unit);
// 1 when something was hooked.
int TowCommand(UnitRecord* unit);
// The engineering work: 0 when an order was queued, 1 when not.
int LineChargeOrder();
int BreachObstacleOrder();
void DisarmBombOrder();
void BuildMinefieldOrder();
int DeployBridgeOrder();
int RecoverBridgeOrder();

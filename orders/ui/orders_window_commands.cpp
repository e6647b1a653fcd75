#include "orders/ui/orders_window_commands.h"

#include "gamedata/units.h"
#include "orders/ui/unit_organisation.h"
#include "reports/ui/unit_info_window.h"

// Not yet built
void SopDialog(UnitRecord*) {}
// Not yet built
void RulesOfEngagementDialog(UnitRecord*) {}
// Not yet built
void TargetPrioritiesDialog(UnitRecord*, int) {}
// Not yet built
void ResupplyWindow(UnitRecord*) {}
// Not yet built
void ExplosiveItemWindow(UnitRecord*, int) {}
// Not yet built
void InstallItemWindow(UnitRecord*) {}
// Not yet built
void LogisticsPackageWindow(UnitRecord*, int) {}
// Not yet built
void UpdateSupportMarkerRects(int) {}
int OrdersUnitInfo(UnitRecord* unit) {
  return UnitInfoWindow(unit, 1);
}
// Not yet built
void GetOrdersFromPickedUnit(UnitRecord*) {}
void LoadFromOrdersWindow(UnitRecord* unit) {
  LoadUnit(unit->force, unit);
}
void UnloadFromOrdersWindow(UnitRecord* unit) {
  UnloadUnits(unit->force, UNLOAD_CARRIED, unit);
}
void JoinFromOrdersWindow(UnitRecord* unit) {
  JoinUnits(unit->force, unit);
}
void SplitFromOrdersWindow(UnitRecord* unit) {
  SplitUnits(unit->force, unit);
}
// Not yet built
int TowCommand(UnitRecord*) { return 0; }
// Not yet built
int LineChargeOrder() { return 1; }
// Not yet built
int BreachObstacleOrder() { return 1; }
// Not yet built
void DisarmBombOrder() {}
// Not yet built
void BuildMinefieldOrder() {}
// Not yet built
int DeployBridgeOrder() { return 1; }
// Not yet built
int RecoverBridgeOrder() { return 1; }

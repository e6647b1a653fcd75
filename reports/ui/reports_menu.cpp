/*
 * Routes a Reports menu item to its window: items 8 to 12 pass on unchanged as the report kind,
 * and a report that returns nonzero is run again, up to kMaxReopen runs in all.
 */
#include "reports/ui/reports_menu.h"

#include "reports/report_builders.h"
#include "reports/ui/oob_windows.h"
#include "reports/ui/photo_database_window.h"
#include "reports/ui/report_window.h"
#include "reports/ui/weapon_database_window.h"
#include "shell/unit_selection.h"
#include "toolbox/event_record.h"
#include "toolbox/ui/events.h"

namespace {

// A window that asks to be opened again is, but never without end.
constexpr int kMaxReopen = 100;

}  // namespace

void HandleReportsMenu(int item) {
  switch (item) {
    case 1:
      if (AnyUnitSelected()) DeselectAllUnits();
      for (int n = 0; n < kMaxReopen && ShowGameStatusReport(0) != 0; ++n) {
      }
      break;
    case 2:
      if (AnyUnitSelected()) DeselectAllUnits();
      ShowOobReport();
      break;
    case 4:
      RunUnitDataBaseWindow(0);
      break;
    case 5:
      RunWeaponDataBaseWindow(0);
      break;
    case 6:
      PhotoDataBaseWindow();
      break;
    case 12:
      // Set before the fall-through, so that it already holds when the shared loop below opens
      // kind 12.
      if ((g_event.modifiers & MODIFIER_OPTION) != 0) g_shortReport = 1;
      [[fallthrough]];
    case 8:
    case 9:
    case 10:
    case 11:
      for (int n = 0; n < kMaxReopen && ReportWindow(item) != 0; ++n) {
      }
      break;
    default:
      break;
  }
}

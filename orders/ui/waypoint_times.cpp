// The route time button of the unit orders window: while it is held, a label at every visible
// waypoint tells how long the unit needs to get there.
#include <cstring>
#include <vector>

#include "gamedata/terrain_grid.h"
#include "gamedata/units.h"
#include "orders/ui/unit_orders_window.h"
#include "orders/unit_orders.h"
#include "shell/main_window.h"
#include "shell/map_window.h"
#include "shell/unit_symbols.h"
#include "toolbox/colors.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/port_drawing.h"
#include "toolbox/ui/port_font.h"
#include "toolbox/ui/ports.h"

namespace {
constexpr int kInset = 2;
}

ShortRect WaypointLabelBox(PackedPoint p, int textWidth) {
  const int width = textWidth + 10;
  ShortRect box{std::int16_t(p.v - 20), std::int16_t(p.h - width / 2), std::int16_t(p.v - 6),
                std::int16_t(p.h - width / 2 + width)};
  if (box.left < g_mapRect.left + kInset) MoveRect(&box, g_mapRect.left + kInset - box.left, 0);
  if (box.top < g_mapRect.top + kInset) MoveRect(&box, 0, g_mapRect.top + kInset - box.top);
  if (box.right > g_mapRect.right - kInset) MoveRect(&box, g_mapRect.right - kInset - box.right, 0);
  return box;
}

void ShowWaypointTimes(UnitRecord* unit) {
  if (unit == nullptr || unit->orderCount == 0 || g_mainWindow == nullptr) return;
  const std::vector<WaypointTime> times = EstimateWaypointTimes(unit);
  PortRecord* saved = SetCurrentPort(g_mainWindow);
  int font = 0, size = 0, style = 0;
  GetPortFont(&font, &size, &style);
  SetPortFont(3, 10, style);
  std::vector<ShortRect> boxes;
  for (const WaypointTime& t : times) {
    if (!PointInRect(t.point, g_viewRect)) continue;
    char text[16];
    FormatWaypointTime(t.seconds, text);
    const ShortRect box = WaypointLabelBox(t.point, StringWidth(text));
    EraseRect(box);
    DrawTextBox(text, box, 1);
    ForeColor(g_black);
    FrameRectangle(box);
    boxes.push_back(box);
  }
  SetPortFont(font, size, style);
  SetCurrentPort(saved);
  // The boxes are invalidated once the button is up, so that they are painted away then and
  // not before: a pending paint would keep the window from showing them meanwhile.
  WaitForMouseUp();
  for (const ShortRect& box : boxes) InvalidateMapRect(&box);
}

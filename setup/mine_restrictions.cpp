/*
 * Tests a mine marker against the restricted areas in list order. The first area that covers the
 * point, applies to the force and bans the kind shows its message and ends the search.
 */
#include "setup/mine_restrictions.h"

#include <cstdint>

#include "gamedata/map_scale.h"
#include "gamedata/support_records.h"
#include "orders/restricted_area_message.h"

namespace {

constexpr std::uint16_t kAppliesToForces = 0x40;
constexpr std::uint16_t kAppliesToForceZero = 0x80;
constexpr std::uint16_t kNoMines = 0x02;        // kinds 2 and 5
constexpr std::uint16_t kNoScatterMines = 0x04;  // kind 7

bool Within(const RestrictedArea& area, PackedPoint p) {
  if (g_metersPerUnit <= 0) return false;
  // The radius is rounded down to whole map units: 250 at 100 metres per unit gives 2, and a point
  // exactly 2 units away still counts as inside.
  const std::int64_t radius = area.radius / g_metersPerUnit;
  const std::int64_t dh = p.h - area.centre.h, dv = p.v - area.centre.v;
  return dh * dh + dv * dv <= radius * radius;
}

}  // namespace

int CheckRestrictedAreaForMines(int force, int markerKind, PackedPoint point) {
  for (RestrictedArea* area = g_restrictedAreas; area != nullptr; area = area->next) {
    if (!Within(*area, point)) continue;
    if ((area->flags & (force != 0 ? kAppliesToForces : kAppliesToForceZero)) == 0) continue;
    const bool forbidden = ((markerKind == 2 || markerKind == 5) && (area->flags & kNoMines)) ||
                           (markerKind == 7 && (area->flags & kNoScatterMines));
    if (forbidden) {
      ShowRestrictedAreaMessage(area);
      return 0;
    }
  }
  return 1;
}

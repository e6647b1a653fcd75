/*
 * Decides whether a restricted area forbids a force's fire on a point. CheckRestrictedArea takes
 * the first match from ForbiddingRestrictedArea, which walks the scenario's list and tests force,
 * mission and distance, and turns it into 1 or 0, with the alert on request.
 */
#include "orders/restricted_areas.h"

#include <cstdint>

#include "gamedata/map_scale.h"
#include "gamedata/support_records.h"
#include "orders/restricted_area_message.h"

namespace {

constexpr std::uint16_t kAppliesToForces = 0x40;
constexpr std::uint16_t kAppliesToForceZero = 0x80;
constexpr std::uint16_t kNoAirstrike = 0x01;
constexpr std::uint16_t kNoSmoke = 0x08;
constexpr std::uint16_t kNoIcm = 0x10;
constexpr std::uint16_t kNoHe = 0x20;

// The bits that forbid a mission code; a code that names no kind of fire is forbidden by any of
// the three artillery bits.
std::uint16_t ForbiddingBits(int missionCode) {
  switch (missionCode) {
    case 1:
    case 11:
      return kNoHe;
    case 2:
    case 12:
      return kNoSmoke;
    case 3:
    case 13:
      return kNoIcm;
    case 7:
      return kNoAirstrike;
    default:
      return kNoHe | kNoIcm | kNoSmoke;
  }
}

}  // namespace

bool PointInRestrictedArea(const RestrictedArea& area, PackedPoint point) {
  // The radius is in meters and the distance in map units. Without a positive scale there is no
  // conversion, and 0 would divide by zero, so no point counts as inside.
  if (g_metersPerUnit <= 0) return false;
  // A point exactly at the radius lies inside.
  return DistanceUnits(area.centre, point) <= area.radius / g_metersPerUnit;
}

const RestrictedArea* ForbiddingRestrictedArea(int force, int missionCode, PackedPoint point) {
  const std::uint16_t binds = force != 0 ? kAppliesToForces : kAppliesToForceZero;
  const std::uint16_t forbids = ForbiddingBits(missionCode);
  for (const RestrictedArea* area = g_restrictedAreas; area != nullptr; area = area->next) {
    // An area must bind this force and forbid this mission; one that does only one of these is
    // passed over before any distance is measured.
    if ((area->flags & binds) == 0 || (area->flags & forbids) == 0) continue;
    if (PointInRestrictedArea(*area, point)) return area;
  }
  return nullptr;
}

int CheckRestrictedArea(int force, int missionCode, PackedPoint point, int show) {
  const RestrictedArea* area = ForbiddingRestrictedArea(force, missionCode, point);
  if (area == nullptr) return 1;
  if (show != 0) ShowRestrictedAreaMessage(area);
  return 0;
}

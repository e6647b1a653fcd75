/*
 * Moves a unit's target priorities into the window's working state and back. InitPriorityChoices
 * reads the unit into a PriorityChoices, the click and slider helpers compute new values for it,
 * and StoreTargetPriorities writes the result to the unit. Low and High differ on the unit by one
 * bit in flags2 per section, while None shows as an empty target, type or radius. ClearUnitTrp
 * acts on the unit directly.
 */
#include "orders/target_priorities.h"

#include <cmath>
#include <cstring>

#include "gamedata/map_scale.h"
#include "gamedata/units.h"

const std::uint16_t kTargetTypeChoices[TARGET_TYPE_COUNT] = {
    CLASS_AIRCRAFT,  CLASS_HELICOPTER,     CLASS_UAV,       CLASS_GROUND,  CLASS_INDIRECT_FIRE,
    CLASS_INFANTRY,  CLASS_RECON,          CLASS_AIR_DEFENCE, CLASS_ATGM,  CLASS_CARRIER,
    CLASS_WATERCRAFT, CLASS_TANK,          CLASS_TRACKED,   CLASS_WHEELED};

namespace {

struct TypeText {
  std::uint16_t bit;
  const char* text;
};
// Looked up by bit, so the order here need not follow kTargetTypeChoices.
constexpr TypeText kTypeTexts[TARGET_TYPE_COUNT] = {
    {CLASS_RECON, "Unit - Recon Or Sniper"},
    {CLASS_CARRIER, "Vehicle - Armored Personnel Carrier"},
    {CLASS_ATGM, "Unit - With ATGM"},
    {CLASS_WATERCRAFT, "Vehicle - Landing Craft"},
    {CLASS_AIR_DEFENCE, "Unit - With Antiaircraft Missile"},
    {CLASS_AIRCRAFT, "Aircraft - Any aircraft"},
    {CLASS_GROUND, "Unit - Any Ground Unit"},
    {CLASS_UAV, "Aircraft - Unmanned Aerial Vehicle"},
    {CLASS_HELICOPTER, "Aircraft - Helicopter"},
    {CLASS_TANK, "Vehicle - Tank"},
    {CLASS_INDIRECT_FIRE, "Unit - Artillery Or Mortar"},
    {CLASS_INFANTRY, "Unit - Dismounted Personnel"},
    {CLASS_WHEELED, "Vehicle - Wheeled"},
    {CLASS_TRACKED, "Vehicle - Tracked"},
};

// An absent priority gives None even if its High flag is still set.
int StartChoice(bool present, bool high) {
  if (!present) return PRIORITY_NONE;
  return high ? PRIORITY_HIGH : PRIORITY_LOW;
}

bool PointSet(PackedPoint p) {
  return p.h != 0 || p.v != 0;
}

void SetFlag(UnitRecord* u, std::uint16_t bit, bool on) {
  u->flags2 = on ? std::uint16_t(u->flags2 | bit) : std::uint16_t(u->flags2 & ~bit);
}

}  // namespace

// The longest text has 35 characters, so the buffer needs room for at least 36.
void TargetTypeName(std::uint16_t classBit, char* out) {
  for (const TypeText& t : kTypeTexts)
    if (t.bit == classBit) std::strcpy(out, t.text);
}

PriorityChoices InitPriorityChoices(const UnitRecord* u, int button) {
  PriorityChoices c;
  c.section = button == 56 ? PRIORITY_SECTION_TYPE
                           : button == 57 ? PRIORITY_SECTION_TRP : PRIORITY_SECTION_UNIT;
  c.choice[PRIORITY_SECTION_UNIT] =
      StartChoice(u->priorityTarget != nullptr, (u->flags2 & FLAGS2_PRIORITY_TARGET) != 0);
  c.choice[PRIORITY_SECTION_TYPE] =
      StartChoice(u->priorityTargetType != 0, (u->flags2 & FLAGS2_PRIORITY_TYPE) != 0);
  c.choice[PRIORITY_SECTION_TRP] =
      StartChoice(u->dfTrpRadius != 0, (u->flags2 & FLAGS2_TRP_PRIORITY) != 0);
  c.candidate = u->priorityTarget;
  c.type = u->priorityTargetType;
  c.radiusM = SquaredToMeters(u->dfTrpRadius);
  c.point = u->dfTrpPoint;
  return c;
}

// High is sticky: a plain click on a High choice does not lower it.
int ClickedPriority(int previous, bool alt) {
  return previous == PRIORITY_HIGH || alt ? PRIORITY_HIGH : PRIORITY_LOW;
}

// Each pixel is 20 m, rounded to the nearest 100 m: x 37 gives 740 and so 700, x 38 gives 760 and
// so 800. An x of 2 or less gives 0.
int SliderRadiusMetres(int x) {
  if (x < 0) x = 0;
  if (x > 100) x = 100;
  return (x * 20 + 50) / 100 * 100;
}

// The knob snaps to the rounded radius: a pointer at 37 gives 700 m, which puts the knob at 35.
int RadiusKnobOffset(double metres) {
  const int k = int(metres / 20);
  return k < 0 ? 0 : (k > 100 ? 100 : k);
}

void ClearUnitTrp(UnitRecord* u) {
  u->dfTrpPoint = PackedPoint{};
  u->dfTrpRadius = 0;
  SetFlag(u, FLAGS2_TRP_PRIORITY, false);
}

void StoreTargetPriorities(UnitRecord* u, const PriorityChoices& c) {
  if (c.candidate != nullptr) {
    u->priorityTarget = c.choice[PRIORITY_SECTION_UNIT] == PRIORITY_NONE ? nullptr : c.candidate;
    SetFlag(u, FLAGS2_PRIORITY_TARGET, c.choice[PRIORITY_SECTION_UNIT] == PRIORITY_HIGH);
  } else {
    u->priorityTarget = nullptr;
    SetFlag(u, FLAGS2_PRIORITY_TARGET, false);
  }
  // A current target other than the priority unit is dropped, also when no priority unit is left.
  if (u->target != nullptr && u->target != u->priorityTarget) u->target = nullptr;
  u->priorityTargetType = c.type;
  SetFlag(u, FLAGS2_PRIORITY_TYPE, c.type != 0 && c.choice[PRIORITY_SECTION_TYPE] == PRIORITY_HIGH);
  // Whole metres squared back lose a little each time: a radius whose metres did not change
  // keeps its stored value, so that opening and closing the window never shrinks it.
  const bool unchanged =
      c.radiusM != 0 && int(c.radiusM) == int(SquaredToMeters(u->dfTrpRadius));
  // An unchanged radius keeps its stored square, a new one is converted, and zero metres stores 0,
  // which clears the TRP below.
  const std::int32_t squared = unchanged          ? u->dfTrpRadius
                               : c.radiusM != 0 ? MetersToSquaredUnits(int(c.radiusM))
                                                : 0;
  if (squared != u->dfTrpRadius || c.point.h != u->dfTrpPoint.h || c.point.v != u->dfTrpPoint.v) {
    u->dfTrpRadius = squared;
    u->dfTrpPoint = c.point;
  }
  // A TRP needs both a radius and a point; if either is missing, the other is cleared too. The
  // radius is tested again below so that no High flag outlives its TRP.
  if (u->dfTrpRadius == 0 || !PointSet(u->dfTrpPoint)) ClearUnitTrp(u);
  SetFlag(u, FLAGS2_TRP_PRIORITY,
          u->dfTrpRadius != 0 && c.choice[PRIORITY_SECTION_TRP] == PRIORITY_HIGH);
}

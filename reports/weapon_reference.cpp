/*
 * Turns a weapon's stored figures into display text: its useful ranges, and the cells of the
 * reference table. The plain view prints the six stored rows; the STANAG view recomputes the first
 * four columns at fixed ranges and keeps rows 4 and 5 as stored.
 */
#include "reports/weapon_reference.h"

#include "combat/hit_chance.h"
#include "gamedata/map_scale.h"
#include "gamedata/unit_types.h"
#include "toolbox/geometry.h"
#include "toolbox/texts.h"

// Not read here: BuildWeaponReferenceCells gets the view as its argument.
int g_stanagView = 0;

namespace {

// The fixed ranges of the STANAG view's first four columns.
constexpr int kStanagRanges[4] = {0, 30, 200, 500};

// Range limits are stored squared; the cast drops any fraction of a metre.
int Meters(double squared) {
  return static_cast<int>(SquaredToMeters(squared));
}

std::string RangePair(int minimum, bool showMinimum, int maximum) {
  std::string text;
  if (showMinimum) text = std::to_string(minimum) + "-";
  return text + std::to_string(maximum);
}

}  // namespace

int InterpolateHitChance(const WeaponRecord* weapon, int meters) {
  const int hit = RangeTableHitAtMeters(weapon, meters);
  return hit < 1 ? 0 : hit;
}

int InterpolatePenetration(const WeaponRecord* weapon, int meters) {
  return RangeTablePenetrationAtMeters(weapon, meters);
}

std::string GroundRangeText(const WeaponRecord& weapon) {
  // A weapon flagged for air defence gets no ground range, whatever its limits hold.
  if ((weapon.weaponFlags & WEAPON_AIR_DEFENCE) != 0) return "";
  return RangePair(Meters(weapon.minRangeSq), weapon.minRangeSq != 0, Meters(weapon.maxRangeSq));
}

std::string AirRangeText(const WeaponRecord& weapon) {
  if (weapon.aawp == nullptr) return "";
  return RangePair(Meters(weapon.aawp->minRangeSq), weapon.minRangeSq != 0,
                   Meters(weapon.aawp->maxRangeSq));
}

WeaponReferenceCells BuildWeaponReferenceCells(const WeaponRecord& weapon, int stanag) {
  WeaponReferenceCells cells;
  const int minimum = Meters(weapon.minRangeSq);
  for (int c = 0; c < 6; ++c) {
    const RangeRow& row = weapon.rangeTable[c];
    int range = row.range, hit = row.hitPercent, penetration = row.penetration;
    if (stanag != 0 && c < 4) {
      range = kStanagRanges[c];
      // The minimum range bars hits, not penetration.
      if (c == 0) {
        // At 0 m the first row's own figure is used without interpolation, unless the weapon has a
        // minimum range of a metre or more.
        hit = minimum <= 0 ? row.hitPercent : 0;
        penetration = row.penetration;
      } else {
        // A minimum of 65 m gives a hit chance of 0 at 30 m and the interpolated one at 200 m.
        hit = minimum <= range ? InterpolateHitChance(&weapon, range) : 0;
        penetration = InterpolatePenetration(&weapon, range);
      }
    }
    cells.range[c] = std::to_string(range) + "m";
    // A row that holds 0 or 100 is no real figure, whatever the view computes.
    if (row.hitPercent == 0 || row.hitPercent == 100) {
      cells.hit[c] = LoadTextString(6183);
    } else {
      cells.hit[c] = std::to_string(hit) + "%";
    }
    cells.penetration[c] = std::to_string(penetration) + "mm";
  }
  return cells;
}

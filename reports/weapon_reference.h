// The reference figures of a weapon as the Weapon Data Base shows them: its useful ranges, and
// the hit probability and penetration at its six reference ranges or, in the STANAG view, at
// 0, 30, 200 and 500 metres.
#pragma once
#include <string>

struct WeaponRecord;

// The view of the Weapon Data Base; kept for the run, never saved.
extern int g_stanagView;

// The weapon's table at a range in metres, exactly as the fire arithmetic reads it; hit
// chances below 1 are 0, penetrations are not clamped.
int InterpolateHitChance(const WeaponRecord* weapon, int meters);
int InterpolatePenetration(const WeaponRecord* weapon, int meters);

// "min-max" or "max" in whole metres: against ground targets (empty for a weapon with no ground
// range), and against aircraft from its air-defence profile (empty without one).
std::string GroundRangeText(const WeaponRecord& weapon);
std::string AirRangeText(const WeaponRecord& weapon);

// The three rows of the reference table, six cells each ("250m", "45%" or "Indef", "120mm").
struct WeaponReferenceCells {
  std::string range[6];
  std::string hit[6];
  std::string penetration[6];
};
WeaponReferenceCells BuildWeaponReferenceCells(const WeaponRecord& weapon, int stanag);

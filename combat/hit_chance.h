// The arithmetic of a shot: hit chance from a weapon's range table and the modifiers of firer,
// target and ground; penetration; the aspect of a hit; the hit roll with its casualties, element
// kills and vehicle damage; and pinning.
#pragma once

struct UnitRecord;
struct WeaponRecord;

// Hit % of the weapon from the firer at the target at a squared range; mode 1 scores a choice,
// 0 fires. Never below 0; not capped above (the hit roll caps at 99).
int HitChance(int mode, const WeaponRecord* weapon, const UnitRecord* firer,
              const UnitRecord* target, double squaredRange);
// The penetration of the weapon at a squared range (0 beyond the last row of its table).
int PenetrationAtRange(const WeaponRecord* weapon, double squaredRange);
// The plain six-row lookup of the weapon's hit and penetration columns at a range in metres,
// before any modifier: what the fire arithmetic starts from (the reference windows show it).
int RangeTableHitAtMeters(const WeaponRecord* weapon, int meters);
int RangeTablePenetrationAtMeters(const WeaponRecord* weapon, int meters);
// 1 front, 2 side, 3 rear: where the firer lies as seen from the target.
int TargetAspect(const UnitRecord* firer, const UnitRecord* target);
// 1 when the firer lies in the target's facing sector or a sector beside it.
int FacesTowardFirer(const UnitRecord* firer, const UnitRecord* target);
// Rolls and applies one hit; `immediate` applies element kills at once rather than at the end
// of the step.
void ApplyHit(UnitRecord* firer, UnitRecord* target, const WeaponRecord* weapon, int hit, int kill,
              int immediate);
void InflictCasualties(UnitRecord* firer, UnitRecord* target, const WeaponRecord* weapon,
                       int percent);
void InflictSingleCasualty(UnitRecord* target);
// Pins the unit for 60 to 119 s; with `spread` its fellows of the same type within 50 m too.
void SuppressUnit(UnitRecord* unit, int spread);
// A helicopter with evasive action flies 3000 m away from the firer at nap of the earth.
void HelicopterEvasion(UnitRecord* firer, UnitRecord* helicopter);

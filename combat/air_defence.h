// Fire at aircraft in the air: the range-band hit chance of air-defence weapons, the chance of
// getting the shot off, and air-defence teams firing from the carrier they ride in.
#pragma once

struct UnitRecord;
struct WeaponRecord;

void AirDefenceHitChance(const WeaponRecord* weapon, const UnitRecord* firer,
                         const UnitRecord* target, double squaredRange, int* useCarriedTeam,
                         int* hit, int* kill);
// The chance a shot at an aircraft in the air is shown with: hit times kill in %, at least 1
// where both can happen; hit and kill as AirDefenceHitChance gives them.
int AirShotChance(const WeaponRecord* weapon, const UnitRecord* firer, const UnitRecord* target,
                  double squaredRange, int* hit, int* kill);
// Band 0..7 of a squared range.
int AirDefenceRangeBand(double squaredRange);
// % chance that the firer's crew gets its shot off (at least 5, or 0 when it cannot fire).
int AirDefenceFireChance(const UnitRecord* firer, const UnitRecord* target);
// 1 with the slot when a slot holds a working air-defence weapon.
int FindAirDefenceSlot(const UnitRecord* unit, int* slot);
// The first team riding in the carrier that may fire from it with ammunition left (and, with
// needReady, an element ready to fire), with its air-defence slot; else null.
UnitRecord* FindCarriedSamTeam(UnitRecord* carrier, int needReady, int* slot);
// The next such team after `after` in list order (null: from the first).
UnitRecord* NextCarriedSamTeam(UnitRecord* carrier, int needReady, UnitRecord* after, int* slot);
// Takes a shot's rounds from the firer's slot, never below 0; the launcher pair's two slots hold
// one count and are spent together. A team riding in a carrier that fires its last air-defence
// round gives the carrier back its own weapons' range once no team aboard holds a round.
void SpendShotRounds(UnitRecord* firer, const WeaponRecord* weapon, int slot);
// The carrier's range returns to its own weapons' when no team aboard that fires from it has a
// round left.
void ResetRangeWhenNoTeamLeft(UnitRecord* carrier);
// The teams riding in the carrier whose missiles fire from it take the carrier's shots at the
// aircraft; a team of guns aboard takes none.
void CarriedTeamAirDefenceFire(UnitRecord* carrier, UnitRecord* target);

// Guided missiles in flight: launch records, flight time and arrival.
#pragma once

struct MissileInFlight;
struct UnitRecord;
struct WeaponRecord;

// A new record at the head of g_missilesInFlight (seconds to impact 0: the caller sets it);
// null after the memory alert when it cannot be allocated.
MissileInFlight* AddMissileInFlight(int weaponIndex, UnitRecord* firer, UnitRecord* target);
// Whole seconds of flight to the target's sort distance (speed 200 m/s when the weapon has none).
int MissileFlightTime(const UnitRecord* firer, const UnitRecord* target,
                      const WeaponRecord* weapon);
// The missile arrives: it hits when the launcher still sees the target in the weapon's range band.
void ResolveMissileArrival(MissileInFlight* missile);

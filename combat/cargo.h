// Boarding checks and setting passengers and towed loads down.
#pragma once

#include "combat/unit_transport.h"

struct BridgeRecord;
struct UnitRecord;

// 0 when the unit may board the transport, else the reason code (text 8000 + code).
int CanBoardTransport(UnitRecord* transport, UnitRecord* unit);
// 0, 36 or 60.
int VehicleSlotsCheck(UnitRecord* helicopter, UnitRecord* unit);
// 0 or 67; records the unit's element placements in the cargo area.
int CargoAreaFits(UnitRecord* transport, UnitRecord* unit);
// Whether some passenger of the carrier is too heavy for the bridge to be set down on it: an
// unload there is not carried out.
bool PassengerTooHeavyFor(const UnitRecord* carrier, const BridgeRecord& bridge);
// Whether the carrier may set its passengers down where it stands (only the one given, when one
// is): not in water, and not on a bridge too weak for one of them. Every unload, the player's, a
// reaction's and the computer's, asks it first.
bool MaySetDownHere(UnitRecord* carrier, const UnitRecord* only = nullptr);
// A player's unload and release are made through RunUnitOperation (orders/unit_operations.h).
// Non-zero when the carrier was carrying. A non-zero mode marks the passengers to load again and
// spares them in water.
int UnloadAllCargo(UnitRecord* carrier, int mode);
// Non-zero when the tower was towing; a non-zero value goes into each released unit's `mark2`
// and spares it in water.
int ReleaseTowedUnits(UnitRecord* tower, int value);
// Loads into the transport every unit marked to board again, whatever each load answers, and
// takes the marks off.
void LoadMarkedUnits(UnitRecord* transport);
// The load order: the transport takes up the units of its force within 100 m that may board it.
void LoadNearbyUnits(UnitRecord* transport);

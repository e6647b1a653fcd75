// The PINs of units: which player of a teams game orders each unit.
#pragma once
#include <cstdint>

struct UnitRecord;

// Gives the unit the PIN; a carrier's load and its artillery record follow (see the rules).
void SetUnitPin(UnitRecord* unit, int pin);
// The selected units of the ordering force take the PIN until one is refused; then the
// selection is cleared.
void PastePinToSelectedUnits(int pin);
// 1 when a unit of a force other than the given unit's already has the PIN (PIN 0: never); with
// showMessage the refusal is shown.
int PinUsedByOtherForce(int showMessage, int pin, const UnitRecord* unit);
// True when some unit of forces 1..8 rides on or is towed by the unit.
bool UnitCarriesOrTows(const UnitRecord* unit);

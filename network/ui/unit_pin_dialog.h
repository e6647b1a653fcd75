// The PIN dialog of one unit: which player of a teams game orders it.
#pragma once

struct UnitRecord;

void UnitPinDialog(UnitRecord* unit);

// The OPFOR preference rules applied to each new unit.
#pragma once

struct UnitRecord;

void ApplyOpforPrefsToUnit(UnitRecord* unit);

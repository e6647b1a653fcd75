// Standing-procedure reactions of units.
#pragma once

struct UnitRecord;

// The unit fires its smoke dischargers.
void PopSmoke(UnitRecord* unit);

// Target reference points placed in set-up.
#pragma once

struct UnitRecord;

// Appends a target reference point at the unit's position (accuracy 5, not registered by
// off-map artillery) with the unit's PIN and force; nothing when it cannot be allocated.
void AddTrpFromUnit(const UnitRecord* unit);

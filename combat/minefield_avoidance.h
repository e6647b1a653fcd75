// How units react to minefields in their way.
#pragma once

struct UnitRecord;

// The unit's next step leads into a minefield its force knows of.
void ReactToKnownMinefield(UnitRecord* unit);
// The unit's next step leads into a minefield its force does not know of.
void EnterUnknownMinefield(UnitRecord* unit);

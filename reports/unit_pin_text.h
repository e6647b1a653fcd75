// The PIN texts of unit rows in reports, windows and the administration lists.
#pragma once

struct UnitRecord;

// Appends "PIN ", then the PIN of origin and "-" when it differs from the PIN, then the PIN.
void AppendUnitPin(char* text, const UnitRecord* unit);

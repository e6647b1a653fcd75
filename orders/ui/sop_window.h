// The SOP window: a unit's standing reactions as check boxes and reverse distances.
#pragma once

struct PortRecord;
struct SopRecord;
struct UnitRecord;

// Adds the window's items to the dialog and shows or hides them for what the unit can do.
void BuildSopWindow(PortRecord* dialog, UnitRecord* unit, int height, int width);
// Sets every box and distance from the record.
void ShowSopRecord(PortRecord* dialog, const SopRecord* sop);
// Writes the boxes and distances into the record; bits without a box keep their values.
void StoreSopRecord(PortRecord* dialog, SopRecord* sop);

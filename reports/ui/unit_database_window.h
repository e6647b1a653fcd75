// The Unit Data Base window: the filtered unit-type list, and for the selected type its armour,
// smoke, weapons with their ranges and rounds, photo and data lines. Its data panel also fills
// the Unit Information window and the umpire's Add Unit window.
#pragma once
#include "reports/ui/reference_window_parts.h"

struct PortRecord;
struct ScrollingList;
struct UnitRecord;

// Runs the window on the type (0: none selected) until it is closed: 0, or -999 when the
// caller must close its own windows too (a network message, or a sub-window asked it).
int RunUnitDataBaseWindow(int typeId);
// Makes every item of the window for the state; with a type id its row becomes the selected
// and first visible row. 1 when the list arrays cannot be allocated (no items made).
int BuildUnitDataPanel(int height, int width, PortRecord* dialog, ReferenceListState* state,
                       int typeId);
// The data panel of the type at (left, top): with a unit that unit's rounds and damage, with
// restricted set what the other side may not see withheld. *bottom is below its last line.
void DrawUnitDataPanel(PortRecord* dialog, int typeIndex, int left, int top, int restricted,
                       int* bottom, const UnitRecord* unit);
// Fills the list from row 0 with the type's data lines.
void BuildUnitDataLines(int typeIndex, ScrollingList* list);

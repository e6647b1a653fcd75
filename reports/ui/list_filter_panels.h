// The check-box panels of the unit and weapon lists: the nation panel (207..222) and the
// "List Only:" panel of kind filters and era toggles (299..315), and a click on one of them.
#pragma once

struct PortRecord;
struct DialogItem;

// Appends the nation boxes in two rows from (left, top); *bottom is below the second row.
void AddNationFilterItems(PortRecord* dialog, int left, int top, int* bottom);
// Appends the "List Only:" label and the boxes 300..315 in one column; *bottom is below the
// last. Returns the last item added.
DialogItem* AddTypeFilterItems(PortRecord* dialog, int left, int top, int* bottom);
// A hit on a filter item: the filters change and every box shows its new state. False when the
// hit is no filter item (nothing changes).
bool HandleFilterItemHit(PortRecord* dialog, int hit);

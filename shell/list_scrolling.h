// Scrolling a dialog's list for the arrow keys and the wheel.
#pragma once

struct ScrollingList;

// Down arrow and wheel down scroll one row down, up arrow and wheel up one row up; the list is
// then drawn inside an update of its window. Nothing without a list or its window, or for
// other codes.
void ScrollListOneRow(ScrollingList* list, int hitCode);

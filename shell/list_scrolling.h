// Scrolling a dialog's list for the arrow keys and the wheel.
#pragma once

struct PortRecord;
struct ScrollingList;

// Down arrow and wheel down scroll one row down, up arrow and wheel up one row up; the list is
// then drawn inside an update of its window. Nothing without a list or its window, or for
// other codes.
void ScrollListOneRow(ScrollingList* list, int hitCode);

// One hit of a window that shows a list to read (help texts, the map legend): the wheel and the
// arrows scroll the list a row, the title bar moves the window. Other hits are the caller's.
void ServeReadingListHit(PortRecord* window, ScrollingList* list, int hitCode);

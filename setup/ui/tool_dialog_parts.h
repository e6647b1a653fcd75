// Pieces the umpire's tool windows share: titled windows with their close boxes, labels, number
// fields, buttons, and reading a field's number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolbox/geometry.h"

struct PortRecord;
struct DialogItem;

namespace tooldlg {

ShortRect R(int left, int top, int right, int bottom);
// A titled window with the close box (the default item) at index 1, a right close box at 2 and
// the title band at 3; not shown. Null when it cannot be made.
PortRecord* NewTitledWindow(int width, int height, const char* title, const PackedPoint* at);
void Label(PortRecord* d, int left, int top, int right, const char* text, int size = 10);
DialogItem* NumberField(PortRecord* d, int id, int left, int top, int right, int bottom,
                        int maxLength, std::int32_t value);
DialogItem* PushButton(PortRecord* d, int id, const char* text, const ShortRect& r);
// An 18 x 14 radio or check picture button labelled at its right.
DialogItem* PictureToggle(PortRecord* d, int id, int left, int top, const char* text, int on,
                          bool radio);
// Sets only `chosen` among first..last and redraws them.
void ChooseOne(PortRecord* d, int first, int last, int chosen);
// The number in the field: its leading digits, at most 9 of them (0 for none).
std::int32_t FieldNumber(PortRecord* d, int id);
void SetFieldNumber(PortRecord* d, int id, std::int32_t value);
// Marks the window as one that gives orders, greys the menu bar and shows the window in front,
// drawn.
void ShowToolWindow(PortRecord* d);
// Shows a window again after its tool or add dialog, in front and active, as the current port.
void ReshowToolWindow(PortRecord* d);
// A one-button alert over the window; the window comes back in front afterwards.
void AlertOverWindow(PortRecord* d, int soundId, const char* text);
// Disposes of the window, gives the previous port back and redraws the map.
void CloseToolWindow(PortRecord* d, PortRecord* saved);
// The title-band drag; the new top-left corner goes to *remembered when given.
void DragToolWindow(PortRecord* d, PackedPoint* remembered);
// Escape and the close boxes (index 1 or 2).
bool ClosesWindow(int index);

}  // namespace tooldlg

struct ScrollingList;

namespace tooldlg {

// The selected row, or -1.
int SelectedRow(ScrollingList* list);
// Replaces every row of the list with the texts; the scroll range follows.
void FillRows(ScrollingList* list, const std::vector<std::string>& rows);

}  // namespace tooldlg

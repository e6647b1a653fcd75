// Helpers that many dialogs share: filling list rows and centring a new dialog.
#pragma once
#include <cstdint>

#include "platform/color.h"
#include "toolbox/geometry.h"

struct ScrollingList;
struct ListRow;
struct DialogItem;

// Check cells copied into every row SetListRow writes while count is non-zero.
struct NextRowCells {
  std::int16_t count = 0;
  DialogItem* cells[3] = {};
};
extern NextRowCells g_nextRowCells;

// Replaces row index (0-based) when the list has that many rows, else appends a row. A colour
// of 0 or less means black. Null without memory.
ListRow* SetListRow(const char* text, int index, ScrollingList* list, void* data, int value,
                    std::int32_t color);
// The same with the text of the string table at base + offset.
ListRow* SetListRowText(int textBase, int textOffset, int index, ScrollingList* list, void* data,
                        int value, std::int32_t color);
// The top-left that centres a width x height rectangle on g_screenRect.
void CenterDialogOrigin(PackedPoint* out, int width, int height);
// Asks for one or more forces; the chosen ones as bits (force - 1) in *mask, 0 when cancelled.
void PickForces(std::int32_t* mask);

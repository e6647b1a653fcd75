/*
 * Writes rows into a linked scrolling list, over an existing row or in a new one at the tail. Text
 * from the string table goes through the same path, and one shared filler sets each field. That
 * filler also reads the global check cells, whose count nothing here resets, so it applies to
 * later rows too.
 */
#include "shell/dialog_utilities.h"

#include <cstring>
#include <new>

#include "toolbox/colors.h"
#include "toolbox/ui/scrolling_list.h"
#include "toolbox/texts.h"

NextRowCells g_nextRowCells;

namespace {

void FillRow(ListRow* row, const char* text, void* data, int value, std::int32_t color) {
  std::strncpy(row->text, text ? text : "", sizeof row->text - 1);
  row->text[sizeof row->text - 1] = '\0';
  row->color = color <= 0 ? g_black : pf::ColorRef(color);
  row->data = data;
  row->value = std::int16_t(value);
  // With a count of 0 a replaced row keeps the cells it already had.
  if (g_nextRowCells.count != 0) {
    row->cellCount = g_nextRowCells.count;
    for (int i = 0; i < 3; ++i) row->cells[i] = g_nextRowCells.cells[i];
  }
}

}  // namespace

ListRow* SetListRow(const char* text, int index, ScrollingList* list, void* data, int value,
                    std::int32_t color) {
  if (!list) return nullptr;
  int count = list->dataBounds.bottom;
  // The bottom bound doubles as the row count: with 3 rows, index 2 replaces the last, while 3 or
  // -1 appends.
  if (index >= 0 && index < count) {
    ListRow* row = list->firstRow;
    for (int i = 0; row && i < index; ++i) row = row->next;
    if (row) {
      FillRow(row, text, data, value, color);
      return row;
    }
  }
  auto* row = new (std::nothrow) ListRow;
  if (!row) return nullptr;
  ++list->dataBounds.bottom;
  FillRow(row, text, data, value, color);
  if (!list->firstRow) {
    list->firstRow = row;
  } else {
    ListRow* last = list->firstRow;
    while (last->next) last = last->next;
    last->next = row;
    row->previous = last;
  }
  return row;
}

ListRow* SetListRowText(int textBase, int textOffset, int index, ScrollingList* list, void* data,
                        int value, std::int32_t color) {
  char text[256] = {};
  LoadText(text, textBase, textOffset);
  return SetListRow(text, index, list, data, value, color);
}

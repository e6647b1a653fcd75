// The scrolling list control: one column of text rows with selection, check cells and a
// scroll bar of sprite-sheet pictures, drawn through an offscreen port into its owner.
#pragma once
#include <cstdint>

#include "platform/color.h"
#include "toolbox/geometry.h"
#include "toolbox/ui/ports.h"

struct DialogItem;

// One row of a list (filled by SetListRow).
struct ListRow {
  ListRow* next = nullptr;
  ListRow* previous = nullptr;
  pf::ColorRef color = 0;
  void* data = nullptr;  // the owner's, not owned by the row
  std::int16_t value = 0;
  std::int16_t cellCount = 0;        // check cells shown (0..3)
  DialogItem* cells[3] = {};         // detached ITEM_CHECK_CELL items, owned by their maker
  std::int16_t separatorOffset = 0;  // a line this far below the baseline; 0 none
  char text[256] = {};
};

struct ListScrollBar {
  ShortRect rect;  // 15 wide, right of the list rectangle
  ShortRect track;
  ShortRect upArrow;
  ShortRect downArrow;
  ShortRect thumb;
  std::int16_t position = 0;  // the first visible row
  std::int16_t maximum = 0;   // the row count it scrolls over
};

struct ScrollingList {
  ShortRect rect;  // the rows' area in the owner's coordinates
  PortRecord* owner = nullptr;
  std::int16_t textInset = 5;
  std::int16_t rowHeight = 0;
  std::int16_t cellWidth = 0;
  std::int16_t firstVisible = 0;
  std::int16_t lastVisible = 0;  // one past the last row shown
  ListScrollBar* scrollBar = nullptr;
  pf::ColorRef backColor = 0;
  std::uint8_t fontId = 3;
  std::uint8_t fontSize = 11;
  std::uint8_t fontStyle = 0;
  std::int16_t clickEnabled = 1;
  std::uint32_t lastClickTime = 0;
  PackedPoint lastClickPoint;
  std::int16_t lastClickRow = -99;
  std::int16_t lastClickColumn = -99;
  ShortRect dataBounds;       // bottom: the row count; right: the column count
  std::int16_t selected = 0;  // selected row + 1; 0 for none
  ListRow* firstRow = nullptr;
};

// Scroll-bar width and the side of its arrow and thumb pictures.
constexpr int kListScrollBarWidth = 15;
// Two clicks on one row closer than this (event milliseconds) are a double click.
constexpr std::uint32_t kListDoubleClickMs = 250;
// Sprite-sheet cells of the scroll bar (15 x 15 each).
inline constexpr PackedPoint kListUpArrowCell = {199, 74};
inline constexpr PackedPoint kListThumbCell = {215, 74};
inline constexpr PackedPoint kListDownArrowCell = {231, 74};
inline constexpr PackedPoint kListUpArrowPressedCell = {199, 90};
inline constexpr PackedPoint kListDownArrowPressedCell = {231, 90};

// cellSize: (width << 16) | height, or 0 for the list's width and the port font's line height.
// Null without memory.
ScrollingList* NewScrollingList(const ShortRect& rect, const ShortRect* dataBounds,
                                std::int32_t cellSize, int ignored1, PortRecord* owner,
                                int ignored2, int ignored3, int ignored4, int scrollBar);
void DisposeScrollingList(ScrollingList* list);
void DrawScrollingList(int ignored, ScrollingList* list);
ListScrollBar* ScrollList(int force, int rows, ScrollingList* list);
// 1 for a double click on a row, else 0.
int ClickScrollingList(PackedPoint local, int modifiers, ScrollingList* list, int* inScrollBar,
                       DialogItem** cell);
// Selects or deselects the given row; deselecting another row than the selected one leaves the
// selection as it is.
void SetListSelection(int select, int row, ScrollingList* list);
// Leaves no row selected, whichever row was: the one way to let a selection go.
void ClearListSelection(ScrollingList* list);
int GetListSelection(int next, int* row, ScrollingList* list);
void ListArrowKey(int key, ScrollingList* list);
ListRow* GetListRowText(char* out, int* length, int row, ScrollingList* list);
// Deletes the row; the selection stays on its row (none when the row deleted was selected).
void DeleteListRow(int count, int row, ScrollingList* list);
// Takes every row away for new contents: nothing selected, the view and its scroll bar back at
// the top, and no earlier click left to pair with the next into a double click.
void EmptyScrollingList(ScrollingList* list);
// Row in the low half, column in the high half; 0 for null.
std::int32_t GetListLastClick(const ScrollingList* list);
// Rows shown at once.
int ListRowsPerPage(const ScrollingList* list);
int ListRowCount(const ScrollingList* list);
// Sets the row count the scroll bar scrolls over.
void SetListScrollRange(ScrollingList* list, int rows);

/*
 * Keeps a linked chain of rows, shows a window of it from firstVisible up to but not including
 * lastVisible, and lets mouse and keys move that window and the single selection. Clicks, arrow
 * keys and thumb drags change the list's fields, then DrawScrollingList paints rows and bar into
 * an offscreen port and copies the result to the owner. Row arguments count from zero, while the
 * stored selection counts from one. The row count in dataBounds, the bar's maximum and the chain
 * itself are separate, so code that adds or removes rows must keep the three in step.
 */
#include "toolbox/ui/scrolling_list.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/ui/blit.h"
#include "platform/ui/input.h"
#include "platform/ui/message.h"
#include "platform/ui/text.h"
#include "toolbox/colors.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/port_drawing.h"
#include "toolbox/ui/port_font.h"
#include "toolbox/ui/sounds.h"
#include "toolbox/ui/sprite_sheet.h"

namespace {

constexpr pf::ColorRef kScrollBarGrey = 0x02888888u;
constexpr int kArrowFirstWaitTicks = 10;
constexpr int kArrowRepeatTicks = 5;

// Takes its edges in left, top, right, bottom order, whereas ShortRect is initialized top, left,
// bottom, right.
ShortRect Rect(int left, int top, int right, int bottom) {
  return {std::int16_t(top), std::int16_t(left), std::int16_t(bottom), std::int16_t(right)};
}

// The side of 15 equals kListScrollBarWidth, so sheet pictures and the bar's arrow and thumb
// rectangles have the same size.
ShortRect CellRect(PackedPoint cell) {
  return Rect(cell.h, cell.v, cell.h + 15, cell.v + 15);
}

int TrackHeight(const ListScrollBar* bar) {
  return std::max(0, bar->track.bottom - bar->track.top);
}

// How far the thumb can move; 0 when the track is no longer than the thumb.
int ThumbTravel(const ListScrollBar* bar) {
  // A list 100 high has a track of 70 and so a travel of 55. Zero means there is no thumb to draw
  // or drag, and keeps TrackThumb from dividing by it.
  return std::max(0, TrackHeight(bar) - kListScrollBarWidth);
}

// With rect.top 20, rowHeight 14 and firstVisible 3, row 5 is the third band, from 48 to 62. A row
// scrolled out of view gets a band outside the list rectangle.
ShortRect Band(const ScrollingList* list, int row) {
  int n = row - list->firstVisible + 1;
  return Rect(list->rect.left, list->rect.top + (n - 1) * list->rowHeight, list->rect.right,
              list->rect.top + n * list->rowHeight);
}

// Callers pass selected - 1, which is -1 when nothing is selected; that case does nothing.
void InvalBand(ScrollingList* list, int row) {
  if (row < 0) return;
  ShortRect band = Band(list, row);
  InvalidatePortRect(list->owner, &band);
}

// Walks from the head, so the cost grows with the row. A negative row skips the loop with r still
// at the head, hence the test on return; a row past the end gives null.
ListRow* RowAt(const ScrollingList* list, int row) {
  ListRow* r = list->firstRow;
  for (int i = 0; r && i < row; ++i) r = r->next;
  return row >= 0 ? r : nullptr;
}

// The bar lies to the right of list->rect, so it needs an invalidation of its own.
void InvalListAndBar(ScrollingList* list) {
  InvalidatePortRect(list->owner, &list->rect);
  if (list->scrollBar) InvalidatePortRect(list->owner, &list->scrollBar->rect);
}

// Needs a scroll bar. With maximum 30, 10 rows a page, position 5 and travel 55, the thumb sits 5
// * 55 / 20 = 13 below the track's top. The range is at least 1, so a list that fits on one page
// doesn't divide by zero.
void PlaceThumb(ScrollingList* list) {
  ListScrollBar* bar = list->scrollBar;
  int range = std::max(1, bar->maximum - ListRowsPerPage(list));
  int travel = ThumbTravel(bar);
  int top = bar->track.top + std::clamp(int(bar->position), 0, range) * travel / range;
  bar->thumb = Rect(bar->rect.left, top, bar->rect.right, top + kListScrollBarWidth);
}

// Moves the item itself to the row's band, keeping its height and its left and right edges, so its
// rect afterwards tells where it was last drawn.
void DrawCheckCell(DialogItem* cell, const ShortRect& band) {
  int height = cell->rect.bottom - cell->rect.top;
  cell->rect.top = band.top;
  cell->rect.bottom = std::int16_t(band.top + height);
  const ShortRect& r = cell->rect;
  // Only the low three bytes count, so a colour that differs just in its top byte still matches.
  bool pale = (cell->backColor & 0xFFFFFF) == (g_paleGreen & 0xFFFFFF);
  FillRectColor(r, pale ? g_paleGreen : g_black);
  pf::FrameRect(*g_currentPort->dc, ToPfRect(r), g_black);
  if (!cell->text[0]) return;
  pf::ColorRef stripe = (cell->textColor & 0xFFFFFF) == 0 ? g_black : g_mediumGreen;
  // Five one-pixel columns, each a pixel shorter at both ends, make a triangle pointing right: in
  // a cell 15 high they are 9, 7, 5, 3 and 1 tall.
  for (int i = 0; i < 5; ++i) {
    pf::FillRect(*g_currentPort->dc,
                 {r.left + 3 + i, r.top + 3 + i, r.left + 4 + i, r.bottom - 3 - i}, stripe);
  }
  SetPortFont(3, 10, 0);
  pf::DrawContext& dc = *g_currentPort->dc;
  pf::ColorRef saved = dc.textColor;
  dc.textColor = cell->textColor;
  dc.backgroundMode = pf::BackgroundMode::kTransparent;
  pf::DrawString(dc, r.left + 11, r.bottom - 4, cell->text);
  dc.textColor = saved;
}

// Rows above the view are walked but not drawn, as the chain has no index. The loop also ends with
// the chain, since lastVisible can lie beyond the last row.
void DrawRows(ScrollingList* list) {
  pf::DrawContext& dc = *g_currentPort->dc;
  dc.backgroundMode = pf::BackgroundMode::kTransparent;
  ListRow* row = list->firstRow;
  for (int r = 0; row && r < list->lastVisible; ++r, row = row->next) {
    if (r < list->firstVisible) continue;
    ShortRect band = Band(list, r);
    int baseline = band.bottom - 3;
    bool selected = list->selected == r + 1;
    // Set again for each row because DrawCheckCell leaves its own font in the port.
    SetPortFont(list->fontId, list->fontSize, list->fontStyle);
    // The highlight goes down before the text and cells, which it would otherwise cover.
    if (selected) FillRectColor(band, g_red);
    dc.textColor = selected ? g_white : row->color;
    pf::DrawString(dc, list->rect.left + list->textInset, baseline, row->text);
    // Bounded by the size of the cells array, whatever cellCount says; empty slots are skipped.
    for (int i = 0; i < std::min<int>(row->cellCount, 3); ++i) {
      if (row->cells[i]) DrawCheckCell(row->cells[i], band);
    }
    if (row->separatorOffset) {
      int y = baseline + row->separatorOffset;
      pf::FillRect(
          dc, {list->rect.left + list->textInset, y, list->rect.right - list->textInset, y + 1},
          g_black);
    }
  }
}

// FillRectColor takes no port, so the caller makes the port current before calling.
void DrawBar(ScrollingList* list, PortRecord* port) {
  ListScrollBar* bar = list->scrollBar;
  FillRectColor(bar->rect, kScrollBarGrey);
  pf::FrameRect(*port->dc, ToPfRect(bar->rect), g_gray33);
  BlitSheetCell(port, CellRect(kListUpArrowCell), bar->upArrow);
  if (ThumbTravel(bar) > 0) BlitSheetCell(port, CellRect(kListThumbCell), bar->thumb);
  BlitSheetCell(port, CellRect(kListDownArrowCell), bar->downArrow);
}

// Scrolls one row by an arrow, auto-repeating while the button stays down.
void TrackArrow(ScrollingList* list, bool up) {
  ListScrollBar* bar = list->scrollBar;
  const ShortRect& arrow = up ? bar->upArrow : bar->downArrow;
  const ShortRect pressedCell =
      CellRect(up ? kListUpArrowPressedCell : kListDownArrowPressedCell);
  // Drawn straight to the owner, so the arrow looks pressed before the first scroll step.
  BlitSheetCell(list->owner, pressedCell, arrow);
  pf::Rect pressed = ToPfRect(arrow);
  ValidatePortRect(list->owner, &pressed);
  RepeatWhileHeld(kArrowFirstWaitTicks, kArrowRepeatTicks, [&] {
    ScrollList(0, up ? -1 : 1, list);
    DrawScrollingList(0, list);
    // DrawScrollingList has just repainted the whole bar with the arrow unpressed, so the pressed
    // picture must go back on top after every step.
    BlitSheetCell(list->owner, pressedCell, arrow);
  });
  InvalidatePortRect(list->owner, &arrow);
}

// While the button is down only the bar is repainted; the rows move once, on release.
void TrackThumb(ScrollingList* list, PackedPoint start) {
  ListScrollBar* bar = list->scrollBar;
  int travel = ThumbTravel(bar);
  int startTop = bar->thumb.top;
  int top = startTop;
  // The last position counts too: the release may come with the last move.
  for (bool down = true; down;) {
    down = LeftButtonDown();
    PackedPoint now;
    GetMouse(&now);
    if (travel > 0) {
      // Works from the distance moved since the press, so the thumb keeps its place under the
      // pointer. The clamp needs its lower bound no higher than its upper one, which travel > 0
      // ensures.
      top = std::clamp(startTop + (now.v - start.v), int(bar->track.top),
                       int(bar->track.bottom) - kListScrollBarWidth);
      bar->thumb.top = std::int16_t(top);
      bar->thumb.bottom = std::int16_t(top + kListScrollBarWidth);
      PortRecord* saved = g_currentPort;
      SetCurrentPort(list->owner);
      FillRectColor(bar->rect, kScrollBarGrey);
      pf::FrameRect(*list->owner->dc, ToPfRect(bar->rect), g_gray33);
      BlitSheetCell(list->owner, CellRect(kListUpArrowCell), bar->upArrow);
      BlitSheetCell(list->owner, CellRect(kListThumbCell), bar->thumb);
      BlitSheetCell(list->owner, CellRect(kListDownArrowCell), bar->downArrow);
      SetCurrentPort(saved);
    }
    // Rest until the mouse moves or is released.
    if (down) pf::WaitForInput();
  }
  // A thumb that ends where it began leaves the view alone; converting pixels back to a row could
  // otherwise shift it by rounding.
  if (top == startTop || travel <= 0) return;
  int perPage = ListRowsPerPage(list);
  // The inverse of PlaceThumb: 13 pixels of a travel of 55, with maximum 30 and 10 rows a page,
  // give 13 * 20 / 55 = 4, raised to 5 to make up for the truncation. At the track's end 20
  // becomes 21, and the next line brings it back to 20.
  int first = (top - bar->track.top) * (bar->maximum - perPage) / travel;
  if (first > 0) ++first;
  first = std::min(first, ListRowCount(list) - perPage);
  first = std::max(first, 0);
  list->firstVisible = std::int16_t(first);
  list->lastVisible = std::int16_t(first + perPage);
  bar->position = std::int16_t(first);
  DrawScrollingList(0, list);
}

}  // namespace

// Counts whole rows only: 100 pixels at 14 a row give 7, and the 2 left over stay background.
int ListRowsPerPage(const ScrollingList* list) {
  if (!list || list->rowHeight <= 0) return 0;
  return (list->rect.bottom - list->rect.top) / list->rowHeight;
}

// Read from dataBounds, not counted along the chain.
int ListRowCount(const ScrollingList* list) {
  return list ? list->dataBounds.bottom : 0;
}

// Changes neither the view nor the screen; PlaceThumb picks the new range up at the next draw.
void SetListScrollRange(ScrollingList* list, int rows) {
  if (list && list->scrollBar) list->scrollBar->maximum = std::int16_t(rows);
}

// The list starts without rows and isn't drawn. A scroll bar is added outside rect, so the owner
// needs 15 more pixels to its right.
ScrollingList* NewScrollingList(const ShortRect& rect, const ShortRect* dataBounds,
                                std::int32_t cellSize, int, PortRecord* owner, int, int, int,
                                int scrollBar) {
  auto* list = new (std::nothrow) ScrollingList;
  if (!list) return nullptr;
  list->rect = rect;
  list->owner = owner;
  if (cellSize != 0) {
    // A cellSize of 0x00C8000E means 200 wide and 14 high.
    list->cellWidth = std::int16_t(std::uint32_t(cellSize) >> 16);
    list->rowHeight = std::int16_t(cellSize & 0xFFFF);
  } else {
    list->cellWidth = std::int16_t(rect.right - rect.left);
    FontInfo fi;
    // Measures the font of the current port, which need not be the owner's.
    if (g_currentPort && g_currentPort->dc) GetFontInfo(&fi);
    list->rowHeight = std::int16_t(fi.ascent + fi.descent + fi.leading);
  }
  // ClickScrollingList divides by rowHeight without a test, so it must be positive from here on.
  if (list->rowHeight <= 0) list->rowHeight = 14;
  list->lastVisible = std::int16_t(ListRowsPerPage(list));
  list->backColor = g_lightYellow;
  list->dataBounds = dataBounds ? *dataBounds : ShortRect{0, 0, 0, 1};
  if (scrollBar) {
    auto* bar = new (std::nothrow) ListScrollBar;
    // Without memory for the bar the list is still returned, just without one; other code tests
    // scrollBar before using it.
    if (bar) {
      int l = rect.right, r = rect.right + kListScrollBarWidth;
      bar->rect = Rect(l, rect.top, r, rect.bottom);
      bar->upArrow = Rect(l, rect.top, r, rect.top + 15);
      bar->downArrow = Rect(l, rect.bottom - 15, r, rect.bottom);
      // A list too short for both arrows and a thumb keeps an empty track.
      int trackTop = rect.top + 15;
      int trackBottom = std::max(trackTop, rect.bottom - 15);
      bar->track = Rect(l, trackTop, r, trackBottom);
      bar->thumb = Rect(l, trackTop, r, trackTop + 15);
      list->scrollBar = bar;
    }
  }
  return list;
}

void DisposeScrollingList(ScrollingList* list) {
  if (!list) return;
  ListRow* row = list->firstRow;
  while (row) {
    ListRow* next = row->next;
    delete row;  // its check cells belong to their maker
    row = next;
  }
  delete list->scrollBar;
  delete list;
}

void DrawScrollingList(int, ScrollingList* list) {
  if (!list || !list->owner || !list->owner->dc) return;
  // DrawBar uses the thumb rectangle as it stands, so it is brought up to date with the position
  // first.
  if (list->scrollBar) PlaceThumb(list);
  ShortRect bounds = list->rect;
  if (list->scrollBar) bounds.right = std::int16_t(bounds.right + kListScrollBarWidth);
  PortRecord* saved = g_currentPort;
  SetCurrentPort(list->owner);
  PortRecord* off = nullptr;
  // A nonzero result means no offscreen port: the current port is restored and the owner keeps its
  // old picture.
  if (NewOffscreen(&off, 8, bounds) != 0) {
    SetCurrentPort(saved);
    return;
  }
  // Lets the drawing code use the owner's coordinates while the list's top-left lands at 0, 0 of
  // the bitmap, where the copy starts reading.
  off->dc->origin = {bounds.left, bounds.top};
  SetCurrentPort(off);
  SetPortFont(list->fontId, list->fontSize, list->fontStyle);
  ClipRect(bounds);
  FillRectColor(bounds, g_white);
  FillRectColor(list->rect, list->backColor);
  if (list->scrollBar) DrawBar(list, off);
  // Narrowed once the bar is drawn, so long row text can't run over it.
  ClipRect(list->rect);
  DrawRows(list);
  pf::Blit(*list->owner->dc, ToPfRect(bounds), *off->offscreenBitmap, {0, 0}, pf::RasterOp::kCopy);
  DisposeOffscreen(off);
  SetCurrentPort(saved);
}

// Moves the view and marks it for redrawing, but draws nothing itself. With 30 rows, 10 a page and
// firstVisible 18, scrolling by 5 stops at 20; a list shorter than a page stays at 0. A nonzero
// force invalidates even when rows is 0. Returns the bar, or null if there is none.
ListScrollBar* ScrollList(int force, int rows, ScrollingList* list) {
  if (!list) return nullptr;
  int perPage = ListRowsPerPage(list);
  int lastLimit = std::max(ListRowCount(list), perPage);
  int first = list->firstVisible + rows;
  first = std::min(first, lastLimit - perPage);
  first = std::max(first, 0);
  list->firstVisible = std::int16_t(first);
  list->lastVisible = std::int16_t(first + perPage);
  if (rows != 0 || force) InvalListAndBar(list);
  if (list->scrollBar) list->scrollBar->position = std::int16_t(first);
  return list->scrollBar;
}

int ClickScrollingList(PackedPoint local, int, ScrollingList* list, int* inScrollBar,
                       DialogItem** cell) {
  if (inScrollBar) *inScrollBar = 0;
  if (cell) *cell = nullptr;
  if (!list) return 0;
  PortRecord* saved = g_currentPort;
  SetCurrentPort(list->owner);
  int doubleClick = 0;
  if (PointInRect(local, list->rect)) {
    // Counts from one, so zero can stand for clicks being off. With rect.top 20, rowHeight 14 and
    // firstVisible 3, a click at 50 gives 30 / 14 + 1 + 3 = 6, which is row 5.
    int n = list->clickEnabled
                ? (local.v - list->rect.top) / list->rowHeight + 1 + list->firstVisible
                : 0;
    // A click in the blank area below the last row leaves the selection as it is.
    if (n >= 1 && n <= ListRowCount(list)) {
      int row = n - 1;
      // Must be worked out before the last-click fields are overwritten below. A third quick click
      // counts as another double click.
      doubleClick =
          g_event.when - list->lastClickTime < kListDoubleClickMs && list->lastClickRow == row;
      list->lastClickTime = g_event.when;
      list->lastClickPoint = local;
      list->lastClickRow = std::int16_t(row);
      list->lastClickColumn = 0;
      DialogItem* hit = nullptr;
      if (cell) {
        ListRow* r = RowAt(list, row);
        for (int i = 0; r && i < std::min<int>(r->cellCount, 3); ++i) {
          DialogItem* c = r->cells[i];
          if (c && c->enabled) {
            // Tests a copy moved to the clicked row's band, so the item's own rect is not changed.
            ShortRect cr = c->rect;
            ShortRect band = Band(list, row);
            int height = cr.bottom - cr.top;
            cr.top = band.top;
            cr.bottom = std::int16_t(band.top + height);
            if (PointInRect(local, cr)) {
              hit = c;
              break;
            }
          }
        }
        *cell = hit;
      }
      // The old row's band is marked while selected still names it.
      InvalBand(list, list->selected - 1);
      // A single click on the selected row deselects it, unless it hits an enabled check cell or
      // Control is held. A double click always ends with the row selected, even when its first
      // click had just deselected it.
      if (list->selected == n && !doubleClick) {
        if (!hit && !(g_event.modifiers & MODIFIER_CONTROL)) list->selected = 0;
      } else {
        list->selected = std::int16_t(n);
        InvalBand(list, row);
      }
    }
  } else if (list->scrollBar && PointInRect(local, list->scrollBar->rect)) {
    if (inScrollBar) *inScrollBar = 1;
    ListScrollBar* bar = list->scrollBar;
    // The position may have changed since the last draw, and the tests below need the thumb where
    // it belongs now.
    PlaceThumb(list);
    if (PointInRect(local, bar->upArrow)) {
      TrackArrow(list, true);
    } else if (PointInRect(local, bar->downArrow)) {
      TrackArrow(list, false);
    } else if (ThumbTravel(bar) > 0 && PointInRect(local, bar->thumb)) {
      // Tested before the track, which contains the thumb; otherwise a press on the thumb would
      // page.
      TrackThumb(list, local);
    } else if (PointInRect(local, bar->track)) {
      int page = ListRowsPerPage(list);
      ScrollList(0, local.v < bar->thumb.top ? -page : page, list);
    }
  }
  SetCurrentPort(saved);
  BeginUpdate(list->owner);
  DrawScrollingList(0, list);
  EndUpdate(list->owner);
  return doubleClick;
}

// The 0x8000 test turns away -1, which ListArrowKey passes for an empty list, and rows from 32768
// that a 16-bit field can't hold. Selecting marks only the new row's band, so deselect the old row
// first, as ListArrowKey does.
void SetListSelection(int select, int row, ScrollingList* list) {
  if (!list || (row & 0x8000)) return;
  if (select) {
    if (list->selected != row + 1) {
      list->selected = std::int16_t(row + 1);
      InvalBand(list, row);
    }
  } else if (list->selected == row + 1) {
    InvalBand(list, row);
    list->selected = 0;
  }
}

void ClearListSelection(ScrollingList* list) {
  if (!list || list->selected == 0) return;
  InvalBand(list, list->selected - 1);
  list->selected = 0;
}

// With next zero, tells whether *row is the selected row. Otherwise looks for the selection from
// *row on: with row 5 selected, starting at 3 sets *row to 5, while starting at 6 returns 0 and
// leaves it alone. *row is read either way, so it must be set beforehand.
int GetListSelection(int next, int* row, ScrollingList* list) {
  if (!list || list->selected == 0) return 0;
  int selected = list->selected - 1;
  if (!next) return *row == selected ? 1 : 0;
  if (selected >= *row) {
    *row = selected;
    return 1;
  }
  return 0;
}

void ListArrowKey(int key, ScrollingList* list) {
  if (!list) return;
  PortRecord* saved = g_currentPort;
  SetCurrentPort(list->owner);
  if (list->scrollBar) InvalidatePortRect(list->owner, &list->scrollBar->track);
  int s = 0;
  // The old row is deselected first and the new one selected below. With no selection, counting
  // starts from row 0, so Down goes to row 1.
  if (GetListSelection(1, &s, list)) {
    SetListSelection(0, s, list);
  } else {
    s = 0;
  }
  int count = ListRowCount(list);
  if (key == KEY_UP_ARROW) {
    if (s <= 0) {
      // At either end the click sounds and the end row is selected again, having just been
      // deselected.
      PlayClickSound();
      SetListSelection(1, 0, list);
    } else {
      SetListSelection(1, s - 1, list);
      if (s - 1 < list->firstVisible) ScrollList(0, -1, list);
    }
  } else if (key == KEY_DOWN_ARROW) {
    if (s < count - 1) {
      SetListSelection(1, s + 1, list);
      // lastVisible is one past the view, so the list scrolls as soon as the new row equals it.
      if (s + 1 >= list->lastVisible) ScrollList(0, 1, list);
    } else {
      PlayClickSound();
      SetListSelection(1, count - 1, list);
    }
  }
  DrawScrollingList(0, list);
  SetCurrentPort(saved);
}

// out needs room for 256 bytes. A missing row gives an empty string, length 0 and a null return.
ListRow* GetListRowText(char* out, int* length, int row, ScrollingList* list) {
  ListRow* r = list ? RowAt(list, row) : nullptr;
  const char* text = r ? r->text : "";
  std::size_t n = std::min<std::size_t>(std::strlen(text), 255);
  std::memcpy(out, text, n);
  out[n] = '\0';
  if (length) *length = int(n);
  return r;
}

// Unlinks and frees one row, then lowers the row count and the bar's maximum by count. The view
// stays put; a later ScrollList pulls it back if it now reaches past the end.
void DeleteListRow(int count, int row, ScrollingList* list) {
  if (!list || count <= 0) return;
  ListRow* r = RowAt(list, row);
  if (!r) return;
  if (r->previous) {
    r->previous->next = r->next;
  } else {
    list->firstRow = r->next;
  }
  if (r->next) r->next->previous = r->previous;
  delete r;
  // The selection stays with its row: a deleted row takes it along, and a row deleted above it
  // moves it up with the row, so that no other row comes up selected in its place.
  if (list->selected == row + 1) {
    list->selected = 0;
  } else if (list->selected > row + 1) {
    // With row 5 selected, selected is 6; deleting row 2 makes it 5, which is that row's new index
    // 4.
    --list->selected;
  }
  list->dataBounds.bottom = std::int16_t(list->dataBounds.bottom - count);
  if (list->scrollBar) list->scrollBar->maximum = std::int16_t(list->scrollBar->maximum - count);
  InvalListAndBar(list);
}

void EmptyScrollingList(ScrollingList* list) {
  if (!list) return;
  // A row at a time: a delete takes one row and lowers the count by what it is told.
  while (list->firstRow) DeleteListRow(1, 0, list);
  // Settles the count at zero even if it and the chain's length had differed.
  list->dataBounds.bottom = 0;
  list->selected = 0;
  list->lastClickRow = -99;
  list->lastClickColumn = -99;
  SetListScrollRange(list, 0);
  // Back to the top through the one routine that moves the view, so the thumb goes with it.
  ScrollList(1, -list->firstVisible, list);
}

std::int32_t GetListLastClick(const ScrollingList* list) {
  if (!list) return 0;
  // Going through 16-bit unsigned values keeps a negative row from spilling into the column's
  // half: a list not yet clicked gives 0xFF9DFF9D, -99 in both.
  return std::int32_t(std::uint32_t(std::uint16_t(list->lastClickColumn)) << 16 |
                      std::uint16_t(list->lastClickRow));
}

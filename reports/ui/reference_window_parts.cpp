/*
 * Builds the items that the data base windows share and runs their common event loop.
 * RunReferenceWindow creates the window, has the caller's build function fill it, and then routes
 * each hit to the record list, the filters, the window's own items or the shared controls. A
 * change of record or filter does not patch the items: Rebuild disposes of them and calls build
 * again. ReferenceListState carries the selected row and the scroll position across that step,
 * while its list pointer is valid only for the current set of items.
 */
#include "reports/ui/reference_window_parts.h"

#include <cstring>

#include "gamedata/preferences.h"
#include "reports/ui/list_filter_panels.h"
#include "shell/alerts.h"
#include "shell/dialog_utilities.h"
#include "shell/map_window.h"
#include "shell/menu_dispatch.h"
#include "shell/menu_states.h"
#include "shell/message_lines.h"
#include "shell/unit_symbols.h"
#include "toolbox/colors.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/port_drawing.h"
#include "toolbox/ui/port_font.h"
#include "toolbox/ui/scrolling_list.h"

DialogItem* AddPanelLabel(PortRecord* dialog, const char* text, int h, int v, pf::ColorRef color,
                          int size, int style, bool centred) {
  if (centred) {
    // The font has to be set before measuring, since the width depends on it. A text 60 wide
    // centred on 100 starts at 70. The port keeps this font afterwards.
    SetPortFont(3, size, style);
    h -= StringWidth(text) / 2;
  }
  ShortRect r;
  DialogItem* item =
      AddDialogItem(dialog, 1, &r, text, h, v, 1, color, ITEM_LABEL, 0, style, size);
  return item;
}

void AddReferenceFrameItems(PortRecord* dialog, int width, int titleTextId) {
  char title[256] = {};
  if (titleTextId != 0) LoadText(title, titleTextId, 0);
  AddCloseBoxesAndTitle(dialog, width, title);
}

void AddAcronymsBox(PortRecord* dialog, int left, int top) {
  char label[256] = {};
  LoadText(label, 8585, 0);
  // The first rectangle is the box in the window; the other three are picture cells, here one and
  // the same.
  ShortRect rects[4];
  MakeRect(&rects[0], left, top, left + 15, top + 15);
  rects[1] = kCheckBoxCell;
  rects[2] = kCheckBoxCell;
  rects[3] = kCheckBoxCell;
  DialogItem* box = AddDialogItem(dialog, 4, rects, label, left + 19, top + 12, 1, g_lightYellow,
                                  ITEM_CHECK_BOX, ITEM_ACRONYMS, 1, 10);
  if (box != nullptr) box->textColor = g_lightYellow;
}

ScrollingList* AddRecordList(PortRecord* dialog, const ShortRect& rect, const ListLine* lines,
                             int count) {
  DialogItem* item = AddDialogItem(dialog, 1, &rect, "", 0, 0, 1, 0, ITEM_LIST, ITEM_RECORD_LIST,
                                   0, 10);
  ScrollingList* list = item != nullptr ? item->list : nullptr;
  // Without a list item there is nothing to fill; the callers keep the null, and ShowSelectedRow
  // and MoveSelectedRow check for it.
  if (list == nullptr) return nullptr;
  for (int i = 0; i < count; ++i) SetListRow(lines[i], i, list, nullptr, 0, 0);
  SetListScrollRange(list, count);
  return list;
}

// With ids 1004, 1007, 1010 and id 1007, row 1 becomes selected and first visible, and the
// selected index is 7. With id 0 the row carried over from the last build is kept, as far as the
// new count allows.
void TakeListedIds(ReferenceListState* state, const std::int32_t* ids, int count, int id) {
  state->rowCount = count;
  if (id != 0) {
    // With every filter set aside only an id without a record (a damaged tally of a saved game
    // or a peer's situation) is missing: the window then shows no record rather than another.
    state->selectedRow = kNoRow;
    state->firstVisible = 0;
    for (int i = 0; i < count; ++i) {
      if (ids[i] == id) {
        state->selectedRow = i;
        state->firstVisible = i;
        break;
      }
    }
  }
  // kNoRow is negative and so passes this test unchanged. A filter that shortens the list from 20
  // to 5 rows sends row 12 back to 0.
  if (state->selectedRow >= count) state->selectedRow = 0;
  const int selectedId = state->selectedRow >= 0 && count > 0 ? ids[state->selectedRow] : 0;
  // Ids up to 1000, and the 0 that stands for no selection, all give index 0 and not a negative
  // one.
  state->selectedIndex = selectedId - 1000 > 0 ? selectedId - 1000 : 0;
}

void AddReferenceListItems(PortRecord* dialog, int width, int titleTextId, int listRight,
                           int listBottom, const ListLine* lines, ReferenceListState* state,
                           int* below) {
  // state->rowCount must already match the lines, so TakeListedIds has to run before this.
  SetPortFont(3, 10, 0);
  AddReferenceFrameItems(dialog, width, titleTextId);
  *below = 0;
  AddNationFilterItems(dialog, 8, 25, below);
  ShortRect r;
  MakeRect(&r, 7, 58, listRight, listBottom);
  state->list = AddRecordList(dialog, r, lines, state->rowCount);
}

void ShowSelectedRow(ReferenceListState* state) {
  ScrollingList* list = state->list;
  if (list == nullptr) return;
  // ScrollList takes a distance, not a target: with 12 carried over and the list standing at 3, it
  // scrolls by 9.
  if (state->selectedRow > 0) ScrollList(1, state->firstVisible - list->firstVisible, list);
  if (state->rowCount > 0 && state->selectedRow >= 0) SetListSelection(1, state->selectedRow, list);
}

bool TakeRecordListClick(ReferenceListState* state) {
  // The row is the low 16 bits read as a signed number, so 0xffff becomes -1 and fails the range
  // check.
  const int row = int(int16_t(GetListLastClick(state->list) & 0xffff));
  if (row < 0 || row >= state->rowCount) {
    state->selectedRow = 0;
    return false;
  }
  SetListSelection(1, row, state->list);
  if (row == state->selectedRow) return false;
  state->selectedRow = row;
  return true;
}

bool MoveSelectedRow(ReferenceListState* state, bool up) {
  ScrollingList* list = state->list;
  if (list == nullptr) return false;
  // Starts from the list's real position, because the wheel scrolls the list without touching the
  // state.
  state->firstVisible = list->firstVisible;
  if (up) {
    if (state->selectedRow <= 0) return false;
    --state->selectedRow;
    if (state->selectedRow < state->firstVisible) state->firstVisible = state->selectedRow;
  } else {
    // From kNoRow the down arrow goes to row 0 if there is one; with an empty list -1 >= -1 holds
    // and nothing moves.
    if (state->selectedRow >= state->rowCount - 1) return false;
    ++state->selectedRow;
    const int perPage = ListRowsPerPage(list);
    // With 10 rows per page and row 0 on top, moving from row 9 to 10 makes row 1 the first
    // visible.
    if (state->selectedRow >= state->firstVisible + perPage)
      state->firstVisible = state->selectedRow - perPage + 1;
  }
  return true;
}

int ShowAcronymsHelp(PortRecord* window, const PackedPoint* topLeft) {
  ShowPortWindow(window, 0);
  RedrawMapWindow();
  // On an interruption the window stays hidden, since the caller closes it next.
  if (ShowHelpText(2, topLeft) == -999) return -999;
  RedrawMapWindow();
  // The menu bar is disabled again before the window comes back, because its loop runs with the
  // menus held.
  DisableMenuBar();
  ShowPortWindow(window, 1);
  return 0;
}

namespace {

// Disposes of every item and builds them again; the selected row and the first visible row
// carry over (the list's own view unless the arrows have just moved it).
void Rebuild(const ReferenceWindow& w, PortRecord* d, ReferenceListState* state, bool takeView) {
  if (takeView && state->list != nullptr) state->firstVisible = state->list->firstVisible;
  DisposeDialogItems(d);
  // The old list went with its items, so the pointer is cleared before build sets a new one. Build
  // gets id 0 so that it keeps the carried-over row and does not search for the opening record
  // again.
  state->list = nullptr;
  w.build(w.height, w.width, d, state, 0);
  InvalidateWindowRect(d, nullptr, 1);
}

}  // namespace

int RunReferenceWindow(const ReferenceWindow& w, int id) {
  PortRecord* saved = g_currentPort;
  PortRecord* d = NewMockDialog(DIALOG_TITLED, w.width, w.height, "", &g_prefs.dataBaseWindowPos);
  // Leaving here is harmless to the filters, as they are changed only further down.
  if (d == nullptr) return 0;
  SetCurrentPort(d);
  // Opened on a record: every nation on, no era toggle and no kind filter, so that it is surely
  // listed; the user's filters are put back on closing (the kind filters live for the run only,
  // so nothing stored changes).
  const ListFilterPrefs userFilters = g_listFilterPrefs;
  std::uint8_t userKinds[KIND_FILTER_COUNT];
  std::memcpy(userKinds, g_kindFilters, sizeof userKinds);
  if (id != 0) {
    g_listFilterPrefs.nationFilter = ALL_NATIONS;
    std::memset(g_kindFilters, 0, sizeof g_kindFilters);
  }
  ReferenceListState state;
  w.build(w.height, w.width, d, &state, id);
  DialogShowHook(0);
  ShowWindowNoActivate(d);
  DialogShowHook(-1);
  DrawMockDialog(d, 1);
  MenusHeldGreyed holdMenus;
  int result = 0;
  for (bool open = true; open;) {
    int index = 0;
    std::int32_t itemId = 0;
    DialogEventStep(1, d, &index, &itemId, nullptr, 1);
    // Items after the first three are known by their id when they have one; the frame items and
    // other results keep their index.
    const int hit = index > 3 && itemId != 0 ? itemId : index;
    bool rebuild = false;
    const bool arrow = hit == HIT_UP_ARROW || hit == HIT_DOWN_ARROW;
    ReferenceHit own = ReferenceHit::kNotMine;
    if (hit == 1 || hit == HIT_ESCAPE) {
      open = false;
    } else if (hit == HIT_NETWORK_MESSAGE) {
      result = -999;
      open = false;
    } else if (hit == ITEM_RECORD_LIST) {
      // The order of these tests matters: filterHit and ownHit act on the hit as they are asked,
      // so each is called only when nothing before it took the hit.
      rebuild = TakeRecordListClick(&state);
    } else if (w.filterHit(d, hit)) {
      // After a filter change the old row number may stand for another record, so the selection
      // starts again at the top.
      state.selectedRow = 0;
      rebuild = true;
    } else if ((own = w.ownHit(d, &state, hit)) != ReferenceHit::kNotMine) {
      rebuild = own == ReferenceHit::kRebuild;
      if (own == ReferenceHit::kCloseAll) {
        result = -999;
        open = false;
      }
    } else if (hit == ITEM_ACRONYMS) {
      // The check box serves as a button: its tick is taken off before the help opens.
      SetItemValue(d, ITEM_ACRONYMS, 0, 0);
      if (ShowAcronymsHelp(d, &g_prefs.dataBaseWindowPos) == -999) {
        result = -999;
        open = false;
      }
    } else if (arrow) {
      rebuild = MoveSelectedRow(&state, hit == HIT_UP_ARROW);
    } else if (hit == HIT_WHEEL_UP || hit == HIT_WHEEL_DOWN) {
      ScrollListForEvent(state.list, hit, 1);
    } else if (hit == HIT_TITLE_DRAG) {
      HandleWindowDrag(d);
      DrawMockDialog(d, 0);
      if (w.redrawUncovered != nullptr) w.redrawUncovered();
      GetWindowTopLeft(d, &g_prefs.dataBaseWindowPos);
    }
    // An arrow move has already set firstVisible, and reading the list's old view would undo it;
    // every other rebuild takes the view from the list. Nothing is rebuilt once the window is
    // closing.
    if (rebuild && open) Rebuild(w, d, &state, !arrow);
  }
  ClearMessageLines();
  InvalidateMapRect(nullptr);
  SetCurrentPort(saved == d ? nullptr : saved);
  DisposeProgramWindow(d);
  if (w.redrawUncovered != nullptr) w.redrawUncovered();
  RedrawMapWindow();
  UpdateMenusForState();
  // Filter changes made in a window opened on a record are dropped here; those made in a window
  // opened without one stay.
  if (id != 0) {
    g_listFilterPrefs = userFilters;
    std::memcpy(g_kindFilters, userKinds, sizeof g_kindFilters);
  }
  return result;
}

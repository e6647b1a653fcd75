#include "reports/ui/reference_window_parts.h"

#include "shell/dialog_utilities.h"
#include "shell/map_window.h"
#include "shell/menu_states.h"
#include "toolbox/colors.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/port_drawing.h"
#include "toolbox/ui/port_font.h"
#include "toolbox/ui/scrolling_list.h"

DialogItem* AddPanelLabel(PortRecord* dialog, const char* text, int h, int v, pf::ColorRef color,
                          int size, int style, bool centred) {
  if (centred) {
    SetPortFont(3, size, style);
    h -= StringWidth(text) / 2;
  }
  ShortRect r;
  DialogItem* item =
      AddDialogItem(dialog, 1, &r, text, h, v, 1, color, ITEM_LABEL, 0, style, size);
  return item;
}

void AddReferenceFrameItems(PortRecord* dialog, int width, int titleTextId) {
  ShortRect r;
  MakeRect(&r, 1, 1, 16, 16);
  dialog->defaultItem = AddDialogItem(dialog, 1, &r, "", 0, 0, 1, 0, ITEM_CLOSE_BOX, 0, 0, 10);
  MakeRect(&r, width - 16, 1, width - 1, 16);
  AddDialogItem(dialog, 1, &r, "", 0, 0, 1, 0, ITEM_CLOSE_BOX_RIGHT, 0, 0, 10);
  char title[256] = {};
  if (titleTextId != 0) LoadText(title, titleTextId, 0);
  MakeRect(&r, 0, 0, width, 18);
  AddDialogItem(dialog, 1, &r, title, 0, 0, 1, 0, ITEM_TITLE_BAR, 0, 0, 10);
}

void AddAcronymsBox(PortRecord* dialog, int left, int top) {
  char label[256] = {};
  LoadText(label, 8585, 0);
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
  if (list == nullptr) return nullptr;
  for (int i = 0; i < count; ++i) SetListRow(lines[i], i, list, nullptr, 0, 0);
  SetListScrollRange(list, count);
  return list;
}

void ShowSelectedRow(ReferenceListState* state) {
  ScrollingList* list = state->list;
  if (list == nullptr) return;
  if (state->selectedRow != 0) ScrollList(1, state->firstVisible - list->firstVisible, list);
  if (state->rowCount > 0) SetListSelection(1, state->selectedRow, list);
}

bool TakeRecordListClick(ReferenceListState* state) {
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
  state->firstVisible = list->firstVisible;
  if (up) {
    if (state->selectedRow <= 0) return false;
    --state->selectedRow;
    if (state->selectedRow < state->firstVisible) state->firstVisible = state->selectedRow;
  } else {
    if (state->selectedRow >= state->rowCount - 1) return false;
    ++state->selectedRow;
    const int perPage = ListRowsPerPage(list);
    if (state->selectedRow >= state->firstVisible + perPage)
      state->firstVisible = state->selectedRow - perPage + 1;
  }
  return true;
}

int ShowAcronymsHelp(PortRecord* window, const PackedPoint* topLeft) {
  ShowPortWindow(window, 0);
  RedrawMapWindow();
  if (ShowHelpText(2, topLeft) == -999) return -999;
  RedrawMapWindow();
  DisableMenuBar();
  ShowPortWindow(window, 1);
  return 0;
}

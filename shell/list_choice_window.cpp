// A window that lets the player pick one row of a list by double click.
#include "shell/dialog_utilities.h"
#include "shell/list_scrolling.h"
#include "shell/map_window.h"
#include "shell/menu_dispatch.h"
#include "shell/menu_states.h"
#include "toolbox/colors.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/scrolling_list.h"
#include "toolbox/texts.h"

#include <cstring>
#include <optional>

// Returns 1 with the zero-based row in *row, or 0 with *row untouched when the window is closed
// without a choice, cannot be made or has nothing to list.
int ListChoiceWindow(int greyMenus, int width, int height, const char* title,
                     const char (*texts)[64], int count, int* row, const PackedPoint* topLeft) {
  if (count <= 0 || texts == nullptr) return 0;
  if (width <= 0) width = 320;
  if (height <= 0) height = 300;
  PortRecord* d = NewMockDialog(DIALOG_OK_CANCEL, width, height, title, topLeft);
  if (d == nullptr) return 0;
  std::optional<MenusHeldGreyed> holdMenus;
  if (greyMenus != 0) holdMenus.emplace();
  PortRecord* saved = g_currentPort;
  SetCurrentPort(d);
  ShortRect r;
  // At the default 320 by 300 the list covers 10 to 310 across and 30 to 260 down, which leaves
  // the strip from 275 to 290 for the hint.
  MakeRect(&r, 10, 30, width - 10, height - 40);
  DialogItem* item = AddDialogItem(d, 1, &r, "", 0, 0, 1, 0, ITEM_LIST, 202, 0, 10);
  ScrollingList* list = item != nullptr ? item->list : nullptr;
  char hint[256] = {};
  LoadText(hint, 19067, 0);
  MakeRect(&r, 10, height - 25, 130, height - 10);
  AddDialogItem(d, 1, &r, hint, 0, 0, 1, g_lightYellow, ITEM_STATIC_TEXT, 0, 0, 10);
  if (list != nullptr) {
    for (int i = 0; i < count; ++i) {
      // A row may fill all 64 bytes without an end mark; the zeroed 65th byte ends the string.
      char text[65] = {};
      std::memcpy(text, texts[i], 64);
      SetListRow(text, i, list, nullptr, 0, 0);
    }
    SetListScrollRange(list, count);
    SetListSelection(1, 0, list);
  }
  ShowWindowNoActivate(d);
  DrawMockDialog(d, 0);
  int chosen = 0;
  for (;;) {
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, d, &index, &id, nullptr, 0);
    const int hit = id != 0 ? id : index;
    int selected = 0;
    if (list == nullptr || GetListSelection(1, &selected, list) == 0) selected = -1;
    if (hit == HIT_UP_ARROW || hit == HIT_DOWN_ARROW) {
      ListArrowKey(hit == HIT_UP_ARROW ? KEY_UP_ARROW : KEY_DOWN_ARROW, list);
    } else if (hit == HIT_WHEEL_UP || hit == HIT_WHEEL_DOWN) {
      ScrollListOneRow(list, hit);
    } else if (ListDoubleClicked(id) || (hit == 1 && selected >= 0)) {
      // A double click without a selected row is ignored and the window stays open.
      if (selected >= 0) {
        *row = selected;
        chosen = 1;
        break;
      }
    } else if (hit == HIT_TITLE_DRAG) {
      HandleWindowDrag(d);
      DrawMockDialog(d, 0);
    } else if (hit == 1 || hit == 2 || hit == 201 || hit == HIT_ESCAPE ||
               hit == HIT_NETWORK_MESSAGE) {
      // Hit 1 comes here only when no row is selected, and then closes the window like a cancel,
      // with chosen still 0.
      break;
    }
  }
  DisposeProgramWindow(d);
  // The saved port can be the window just disposed of, which must not become current again.
  SetCurrentPort(saved == d ? nullptr : saved);
  RedrawMapWindow();
  return chosen;
}

/*
 * Moves a list by one row and repaints it at once, so the caller's event loop has nothing left to
 * draw; a drag of the title bar is followed by a redraw of the whole window.
 */
#include "shell/list_scrolling.h"

#include "shell/menu_dispatch.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/ports.h"
#include "toolbox/ui/scrolling_list.h"

void ScrollListOneRow(ScrollingList* list, int hitCode) {
  if (!list || !list->owner || !list->owner->window) return;
  int rows = 0;
  if (hitCode == HIT_DOWN_ARROW || hitCode == HIT_WHEEL_DOWN) rows = 1;
  if (hitCode == HIT_UP_ARROW || hitCode == HIT_WHEEL_UP) rows = -1;
  if (rows == 0) return;
  ScrollList(0, rows, list);
  PortRecord* saved = g_currentPort;
  // Drawing goes to the list's own window whatever port was current, and the caller's port is put
  // back afterwards.
  BeginUpdate(list->owner);
  SetCurrentPort(list->owner);
  DrawScrollingList(0, list);
  EndUpdate(list->owner);
  SetCurrentPort(saved);
}

void ServeReadingListHit(PortRecord* window, ScrollingList* list, int hitCode) {
  if (hitCode == HIT_WHEEL_UP || hitCode == HIT_WHEEL_DOWN || hitCode == HIT_UP_ARROW ||
      hitCode == HIT_DOWN_ARROW) {
    ScrollListOneRow(list, hitCode);
  } else if (hitCode == HIT_TITLE_DRAG) {
    HandleWindowDrag(window);
    DrawMockDialog(window, 0);
  }
}

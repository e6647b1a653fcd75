// Which edit item of a dialog takes the keys: set by the dialog's builder, by a click and by Tab.
#include "toolbox/ui/dialog_event_step.h"

#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialogs.h"

void FocusDialogItem(PortRecord* dialog, std::int32_t id, int index) {
  DialogItem* item = FindItem(dialog, id, index);
  if (!item) return;
  dialog->focusedEditItem = item;
  InvalItem(item);
}

void FocusEditItemByClick(PortRecord* dialog, DialogItem* item) {
  if (dialog->focusedEditItem && dialog->focusedEditItem != item) {
    InvalItem(dialog->focusedEditItem);
  }
  dialog->focusedEditItem = item;
  dialog->editPosition = 0;
  InvalItem(item);
}

void CycleEditFocus(PortRecord* dialog) {
  if (!dialog) return;
  int candidates = 0;
  for (DialogItem* item = dialog->firstItem; item; item = item->next) {
    if (item->kind == ITEM_EDIT_TEXT && item->enabled) ++candidates;
  }
  if (candidates < 2) return;
  DialogItem* old = dialog->focusedEditItem;
  DialogItem* first = nullptr;
  DialogItem* next = nullptr;
  bool passedOld = false;
  for (DialogItem* item = dialog->firstItem; item; item = item->next) {
    if (item->kind != ITEM_EDIT_TEXT || !item->enabled) continue;
    if (!first) first = item;
    if (passedOld && !next) next = item;
    if (item == old) passedOld = true;
  }
  if (!next) next = first;
  if (old) InvalItem(old);
  dialog->focusedEditItem = next;
  dialog->editPosition = 0;
  InvalItem(next);
}

void ReturnToField(PortRecord* dialog, std::int32_t id, const char* text) {
  if (!dialog) return;
  DialogItem* item = FindItem(dialog, id, 0);
  if (!item) return;
  SetCurrentPort(dialog);
  if (text) SetItemText(dialog, id, 0, text);
  // As after a click on it: the next key typed starts the field anew.
  FocusEditItemByClick(dialog, item);
  DrawMockDialog(dialog, 0);
}

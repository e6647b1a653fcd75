#include "toolbox/ui/dialog_items.h"

#include <cstring>
#include <new>

#include "gamedata/preferences.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/port_drawing.h"
#include "toolbox/ui/scrolling_list.h"
#include "toolbox/ui/sounds.h"
#include "toolbox/texts.h"

int g_detachedItems = 0;

namespace {

bool TakesTextColor(int kind) {
  switch (kind) {
    case ITEM_STATIC_TEXT:
    case ITEM_EDIT_TEXT:
    case ITEM_LABEL:
    case ITEM_SUNKEN_FIELD:
    case ITEM_PICTURE_FIXED:
    case ITEM_CHECK_BOX:
      return true;
    default:
      return false;
  }
}

bool NeverEnabled(int kind) {
  switch (kind) {
    case ITEM_STATIC_TEXT:
    case ITEM_LABEL:
    case ITEM_PICTURE:
    case ITEM_FRAME:
    case ITEM_BITMAP_RESOURCE:
    case ITEM_PICTURE_FIXED:
      return true;
    default:
      return false;
  }
}

// Copies at most 255 characters and always terminates.
void CopyItemText(char* to, const char* from) {
  std::size_t n = std::strlen(from);
  if (n > 255) n = 255;
  std::memcpy(to, from, n);
  to[n] = '\0';
}

void Append(PortRecord* dialog, DialogItem* item) {
  DialogItem** link = &dialog->firstItem;
  while (*link) link = &(*link)->next;
  *link = item;
  ++dialog->itemCount;
  item->index = dialog->itemCount;
}

// Rough width of a text for invalidation: ten pixels a character.
ShortRect WidenedByText(const DialogItem* item) {
  ShortRect r = item->rect;
  r.right = std::int16_t(r.right + 10 * int(std::strlen(item->text)));
  return r;
}

// Invalidation as SetItemText does it: the item, widened to the text's width when wider.
void InvalidateText(PortRecord* dialog, DialogItem* item) {
  ShortRect r = item->rect;
  PortRecord* saved = g_currentPort;
  SetCurrentPort(dialog);
  if (dialog->dc) {
    int width = StringWidth(item->masked ? "" : item->text);
    if (width > r.right - r.left) r.right = std::int16_t(r.left + width);
  }
  SetCurrentPort(saved);
  InvalidatePortRect(dialog, &r);
}

}  // namespace

bool IsCloseItemKind(int kind) {
  return kind == ITEM_CLOSE_BOX || kind == ITEM_CLOSE_BOX_ALT || kind == ITEM_CLOSE_BOX_RIGHT_ALT ||
         kind == ITEM_CLOSE_BOX_RIGHT;
}

DialogItem* AddDialogItem(PortRecord* dialog, int count, const ShortRect* rects, const char* text,
                          int textH, int textV, int visible, std::uint32_t valueOrColor, int kind,
                          std::int32_t id, int fontStyle, int fontSize) {
  auto* item = new (std::nothrow) DialogItem;
  if (!item) return nullptr;
  if (count < 0) count = 0;
  if (count > 5) count = 5;
  if (!rects) count = 0;
  item->owner = dialog;
  item->dc = dialog ? dialog->dc : nullptr;
  item->kind = std::uint8_t(kind);
  item->id = id;
  item->visible = std::uint8_t(visible != 0);
  item->enabled = 1;
  item->clickSound = kind == ITEM_SUNKEN_FIELD ? 0 : kSoundClick;
  item->textPos = {std::int16_t(textV), std::int16_t(textH)};
  if (TakesTextColor(kind)) {
    item->textColor = valueOrColor;
    item->value = 0;
  } else {
    item->value = std::uint8_t(valueOrColor);
  }
  if (TakesTextColor(kind) || kind == ITEM_PICTURE_TEXT_BUTTON || kind == ITEM_PUSH_BUTTON ||
      kind == ITEM_FLAT_BUTTON) {
    item->fontStyle = std::uint8_t(fontStyle);
    item->fontSize = std::uint8_t(fontSize);
  }
  item->tracksPress = count >= 3;

  ShortRect client;
  if (dialog && dialog->window) GetPortClientRect(dialog, &client);
  switch (kind) {
    case ITEM_CLOSE_BOX:
    case ITEM_CLOSE_BOX_ALT:
      item->rect = {5, 8, 14, 17};
      item->clickSound = 0;
      break;
    case ITEM_TITLE_BAR:
    case ITEM_TITLE_BAR_ALT:
      item->rect = client;
      item->rect.bottom = std::int16_t(client.top + 18);
      item->clickSound = 0;
      break;
    case ITEM_CLOSE_BOX_RIGHT:
    case ITEM_CLOSE_BOX_RIGHT_ALT:
      item->rect = {5, std::int16_t(client.right - 17), 14, std::int16_t(client.right - 8)};
      item->clickSound = 0;
      break;
    default:
      if (count != 0) item->rect = rects[0];
      break;
  }
  if (kind == ITEM_PICTURE_TEXT_BUTTON && textH == 0 && textV == 0) {
    item->textPos = {std::int16_t(item->rect.bottom - 2), std::int16_t(item->rect.right + 4)};
  }
  if (NeverEnabled(kind)) {
    item->clickSound = 0;
    item->enabled = 0;
  }
  if (count >= 2) item->slots[0] = rects[1];
  if (count >= 3) item->slots[2] = rects[2];
  if (count >= 4) item->slots[1] = rects[3];
  if (count >= 5) item->slots[3] = rects[4];
  if (kind == ITEM_PICTURE_FIXED && count >= 3) item->secondRect = rects[2];
  if (kind == ITEM_CHECK_BOX) {
    item->slots[0] = kCheckBoxCell;
    item->textPos = {std::int16_t(item->rect.bottom - 3), std::int16_t(item->rect.right + 2)};
  }
  // An over-long text is refused as a whole: the item starts empty.
  if (text && std::strlen(text) <= 255) CopyItemText(item->text, text);
  if (kind == ITEM_LIST) item->list = NewItemList(item, dialog);
  if (!g_detachedItems && dialog) Append(dialog, item);
  return item;
}

void DisposeDialogItem(DialogItem* item) {
  if (!item) return;
  DisposeScrollingList(item->list);
  DeleteGdiObject(item->bitmap);
  delete item;
}

void DisposeDialogItems(PortRecord* dialog) {
  if (!dialog) return;
  DialogItem* item = dialog->firstItem;
  while (item) {
    DialogItem* next = item->next;
    DisposeDialogItem(item);
    item = next;
  }
  dialog->editPosition = 0;
  dialog->itemCount = 0;
  dialog->focusedEditItem = nullptr;
  dialog->defaultItem = nullptr;
  dialog->firstItem = nullptr;
}

void RemoveDialogItem(PortRecord* dialog, DialogItem* item) {
  if (!dialog || !item) return;
  DialogItem** link = &dialog->firstItem;
  while (*link && *link != item) link = &(*link)->next;
  if (!*link) return;
  *link = item->next;
  std::int16_t index = 0;
  for (DialogItem* i = dialog->firstItem; i; i = i->next) i->index = ++index;
  dialog->itemCount = index;
  if (dialog->focusedEditItem == item) {
    dialog->focusedEditItem = nullptr;
    dialog->editPosition = 0;
  }
  if (dialog->defaultItem == item) dialog->defaultItem = nullptr;
  if (g_lastHitItem == item) g_lastHitItem = nullptr;
  DisposeDialogItem(item);
}

DialogItem* FindDialogItem(PortRecord* dialog, std::int32_t id) {
  if (!dialog) return nullptr;
  for (DialogItem* item = dialog->firstItem; item; item = item->next) {
    if (item->id == id) return item;
  }
  return nullptr;
}

DialogItem* FindItemByIndex(PortRecord* dialog, int index) {
  if (!dialog) return nullptr;
  for (DialogItem* item = dialog->firstItem; item; item = item->next) {
    if (item->index == index) return item;
  }
  return nullptr;
}

DialogItem* FindItem(PortRecord* dialog, std::int32_t id, int index) {
  return id != 0 ? FindDialogItem(dialog, id) : FindItemByIndex(dialog, index);
}

int GetItemIdByIndex(PortRecord* dialog, int index, std::int32_t* id) {
  DialogItem* item = FindItemByIndex(dialog, index);
  *id = item ? item->id : 0;
  return item ? 0 : 1;
}

int FindItemAtPoint(PackedPoint local, PortRecord* dialog, DialogItem** out) {
  *out = nullptr;
  if (!dialog) return 0;
  for (DialogItem* item = dialog->firstItem; item; item = item->next) {
    if (item->enabled && PointInRect(local, item->rect)) {
      *out = item;
      return 1;
    }
  }
  return 0;
}

int GetItemValue(PortRecord* dialog, std::int32_t id, int index) {
  DialogItem* item = FindItem(dialog, id, index);
  return item ? item->value : 0;
}

void SetItemValue(PortRecord* dialog, std::int32_t id, int index, int value) {
  DialogItem* item = FindItem(dialog, id, index);
  if (!item || item->value == std::uint8_t(value)) return;
  item->value = std::uint8_t(value);
  InvalItem(item);
}

void ToggleDialogItem(PortRecord* dialog, std::int32_t id) {
  DialogItem* item = FindItem(dialog, id, 0);
  if (item) SetItemValue(dialog, id, 0, item->value == 1 ? 0 : 1);
}

int TestItemValue(PortRecord* dialog, std::int32_t id, int index, int value) {
  DialogItem* item = FindItem(dialog, id, index);
  return item && item->value == value ? 1 : 0;
}

void GetItemText(PortRecord* dialog, std::int32_t id, int index, char* out) {
  DialogItem* item = FindItem(dialog, id, index);
  if (item) {
    CopyItemText(out, item->text);
  } else {
    out[0] = '\0';
  }
}

void SetItemText(PortRecord* dialog, std::int32_t id, int index, const char* text) {
  DialogItem* item = FindItem(dialog, id, index);
  if (!item) return;
  if (text) CopyItemText(item->text, text);
  InvalidateText(dialog, item);
}

void SetItemTextById(PortRecord* dialog, std::int32_t id, int index, int textBase, int textIndex,
                     const char* text) {
  DialogItem* item = FindItem(dialog, id, index);
  if (!item) return;
  if (textBase != 0) {
    char loaded[256] = {};
    int at = g_language == 2 ? textBase + 500 + textIndex : textBase + textIndex;
    CopyItemText(loaded, item->text);
    LoadTextAt(loaded, at, 0);
    CopyItemText(item->text, loaded);
  } else if (text) {
    CopyItemText(item->text, text);
  }
  InvalidateText(dialog, item);
}

std::int32_t GetItemNumber(PortRecord* dialog, std::int32_t id, int index) {
  DialogItem* item = FindItem(dialog, id, index);
  if (!item) return 0;
  std::int32_t number = 0;
  TextToNumber(item->text, &number);
  return number;
}

void SetItemNumber(PortRecord* dialog, std::int32_t id, int index, std::int32_t number) {
  DialogItem* item = FindItem(dialog, id, index);
  if (!item) return;
  NumberToText(number, item->text);
  InvalItem(item);
}

void GetItemRect(PortRecord* dialog, std::int32_t id, int index, ShortRect* out) {
  DialogItem* item = FindItem(dialog, id, index);
  *out = item ? item->rect : ShortRect{};
}

void SetItemRect(PortRecord* dialog, std::int32_t id, int index, int which, const ShortRect& r) {
  DialogItem* item = FindItem(dialog, id, index);
  if (!item) return;
  switch (which) {
    case 0:
      item->rect = r;
      break;
    case 1:
      item->slots[0] = r;
      break;
    case 2:
      item->slots[2] = r;
      break;
    case 3:
      item->slots[1] = r;
      break;
    case 4:
      item->slots[3] = r;
      break;
    default:
      break;
  }
}

void SetItemState(PortRecord* dialog, std::int32_t id, int index, int visible, int enabled) {
  DialogItem* item = FindItem(dialog, id, index);
  if (!item) return;
  bool visibilityChanged = item->visible != std::uint8_t(visible != 0);
  item->visible = std::uint8_t(visible != 0);
  item->enabled = std::uint8_t(enabled != 0);
  if (item == dialog->defaultItem) {
    InvalItemFrame(dialog, item);
  } else if (visibilityChanged) {
    InvalItem(item);
  }
}

void ShowDialogItem(PortRecord* dialog, std::int32_t id, int index) {
  DialogItem* item = FindItem(dialog, id, index);
  if (!item) return;
  item->visible = 1;
  item->enabled = 1;
  ShortRect r = WidenedByText(item);
  InvalidatePortRect(dialog, &r);
}

void HideDialogItem(PortRecord* dialog, std::int32_t id, int index) {
  DialogItem* item = FindItem(dialog, id, index);
  if (!item) return;
  item->visible = 0;
  item->enabled = 0;
  ShortRect r = WidenedByText(item);
  InvalidatePortRect(dialog, &r);
}

void DimDialogItem(PortRecord* dialog, std::int32_t id, int index) {
  DialogItem* item = FindItem(dialog, id, index);
  if (!item || item->dimmed) return;
  item->dimmed = 1;
  for (ShortRect& slot : item->slots) {
    if (!IsZeroRect(slot)) MoveRect(&slot, 0, kDimmedPictureOffset);
  }
  item->enabled = 0;
  ShortRect r = WidenedByText(item);
  InvalidatePortRect(dialog, &r);
}

void InvalItemFrame(PortRecord* dialog, DialogItem* item) {
  if (!item) return;
  ShortRect r = item->rect;
  GrowRect(&r, 2, 2);
  InvalidatePortRect(dialog, &r);
}

void InvalItem(DialogItem* item) {
  if (item && item->owner) InvalidatePortRect(item->owner, &item->rect);
}

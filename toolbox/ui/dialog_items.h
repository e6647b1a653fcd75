// The items of program-drawn dialogs: the item record, the item kinds, making items and
// reaching them by id or index.
#pragma once
#include <cstdint>

#include "platform/color.h"
#include "toolbox/geometry.h"
#include "toolbox/ui/ports.h"

struct ScrollingList;

// Item kinds used by the program.
enum : std::uint8_t {
  ITEM_PICTURE_BUTTON = 1,
  ITEM_PICTURE_TEXT_BUTTON = 3,
  ITEM_PLAIN_AREA = 4,
  ITEM_STATIC_TEXT = 5,
  ITEM_CLOSE_BOX = 6,
  ITEM_TITLE_BAR = 7,
  ITEM_EDIT_TEXT = 8,
  ITEM_LABEL = 11,
  ITEM_PICTURE = 12,
  ITEM_FRAME = 13,
  ITEM_BITMAP_RESOURCE = 15,
  ITEM_SEPARATOR = 17,
  ITEM_BITMAP = 21,
  ITEM_TITLE_BAR_ALT = 23,
  ITEM_CLOSE_BOX_ALT = 24,
  ITEM_CLOSE_BOX_RIGHT_ALT = 25,
  ITEM_CLOSE_BOX_RIGHT = 26,
  ITEM_LIST = 29,
  ITEM_HOT_AREA = 30,
  ITEM_SWATCH = 31,
  ITEM_PUSH_BUTTON = 32,
  ITEM_SUNKEN_FIELD = 33,
  ITEM_PICTURE_FIXED = 34,
  ITEM_FLAT_BUTTON = 35,
  ITEM_CHECK_BOX = 36,
  ITEM_CHECK_CELL = 37,
};

// Default colours of item text and ground.
constexpr pf::ColorRef kItemTextColor = 0x02ccffffu;  // light yellow
constexpr pf::ColorRef kItemBackColor = 0x02197a59u;  // the dialog green
// How far below a dialog picture its dimmed copy lies in the sprite sheet.
constexpr int kDimmedPictureOffset = 34;
// The 15 x 15 check-box picture of the sprite sheet.
inline constexpr ShortRect kCheckBoxCell = {273, 60, 288, 75};

struct DialogItem {
  DialogItem* next = nullptr;
  PortRecord* owner = nullptr;
  DeviceContext dc = nullptr;
  ShortRect rect;
  ShortRect secondRect;  // picture destination of ITEM_PICTURE_FIXED
  // Sprite-sheet sources: 0 and 1 the normal pictures for value 0 and 1, 2 and 3 the pressed
  // ones; an all-zero slot is not drawn.
  ShortRect slots[4];
  std::int16_t bitmapResourceId = 0;
  std::int16_t index = 0;  // creation order from 1; 0 for a detached item
  std::int16_t clickSound = 0;
  std::int16_t ownerWord = 0;
  std::uint8_t tracksPress = 0;
  std::uint8_t visible = 0;
  std::uint8_t enabled = 0;
  std::uint8_t value = 0;
  std::uint8_t kind = 0;
  std::uint8_t numericOnly = 0;
  std::uint8_t maxLength = 255;
  std::uint8_t fontSize = 0;
  std::uint8_t fontStyle = 0;
  std::uint8_t dimmed = 0;
  // Edit items holding a secret: drawn as bullets and never copied out.
  std::uint8_t masked = 0;
  pf::ColorRef textColor = kItemTextColor;
  pf::ColorRef backColor = kItemBackColor;
  std::int32_t id = 0;
  PackedPoint textPos;
  BitmapHandle bitmap = nullptr;  // ITEM_BITMAP: owned, deleted with the item
  char text[256] = {};
  ScrollingList* list = nullptr;  // ITEM_LIST
};

// While non-zero, new items are detached: index 0, in no dialog's list, owned by their maker.
extern int g_detachedItems;

// Makes an item. rects: the item rectangle, then the normal picture for value 0, the pressed
// picture for value 0 (ITEM_PICTURE_FIXED: also its destination), the normal and pressed
// pictures for value 1; count says how many are given (0..5). valueOrColor is the text colour
// of the text kinds (5, 8, 11, 33, 34, 36) and the value of the others. Null without memory.
DialogItem* AddDialogItem(PortRecord* dialog, int count, const ShortRect* rects, const char* text,
                          int textH, int textV, int visible, std::uint32_t valueOrColor, int kind,
                          std::int32_t id, int fontStyle, int fontSize);
// Frees one item (detached or unlinked) with its list and bitmap.
void DisposeDialogItem(DialogItem* item);
// Frees every item of the dialog and clears its item fields.
void DisposeDialogItems(PortRecord* dialog);
// Takes the item out of the dialog and frees it: the items after it move up an index, and the
// dialog's focus, default item and last hit no longer name it.
void RemoveDialogItem(PortRecord* dialog, DialogItem* item);

// Access by id or index: a non-zero id means the first item with that id, else the index.
// A missing item makes each call do nothing (0, null or an empty text).
DialogItem* FindDialogItem(PortRecord* dialog, std::int32_t id);
DialogItem* FindItemByIndex(PortRecord* dialog, int index);
DialogItem* FindItem(PortRecord* dialog, std::int32_t id, int index);
// 0 and the id when found, 1 and id 0 when missing.
int GetItemIdByIndex(PortRecord* dialog, int index, std::int32_t* id);
// 1 and the first enabled item holding the local point, else 0.
int FindItemAtPoint(PackedPoint local, PortRecord* dialog, DialogItem** out);
int GetItemValue(PortRecord* dialog, std::int32_t id, int index);
void SetItemValue(PortRecord* dialog, std::int32_t id, int index, int value);
void ToggleDialogItem(PortRecord* dialog, std::int32_t id);
int TestItemValue(PortRecord* dialog, std::int32_t id, int index, int value);
void GetItemText(PortRecord* dialog, std::int32_t id, int index, char* out);
// Copies at most 255 characters; null keeps the text.
void SetItemText(PortRecord* dialog, std::int32_t id, int index, const char* text);
// With a non-zero base the text comes from the string table (French at base + 500 + index).
void SetItemTextById(PortRecord* dialog, std::int32_t id, int index, int textBase, int textIndex,
                     const char* text);
std::int32_t GetItemNumber(PortRecord* dialog, std::int32_t id, int index);
void SetItemNumber(PortRecord* dialog, std::int32_t id, int index, std::int32_t number);
void GetItemRect(PortRecord* dialog, std::int32_t id, int index, ShortRect* out);
// which: 0 the item rectangle, 1 slot 0, 2 slot 2, 3 slot 1, 4 slot 3.
void SetItemRect(PortRecord* dialog, std::int32_t id, int index, int which, const ShortRect& r);
void SetItemState(PortRecord* dialog, std::int32_t id, int index, int visible, int enabled);
void ShowDialogItem(PortRecord* dialog, std::int32_t id, int index);
void HideDialogItem(PortRecord* dialog, std::int32_t id, int index);
void DimDialogItem(PortRecord* dialog, std::int32_t id, int index);
// Invalidates the item rectangle grown by 2 (covers the default-item frame).
void InvalItemFrame(PortRecord* dialog, DialogItem* item);
// Invalidates the item's rectangle in its dialog.
void InvalItem(DialogItem* item);
// Whether the kind is a close box (the kinds Escape treats as "close").
bool IsCloseItemKind(int kind);

// Small builders of the network dialogs' items.
#pragma once
#include <string>

#include "toolbox/colors.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/ports.h"
#include "toolbox/ui/standard_dialogs.h"

// The order is left, top, right, bottom: Rect(10, 25, 28, 39) is 18 wide and 14 high.
inline ShortRect Rect(int left, int top, int right, int bottom) {
  ShortRect r;
  MakeRect(&r, left, top, right, bottom);
  return r;
}

// A push button with the text of textId.
inline DialogItem* AddButton(PortRecord* d, ShortRect r, int textId, int id) {
  return AddDialogItem(d, 1, &r, LoadTextString(textId).c_str(), 0, 0, 1, 0, ITEM_PUSH_BUTTON, id,
                       0, 10);
}

inline DialogItem* AddLabel(PortRecord* d, ShortRect r, const std::string& text, int id = 0) {
  return AddDialogItem(d, 1, &r, text.c_str(), 0, 0, 1, g_lightYellow, ITEM_STATIC_TEXT, id, 0,
                       10);
}

// The length is stored in eight bits, so maxLength must not exceed 255. The result is null when
// the item could not be added.
inline DialogItem* AddEditField(PortRecord* d, ShortRect r, const std::string& text, int id,
                                int maxLength, bool numeric) {
  DialogItem* item = AddDialogItem(d, 1, &r, text.c_str(), 0, 0, 1, 0, ITEM_EDIT_TEXT, id, 0, 10);
  if (item != nullptr) {
    item->maxLength = std::uint8_t(maxLength);
    item->numericOnly = numeric ? 1 : 0;
  }
  return item;
}

// A round button of the sprite sheet with its text to the right.
inline DialogItem* AddRadio(PortRecord* d, ShortRect r, const std::string& text, int id, bool on) {
  // The first cell is the button's place in the dialog; the other four are its pictures in the
  // sprite sheet, each 18 by 14. With r at (10, 25, 28, 39) the text starts at 33, 36.
  ShortRect cells[5] = {r, Rect(344, 225, 362, 239), Rect(325, 238, 343, 252),
                        Rect(325, 225, 343, 239), Rect(344, 238, 362, 252)};
  return AddDialogItem(d, 5, cells, text.c_str(), r.right + 5, r.bottom - 3, 1, on ? 1 : 0,
                       ITEM_PICTURE_TEXT_BUTTON, id, 0, 10);
}

inline DialogItem* AddCheckBox(PortRecord* d, ShortRect r, const std::string& text, int id,
                               bool on) {
  // The ticked box lies just below the plain one in the sprite sheet.
  constexpr ShortRect kTickedBoxCell = {273, 76, 288, 91};
  const ShortRect box[4] = {r, kCheckBoxCell, ShortRect{}, kTickedBoxCell};
  DialogItem* item =
      AddDialogItem(d, 4, box, text.c_str(), 0, 0, 1, kItemTextColor, ITEM_CHECK_BOX, id, 0, 10);
  // The state is set through the id and not through the returned item, so the id must be unique
  // within the dialog.
  SetItemValue(d, id, 0, on ? 1 : 0);
  return item;
}

// The two hook calls bracket the showing of the window and belong together. The items are drawn
// last, once the window is visible.
inline void ShowDialog(PortRecord* d) {
  DialogShowHook(0);
  ShowWindowNoActivate(d);
  DialogShowHook(-1);
  DrawMockDialog(d, 0);
}

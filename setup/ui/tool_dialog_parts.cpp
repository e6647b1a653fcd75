/*
 * Builds tool windows from dialog items and carries each through its life. NewTitledWindow makes a
 * hidden window, the item helpers fill it, ShowToolWindow puts it on screen, and CloseToolWindow
 * disposes of it and redraws the map. A caller that hides its window or covers it with an alert
 * brings it back through ReshowToolWindow. State stays in the dialog items and lists themselves,
 * so the field and row helpers read it back from there on demand.
 */
#include "setup/ui/tool_dialog_parts.h"

#include <cstdio>

#include "shell/alerts.h"
#include "shell/dialog_utilities.h"
#include "shell/map_window.h"
#include "shell/menu_dispatch.h"
#include "shell/menu_states.h"
#include "toolbox/colors.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/scrolling_list.h"

namespace tooldlg {

namespace {

// The 18 x 14 pictures of the sprite sheet: off, pressed off, on, pressed on.
constexpr ShortRect kRadioCells[4] = {
    {225, 344, 239, 362}, {238, 325, 252, 343}, {225, 325, 239, 343}, {238, 344, 252, 362}};
constexpr ShortRect kCheckCells[4] = {
    {293, 344, 307, 362}, {306, 325, 320, 343}, {293, 325, 307, 343}, {306, 344, 320, 362}};

}  // namespace

ShortRect R(int left, int top, int right, int bottom) {
  ShortRect r;
  MakeRect(&r, left, top, right, bottom);
  return r;
}

// The order of the three AddDialogItem calls sets the item indexes: close box 1, right close box
// 2, title band 3. ClosesWindow tests for 1 and 2, so an item added before these would break
// closing.
PortRecord* NewTitledWindow(int width, int height, const char* title, const PackedPoint* at) {
  PortRecord* d = NewMockDialog(DIALOG_TITLED, width, height, "", at);
  if (d == nullptr) return nullptr;
  const ShortRect box = R(1, 1, 16, 16);
  d->defaultItem = AddDialogItem(d, 1, &box, "", 0, 0, 1, 0, ITEM_CLOSE_BOX, 0, 0, 10);
  const ShortRect right = R(width - 16, 1, width - 1, 16);
  AddDialogItem(d, 1, &right, "", 0, 0, 1, 0, ITEM_CLOSE_BOX_RIGHT, 0, 0, 10);
  const ShortRect band = R(0, 0, width, kDialogTitleBand);
  AddDialogItem(d, 1, &band, title, 0, 0, 1, 0, ITEM_TITLE_BAR, 0, 0, 10);
  return d;
}

void Label(PortRecord* d, int left, int top, int right, const char* text, int size) {
  const ShortRect r = R(left, top, right, top + 16);
  AddDialogItem(d, 1, &r, text, 0, 0, 1, g_lightYellow, ITEM_STATIC_TEXT, 0, 1, size);
}

DialogItem* NumberField(PortRecord* d, int id, int left, int top, int right, int bottom,
                        int maxLength, std::int32_t value) {
  const ShortRect r = R(left, top, right, bottom);
  char text[16];
  std::snprintf(text, sizeof text, "%d", int(value));
  DialogItem* item = AddDialogItem(d, 1, &r, text, 0, 0, 1, g_black, ITEM_EDIT_TEXT, id, 0, 10);
  if (item != nullptr) {
    item->numericOnly = 1;
    item->maxLength = std::uint8_t(maxLength);
  }
  return item;
}

DialogItem* PushButton(PortRecord* d, int id, const char* text, const ShortRect& r) {
  const ShortRect rects[3] = {r, ShortRect{}, ShortRect{}};
  return AddDialogItem(d, 3, rects, text, 0, 0, 1, 0, ITEM_PUSH_BUTTON, id, 0, 10);
}

DialogItem* PictureToggle(PortRecord* d, int id, int left, int top, const char* text, int on,
                          bool radio) {
  ShortRect rects[5];
  rects[0] = R(left, top, left + 18, top + 14);
  // rects[0] is the place on screen; the four behind it are the sheet cells in the order off,
  // pressed off, on, pressed on.
  for (int i = 0; i < 4; ++i) rects[i + 1] = radio ? kRadioCells[i] : kCheckCells[i];
  DialogItem* item = AddDialogItem(d, 5, rects, text, 0, 0, 1, std::uint32_t(on),
                                   ITEM_PICTURE_TEXT_BUTTON, id, 1, 10);
  if (item != nullptr) {
    item->textColor = g_lightYellow;
    // The text position is given as vertical, then horizontal. A toggle at left 20, top 100 has
    // bottom 114 and right 38, so its text starts at 111, 43.
    item->textPos = {std::int16_t(rects[0].bottom - 3), std::int16_t(rects[0].right + 5)};
  }
  return item;
}

void ChooseOne(PortRecord* d, int first, int last, int chosen) {
  for (int id = first; id <= last; ++id) {
    SetItemValue(d, id, 0, id == chosen ? 1 : 0);
    if (DialogItem* item = FindDialogItem(d, id)) DrawDialogItem(d, item);
  }
}

std::int32_t FieldNumber(PortRecord* d, int id) {
  char text[256] = {};
  GetItemText(d, id, 0, text);
  std::int32_t value = 0;
  // Stopping after nine digits keeps the value at 999999999 or below, which fits 32 bits. "12a4"
  // gives 12, and a leading minus sign or space gives 0.
  for (int i = 0; i < 9 && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

void SetFieldNumber(PortRecord* d, int id, std::int32_t value) {
  SetItemNumber(d, id, 0, value);
  if (DialogItem* item = FindDialogItem(d, id)) DrawDialogItem(d, item);
}

void ShowToolWindow(PortRecord* d) {
  MarkOrderWindow(d);
  DisableMenuBar();
  DialogShowHook(0);
  ShowWindowNoActivate(d);
  DialogShowHook(-1);
  DrawMockDialog(d, 0);
}

void ReshowToolWindow(PortRecord* d) {
  SetCurrentPort(d);
  DisableMenuBar();
  ShowHideWindow(d, 1);
  DrawMockDialog(d, 0);
}

void AlertOverWindow(PortRecord* d, int soundId, const char* text) {
  ShowAlert(1, 0, 0, 0, soundId, 0, 0, text);
  ReshowToolWindow(d);
}

void CloseToolWindow(PortRecord* d, PortRecord* saved) {
  DisposeProgramWindow(d);
  // When the saved port is the window just disposed of, no port is made current, since a pointer
  // to it would dangle.
  SetCurrentPort(saved == d ? nullptr : saved);
  RedrawMapWindow();
}

void DragToolWindow(PortRecord* d, PackedPoint* remembered) {
  HandleWindowDrag(d);
  // The corner is read after the drag has ended, so the remembered place is the new one.
  if (remembered != nullptr) GetWindowTopLeft(d, remembered);
  DrawMockDialog(d, 0);
}

bool ClosesWindow(int index) {
  return index == 1 || index == 2 || index == HIT_ESCAPE;
}

}  // namespace tooldlg

namespace tooldlg {

int SelectedRow(ScrollingList* list) {
  int row = 0;
  return GetListSelection(1, &row, list) != 0 ? row : -1;
}

void FillRows(ScrollingList* list, const std::vector<std::string>& rows) {
  if (list == nullptr) return;
  while (ListRowCount(list) > int(rows.size())) DeleteListRow(1, int(rows.size()), list);
  // Surplus rows have been deleted by now, each at the index just past the last text: with 5 rows
  // and 3 texts, row 3 is deleted twice. The remaining rows are overwritten in place, and an empty
  // vector leaves an empty list.
  for (size_t i = 0; i < rows.size(); ++i) SetListRow(rows[i].c_str(), int(i), list, nullptr, 0, 0);
  SetListScrollRange(list, int(rows.size()));
}

}  // namespace tooldlg

/*
 * Asks the player in a modal window whether the game should end, under two lines of text chosen by
 * the caller. The window is built from three text items and three picture buttons, an event loop
 * waits for one of the buttons or a network message, and then the previous port and the menus are
 * put back.
 */
#include "combat/ui/end_game_dialog.h"

#include "shell/menu_states.h"
#include "toolbox/colors.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/texts.h"

namespace {

// The 18 x 14 toggle pictures of the sprite sheet: off, pressed off, on, pressed on.
constexpr ShortRect kChoiceCells[4] = {
    {225, 344, 239, 362}, {238, 325, 252, 343}, {225, 325, 239, 343}, {238, 344, 252, 362}};

// Text id 0 still adds the item, but empty and hidden.
void TextItem(PortRecord* d, int textId, int left, int top, int right, int bottom) {
  char text[256] = {};
  if (textId != 0) LoadText(text, textId, 0);
  ShortRect r;
  MakeRect(&r, left, top, right, bottom);
  AddDialogItem(d, 1, &r, text, 0, 0, textId != 0 ? 1 : 0, g_lightYellow, ITEM_STATIC_TEXT, 0, 1,
                10);
}

}  // namespace

int EndGameDialog(int line1, int line2) {
  PortRecord* saved = g_currentPort;
  PortRecord* d = NewMockDialog(DIALOG_BORDERED, 320, 185, "", nullptr);
  // Without a window the answer is that of the second button, to continue.
  if (d == nullptr) return 105;
  SetCurrentPort(d);
  MenusHeldGreyed holdMenus;
  TextItem(d, line1, 10, 7, 310, 41);
  TextItem(d, line2, 10, 44, 310, 78);
  TextItem(d, 15103, 10, 86, 310, 104);
  static constexpr int kTops[3] = {114, 137, 161};
  for (int i = 0; i < 3; ++i) {
    ShortRect rects[5];
    MakeRect(&rects[0], 20, kTops[i], 38, kTops[i] + 14);
    // rects[0] is the place in the window; the other four are the pictures on the sheet.
    for (int k = 0; k < 4; ++k) rects[k + 1] = kChoiceCells[k];
    char text[256] = {};
    LoadText(text, 15104 + i, 0);
    DialogItem* item =
        AddDialogItem(d, 5, rects, text, 0, 0, 1, 0, ITEM_PICTURE_TEXT_BUTTON, 104 + i, 1, 10);
    if (item != nullptr) {
      item->textColor = g_lightYellow;
      item->textPos = {int16_t(rects[0].bottom - 3), int16_t(rects[0].right + 5)};
    }
  }
  DialogShowHook(0);
  ShowWindowNoActivate(d);
  DialogShowHook(-1);
  DrawMockDialog(d, 0);
  int choice = 0;
  for (;;) {
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, d, &index, &id, nullptr, 0);
    if (index == HIT_NETWORK_MESSAGE) break;
    if (id >= 104 && id <= 106) {
      choice = id;
      break;
    }
  }
  DisposeProgramWindow(d);
  // The window just disposed must not become the current port again.
  SetCurrentPort(saved == d ? nullptr : saved);
  UpdateMenusForState();
  return choice;
}

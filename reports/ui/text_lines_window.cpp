/*
 * Runs a window with a list of lines until it closes, and supplies the pieces that callers build
 * such a window from. RunTextLinesWindow reduces each event step to one code, offers it to the
 * caller's own handler and gives CommonHit what that declines. The answer decides whether the loop
 * ends and whether the caller is to open the window again. A new position or height is written
 * through the caller's pointers, so it can outlast the window.
 */
#include "reports/ui/text_lines_window.h"

#include "gamedata/game_globals.h"
#include "gamedata/preferences.h"
#include "platform/ui/window.h"
#include "reports/ui/text_lines_export.h"
#include "shell/list_scrolling.h"
#include "shell/menu_dispatch.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/ports.h"
#include "toolbox/ui/scrolling_list.h"
#include "toolbox/ui/window_drags.h"

namespace {

bool IsScroll(int code, bool arrowKeys) {
  if (code == HIT_WHEEL_UP || code == HIT_WHEEL_DOWN) return true;
  return arrowKeys && (code == HIT_UP_ARROW || code == HIT_DOWN_ARROW);
}

// The hits every text-lines window takes alike.
LinesHit CommonHit(const TextLinesWindow& w, int code) {
  PortRecord* d = w.window;
  // A window that uses code 1 or 2 for something else has to take it in ownHit, which is asked
  // first.
  if (code == 1 || code == 2 || code == HIT_NETWORK_MESSAGE) return LinesHit::kClose;
  if (IsScroll(code, w.arrowKeysScroll)) {
    ScrollListOneRow(w.list, code);
  } else if (code == HIT_TITLE_DRAG) {
    HandleWindowDrag(d);
    DrawMockDialog(d, 0);
    if (w.keptTopLeft != nullptr) GetWindowTopLeft(d, w.keptTopLeft);
  } else if (w.copyId != 0 && code == w.copyId) {
    // The test against 0 matters: a step that leaves both index and id at 0 gives code 0, which
    // would otherwise match a button that is not there.
    CopyLinesToClipboard(w.list);
  } else if (w.saveId != 0 && code == w.saveId) {
    SaveLinesAsText(w.fileName, w.list);
    if (w.bringBackAfterSave) {
      BringBackTextLinesWindow(d);
    } else {
      SetCurrentPort(d);
    }
  } else if (w.gripId != 0 && code == w.gripId) {
    int newHeight = 0;
    DragWindowHeight(d, w.minHeight, &newHeight);
    // A height of 0 changes nothing. Any other is stored before kReopen is returned, as the window
    // takes it on when it is built again.
    if (newHeight != 0) {
      if (w.keptHeight != nullptr) *w.keptHeight = std::int16_t(newHeight);
      return LinesHit::kReopen;
    }
  }
  return LinesHit::kHandled;
}

}  // namespace

int RunTextLinesWindow(const TextLinesWindow& w) {
  int reopen = 0;
  bool done = false;
  while (!done && g_quitRequested == 0) {
    int index = 0;
    std::int32_t id = 0;
    if (w.beforeStep) w.beforeStep();
    DialogEventStep(1, w.window, &index, &id, nullptr, w.menuFlag);
    // An item's id goes before its index: index 7 with id 203 gives 203, index 2 with id 0 gives
    // 2.
    const int code = id != 0 ? int(id) : index;
    LinesHit hit = w.ownHit ? w.ownHit(code) : LinesHit::kNotMine;
    if (hit == LinesHit::kNotMine) hit = CommonHit(w, code);
    if (hit == LinesHit::kReopen) reopen = 1;
    if (hit == LinesHit::kClose || hit == LinesHit::kReopen) done = true;
    // Asked even when the hit has already ended the loop. It leaves reopen alone, so a kReopen
    // followed by true here still returns 1.
    if (w.closeAfterHit && w.closeAfterHit()) done = true;
  }
  return reopen;
}

ScrollingList* AddLinesList(PortRecord* window, const ShortRect& rect, int id) {
  DialogItem* item = AddDialogItem(window, 1, &rect, "", 0, 0, 1, 0, ITEM_LIST, id, 0, 10);
  return item != nullptr ? item->list : nullptr;
}

ScrollingList* AddLinesList(PortRecord* window, const ShortRect& rect, int id, int fontId,
                            int fontSize) {
  ScrollingList* list = AddLinesList(window, rect, id);
  if (list != nullptr) {
    list->fontId = std::uint8_t(fontId);
    list->fontSize = std::uint8_t(fontSize);
  }
  return list;
}

int AddCopyAndSaveButtons(PortRecord* window, int width, int top, int bottom, int copyId,
                          int saveId) {
  const bool french = g_language == 2;
  // Laid out from the right edge. At width 400 Save spans 291 to 380 and Copy 172 to 286, so 172
  // is returned; in French Save starts at 260 and Copy spans 89 to 255.
  const int saveLeft = width - (french ? 140 : 109);
  const ShortRect save = {std::int16_t(top), std::int16_t(saveLeft), std::int16_t(bottom),
                          std::int16_t(width - 20)};
  AddDialogItem(window, 1, &save, LoadTextString(15146).c_str(), 0, 0, 1, 0, ITEM_PUSH_BUTTON,
                saveId, 0, 10);
  const int copyRight = saveLeft - 5;
  const int copyLeft = copyRight - (french ? 166 : 114);
  const ShortRect copy = {std::int16_t(top), std::int16_t(copyLeft), std::int16_t(bottom),
                          std::int16_t(copyRight)};
  AddDialogItem(window, 1, &copy, LoadTextString(15145).c_str(), 0, 0, 1, 0, ITEM_PUSH_BUTTON,
                copyId, 0, 10);
  return copyLeft;
}

DialogItem* AddPictureCheckBox(PortRecord* window, const ShortRect& box, const char* label,
                               int value, int id) {
  // Normal, pressed, ticked, ticked and pressed.
  const ShortRect rects[5] = {box,
                              {225, 344, 239, 362},
                              {238, 325, 252, 343},
                              {225, 325, 239, 343},
                              {238, 344, 252, 362}};
  DialogItem* item = AddDialogItem(window, 5, rects, label, 0, 0, 1, std::uint32_t(value),
                                   ITEM_PICTURE_TEXT_BUTTON, id, 0, 10);
  if (item != nullptr) item->textPos = {std::int16_t(box.bottom - 3), std::int16_t(box.right + 5)};
  return item;
}

void BringBackTextLinesWindow(PortRecord* window) {
  pf::SetWindowPos(window->window, pf::kInsertTop, 0, 0, 0, 0,
                   pf::kPosNoMove | pf::kPosNoSize | pf::kPosNoActivate);
  SetCurrentPort(window);
  DrawMockDialog(window, 0);
}

// The order matters: the position is read while the window still exists, and the current port is
// moved off the window before it is disposed of.
void CloseTextLinesWindow(PortRecord* window, PortRecord* saved, PackedPoint* keptTopLeft) {
  if (keptTopLeft != nullptr) GetWindowTopLeft(window, keptTopLeft);
  SetCurrentPort(saved == window ? nullptr : saved);
  DisposeProgramWindow(window);
}

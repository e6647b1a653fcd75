/*
 * Runs one turn of a dialog's loop: it takes an event, or uses the one already in g_event, and
 * turns it into an index and id for the caller. An item reports its own index and id, other
 * happenings put one HIT_ code in both, and zeros mean nothing to act on. Mouse presses go through
 * FindWindowPart to ContentClick, keys through KeyEvent to EditFieldKey, and g_dialogRouting
 * handles what belongs to the rest of the program. g_steppingDialog, g_currentPort and
 * g_lastHitItem are shared state, so the port is restored on the way out and the hit item must be
 * read before the next step.
 */
#include "toolbox/ui/dialog_event_step.h"

#include <cstring>
#include <string>

#include "platform/ui/message.h"
#include "platform/ui/text.h"
#include "platform/ui/window.h"
#include "toolbox/colors.h"
#include "toolbox/ui/dialog_routing.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/main_window_state.h"
#include "toolbox/ui/menus.h"
#include "toolbox/ui/port_drawing.h"
#include "toolbox/ui/port_font.h"
#include "toolbox/ui/port_geometry.h"
#include "toolbox/ui/scrolling_list.h"
#include "toolbox/ui/sounds.h"
#include "toolbox/ui/sprite_sheet.h"
#include "toolbox/key_codes.h"

// Cleared at the start of a step and set by a content click. For a list it may end up pointing to
// the cell instead of the list item.
DialogItem* g_lastHitItem = nullptr;

// Works because ContentClick leaves the list item, not the cell, in g_lastHitItem on a double
// click. A listId of 0 accepts any list.
bool ListDoubleClicked(std::int32_t id, std::int32_t listId) {
  if (id != HIT_LIST_DOUBLE_CLICK) return false;
  return listId == 0 || (g_lastHitItem != nullptr && g_lastHitItem->id == listId);
}
// Filled by Ctrl+C and read by Ctrl+V in whichever dialog is being stepped, so text can be carried
// from one dialog to another.
char g_editClipText[256] = {};

namespace {

constexpr int kKeyEnter = 3;
constexpr int kKeyBackspace = 8;
constexpr int kKeyTab = 9;
constexpr int kKeyReturn = 13;
constexpr int kKeyEscape = 27;

void Report(int* index, std::int32_t* id, int i, std::int32_t d) {
  *index = i;
  *id = d;
}

void ReportBoth(int* index, std::int32_t* id, int code) {
  Report(index, id, code, code);
}

// The scroll bars are windows with handles of their own; a press on one counts as a press on the
// main window.
bool IsMainWindow(pf::Window w) {
  if (!w) return false;
  if (g_mainWindow && w == g_mainWindow->window) return true;
  return w == g_horizontalScrollBar || w == g_verticalScrollBar;
}

void InvalInset(DialogItem* item) {
  ShortRect r = item->rect;
  GrowRect(&r, -1, -1);
  InvalidatePortRect(item->owner, &r);
}

// Click sounds give way to an asynchronous sound still playing. The refusal sound is played
// directly and skips this test.
void PlayItemSound(int sound) {
  if (sound != 0 && !g_asyncSoundPlaying) PlayResourceSound(sound);
}

bool IsDigit(int c) {
  return c >= '0' && c <= '9';
}

// A character that may be pasted into a text: what a key may type (no control codes, no NUL).
bool IsTypeable(int c) {
  return TypedCharacter(c, 0) != 0;
}

// Replaces the whole field; nothing is inserted at the edit position. All characters are checked
// before any is written, even those beyond maxLength, so "12a" is refused by a numeric field of
// length 2 and the old text stays.
void PasteInto(PortRecord* dialog, DialogItem* item) {
  std::size_t n = std::strlen(g_editClipText);
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(g_editClipText[i]);
    if (!IsTypeable(c) || (item->numericOnly && !IsDigit(c))) {
      PlayResourceSound(kSoundRefusal);
      return;
    }
  }
  if (n > item->maxLength) n = item->maxLength;
  std::memcpy(item->text, g_editClipText, n);
  item->text[n] = '\0';
  dialog->editPosition = std::uint8_t(n);
}

void ContentClick(PortRecord* dialog, int* index, std::int32_t* id) {
  PackedPoint local = g_event.where;
  GlobalToLocal(&local);
  // Remembered because EndEditFocus clears the field, and the list case below still needs it.
  DialogItem* formerFocus = dialog->focusedEditItem;
  EndEditFocus(dialog);

  DialogItem* item = nullptr;
  FindItemAtPoint(local, dialog, &item);
  // An equality test: Control together with another modifier is handled as an ordinary click.
  if (g_event.modifiers == MODIFIER_CONTROL) {
    ReportBoth(index, id, HIT_CONTROL_CLICK);
    g_lastHitItem = item;
    if (item && item->kind == ITEM_LIST && item->list) {
      int inBar = 0;
      DialogItem* cell = nullptr;
      ClickScrollingList(local, g_event.modifiers, item->list, &inBar, &cell);
      SetCurrentPort(dialog);
      if (inBar) {
        // Takes back the control-click code, so that using the scroll bar reports nothing.
        ReportBoth(index, id, 0);
      } else if (cell) {
        g_lastHitItem = cell;
      }
    }
    return;
  }
  if (!item) {
    ReportBoth(index, id, HIT_CLICK_OUTSIDE_ITEMS);
    return;
  }
  g_lastHitItem = item;
  switch (item->kind) {
    case ITEM_LIST: {
      if (!item->list) break;
      int inBar = 0;
      DialogItem* cell = nullptr;
      int twice = ClickScrollingList(local, g_event.modifiers, item->list, &inBar, &cell);
      SetCurrentPort(dialog);
      // A double click reports the list's index with a special id, a click on a cell reports
      // HIT_LIST_CHECK_CELL with the cell in g_lastHitItem, and any other click within the list
      // reports the list itself. Scrolling reports nothing.
      if (twice && !inBar) {
        Report(index, id, item->index, HIT_LIST_DOUBLE_CLICK);
      } else if (!inBar && PointInRect(local, item->list->rect)) {
        if (cell) {
          PlayItemSound(cell->clickSound);
          g_lastHitItem = cell;
          ReportBoth(index, id, HIT_LIST_CHECK_CELL);
        } else {
          Report(index, id, item->index, item->id);
        }
      }
      if (formerFocus) InvalItem(formerFocus);
      return;
    }
    // FindWindowPart recognises two of these kinds itself; the ALT kinds come through here as
    // content. Both ways report 1, 1.
    case ITEM_CLOSE_BOX:
    case ITEM_CLOSE_BOX_ALT:
    case ITEM_CLOSE_BOX_RIGHT:
    case ITEM_CLOSE_BOX_RIGHT_ALT:
      Report(index, id, 1, 1);
      return;
    case ITEM_TITLE_BAR:
    case ITEM_TITLE_BAR_ALT:
      ReportBoth(index, id, HIT_TITLE_DRAG);
      return;
    case ITEM_EDIT_TEXT:
      // Taking the focus reports nothing; the field's index and id are reported later, with each
      // key it gets.
      FocusEditItemByClick(dialog, item);
      return;
    case ITEM_HOT_AREA:
      Report(index, id, item->index, item->id);
      return;
    case ITEM_SWATCH:
      Report(index, id, item->index, item->id);
      PlayItemSound(kSoundClick);
      return;
    default:
      break;
  }
  // Such an item reports only if the button is released over it. The items after this test report
  // at once, on the press.
  if (item->tracksPress) {
    if (TrackItemPress(item)) Report(index, id, item->index, item->id);
    return;
  }
  if (item->kind != ITEM_PLAIN_AREA) ShowItemPressed(item);
  Report(index, id, item->index, item->id);
}

// Returns true when the map window must be redrawn after the port is restored.
bool MouseDown(PortRecord* dialog, int* index, std::int32_t* id, int menuFlag, PortRecord* saved) {
  PortRecord* window = nullptr;
  int part = FindWindowPart(0, &window);
  switch (part) {
    case PART_MENU_BAR:
      // Without menuFlag a menu choice is dropped while the dialog runs.
      if (menuFlag) {
        std::int32_t command = DecodeMenuCommand();
        if (command != 0) g_dialogRouting->DialogStepMenuCommand(command);
      }
      return false;
    case PART_DRAG:
      if (window == dialog) {
        ReportBoth(index, id, HIT_TITLE_DRAG);
        return false;
      }
      // The other window is dragged under the port that was current before the step, then the
      // dialog's port returns for the rest of it. Returning true has the map redrawn.
      SetCurrentPort(saved);
      g_dialogRouting->DialogStepDragWindow(window);
      SetCurrentPort(dialog);
      return true;
    case PART_CLOSE_BOX:
      if (window == dialog) {
        Report(index, id, 1, 1);
      } else {
        g_dialogRouting->DialogStepCloseWindow(window);
      }
      return false;
    case PART_CONTENT:
      // The order matters: the main window comes first, then a code from the routing, which wins
      // even over the dialog itself. What nobody claims goes to its own window procedure.
      if (window && window == g_mainWindow) {
        ReportBoth(index, id, HIT_CLICK_MAIN_WINDOW);
      } else if (int code = g_dialogRouting->DialogStepContentCode(window)) {
        ReportBoth(index, id, code);
      } else if (window == dialog) {
        ContentClick(dialog, index, id);
      } else {
        pf::DispatchMessage(g_event.windowMessage);
      }
      return false;
    default:
      return false;
  }
}

// Returns true when the map window must be redrawn after the port is restored.
bool UpdateEvent(PortRecord* dialog, int* index, std::int32_t* id) {
  // For an update event the message field holds the port to redraw, not a character.
  auto* window = reinterpret_cast<PortRecord*>(g_event.message);
  if (window && window == g_mainWindow) {
    ReportBoth(index, id, HIT_UPDATE_MAIN_WINDOW);
    return true;
  }
  int code = 0;
  if (window && window == dialog) {
    DrawMockDialog(dialog, 1);
    ReportBoth(index, id, HIT_UPDATE_DIALOG);
  } else if (g_dialogRouting->DialogStepUpdateWindow(window, &code)) {
    if (code != 0) ReportBoth(index, id, code);
  } else {
    pf::DispatchMessage(g_event.windowMessage);
  }
  return false;
}

void KeyEvent(PortRecord* dialog, int* index, std::int32_t* id) {
  int c = int(g_event.message & 0xFF);
  // The routing sees the key first, and a key it takes reaches neither the dialog nor its edit
  // field.
  if (g_dialogRouting->DialogStepKey(c)) return;
  bool control = (g_event.modifiers & MODIFIER_CONTROL) != 0;
  if (c == kKeyEscape || (control && (c == 'w' || c == 'W'))) {
    // Only the first item is examined, so a close box must head the item list to answer these
    // keys. Without one, Escape reports its own code and Ctrl+W does nothing.
    DialogItem* first = dialog->firstItem;
    if (first && IsCloseItemKind(first->kind)) {
      Report(index, id, 1, 1);
    } else if (c == kKeyEscape) {
      ReportBoth(index, id, HIT_ESCAPE);
    }
    return;
  }
  // Keys go to the field before the default button: the first Return only ends the editing, and a
  // second one reaches defaultItem below.
  if (dialog->focusedEditItem) {
    if (c == kKeyTab) {
      ReportBoth(index, id, HIT_TAB_IN_EDIT);
    } else {
      EditFieldKey(dialog, c, index, id);
    }
    return;
  }
  switch (c) {
    case kKeyTab:
      break;
    case kKeyReturn:
    case kKeyEnter:
      if (DialogItem* def = dialog->defaultItem) Report(index, id, def->index, def->id);
      break;
    case KEY_UP_ARROW:
      ReportBoth(index, id, HIT_UP_ARROW);
      break;
    case KEY_DOWN_ARROW:
      ReportBoth(index, id, HIT_DOWN_ARROW);
      break;
    default:
      ReportBoth(index, id, HIT_UNHANDLED_KEY);
      break;
  }
}

}  // namespace

void EndEditFocus(PortRecord* dialog) {
  if (!dialog || !dialog->focusedEditItem) return;
  // Must precede the clearing below, which drops the pointer to the field that needs redrawing.
  InvalItem(dialog->focusedEditItem);
  dialog->focusedEditItem = nullptr;
  dialog->editPosition = 0;
}

// From then on DialogEventStep does not report an idle code to this dialog; it goes on waiting for
// input.
void RestWhileMessageWaits(PortRecord* dialog) {
  if (dialog != nullptr) dialog->restsWhileMessageWaits = 1;
}

// Once player access is blocked, a fetching step of this dialog ends with HIT_NETWORK_MESSAGE and
// discards the event it took.
void MarkOrderWindow(PortRecord* dialog) {
  if (dialog != nullptr) dialog->givesOrders = 1;
}

bool SteppingOrderWindowBlocked() {
  const PortRecord* d = g_steppingDialog;
  return d != nullptr && d->givesOrders != 0 && g_dialogRouting->PlayerAccessBlocked();
}

bool SteppingDialogLetsMessageWait() {
  // A dialog put away without being disposed of runs no loop any more.
  const PortRecord* d = g_steppingDialog;
  // Either the dialog asked to rest, or it was told of the message and went on stepping. Between
  // the telling and the next step g_steppingDialog is null, so the answer is false.
  return d != nullptr && (d->restsWhileMessageWaits != 0 || d->idleCodeTold != 0) &&
         d->window != nullptr && pf::IsWindowVisible(d->window);
}

PortRecord* PortOfWindow(pf::Window w) {
  if (!w || !pf::IsWindow(w)) return nullptr;
  std::string cls = pf::GetWindowClassName(w);
  // System classes such as menus and message boxes have names starting with '#'. The window word
  // holds a port pointer only in the program's own windows, and reading it from others would give
  // a wild pointer.
  if (cls.empty() || cls[0] == '#' || cls == pf::kScrollBarClass) return nullptr;
  return reinterpret_cast<PortRecord*>(pf::GetWindowWord(w));
}

// With fetch zero the event already in g_event is handled, without idle work or waiting. index and
// id are set to zero first, also when dialog is null.
void DialogEventStep(int fetch, PortRecord* dialog, int* index, std::int32_t* id,
                     const Region* region, int menuFlag) {
  g_dialogRouting->DialogStepStarting();
  g_lastHitItem = nullptr;
  *index = 0;
  *id = 0;
  if (!dialog) return;
  PortRecord* saved = g_currentPort;
  SetCurrentPort(dialog);
  if (fetch) {
    g_steppingDialog = dialog;
    // The dialog its own loop runs is modal: nothing of the program covers it while it waits.
    pf::KeepModalInFront(dialog->window);
    int what = GetNextEvent(-1, &g_event, 5, region);
    // Runs after the fetch, so news arriving now is weighed against the event just taken.
    const int code = g_dialogRouting->DialogStepIdle();
    if (SteppingOrderWindowBlocked()) {
      // Nothing the player does reaches an order window once access is blocked, not even what
      // was fetched with the news: the window ends.
      ReportBoth(index, id, HIT_NETWORK_MESSAGE);
      g_steppingDialog = nullptr;
      SetCurrentPort(saved);
      return;
    }
    // Once the idle work reports nothing, the next code counts as new and is told without a rest
    // first.
    if (code == 0) dialog->idleCodeTold = 0;
    // A dialog that lets the message wait is never told of it again; one that ends at it ends
    // at the first step without input for it, so that no click or key it took is lost.
    const bool tell = code != 0 && dialog->restsWhileMessageWaits == 0;
    if (what != EVENT_NONE) {
      // The event taken is the dialog's whatever the idle work reports.
    } else if (EventAvailable(0, nullptr)) {
      // More is at hand (a key's character follows its key-down): the next step takes it.
      SetCurrentPort(saved);
      return;
    } else {
      // Nothing came: rest until something does (or the caller's time, asked with pf::WakeAt,
      // is due) instead of spinning through the dialog's loop. A dialog that went on after
      // being told rests before each telling after that, taking the player's input meanwhile.
      if (!tell || dialog->idleCodeTold != 0) pf::IdleWait();
      // With a code that stays non-zero and no input, the first step reports it at once and sets
      // idleCodeTold to 1; the second waits in IdleWait and then reports it again. A resting
      // dialog waits each time and gets zeros.
      if (tell) {
        dialog->idleCodeTold = 1;
        ReportBoth(index, id, code);
        // Told, the dialog is expected to end: until its next step shows that it goes on, the
        // loops that follow are not its own.
        g_steppingDialog = nullptr;
      }
      SetCurrentPort(saved);
      return;
    }
  }
  bool redrawMap = false;
  switch (g_event.what) {
    case EVENT_WHEEL_UP:
      ReportBoth(index, id, HIT_WHEEL_UP);
      break;
    case EVENT_WHEEL_DOWN:
      ReportBoth(index, id, HIT_WHEEL_DOWN);
      break;
    case EVENT_MOUSE_UP:
      ReportBoth(index, id, HIT_MOUSE_UP);
      break;
    case EVENT_MOUSE_LEFT_REGION:
      ReportBoth(index, id, HIT_MOUSE_LEFT_REGION);
      break;
    case EVENT_UPDATE:
      redrawMap = UpdateEvent(dialog, index, id);
      break;
    case EVENT_KEY_DOWN:
    case EVENT_AUTO_KEY:
      KeyEvent(dialog, index, id);
      break;
    case EVENT_MOUSE_DOWN:
      redrawMap = MouseDown(dialog, index, id, menuFlag, saved);
      break;
    default:
      break;
  }
  // The port goes back before the map is redrawn, since that drawing must not happen in the
  // dialog's port.
  SetCurrentPort(saved);
  if (redrawMap) g_dialogRouting->DialogStepRedrawMainWindow();
}

int FindWindowPart(int, PortRecord** out) {
  *out = nullptr;
  const pf::Message& m = g_event.windowMessage;
  // As in a Windows command message, a zero high word marks a menu choice; control notifications
  // have another value.
  if (m.kind == pf::kMsgCommand && pf::HighWord(m.wParam) == 0) return PART_MENU_BAR;
  if (m.kind != pf::kMsgLButtonDown && m.kind != pf::kMsgRButtonDown) {
    *out = PortOfWindow(m.window);
    return PART_NONE;
  }
  PortRecord* port = nullptr;
  if (IsMainWindow(m.window)) {
    port = g_mainWindow;
  } else if (PortRecord* own = g_dialogRouting->DialogStepWindowOfPress(m.window)) {
    port = own;
  } else {
    port = PortOfWindow(m.window);
  }
  *out = port;
  // The port may be null here, so callers must test it before use.
  if (!port || !port->window) return PART_CONTENT;
  // The point is relative to the window that got the press. It passes through screen coordinates
  // when that is not the port's window, then into the logical units in which item rectangles are
  // kept.
  pf::Point p = pf::PointOf(m.lParam);
  if (m.window != port->window)
    p = pf::ScreenToClient(port->window, pf::ClientToScreen(m.window, p));
  if (port->dc) p = pf::ToLogical(*port->dc, p);
  // The vertical part comes first: x 40, y 10 becomes v 10, h 40.
  PackedPoint local = {std::int16_t(p.y), std::int16_t(p.x)};
  bool onItem = false;
  for (DialogItem* item = port->firstItem; item; item = item->next) {
    if (!item->enabled || !PointInRect(local, item->rect)) continue;
    if (item->kind == ITEM_CLOSE_BOX || item->kind == ITEM_CLOSE_BOX_RIGHT) return PART_CLOSE_BOX;
    if (item->kind == ITEM_TITLE_BAR) return PART_DRAG;
    // The search goes on past an ordinary item, so a close box or title bar later in the list
    // still wins. The flag only keeps the drawn title from claiming a press on an item.
    onItem = true;
  }
  // A title the frame draws is held like a title-bar item: the window is dragged by it.
  if (!onItem && local.v >= 0 && local.v < kDialogTitleBand && DialogFrameShowsTitle(port))
    return PART_DRAG;
  return PART_CONTENT;
}

// Edit position 0 acts as if the whole text were selected. With "250" at position 0, typing 7
// gives "7" and position 1, then 5 gives "75"; Backspace at position 0 empties the field.
void EditFieldKey(PortRecord* dialog, int character, int* index, std::int32_t* id) {
  DialogItem* item = dialog ? dialog->focusedEditItem : nullptr;
  if (!item) return;
  Report(index, id, item->index, item->id);
  // Done before the key is examined, because copy, paste and Return leave early and rely on the
  // next update to redraw the field.
  InvalInset(item);
  int c = character & 0xFF;
  if (g_event.modifiers & MODIFIER_CONTROL) {
    if (c == 'c') {
      // A masked field never gives its secret away.
      if (!item->masked) std::strcpy(g_editClipText, item->text);
      return;
    }
    if (c == 'v') {
      PasteInto(dialog, item);
      return;
    }
  }
  if (c == kKeyReturn || c == kKeyEnter) {
    // Ends the editing but keeps the text; the caller learns of it from the index and id reported
    // above.
    dialog->editPosition = 0;
    dialog->focusedEditItem = nullptr;
    return;
  }
  std::size_t length = std::strlen(item->text);
  if (c == kKeyBackspace) {
    if (dialog->editPosition == 0) {
      item->text[0] = '\0';
    } else if (length != 0) {
      // With "250" at position 3 the position becomes 2 and the terminator lands there, leaving
      // "25".
      --dialog->editPosition;
      if (dialog->editPosition < length) item->text[dialog->editPosition] = '\0';
    }
  } else if (TypedCharacter(c, g_event.modifiers) != 0 && (!item->numericOnly || IsDigit(c))) {
    // A key without a character and a chord other than the field's own type nothing.
    if (dialog->editPosition == 0 && length != 0) {
      item->text[0] = '\0';
      length = 0;
    }
    // maxLength is the field's own limit, 255 that of the buffer with its terminator. The
    // character goes at the end of the text, whatever the position.
    if (length < item->maxLength && length < 255) {
      item->text[length] = char(c);
      item->text[length + 1] = '\0';
      if (dialog->editPosition < 255) ++dialog->editPosition;
    } else {
      PlayResourceSound(kSoundRefusal);
      return;
    }
  } else {
    return;
  }
  // Drawn at once so typing shows without waiting for an update event.
  PortRecord* saved = g_currentPort;
  SetCurrentPort(dialog);
  DrawDialogItem(dialog, item);
  SetCurrentPort(saved);
}

void ShowItemPressed(DialogItem* item) {
  if (!item || !item->owner) return;
  PortRecord* dialog = item->owner;
  PortRecord* saved = g_currentPort;
  SetCurrentPort(dialog);
  const ShortRect& r = item->rect;
  if (item->kind == ITEM_PUSH_BUTTON || item->kind == ITEM_FLAT_BUTTON) {
    pf::DrawContext& dc = *dialog->dc;
    pf::FillRect(dc, ToPfRect(r), g_grayC0);
    pf::FrameRect(dc, ToPfRect(r), g_gray11);
    pf::FrameRect(dc, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, g_gray33);
    pf::FrameRect(dc, {r.left + 2, r.top + 2, r.right - 2, r.bottom - 2}, g_gray55);
    // SetPortFont changes the dialog's current font, so the three values are kept and put back for
    // later drawing.
    int fontId = dialog->fontId, fontSize = dialog->fontSize, fontStyle = dialog->fontStyle;
    SetPortFont(3, item->fontSize ? item->fontSize : 10, item->fontStyle);
    DrawCenteredLine(item->text,
                     {std::int16_t(r.top + 4), std::int16_t(r.left + 3), std::int16_t(r.bottom - 3),
                      std::int16_t(r.right - 3)},
                     g_black);
    SetPortFont(fontId, fontSize, fontStyle);
  } else {
    // Slot 2 is the pressed picture for value 0, slot 3 for any other value. An all-zero slot
    // means there is none, and nothing is drawn.
    const ShortRect& slot = item->slots[2 + (item->value ? 1 : 0)];
    if (!IsZeroRect(slot)) BlitSheetCell(dialog, slot, r);
  }
  // The pressed look is temporary: the next update draws the item in its normal state again.
  InvalItem(item);
  SetCurrentPort(saved);
  PlayItemSound(item->clickSound);
}

int TrackItemPress(DialogItem* item) {
  if (!item || !item->owner) return 0;
  PortRecord* dialog = item->owner;
  PortRecord* saved = g_currentPort;
  SetCurrentPort(dialog);
  ShowItemPressed(item);
  // The press began on the item, which has just been drawn pressed.
  bool inside = true;
  int held;
  while ((held = HeldButtonStep()) == HELD_DOWN) {
    PackedPoint p;
    GetMouse(&p);
    const bool now = PointInRect(p, item->rect) != 0;
    // Redraws only when the pointer crosses the edge. Coming back in goes through ShowItemPressed
    // and so plays the click sound again.
    if (now != inside) {
      inside = now;
      if (inside) {
        ShowItemPressed(item);
      } else {
        DrawMockDialog(dialog, 0);
      }
    }
    // Rest until the mouse moves or is released.
    pf::WaitForInput();
  }
  PackedPoint p;
  // Read afresh because the pointer may have moved since the last pass of the loop, and the place
  // of release decides.
  GetMouse(&p);
  // A press the program's own loop cuts short is no click: the button comes back raised.
  int released = held == HELD_RELEASED && PointInRect(p, item->rect) ? 1 : 0;
  SetCurrentPort(saved);
  return released;
}

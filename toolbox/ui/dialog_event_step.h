// The dialog event step: one event for a program-drawn modal dialog, reported as an item or a
// pseudo-hit code, while the rest of the program is kept alive. Also edit-field keys, the edit
// focus, the window part of a mouse-down and the press feedback of buttons.
// What the step does with the program's other windows, menus and network is the program's own
// (toolbox/ui/dialog_routing.h).
#pragma once
#include <cstdint>

#include "toolbox/ui/dialog_items.h"
#include "toolbox/geometry.h"
#include "toolbox/ui/ports.h"

#include "platform/region.h"
#include "platform/ui/window.h"
#include "toolbox/geometry.h"

// Pseudo-hit codes of DialogEventStep.
enum : int {
  HIT_UPDATE_MAIN_WINDOW = -900,
  HIT_UPDATE_DIALOG = -902,
  HIT_CLICK_MAIN_WINDOW = -903,
  HIT_UNHANDLED_KEY = -904,
  HIT_MOUSE_LEFT_REGION = -906,
  HIT_CLICK_OUTSIDE_ITEMS = -907,
  HIT_MOUSE_UP = -908,
  HIT_UPDATE_DEPLOYMENT_WINDOW = -909,
  HIT_CLICK_DEPLOYMENT_WINDOW = -910,
  HIT_TITLE_DRAG = -911,
  HIT_LIST_DOUBLE_CLICK = -912,
  HIT_TAB_IN_EDIT = -913,
  HIT_WHEEL_UP = -914,
  HIT_WHEEL_DOWN = -915,
  HIT_CONTROL_CLICK = -916,
  HIT_ESCAPE = -917,
  HIT_UP_ARROW = -918,
  HIT_DOWN_ARROW = -919,
  HIT_LIST_CHECK_CELL = -920,
  HIT_NETWORK_MESSAGE = -1000,
};

// Window parts of FindWindowPart.
enum : int {
  PART_NONE = 0,
  PART_MENU_BAR = 1,
  PART_SYSTEM = 2,
  PART_CONTENT = 3,
  PART_DRAG = 4,
  PART_CLOSE_BOX = 6,
};

// The item (or list check cell) hit by the last click; cleared at every step.
extern DialogItem* g_lastHitItem;
// Whether the step reported a double click on a row of a list: the code comes in the step's id
// output (its index output names the list item), so every dialog reads it from there (or from a
// code taken as the id when that is not 0). With a list id, only a double click in that list.
bool ListDoubleClicked(std::int32_t id, std::int32_t listId = 0);
// The clipboard of edit items (Ctrl+C and Ctrl+V).
extern char g_editClipText[256];

// Handles one event for the dialog (fetched when fetch is set, else the one in g_event) and
// reports an item's index and id or a pseudo-hit code in both; 0 when nothing happened.
// region: a mouse move out of it reports HIT_MOUSE_LEFT_REGION. menuFlag: menu commands are
// dispatched (else ignored).
void DialogEventStep(int fetch, PortRecord* dialog, int* index, std::int32_t* id,
                     const Region* region, int menuFlag);
// The dialog rests while a message for the program's loop waits (a network message that it
// must leave stored for after the dialog): the step never reports it to the dialog, and the
// loops its input starts (a held button, a list's thumb, a drag, a menu) go on meanwhile.
void RestWhileMessageWaits(PortRecord* dialog);
// Marks a dialog that gives orders: while the program blocks the player's access
// (DialogRouting::PlayerAccessBlocked) its step reports HIT_NETWORK_MESSAGE at once and hands it
// no input, so that it ends as cancelled, and every loop its input started ends too.
void MarkOrderWindow(PortRecord* dialog);
// Whether the dialog that stepped last gives orders while the player's access is blocked.
bool SteppingOrderWindowBlocked();
// Whether the dialog that stepped last lets the message wait: a dialog marked so, or one that
// went on after the step told it of the message.
bool SteppingDialogLetsMessageWait();
// The record behind a window of the program, or null for the platform's own windows.
PortRecord* PortOfWindow(pf::Window w);
// The window part of g_event's window message and the window's record.
int FindWindowPart(int ignored, PortRecord** out);
void FocusDialogItem(PortRecord* dialog, std::int32_t id, int index);
// No edit item keeps the focus; the one that had it is drawn again.
void EndEditFocus(PortRecord* dialog);
void FocusEditItemByClick(PortRecord* dialog, DialogItem* item);
// Back in the dialog after an alert about a field's value (the alert took the keys, a click on OK
// or Return ended the field's focus): the field shows the text given (keeps its own for null),
// takes the keys again and the dialog is drawn. Every dialog that refuses a typed value goes on
// through here, so that the next value typed goes into the field without a click.
void ReturnToField(PortRecord* dialog, std::int32_t id, const char* text);
// Moves the focus to the next enabled edit item (needs two or more).
void CycleEditFocus(PortRecord* dialog);
// A key for the focused edit item.
void EditFieldKey(PortRecord* dialog, int character, int* index, std::int32_t* id);
void ShowItemPressed(DialogItem* item);
// 1 when the left button is released over the item.
int TrackItemPress(DialogItem* item);

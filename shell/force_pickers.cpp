// The small modal dialogs that ask the player for one force, several forces, Blue or Red, or
// Allied or OPFOR.
#include "gamedata/game_globals.h"
#include "gamedata/units.h"
#include "orders/ordering_force.h"
#include "platform/ui/window.h"
#include "setup/seat.h"
#include "shell/dialog_utilities.h"
#include "shell/map_window.h"
#include "shell/menu_states.h"
#include "toolbox/colors.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/standard_dialogs.h"

namespace {

// Results and mask bits come from an id minus the first id of its run, so the force ids 201 to 208
// must stay consecutive and in force order.
constexpr int kFirstForceButton = 201;
constexpr int kAllButton = 209;
constexpr int kFirstSideButton = 211;

ShortRect Rect(int left, int top, int right, int bottom) {
  ShortRect r;
  MakeRect(&r, left, top, right, bottom);
  return r;
}

void Label(PortRecord* d, const char* text, int h, int v, int size) {
  AddDialogItem(d, 0, nullptr, text, h, v, 1, g_lightYellow, ITEM_LABEL, 0, 0, size);
}

void LabelById(PortRecord* d, int id, int h, int v, int size) {
  char text[256] = {};
  LoadText(text, id, 0);
  Label(d, text, h, v, size);
}

// A check button 18 x 14 with its label beside it.
void AddCheckButton(PortRecord* d, int id, const char* label, int left, int top, int value) {
  const ShortRect r = Rect(left, top, left + 18, top + 14);
  // All five cells measure 18 x 14; only the first moves with the button, the other four are the
  // same for every check button.
  const ShortRect cells[5] = {r, Rect(344, 225, 362, 239), Rect(325, 238, 343, 252),
                              Rect(325, 225, 343, 239), Rect(344, 238, 362, 252)};
  AddDialogItem(d, 5, cells, label, r.right + 5, r.bottom - 3, 1, std::uint32_t(value),
                ITEM_PICTURE_TEXT_BUTTON, id, 0, 10);
}

// The eight colour buttons in two rows of four.
void AddForceButtons(PortRecord* d) {
  static constexpr int kColumns[4] = {15, 80, 145, 210};
  for (int force = 1; force <= 8; ++force) {
    char name[256] = {};
    ForceColourName(name, force);
    const int slot = force - 1;
    // Force 6 has slot 5, so it gets id 206 in the second column (80) of the lower row (78).
    AddCheckButton(d, kFirstForceButton + slot, name, kColumns[slot % 4], slot < 4 ? 44 : 78, 0);
  }
}

PortRecord* OpenPicker(int width, int height) {
  PortRecord* d = NewMockDialog(DIALOG_BORDERED, width, height, "", nullptr);
  if (d == nullptr) return nullptr;
  SetCurrentPort(d);
  return d;
}

void ShowPicker(PortRecord* d) {
  DialogShowHook(0);
  ShowWindowNoActivate(d);
  DialogShowHook(-1);
  DrawMockDialog(d, 0);
}

// A network message ends a picker just as Escape does, and the caller cannot tell which it was.
bool Cancels(int index) {
  return index == HIT_ESCAPE || index == HIT_NETWORK_MESSAGE;
}

// Runs the picker until one of `count` buttons from `firstId` is pressed (1 for the first) or
// Escape or a network message ends it (0).
int WaitForButton(PortRecord* d, int firstId, int count) {
  for (;;) {
    // Both are cleared on each pass, so an earlier press cannot be counted again.
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, d, &index, &id, nullptr, 0);
    if (Cancels(index)) return 0;
    // With firstId 201 and count 8, id 203 gives 3; other ids keep the loop waiting.
    if (id >= firstId && id < firstId + count) return id - firstId + 1;
  }
}

void ClosePicker(PortRecord* d, PortRecord* saved) {
  // The port is switched before the dialog is disposed, and to null if the saved port is the
  // dialog itself, so the current port never points at a disposed window. The caller's holdMenus
  // outlives this call, so the menu update below runs while that hold still exists.
  SetCurrentPort(saved == d ? nullptr : saved);
  DisposeProgramWindow(d);
  UpdateMenusForState();
  RedrawMapWindow();
}

// Two picture buttons with a name under each: 1 or 2 for the one pressed, 0 for Escape.
int PickOfTwo(int width, int labelId, const char* first, const char* second, int nameSize) {
  // Saved first, because OpenPicker makes the new dialog the current port.
  PortRecord* saved = g_currentPort;
  PortRecord* d = OpenPicker(width, 90);
  if (d == nullptr) return 0;
  // Taken only once the dialog exists, so a failed open returns without touching the menus.
  MenusHeldGreyed holdMenus;
  LabelById(d, labelId, 21, 30, 12);
  Label(d, first, 50, 57, nameSize);
  Label(d, second, 120, 57, nameSize);
  for (int k = 0; k < 2; ++k) {
    const ShortRect cells[3] = {Rect(27 + 70 * k, 44, 44 + 70 * k, 61), Rect(381, 225, 398, 242),
                                Rect(381, 241, 398, 258)};
    AddDialogItem(d, 3, cells, "", 0, 0, 1, 0, ITEM_PICTURE_BUTTON, kFirstSideButton + k, 0, 10);
  }
  ShowPicker(d);
  const int result = WaitForButton(d, kFirstSideButton, 2);
  ClosePicker(d, saved);
  return result;
}

}  // namespace

// The result doubles as a force number, 1 or 2, which lets ChooseToolForce return it unchanged.
int PickBlueOrRed() {
  char blue[256] = {};
  char red[256] = {};
  ForceColourName(blue, 1);
  ForceColourName(red, 2);
  return PickOfTwo(174, 19057, blue, red, 10);
}

int PickAlliedOrOpfor() {
  char allied[256] = {};
  char opfor[256] = {};
  LoadText(allied, 19073, 0);
  LoadText(opfor, 6006, 0);
  return PickOfTwo(250, 19020, allied, opfor, 12);
}

// The mask is cleared before the dialog opens, so a cancel, a failed open and OK with nothing
// checked all leave 0.
void PickForces(std::int32_t* mask) {
  *mask = 0;
  PortRecord* saved = g_currentPort;
  PortRecord* d = OpenPicker(290, 140);
  if (d == nullptr) return;
  MenusHeldGreyed holdMenus;
  d->defaultItem = AddOkButton(d, 230, 110, 280, 130);
  AddCancelButton(d, 160, 110, 220, 130);
  LabelById(d, 5506, 15, 30, 12);
  AddForceButtons(d);
  char all[256] = {};
  LoadText(all, 7585, 0);
  AddCheckButton(d, kAllButton, all, 15, 112, 0);
  ShowPicker(d);
  bool ok = false;
  for (;;) {
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, d, &index, &id, nullptr, 0);
    if (Cancels(index) || id == 2) break;
    if (id == 1) {
      ok = true;
      break;
    }
    if (id >= kFirstForceButton && id < kFirstForceButton + 8) {
      ToggleDialogItem(d, id);
    } else if (id == kAllButton) {
      ToggleDialogItem(d, kAllButton);
      // Read after the toggle, so the eight forces take the new state of the All button. Toggling
      // one force later does not change All, which never enters the mask itself.
      const int value = GetItemValue(d, kAllButton, 0);
      for (int k = 0; k < 8; ++k) SetItemValue(d, kFirstForceButton + k, 0, value);
    } else {
      // Nothing changed, so the redraw below is skipped.
      continue;
    }
    DrawMockDialog(d, 0);
  }
  // The values must be read before ClosePicker disposes the dialog; forces 1 and 3 checked give 1
  // + 4 = 5.
  if (ok) {
    for (int k = 0; k < 8; ++k) {
      if (GetItemValue(d, kFirstForceButton + k, 0) != 0) *mask |= std::int32_t(1) << k;
    }
  }
  ClosePicker(d, saved);
}

// There is no OK button: the first force pressed ends the dialog and is the result.
int PickForce() {
  PortRecord* saved = g_currentPort;
  PortRecord* d = OpenPicker(290, 130);
  if (d == nullptr) return 0;
  MenusHeldGreyed holdMenus;
  LabelById(d, 5505, 15, 30, 12);
  AddForceButtons(d);
  ShowPicker(d);
  const int force = WaitForButton(d, kFirstForceButton, 8);
  ClosePicker(d, saved);
  return force;
}

int ChooseToolForce() {
  // Tested before the mode, so solitaire also returns 0 without asking when no force is ordering.
  // A cancelled pick gives 0 as well.
  if (g_orderingForce < 1 || g_orderingForce >= FORCE_SLOTS) return 0;
  if ((g_gameMode & MODE_SOLITAIRE) != 0) return PickBlueOrRed();
  return g_orderingForce;
}

/*
 * Sets the engagement range of units from a small modal dialog that takes a number of metres, Zero
 * or Maximum. With units selected, one answer goes to the force's selected units that are on the
 * map; with none selected, the player first clicks a unit, which must pass MayOrder(). The dialog
 * changes no unit itself: it returns a result code and two out values, and the command hands those
 * to SetUnitEngagementRange() unless the result is a cancel.
 */
#include "orders/ui/engagement_range_dialog.h"

#include <cstdint>
#include <cstdio>

#include "gamedata/game_globals.h"
#include "gamedata/map_scale.h"
#include "gamedata/units.h"
#include "orders/ui/orders_menu_commands.h"
#include "orders/ui/pick_map_unit.h"
#include "orders/support_rules.h"
#include "orders/unit_orders.h"
#include "platform/ui/window.h"
#include "shell/alerts.h"
#include "shell/cursors.h"
#include "shell/map_window.h"
#include "shell/menu_states.h"
#include "shell/message_lines.h"
#include "shell/unit_selection.h"
#include "toolbox/colors.h"
#include "toolbox/geometry.h"
#include "toolbox/sound_ids.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/ports.h"
#include "toolbox/ui/sounds.h"
#include "toolbox/ui/standard_dialogs.h"

namespace {

constexpr int kWidth = 250, kHeight = 102;
constexpr int kMetresBox = 103, kZero = 104, kMaximum = 105;

// Takes the sides as left, top, right, bottom, while ShortRect stores top first: R(12, 37, 62, 52)
// gives {37, 12, 52, 62}.
ShortRect R(int left, int top, int right, int bottom) {
  return ShortRect{std::int16_t(top), std::int16_t(left), std::int16_t(bottom),
                   std::int16_t(right)};
}

bool OnMap(const UnitRecord* u) {
  return u->state == UNIT_ON_MAP || u->state == UNIT_FIXED_POSITION;
}

// The force must already be checked, because it indexes g_forces directly.
UnitRecord* FirstSelected(int force) {
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next)
    if ((u->flags1 & FLAGS1_SELECTED) != 0) return u;
  return nullptr;
}

void AddButton(PortRecord* d, int id, const char* text, const ShortRect& r) {
  const ShortRect rects[3] = {r, ShortRect{}, ShortRect{}};
  AddDialogItem(d, 3, rects, text, 0, 0, 1, 0, ITEM_PUSH_BUTTON, id, 0, 10);
}

// A unit the picking player may give a range: his own force's, and in a network game his own
// unless this seat is the umpire's.
bool MayOrder(const UnitRecord* u, int force) {
  if (u->typeId <= LAST_MARKER_KIND || u->force != force) return false;
  return SeatCommandsPin(u->pin);
}

}  // namespace

int EngagementRangeDialog(int force, UnitRecord* unit, int* metres, int* useMaximum) {
  *metres = 0;
  *useMaximum = 0;
  UnitRecord* shown = unit;
  if (shown == nullptr && force >= 1 && force < FORCE_SLOTS) shown = FirstSelected(force);
  // The unit keeps its range squared, so it is turned back into metres for the box. With no unit
  // to show, the box starts at 0.
  const int first = shown != nullptr ? int(SquaredToMeters(shown->engagementRange)) : 0;
  PortRecord* saved = g_currentPort;
  PortRecord* d = NewMockDialog(DIALOG_BORDERED, kWidth, kHeight, "", nullptr);
  MarkOrderWindow(d);
  if (d == nullptr) return ENGAGEMENT_RANGE_CANCEL;
  SetCurrentPort(d);
  // The loop below relies on OK reporting id 1 and Cancel id 2.
  d->defaultItem = AddOkButton(d, 173, 39, 231, 59);
  AddCancelButton(d, 173, 70, 231, 90);
  ShortRect none = R(0, 0, 0, 0);
  AddDialogItem(d, 1, &none, "Set Engagement Range...", 9, 19, 1, g_lightYellow, ITEM_LABEL, 0, 1,
                12);
  char text[16];
  std::snprintf(text, sizeof text, "%d", first);
  ShortRect box = R(12, 37, 62, 52);
  DialogItem* edit = AddDialogItem(d, 1, &box, text, 0, 0, 1, g_black, ITEM_EDIT_TEXT, kMetresBox,
                                   1, 10);
  if (edit != nullptr) {
    edit->numericOnly = 1;
    // Six digits still let in numbers such as 123456, so the limit is tested when OK is pressed.
    edit->maxLength = 6;
  }
  AddDialogItem(d, 1, &none, "meters", 67, 49, 1, g_lightYellow, ITEM_LABEL, 0, 0, 10);
  AddButton(d, kZero, "Zero", R(12, 70, 72, 90));
  AddButton(d, kMaximum, "Maximum", R(77, 70, 137, 90));
  FocusDialogItem(d, kMetresBox, 0);
  DialogShowHook(0);
  ShowWindowNoActivate(d);
  DialogShowHook(-1);
  DrawMockDialog(d, 0);
  int result = 0;
  while (result == 0) {
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, d, &index, &id, nullptr, 0);
    // A network message ends the dialog just as Cancel does, so no range changes.
    if (index == HIT_NETWORK_MESSAGE || id == 2) {
      result = ENGAGEMENT_RANGE_CANCEL;
    } else if (id == 1) {
      // A number out of range leaves result at 0: after the alert the loop goes on and the dialog
      // stays open for a correction.
      const std::int32_t value = GetItemNumber(d, kMetresBox, 0);
      if (value >= 0 && value <= MAX_ENGAGEMENT_RANGE_M) {
        *metres = int(value);
        // Typing 2500 returns SET with 2500 metres. Typing 0 returns ZERO with 0 metres, the same
        // answer as the Zero button, which leaves *metres as it was cleared at the start.
        result = value == 0 ? ENGAGEMENT_RANGE_ZERO : ENGAGEMENT_RANGE_SET;
      } else {
        ShowAlert(0, 0, 0, 0, kSoundRefusal, 0, 0, "Must be in the range 0 to 10000.");
      }
    } else if (id == kZero) {
      result = ENGAGEMENT_RANGE_ZERO;
    } else if (id == kMaximum) {
      *useMaximum = 1;
      result = ENGAGEMENT_RANGE_MAXIMUM;
    }
  }
  // The dialog is disposed of next, so it must not be left as the current port.
  SetCurrentPort(saved == d ? nullptr : saved);
  DisposeProgramWindow(d);
  RedrawMapWindow();
  return result;
}

void SetEngagementRangeCommand(int force) {
  if (force < 1 || force >= FORCE_SLOTS) return;
  // Held for the whole command, the map pick as well as the dialog, until the function returns.
  MenusHeldGreyed holdMenus;
  int metres = 0, useMaximum = 0;
  if (g_selectionCount > 0) {
    // No unit is passed, so the box shows the range of the force's first selected unit.
    if (EngagementRangeDialog(force, nullptr, &metres, &useMaximum) == ENGAGEMENT_RANGE_CANCEL) {
      DeselectAllUnits();
    } else {
      SetCursorShape(CURSOR_WAIT);
      // Selected units that are not on the map keep their old range.
      for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next)
        if ((u->flags1 & FLAGS1_SELECTED) != 0 && OnMap(u))
          SetUnitEngagementRange(u, useMaximum, metres);
      // The selection is dropped after a change as well as after a cancel, so the next use of the
      // command needs a new selection or a click.
      DeselectAllUnits();
      InitCursor();
      PlayResourceSound(kSoundAlert);
    }
  } else {
    SetMessageLines(1, 0, 0, 0, 0, " Click on unit to set engagement range", "");
    int cancelled = 0;
    UnitRecord* u = PickMapUnit(nullptr, 0, &cancelled);
    ClearMessageLines();
    // A click that finds no unit, or one the player may not order, ends the command without a
    // dialog or an alert.
    if (u != nullptr && MayOrder(u, force)) {
      if (EngagementRangeDialog(force, u, &metres, &useMaximum) == ENGAGEMENT_RANGE_CANCEL)
        DeselectAllUnits();
      else
        SetUnitEngagementRange(u, useMaximum, metres);
    }
  }
  UpdateMenusForState();
}

/*
 * Runs two modal windows for laying mines: one defines a whole minefield record, the other only
 * picks a self-destruction time. Both are assembled from the small item builders, shown, and
 * driven by an event loop until OK or a cancelling event; both return 1 for cancelled and 0 for
 * accepted. The item ids tie the parts together, since the loop, the limit check and the final
 * read find fields and radios by the numbers given when they were built.
 */
#include "combat/ui/minefield_windows.h"

#include <cstdio>
#include <cstring>

#include "combat/minefields.h"
#include "gamedata/support_records.h"
#include "network/ui/number_range_error.h"
#include "setup/seat.h"
#include "setup/ui/known_to_boxes.h"
#include "shell/menu_dispatch.h"
#include "shell/menu_states.h"
#include "toolbox/colors.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/standard_dialogs.h"

namespace {

// The 18 x 14 radio pictures of the sprite sheet: off, pressed off, on, pressed on.
constexpr ShortRect kRadioCells[4] = {
    {225, 344, 239, 362}, {238, 325, 252, 343}, {225, 325, 239, 343}, {238, 344, 252, 362}};

// An edit field by its item id, with the largest number accepted in it.
struct NumberField {
  int id;
  int limit;
};

// Percentages are bytes of the record, hours and metres its 16-bit words.
constexpr NumberField kDefinitionFields[] = {{201, 100}, {202, 100}, {203, 32767}, {216, 360}};

ShortRect Rect(int left, int top, int right, int bottom) {
  ShortRect r;
  MakeRect(&r, left, top, right, bottom);
  return r;
}

void Label(PortRecord* d, int left, int top, int right, const char* text) {
  const ShortRect r = Rect(left, top, right, top + 16);
  AddDialogItem(d, 1, &r, text, 0, 0, 1, g_lightYellow, ITEM_STATIC_TEXT, 0, 1, 10);
}

void NumberBox(PortRecord* d, int id, int left, int top, int value) {
  const ShortRect r = Rect(left, top, left + 50, top + 18);
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  DialogItem* item = AddDialogItem(d, 1, &r, text, 0, 0, 1, 0, ITEM_EDIT_TEXT, id, 0, 10);
  if (item != nullptr) {
    item->numericOnly = 1;
    // Five digits are enough for the largest limit, 32767; a number such as 99999 still fits and
    // is left to FieldsWithinLimits.
    item->maxLength = 5;
  }
}

void Radio(PortRecord* d, int id, int left, int top, const char* text, int on) {
  // The first rectangle is the place in the window, the next four are the pictures on the sheet.
  ShortRect rects[5];
  rects[0] = Rect(left, top, left + 18, top + 14);
  for (int i = 0; i < 4; ++i) rects[i + 1] = kRadioCells[i];
  DialogItem* item =
      AddDialogItem(d, 5, rects, text, 0, 0, 1, uint32_t(on), ITEM_PICTURE_TEXT_BUTTON, id, 1, 10);
  if (item != nullptr) {
    item->textColor = g_lightYellow;
    item->textPos = {int16_t(rects[0].bottom - 3), int16_t(rects[0].right + 5)};
  }
}

// Switches the chosen id on and the rest of the range off, so the group holds one choice as long
// as the chosen id lies in the range.
void ChooseRadio(PortRecord* d, int first, int last, int chosen) {
  for (int id = first; id <= last; ++id) {
    SetItemValue(d, id, 0, id == chosen ? 1 : 0);
    if (DialogItem* item = FindDialogItem(d, id)) DrawDialogItem(d, item);
  }
}

// The title band with its close box as the dialog's first item.
PortRecord* NewWindow(int width, int height, const char* title) {
  PortRecord* d = NewMockDialog(DIALOG_TITLED, width, height, "", nullptr);
  if (d == nullptr) return nullptr;
  const ShortRect box = Rect(1, 1, 16, 16);
  // Added before the other items because Cancels knows the close box by index 1.
  AddDialogItem(d, 1, &box, "", 0, 0, 1, 0, ITEM_CLOSE_BOX, 0, 0, 10);
  const ShortRect band = Rect(0, 0, width, kDialogTitleBand);
  AddDialogItem(d, 1, &band, title, 0, 0, 1, 0, ITEM_TITLE_BAR, 0, 0, 10);
  return d;
}

void Show(PortRecord* d) {
  DialogShowHook(0);
  ShowWindowNoActivate(d);
  DialogShowHook(-1);
  DrawMockDialog(d, 0);
}

void Close(PortRecord* d, PortRecord* saved) {
  DisposeProgramWindow(d);
  // A saved port equal to the window just disposed must not be set again.
  SetCurrentPort(saved == d ? nullptr : saved);
}

bool Cancels(int index, std::int32_t id) {
  // The close box is the first item; OK reports id 1 from a later index.
  return index == 1 || id == 2 || index == HIT_NETWORK_MESSAGE || index == HIT_ESCAPE;
}

// Reads the leading digits and stops at the first other character: an empty field gives 0 and 12a
// gives 12.
int FieldNumber(PortRecord* d, int id) {
  char text[256] = {};
  GetItemText(d, id, 0, text);
  long value = 0;
  for (const char* c = text; *c >= '0' && *c <= '9'; ++c) {
    value = value * 10 + (*c - '0');
    // Stops long before the value can overflow, yet above each limit in the table: 99999999 reads
    // as 9999999 and is still refused.
    if (value > 1000000) break;
  }
  return int(value);
}

// A field above its limit: the alert, no edit focus, and the limit in the field. False when a
// field had to be mended.
bool FieldsWithinLimits(PortRecord* d) {
  // Mends one field per call; a second one over its limit is found on a later pass of the event
  // loop.
  for (const NumberField& f : kDefinitionFields) {
    if (FieldNumber(d, f.id) <= f.limit) continue;
    ShowNumberRangeError(0, f.limit);
    d->focusedEditItem = nullptr;
    SetItemNumber(d, f.id, 0, f.limit);
    DrawMockDialog(d, 0);
    return false;
  }
  return true;
}

}  // namespace

int MinefieldDefinitionDialog(int owner, MinefieldRecord* definition) {
  char title[256] = "Minefield Definition ";
  char colour[64] = {};
  ForceColourName(colour, owner);
  // The size given leaves one byte for the terminator, which strncat adds beyond its count.
  std::strncat(title, colour, sizeof title - std::strlen(title) - 1);
  PortRecord* saved = g_currentPort;
  PortRecord* d = NewWindow(360, 270, title);
  // No window counts as cancelled, and the caller's record is left alone.
  if (d == nullptr) return 1;
  SetCurrentPort(d);
  Label(d, 10, 26, 350, "Probability of mine encounter per 10 meters of movement:");
  NumberBox(d, 201, 10, 46, 50);
  Label(d, 66, 48, 200, "% vs Personnel");
  NumberBox(d, 202, 180, 46, 50);
  Label(d, 236, 48, 350, "% vs Vehicles");
  Label(d, 10, 74, 90, "Visibility:");
  NumberBox(d, 203, 90, 72, 0);
  Label(d, 146, 74, 200, "Meters");
  Label(d, 10, 100, 170, "Self-destruction interval:");
  NumberBox(d, 216, 170, 98, 0);
  Label(d, 226, 100, 290, "Hours");
  Label(d, 10, 126, 90, "Details:");
  Radio(d, 204, 90, 127, "Buried", 1);
  Radio(d, 205, 170, 127, "Surface Laid", 0);
  Radio(d, 206, 270, 127, "Scatterable", 0);
  AddKnownToBoxes(d, owner, 150);
  d->defaultItem = AddOkButton(d, 290, 240, 350, 260);
  AddCancelButton(d, 220, 240, 280, 260);
  FocusDialogItem(d, 201, 0);
  MenusHeldGreyed holdMenus;  // greyed until the window is gone, alerts inside included
  Show(d);
  // Only OK clears this, so the other ways out of the loop count as a cancel.
  int cancelled = 1;
  for (;;) {
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, d, &index, &id, nullptr, 0);
    if (Cancels(index, id)) break;
    if (index == HIT_TITLE_DRAG) {
      HandleWindowDrag(d);
      DrawMockDialog(d, 0);
      continue;
    }
    if (index == HIT_TAB_IN_EDIT) CycleEditFocus(d);
    // Comes before the test for OK: a number over its limit keeps the window open with the limit
    // filled in, and the player has to press OK again.
    if (!FieldsWithinLimits(d)) continue;
    if (id >= 204 && id <= 206) ChooseRadio(d, 204, 206, id);
    if (id >= KNOWN_TO_FIRST_BOX && id < KNOWN_TO_FIRST_BOX + 8) ToggleKnownToBox(d, id);
    if (id == 1 && index != 1) {
      cancelled = 0;
      break;
    }
  }
  if (cancelled == 0 && definition != nullptr) {
    *definition = MinefieldRecord{};
    // Buried needs no test of its own: it is what remains when neither of the other two radios is
    // on.
    definition->kind = GetItemValue(d, 205, 0)   ? MINE_KIND_SURFACE
                       : GetItemValue(d, 206, 0) ? MINE_KIND_SCATTERABLE
                                                 : MINE_KIND_BURIED;
    definition->knownMask = KnownMaskFromBoxes(d);
    // The limit of 360 hours gives 21600 minutes, which fits the 16-bit field.
    definition->selfDestructMinutes = int16_t(FieldNumber(d, 216) * 60);
    definition->spottingDistance = int16_t(FieldNumber(d, 203));
    definition->owner = uint8_t(owner);
    definition->active = 1;
    definition->infantryEncounterPercent = uint8_t(FieldNumber(d, 201));
    definition->otherEncounterPercent = uint8_t(FieldNumber(d, 202));
    definition->drawn = 1;
  }
  // Closed only now, because the values above are read from the window's items.
  Close(d, saved);
  return cancelled;
}

int MineSelfDestructDialog(int* minutes) {
  // Zeroed at once, so a cancelled or failed window leaves 0 behind.
  if (minutes != nullptr) *minutes = 0;
  PortRecord* saved = g_currentPort;
  PortRecord* d = NewWindow(270, 130, "Build Minefield");
  if (d == nullptr) return 1;
  SetCurrentPort(d);
  Label(d, 10, 26, 260, "Select self-destruction interval:");
  Radio(d, 201, 20, 50, "4 Hours", 1);
  Radio(d, 202, 20, 70, "48 Hours", 0);
  Radio(d, 203, 20, 90, "15 Days", 0);
  d->defaultItem = AddOkButton(d, 200, 100, 260, 120);
  AddCancelButton(d, 130, 100, 190, 120);
  MenusHeldGreyed holdMenus;  // greyed until the window is gone, alerts inside included
  Show(d);
  int cancelled = 1;
  for (;;) {
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, d, &index, &id, nullptr, 0);
    if (Cancels(index, id)) break;
    if (index == HIT_TITLE_DRAG) {
      HandleWindowDrag(d);
      DrawMockDialog(d, 0);
      continue;
    }
    if (id >= 201 && id <= 203) ChooseRadio(d, 201, 203, id);
    if (id == 1 && index != 1) {
      cancelled = 0;
      break;
    }
  }
  // 48 hours are 2880 minutes and 15 days are 21600; otherwise the first radio's 4 hours give 240.
  if (cancelled == 0 && minutes != nullptr) {
    *minutes = GetItemValue(d, 202, 0) ? 2880 : GetItemValue(d, 203, 0) ? 21600 : 240;
  }
  Close(d, saved);
  return cancelled;
}

// The SOP window opened by the unit orders window. It always writes back on closing: there is
// no cancel, Clear and Set All act on the units at once.
#include "orders/ui/sop_window.h"

#include <cstdint>
#include <cstdio>

#include "gamedata/preferences.h"
#include "gamedata/support_records.h"
#include "gamedata/units.h"
#include "orders/sop.h"
#include "orders/ui/orders_window_commands.h"
#include "platform/color.h"
#include "shell/menu_dispatch.h"
#include "shell/menu_states.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/ports.h"
#include "toolbox/ui/standard_dialogs.h"

namespace {

// French gets 60 more units of width, which go to the second column, the distance boxes and the
// Set All button placed in BuildSopWindow.
constexpr int kWidth = 310, kWidthFrench = 370, kHeight = 300;
constexpr int kFireSupport = 205, kEvasive = 207, kMinesNormal = 206, kMinesBreaching = 236;
constexpr int kSetAll = 202, kClear = 203, kCopy = 204;
constexpr int kLineTop = 29, kLineStep = 15;
constexpr int kChoiceStep = 15;
constexpr int kDistanceMax = 32767;  // the field is a signed 16-bit count of metres
// Written in ShortRect's own member order, top, left, bottom, right: a cell 15 wide and 15 high.
constexpr ShortRect kCheckedBoxCell = {273, 76, 288, 91};
const pf::ColorRef kGroupTitleColor = pf::MakeColorRef(153, 255, 51);

// One reaction group: its title, first box id, distance box, the word and shift of its field,
// and where it stands (column 0 or 1, row 0 or 1).
struct Group {
  const char* title;
  int firstId;
  int distanceId;
  int distanceIndex;  // into SopRecord::reverseDistance
  // The word the shifted choice lands in while it fits in 16 bits. ChoiceBit overrides it with
  // word 1 for a choice that spills over.
  int word;
  int shift;
  int column, row;
};

// The "If spot enemy:" field runs over the top of word 0 into bit 0 of word 1 (its Unload).
constexpr Group kGroups[4] = {
    {"If fired on and hit:", 215, 234, 2, 1, SOP_FIRED_ON_HIT_SHIFT, 0, 0},
    {"If fired on:", 209, 232, 0, 0, SOP_FIRED_ON_SHIFT, 1, 0},
    {"If fire:", 221, 233, 1, 0, SOP_AFTER_FIRING_SHIFT, 0, 1},
    {"If spot enemy:", 227, 235, 3, 0, SOP_SPOT_ENEMY_SHIFT, 1, 1},
};
// The position is the choice number k used throughout: 0 to 3 exclude one another, 4 is
// independent, 1 and 3 are the ones hidden without smoke, and 2 marks the line that holds the
// distance box. Changing the order means changing those places too.
constexpr const char* kChoiceLabels[5] = {"Stop", "Stop & Pop Smoke", "Reverse",
                                          "Reverse & Pop Smoke", "Unload"};
// Runs parallel to kChoiceLabels. These are the unshifted bits; a group's shift moves them to its
// own field.
constexpr uint16_t kChoiceBits[5] = {SOP_REACT_STOP, SOP_REACT_STOP_SMOKE, SOP_REACT_REVERSE,
                                     SOP_REACT_REVERSE_SMOKE, SOP_REACT_UNLOAD};
// The five boxes start 5 below the title and step by 15, so the upper row ends at 88 + 5 + 60 + 14
// = 167, above the title at 181. The lower row ends at 260, above the buttons that start at 270.
constexpr int kGroupTitleY[2] = {88, 181};

// The single flag boxes: id, word, bit.
struct FlagBox {
  int id;
  int word;
  uint16_t bit;
};
// The order matters to BuildSopWindow, which takes label and line by the same index.
constexpr FlagBox kFlagBoxes[4] = {
    {kFireSupport, 0, SOP_FIRE_SUPPORT_ON_OWN_POSITION},
    {kEvasive, 1, SOP_EVASIVE_ACTION},
    {kMinesNormal, 0, SOP_CROSS_MINES_NORMAL_SPEED},
    {kMinesBreaching, 1, SOP_CROSS_MINES_BREACHING_SPEED},
};

bool French() {
  return g_prefs.language == 2;
}

// Takes left first while ShortRect stores top first: R(8, 29, 26, 43) becomes {29, 8, 43, 26}.
ShortRect R(int left, int top, int right, int bottom) {
  return ShortRect{std::int16_t(top), std::int16_t(left), std::int16_t(bottom),
                   std::int16_t(right)};
}

// Returns a reference so that StoreSopRecord can change the bits in place; a word number other
// than 0 means word1.
uint16_t& Word(SopRecord* s, int word) {
  return word == 0 ? s->word0 : s->word1;
}

// The bit of choice k (0..4) of a group as (word, bit).
void ChoiceBit(const Group& g, int k, int* word, uint16_t* bit) {
  // Widened to 32 bits so that a bit pushed past bit 15 is kept. A bit 0x10 shifted by 12, for
  // example, gives 0x10000, which comes out as word 1, bit 0x0001.
  const uint32_t wide = uint32_t(kChoiceBits[k]) << g.shift;
  // The lower half is dropped on this path, so a choice has to lie wholly within one word.
  if (wide > 0xFFFF) {
    *word = 1;
    *bit = uint16_t(wide >> 16);
  } else {
    *word = g.word;
    *bit = uint16_t(wide);
  }
}

void AddCheckBox(PortRecord* d, int id, int left, int top, const char* label) {
  // The first rectangle is the place in the window, 18 by 14; the others are picture cells, with
  // the third left empty.
  const ShortRect box[4] = {R(left, top, left + 18, top + 14), kCheckBoxCell, ShortRect{},
                            kCheckedBoxCell};
  AddDialogItem(d, 4, box, label, 0, 0, 1, kItemTextColor, ITEM_CHECK_BOX, id, 0, 10);
}

void AddButton(PortRecord* d, int id, const char* text, int left, int top, int right,
               int bottom) {
  const ShortRect rects[3] = {R(left, top, right, bottom), ShortRect{}, ShortRect{}};
  AddDialogItem(d, 3, rects, text, 0, 0, 1, 0, ITEM_PUSH_BUTTON, id, 0, 10);
}

// Leaves k untouched when the id belongs to no group. The ranges of five, 209, 215, 221 and 227
// onward, do not overlap, and the distance boxes from 232 up lie outside them.
const Group* GroupOfChoice(int id, int* k) {
  for (const Group& g : kGroups) {
    if (id >= g.firstId && id < g.firstId + 5) {
      *k = id - g.firstId;
      return &g;
    }
  }
  return nullptr;
}

// The item stays in the dialog. ShowSopRecord and StoreSopRecord go over hidden boxes as well, so
// a unit's bit passes through the box even when the player cannot see it.
void Hide(PortRecord* d, int id) {
  SetItemState(d, id, 0, 0, 0);
}

// The window's reaction to one hit; false when the window closes.
bool HandleSopHit(PortRecord* d, UnitRecord* unit, SopRecord* working, int index, int id) {
  // Escape and a network message end the window just as id 1 does; SopDialog stores the boxes
  // after each of these.
  if (index == HIT_NETWORK_MESSAGE || index == HIT_ESCAPE || id == 1) return false;
  if (index == HIT_TITLE_DRAG) {
    HandleWindowDrag(d);
    DrawMockDialog(d, 0);
    return true;
  }
  int k = 0;
  if (const Group* g = GroupOfChoice(id, &k)) {
    // Unload combines with the other four, so it toggles alone and takes no part in the radio
    // behaviour.
    if (k == 4) {
      ToggleDialogItem(d, id);
      return true;
    }
    // Radio behaviour that allows no choice: a click on the chosen one clears the group.
    const bool wasOn = GetItemValue(d, id, 0) == 1;
    // The loop also clears the clicked box, which is why its old value was read first. It stops
    // before index 4 to leave Unload as it is.
    for (int i = 0; i < 4; ++i) SetItemValue(d, g->firstId + i, 0, 0);
    if (!wasOn) SetItemValue(d, id, 0, 1);
    return true;
  }
  switch (id) {
    case kFireSupport:
    case kEvasive:
      ToggleDialogItem(d, id);
      break;
    case kMinesNormal:
    case kMinesBreaching:
      // The two minefield speeds exclude each other, yet both may be off: clicking the chosen one
      // clears it.
      if (GetItemValue(d, id, 0) == 1) {
        SetItemValue(d, id, 0, 0);
      } else {
        SetItemValue(d, kMinesNormal, 0, 0);
        SetItemValue(d, kMinesBreaching, 0, 0);
        SetItemValue(d, id, 0, 1);
      }
      break;
    case kCopy:
      // Copies what the boxes show now, which may differ from the unit's record until the window
      // closes.
      StoreSopRecord(d, &g_copiedSop);
      break;
    case kClear:
      // The record is reset first and then shown, so that the store at closing writes the cleared
      // values back and not the old boxes.
      ResetSop(&unit->sop);
      ShowSopRecord(d, &unit->sop);
      DrawMockDialog(d, 0);
      break;
    case kSetAll:
      // The boxes go into the working copy, whose bits without a box date from the opening of the
      // window, and that copy is handed to the units.
      StoreSopRecord(d, working);
      ApplySopToAllUnits((unit->classFlags & CLASS_HELICOPTER) != 0 ? 1 : 0, unit->force,
                         working);
      break;
    default:
      break;
  }
  return true;
}

}  // namespace

void BuildSopWindow(PortRecord* d, UnitRecord* unit, int height, int width) {
  const bool french = French();
  // The four single flags come first, one label per entry of kFlagBoxes.
  for (int i = 0; i < 4; ++i) {
    static constexpr const char* kLabels[4] = {
        "Allow Fire Support On Own Postion", "Take Evasive Action If Fired On",
        "Cross Minefields At Normal Speed", "Cross Minefields At Breaching Speed"};
    // Evasive action and the normal minefield speed share the second line: only one shows.
    const int line = i < 2 ? i : i - 1;
    AddCheckBox(d, kFlagBoxes[i].id, 8, kLineTop + line * kLineStep, kLabels[i]);
  }
  const int columns[2] = {8, french ? 170 : 158};
  const int distanceOffset = french ? 102 : 69;
  for (const Group& g : kGroups) {
    const int left = columns[g.column];
    const int titleY = kGroupTitleY[g.row];
    ShortRect none = R(0, 0, 0, 0);
    AddDialogItem(d, 1, &none, g.title, left, titleY, 1, kGroupTitleColor, ITEM_LABEL, 0, 0, 10);
    for (int k = 0; k < 5; ++k)
      AddCheckBox(d, g.firstId + k, left, titleY + 5 + k * kChoiceStep, kChoiceLabels[k]);
    // The top of choice 2, "Reverse", so the distance stands on its line: 88 + 5 + 30 = 123 in the
    // upper row.
    const int reverseTop = titleY + 5 + 2 * kChoiceStep;
    ShortRect box = R(left + distanceOffset, reverseTop, left + distanceOffset + 35,
                      reverseTop + 14);
    DialogItem* edit = AddDialogItem(d, 1, &box, "", 0, 0, 1, 0, ITEM_EDIT_TEXT, g.distanceId, 0, 10);
    if (edit != nullptr) {
      // Six characters still admit numbers beyond the 16-bit field; StoreSopRecord does the
      // limiting.
      edit->numericOnly = 1;
      edit->maxLength = 6;
    }
  }
  // The buttons along the bottom, right to left.
  const int top = height - 30, bottom = height - 10;
  int right = width - 10;
  d->defaultItem = AddOkButton(d, right - 46, top, right, bottom);
  right -= 46 + 5;
  AddButton(d, kCopy, "Copy", right - 45, top, right, bottom);
  right -= 45 + 5;
  AddButton(d, kClear, "Clear", right - 45, top, right, bottom);
  right -= 45 + 5;
  // From a right edge of 209 the French button starts at 9; in English it runs from 29 to 149.
  const int setAllWidth = french ? 200 : 120;
  const bool helicopter = (unit->classFlags & CLASS_HELICOPTER) != 0;
  AddButton(d, kSetAll, helicopter ? "Set All Helo Units" : "Set All Ground Units",
            right - setAllWidth, top, right, bottom);

  if (unit->capacity == 0)
    for (const Group& g : kGroups) Hide(d, g.firstId + 4);
  // Read as a signed byte, so a stored 0xFF counts as -1 and hides the smoke choices just as 0
  // does.
  if (int8_t(unit->smokeCharges) <= 0) {
    for (const Group& g : kGroups) {
      Hide(d, g.firstId + 1);
      Hide(d, g.firstId + 3);
    }
  }
  // This is what keeps the shared second line to one box: aircraft lose both minefield speeds, the
  // others lose evasive action.
  if ((unit->classFlags & CLASS_AIRCRAFT) != 0) {
    Hide(d, kMinesNormal);
    Hide(d, kMinesBreaching);
  } else {
    Hide(d, kEvasive);
    if ((unit->classFlags & CLASS_WATERCRAFT) != 0) Hide(d, kMinesBreaching);
  }
}

void ShowSopRecord(PortRecord* d, const SopRecord* sop) {
  // A copy, because Word hands out a writable reference and the caller's record is const.
  SopRecord s = *sop;
  for (const FlagBox& f : kFlagBoxes)
    SetItemValue(d, f.id, 0, (Word(&s, f.word) & f.bit) != 0 ? 1 : 0);
  for (const Group& g : kGroups) {
    for (int k = 0; k < 5; ++k) {
      int word = 0;
      uint16_t bit = 0;
      ChoiceBit(g, k, &word, &bit);
      SetItemValue(d, g.firstId + k, 0, (Word(&s, word) & bit) != 0 ? 1 : 0);
    }
    char text[16];
    std::snprintf(text, sizeof text, "%d", int(s.reverseDistance[g.distanceIndex]));
    SetItemText(d, g.distanceId, 0, text);
  }
}

void StoreSopRecord(PortRecord* d, SopRecord* sop) {
  auto put = [d, sop](int id, int word, uint16_t bit) {
    uint16_t& w = Word(sop, word);
    // Changes one bit at a time, which is how bits that have no box survive.
    w = GetItemValue(d, id, 0) == 1 ? uint16_t(w | bit) : uint16_t(w & ~bit);
  };
  for (const FlagBox& f : kFlagBoxes) put(f.id, f.word, f.bit);
  for (const Group& g : kGroups) {
    for (int k = 0; k < 5; ++k) {
      int word = 0;
      uint16_t bit = 0;
      ChoiceBit(g, k, &word, &bit);
      put(g.firstId + k, word, bit);
    }
    // A distance beyond the 16-bit field would wrap into a move the other way: it stops at the
    // field's largest value.
    const std::int32_t metres = GetItemNumber(d, g.distanceId, 0);
    // An entry of 40000 is stored as 32767, where a plain cast would give -25536; a negative entry
    // becomes 0.
    sop->reverseDistance[g.distanceIndex] =
        std::int16_t(metres > kDistanceMax ? kDistanceMax : (metres < 0 ? 0 : metres));
  }
}

void SopDialog(UnitRecord* unit) {
  if (unit == nullptr) return;
  PortRecord* saved = g_currentPort;
  const int width = French() ? kWidthFrench : kWidth;
  PackedPoint at = g_prefs.dialogWindowPos;
  PortRecord* d = NewMockDialog(DIALOG_TITLE_ITEM, width, kHeight, "SOP", &at);
  MarkOrderWindow(d);
  if (d == nullptr) return;
  MenusHeldGreyed holdMenus;
  SetCurrentPort(d);
  // Used by Set All alone, so that storing the boxes for the other units does not write to this
  // unit's record first.
  SopRecord working = unit->sop;
  BuildSopWindow(d, unit, kHeight, width);
  ShowSopRecord(d, &unit->sop);
  DialogShowHook(0);
  ShowWindowNoActivate(d);
  DialogShowHook(-1);
  DrawMockDialog(d, 0);
  for (;;) {
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, d, &index, &id, nullptr, 0);
    if (!HandleSopHit(d, unit, &working, index, int(id))) break;
  }
  // Runs on every way out of the loop, and before the window is disposed, since the values are
  // read from its items.
  StoreSopRecord(d, &unit->sop);
  // Had the new window already been current, restoring it would leave the current port on a window
  // that is disposed next.
  SetCurrentPort(saved == d ? nullptr : saved);
  DisposeProgramWindow(d);
  UpdateMenusForState();
}

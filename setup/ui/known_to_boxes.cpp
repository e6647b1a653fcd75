/*
 * Builds and reads a block of check boxes, one for each force, that says which forces know a
 * location. AddKnownToBoxes puts them into a dialog, ToggleKnownToBox serves the clicks, and
 * KnownMaskFromBoxes turns them into force bits at the end. The state lives in the dialog items
 * alone, found again by the id 250 plus the force number.
 */
#include "setup/ui/known_to_boxes.h"

#include "gamedata/units.h"
#include "setup/seat.h"
#include "toolbox/colors.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialogs.h"

namespace {

constexpr int kLabelText = 5693;
// The 18 x 14 check-box pictures of the sprite sheet: clear, pressed clear, set, pressed set.
constexpr ShortRect kBoxCells[4] = {
    {293, 344, 307, 362}, {306, 325, 320, 343}, {293, 325, 307, 343}, {306, 344, 320, 362}};

}  // namespace

DialogItem* AddKnownToBoxes(PortRecord* dialog, int owner, int top) {
  char label[256] = {};
  LoadText(label, kLabelText, 0);
  // The English words stand in when the text table yields an empty label.
  if (label[0] == '\0') CopyText("Location Is Known To:", label);
  ShortRect labelRect;
  MakeRect(&labelRect, 10, top + 1, 300, top + 16);
  AddDialogItem(dialog, 1, &labelRect, label, 0, 0, 1, g_lightYellow, ITEM_STATIC_TEXT, 0, 1, 10);
  DialogItem* ownerBox = nullptr;
  static constexpr int kLefts[4] = {10, 75, 140, 205};
  for (int force = 1; force < FORCE_SLOTS; ++force) {
    // Four boxes fill a row: force 6 gets column 1 and row 1, so its left is 75 and its top is top
    // + 41.
    const int column = (force - 1) % 4;
    const int row = (force - 1) / 4;
    ShortRect rects[5];
    MakeRect(&rects[0], kLefts[column], top + 21 + 20 * row, kLefts[column] + 18,
             top + 35 + 20 * row);
    // The first rectangle is the place in the dialog; the four after it are the pictures, in the
    // order of kBoxCells.
    for (int i = 0; i < 4; ++i) rects[i + 1] = kBoxCells[i];
    char name[64] = {};
    ForceColourName(name, force);
    const int value = force == owner ? 1 : 0;
    DialogItem* box =
        AddDialogItem(dialog, 5, rects, name, 0, 0, 1, uint32_t(value), ITEM_PICTURE_TEXT_BUTTON,
                      KNOWN_TO_FIRST_BOX + force - 1, 1, 10);
    if (box == nullptr) continue;
    box->textColor = g_lightYellow;
    box->textPos = {int16_t(rects[0].bottom - 3), int16_t(rects[0].right + 5)};
    if (force == owner) {
      DimDialogItem(dialog, box->id, 0);
      ownerBox = box;
    }
  }
  return ownerBox;
}

void ToggleKnownToBox(PortRecord* dialog, std::int32_t id) {
  DialogItem* box = FindDialogItem(dialog, id);
  // The owner's box is dimmed, and this test is what keeps it set.
  if (box == nullptr || box->dimmed) return;
  box->value = box->value ? 0 : 1;
  DrawDialogItem(dialog, box);
}

// The owner's bit is in the mask as well, since its box starts set and cannot be changed by a
// click.
std::uint16_t KnownMaskFromBoxes(PortRecord* dialog) {
  std::uint16_t mask = 0;
  for (int force = 1; force < FORCE_SLOTS; ++force) {
    if (GetItemValue(dialog, KNOWN_TO_FIRST_BOX + force - 1, 0) != 0) mask |= g_forceBits[force];
  }
  return mask;
}

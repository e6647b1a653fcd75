/*
 * Lets the umpire set, for each ordered pair of eight forces, whether the first may fire freely on
 * the second. RoeMatrixWindow builds one row per pair, starting from the stored rules, and a click
 * switches a box through ToggleRoeMatrixBox. Changes live only in the dialog's items until OK,
 * when they are read back and stored in one go; Cancel or a network message drops them.
 */
#include "setup/ui/roe_matrix_window.h"

#include <cstdint>
#include <string>

#include "network/ui/net_dialog_parts.h"
#include "setup/roe_matrix.h"
#include "setup/seat.h"
#include "shell/map_window.h"
#include "shell/menu_states.h"
#include "toolbox/colors.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/ports.h"
#include "toolbox/ui/standard_dialogs.h"

namespace {

constexpr int kWidth = 540, kHeight = 580;
// The boxes' light green ground, (192, 220, 192).
constexpr pf::ColorRef kBoxGround = 0x02c0dcc0u;

const char* BoxText(int value) {
  return value == ROE_FREE_FIRE ? "Free Fire" : "Self Defense";
}

}  // namespace

DialogItem* AddRoeMatrixRow(PortRecord* d, int top, int left, const char* label, int boxId,
                            int force, int other) {
  AddLabel(d, Rect(left, top, left + 100, top + 20), label);
  const int value = RoeBoxValue(force, other);
  // The box is 17 high and rows are 18 apart, which leaves one pixel between boxes.
  const ShortRect box = Rect(left + 106, top, left + 206, top + 17);
  DialogItem* item = AddDialogItem(d, 1, &box, BoxText(value), 0, 0, 1, std::uint32_t(value),
                                   ITEM_SWATCH, boxId, 0, 10);
  if (item != nullptr) {
    item->textColor = g_black;
    item->backColor = kBoxGround;
  }
  return item;
}

void ToggleRoeMatrixBox(PortRecord* d, int boxId) {
  const int value = GetItemValue(d, boxId, 0) == ROE_FREE_FIRE ? ROE_SELF_DEFENSE : ROE_FREE_FIRE;
  // The value is what OK reads back and the text is what the player sees, so both must change
  // together.
  SetItemValue(d, boxId, 0, value);
  SetItemText(d, boxId, 0, BoxText(value));
  InvalItem(FindDialogItem(d, boxId));
}

void RoeMatrixWindow() {
  PortRecord* saved = g_currentPort;
  PortRecord* d = NewMockDialog(DIALOG_BORDERED, kWidth, kHeight, "", nullptr);
  MarkOrderWindow(d);
  if (d == nullptr) return;
  MenusHeldGreyed holdMenus;
  SetCurrentPort(d);
  d->defaultItem = AddOkButton(d, 480, 550, 530, 570);
  AddCancelButton(d, 480, 520, 530, 540);
  AddLabel(d, Rect(10, 10, 530, 40), "Select rules of engagement.");
  int top[2] = {30, 30};
  for (int f = 1; f <= 8; ++f) {
    const int column = f <= 4 ? 0 : 1;
    const int left = column == 0 ? 10 : 250;
    for (int e = 1; e <= 8; ++e) {
      if (e == f) continue;
      char label[64] = {};
      ForceColourName(label, f);
      AppendText(label, " vs ");
      AppendForceColourName(label, e);
      AddRoeMatrixRow(d, top[column], left, label, RoeBoxId(f, e), f, e);
      top[column] += 18;
    }
    // The next force's first row stands 28 pixels below this force's last.
    top[column] += 28 - 18;
  }
  ShowDialog(d);
  bool ok = false;
  for (;;) {
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, d, &index, &id, nullptr, 0);
    if (index == HIT_NETWORK_MESSAGE || id == 2) break;
    if (id == 1) {
      ok = true;
      break;
    }
    // Accepts eight runs of seven ids, 201 to 207 up to 271 to 277, which makes 56; 208 and 210
    // fail on their last digit.
    if (id >= 201 && id <= 277 && id % 10 >= 1 && id % 10 <= 7) ToggleRoeMatrixBox(d, int(id));
  }
  if (ok) {
    // Row 0, column 0 and the diagonal stay 0. The values must be read before the dialog is
    // disposed of.
    int values[9][9] = {};
    for (int f = 1; f <= 8; ++f)
      for (int e = 1; e <= 8; ++e)
        if (e != f) values[f][e] = GetItemValue(d, RoeBoxId(f, e), 0);
    StoreRoeMatrix(values);
  }
  // The current port must not be left pointing at the dialog, which is disposed of next.
  SetCurrentPort(saved == d ? nullptr : saved);
  DisposeProgramWindow(d);
  RedrawMapWindow();
  UpdateMenusForState();
}

/*
 * Builds two panels of check boxes and keeps them in step with the list filters. Both panels make
 * their boxes through AddBox, which takes the starting value from FilterItemValue. A click goes to
 * HandleFilterItemHit, which has ApplyFilterItem change the filters and then reads the values back
 * into the dialog. The filter state therefore lives outside the dialog items, which only mirror
 * it.
 */
#include "reports/ui/list_filter_panels.h"

#include <iterator>

#include "reports/unit_lists.h"
#include "toolbox/colors.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/port_drawing.h"
#include "toolbox/ui/port_font.h"

namespace {

// The 18 x 14 check-box pictures of the sprite sheet: clear, pressed clear, set, pressed set.
constexpr ShortRect kBoxCells[4] = {
    {293, 344, 307, 362}, {306, 325, 320, 343}, {293, 325, 307, 343}, {306, 344, 320, 362}};

// The dialog item number of a box and the id of its label text.
struct Box {
  int item;
  int text;
};

constexpr Box kNationRow1[] = {{207, 19053}, {208, 19054}, {209, 6202}, {210, 19077}, {211, 6203},
                               {212, 6204},  {213, 14013}, {220, 19169}, {221, 19170}};
constexpr Box kNationRow2[] = {{217, 6006}, {214, 6200}, {215, 19160}, {216, 19055},
                               {219, 6205}, {218, 6050}, {222, 19171}};
constexpr Box kKinds[] = {{300, 5767}, {301, 5735}, {302, 5742}, {303, 5733}, {304, 5736},
                          {305, 5744}, {306, 5739}, {307, 5738}, {308, 5734}, {309, 5743},
                          {310, 5732}, {311, 5741}, {312, 5740}, {313, 5746}, {314, 5747},
                          {315, 5748}};

// Leaves the measuring font set in the current port. The size must be the one the item is given,
// or the boxes of a row would be spaced wrongly.
int LabelWidth(const char* text, int size) {
  SetPortFont(3, size, 1);
  return StringWidth(text);
}

DialogItem* AddBox(PortRecord* dialog, const Box& box, int left, int top, int fontSize,
                   int* right) {
  char label[256] = {};
  LoadText(label, box.text, 0);
  ShortRect rects[5];
  // The first rectangle is the place in the dialog; the four after it are the picture cells, in
  // the order of kBoxCells.
  MakeRect(&rects[0], left, top, left + 18, top + 14);
  for (int i = 0; i < 4; ++i) rects[i + 1] = kBoxCells[i];
  DialogItem* item = AddDialogItem(dialog, 5, rects, label, 0, 0, 1,
                                   uint32_t(FilterItemValue(box.item)), ITEM_PICTURE_TEXT_BUTTON,
                                   box.item, 1, fontSize);
  if (item != nullptr) {
    item->textColor = g_lightYellow;
    item->textPos = {int16_t(top + 11), int16_t(left + 21)};
  }
  // The label starts 3 pixels after the 18-pixel box. With left 10 and a label 40 wide, right is
  // 71, and AddNationRow puts the next box at 79.
  if (right != nullptr) *right = left + 21 + LabelWidth(label, fontSize);
  return item;
}

void AddNationRow(PortRecord* dialog, const Box* boxes, int count, int left, int top) {
  int x = left;
  for (int i = 0; i < count; ++i) {
    int right = x;
    AddBox(dialog, boxes[i], x, top, 10, &right);
    x = right + 8;
  }
}

}  // namespace

void AddNationFilterItems(PortRecord* dialog, int left, int top, int* bottom) {
  AddNationRow(dialog, kNationRow1, int(std::size(kNationRow1)), left, top);
  AddNationRow(dialog, kNationRow2, int(std::size(kNationRow2)), left, top + 16);
  if (bottom != nullptr) *bottom = top + 32;
}

DialogItem* AddTypeFilterItems(PortRecord* dialog, int left, int top, int* bottom) {
  char label[256] = {};
  LoadText(label, 5737, 0);
  ShortRect r;
  MakeRect(&r, left, top, left + 60, top + 19);
  AddDialogItem(dialog, 1, &r, label, 0, 0, 1, g_lightYellow, ITEM_STATIC_TEXT, 299, 1, 10);
  DialogItem* last = nullptr;
  int y = top + 20;
  for (const Box& box : kKinds) {
    last = AddBox(dialog, box, left, y, 10, nullptr);
    y += 16;
  }
  if (bottom != nullptr) *bottom = y;
  return last;
}

bool HandleFilterItemHit(PortRecord* dialog, int hit) {
  if (!ApplyFilterItem(hit)) return false;
  // The numbers have gaps and a dialog may hold only one of the panels, so items it lacks are
  // passed over.
  for (int item = ITEM_NATION_FIRST; item <= ITEM_ERA_POST_WWII; ++item) {
    if (FindDialogItem(dialog, item) != nullptr) SetItemValue(dialog, item, 0, FilterItemValue(item));
  }
  return true;
}

// The OK and Cancel buttons every standard dialog carries.
#include "toolbox/ui/standard_dialogs.h"

#include <cstring>

#include "toolbox/ui/dialog_items.h"
#include "toolbox/texts.h"

namespace {

constexpr int kTextOk = 6116;
constexpr int kTextCancel = 7544;

}  // namespace

// The fallback goes in first because LoadTextAt leaves the buffer alone when the id is missing;
// LoadText would empty it. The fallback is copied without a bound and must fit in 255 characters.
DialogItem* AddStandardButton(PortRecord* dialog, int id, int textId, const char* fallback,
                              int left, int top, int right, int bottom) {
  char text[256] = {};
  std::strcpy(text, fallback);
  LoadTextAt(text, textId, 0);
  ShortRect rects[3] = {};
  MakeRect(&rects[0], left, top, right, bottom);
  return AddDialogItem(dialog, 3, rects, text, 0, 0, 1, 0, ITEM_PUSH_BUTTON, id, 0, 10);
}

// Id 1 is also what a close box reports in DialogEventStep, so the id alone does not tell the two
// apart.
DialogItem* AddOkButton(PortRecord* dialog, int left, int top, int right, int bottom) {
  return AddStandardButton(dialog, 1, kTextOk, "OK", left, top, right, bottom);
}

DialogItem* AddCancelButton(PortRecord* dialog, int left, int top, int right, int bottom) {
  return AddStandardButton(dialog, 2, kTextCancel, "Cancel", left, top, right, bottom);
}

// The keys a player may press in a text field, with what each leaves in a field that holds the
// "x" typed just before it: a key that gives a character types it, Backspace rubs the "x" out,
// and a key without a character or a Control chord types nothing (End once typed '#', Delete
// '.', Ctrl+A 'a'). Every kind of field runs the same table.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/headless.h"
#include "platform/ui/keys.h"
#include "platform/ui/window.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/ports.h"

namespace fieldkeys {

struct FieldKey {
  const char* name;
  int key;
  std::vector<int> held;
  const char* after;  // the field's text after "x" and the key
};

inline const std::vector<FieldKey>& Table() {
  constexpr int kCtrl = pf::kVkControl;
  constexpr int kShift = pf::kVkShift;
  static const std::vector<FieldKey> table = {
      {"a letter", 'B', {}, "xb"},
      {"Shift+3 is a hash", '3', {kShift}, "x#"},
      {"the period key", pf::kVkOemPeriod, {}, "x."},
      {"the keypad's period", pf::kVkDecimal, {}, "x."},
      {"Backspace", pf::kVkBack, {}, ""},
      {"Home", pf::kVkHome, {}, "x"},
      {"End", pf::kVkEnd, {}, "x"},
      {"Page Up", pf::kVkPageUp, {}, "x"},
      {"Page Down", pf::kVkPageDown, {}, "x"},
      {"Shift+End", pf::kVkEnd, {kShift}, "x"},
      {"Delete", pf::kVkDelete, {}, "x"},
      {"Insert", pf::kVkInsert, {}, "x"},
      {"left arrow", pf::kVkLeft, {}, "x"},
      {"down arrow", pf::kVkDown, {}, "x"},
      {"F3", pf::kVkF1 + 2, {}, "x"},
      {"Ctrl+A", 'A', {kCtrl}, "x"},
      {"Ctrl+Z", 'Z', {kCtrl}, "x"},
      {"Ctrl+Shift+A", 'A', {kCtrl, kShift}, "x"},
      {"Ctrl+3", '3', {kCtrl}, "x"},
      {"Ctrl+9", '9', {kCtrl}, "x"},
      {"Ctrl+keypad 0", pf::kVkNumpad0, {kCtrl}, "x"},
      {"Ctrl+Space", pf::kVkSpace, {kCtrl}, "x"},
      {"Ctrl+Return", pf::kVkReturn, {kCtrl}, "x"},
      {"Ctrl+Backspace", pf::kVkBack, {kCtrl}, "x"},
      {"Ctrl+[", pf::kVkOemOpenBracket, {kCtrl}, "x"},
      {"Ctrl+period", pf::kVkOemPeriod, {kCtrl}, "x"},
  };
  return table;
}

// Scripts "x" and then the row's key.
inline void TypeXThen(pf::HeadlessBackend& script, const FieldKey& row) {
  script.TypeText("x");
  script.PressKey(row.key, row.held);
}

// The text of the focused field of the program dialog in front, read while a script runs.
inline std::string FocusedFieldText() {
  for (pf::Window w : pf::TopLevelWindows()) {
    if (!pf::IsWindowVisible(w) || pf::GetWindowClassName(w) != kMockDialogClass) continue;
    auto* d = reinterpret_cast<PortRecord*>(pf::GetWindowWord(w));
    if (d != nullptr && d->focusedEditItem != nullptr) return d->focusedEditItem->text;
  }
  return "(no field has the focus)";
}

}  // namespace fieldkeys

/*
 * Gives the character a key yields on a US keyboard under the held modifiers, and tells which keys
 * are down. CharacterOfKey depends only on its arguments and the two tables, so it can also be
 * searched backwards, as the headless script does to type text. The state queries read the key
 * array that input processing maintains.
 */
#include "platform/ui/keys.h"

#include "platform/ui/window_internal.h"

namespace pf {

namespace {

// Characters of the OEM and digit keys on a US keyboard: unshifted, shifted.
struct KeyChars {
  int key;
  char plain;
  char shifted;
};
constexpr KeyChars kSymbolKeys[] = {
    {'0', '0', ')'},
    {'1', '1', '!'},
    {'2', '2', '@'},
    {'3', '3', '#'},
    {'4', '4', '$'},
    {'5', '5', '%'},
    {'6', '6', '^'},
    {'7', '7', '&'},
    {'8', '8', '*'},
    {'9', '9', '('},
    {kVkSpace, ' ', ' '},
    {kVkOemSemicolon, ';', ':'},
    {kVkOemPlus, '=', '+'},
    {kVkOemComma, ',', '<'},
    {kVkOemMinus, '-', '_'},
    {kVkOemPeriod, '.', '>'},
    {kVkOemSlash, '/', '?'},
    {kVkOemBackquote, '`', '~'},
    {kVkOemOpenBracket, '[', '{'},
    {kVkOemBackslash, '\\', '|'},
    {kVkOemCloseBracket, ']', '}'},
    {kVkOemQuote, '\'', '"'},
    {kVkMultiply, '*', '*'},
    {kVkAdd, '+', '+'},
    {kVkSubtract, '-', '-'},
    {kVkDecimal, '.', '.'},
    {kVkDivide, '/', '/'},
};

// Control characters a key gives with Ctrl held (besides the letters).
struct CtrlChars {
  int key;
  int character;
};
constexpr CtrlChars kControlKeys[] = {
    {kVkOemOpenBracket, 27}, {kVkOemBackslash, 28}, {kVkOemCloseBracket, 29}, {kVkReturn, 10},
    {kVkBack, 127},          {kVkSpace, 32},        {kVkEscape, 27},
};

}  // namespace

int CharacterOfKey(int vk, bool shift, bool ctrl, bool alt) {
  // Tested first, so Ctrl+Alt gives nothing even for letters.
  if (ctrl && alt) return -1;
  if (vk >= 'A' && vk <= 'Z') {
    // Ctrl+C is 67 - 65 + 1 = 3, with or without Shift.
    if (ctrl) return vk - 'A' + 1;
    return shift ? vk : vk + ('a' - 'A');
  }
  // Must come before the plain cases below: Return is 10 with Ctrl but 13 without. A key missing
  // from the table gives no character.
  if (ctrl) {
    for (const CtrlChars& c : kControlKeys) {
      if (c.key == vk) return c.character;
    }
    return -1;
  }
  switch (vk) {
    case kVkReturn:
      return 13;
    case kVkBack:
      return 8;
    case kVkTab:
      return 9;
    case kVkEscape:
      return 27;
    default:
      break;
  }
  // Shift is ignored here: key 103 gives '7' either way.
  if (vk >= kVkNumpad0 && vk <= kVkNumpad0 + 9) return '0' + (vk - kVkNumpad0);
  for (const KeyChars& k : kSymbolKeys) {
    if (k.key == vk) return (shift ? k.shifted : k.plain) & 0xFF;
  }
  return -1;
}

bool KeyIsDown(int vk) {
  // The range test comes first and keeps the index inside the key array.
  return vk >= 0 && vk < 256 && Ws().keys[vk];
}
bool ShiftIsDown() {
  return KeyIsDown(kVkShift);
}
bool ControlIsDown() {
  return KeyIsDown(kVkControl);
}
bool AltIsDown() {
  return KeyIsDown(kVkAlt);
}

}  // namespace pf

// Keys as the program sees them: Windows virtual-key codes and the characters a US keyboard
// gives for them, with Windows keyboard semantics (Ctrl+letter is 1..26, Return 13, ...).
#pragma once

namespace pf {

// Virtual-key codes. Letters are 'A'..'Z' and digits '0'..'9' on the main keyboard.
enum VirtualKey : int {
  kVkBack = 8,
  kVkTab = 9,
  kVkReturn = 13,
  kVkShift = 16,
  kVkControl = 17,
  kVkAlt = 18,
  kVkPause = 19,
  kVkCapsLock = 20,
  kVkEscape = 27,
  kVkSpace = 32,
  kVkPageUp = 33,
  kVkPageDown = 34,
  kVkEnd = 35,
  kVkHome = 36,
  kVkLeft = 37,
  kVkUp = 38,
  kVkRight = 39,
  kVkDown = 40,
  kVkInsert = 45,
  kVkDelete = 46,
  kVkNumpad0 = 96,  // .. kVkNumpad9 = 105
  kVkMultiply = 106,
  kVkAdd = 107,
  kVkSeparator = 108,
  kVkSubtract = 109,
  kVkDecimal = 110,
  kVkDivide = 111,
  kVkF1 = 112,  // .. kVkF12 = 123
  kVkF10 = 121,
  kVkF12 = 123,
  kVkNumLock = 144,
  kVkOemSemicolon = 186,     // ; :
  kVkOemPlus = 187,          // = +
  kVkOemComma = 188,         // , <
  kVkOemMinus = 189,         // - _
  kVkOemPeriod = 190,        // . >
  kVkOemSlash = 191,         // / ?
  kVkOemBackquote = 192,     // ` ~
  kVkOemOpenBracket = 219,   // [ {
  kVkOemBackslash = 220,     // \ |
  kVkOemCloseBracket = 221,  // ] }
  kVkOemQuote = 222,         // ' "
};

// The character a key-down gives with the given modifiers, or -1 when it gives none (arrows,
// function keys, Ctrl with most non-letters, Ctrl+Alt). Alt does not change the character (an
// Alt combination gives a system character). Num Lock is taken as on.
int CharacterOfKey(int virtualKey, bool shift, bool ctrl, bool alt);

// Live state, kept by the window system from the input as it turns it into messages: what a
// handler reads is the state at the message being handled (in headless runs it follows the
// script). A key is any virtual-key code 0..255.
bool KeyIsDown(int virtualKey);
bool ShiftIsDown();
bool ControlIsDown();
bool AltIsDown();

}  // namespace pf

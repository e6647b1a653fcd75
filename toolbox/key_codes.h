// What a key event's message carries besides a character: the key code of a key that gives no
// character, and the one rule of what a key types into a text field.
#pragma once
#include <cstdint>

#include "toolbox/event_record.h"

// A key that gives no character (Home, End, Page Up, Delete, Insert, Ctrl+0 ...) is reported by
// its virtual-key code in bits 16-23, its character byte and its function-key byte 0: a field or
// a loop that reads the character byte reads none (End's code 35 would read as '#'), and no
// function-key handler takes it for a function key (Ctrl+keypad 0's code 96 would be F5).
constexpr int KEY_CODE_SHIFT = 16;
constexpr std::intptr_t KeyWithoutCharacter(int virtualKey) {
  return std::intptr_t(virtualKey & 0xFF) << KEY_CODE_SHIFT;
}
// The virtual-key code of a key without a character, or 0 for any other key message.
constexpr int KeyCodeOf(std::intptr_t message) {
  return int((message >> KEY_CODE_SHIFT) & 0xFF);
}

// The character a key event types into a text field, or 0 when it types none: a key without a
// character (arrows, function keys, Home, End, Delete ...), a control character and every
// Control chord type nothing. A field takes its own keys (Return, Backspace, its copy and paste
// chords) before it asks.
constexpr int TypedCharacter(std::intptr_t message, std::int16_t modifiers) {
  if ((modifiers & MODIFIER_CONTROL) != 0) return 0;
  if (message < 32 || message > 255 || message == 127) return 0;
  return int(message);
}

#include "platform/ui/sdl2/sdl2_keys.h"

#include "platform/ui/keys.h"

namespace pf::sdl2 {
namespace {

struct KeyEntry {
  SDL_Keycode sdl;
  int vk;
};

// Keys that are the same with either Num Lock state. Left and right modifier keys share one
// code, as the program reads them; the keypad's Enter is Return.
constexpr KeyEntry kFixedKeys[] = {
    {SDLK_BACKSPACE, kVkBack},
    {SDLK_TAB, kVkTab},
    {SDLK_RETURN, kVkReturn},
    {SDLK_KP_ENTER, kVkReturn},
    {SDLK_LSHIFT, kVkShift},
    {SDLK_RSHIFT, kVkShift},
    {SDLK_LCTRL, kVkControl},
    {SDLK_RCTRL, kVkControl},
    {SDLK_LALT, kVkAlt},
    {SDLK_RALT, kVkAlt},
    {SDLK_PAUSE, kVkPause},
    {SDLK_CAPSLOCK, kVkCapsLock},
    {SDLK_ESCAPE, kVkEscape},
    {SDLK_SPACE, kVkSpace},
    {SDLK_PAGEUP, kVkPageUp},
    {SDLK_PAGEDOWN, kVkPageDown},
    {SDLK_END, kVkEnd},
    {SDLK_HOME, kVkHome},
    {SDLK_LEFT, kVkLeft},
    {SDLK_UP, kVkUp},
    {SDLK_RIGHT, kVkRight},
    {SDLK_DOWN, kVkDown},
    {SDLK_INSERT, kVkInsert},
    {SDLK_DELETE, kVkDelete},
    {SDLK_KP_MULTIPLY, kVkMultiply},
    {SDLK_KP_PLUS, kVkAdd},
    {SDLK_KP_MINUS, kVkSubtract},
    {SDLK_KP_DIVIDE, kVkDivide},
    {SDLK_F1, kVkF1},
    {SDLK_F2, kVkF1 + 1},
    {SDLK_F3, kVkF1 + 2},
    {SDLK_F4, kVkF1 + 3},
    {SDLK_F5, kVkF1 + 4},
    {SDLK_F6, kVkF1 + 5},
    {SDLK_F7, kVkF1 + 6},
    {SDLK_F8, kVkF1 + 7},
    {SDLK_F9, kVkF1 + 8},
    {SDLK_F10, kVkF10},
    {SDLK_F11, kVkF1 + 10},
    {SDLK_F12, kVkF12},
    {SDLK_NUMLOCKCLEAR, kVkNumLock},
    {SDLK_SEMICOLON, kVkOemSemicolon},
    {SDLK_EQUALS, kVkOemPlus},
    {SDLK_PLUS, kVkOemPlus},
    {SDLK_COMMA, kVkOemComma},
    {SDLK_MINUS, kVkOemMinus},
    {SDLK_PERIOD, kVkOemPeriod},
    {SDLK_SLASH, kVkOemSlash},
    {SDLK_BACKQUOTE, kVkOemBackquote},
    {SDLK_LEFTBRACKET, kVkOemOpenBracket},
    {SDLK_BACKSLASH, kVkOemBackslash},
    {SDLK_RIGHTBRACKET, kVkOemCloseBracket},
    {SDLK_QUOTE, kVkOemQuote},
};

// Keypad keys that give a digit or the decimal point with Num Lock on and move the caret with
// it off (the middle key, 5, gives the "clear" code 12 then).
struct KeypadEntry {
  SDL_Keycode sdl;
  int withNumLock;
  int withoutNumLock;
};
constexpr KeypadEntry kKeypadKeys[] = {
    {SDLK_KP_0, kVkNumpad0, kVkInsert},      {SDLK_KP_1, kVkNumpad0 + 1, kVkEnd},
    {SDLK_KP_2, kVkNumpad0 + 2, kVkDown},    {SDLK_KP_3, kVkNumpad0 + 3, kVkPageDown},
    {SDLK_KP_4, kVkNumpad0 + 4, kVkLeft},    {SDLK_KP_5, kVkNumpad0 + 5, 12},
    {SDLK_KP_6, kVkNumpad0 + 6, kVkRight},   {SDLK_KP_7, kVkNumpad0 + 7, kVkHome},
    {SDLK_KP_8, kVkNumpad0 + 8, kVkUp},      {SDLK_KP_9, kVkNumpad0 + 9, kVkPageUp},
    {SDLK_KP_PERIOD, kVkDecimal, kVkDelete},
};

}  // namespace

int VirtualKeyOf(const SDL_Keysym& key) {
  SDL_Keycode code = key.sym;
  if (code >= SDLK_a && code <= SDLK_z) return 'A' + (code - SDLK_a);
  if (code >= SDLK_0 && code <= SDLK_9) return '0' + (code - SDLK_0);
  for (const KeypadEntry& e : kKeypadKeys) {
    if (e.sdl == code) return (key.mod & KMOD_NUM) ? e.withNumLock : e.withoutNumLock;
  }
  for (const KeyEntry& e : kFixedKeys) {
    if (e.sdl == code) return e.vk;
  }
  // On a layout whose letter and digit keys give other characters, the key's position names
  // the letter or digit the program's shortcuts were made for.
  SDL_Scancode sc = key.scancode;
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 'A' + (sc - SDL_SCANCODE_A);
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return '1' + (sc - SDL_SCANCODE_1);
  if (sc == SDL_SCANCODE_0) return '0';
  return 0;
}

}  // namespace pf::sdl2

// SDL key events to the virtual-key codes the window system works with (Windows keyboard
// semantics: one code per key, letters and digits by their unshifted character).
#pragma once
#include <SDL.h>

namespace pf::sdl2 {

// The virtual-key code for an SDL key, or 0 for a key the program cannot see. Keypad digits
// give the numeric keypad codes with Num Lock on and the navigation keys with it off, as a PC
// keyboard does.
int VirtualKeyOf(const SDL_Keysym& key);

}  // namespace pf::sdl2

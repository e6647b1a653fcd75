#include "shell/force_passwords.h"

#include "gamedata/passwords.h"
#include "gamedata/units.h"

int AskForcePassword(int force, int) {
  if (force < 0 || force >= FORCE_SLOTS) return 0;
  const char* stored = g_forces[force].password;
  if (!PasswordIsSet(stored) || PasswordMatches(stored, g_enteredPasswords[force])) return 1;
  // Not yet built: the password prompt (refuses until it exists).
  return 0;
}

int CheckAllForcePasswords(int redraw) {
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    if (AskForcePassword(f, redraw) == 0) return 0;
  }
  return 1;
}

// Force colour names: they depend on which seat is playing, so they stand apart from the
// plain text routines.
#include "setup/seat.h"

#include "toolbox/texts.h"

void AppendForceColourName(char* text, int force) {
  char name[kMaxTextLength + 1];
  ForceColourName(name, force);
  AppendText(text, name);
}

void ForceColourName(char* out, int force) {
  static const int kNameIds[9] = {5503, 6571, 6573, 6588, 6572, 6589, 6590, 6591, 6574};
  out[0] = '\0';
  if (force < 0 || force > 8 || (force == 0 && !g_umpireSeat)) return;
  LoadText(out, kNameIds[force], 0);
}

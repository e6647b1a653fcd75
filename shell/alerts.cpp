#include "shell/alerts.h"

// Not yet built: the shell's one-button alert.
void ShowAlert(int, int, int, int, int, int, int, const char*) {}

// Not yet built: the shell's memory alert (answers Continue).
int MemoryErrorAlert() {
  return 2;
}

// Not yet built: the shell's status lines.
void ShowUnitStatusLine(int, UnitRecord*, int) {}

// Not yet built
void ShowAlertWithTimeout(int greyMenus, int redrawMap, int width, int height, int soundId,
                          int textBase, int textOffset, const char* text, int) {
  ShowAlert(greyMenus, redrawMap, width, height, soundId, textBase, textOffset, text);
}

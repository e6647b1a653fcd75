#include "shell/alerts.h"

// Not yet built: the shell's one-button alert.
void ShowAlert(int, int, int, int, int, int, int, const char*) {}

// Not yet built: the shell's memory alert (answers Continue).
int MemoryErrorAlert() {
  return 2;
}

// Not yet built: the shell's status lines.
void ShowUnitStatusLine(int, UnitRecord*, int) {}

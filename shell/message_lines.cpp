#include "shell/message_lines.h"

// Not yet built: the status bar's message lines.
void SetMessageLines(int, int, int, int, int, const char*, const char*) {}
void ClearMessageLines() {}

#include "shell/message_window.h"

// Not yet built: the message window comes with the shell's dialogs.
void ShowMessageWindow(int, int, int, int, const char*, const char*, const char*) {}

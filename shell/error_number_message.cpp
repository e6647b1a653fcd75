#include "shell/error_number_message.h"

// Not yet built: the system message box.
void ErrorNumberMessage(int, const char*, const char*) {}

// The screen's work area stands apart from the start-up and main loop: the map editor sets and
// reads it too.
#include "shell/startup.h"

ShortRect g_screenRect;

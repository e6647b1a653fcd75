#include "shell/startup.h"

ShortRect g_screenRect;

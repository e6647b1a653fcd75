// Start-up of the program: the globals it sets before anything is shown.
#pragma once
#include "toolbox/geometry.h"

// The whole screen: top 0, left 0, bottom = screen height, right = screen width.
extern ShortRect g_screenRect;

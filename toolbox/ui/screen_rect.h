// The screen as the toolbox's dialogs place themselves on it. Each program measures it at start.
#pragma once
#include "toolbox/geometry.h"

// The whole screen: top 0, left 0, bottom = screen height, right = screen width.
extern ShortRect g_screenRect;

// The top-left that centres a width x height rectangle on g_screenRect.
void CenterDialogOrigin(PackedPoint* out, int width, int height);

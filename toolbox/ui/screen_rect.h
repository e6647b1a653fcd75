// The screen as the toolbox's dialogs place themselves on it. Each program measures it at start.
#pragma once
#include "platform/message_record.h"
#include "toolbox/geometry.h"

// The whole screen: top 0, left 0, bottom = screen height, right = screen width.
extern ShortRect g_screenRect;

// The top-left that centres a width x height rectangle on g_screenRect.
void CenterDialogOrigin(PackedPoint* out, int width, int height);

// Moves a window just made, as little as it must, so that its frame lies wholly on the screen;
// a window larger than the screen keeps its top-left corner, and so its title bar, on it. A
// kept place from an earlier run, or from a smaller window, never hides part of a window.
void KeepWindowOnScreen(pf::Window window);

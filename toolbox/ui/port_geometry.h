// Conversions between screen, window and the main window's logical coordinates: they read the
// current port and the windows, so they stand apart from the plain geometry of the rules.
#pragma once
#include "platform/ui/window.h"
#include "toolbox/geometry.h"

void GlobalToLocal(PackedPoint* p);
void LocalToGlobal(PackedPoint* p);
void WindowToGlobal(pf::Window window, PackedPoint* p);

// Live mouse state: the cursor position and the buttons, as of the input being handled (the
// window system keeps them from the injected input; headless runs follow the script).
#pragma once
#include "platform/geometry.h"

namespace pf {

Point GetCursorPos();  // screen (desktop) coordinates
bool LeftButtonIsDown();
bool RightButtonIsDown();

}  // namespace pf

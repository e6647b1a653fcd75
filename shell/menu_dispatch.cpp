#include "shell/menu_dispatch.h"

// Not yet built: the menu handlers.
void DispatchMenuCommand(std::int32_t) {}

// Not yet built: window drags.
void HandleWindowDrag(PortRecord*) {}

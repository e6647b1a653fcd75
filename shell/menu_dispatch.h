// Dispatch of menu commands and window drags of the shell.
#pragma once
#include <cstdint>

struct PortRecord;

// Calls the handler of the menu result ((menu << 16) + 1-based item).
void DispatchMenuCommand(std::int32_t menuResult);
// Drags the window by its title.
void HandleWindowDrag(PortRecord* window);

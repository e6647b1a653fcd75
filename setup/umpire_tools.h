// The umpire tools.
#pragma once
#include <cstdint>

// With 1 asks the passwords of all eight forces and switches the umpire tools on; 0 when a
// password was refused. With 0 switches them off.
int SetUmpireTools(int on);
// Non-zero while the umpire tools are on.
extern std::int16_t g_umpireToolsOn;

#include "setup/ui/umpire_tool_windows.h"

// Not yet built
void EngineeringWindow() {}

// Not yet built
void SmokeToolsWindow() {}

// Not yet built
void RunOffMapArtilleryWindow(int) {}

// Not yet built
void RunAirSupportAdminWindow(int) {}

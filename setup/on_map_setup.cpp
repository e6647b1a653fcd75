#include "setup/on_map_setup.h"

// Not yet built
void RunOnMapSetup(int) {}

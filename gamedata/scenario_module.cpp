#include "gamedata/scenario_module.h"

// Not yet built: the scenario loader opens and releases the module.
const pf::PeModule* g_scenarioModule = nullptr;

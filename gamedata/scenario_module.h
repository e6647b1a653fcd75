// The loaded scenario module.
#pragma once

#include "platform/pe_module.h"

// The scenario file's resources while a scenario is loaded; null otherwise.
extern const pf::PeModule* g_scenarioModule;

// Resources of the loaded scenario module, apart from the program's own module so that a
// program without scenarios needs none of the scenario code.
#include "gamedata/scenario_module.h"

#include "toolbox/resources.h"

ResourceData GetScenarioResource(const ResourceType& type, int id) {
  return LoadModuleResource(g_scenarioModule, type, id);
}

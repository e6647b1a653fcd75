// The scenario loader's reading of a scenario module: any bytes, read as a module, are checked
// whole without a read past a resource, and what it takes (its optional groups included) holds
// only values the game's files may carry; the route plans of a module are read within bounds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/optional_group_records.h"
#include "gamedata/saved_games.h"
#include "gamedata/scenario_module.h"
#include "gamedata/support_records.h"
#include "gamedata/units.h"
#include "opponent/task_routes.h"
#include "toolbox/resources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto module = pf::PeModule::FromBytes(std::vector<uint8_t>(data, data + size), &error);
  if (!module) return 0;
  ScenarioContents contents;
  bool notCompatible = false;
  if (ReadScenarioContents(*module, &contents, &error, &notCompatible)) {
    for (const ScenarioSideSettings& side : contents.settings.side) {
      if (side.areas.size() > MAX_DEPLOYMENT_AREAS) __builtin_trap();
    }
    for (const ScenarioUnitRecord& u : contents.blue.units) {
      if (u.words[4] < 0 || u.words[4] > 7) __builtin_trap();
    }
    for (const ScenarioSupport& support : contents.support) {
      for (const ScenarioSortie& sortie : support.sorties) {
        if (sortie.words[1] < 0 || sortie.words[1] > AIR_ALERT_DELAYED) __builtin_trap();
      }
    }
    const int plans = CountResources(module.get(), "RTPT");
    for (int i = 1; i <= plans; ++i) {
      int id = 0;
      GetIndResource(module.get(), "RTPT", i, &id);
      if (id == SECTION_END || id > 32767) __builtin_trap();
    }
    // Every optional group the game may add holds units of a set-up state and facing the files
    // carry.
    for (const int force : {FORCE_BLUE, FORCE_RED}) {
      for (const bool variants : {false, true}) {
        const ResourceType type(OptionalListType(force, variants));
        const int count = CountResources(module.get(), type);
        for (int i = 1; i <= count; ++i) {
          int id = 0;
          const ResourceData res = GetIndResource(module.get(), type, i, &id);
          OptionalGroup group;
          if (!res || !ParseOptionalGroup(res.data, res.size, &group, nullptr)) continue;
          for (const ScenarioUnitRecord& u : group.units) {
            if (u.words[1] < UNIT_OFF_MAP || u.words[1] > UNIT_AWAITING_SETUP) __builtin_trap();
            if (u.words[4] < 0 || u.words[4] > 7) __builtin_trap();
          }
        }
      }
    }
  }
  g_scenarioModule = module.get();
  const int plans = CountResources(module.get(), "RTPT");
  for (int i = 1; i <= plans; ++i) {
    int id = 0;
    GetIndResource(module.get(), "RTPT", i, &id);
    RoutePlan plan;
    if (ReadRoutePlan(id, &plan)) {
      ResourceData raw = GetScenarioResource("RTPT", id);
      if (4 + 4 * plan.entries.size() > raw.size) __builtin_trap();
    }
  }
  g_scenarioModule = nullptr;
  return 0;
}

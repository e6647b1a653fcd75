#include "gamedata/preferences.h"

#include "gamedata/map_scale.h"
#include "gamedata/situation_header.h"

// The caps sit apart from the preference files so that a program reading only the preferences
// (the map editor's sounds) does not take in the game's situation with them.

VisibilityCaps VisibilityCapsAt(const PerGamePrefs& perGame, int32_t metersPerUnit) {
  const int32_t scale = metersPerUnit > 0 ? metersPerUnit : 1;
  const int32_t visual = perGame.maxNormalVisibility / scale;
  const int32_t thermal = perGame.maxThermalVisibility / scale;
  return VisibilityCaps{visual * visual, thermal * thermal};
}

void SetVisibilityCaps() {
  const VisibilityCaps caps = VisibilityCapsAt(g_perGamePrefs, g_metersPerUnit);
  g_maxVisualRange = caps.visual;
  g_maxThermalRange = caps.thermal;
}

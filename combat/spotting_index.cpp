#include "combat/spotting_index.h"

#include <algorithm>
#include <cstdint>

#include "gamedata/game_globals.h"
#include "gamedata/map_scale.h"
#include "gamedata/situation_header.h"
#include "gamedata/unit_moves.h"

namespace {

struct SpottingIndex {
  bool open = false;
  bool taken = false;
  std::uint32_t epoch = 0;
  double bound = 0;
  std::vector<PlacedUnit> entries[FORCE_SLOTS];
};

SpottingIndex g_index;

void Take() {
  std::int32_t bound = std::max({g_maxVisualRange, g_maxThermalRange, g_sqRange1500});
  for (int f = 0; f < FORCE_SLOTS; ++f) {
    std::vector<PlacedUnit>& list = g_index.entries[f];
    list.clear();
    for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) {
      list.push_back(PlacedUnit{u, u->position});
      bound = std::max({bound, u->visibleRange, u->thermalVisibleRange});
    }
  }
  g_index.bound = bound;
  g_index.epoch = g_unitPlacementEpoch;
  g_index.taken = true;
}

}  // namespace

SpottingIndexScope::SpottingIndexScope() {
  g_index.open = true;
  g_index.taken = false;
}

SpottingIndexScope::~SpottingIndexScope() {
  g_index.open = false;
  g_index.taken = false;
}

const std::vector<PlacedUnit>* SpottingEntries(int force) {
  if (!g_index.open || force < 0 || force >= FORCE_SLOTS) return nullptr;
  if (!g_index.taken || g_index.epoch != g_unitPlacementEpoch) Take();
  return &g_index.entries[force];
}

double SpottingBound() {
  return g_index.bound;
}

// The route time estimate of the unit orders window: a tank's 20-leg route across the sample map
// (microseconds per estimate; the map units driven and the legs known are counters).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/sample_map.h"
#include "gamedata/game_globals.h"
#include "gamedata/map_scale.h"
#include "gamedata/order_queue.h"
#include "gamedata/record_lists.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/terrain_map.h"
#include "gamedata/unit_life.h"
#include "gamedata/unit_types.h"
#include "orders/unit_orders.h"
#include "platform/files.h"
#include "toolbox/resources.h"

namespace {


// A zigzag of 20 legs from the map's left edge to its right edge.
void PlanRoute(UnitRecord* u) {
  const ShortRect& m = g_mapInnerRect;
  const int width = m.right - m.left, height = m.bottom - m.top;
  u->orderCount = 0;
  for (int k = 1; k <= 20; ++k) {
    const int h = m.left + width * k / 21;
    const int v = m.top + height * (k % 2 == 0 ? 1 : 3) / 4;
    u->orders[k] = OrderEntry{int16_t(v), int16_t(h), 0, uint8_t(ORDER_MOVE), 0};
    u->orderCount = uint8_t(k);
  }
}

void BM_ShowWaypointTimes(benchmark::State& state) {
  if (!bench::SampleMapOrSkip(state)) return;
  ResetForces();
  UnitPlacement p{};
  p.force = FORCE_BLUE;
  p.typeId = int(state.range(0));
  p.setupState = UNIT_ON_MAP;
  p.posture = POSTURE_HALTED;
  p.h = g_mapInnerRect.left + 5;
  p.v = g_mapInnerRect.top + (g_mapInnerRect.bottom - g_mapInnerRect.top) / 2;
  p.elements = 1;
  UnitRecord* u = CreateUnit(p);
  PlanRoute(u);
  int known = 0;
  for (auto _ : state) {
    const std::vector<WaypointTime> times = EstimateWaypointTimes(u);
    known = 0;
    for (const WaypointTime& t : times) known += t.seconds >= 0;
    benchmark::DoNotOptimize(times.data());
  }
  long units = 0;
  PackedPoint at = u->position;
  for (int k = 1; k <= u->orderCount; ++k) {
    const PackedPoint w{u->orders[k].v, u->orders[k].h};
    units += DistanceUnits(at, w);
    at = w;
  }
  state.counters["legs_known"] = known;
  state.counters["map_units"] = double(units);
  for (ForceRecord& force : g_forces) FreeRecordList(force.units);
  ResetForces();
}
// A tank (terrain counts) and a helicopter (it flies over it).
BENCHMARK(BM_ShowWaypointTimes)->Arg(1001)->Arg(1016)->Unit(benchmark::kMicrosecond);

}  // namespace

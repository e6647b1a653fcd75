// One computer turn (RunOpforOrders) for Red with 100 and 400 units against as many Blue units
// on the sample map, the forces apart at the map's edges or in contact across 1,500 m;
// milliseconds per turn. Red's units are spread over an attack, a move, a hold and an
// engage-visible group; every Blue unit counts as spotted and every group as in contact, so the
// searches of each handler run in full. The attack turn puts Red's groups in contact in react
// and attack groups with batteries and sorties: formation attacks, assaults and fire planning.
#include <benchmark/benchmark.h>

#include <string>

#include "combat/combat_phase.h"
#include "gamedata/game_globals.h"
#include "gamedata/map_scale.h"
#include "gamedata/record_lists.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/terrain_map.h"
#include "gamedata/unit_types.h"
#include "opponent/opfor_orders.h"
#include "opponent/task_routes.h"
#include "platform/files.h"
#include "bench/sample_map.h"
#include "tools/combatrun/combat_harness.h"
#include "toolbox/random.h"
#include "toolbox/resources.h"
#include "tools/combatrun/battle.h"

namespace {

void FreeAll() {
  for (ForceRecord& force : g_forces) {
    FreeRecordList(force.units);
    FreeRecordList(force.artillery);
    FreeRecordList(force.airSorties);
    while (force.groups != nullptr) {
      TaskGroup* next = force.groups->next;
      FreeRouteList(force.groups);
      delete force.groups;
      force.groups = next;
    }
  }
  FreeRecordList(g_missilesInFlight);
}

// Red's four groups of these types, each in contact (its enemy spotted, under fire), and every
// Blue unit spotted.
void MakeRedGroupsInContact(const int (&types)[4], TaskGroup* (&groups)[4]) {
  TaskGroup** link = &g_forces[FORCE_RED].groups;
  for (int k = 0; k < 4; ++k) {
    groups[k] = new TaskGroup{};
    groups[k]->groupKey = int16_t(k + 1);
    groups[k]->groupType = int16_t(types[k]);
    groups[k]->flags2 = GROUP2_ENEMY_SPOTTED | GROUP2_FIRED_ON;
    *link = groups[k];
    link = &groups[k]->next;
  }
  for (UnitRecord* u = g_forces[FORCE_BLUE].units; u != nullptr; u = u->next)
    u->flags1 |= FLAGS1_SPOTTED;
}

// Red's units in four groups, Blue spotted, every group in contact.
void OrganiseRed() {
  static const int kTypes[] = {1, 2, 5, 15};
  TaskGroup* groups[4];
  MakeRedGroupsInContact(kTypes, groups);
  for (TaskGroup* g : groups) {
    g->taskPoint = PackedPoint{int16_t((g_mapRect.top + g_mapRect.bottom) / 2),
                               int16_t((g_mapRect.left + g_mapRect.right) / 2)};
  }
  int i = 0;
  for (UnitRecord* u = g_forces[FORCE_RED].units; u != nullptr; u = u->next, ++i) {
    u->group = groups[i % 4];
    u->taskCode = uint8_t(kTypes[i % 4]);
  }
}

// Red in react and attack groups (the react groups attack at once), with eight off-map batteries
// and two sorties to plan, and artillery smoke favourable.
void OrganiseRedAttack() {
  static const int kTypes[] = {4, 4, 4, 1};
  TaskGroup* groups[4];
  MakeRedGroupsInContact(kTypes, groups);
  for (TaskGroup* g : groups) g->flags = 0x0004;  // split already
  int i = 0;
  for (UnitRecord* u = g_forces[FORCE_RED].units; u != nullptr; u = u->next, ++i) {
    u->group = groups[(i / 8) % 4];
    u->taskCode = uint8_t(kTypes[(i / 8) % 4]);
  }
  // Appended after the on-map batteries the units brought with them.
  ArtilleryRecord** battery = &g_forces[FORCE_RED].artillery;
  while (*battery != nullptr) battery = &(*battery)->next;
  for (int k = 0; k < 8; ++k) {
    *battery = new ArtilleryRecord{};
    (*battery)->force = FORCE_RED;
    (*battery)->planSlot = -1;
    (*battery)->heRounds = (*battery)->icmRounds = (*battery)->smokeRounds = 20;
    battery = &(*battery)->next;
  }
  AirSortieRecord** sortie = &g_forces[FORCE_RED].airSorties;
  while (*sortie != nullptr) sortie = &(*sortie)->next;
  for (int k = 0; k < 2; ++k) {
    *sortie = new AirSortieRecord{};
    (*sortie)->force = FORCE_RED;
    (*sortie)->alertState = AIR_ON_AIR_ALERT;
    sortie = &(*sortie)->next;
  }
  g_perGamePrefs.artySmokeDefeatsThermal = 1;
}

// A solitaire game with the computer playing Red, sight out to 3000 m and thermal sight to
// 4000 m.
void SetUpRedOpponent() {
  g_gameMode = MODE_SOLITAIRE;
  g_computerOpponent = 1;
  g_computerForce = FORCE_RED;
  g_maxVisualRange = g_sqRange3000;
  g_maxThermalRange = g_sqRange4000;
}

void BM_OpponentTurn(benchmark::State& state) {
  const bench::SampleMapGame game(state);
  if (!game) return;
  SetUpRedOpponent();
  const int perSide = int(state.range(0));
  const bool contact = state.range(1) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    FreeAll();
    ResetForces();
    g_gameClock = 0;
    SeedGameRandom(400);
    if (contact)
      PlaceContactBattle(2 * perSide);
    else
      PlaceBattle(2 * perSide);
    OrganiseRed();
    state.ResumeTiming();
    RunOpforOrders();
  }
  FreeAll();
  g_computerOpponent = 0;
  state.SetLabel(std::to_string(perSide) + " Red units, " + (contact ? "in contact" : "apart"));
}
void BM_OpponentAttackTurn(benchmark::State& state) {
  const bench::SampleMapGame game(state);
  if (!game) return;
  SetUpRedOpponent();
  const int perSide = int(state.range(0));
  double attacks = 0, missions = 0;
  for (auto _ : state) {
    state.PauseTiming();
    FreeAll();
    ResetForces();
    g_gameClock = 0;
    g_opponentState = 0;
    SeedGameRandom(401);
    PlaceContactBattle(2 * perSide);
    OrganiseRedAttack();
    state.ResumeTiming();
    RunOpforOrders();
    state.PauseTiming();
    for (const TaskGroup* g = g_forces[FORCE_RED].groups; g != nullptr; g = g->next)
      attacks += g->groupType == 2 || g->groupType == 17 ? 1 : 0;
    for (const ArtilleryRecord* a = g_forces[FORCE_RED].artillery; a != nullptr; a = a->next)
      missions += a->active != 0 ? 1 : 0;
    state.ResumeTiming();
  }
  state.counters["attacking groups"] = benchmark::Counter(attacks, benchmark::Counter::kAvgIterations);
  state.counters["missions"] = benchmark::Counter(missions, benchmark::Counter::kAvgIterations);
  FreeAll();
  g_computerOpponent = 0;
  g_opponentState = 0;
  g_perGamePrefs = PerGamePrefs{};
  state.SetLabel(std::to_string(perSide) + " Red units attacking");
}
BENCHMARK(BM_OpponentAttackTurn)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_OpponentTurn)
    ->Args({100, 0})
    ->Args({400, 0})
    ->Args({100, 1})
    ->Args({400, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

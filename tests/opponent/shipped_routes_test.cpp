// The computer's route plans in every scenario the build ships, on the terrain of its map: each
// leg of each plan can be driven by every ground type of the computer's force, and in a game
// played for its whole length with the computer playing Red, no unit of the computer stands at
// water or no-go ground with its route dropped turn after turn.
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "combat/movement.h"
#include "gamedata/scenario_module.h"
#include "gamedata/terrain_grid.h"
#include "opponent/group_routes.h"
#include "opponent/task_routes.h"
#include "solitaire_fixture.h"
#include "toolbox/resources.h"
#include "tools/combatrun/combat_harness.h"

namespace {

namespace fs = std::filesystem;

std::string Text(PackedPoint p) {
  return "h" + std::to_string(p.h) + " v" + std::to_string(p.v);
}

// The plan's waypoints from the index on, up to its first special entry.
std::vector<PackedPoint> PlanWaypoints(int32_t planId, int from = 0) {
  std::vector<PackedPoint> points;
  RoutePlan plan;
  if (!ReadRoutePlan(planId, &plan)) return points;
  for (size_t k = size_t(from); k < plan.entries.size(); ++k) {
    if (IsSpecialRouteEntry(plan.entries[k])) break;
    points.push_back(
        PackedPoint{int16_t(plan.entries[k] & 0xFFFF), int16_t(plan.entries[k] >> 16)});
  }
  return points;
}

// Where water or no-go ground refuses a step: the point the unit stands at and the step.
struct Refusal {
  PackedPoint at;
  PackedPoint step;
};

// Drives a copy of the unit from the point through the waypoints, step by step as the combat
// phase moves it; where water or no-go ground refuses it, if anywhere.
std::optional<Refusal> DriveLegs(const UnitRecord& unit, PackedPoint from,
                                 const std::vector<PackedPoint>& waypoints) {
  UnitRecord copy = unit;
  copy.next = nullptr;
  copy.orderCount = 0;
  copy.position = from;
  copy.nextStepPoint = from;
  for (const PackedPoint& to : waypoints) {
    if (DriveTravelCopy(&copy, to) == TRAVEL_ARRIVED) continue;
    // The refused step: onto the waypoint when beside it, else one map unit toward it.
    PackedPoint step = to;
    if (SquaredDistance(copy.position, to) > 2.0)
      step = StepPoint(copy.position, DirectionSector(ORDER_MOVE, copy.position, to));
    const int column = step.h / g_cellSize, row = step.v / g_cellSize;
    if (MapCellBits(column, row, MAP_CELL_TERRAIN_CLASS) != TERRAIN_CLASS_WATER &&
        MapCellBits(column, row, MAP_CELL_NO_GO_CLASS) == 0)
      return std::nullopt;
    return Refusal{copy.position, step};
  }
  return std::nullopt;
}

// One unit of each ground type of the computer's force.
std::map<int, const UnitRecord*> ComputerGroundTypes() {
  std::map<int, const UnitRecord*> types;
  for (const UnitRecord* u = g_forces[g_computerForce].units; u != nullptr; u = u->next)
    if (u->typeId > LAST_MARKER_KIND && (u->classFlags & (CLASS_AIRCRAFT | CLASS_WATERCRAFT)) == 0)
      types.emplace(u->typeId, u);
  return types;
}

class ShippedRoutes : public SolitaireFixture {
 protected:
  // A game of each shipped scenario for each seed, loaded for solitaire on its map's terrain,
  // in turn.
  template <class Check>
  void ForEachGame(std::initializer_list<int> seeds, Check check) {
    const std::vector<fs::path> scenarios = scntest::ShippedScenarios();
    ASSERT_FALSE(scenarios.empty()) << "the build ships no scenario";
    for (const fs::path& scenario : scenarios) {
      for (const int seed : seeds) {
        SCOPED_TRACE(scenario.filename().string() + ", seed " + std::to_string(seed));
        ASSERT_NO_FATAL_FAILURE(SetUpSolitaire(scenario));
        ASSERT_NO_FATAL_FAILURE(ReadTheTerrain());
        SeedGameRandom(seed);
        check();
        TearDown();
        SetUp();
      }
    }
  }
};

TEST_F(ShippedRoutes, EveryLegOfEveryPlanCanBeDrivenByEveryGroundTypeOfTheComputer) {
  ForEachGame({1}, [] {
    const std::map<int, const UnitRecord*> types = ComputerGroundTypes();
    ASSERT_FALSE(types.empty());
    const int plans = CountResources(g_scenarioModule, "RTPT");
    for (int i = 1; i <= plans; ++i) {
      int id = 0;
      GetIndResource(g_scenarioModule, "RTPT", i, &id);
      const std::vector<PackedPoint> points = PlanWaypoints(id);
      if (points.empty()) continue;
      for (const auto& [type, unit] : types) {
        const std::optional<Refusal> stop = DriveLegs(*unit, points.front(), points);
        EXPECT_FALSE(stop.has_value()) << "plan " << id << ": type " << type << " stops at "
                                       << Text(stop->at) << ", refused a step onto "
                                       << Text(stop->step);
      }
    }
  });
}

// For a unit of the computer whose queue is empty: the step onto water or no-go ground that
// refuses its route where it stands, the route taken up again as the computer's turn gives it
// (from the plan's waypoint nearest the unit).
std::optional<PackedPoint> RouteRefusedWhereItStands(const UnitRecord* u) {
  if (u->state == UNIT_OFF_MAP || u->group == nullptr || u->orderCount != 0 ||
      u->routePlanId == 0 || (u->carryState & (CARRY_CARRIED | CARRY_TOWED)) != 0)
    return std::nullopt;
  int index = 0;
  PackedPoint nearest{};
  bool found = false;
  if (NearestRoutePoint(u->position, u->routePlanId, &index, &nearest, &found) != 0 || !found)
    return std::nullopt;
  const std::optional<Refusal> stop =
      DriveLegs(*u, u->position, PlanWaypoints(u->routePlanId, index));
  if (!stop.has_value() || SquaredDistance(stop->at, u->position) > 2.0) return std::nullopt;
  return stop->step;
}

std::string GroupName(const TaskGroup* g) {
  return std::string(g->name, strnlen(g->name, sizeof g->name));
}

// Played with Blue standing where it was set up, each minute as the main loop plays it; after
// each combat phase, a unit of the computer that stands with an empty queue where its route's
// next step is refused by water or no-go ground has had its route dropped there. Dropped in two
// successive turns at the same place, it stands there for good: every turn gives it the same
// route, and the same step drops it again.
TEST_F(ShippedRoutes, NoComputerUnitStandsAtWaterWithItsRouteDroppedTurnAfterTurn) {
  // A few games: the groups gather and set off at random places about their waypoints.
  ForEachGame({1, 2, 3}, [] {
    combat_harness::ScriptedHost host;  // answers the end-game question with "continue"
    CombatPresenter nullPresenter;
    combat_harness::ScopedCombatIo io(&nullPresenter, &host);
    g_askToEndGame = 1;
    struct Stand {
      PackedPoint at;
      int turns;
    };
    std::map<uint32_t, Stand> dropped;
    std::set<uint32_t> told;
    for (int minute = 0; g_gameOver == 0 && minute < 400; ++minute) {
      PlayMinute();
      for (const UnitRecord* u = g_forces[g_computerForce].units; u != nullptr; u = u->next) {
        const std::optional<PackedPoint> step = RouteRefusedWhereItStands(u);
        if (!step.has_value()) {
          dropped.erase(u->unitId);
          continue;
        }
        const auto it = dropped.find(u->unitId);
        const bool again = it != dropped.end() && it->second.at.h == u->position.h &&
                           it->second.at.v == u->position.v;
        Stand& stand = dropped[u->unitId];
        stand = Stand{u->position, again ? stand.turns + 1 : 1};
        if (stand.turns < 2 || !told.insert(u->unitId).second) continue;
        const bool water = MapCellBits(step->h / g_cellSize, step->v / g_cellSize,
                                       MAP_CELL_TERRAIN_CLASS) == TERRAIN_CLASS_WATER;
        ADD_FAILURE() << "after minute " << g_elapsedMinutes << ", unit " << u->unitId
                      << " (type " << u->typeId << ") of group \"" << GroupName(u->group)
                      << "\" stands at " << Text(u->position) << " with its route dropped: plan "
                      << u->routePlanId << " steps onto " << (water ? "water" : "no-go ground")
                      << " at " << Text(*step) << ", turn after turn";
      }
    }
    EXPECT_NE(g_gameOver, 0) << "the game did not end";
  });
}

}  // namespace

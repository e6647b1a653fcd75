// The computer plays Red on the sample scenario: turns between combat phases pinned by a golden
// dump of the groups, their route lists and the units' tasks, plans, withdrawal offsets and
// orders; the same on every seat and symbol size. A game run-out minute gets the reduced turn.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "combat/combat_phase.h"
#include "combat/golden_file.h"
#include "combat/unit_tallies.h"
#include "combat/victory.h"
#include "gamedata/order_queue.h"
#include "gamedata/support_records.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/unit_life.h"
#include "opponent/opfor_common.h"
#include "opponent/opfor_orders.h"
#include "orders/orders_phase.h"
#include "reports/game_status_lines.h"
#include "solitaire_fixture.h"
#include "toolbox/random.h"
#include "tools/combatrun/combat_dump.h"
#include "tools/combatrun/combat_harness.h"

namespace {

namespace fs = std::filesystem;

std::string DumpOpponent(const char* title) {
  std::string out = std::string("== ") + title + "\n";
  char line[256];
  for (const TaskGroup* g = g_forces[FORCE_RED].groups; g != nullptr; g = g->next) {
    std::snprintf(line, sizeof line,
                  "group %d type %d saved %d route %d alt %d/%d fixed %d flags %04x/%04x "
                  "point %d,%d rect %d,%d,%d,%d routes",
                  g->groupKey, g->groupType, g->taskValue, g->routeCode, g->taskValue1,
                  g->taskValue2, g->taskValue3, g->flags, g->flags2, g->taskPoint.h,
                  g->taskPoint.v, g->taskRect.left, g->taskRect.top, g->taskRect.right,
                  g->taskRect.bottom);
    out += line;
    for (const RouteListNode* n = g->routes; n != nullptr; n = n->next)
      out += " " + std::to_string(n->routePlanId);
    out += "\n";
  }
  for (const UnitRecord* u = g_forces[FORCE_RED].units; u != nullptr; u = u->next) {
    std::snprintf(line, sizeof line,
                  "unit %u type %d state %d at %d,%d el %d task %d/%d plan %d off %d,%d "
                  "posture %d orders",
                  u->unitId, u->typeId, u->state, u->position.h, u->position.v, u->elements,
                  u->taskCode, u->savedTaskCode, u->routePlanId, u->formationOffsetH,
                  u->formationOffsetV, u->posture);
    out += line;
    for (int k = 1; k <= u->orderCount; ++k) {
      std::snprintf(line, sizeof line, " %d:%d,%d", u->orders[k].kind, u->orders[k].h,
                    u->orders[k].v);
      out += line;
    }
    out += "\n";
  }
  for (const ArtilleryRecord* a = g_forces[FORCE_RED].artillery; a != nullptr; a = a->next) {
    std::snprintf(line, sizeof line,
                  "battery active %d planned %d/%d code %d target %d,%d level %d salvos %d\n",
                  a->active, a->planSlot, a->computerPlanned, a->missionCode, a->target.h,
                  a->target.v, a->adjustLevel, a->salvosFired);
    out += line;
  }
  for (const AirSortieRecord* s = g_forces[FORCE_RED].airSorties; s != nullptr; s = s->next) {
    std::snprintf(line, sizeof line, "sortie active %d alert %d target %d,%d arrives %d\n",
                  s->active, s->alertState, s->target.h, s->target.v, s->arrivalTime);
    out += line;
  }
  std::snprintf(line, sizeof line, "screen lock %d\n", g_opponentState);
  out += line;
  return out;
}

// Blue's scripted orders: at the minute, every unit of the type (0: any) on the map without
// orders is sent to the point.
struct BlueOrder {
  int minute;
  int typeId;
  PackedPoint to;
};
constexpr BlueOrder kBlueOrders[] = {
    {0, 1001, {750, 1000}},  // the tanks to the first objective
    {0, 1002, {700, 900}},   // the carriers behind them
    {20, 0, {450, 1500}},    // everyone on to the second objective
};

void GiveBlueOrders(int minute) {
  for (const BlueOrder& o : kBlueOrders) {
    if (o.minute != minute) continue;
    for (UnitRecord* u = g_forces[FORCE_BLUE].units; u != nullptr; u = u->next) {
      if (u->state == UNIT_OFF_MAP || u->orderCount != 0) continue;
      if (o.typeId != 0 && u->typeId != o.typeId) continue;
      if ((u->carryState & (CARRY_CARRIED | CARRY_TOWED)) != 0) continue;
      AddMoveOrder(0, u, ORDER_MOVE, o.to, 0);
    }
  }
}

class OpponentSample : public SolitaireFixture {
 protected:
  // Loads the sample with the computer playing Red, as set-up leaves it.
  void StartSolitaire() {
    ASSERT_NO_FATAL_FAILURE(SetUpSolitaire());
    // Blue stands 8 km further east and drives at Red's line, so that the groups meet it.
    for (UnitRecord* u = g_forces[FORCE_BLUE].units; u != nullptr; u = u->next) {
      if (u->state == UNIT_OFF_MAP || u->typeId <= LAST_MARKER_KIND) continue;
      u->position.h = int16_t(u->position.h + 800);
      u->nextStepPoint = u->position;
      if ((u->carryState & CARRY_CARRIED) == 0)
        AddMoveOrder(0, u, ORDER_MOVE, PackedPoint{750, 1300}, 0);
    }
  }

  // The whole game: before each combat phase Blue's scripted orders and Red's turn.
  std::string PlayToTheEnd() {
    combat_harness::ScriptedHost host;  // answers the end-game question with "continue"
    CombatPresenter nullPresenter;
    combat_harness::ScopedCombatIo io(&nullPresenter, &host);
    g_askToEndGame = 1;
    int phases = 0;
    for (; g_gameOver == 0 && phases < 400; ++phases) {
      GiveBlueOrders(g_elapsedMinutes);
      RunOpforOrders();
      RunCombatPhase();
      CheckVictoryConditions();
    }
    EXPECT_NE(g_gameOver, 0) << "the game did not end";
    std::string dump = combat_dump::DumpCombatState() + DumpOpponent("end");
    char tail[128];
    std::snprintf(tail, sizeof tail, "phases %d game over %d blue awarded %d red awarded %d\n",
                  phases, g_gameOver, g_blueVictoryAwarded, g_redVictoryAwarded);
    return dump + tail;
  }

  // A turn, then three combat phases each followed by the victory checks and a turn.
  std::string PlayTurns() {
    combat_harness::ScriptedHost host;
    CombatPresenter nullPresenter;
    combat_harness::ScopedCombatIo io(&nullPresenter, &host);
    RunOpforOrders();
    std::string dump = DumpOpponent("first turn");
    for (int phase = 1; phase <= 3; ++phase) {
      RunCombatPhase();
      CheckVictoryConditions();
      RunOpforOrders();
      dump += DumpOpponent(("after phase " + std::to_string(phase)).c_str());
    }
    return dump;
  }
};

TEST_F(OpponentSample, RedFollowsItsPlansBetweenCombatPhases) {
  ASSERT_NO_FATAL_FAILURE(StartSolitaire());
  const std::string dump = PlayTurns();
  // The attack group is on its plan; the engage-visible group halts or closes.
  const TaskGroup* armor = g_forces[FORCE_RED].groups;
  ASSERT_NE(armor, nullptr);
  EXPECT_NE(armor->routes, nullptr);
  golden_file::ExpectGoldenFile(fs::path(KORVAN_SOURCE_DIR) / "tests/opponent/golden/turns.txt",
                                dump);
}

TEST_F(OpponentSample, TurnsAreTheSameOnEverySeatAndSymbolSize) {
  std::string first;
  for (int seat : {FORCE_BLUE, FORCE_RED}) {
    for (int size : {1, 3}) {
      ASSERT_NO_FATAL_FAILURE(StartSolitaire());
      g_ownForce = int16_t(seat);
      g_symbolSizeMode = int16_t(size);
      const std::string dump = PlayTurns();
      if (first.empty())
        first = dump;
      else
        EXPECT_EQ(dump, first) << "seat " << seat << " size " << size;
      TearDown();
      SetUp();
    }
  }
}

TEST_F(OpponentSample, SolitaireGamePlaysToItsEnd) {
  ASSERT_NO_FATAL_FAILURE(SetUpSolitaire());
  SeedGameRandom(2028);
  const std::string dump = PlayToTheEnd();
  golden_file::ExpectGoldenFile(
      fs::path(KORVAN_SOURCE_DIR) / "tests/opponent/golden/solitaire_end.txt", dump);
  // Blue ends the game with a tank on Hill A, cleared of Red, having reached Hill B: the game
  // status report gives Blue its mission and Red, which was to keep Blue off Hill A, a failure.
  ReportLines lines;
  ASSERT_EQ(BuildGameStatusLines(STATUS_FINAL_RESULTS, &lines), 0);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[2].text, "    Blue - Mission accomplished");
  EXPECT_EQ(lines[3].text, "    Red - Mission failure");
  // Every seat and symbol size plays the same game.
  for (int seat : {FORCE_BLUE, FORCE_RED}) {
    for (int size : {1, 3}) {
      TearDown();
      SetUp();
      ASSERT_NO_FATAL_FAILURE(SetUpSolitaire());
      SeedGameRandom(2028);
      g_ownForce = int16_t(seat);
      g_symbolSizeMode = int16_t(size);
      EXPECT_EQ(PlayToTheEnd(), dump) << "seat " << seat << " size " << size;
    }
  }
}

// The computer's reserve comes on from the east at 06:30 where its route plan starts, on the
// map's eastern edge; played as the main loop plays a solitaire game, with the units leaving
// the map taken out after each combat phase, it comes on inside the map, keeps its route and
// drives on, and no element of Red is counted as having left the map. A reserve unit may be
// destroyed in the fight it drives into: what it did is read while it was in play.
TEST_F(OpponentSample, TheComputersReserveComesOnAndDrivesOn) {
  ASSERT_NO_FATAL_FAILURE(SetUpSolitaire());
  RecountForceStrength(1);  // the tallies the Game Status window shows
  std::vector<uint32_t> reserve;
  for (const UnitRecord* u = g_forces[FORCE_RED].units; u != nullptr; u = u->next)
    if (u->group != nullptr && u->group->groupKey == 3 && u->state == UNIT_OFF_MAP)
      reserve.push_back(u->unitId);
  ASSERT_EQ(reserve.size(), 2u);
  combat_harness::ScriptedHost host;
  CombatPresenter nullPresenter;
  combat_harness::ScopedCombatIo io(&nullPresenter, &host);
  std::map<uint32_t, PackedPoint> cameOn, lastSeen;
  while (g_gameOver == 0 && g_elapsedMinutes < 36) {
    GiveBlueOrders(g_elapsedMinutes);
    PlayMinute();
    for (const uint32_t id : reserve) {
      const UnitRecord* u = FindUnitById(id);
      if (u == nullptr || u->state == UNIT_OFF_MAP) continue;
      EXPECT_EQ(u->state, UNIT_ON_MAP) << "unit " << id;
      EXPECT_GT(u->elements, 0) << "unit " << id;
      if (cameOn.count(id) == 0) cameOn[id] = u->position;
      lastSeen[id] = u->position;
    }
  }
  ASSERT_GE(g_elapsedMinutes, 36);
  for (const uint32_t id : reserve) {
    ASSERT_EQ(cameOn.count(id), 1u) << "unit " << id << " never came on";
    EXPECT_TRUE(InsideMapFrame(cameOn[id]))
        << "unit " << id << " came on at " << cameOn[id].h << "," << cameOn[id].v;
    const PackedPoint last = lastSeen[id];
    EXPECT_TRUE(InsideMapFrame(last)) << "unit " << id << " at " << last.h << "," << last.v;
    EXPECT_LT(last.h, cameOn[id].h - 20)
        << "unit " << id << " at " << last.h << "," << last.v << " did not drive on";
    if (FindUnitById(id) != nullptr) continue;
    // Gone, it was destroyed, not taken out: its wreck lies within a minute's drive of where
    // it was last seen.
    bool wreck = false;
    for (const WreckMarker* w = g_wrecks; w != nullptr; w = w->next)
      wreck |= std::abs(w->point.h - last.h) <= 100 && std::abs(w->point.v - last.v) <= 100;
    EXPECT_TRUE(wreck) << "unit " << id << " left play with no wreck near " << last.h << ","
                       << last.v;
  }
  for (const UnitTally* t = g_unitTallies; t != nullptr; t = t->next) {
    if (t->force == FORCE_RED) {
      EXPECT_EQ(t->elementsExited, 0) << "type " << t->typeId << " counted as exited";
    }
  }
}

// West of the river: west of the water of the nearest row of the map's grid that holds any (the
// sample's water is its river, which runs from the north edge to the south edge).
bool WestOfTheRiver(PackedPoint p) {
  const int row = p.v / g_cellSize;
  for (int d = 0; d < g_mapRows; ++d) {
    for (const int r : {row - d, row + d}) {
      for (int column = 0; column < g_mapColumns; ++column)
        if (MapCellBits(column, r, MAP_CELL_TERRAIN_CLASS) == TERRAIN_CLASS_WATER)
          return p.h / g_cellSize < column;
    }
  }
  return false;
}

// Red's armour drives west along its route plan over the river to its objective beyond it, and
// on to its hold plan's point there. Played on the sample's terrain with Blue held back off the
// map, so that only the route decides: unopposed, the group comes to its objective at about
// 06:23, and by half past six every tank stands west of the river.
TEST_F(OpponentSample, TheArmorCrossesTheRiverToItsObjective) {
  ASSERT_NO_FATAL_FAILURE(SetUpSolitaire());
  ASSERT_NO_FATAL_FAILURE(ReadTheTerrain());
  for (UnitRecord* u = g_forces[FORCE_BLUE].units; u != nullptr; u = u->next) {
    u->state = UNIT_OFF_MAP;
    u->nextActionTime = 1e9;  // never comes on
  }
  const TaskGroup* armor = g_forces[FORCE_RED].groups;
  ASSERT_NE(armor, nullptr);
  ASSERT_STREQ(armor->name, "Armor");
  // It starts east of the river; its objective lies west of it.
  for (const UnitRecord* u = g_forces[FORCE_RED].units; u != nullptr; u = u->next) {
    if (u->group != armor) continue;
    ASSERT_FALSE(WestOfTheRiver(u->position)) << "unit " << u->unitId;
  }
  ASSERT_TRUE(WestOfTheRiver(PackedPoint{700, 700}));
  combat_harness::ScriptedHost host;
  CombatPresenter nullPresenter;
  combat_harness::ScopedCombatIo io(&nullPresenter, &host);
  while (g_gameOver == 0 && g_elapsedMinutes < 30) PlayMinute();
  ASSERT_EQ(g_elapsedMinutes, 30);
  int tanks = 0;
  for (const UnitRecord* u = g_forces[FORCE_RED].units; u != nullptr; u = u->next) {
    if (u->group != armor) continue;
    ++tanks;
    EXPECT_TRUE(WestOfTheRiver(u->position))
        << "unit " << u->unitId << " at h" << u->position.h << " v" << u->position.v;
  }
  EXPECT_EQ(tanks, 3);
}

// What the computer's force does over the first combat phases of the sample, said as
// properties rather than positions: the turn gives orders, the attack groups close on the last
// waypoints of their plans, Red spots Blue, spends rounds, causes losses and calls its off-map
// batteries.
TEST_F(OpponentSample, RedMovesSpotsFiresAndCallsSupport) {
  ASSERT_NO_FATAL_FAILURE(StartSolitaire());
  combat_harness::ScriptedHost host;
  CombatPresenter nullPresenter;
  combat_harness::ScopedCombatIo io(&nullPresenter, &host);
  auto orders = [](const UnitRecord* u) {
    std::vector<int> o;
    for (int k = 1; k <= u->orderCount; ++k)
      o.insert(o.end(), {u->orders[k].kind, u->orders[k].h, u->orders[k].v});
    return o;
  };
  auto redRounds = [] {
    long long n = 0;
    for (const UnitRecord* u = g_forces[FORCE_RED].units; u != nullptr; u = u->next)
      for (int32_t a : u->ammunition) n += a;
    return n;
  };
  auto blueElements = [] {
    int n = 0;
    for (const UnitRecord* u = g_forces[FORCE_BLUE].units; u != nullptr; u = u->next)
      if (u->state != UNIT_OFF_MAP && u->typeId > LAST_MARKER_KIND) n += u->elements;
    return n;
  };
  // The off-map batteries' and air sorties' missions: active, and where.
  auto support = [] {
    std::vector<std::pair<int, PackedPoint>> m;
    for (const ArtilleryRecord* a = g_forces[FORCE_RED].artillery; a != nullptr; a = a->next)
      if (a->unit == nullptr) m.push_back({a->active, a->target});
    for (const AirSortieRecord* s = g_forces[FORCE_RED].airSorties; s != nullptr; s = s->next)
      m.push_back({s->active, s->target});
    return m;
  };

  // A computer's turn; counts the units on the map whose orders it changed and the off-map
  // missions it started or moved to another target.
  int ordered = 0, calls = 0;
  auto turn = [&] {
    std::vector<std::vector<int>> before;
    for (const UnitRecord* u = g_forces[FORCE_RED].units; u != nullptr; u = u->next)
      before.push_back(orders(u));
    const auto missions = support();
    RunOpforOrders();
    size_t i = 0;
    for (const UnitRecord* u = g_forces[FORCE_RED].units; u != nullptr; u = u->next, ++i)
      if (u->state != UNIT_OFF_MAP && (i >= before.size() || orders(u) != before[i])) ++ordered;
    const auto after = support();
    for (size_t k = 0; k < after.size() && k < missions.size(); ++k) {
      const bool started = after[k].first != 0 && missions[k].first == 0;
      const bool moved = after[k].first != 0 && (after[k].second.h != missions[k].second.h ||
                                                 after[k].second.v != missions[k].second.v);
      if (started || moved) ++calls;
    }
  };
  turn();

  // Each unit of an attack group on the map aims at the last move waypoint of its plan.
  struct Goal {
    uint32_t unitId;
    PackedPoint objective;
    double startDistance;
    double nearest;
  };
  std::vector<Goal> goals;
  for (const UnitRecord* u = g_forces[FORCE_RED].units; u != nullptr; u = u->next) {
    if (u->state == UNIT_OFF_MAP || u->taskCode != TASK_ATTACK) continue;
    for (int k = u->orderCount; k >= 1; --k) {
      if (u->orders[k].kind != ORDER_MOVE) continue;
      const PackedPoint to{u->orders[k].v, u->orders[k].h};
      const double d = std::hypot(to.h - u->position.h, to.v - u->position.v);
      goals.push_back({u->unitId, to, d, d});
      break;
    }
  }
  ASSERT_GE(goals.size(), 3u) << "no attack group with a plan to follow";
  const long long roundsAtStart = redRounds();
  const int blueAtStart = blueElements();
  bool spotted = false;
  // The nearest each attacker came to its objective while it lived.
  auto closing = [&] {
    for (Goal& g : goals) {
      for (const UnitRecord* u = g_forces[FORCE_RED].units; u != nullptr; u = u->next) {
        if (u->unitId != g.unitId || u->state == UNIT_OFF_MAP || u->elements == 0) continue;
        g.nearest = std::min(g.nearest, std::hypot(g.objective.h - u->position.h,
                                                   g.objective.v - u->position.v));
      }
    }
  };
  constexpr int kPhases = 12;
  for (int phase = 1; phase <= kPhases && g_gameOver == 0; ++phase) {
    RunCombatPhase();
    CheckVictoryConditions();
    closing();
    for (const UnitRecord* u = g_forces[FORCE_BLUE].units; u != nullptr; u = u->next)
      if ((u->spottedByMask & g_forceBits[FORCE_RED]) != 0) spotted = true;
    turn();
  }
  EXPECT_GE(ordered, 3) << "the computer's turns gave no orders";
  // Most attackers came at least 50 map units nearer their objectives; their routes
  // wind, so the nearest point reached counts, not where the fight left them.
  int closed = 0;
  for (const Goal& g : goals)
    if (g.nearest < g.startDistance - 50) ++closed;
  EXPECT_GE(closed * 2, int(goals.size())) << closed << " of " << goals.size() << " closed in";
  EXPECT_TRUE(spotted) << "Red never spotted a Blue unit";
  EXPECT_LT(redRounds(), roundsAtStart) << "Red fired no round";
  EXPECT_LT(blueElements(), blueAtStart) << "Red caused no loss";
  EXPECT_GT(g_forces[FORCE_RED].enemyLossValue, 0);
  EXPECT_GT(calls, 0) << "Red never called its off-map support";
}

}  // namespace

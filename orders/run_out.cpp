// The game run-out: the rest of a game played quickly, minute after minute, with the orders the
// units already have; movement only, no spotting, fire, artillery or air.
#include "orders/run_out.h"

#include "combat/air_strikes.h"
#include "combat/artillery_missions.h"
#include "combat/combat_phase.h"
#include "combat/minefields.h"
#include "combat/movement.h"
#include "combat/victory.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/missile_sweep.h"
#include "gamedata/missiles.h"
#include "gamedata/order_queue.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/unit_life.h"
#include "gamedata/units.h"
#include "opponent/opfor_tasks.h"
#include "orders/orders_phase.h"
#include "toolbox/random.h"
#include "toolbox/sound_ids.h"

namespace {

constexpr int kTextNotBeforeFirstCombat = 8022;
constexpr int kTextAskRunOut = 6534;
constexpr int kTextAskStopRunOut = 6533;
constexpr int kTextDoRunOut = 6543;
constexpr int kRunOutItem = 4;
constexpr int kSecondsPerStep = 15;
constexpr int kSecondsPerMinute = 60;
constexpr int kMaxDuePasses = 10000;

// Computer task types the run-out resets.
constexpr int kTaskAttack = 1;
constexpr int kTaskMove = 2;
constexpr int kTaskReact = 4;
constexpr int kTaskHold = 5;
constexpr int kTaskHoldFire = 8;
constexpr int kTaskAlternatePositions = 12;
constexpr int kTaskEngageVisible = 15;
constexpr int kTaskAssault = 17;
constexpr int kTaskCounterattack = 37;

// Only forces that have units marked as removed are purged. Force 0 is skipped here, as in the
// other loops over the forces.
void PurgeAllRemovedUnits() {
  for (int force = 1; force < FORCE_SLOTS; ++force) {
    if (g_forces[force].unitsRemoved != 0) PurgeRemovedUnits(force);
  }
}

// Ends the fire support of every force before movement is played on. Missions are ended through
// the units' own artillery records first, then through the force's list, which also reaches active
// records that no unit points to.
void CancelAllSupport() {
  for (int force = 1; force < FORCE_SLOTS; ++force) {
    for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
      if (u->artilleryRecord != nullptr) EndArtilleryMission(u->artilleryRecord);
    }
    for (ArtilleryRecord* a = g_forces[force].artillery; a != nullptr; a = a->next) {
      if (a->active != 0) EndArtilleryMission(a);
    }
    for (AirSortieRecord* s = g_forces[force].airSorties; s != nullptr; s = s->next) {
      if (s->active != 0) EndAirMission(s);
    }
  }
  if (g_missilesInFlight != nullptr) SweepMissilesInFlight();
  for (MissileInFlight* m = g_missilesInFlight; m != nullptr; m = m->next) DeactivateMissile(m, 1);
  // The list head is tested afresh here instead of relying on the test before the first sweep.
  if (g_missilesInFlight != nullptr) SweepMissilesInFlight();
}

// Moves the shown clock by one step and carries into minutes and hours: 23:59:45 becomes 00:00:00.
// It is kept apart from g_gameClock, which RunOutStep advances, so the two must be stepped
// together.
void AdvanceDisplayedClock() {
  g_clockSecond = static_cast<std::int16_t>(g_clockSecond + kSecondsPerStep);
  if (g_clockSecond < kSecondsPerMinute) return;
  g_clockSecond = 0;
  ++g_elapsedMinutes;
  if (++g_clockMinute < 60) return;
  g_clockMinute = 0;
  if (++g_clockHour > 23) g_clockHour = 0;
}

}  // namespace

// Only prepares the run-out; RunGameRunOutMinute plays it. The flags below are set only after the
// player has confirmed and the passwords have been checked, so a refusal leaves the orders phase
// running.
int StartGameRunOut() {
  CombatPresenter& presenter = *g_combatPresenter;
  if ((g_gameMode & (MODE_NETWORK | MODE_PBM)) != 0) return 0;
  // A hot-seat game allows the run-out only with the umpire tools.
  if ((g_gameMode & MODE_HOT_SEAT) != 0 && g_umpireTools == 0) return 0;
  if (g_turn == 0) {
    presenter.ShowAlert(1, 1, 0, 0, kSoundRefusal, 0, kTextNotBeforeFirstCombat, nullptr);
    return 1;
  }
  if (g_combatHost->AskYesNo(kTextAskRunOut) != 1) return 1;
  presenter.RedrawMap();
  if (g_combatHost->CheckAllForcePasswords(1) == 0) return 1;
  g_unsavedChanges = 1;
  g_runOutActive = 1;
  presenter.UpdateMenus();
  g_ordersPhaseRunning = 0;
  PurgeAllRemovedUnits();
  // The fog is lifted before the view is refreshed, so that the refresh already works with the new
  // setting.
  g_fogForces = 0;
  presenter.RefreshPlayerView();
  CancelAllSupport();
  // The computer's force number is used as an index into g_forces, so it is checked before its
  // groups are walked.
  if (g_computerForce >= 1 && g_computerForce < FORCE_SLOTS) {
    for (TaskGroup* g = g_forces[g_computerForce].groups; g != nullptr; g = g->next) {
      ResetTaskGroupForRunOut(g);
    }
  }
  return 1;
}

void ResetTaskGroupForRunOut(TaskGroup* group) {
  if (group == nullptr) return;
  switch (group->groupType) {
    // These types are not passed to RestoreTaskType and get no new routes; only their units are
    // reset.
    case 0:
    case 14:
    case kTaskCounterattack:
      ResetGroupUnitsForRunOut(group);
      break;
    case kTaskAttack:
    case kTaskMove:
    case kTaskReact:
    case kTaskHold:
    case kTaskHoldFire:
    case kTaskAlternatePositions:
    case kTaskEngageVisible:
    case kTaskAssault: {
      // The type is kept before RestoreTaskType, which may change it: whether routes are assigned
      // below depends on the type the group had on entry.
      const int type = group->groupType;
      RestoreTaskType(group);
      ResetGroupUnitsForRunOut(group);
      if (type == kTaskAttack || type == kTaskHold || type == kTaskHoldFire) {
        AssignTaskRoutes(g_computerForce, group);
      }
      break;
    }
    default:
      break;
  }
}

void ResetGroupUnitsForRunOut(TaskGroup* group) {
  if (group == nullptr || g_computerForce < 1 || g_computerForce >= FORCE_SLOTS) return;
  for (UnitRecord* u = g_forces[g_computerForce].units; u != nullptr; u = u->next) {
    // A group's units are found by walking the whole force list. Units off the map keep their
    // state.
    if (u->group != group || u->state == UNIT_OFF_MAP) continue;
    u->pinnedTimer = 0;
    u->guidingTimer = 0;
    // The old orders are dropped before RestoreUnitTask runs, so it starts from a unit with an
    // empty order list.
    u->orderCount = 0;
    u->mark1 = 0;
    u->mark2 = 0;
    u->taskCode = 0;
    RestoreUnitTask(u);
  }
  // The withdrawal belongs to the group, so it is cleared once, after its units.
  if (GroupWithdrawing(group)) ClearTaskWithdrawal(g_computerForce, group);
}

void StopGameRunOut(int ask) {
  CombatPresenter& presenter = *g_combatPresenter;
  // When the player declines, the run-out goes on and only the menus are updated.
  if (ask && g_combatHost->AskYesNo(kTextAskStopRunOut) != 1) {
    presenter.UpdateMenus();
    return;
  }
  g_unsavedChanges = 1;
  presenter.RedrawMap();
  presenter.SetCombatItemText(kRunOutItem, kTextDoRunOut);
  g_runOutActive = 0;
  // The fog of war the run-out lifted comes back, as a save and load now would bring it back.
  g_fogForces = SeatFogForces();
  presenter.RefreshPlayerView();
  for (int force = 1; force < FORCE_SLOTS; ++force) {
    for (ArtilleryRecord* a = g_forces[force].artillery; a != nullptr; a = a->next) {
      // A lock of 0 means none. Locks that the clock has reached are released along with their
      // plan slot: at clock 315 a lock until 300 ends and one until 330 stays.
      if (a->planLockUntil != 0 && a->planLockUntil <= g_gameClock) {
        a->planLockUntil = 0;
        a->planSlot = -1;
      }
    }
  }
  presenter.UpdateMenus();
}

// Plays one minute and then does the work that belongs between minutes. g_combatRunning is set
// only around the movement steps; exits, minefield timers, purging, victory and the computer's
// orders follow once it is cleared.
void RunGameRunOutMinute() {
  g_combatRunning = 1;
  // The clock is rebased before RunOutMinuteSteps works out the minute's end from it; a rebase in
  // between would leave that end on the old scale.
  if (g_gameClock >= REBASE_CLOCK_AT) RebaseGameClock();
  RunOutMinuteSteps();
  g_combatRunning = 0;
  RemoveUnitsLeavingMap();
  CountMinefieldTimers();
  PurgeAllRemovedUnits();
  // Once the game is over, victory is not checked again.
  if (g_gameOver == 0) CheckVictoryConditions();
  if (g_computerOpponent) RunOpforRunOutOrders();
}

void RunOutMinuteSteps() {
  ++g_turn;
  // From clock 600 the end is 660, and the steps bring the clock to 615, 630, 645 and 660.
  const int end = g_gameClock + kSecondsPerMinute;
  // The flags are tested before each step, so a stop or quit that arrives while RunOutStep pumps
  // events cuts the minute short. The turn is already counted by then, and the objective minutes
  // are still counted below.
  while (g_runOutActive && !g_quitRequested && g_gameClock < end) {
    RunOutStep();
    AdvanceDisplayedClock();
  }
  CountObjectiveMinutes();
}

void RunOutStep() {
  // The clock moves first, so that orders falling due within these 15 seconds are carried out in
  // this step.
  g_gameClock = static_cast<std::int16_t>(g_gameClock + kSecondsPerStep);
  for (int force = 1; force < FORCE_SLOTS; ++force) RunOutMoveUnits(force);
  if (g_combatHost->EventWaiting()) PumpCombatEvents();
  g_combatPresenter->InvalidateMainWindow();
}

void RunOutMoveUnits(int force) {
  UnitRecord* next = nullptr;
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = next) {
    // The next unit is noted before this one acts, so the walk does not depend on the unit's link
    // afterwards.
    next = u->next;
    if ((u->carryState & CARRY_FIRING_ARTILLERY) != 0) continue;
    // A step that makes no progress (a stopped move) ends the unit's turn, and the passes are
    // bounded so that no order can hold the step forever.
    for (int pass = 0;
         pass < kMaxDuePasses && u->orderCount > 0 && g_gameClock >= u->nextActionTime; ++pass) {
      // The number is drawn on every pass, also outside minefields; drawing it only when needed
      // would change the sequence of random numbers.
      const int r = Random(100);
      const bool inMines = (u->flags1 & FLAGS1_IN_KNOWN_MINEFIELD) != 0;
      // A ground unit in a known minefield may be held for a second at a time, and tries again
      // while it is still due. Due at 610 with the clock at 615, it can be held at most six times
      // before its time reaches 616 and it waits for the next step.
      if (inMines && (u->classFlags & CLASS_AIRCRAFT) == 0 && r > 50) {
        u->nextActionTime += 1.0;
        continue;
      }
      // Once the unit's position has no known minefield the flag goes, which ends the random
      // delays. A unit of the computer opponent also loses both mine-crossing settings.
      if (inMines && !HasKnownMinefieldAt(u->force, u->position)) {
        u->flags1 = static_cast<std::uint16_t>(u->flags1 & ~FLAGS1_IN_KNOWN_MINEFIELD);
        if (g_computerOpponent && u->force == g_computerForce) {
          u->sop.word0 = static_cast<std::uint16_t>(u->sop.word0 & ~SOP_CROSS_MINES_NORMAL_SPEED);
          u->sop.word1 =
              static_cast<std::uint16_t>(u->sop.word1 & ~SOP_CROSS_MINES_BREACHING_SPEED);
        }
      }
      if (u->orders[1].kind <= ORDER_MOVE_REVERSE)
        AdvanceUnit(u);
      else
        DoUnitSpecialAction(u);
      // The order count is tested again because the action just taken may have used up the last
      // order.
      if (u->orderCount > 0 && StepUnitOrder(u) != 0) break;
    }
  }
}

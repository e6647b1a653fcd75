/*
 * Drives the combat phase, in which the units carry out their orders. RunCombatPhase prepares the
 * units, then runs minutes of four steps; a step has three movement ticks of five seconds followed
 * by one fire segment. g_gameClock advances in the ticks and governs due times, while the
 * displayed clock moves once a step. Events are pumped between and inside these stages, and a quit
 * or replay step seen by PhaseInterrupted ends the loops early. Units taken out of play are purged
 * between the passes.
 */
#include "combat/combat_phase.h"

#include "combat/air_strikes.h"
#include "combat/artillery_missions.h"
#include "combat/direct_fire.h"
#include "combat/line_of_sight.h"
#include "combat/known_minefields.h"
#include "combat/minefields.h"
#include "combat/missile_flight.h"
#include "combat/movement.h"
#include "combat/per_minute_events.h"
#include "combat/victory.h"
#include "combat/visibility.h"
#include "gamedata/auto_saves.h"
#include "gamedata/carry_links.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/missile_sweep.h"
#include "gamedata/missiles.h"
#include "gamedata/order_queue.h"
#include "gamedata/place_index.h"
#include "gamedata/preferences.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/unit_life.h"
#include "gamedata/units.h"
#include "network/net_state.h"
#include "network/transport.h"
#include "orders/ordering_force.h"
#include "orders/run_out.h"
#include "setup/scenario_markers.h"
#include "toolbox/random.h"

std::int16_t g_combatRunning = 0;
std::int16_t g_minefieldsChanged = 0;
std::int16_t g_mapObjectsChanged = 0;

namespace {

constexpr int kBugleWave = 26041;
constexpr int kTextExecutingMovement = 16001;
constexpr int kTextEvaluatingFire = 16002;
constexpr int kObserverPin = 201;
constexpr int kTicksPerStep = 3;
constexpr int kStepsPerMinute = 4;
constexpr int kSecondsPerStep = 15;
// A unit's due moves in one tick: each pass takes time, so only a broken record reaches this.
constexpr int kMaxDuePassesPerTick = 10000;
// Events served in one pump before the phase goes on.
constexpr int kMaxEventsPerPump = 10000;

bool NetworkGame() {
  return (g_gameMode & MODE_NETWORK) != 0;
}

bool TeamNetworkGame() {
  return (g_gameMode & MODE_TEAMS_NETWORK) != 0;
}

bool Replaying() {
  return g_replayState != 0;
}

bool PhaseInterrupted() {
  return g_quitRequested != 0 || g_replayStep != 0;
}

// Purging waits until no unit loop is running: ResetUnitsForCombatPhase, for one, still reads
// u->next after RemoveUnitFromPlay.
void PurgeForcesWithRemovals() {
  for (int force = 1; force <= COMBAT_FORCES; ++force)
    if (g_forces[force].unitsRemoved != 0) PurgeRemovedUnits(force);
}

void RebuildChangedMapPicture() {
  // The known regions are rebuilt before the flag is cleared, and one picture rebuild serves both
  // kinds of change.
  if (g_minefieldsChanged) RebuildKnownMinefieldRegions();
  if (g_minefieldsChanged || g_mapObjectsChanged) {
    g_minefieldsChanged = 0;
    g_mapObjectsChanged = 0;
    g_combatPresenter->RebuildMapPicture();
    g_combatPresenter->InvalidateMainWindow();
  }
}

// At 23:59:45 the step makes 60 seconds, which become 0 and carry through minute and hour to
// 00:00:00. The early returns stop the carry at the first part that does not overflow.
void AdvanceDisplayedClock() {
  g_clockSecond = int16_t(g_clockSecond + kSecondsPerStep);
  if (g_clockSecond <= 59) return;
  g_clockSecond = 0;
  ++g_clockMinute;
  ++g_elapsedMinutes;
  if (g_clockMinute <= 59) return;
  g_clockMinute = 0;
  if (++g_clockHour > 23) g_clockHour = 0;
}

bool AutoSaveDue() {
  if (g_autoSaveMode != AUTOSAVE_LAST_TURN && g_autoSaveMode != AUTOSAVE_ALL_TURNS) return false;
  if (Replaying() || g_runOutActive != 0) return false;
  if (NetworkGame() && ((TeamNetworkGame() && g_isClient != 0) || g_ownPin == kObserverPin))
    return false;
  return true;
}

}  // namespace

void RunCombatPhase() {
  CombatPresenter& presenter = *g_combatPresenter;
  g_combatRunning = 1;
  ClearKeptOrdersStops();
  const int replaying = Replaying() ? 1 : 0;
  if (NetworkGame() && g_prefs.bugleAlert != 0) presenter.PlaySound(kBugleWave);
  presenter.BeginCombatDisplay(replaying);
  if (g_missilesInFlight != nullptr) SweepMissilesInFlight();
  g_unsavedChanges = 1;
  // Every seat plays the phase from the table the situation carries, from its start.
  g_gameRandomIndex = 0;
  // Index and seed are set together before the phase's draws, so seats with the same seed get the
  // same numbers as long as they make the same draws in the same order.
  g_gameRandomSeed = g_pendingRandomSeed;
  // Preparation sees the number of the coming minute. With g_turn at 12 it runs as 13, the number
  // goes back to 12 after the setup check, and the first RunCombatMinute raises it to 13 again.
  ++g_turn;
  presenter.SetCombatMenus(replaying);
  PrepareCombatPhase();
  if (NetworkGame() && g_turn == 1 &&
      (g_forces[FORCE_BLUE].missionType != 0 || g_forces[FORCE_RED].missionType != 0))
    g_combatHost->CheckSetupLimits();
  --g_turn;
  for (int minute = 0; minute < g_minutesPerPhase && !PhaseInterrupted(); ++minute)
    RunCombatMinute();
  if (NetworkGame()) MarkCombatPhaseEnded();
  if (NetworkGame() && g_isClient != 0) g_combatHost->SendCombatDone();
  if (g_quitRequested != 0) RequestQuit();
  // Leaves the phase's own sequence behind; the next phase starts from the pending seed taken
  // here.
  SeedGameRandom(g_combatHost->TickCount());
  g_pendingRandomSeed = g_combatHost->TickCount();
  presenter.EndCombatDisplay(replaying);
  g_combatRunning = 0;
}

void PrepareCombatPhase() {
  CombatPresenter& presenter = *g_combatPresenter;
  g_orderingForce = NO_FORCE;
  g_combatHost->ResetTurnFlags();
  presenter.RedrawMenuBar();
  if (!Replaying()) presenter.SetWaitCursor();
  if (NetworkGame() && ((TeamNetworkGame() && g_isHost != 0) || g_ownPin == kObserverPin))
    for (int force = 1; force <= COMBAT_FORCES; ++force) MarkUnitsVisible(g_forces[force].units);
  for (int force = 1; force <= COMBAT_FORCES; ++force) ConvertMarkerUnits(force);
  RebuildChangedMapPicture();
  // Each stage finishes for every force before the next begins. The reset clears spottedByMask2
  // and the contact flag, so a force reset after another had spotted could lose what was just
  // recorded.
  for (int force = 1; force <= COMBAT_FORCES; ++force) ResetUnitsForCombatPhase(force);
  for (int force = 1; force <= COMBAT_FORCES; ++force) InitialSpotting(force);
  presenter.RedrawMap();
  presenter.RestoreCursor();
}

void ResetUnitsForCombatPhase(int force) {
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
    if (u->orderCount > 0 && u->orders[1].kind <= ORDER_MOVE_REVERSE) {
      const OrderEntry& first = u->orders[1];
      u->facing = uint8_t(DirectionSector(first.kind, u->position, PackedPoint{first.v, first.h}));
      g_combatPresenter->RefreshUnitSymbol(u);
    }
    u->flags1 &= uint16_t(~FLAGS1_CHECKED);
    u->mark1 = 0;
    u->sortDistance = 0;
    u->pendingLosses = 0;
    // The flags of the ended phase are copied to their last-phase counterparts before they are
    // cleared; the other order would lose them.
    u->flags1 = uint16_t((u->flags1 & ~FLAGS1_FIRED_ON_LAST_PHASE) |
                         ((u->flags3 & FLAGS3_FIRED_ON) != 0 ? FLAGS1_FIRED_ON_LAST_PHASE : 0));
    u->flags3 &= uint16_t(~(FLAGS3_FIRED_ON | FLAGS3_IN_BLAST));
    u->flags1 = uint16_t((u->flags1 & ~FLAGS1_FIRED_LAST_PHASE) |
                         ((u->flags1 & FLAGS1_FIRED) != 0 ? FLAGS1_FIRED_LAST_PHASE : 0));
    u->flags1 &= uint16_t(~FLAGS1_FIRED);
    u->flags4 &= uint16_t(~(FLAGS4_HIT | FLAGS4_CONTACT));
    u->spottedByMask2 = 0;
    u->sop.word1 &= uint16_t(~0x1FC0);  // the reactions done this phase, bits 6..12
    // A unit that is neither amphibious nor an aircraft is lost at once if it stands in water,
    // with its value booked before the removal.
    if (UnitInWater(u, 1, nullptr) && (u->flags4 & FLAGS4_AMPHIBIOUS) == 0 &&
        (u->classFlags & CLASS_AIRCRAFT) == 0) {
      AddUnitValue(2, u, u->elements);
      RemoveUnitFromPlay(u, 1);
    }
  }
}

UnitRecord* MarkUnitsVisible(UnitRecord* firstUnit) {
  UnitRecord* last = nullptr;
  for (UnitRecord* u = firstUnit; u != nullptr; u = u->next) {
    u->flags2 |= FLAGS2_VISIBLE;
    last = u;
  }
  return last;
}

void RunCombatMinute() {
  // The minute's sight lines are kept across its steps: the observers of artillery, the fire
  // segments and the check of concealed firing points test many of the same pairs of cells.
  const SightLineMemoScope sightLines;
  CombatPresenter& presenter = *g_combatPresenter;
  if (AutoSaveDue()) g_combatHost->AutoSave();
  ServeCombatEvents();
  ++g_turn;
  // Charges and minefield timers run before the picture is checked, so changes they flag are drawn
  // before the first step.
  DetonateTimedCharges();
  CountMinefieldTimers();
  RebuildChangedMapPicture();
  const int start = g_gameClock;
  // Four steps of 15 seconds make the minute; the clock test also ends it if g_gameClock is
  // already 60 past start.
  for (int step = 0; step < kStepsPerMinute &&
                     g_gameClock < start + kStepsPerMinute * kSecondsPerStep && !PhaseInterrupted();
       ++step)
    RunCombatStep();
  if (g_obstacles != nullptr) EngineerWork();
  presenter.ClearStatusLines();
  if (g_symbolInfoMode == 2)
    for (int force = 1; force <= COMBAT_FORCES; ++force) RefreshForceSymbols(force);
  for (int force = 1; force <= COMBAT_FORCES; ++force) ResetConcealedFirePoints(force);
  CountObjectiveMinutes();
  if (g_missilesInFlight != nullptr) SweepMissilesInFlight();
  if (TeamNetworkGame() && g_friendlyFog != 0) UpdateTeammateVisibility();
  if (!TeamNetworkGame()) RandomSupportArrivals();
  PickUpCasualties();
}

void RunCombatStep() {
  const PlaceIndexScope placeIndex;
  const CarryLinksScope carryLinks;
  ServeCombatEvents();
  if (TeamNetworkGame() && g_friendlyFog != 0) UpdateTeammateVisibility();
  RunMovementTicks();
  // Purged here so that the fire segment starts without the units lost in movement, and again
  // below for those lost to fire.
  PurgeForcesWithRemovals();
  RunFireSegment();
  SpotMapObjects();
  g_combatPresenter->RedrawMap();
  ServeCombatEvents();
  PurgeForcesWithRemovals();
  AdvanceDisplayedClock();
}

void RunMovementTicks() {
  g_combatPresenter->ShowStatusLine(kTextExecutingMovement);
  ServeCombatEvents();
  for (int tick = 0; tick < kTicksPerStep && !PhaseInterrupted(); ++tick) {
    g_gameClock = int16_t(g_gameClock + 5);
    AdvanceMissilesInFlight();
    int order[COMBAT_FORCES];
    // A new order is drawn every tick, so the force that acts first varies. Artillery and air
    // strikes of all forces come before the first move.
    DrawForceOrder(order);
    for (int force : order) {
      ProcessArtilleryTick(force);
      RunAirStrikesDue(force);
    }
    for (int force : order) {
      MoveForceUnits(force);
      ServeCombatEvents();
    }
    g_combatPresenter->InvalidateMap();
  }
  g_combatPresenter->ShowStatusLine(kTextEvaluatingFire);
  ServeCombatEvents();
}

int RandomForce() {
  // Random(800) gives 0 to 799, so a draw of 350 becomes 3 + 1 = force 4; the clamps keep the
  // result a usable index.
  const int force = Random(800) / 100 + 1;
  if (force < 1) return 1;
  if (force > COMBAT_FORCES) return COMBAT_FORCES;
  return force;
}

void DrawForceOrder(int order[COMBAT_FORCES]) {
  bool taken[COMBAT_FORCES + 1] = {};
  int filled = 0;
  order[filled++] = RandomForce();
  taken[order[0]] = true;
  // Repeated forces are dropped but still use up a draw: 3, 3, 1 gives the order 3, 1 so far. The
  // limit bounds the loop, and forces not drawn by then follow in rising number.
  for (int draws = 1; filled < COMBAT_FORCES && draws < FORCE_ORDER_DRAW_LIMIT; ++draws) {
    const int force = RandomForce();
    if (!taken[force]) {
      taken[force] = true;
      order[filled++] = force;
    }
  }
  // Both computers of a network game complete a short order the same way.
  for (int force = 1; force <= COMBAT_FORCES && filled < COMBAT_FORCES; ++force)
    if (!taken[force]) order[filled++] = force;
}

void AdvanceMissilesInFlight() {
  MissileInFlight* next = nullptr;
  for (MissileInFlight* m = g_missilesInFlight; m != nullptr; m = next) {
    next = m->next;
    if (m->firer == nullptr || m->target == nullptr || m->secondsToImpact == 0) continue;
    // With 7 seconds left, one tick gives 2 and the next -3, which counts as arrived. The missile
    // is deactivated even when firer or target has left play and nothing is resolved.
    m->secondsToImpact = int16_t(m->secondsToImpact - 5);
    if (m->secondsToImpact > 0) continue;
    if (m->firer->state != UNIT_OFF_MAP && m->target->state != UNIT_OFF_MAP)
      ResolveMissileArrival(m);
    DeactivateMissile(m, 1);
  }
  // Swept only after the loop, so that the sweep does not change the list while it is being
  // walked.
  if (g_missileSweepNeeded != 0) SweepMissilesInFlight();
}

void RunAirStrikesDue(int force) {
  AirSortieRecord* next = nullptr;
  for (AirSortieRecord* sortie = g_forces[force].airSorties; sortie != nullptr; sortie = next) {
    next = sortie->next;
    // A sortie whose time has passed is still due, so it need not meet a tick at the exact second.
    // It then either strikes or ends, according to DangerCloseClear.
    if (sortie->active == 0 || sortie->arrivalTime == 0 || sortie->arrivalTime > g_gameClock)
      continue;
    if (DangerCloseClear(force, sortie->target, 0))
      RunAirStrike(force, sortie);
    else
      EndAirMission(sortie);
  }
}

void MoveForceUnits(int force) {
  int stop = 0;
  for (UnitRecord* u = g_forces[force].units; u != nullptr && !PhaseInterrupted(); u = u->next) {
    ServeCombatEvents();
    if ((u->classFlags & CLASS_ITEM) == 0) u->spottedByMask = 0;
    if (u->smokeCooldown != 0) u->smokeCooldown = int16_t(u->smokeCooldown - 5);
    // pinnedTimer and guidingTimer hold the clock time at which they end, unlike smokeCooldown and
    // firingSignatureTimer, which count down 5 a tick.
    if (u->pinnedTimer != 0 && u->pinnedTimer <= g_gameClock) u->pinnedTimer = 0;
    if (u->guidingTimer != 0 && u->guidingTimer <= g_gameClock) u->guidingTimer = 0;
    if (u->firingSignatureTimer != 0) {
      u->firingSignatureTimer = int16_t(u->firingSignatureTimer - 5);
      if (u->firingSignatureTimer <= 0) {
        u->firingSignatureTimer = 0;
        UpdateUnitVisibility(u);
      }
    }
    // The next action moves along with the clock, so a unit busy guiding or firing does not catch
    // up on the missed time in one burst afterwards.
    if (u->guidingTimer != 0 || (u->carryState & CARRY_FIRING_ARTILLERY) != 0) {
      u->nextActionTime += 5;
      continue;
    }
    for (int pass = 0; pass < kMaxDuePassesPerTick && g_gameClock >= u->nextActionTime &&
                       u->orderCount > 0 && stop == 0;
         ++pass) {
      // Drawn on every pass, pinned or not, so this draw does not depend on that state. For a
      // pinned unit, or one in a known minefield, 51 to 99 costs one second, 49 in 100; aircraft
      // are exempt.
      const int draw = Random(100);
      if ((u->classFlags & CLASS_AIRCRAFT) == 0 &&
          (u->pinnedTimer != 0 || (u->flags1 & FLAGS1_IN_KNOWN_MINEFIELD) != 0) && draw > 50) {
        u->nextActionTime += 1.0;
        continue;
      }
      if (u->orders[1].kind <= ORDER_MOVE_REVERSE)
        AdvanceUnit(u);
      else
        DoUnitSpecialAction(u);
      // The order count is tested again because the action may have used up the orders. A non-zero
      // stop ends the moves of all later units of the force in this tick, though their timers
      // still run.
      if (u->orderCount > 0) stop = StepUnitOrder(u);
    }
  }
}

void RefreshForceSymbols(int force) {
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next)
    g_combatPresenter->RefreshUnitSymbol(u);
}

void ServeCombatEvents() {
  if (g_combatHost->EventWaiting()) PumpCombatEvents();
}

void PumpCombatEvents() {
  CombatHost& host = *g_combatHost;
  EventRecord event;
  for (int served = 0;; ++served) {
    // A paused replay waits here as long as it takes; otherwise a flood of events cannot hold
    // the phase forever.
    if (served >= kMaxEventsPerPump && g_replayState != 2) return;
    const bool fetched = host.NextEvent(&event);
    // Run on every round, even without an event, so the network is also served while a paused
    // replay waits.
    if (NetworkGame()) host.NetworkIdle();
    if (!fetched) {
      if (g_replayState == 2 && !PhaseInterrupted()) {
        host.WaitForEvent();
        continue;
      }
      return;
    }
    switch (event.what) {
      case EVENT_MOUSE_DOWN:
        host.DispatchMouseDown(event);
        break;
      case EVENT_KEY_DOWN:
        host.DispatchKeyDown(event);
        break;
      case EVENT_UPDATE:
        host.DispatchUpdate(event);
        break;
      default:  // a mouse leaving the region, and everything else, is consumed
        break;
    }
  }
}

int EndGame() {
  if (Replaying()) {
    g_replayState = 2;
    g_combatPresenter->ShowReplayTimeAndTurn();
  }
  // Once the game is over no status line may invite orders or tell of the last phase's stops.
  g_combatPresenter->ClearMessageLines();
  g_combatHost->ShowEnemyInReports();
  for (int shown = 0; shown < 100 && g_combatHost->ShowGameStatusReport(6) != 0; ++shown) {
  }
  g_combatPresenter->RedrawMap();
  if (g_runOutActive != 0) g_combatHost->StopGameRunOut();
  return 1;
}

void HaltAllActivity() {
  // The limit is set to the time already elapsed. Clearing orderCount is enough to stop a unit's
  // moves, as MoveForceUnits makes passes only while it is above 0.
  g_timeLimit = g_elapsedMinutes;
  for (int force = 1; force <= COMBAT_FORCES; ++force) {
    ForceRecord& f = g_forces[force];
    for (UnitRecord* u = f.units; u != nullptr; u = u->next) u->orderCount = 0;
    // Ending a mission may free its record: take the next one first.
    ArtilleryRecord* nextBattery = nullptr;
    for (ArtilleryRecord* a = f.artillery; a != nullptr; a = nextBattery) {
      nextBattery = a->next;
      if (a->active != 0) EndArtilleryMission(a);
    }
    AirSortieRecord* nextSortie = nullptr;
    for (AirSortieRecord* s = f.airSorties; s != nullptr; s = nextSortie) {
      nextSortie = s->next;
      if (s->active != 0) EndAirMission(s);
    }
  }
}

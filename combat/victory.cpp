/*
 * Works out after each combat phase whether the game is over. CheckVictoryConditions drives it:
 * time limit first, then an empty map, then the verdicts of Blue and Red by mission type, and last
 * the question to the players. MissionGoalMet is the common test behind the verdicts, the goal
 * entries and their marking, while JudgeMission looks ahead at whether a side can still succeed.
 * The minute counters raised by CountObjectiveMinutes feed goals 10 and 11 and that forecast, so
 * they must be counted before the check that relies on them.
 */
#include "combat/victory.h"

#include <cstring>
#include <vector>

#include "combat/combat_phase.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/le_bytes.h"
#include "gamedata/scenario_module.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/unit_life.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"
#include "setup/seat.h"
#include "toolbox/resources.h"
#include "toolbox/texts.h"

// AskEndGame clears this on choices 104 and 106. From then on CheckVictoryConditions puts no more
// questions, but the time limit, the empty map and the standing verdicts still end the game.
int g_askToEndGame = 1;
int g_blueVictoryAwarded = 0;
int g_redVictoryAwarded = 0;

namespace {

constexpr int kAlertSound = 26041;
constexpr int kTextBufferSize = 512;
// The mission and goal type of holding the objective for a number of minutes.
constexpr int kMissionObjectiveMinutes = 10;

// kNone must stay 0 and apart from the rest: CheckVictoryConditions takes any other value as a
// reason to end the game. A new verdict also needs a text in MessageText, or text 0 is loaded for
// it.
enum Verdict {
  kNone = 0,
  kExitReached = 2,
  kExitOutOfReach = 3,
  kOccupied = 4,
  kEnemyOff = 5,
  kOccupiedObjective = 6,
  kOccupiedAndCleared = 7,
  kHeldLongEnough = 8
};

bool Has(uint16_t flags, uint16_t bits) {
  return (flags & bits) != 0;
}

bool ValidSide(int force) {
  return force == FORCE_BLUE || force == FORCE_RED;
}

int Enemy(int force) {
  return force == FORCE_BLUE ? FORCE_RED : FORCE_BLUE;
}

// Integer division drops the fraction: a force value of 250 at 33 percent gives 8250 / 100 = 82.
int ExitGoal(const ForceRecord& f) {
  return f.forceValue * f.exitPercent / 100;
}

bool Immobilized(const UnitRecord* u) {
  return Has(u->flags2, FLAGS2_IMMOBILIZED);
}

// An unknown unit type or a type speed of 0 counts as not mobile, even when the unit itself is not
// immobilized.
bool Mobile(const UnitRecord* u, bool groundOnly) {
  if (Immobilized(u)) return false;
  if (groundOnly && !Has(u->classFlags, CLASS_GROUND)) return false;
  const UnitTypeRecord* t = UnitTypeOf(u->typeId);
  return t != nullptr && t->speed != 0.0f;
}

int AnyMobile(int force, bool groundOnly) {
  if (force < 1 || force >= FORCE_SLOTS) return 0;
  for (const UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
    if (Mobile(u, groundOnly)) return 1;
  }
  return 0;
}

// The objective polygon of the scenario's 'POLY' resource; false when it is missing or its
// vertex count does not fit the resource.
bool ObjectiveRegion(int polygonId, Region* out) {
  const ResourceData poly =
      GetScenarioResource("POLY", polygonId == 0 ? DEFAULT_OBJECTIVE_POLYGON : polygonId);
  // The vertex count sits at byte 18 and the vertices start at byte 20, so anything shorter cannot
  // be read.
  if (poly.data == nullptr || poly.size < 20) return false;
  const int count = GetI16(poly.data + 18);
  // Each vertex takes 4 bytes: 3 vertices need 20 + 12 = 32 bytes. Bytes beyond that are accepted;
  // a count that would read past the end is not.
  if (count < 1 || size_t(20 + 4 * count) > poly.size) return false;
  std::vector<PackedPoint> points(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) {
    // The vertical coordinate is stored before the horizontal one.
    points[size_t(k)].v = GetI16(poly.data + 20 + 4 * k);
    points[size_t(k)].h = GetI16(poly.data + 22 + 4 * k);
  }
  Region* region = PolygonRegion(points.data(), count, 2);
  // The result is copied to the caller's region before DisposeRegion gives this one up, so the two
  // steps cannot be swapped.
  if (region == nullptr) return false;
  *out = *region;
  DisposeRegion(region);
  return true;
}

// A side without goal entries is not unmet, so its mission type alone decides. The check has a
// side effect: with mark 0 it still marks met entries as achieved, apart from those that hold
// until judged.
bool Unmet(int force, bool hasObjectives) {
  return hasObjectives && CheckForceObjectives(force, 0) == 0;
}

// Unmet goal entries block every success here; the one verdict still possible is that an exit
// mission is out of reach. Otherwise the mission type picks the test, with polygon 0 meaning the
// default objective. Types without a branch, such as 2 or 4, give no verdict and are left to
// JudgeMission.
int SideVerdict(int force, bool unmet) {
  const ForceRecord& f = g_forces[force];
  const int type = f.missionType;
  if (unmet) return type == 1 && ExitGoalOutOfReach(force) ? kExitOutOfReach : kNone;
  if (type == 7 && MissionGoalMet(force, 7, 0)) return kOccupiedObjective;
  if (type == 5 && MissionGoalMet(force, 5, 0)) return kEnemyOff;
  if (type == 9 && MissionGoalMet(force, 9, 0)) return kOccupiedAndCleared;
  if (type == 3 && MissionGoalMet(force, 3, 0)) return kOccupied;
  if (type == 1) {
    if (f.exitedValue < ExitGoal(f)) return ExitGoalOutOfReach(force) ? kExitOutOfReach : kNone;
    return kExitReached;
  }
  if (type == 10 && MissionGoalMet(force, 10, 0)) return kHeldLongEnough;
  return kNone;
}

int MessageText(int verdict) {
  switch (verdict) {
    case kExitReached:
      return 7533;
    case kExitOutOfReach:
      return 7537;
    case kOccupied:
    case kOccupiedObjective:
      return 7535;
    case kEnemyOff:
      return 7545;
    case kOccupiedAndCleared:
      return 7547;
    case kHeldLongEnough:
      return 7538;
    default:
      return 0;
  }
}

void ShowVerdict(int force, int verdict) {
  char text[kTextBufferSize];
  // "No units on the objective" names the side that has been driven off it.
  const int named = verdict == kEnemyOff ? Enemy(force) : force;
  FormatForceMessage(named, MessageText(verdict), 0, text);
  g_combatPresenter->ShowMessage(text, kAlertSound);
  g_combatPresenter->RedrawMap();
}

// Looks at every force slot from 1 up, not just Blue and Red, and only at whether a list has a
// first unit. A unit parked off the map still counts while it is in its list.
bool AnyUnitLeft() {
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    if (g_forces[f].units != nullptr) return true;
  }
  return false;
}

}  // namespace

// The threshold is rounded down: 50 percent of 999 is 499, so a value of 499 is enough. A
// threshold of 0 is reached by a value of 0.
int PercentReached(int value, int total, int percent) {
  return value >= total * percent / 100 ? 1 : 0;
}

// With 0 minutes needed the goal is met from the start.
int OccupationGoalMet(int force) {
  if (force < 1 || force >= FORCE_SLOTS) return 0;
  return g_forces[force].objectiveMinutes >= g_forces[force].objectiveMinutesNeeded ? 1 : 0;
}

// Aircraft count here, unlike in ForceHasUnitInPolygon.
int ForceHasUnitInRect(int force, const ShortRect& rect) {
  if (force < 1 || force >= FORCE_SLOTS) return 0;
  for (const UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
    if (u->state != UNIT_OFF_MAP && PointInRect(u->position, rect)) return 1;
  }
  return 0;
}

int ForceHasUnitInPolygon(int force, int polygonId) {
  if (force < 1 || force >= FORCE_SLOTS) return 0;
  Region region;
  // A polygon that cannot be read gives the same answer as an empty one, so MissionGoalMet then
  // finds the enemy off the objective.
  if (!ObjectiveRegion(polygonId, &region)) return 0;
  for (const UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
    if (u->state == UNIT_OFF_MAP || Has(u->classFlags, CLASS_AIRCRAFT)) continue;
    if (PointInRegion(u->position, &region)) return 1;
  }
  return 0;
}

void CountObjectiveMinute(int force) {
  if (ForceHasUnitInPolygon(force, DEFAULT_OBJECTIVE_POLYGON))
    g_forces[force].objectiveMinutes = int16_t(g_forces[force].objectiveMinutes + 1);
}

void CountObjectiveMinutes() {
  for (int force = 1; force <= COMBAT_FORCES; ++force) {
    ForceRecord& f = g_forces[force];
    if (f.missionType == kMissionObjectiveMinutes) {
      CountObjectiveMinute(force);
    } else if (f.missionGoals[0].code != 0) {
      // The hold goals share the force's one counter: holding two of them in the same minute adds
      // 2. The entries are looked at only when the first one is set.
      for (const MissionGoal& goal : f.missionGoals)
        if (goal.code == kMissionObjectiveMinutes && ForceHasUnitInPolygon(force, goal.polygonId))
          ++f.objectiveMinutes;
    }
  }
}

int HasMobileUnit(int force) {
  return AnyMobile(force, false);
}

int HasMobileGroundUnit(int force) {
  return AnyMobile(force, true);
}

// Adds the value of the units that are not immobilized to what has already left. With a force
// value of 1000 and 40 percent the goal is 400; 150 exited and 200 still able to leave make 350,
// so the goal is out of reach. The sum is 64 bits wide so that value times elements cannot
// overflow it.
int ExitGoalOutOfReach(int force) {
  if (force < 1 || force >= FORCE_SLOTS) return 0;
  const ForceRecord& f = g_forces[force];
  int64_t reachable = f.exitedValue;
  for (const UnitRecord* u = f.units; u != nullptr; u = u->next) {
    if (!Immobilized(u)) reachable += int64_t(UnitTypeValue(u->typeId)) * u->elements;
  }
  return reachable < ExitGoal(f) ? 1 : 0;
}

// Goals 2, 4, 5 and 11 ask about the enemy, and 8 and 9 about both sides. A force other than Blue
// or Red has no enemy here, so these give 0, and the side test must come first to keep slot 0 from
// being asked about.
int MissionGoalMet(int force, int goal, int polygonId) {
  if (force < 1 || force >= FORCE_SLOTS) return 0;
  const bool side = ValidSide(force);
  const int enemy = side ? Enemy(force) : 0;
  switch (goal) {
    case 1:
      return PercentReached(g_forces[force].exitedValue, g_forces[force].forceValue,
                            g_forces[force].exitPercent);
    case 2:
      if (!side) return 0;
      return PercentReached(g_forces[enemy].exitedValue, g_forces[enemy].forceValue,
                            g_forces[enemy].exitPercent)
                 ? 0
                 : 1;
    case 3:
      // The setup area of any other force will do, not just that of the direct enemy.
      for (int other = 1; other < FORCE_SLOTS; ++other) {
        if (other != force && ForceHasUnitInRect(force, g_forces[other].setupRect)) return 1;
      }
      return 0;
    case 4:
    case 5:
      return side && !ForceHasUnitInPolygon(enemy, polygonId) ? 1 : 0;
    case 6:
    case 7:
      return ForceHasUnitInPolygon(force, polygonId);
    case 8:
    case 9:
      return side && ForceHasUnitInPolygon(force, polygonId) &&
                     !ForceHasUnitInPolygon(enemy, polygonId)
                 ? 1
                 : 0;
    case 10:
      return OccupationGoalMet(force);
    case 11:
      return side && !OccupationGoalMet(enemy) ? 1 : 0;
    default:
      return 0;
  }
}

// Only looks: the entry's achieved flag is left alone, whatever mark says. CheckForceObjectives is
// the one that sets it.
int ObjectiveMet(int force, MissionGoal* entry, int mark) {
  if (entry == nullptr || entry->code < 1 || entry->code > 10) return 0;
  (void)mark;
  return MissionGoalMet(force, entry->code, entry->code == 3 ? 0 : entry->polygonId);
}

namespace {

// Goals that hold while something has not happened (the enemy has not reached its exit goal,
// is not on the objective, has not held it long enough) can turn false at any time: they are
// settled only when the game is judged, and until then looked at afresh at every check.
bool GoalHoldsUntilJudged(int code) {
  return code == 2 || code == 4 || code == 5 || code == 11;
}

}  // namespace

int CheckForceObjectives(int force, int mark) {
  if (force < 1 || force >= FORCE_SLOTS) return 0;
  int all = 1;
  for (MissionGoal& g : g_forces[force].missionGoals) {
    // An achieved entry is not tested again, so it stays met even if the units later leave. Empty
    // entries do not count against the force, and with no entries at all the result is 1.
    if (g.code == 0 || g.achieved != 0) continue;
    if (!MissionGoalMet(force, g.code, g.polygonId)) {
      // Goes on after a failure so that later entries that are met now are still marked.
      all = 0;
      continue;
    }
    if (!GoalHoldsUntilJudged(g.code) || mark != 0) g.achieved = 1;
  }
  return all;
}

// Forecasts from who can still move. Exit missions count any mobile unit, objective missions only
// ground units, and a unit already standing on the objective keeps the matter open even when
// nothing can move.
int JudgeMission(int force) {
  if (!ValidSide(force)) return 0;
  const int enemy = Enemy(force);
  const ForceRecord& f = g_forces[force];
  const ForceRecord& e = g_forces[enemy];
  switch (f.missionType) {
    case 1:
      return HasMobileUnit(force) ? 0 : 2;
    case 2:
      return HasMobileUnit(enemy) ? 0 : 1;
    case 3:
      return HasMobileGroundUnit(force) ? 0 : 2;
    case 4:
    case 5:
      return !HasMobileGroundUnit(enemy) && !ForceHasUnitInPolygon(enemy, DEFAULT_OBJECTIVE_POLYGON)
                 ? 1
                 : 0;
    case 6:
    case 7:
    case 8:
    case 9:
      return !HasMobileGroundUnit(force) && !ForceHasUnitInPolygon(force, DEFAULT_OBJECTIVE_POLYGON)
                 ? 2
                 : 0;
    case 10:
      // The mission fails when the minutes left plus those already held fall short. With 30
      // needed, 10 held and a limit of 60, turn 45 gives 15 + 10 = 25 and the result 2; turn 35
      // gives 35 and the result 0.
      if (HasMobileGroundUnit(force) || ForceHasUnitInPolygon(force, DEFAULT_OBJECTIVE_POLYGON))
        return f.objectiveMinutesNeeded > g_timeLimit - g_turn + f.objectiveMinutes ? 2 : 0;
      return 2;
    case 11:
      if (HasMobileGroundUnit(enemy) || ForceHasUnitInPolygon(enemy, DEFAULT_OBJECTIVE_POLYGON))
        return e.objectiveMinutesNeeded > g_timeLimit - g_turn + e.objectiveMinutes ? 1 : 0;
      return 1;
    default:
      return 0;
  }
}

// The buffer at out must hold kTextBufferSize bytes, since the append below is limited by that
// size and not by the caller's. With 6 characters already in place, at most 512 - 6 - 1 = 505 are
// added, leaving room for the terminator.
void FormatForceMessage(int force, int base, int offset, char* out) {
  out[0] = '\0';
  ForceColourName(out, force);
  std::strcat(out, " ");
  char text[kTextBufferSize];
  LoadText(text, base, offset);
  std::strncat(out, text, kTextBufferSize - std::strlen(out) - 1);
}

// Choice 104 ends the game after offering the awards; 106 plays on and stops further questions.
// Any other choice leaves g_askToEndGame set, so the question comes back at the next check if a
// forecast still stands.
int AskEndGame(int offerBlue, int offerRed, int line1, int line2) {
  const int choice = g_combatHost->EndGameChoice(line1, line2);
  if (choice == 104) {
    if (offerBlue && g_combatHost->AskYesNo(8028)) g_blueVictoryAwarded = 1;
    if (offerRed && g_combatHost->AskYesNo(8029)) g_redVictoryAwarded = 1;
  }
  if (choice == 104 || choice == 106) g_askToEndGame = 0;
  return choice == 104 ? 1 : 0;
}

int GameMinutesLeft() {
  return g_timeLimit > g_elapsedMinutes ? g_timeLimit - g_elapsedMinutes : 0;
}

void CheckVictoryConditions() {
  bool ended = g_elapsedMinutes >= g_timeLimit;
  int r[2] = {kNone, kNone};
  bool unmet[2] = {false, false};
  if (!ended && !AnyUnitLeft()) {
    char text[kTextBufferSize];
    LoadText(text, 7503, 0);
    g_combatPresenter->ShowMessage(text, kAlertSound);
    g_combatPresenter->RedrawMap();
    HaltAllActivity();
    ended = true;
  }
  if (!ended) {
    // Both sides are worked out before either verdict is shown, because the loop after this one
    // needs to know whether the other side's goals are unmet.
    for (int s = 0; s < 2; ++s) {
      const int force = s + 1;
      const bool hasObjectives = g_forces[force].missionGoals[0].code != 0;
      unmet[s] = Unmet(force, hasObjectives);
      r[s] = SideVerdict(force, unmet[s]);
    }
    for (int s = 0; s < 2; ++s) {
      if (r[s] == kNone) continue;
      if (r[s] == kExitOutOfReach && unmet[1 - s]) {
        // The other side has not met its own objectives yet: this verdict waits.
        r[s] = kNone;
        continue;
      }
      ShowVerdict(s + 1, r[s]);
    }
    // A verdict that stands ends the game, whatever the other side's was: the players are asked
    // whether to end it only when none stands, so that their answer is the one kept.
    ended = r[0] != kNone || r[1] != kNone;
  }
  if (g_askToEndGame != 0 && !ended) {
    const int jb = JudgeMission(FORCE_BLUE);
    const int jr = JudgeMission(FORCE_RED);
    if (jb != 0 || jr != 0) {
      const int line1 = jb == 1 ? 8027 : jb == 2 ? 8026 : 0;
      const int line2 = jr == 1 ? 8073 : jr == 2 ? 8072 : 0;
      // With a forecast for one side only, victory is offered to whoever it favours: Red able to
      // accomplish offers Red, Red unable offers Blue, and the reverse for Blue. When both sides
      // have a forecast, nothing is offered and the players just choose whether to end.
      int offerBlue = 0, offerRed = 0;
      if (jb == 0) (jr == 1 ? offerRed : offerBlue) = 1;
      if (jr == 0) (jb == 1 ? offerBlue : offerRed) = 1;
      ended = AskEndGame(offerBlue, offerRed, line1, line2) != 0;
    }
  }
  if (ended) g_gameOver = int16_t(EndGame());
}

/*
 * Plans and revises the artillery missions, smoke screens and air strikes of the computer force.
 * The planners walk groups or spotted enemies, choose a point and an ammunition code, and offer
 * them to the force's batteries until one passes MissionAllowed and is started. Later the
 * retasking routines shift a running mission to a nearer enemy through the Reaim and Shift
 * functions, or end it. A smoke screen is tracked in g_opponentState: StartSmokeScreen sets it to
 * the number of missions started, other routines hold back while it is not 0, and RetaskArtillery
 * clears it when no screen mission is still waiting to fire.
 */
#include "opponent/fire_support.h"

#include <algorithm>

#include "combat/air_strikes.h"
#include "combat/artillery_missions.h"
#include "combat/salvo_words.h"
#include "gamedata/game_globals.h"
#include "gamedata/le_bytes.h"
#include "gamedata/map_scale.h"
#include "gamedata/scenario_module.h"
#include "gamedata/situation_header.h"
#include "gamedata/terrain_grid.h"
#include "opponent/opfor_common.h"
#include "opponent/opfor_engagement.h"
#include "opponent/opfor_orders.h"
#include "opponent/opfor_tasks.h"
#include "orders/fire_missions.h"
#include "toolbox/random.h"
#include "toolbox/resources.h"

using namespace opfor;

namespace {

// Values of planSlot: only a record at kPlanFree is offered a mission, and starting one here sets
// kPlanned, so the next planner passes it over.
constexpr int16_t kPlanFree = -1;
constexpr int16_t kPlanned = -2;

bool IsSmoke(int code) {
  // A smoke mission may also carry its code raised by ARTY_ADJUST_OFFSET, so both forms must count
  // as smoke.
  return code == ARTY_SMOKE || code == ARTY_SMOKE + ARTY_ADJUST_OFFSET;
}
bool OneSalvo(const ArtilleryRecord* r) {
  // A one-salvo battery is recognised by its impact sound.
  return ImpactSound(*r) == ONE_SHOT_SOUND_ID;
}
bool FreeForPlanning(const ArtilleryRecord* r) {
  return r->planSlot == kPlanFree && r->umpireMark == 0;
}
// An early test that spares the planners a search. It does not look at r->unit, so a planner can
// still find no battery after a true result.
bool AnyFreeRecord(int force) {
  for (const ArtilleryRecord* r = g_forces[force].artillery; r != nullptr; r = r->next)
    if (FreeForPlanning(r)) return true;
  return false;
}
bool SortieAvailable(const AirSortieRecord* s) {
  return s->alertState != 0 && s->active == 0 && s->computerMark == 0;
}
bool AnySortieAvailable(int force) {
  for (const AirSortieRecord* s = g_forces[force].airSorties; s != nullptr; s = s->next)
    if (SortieAvailable(s)) return true;
  return false;
}
int CodeFor(const UnitRecord* x) {
  return IsPersonnelType(x) ? ARTY_HE : ARTY_ICM;
}
bool PointSet(PackedPoint p) {
  // The point 0,0 stands for "not set"; a point with one coordinate 0 still counts as set.
  return p.h != 0 || p.v != 0;
}
int CountNear(int force, PackedPoint p, int64_t sqRange) {
  int n = 0;
  for (const UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next)
    if (OnMap(u) && SqDist(u->position, p) <= sqRange) ++n;
  return n;
}

// The spacing between the force's missions and the one-salvo battery's rules.
bool MissionAllowed(int force, int enemy, const ArtilleryRecord* r, PackedPoint p, int skip,
                    int code) {
  // A nonzero skip lifts only the spacing between missions; the one-salvo rules below hold in
  // every case.
  if (skip == 0) {
    for (const ArtilleryRecord* a = g_forces[force].artillery; a != nullptr; a = a->next) {
      if (a->active == 0 || a->umpireMark != 0) continue;
      const int64_t d = SqDist(a->target, p);
      const bool oldSmoke = IsSmoke(a->missionCode), newSmoke = IsSmoke(code);
      // Two missions that are not smoke must aim more than 75 m apart, two smoke missions more
      // than 500 m. Smoke and other fire never block each other, so a target can be screened and
      // shelled at once.
      if (!oldSmoke && !newSmoke && d <= g_sqRange75) return false;
      if (oldSmoke && newSmoke && d <= g_sqRange500) return false;
    }
  }
  if (OneSalvo(r)) {
    // A single salvo is kept for a worthwhile target: no unit of its own force within 500 m and at
    // least two enemies there, spotted or not.
    if (CountNear(force, p, g_sqRange500) > 0) return false;
    if (CountNear(enemy, p, g_sqRange500) < 2) return false;
  }
  return true;
}

// Which enemies stand within 50 m of a target: 2 a spotted one, 1 only unspotted ones, 0 none.
int EnemyNearTarget(int enemy, PackedPoint p) {
  int near = 0;
  for (const UnitRecord* x = g_forces[enemy].units; x != nullptr; x = x->next) {
    if (!OnMap(x) || AirUnit(x) || SqDist(x->position, p) > g_sqRange50) continue;
    // A spotted enemy settles the answer at once; an unspotted one only sets 1, because a spotted
    // one may follow later in the list.
    if (Spotted(x)) return 2;
    near = 1;
  }
  return near;
}

// Whether a mission with this neighbourhood is re-aimed this turn (drawing only when asked).
bool RetaskRoll(int near, int unspottedAbove) {
  // A target with a spotted enemy beside it is kept, and no random number is used. Otherwise the
  // draw must exceed the limit: with unspottedAbove 70, 71 or more re-aims where unspotted enemies
  // stand near, and 41 or more where nobody does.
  if (near == 2) return false;
  return Random(100) > (near == 1 ? unspottedAbove : 40);
}

}  // namespace

bool ArtillerySmokeFavourable() {
  const PerGamePrefs& p = g_perGamePrefs;
  // One of the three preferences is enough. VehicleSmokeFavourable differs only in its first one.
  return p.artySmokeDefeatsThermal != 0 || p.opforTankThermal != 0 || p.opforAtgmThermal != 0;
}

bool VehicleSmokeFavourable() {
  const PerGamePrefs& p = g_perGamePrefs;
  return p.vehicleSmokeDefeatsThermal != 0 || p.opforTankThermal != 0 ||
         p.opforAtgmThermal != 0;
}

// ---- Target lists -------------------------------------------------------------------------------

void TargetSquareId(int16_t* id, const UnitRecord* unit) {
  // Names the one-kilometre square the unit stands in, counted from h 0 and from the bottom edge
  // of the map. The divisions drop the remainder: 3400 m across and 2700 m up give 1000 + 300 + 2
  // = 1302.
  const int e = unit->position.h * g_metersPerUnit / 1000;
  const int n = (g_mapRect.bottom - unit->position.v) * g_metersPerUnit / 1000;
  *id = int16_t(1000 + 100 * e + n);
}

int TargetListPoint(const UnitRecord* lead, PackedPoint* point) {
  int16_t id = 0;
  TargetSquareId(&id, lead);
  ResourceData res = GetScenarioResource("TRGT", id);
  // The list is a count followed by points of four bytes, v before h. With 14 bytes there is room
  // for (14 - 2) / 4 = 3 points.
  if (!res || res.size < 2) return 0;
  // A count beyond the points the list holds reads only the points there are.
  const int n = std::min<int>(GetI16(res.data), int((res.size - 2) / 4));
  if (n <= 0) return 0;
  // Drawn only when the square has a list with points in it, so a square without one leaves the
  // random sequence as it was.
  const int k = Random(n);
  *point = PackedPoint{GetI16(res.data + 2 + 4 * k), GetI16(res.data + 4 + 4 * k)};
  return 1;
}

int StartTargetListMission(int force, int enemy, ArtilleryRecord* r, PackedPoint p, int skip,
                           int code) {
  if (!MissionAllowed(force, enemy, r, p, skip, code)) return 0;
  // The mission gets a start time at least 5 after the game clock, with a random part on top,
  // whereas StartMissionAt passes 0.
  StartArtilleryMission(r, code, p, g_gameClock + 5 + Random(45));
  r->planSlot = kPlanned;
  r->adjustLevel = int16_t(IsSmoke(code) ? 4 : 2);
  return 1;
}

int PlanTargetListMission(int force, int enemy, PackedPoint p, int skip, int code) {
  for (ArtilleryRecord* r = g_forces[force].artillery; r != nullptr; r = r->next) {
    // Batteries that belong to a unit are left out here and in the other planners;
    // ReaimBatteriesOnAtgmTeams looks after those.
    if (r->unit != nullptr || !FreeForPlanning(r)) continue;
    if (r->heRounds <= 0 && r->icmRounds <= 0 && r->smokeRounds <= 0) continue;
    int c = code;
    // Smoke is not replaced by another ammunition here, unlike in PlanMissionAt. ICM and HE stand
    // in for each other when one has run out.
    if (c == ARTY_SMOKE && r->smokeRounds <= 0) continue;
    if (c == ARTY_ICM && r->icmRounds <= 0 && r->heRounds > 0) c = ARTY_HE;
    else if (c == ARTY_HE && r->heRounds <= 0 && r->icmRounds > 0) c = ARTY_ICM;
    // A refusal moves on to the next battery, because the one-salvo rules can turn down one
    // battery and let another fire at the same point.
    if (StartTargetListMission(force, enemy, r, p, skip, c) != 0) return 1;
  }
  return 0;
}

int FireTargetLists(int force, int enemy, int skip) {
  int started = 0;
  for (TaskGroup* g = g_forces[force].groups; g != nullptr; g = g->next) {
    if (g->taskValue3 != 0) continue;
    const int t = g->groupType;
    if (t != TASK_ATTACK && t != TASK_REACT && t != TASK_HOLD && t != TASK_ENGAGE_VISIBLE &&
        t != TASK_AREA)
      continue;
    if (!AnyFreeRecord(force)) continue;
    UnitRecord* lead = FindTaskLeadUnit(force, g);
    if (lead == nullptr) continue;
    // Two tries for each group, each with its own point and code, so a group can start up to two
    // missions.
    for (int k = 0; k < 2; ++k) {
      PackedPoint p{};
      if (TargetListPoint(lead, &p) == 0) continue;
      const int d = Random(100);
      // A draw of 86 or more gives ICM and one below 26 gives smoke. If smoke is not favourable,
      // the low draws fall to HE with the rest: a draw of 10 means smoke or HE depending on the
      // preferences.
      const int code = d >= 86                                   ? ARTY_ICM
                       : d < 26 && ArtillerySmokeFavourable() ? ARTY_SMOKE
                                                                : ARTY_HE;
      started += PlanTargetListMission(force, enemy, p, skip, code);
    }
  }
  return started;
}

// ---- Objectives and spotted enemies ------------------------------------------------------------

int StartMissionAt(int force, int enemy, UnitRecord* x, ArtilleryRecord* r, PackedPoint p,
                   int skip, int code) {
  if (r == nullptr || r->umpireMark != 0 || r->unit != nullptr) return 0;
  // A moving enemy is led: the aim is where it is predicted to be 60 or more after the game clock.
  // This must come before MissionAllowed, which has to judge the point really aimed at.
  if (x != nullptr && IsMoving(x) && Spotted(x))
    p = PredictUnitPosition(x, g_gameClock + 60 + Random(60));
  if (!MissionAllowed(force, enemy, r, p, skip, code)) return 0;
  StartArtilleryMission(r, code, p, 0);
  r->planSlot = kPlanned;
  r->adjustLevel = int16_t(OneSalvo(r) ? 2 : IsSmoke(code) ? 4 : 0);
  return 1;
}

int PlanMissionAt(int force, int enemy, UnitRecord* x, PackedPoint p, int skip, int code) {
  for (ArtilleryRecord* r = g_forces[force].artillery; r != nullptr; r = r->next) {
    if (r->unit != nullptr || !FreeForPlanning(r)) continue;
    int c = code;
    // A battery without the wanted ammunition fires a substitute: HE and then ICM for smoke, HE
    // for ICM, ICM for HE. It is passed over when it has none of these.
    if (c == ARTY_SMOKE && r->smokeRounds <= 0) {
      if (r->heRounds > 0) c = ARTY_HE;
      else if (r->icmRounds > 0) c = ARTY_ICM;
      else continue;
    } else if (c == ARTY_ICM && r->icmRounds <= 0) {
      if (r->heRounds > 0) c = ARTY_HE;
      else continue;
    } else if (c == ARTY_HE && r->heRounds <= 0) {
      if (r->icmRounds > 0) c = ARTY_ICM;
      else continue;
    }
    if (StartMissionAt(force, enemy, x, r, p, skip, c) != 0) return 1;
  }
  return 0;
}

int FireAtGroupTargets(int force, int enemy, int skip) {
  int started = 0;
  for (TaskGroup* g = g_forces[force].groups; g != nullptr; g = g->next) {
    if (g->groupType != TASK_MOVE && g->groupType != TASK_ASSAULT) continue;
    if (!AnyFreeRecord(force)) continue;
    // EnemyNearObjective can return a moving enemy well away from the point, and the mission then
    // goes to that enemy. Only with no enemy found is HE fired at the objective itself.
    UnitRecord* x = EnemyNearObjective(enemy, g->taskPoint);
    if (x != nullptr)
      started += PlanMissionAt(force, enemy, x, x->position, skip, CodeFor(x));
    else
      started += PlanMissionAt(force, enemy, nullptr, g->taskPoint, skip, ARTY_HE);
  }
  // Halted enemies are served first and moving ones in the second pass, so the batteries still
  // free go to the steadier targets. The inner loop stops as soon as no record is free.
  for (int moving = 0; moving < 2; ++moving) {
    for (UnitRecord* x = g_forces[enemy].units; x != nullptr && AnyFreeRecord(force);
         x = x->next) {
      if (!OnMap(x) || !Spotted(x) || AirUnit(x) || IsMoving(x) != (moving == 1)) continue;
      started += PlanMissionAt(force, enemy, x, x->position, skip, CodeFor(x));
    }
  }
  return started;
}

void SmokeOnEnemy(int force, int enemy, UnitRecord* x, PackedPoint from) {
  if (x == nullptr || !ArtillerySmokeFavourable() || g_opponentState != 0) return;
  // No smoke is wanted on an enemy less than 1500 m from the attacker's point, nor, by the test
  // before, while a screen is under way.
  if (SqDist(from, x->position) < g_sqRange1500) return;
  if (AnyFreeRecord(force)) PlanMissionAt(force, enemy, x, x->position, 0, ARTY_SMOKE);
}

// ---- Smoke screens ------------------------------------------------------------------------------

int StartScreenMission(int force, int enemy, UnitRecord* x, PackedPoint p, int skip, int code) {
  for (ArtilleryRecord* r = g_forces[force].artillery; r != nullptr; r = r->next) {
    if (r->unit != nullptr || !FreeForPlanning(r) || r->smokeRounds <= 0 || OneSalvo(r)) continue;
    if (StartMissionAt(force, enemy, x, r, p, skip, code) == 0) continue;
    // These two marks tell RetaskArtillery that the mission belongs to a screen and has not fired
    // yet.
    r->computerPlanned = 1;
    r->computerFired = 0;
    return 1;
  }
  return 0;
}

int StartSmokeScreen(int force, int enemy, PackedPoint p) {
  g_opponentState = 0;
  const bool wide = Random(100) > 50;
  // Running missions are ended before batteries are sought for the screen. Those of one-salvo
  // batteries run on, since StartScreenMission would not use them anyway.
  for (ArtilleryRecord* r = g_forces[force].artillery; r != nullptr; r = r->next)
    if (r->active != 0 && !OneSalvo(r) && r->umpireMark == 0) EndArtilleryMission(r);
  const int outer = wide ? p.h : p.h + 35;
  // The four points lie 35 map units apart in v: for p.v = 200 they are 145, 180, 215 and 250. The
  // inner two come first, so the middle is covered when batteries run short. Unless the screen is
  // wide, the outer two are set back by 35 in h.
  const PackedPoint points[4] = {PackedPoint{int16_t(p.v + 15), p.h},
                                 PackedPoint{int16_t(p.v - 20), p.h},
                                 PackedPoint{int16_t(p.v + 50), int16_t(outer)},
                                 PackedPoint{int16_t(p.v - 55), int16_t(outer)}};
  int started = 0;
  for (const PackedPoint& q : points) {
    // Skip is 1, so the 500 m spacing between smoke missions does not apply among the points of
    // one screen.
    if (StartScreenMission(force, enemy, nullptr, q, 1, ARTY_SMOKE) == 0) continue;
    ++started;
    ++g_opponentState;
  }
  return started;
}

int PlanSmokeScreen(int force, int enemy, int mode, int* smokeOrders, int* screenMissions) {
  int a = 0, b = 0;
  const bool vehicleSmoke = mode == 1 && VehicleSmokeFavourable();
  const bool screen = ArtillerySmokeFavourable();
  UnitRecord* candidate = nullptr;
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
    if (!OnMap(u)) continue;
    // A vehicle makes its own smoke only in mode 1, when it stands in a known minefield, is in a
    // blast and has no smoke near it.
    if (vehicleSmoke && InKnownMinefield(u) && (u->flags3 & FLAGS3_IN_BLAST) != 0 &&
        NoSmokeNearby(u) != 0) {
      InsertPopSmokeOrder(u);
      ++a;
    }
    if (!screen || g_opponentState != 0) continue;
    if ((u->classFlags & CLASS_INFANTRY) != 0 || InKnownMinefield(u) || Immobilized(u) ||
        AirUnit(u) || u->group == nullptr)
      continue;
    const int t = u->group->groupType;
    if (t != TASK_ATTACK && t != TASK_REACT && t != TASK_HOLD && t != TASK_ENGAGE_VISIBLE)
      continue;
    // The unit with the smallest h is kept; of several with the same h, the first in the list.
    if (candidate == nullptr || u->position.h < candidate->position.h) candidate = u;
  }
  if (candidate != nullptr && g_opponentState == 0) {
    PackedPoint p = candidate->position;
    // Moves the centre of the screen by a random amount toward smaller h, in front of the
    // candidate on that side.
    p.h = int16_t(p.h - Random(72));
    b = StartSmokeScreen(force, enemy, p);
  }
  if (smokeOrders != nullptr) *smokeOrders = a;
  if (screenMissions != nullptr) *screenMissions = b;
  return a != 0 || b != 0 ? 1 : 0;
}

// ---- Re-tasking ---------------------------------------------------------------------------------

int RetaskArtillery(int force, int enemy) {
  int ended = 0;
  if (g_opponentState != 0) {
    bool pending = false;
    for (ArtilleryRecord* r = g_forces[force].artillery; r != nullptr; r = r->next) {
      if (r->umpireMark != 0 || r->active == 0) continue;
      // One screen mission that has not fired keeps the whole state up. An inactive record was
      // skipped above and cannot hold it up.
      if (r->computerPlanned != 0 && r->computerFired == 0) {
        pending = true;
        continue;
      }
      // Neither planned for the screen nor fired: an ordinary mission, left as it is while the
      // screen lasts.
      if (r->computerFired == 0) continue;
      r->computerPlanned = 0;
      r->computerFired = 0;
      // The smoke has been fired, so the battery turns to the nearest spotted enemy with HE, or
      // with ICM if it has no HE. With neither, or with no enemy in reach, the mission ends.
      if (ReaimArtilleryMission(enemy, r) != 0) {
        if (r->heRounds > 0) {
          r->missionCode = ARTY_HE;
        } else if (r->icmRounds > 0) {
          r->missionCode = ARTY_ICM;
        } else {
          EndArtilleryMission(r);
          ++ended;
        }
      } else {
        EndArtilleryMission(r);
        ++ended;
      }
    }
    // Ordinary retasking does not follow in the same call, even when the state has just been
    // cleared; it begins with the next one.
    if (!pending) g_opponentState = 0;
    return ended;
  }
  for (ArtilleryRecord* r = g_forces[force].artillery; r != nullptr; r = r->next) {
    if (r->active == 0 || r->umpireMark != 0) continue;
    // Once a smoke mission has fired a salvo, it goes on with HE if the battery has any.
    if (IsSmoke(r->missionCode) && r->salvosFired > 0 && r->heRounds > 0) r->missionCode = ARTY_HE;
    if (!RetaskRoll(EnemyNearTarget(enemy, r->target), 70)) continue;
    if (ReaimArtilleryMission(enemy, r) == 0) {
      EndArtilleryMission(r);
      ++ended;
    }
  }
  return ended;
}

int RetaskAirSorties(int force, int enemy) {
  int ended = 0;
  for (AirSortieRecord* s = g_forces[force].airSorties; s != nullptr; s = s->next) {
    if (s->active == 0 || s->computerMark != 0) continue;
    // With limit 75 a sortie leaves a target with only unspotted enemies near it less often than a
    // battery does, which uses 70.
    if (!RetaskRoll(EnemyNearTarget(enemy, s->target), 75)) continue;
    if (ReaimAirMission(enemy, s) == 0) {
      EndAirMission(s);
      ++ended;
    }
  }
  return ended;
}

UnitRecord* NearestSpottedEnemyTo(int enemy, PackedPoint p) {
  UnitRecord* found = nullptr;
  int64_t best = g_sqRange9000;
  for (UnitRecord* x = g_forces[enemy].units; x != nullptr; x = x->next) {
    if (!OnMap(x) || !Spotted(x) || AirUnit(x)) continue;
    const int64_t d = SqDist(x->position, p);
    if (d < best) {
      best = d;
      found = x;
    }
  }
  return found;
}

UnitRecord* EnemyNearObjective(int enemy, PackedPoint p) {
  // The first halted enemy in list order within 75 m is taken, not the nearest. Failing that, the
  // second loop takes the nearest moving one, so a halted enemy farther off than 75 m is never
  // returned.
  for (UnitRecord* x = g_forces[enemy].units; x != nullptr; x = x->next)
    if (OnMap(x) && Spotted(x) && !IsMoving(x) && !AirUnit(x) &&
        SqDist(x->position, p) <= g_sqRange75)
      return x;
  UnitRecord* found = nullptr;
  int64_t best = g_sqRange9000;
  for (UnitRecord* x = g_forces[enemy].units; x != nullptr; x = x->next) {
    if (!OnMap(x) || !Spotted(x) || !IsMoving(x) || AirUnit(x)) continue;
    const int64_t d = SqDist(x->position, p);
    if (d < best) {
      best = d;
      found = x;
    }
  }
  return found;
}

int ShiftArtilleryTarget(PackedPoint p, ArtilleryRecord* r, int limit) {
  if (r == nullptr || r->umpireMark != 0 || PointInRect(p, g_mapRect) == 0) return 0;
  // The limit is measured from the first target, so repeated shifts cannot walk a mission across
  // the map. With a limit of 1000, a shift of 800 m is allowed, but another 800 m the same way
  // would be 1600 m from the start and is refused.
  const PackedPoint base = PointSet(r->firstTarget) ? r->firstTarget : r->target;
  if (DistanceMeters(base, p) > limit) return 0;
  if (r->adjustLevel > 0) --r->adjustLevel;
  // Must be recorded before target is overwritten in the next line, or the starting point would be
  // lost.
  if (!PointSet(r->firstTarget)) r->firstTarget = r->target;
  r->target = r->aimPoint = p;
  r->markerRect = SupportMarkerRect(p);
  return 1;
}

int ShiftAirTarget(PackedPoint p, AirSortieRecord* s, int limit) {
  if (s == nullptr || s->computerMark != 0 || PointInRect(p, g_mapRect) == 0) return 0;
  const PackedPoint base = PointSet(s->firstTarget) ? s->firstTarget : s->target;
  if (DistanceMeters(base, p) > limit) return 0;
  if (!PointSet(s->firstTarget)) s->firstTarget = s->target;
  s->target = s->aim = p;
  s->markerRect = SupportMarkerRect(p);
  return 1;
}

int ReaimArtilleryMission(int enemy, ArtilleryRecord* r) {
  if (r == nullptr || r->umpireMark != 0) return 0;
  UnitRecord* x = NearestSpottedEnemyTo(enemy, r->target);
  // Only the nearest enemy is tried. If it lies beyond the limit the result is 0, and callers such
  // as RetaskArtillery then end the mission.
  return x != nullptr ? ShiftArtilleryTarget(x->position, r, 1000) : 0;
}

int ReaimAirMission(int enemy, AirSortieRecord* s) {
  if (s == nullptr || s->computerMark != 0) return 0;
  UnitRecord* x = NearestSpottedEnemyTo(enemy, s->target);
  return x != nullptr ? ShiftAirTarget(x->position, s, 1500) : 0;
}

int ReaimBatteriesOnAtgmTeams(int force, int enemy) {
  int ended = 0;
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
    if (!OnMap(u) || (u->carryState & CARRY_FIRING_ARTILLERY) == 0) continue;
    ArtilleryRecord* r = u->artilleryRecord;
    if (r == nullptr || r->umpireMark != 0) continue;
    // After its first salvo a smoke mission of an on-map battery turns to HE, as long as
    // adjustLevel is still above 0.
    if (IsSmoke(r->missionCode) && r->salvosFired > 0 && r->adjustLevel > 0)
      r->missionCode = ARTY_HE;
    auto atgmTeamWithin = [&](int64_t sqRange) -> UnitRecord* {
      for (UnitRecord* x = g_forces[enemy].units; x != nullptr; x = x->next)
        if (OnMap(x) && Spotted(x) && (x->flags2 & FLAGS2_ATGM_FIELD) == FLAGS2_ATGM_TEAM &&
            SqDist(x->position, r->target) <= sqRange)
          return x;
      return nullptr;
    };
    if (atgmTeamWithin(g_sqRange75) != nullptr) continue;
    if (UnitRecord* x = atgmTeamWithin(g_sqRange1000)) {
      // The result is not used: when the shift is refused, the mission continues on its old
      // target.
      ShiftArtilleryTarget(x->position, r, 1000);
      continue;
    }
    EndArtilleryMission(r);
    ++ended;
  }
  return ended;
}

// ---- Air strikes --------------------------------------------------------------------------------

int SortieNear(int force, PackedPoint p) {
  // Keeps two sorties from being sent to the same spot: an active one within 50 m rules the point
  // out.
  for (const AirSortieRecord* s = g_forces[force].airSorties; s != nullptr; s = s->next)
    if (s->active != 0 && SqDist(s->target, p) <= g_sqRange50) return 1;
  return 0;
}

int StartStrikeAt(int force, PackedPoint p, int* available) {
  for (AirSortieRecord* s = g_forces[force].airSorties; s != nullptr && *available != 0;
       s = s->next) {
    if (!SortieAvailable(s) || SortieNear(force, p) != 0) continue;
    // A sortie that cannot start leaves the flag standing, so the next one is tried. Success
    // clears it, which also ends the caller's loop over enemies.
    if (StartAirMission(0, force, p, s) == 0) continue;
    *available = 0;
    return 1;
  }
  return 0;
}

int PlanAirStrikes(int force, int enemy) {
  int started = 0;
  for (TaskGroup* g = g_forces[force].groups; g != nullptr; g = g->next) {
    if (g->groupType != TASK_MOVE && g->groupType != TASK_ASSAULT) continue;
    if (!AnySortieAvailable(force)) continue;
    const UnitRecord* x = EnemyNearObjective(enemy, g->taskPoint);
    // Set anew for each group, and below for each pass, so one group or one pass starts at most
    // one strike.
    int flag = 1;
    started += StartStrikeAt(force, x != nullptr ? x->position : g->taskPoint, &flag);
  }
  for (int moving = 0; moving < 2; ++moving) {
    if (!AnySortieAvailable(force)) continue;
    int flag = 1;
    for (UnitRecord* x = g_forces[enemy].units; x != nullptr && flag != 0; x = x->next) {
      if (!OnMap(x) || !Spotted(x) || AirUnit(x) || IsMoving(x) != (moving == 1)) continue;
      started += StartStrikeAt(force, x->position, &flag);
    }
  }
  return started;
}

void CancelMissionsInArea(int force, int enemy, const ShortRect& area) {
  // During a smoke screen the artillery is left alone; the sorties below are handled either way.
  // The Reaim call stands last in each condition because it changes the target, and so runs only
  // for missions aimed into the area.
  if (g_opponentState == 0) {
    for (ArtilleryRecord* r = g_forces[force].artillery; r != nullptr; r = r->next)
      if (r->active != 0 && r->umpireMark == 0 && PointInRect(r->target, area) != 0 &&
          ReaimArtilleryMission(enemy, r) == 0)
        EndArtilleryMission(r);
  }
  for (AirSortieRecord* s = g_forces[force].airSorties; s != nullptr; s = s->next)
    if (s->active != 0 && s->computerMark == 0 && PointInRect(s->target, area) != 0 &&
        ReaimAirMission(enemy, s) == 0)
      EndAirMission(s);
}

int SwitchHeToIcm(int force, int enemy) {
  if (g_opponentState != 0) return 0;
  int switched = 0;
  for (ArtilleryRecord* r = g_forces[force].artillery; r != nullptr; r = r->next) {
    if (r->active == 0 || r->icmRounds <= 0 || r->missionCode != ARTY_HE || r->umpireMark != 0)
      continue;
    // The draw is made before a target is looked for, so each HE mission that could switch uses
    // one random number.
    if (Random(100) <= 50) continue;
    for (const UnitRecord* x = g_forces[enemy].units; x != nullptr; x = x->next) {
      if (!OnMap(x) || AirUnit(x) || IsPersonnelType(x) ||
          SqDist(x->position, r->target) > g_sqRange20)
        continue;
      // The first vehicle found within 20 m decides: if it has a single element the search still
      // stops, and the mission stays on HE.
      if (x->elements > 1) {
        r->missionCode = ARTY_ICM;
        ++switched;
      }
      break;
    }
  }
  return switched;
}

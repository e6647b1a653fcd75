#include "combat/artillery_missions.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "combat/fire_helpers.h"
#include "combat/fire_presenter.h"
#include "combat/fire_resolution.h"
#include "combat/line_of_sight.h"
#include "combat/salvo_words.h"
#include "combat/visibility.h"
#include "gamedata/battery_tube.h"
#include "gamedata/carry_links.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/map_scale.h"
#include "gamedata/place_index.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "toolbox/random.h"

namespace {

int Clock() {
  return g_gameClock;
}

bool AdjustingCode(int code) {
  return code > ARTY_ADJUST_OFFSET;
}

// Truncated squared map distance, as every range test here compares it.
int32_t SquaredUnits(PackedPoint a, PackedPoint b) {
  return static_cast<int32_t>(SquaredDistance(a, b));
}

// Whether the on-map firer sees its own target: then the first rounds come soon after its
// reload.
bool FirerSeesTarget(const UnitRecord* u, PackedPoint target) {
  if (SquaredUnits(u->position, target) >= GroundSightCap(u)) return false;
  return PointLineOfSight(u->sightElevation, ThermalAgainstGround(u), u->position, target) != 0;
}

// The smoke fallback: ICM, else HE; a human-played battery first adjusts the new munition.
bool SmokeFallback(int force, ArtilleryRecord* r) {
  const int adjust = ComputerPlaysForce(force) ? 0 : ARTY_ADJUST_OFFSET;
  if (r->icmRounds > 0) {
    r->missionCode = static_cast<int16_t>(ARTY_ICM + adjust);
    return true;
  }
  if (r->heRounds > 0) {
    r->missionCode = static_cast<int16_t>(ARTY_HE + adjust);
    return true;
  }
  return false;
}

// Switches a spent munition to the other one; false when none is left.
bool SwitchMunition(int force, ArtilleryRecord* r) {
  switch (r->missionCode) {
    case ARTY_HE:
      if (r->icmRounds <= 0) return false;
      r->missionCode = ARTY_ICM;
      return true;
    case ARTY_SMOKE:
      return SmokeFallback(force, r);
    case ARTY_ICM:
      if (r->heRounds <= 0) return false;
      r->missionCode = ARTY_HE;
      return true;
    default:
      return true;
  }
}

int16_t* RoundsOfCode(ArtilleryRecord* r) {
  switch (r->missionCode) {
    case ARTY_HE:
      return &r->heRounds;
    case ARTY_SMOKE:
      return &r->smokeRounds;
    case ARTY_ICM:
      return &r->icmRounds;
    default:
      return nullptr;
  }
}

// The observer test of a salvo: whether a unit of the force sees the target, and whether a
// forward observer does (a unit of an artillery-direction type, or a carrier with one aboard).
// Sight tests draw nothing and change nothing, so once the target is observed only the units
// that could still make it a forward observer's are tested; a carrier's passengers are found
// through the links from it.
void ObserveTarget(const ArtilleryRecord* r, int force, bool* observed, bool* forwardObserver) {
  *observed = false;
  *forwardObserver = false;
  if (!ForceIndexValid(force)) return;
  const auto carriesDirector = [force](const UnitRecord* carrier) {
    bool directs = false;
    ForEachUnitLinkedTo(
        carrier,
        [&](const UnitRecord* p) {
          directs = directs || (p->carrier == carrier &&
                                (TypeOfUnit(p).typeFlags6 & TYPE6_ARTILLERY_DIRECTION) != 0);
        },
        force, force);
    return directs;
  };
  // Units farther than both sight caps do nothing here (the truncated distance of a place far
  // off the map could wrap, so those are left to the full test).
  const int64_t reach = std::max(g_maxVisualRange, g_maxThermalRange);
  const auto inReach = [&](int h, int v) {
    const int64_t dh = h - r->target.h, dv = v - r->target.v;
    const int64_t d = dh * dh + dv * dv;
    return d <= reach || d > INT32_MAX;
  };
  // The same in buckets: those whose nearest place is within reach or whose farthest could wrap.
  struct Area {
    int64_t h, v, reach;
    PlaceBox Bounds() const { return PlaceBox{INT16_MIN, INT16_MIN, INT16_MAX, INT16_MAX}; }
    bool operator()(const PlaceBox& b) const {
      return NearestSquared(b, h, v) <= reach || FarthestSquared(b, h, v) > INT32_MAX;
    }
  };
  const SightToPoint sight(r->target);
  ForEachUnitNear(force, Area{r->target.h, r->target.v, reach}, inReach, [&](UnitRecord* u) {
    if (u->state == UNIT_OFF_MAP) return true;
    const UnitTypeRecord& type = TypeOfUnit(u);
    if ((type.typeFlags7 & TYPE7_FIRES_OR_OBSERVES) == 0) return true;
    const int32_t distance = SquaredUnits(u->position, r->target);
    if ((u->classFlags & CLASS_UAV) != 0) {
      if (distance <= g_maxVisualRange) *observed = true;
      return true;
    }
    if (distance > g_maxThermalRange) return true;
    // Whether the unit directs artillery (through a passenger, a walk of the carry links) is
    // asked only where it can change the answer: before the sight test once the target is
    // observed, after a sight test that sees it otherwise.
    const auto directs = [&] {
      return (type.typeFlags6 & TYPE6_ARTILLERY_DIRECTION) != 0 ||
             ((u->carryState & CARRY_CARRYING) != 0 && carriesDirector(u));
    };
    if (*observed && !directs()) return true;
    if (sight.From(u->sightElevation, ThermalAgainstGround(u), u->position) == 0) return true;
    if (*observed || directs()) *forwardObserver = true;
    *observed = true;
    return !*forwardObserver;
  });
}

int DispersionClass(bool observed, int level) {
  if (observed && level > 2) return 0;
  if (level > 2 || (observed && level > 0)) return 1;
  if (observed || level > 0) return 2;
  return 3;
}

// A spotter of the own force sees the unit within its visibility range.
bool OwnForceSpots(const UnitRecord* unit, bool samePinOnly) {
  if (!ForceIndexValid(g_ownForce)) return false;
  for (const UnitRecord* s = g_forces[g_ownForce].units; s != nullptr; s = s->next) {
    if (s->state == UNIT_OFF_MAP || s == unit) continue;
    if (samePinOnly && s->pin != g_ownPin) continue;
    const int32_t distance = SquaredUnits(s->position, unit->position);
    // The unit's own ranges: how far sights see it, thermal ones or not.
    const int32_t range =
        samePinOnly ? std::max(g_maxVisualRange, g_maxThermalRange) : SeenRange(s, unit);
    if (distance <= range && UnitLineOfSight(s, unit) != 0) return true;
  }
  return false;
}

bool UnderFog(int force) {
  return (g_fogForces & ForceBit(force)) != 0;
}

}  // namespace

void ProcessArtilleryTick(int force) {
  if (!ForceIndexValid(force)) return;
  ArtilleryRecord* next = nullptr;
  for (ArtilleryRecord* r = g_forces[force].artillery; r != nullptr; r = next) {
    next = r->next;
    if (r->planLockUntil != 0 && r->planLockUntil <= Clock()) {
      r->planLockUntil = 0;
      r->planSlot = -1;
    }
    if (r->active == 0 || r->nextSalvoTime == 0 || r->nextSalvoTime > Clock()) continue;
    if (CheckMissionAmmunition(force, r) == 0) continue;
    const int clear = DangerCloseClear(force, r->target, 0);
    const int code = r->missionCode;
    if (r->salvosLeft == ARTY_HOLD_SALVOS) {
      ScheduleNextSalvo(r, 0, 0, 30, 0);
    } else if (clear == 0 && code != ARTY_SMOKE && !AdjustingCode(code)) {
      ScheduleNextSalvo(r, 0, 0, 30, 0);
    } else if (AdjustingCode(code) && r->adjustLevel >= ARTY_MAX_ADJUST) {
      ScheduleNextSalvo(r, SALVO_AFTER_ADJUST, 0, 0, 0);
    } else {
      if (r->unit != nullptr) RevealFiringUnit(r);
      FireArtillerySalvo(force, r, 0, 1, 1);
      if (force == g_computerForce && r->computerPlanned == 1) r->computerFired = 1;
      const bool forEffect = r->missionCode <= ARTY_ADJUST_OFFSET;
      ScheduleNextSalvo(r, forEffect ? SALVO_AFTER_FFE : SALVO_AFTER_ADJUST, 0, 0, 0);
      if (ImpactSound(*r) == ONE_SHOT_SOUND_ID && forEffect) {
        r->planLockUntil = r->nextSalvoTime;
        EndArtilleryMission(r);
      }
    }
  }
}

void ScheduleNextSalvo(ArtilleryRecord* r, int kind, int minSeconds, int maxSeconds,
                       int fixedTime) {
  if (r == nullptr) return;
  if (fixedTime != 0) {
    r->nextSalvoTime = static_cast<int16_t>(fixedTime);
    return;
  }
  const int clock = Clock();
  int d = 0;
  if (minSeconds != 0 || maxSeconds != 0) {
    d = minSeconds == maxSeconds ? maxSeconds : minSeconds + Random(maxSeconds - minSeconds);
  } else if (kind == SALVO_AFTER_FFE) {
    d = FfeIntervalMin(*r) + Random(FfeIntervalMax(*r) - FfeIntervalMin(*r));
    // Smoke salvos land in a later minute than the one they were scheduled in.
    for (int step = 0; step < 3 && r->missionCode == ARTY_SMOKE && (clock + d) / 60 == clock / 60;
         ++step)
      d += 20;
  } else if (kind == SALVO_AFTER_ADJUST) {
    d = AdjustIntervalMin(*r) + Random(AdjustIntervalMax(*r) - AdjustIntervalMin(*r));
  } else if (r->unit != nullptr && FirerSeesTarget(r->unit, r->target)) {
    d = 14;
    const int ready = r->unit->reloadReadyAt[0][0];
    if (ready > clock) d += ready - clock;
    r->adjustLevel = 3;
  } else if (kind == SALVO_FIRST_ON_TRP) {
    d = TrpShiftMin(*r) + Random(TrpShiftMax(*r) - TrpShiftMin(*r));
  } else {
    d = FirstSalvoMin(*r) + Random(FirstSalvoMax(*r) - FirstSalvoMin(*r));
  }
  r->nextSalvoTime = static_cast<int16_t>(clock + d);
}

int CheckMissionAmmunition(int force, ArtilleryRecord* r) {
  int16_t* rounds = RoundsOfCode(r);
  bool fires = true;
  if (rounds != nullptr && *rounds <= 0) {
    *rounds = 0;
    fires = SwitchMunition(force, r);
  }
  // An on-map battery's munition counts only say what its weapon fires; its rounds are in its
  // tube, and an empty tube fires nothing.
  if (fires && BatteryHasRounds(*r)) return 1;
  EndArtilleryMission(r);
  return 0;
}

int DangerCloseClear(int force, PackedPoint point, int squaredRange) {
  const int32_t range = squaredRange != 0 ? squaredRange : g_sqRange100;
  if (!ForceIndexValid(force)) return 1;
  int clear = 1;
  const auto near = [&](int h, int v) {
    return SquaredDistance(point, PackedPoint{int16_t(v), int16_t(h)}) < range;
  };
  ForEachUnitNear(force, WithinDistance{point.h, point.v, range}, near, [&](const UnitRecord* u) {
    if (u->state == UNIT_OFF_MAP || (u->sop.word0 & SOP_FIRE_SUPPORT_ON_OWN_POSITION) != 0)
      return true;
    clear = 0;
    return false;
  });
  return clear;
}

void DisperseSalvoAim(ArtilleryRecord* r, int force) {
  bool observed = false;
  bool forwardObserver = false;
  ObserveTarget(r, force, &observed, &forwardObserver);
  int dispersion = DispersionClass(observed, r->adjustLevel);
  if (forwardObserver && dispersion > 0) --dispersion;
  static constexpr int kSpread[4] = {21, 71, 251, 501};
  const int metres = std::max<int32_t>(1, g_metersPerUnit);
  const int dv = RandomSigned(kSpread[dispersion]) / metres;
  const int dh = RandomSigned(kSpread[dispersion]) / metres;
  r->aimPoint.v = static_cast<int16_t>(r->target.v + dv);
  r->aimPoint.h = static_cast<int16_t>(r->target.h + dh);
  int level = r->adjustLevel;
  if (observed) {
    level = std::min(level + 1, ARTY_MAX_ADJUST);
    if (forwardObserver) level = std::min(level + 1, ARTY_MAX_ADJUST);
  } else {
    level = std::max(level - 1, 0);
  }
  r->adjustLevel = static_cast<int16_t>(level);
}

void ExpendSalvo(int force, ArtilleryRecord* r) {
  const bool adjusting = AdjustingCode(r->missionCode);
  if (r->unit == nullptr && adjusting) return;
  if (r->salvosLeft != ARTY_HOLD_SALVOS && r->salvosLeft != ARTY_CONTINUOUS_SALVOS)
    r->salvosLeft = static_cast<int8_t>(r->salvosLeft - 1);
  if (r->unit != nullptr) {
    // The computer opponent's units spend no rounds; a unit saved before its tube came to its
    // first slot counts no tube rounds: its salvos spend none of another weapon's.
    int32_t* rounds = SalvoTubeRounds(*r);
    if (rounds == nullptr) return;
    // What the salvo fired: a salvo out of a tube with fewer rounds than it takes fired those.
    *rounds -= SalvoRounds(*r, r->missionCode);
    if (*rounds <= 0) {
      *rounds = 0;
      EndArtilleryMission(r);
    }
    return;
  }
  int16_t* rounds = RoundsOfCode(r);
  if (rounds == nullptr) return;
  *rounds = static_cast<int16_t>(*rounds - 1);
  if (*rounds > 0) return;
  if (!SwitchMunition(force, r)) EndArtilleryMission(r);
}

void EndArtilleryMission(ArtilleryRecord* r) {
  if (r == nullptr) return;
  r->umpireMark = 0;
  const bool oneSalvoFired = ImpactSound(*r) == ONE_SHOT_SOUND_ID &&
                             r->missionCode <= ARTY_ADJUST_OFFSET && r->salvosFired > 0;
  if (!oneSalvoFired) r->planSlot = -1;
  r->active = 0;
  r->computerPlanned = 0;
  r->computerFired = 0;
  if (r->unit != nullptr) r->unit->carryState &= static_cast<uint16_t>(~CARRY_FIRING_ARTILLERY);
  if (g_plotFireSupport != 0) g_combatPresenter->InvalidateMapArea(r->markerRect);
}

void RevealFiringUnit(ArtilleryRecord* r) {
  UnitRecord* u = r->unit;
  if (u == nullptr) return;
  u->firingSignatureTimer = 60;
  UpdateUnitVisibility(u);
  if ((u->flags2 & FLAGS2_VISIBLE) == 0 && UnitSeenByViewer(u) == 0) return;
  u->flags2 |= FLAGS2_VISIBLE;
  Presenter().ScrollTo(u->position);
  Presenter().DrawUnit(u);
  FlashUnit(u, 2);
}

int UnitSeenByViewer(const UnitRecord* u) {
  const int own = g_ownForce;
  if ((g_gameMode & MODE_TEAMS_NETWORK) != 0) {
    if (own == 0 || u->pin == g_ownPin) return 1;
    if (u->force != own && !UnderFog(u->force)) return 1;
    if (u->force == own && g_friendlyFog == 0) return 1;
    if (g_friendlyFog != 0 && u->force == own) return OwnForceSpots(u, true) ? 1 : 0;
    return OwnForceSpots(u, false) ? 1 : 0;
  }
  if ((g_gameMode & MODE_HOT_SEAT) != 0 || u->force == own || !UnderFog(u->force) || own == 0)
    return 1;
  return OwnForceSpots(u, false) ? 1 : 0;
}

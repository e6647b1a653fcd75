/*
 * Works out and plays shots at flying aircraft by air-defence weapons, including teams that fire
 * from the vehicle they ride in. Two separate percentages govern a shot: AirDefenceFireChance,
 * from the crew's state and terrain, decides whether it leaves, and AirDefenceHitChance, from
 * range and target kind, gives its hit and kill values. CarriedTeamAirDefenceFire joins them for
 * each element of each team aboard, then spots, draws, applies the hit and spends the rounds. It
 * reads the squared range from the target's sortDistance, which must be set before the call.
 */
#include "combat/air_defence.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "combat/combat_phase.h"
#include "combat/engagement_range.h"
#include "combat/fire_helpers.h"
#include "combat/fire_presenter.h"
#include "combat/fire_resolution.h"
#include "combat/hit_chance.h"
#include "combat/line_of_sight.h"
#include "combat/visibility.h"
#include "gamedata/game_globals.h"
#include "gamedata/map_scale.h"
#include "toolbox/random.h"

namespace {

constexpr int kAawpNoNapOfEarth = 1012;
constexpr int kLauncherAirDefence = 1079;
constexpr int kLauncherAntiTank = 1080;

bool IsGuidedSam(const AawpRecord* a) {
  return a->modifiers[3] == 1;
}

void MarkSpottedBy(UnitRecord* seen, const UnitRecord* by) {
  const uint16_t bit = ForceBit(by->force);
  seen->spottedByMask |= bit;
  seen->spottedByMask2 |= bit;
  if (ForceIndexValid(by->force)) seen->lastSeenAt[by->force] = seen->position;
  seen->flags1 |= FLAGS1_SPOTTED;
}

}  // namespace

// Bands are 500 m wide below 2000 m and 1000 m wide from there on: 1400 m gives 2, 2000 m gives 4,
// 4500 m gives 6.5 cut to 6, and 5000 m or more gives 7.
int AirDefenceRangeBand(double d) {
  const double r = SquaredToMeters(d);
  if (r < 2000.0) return static_cast<int>(r / 500.0);
  const int band = static_cast<int>(r / 1000.0 + 2.0);
  return band > 7 ? 7 : band;
}

// Every path leaves through done, so outputs are written even when the shot is refused, then as 0;
// a null output pointer is skipped. A band value of 40 becomes 45 against a helicopter that is not
// moving, and 25 if the firer is also pinned.
void AirDefenceHitChance(const WeaponRecord* w, const UnitRecord* f, const UnitRecord* t, double d,
                         int* useTeam, int* hitOut, int* killOut) {
  int team = 0, hit = 0, kill = 0;
  const AawpRecord* a = w != nullptr ? w->aawp : nullptr;
  auto done = [&] {
    if (useTeam != nullptr) *useTeam = team;
    if (hitOut != nullptr) *hitOut = hit;
    if (killOut != nullptr) *killOut = kill;
  };
  if (a == nullptr || f == nullptr || t == nullptr) return done();
  const bool helicopter = IsHelicopter(t);
  if (helicopter && t->altitude == ALTITUDE_NOE && a->id == kAawpNoNapOfEarth) return done();
  // The minimum range counts against helicopters only; the maximum holds for every target.
  if (d > a->maxRangeSq || (helicopter && d < a->minRangeSq)) return done();
  hit = static_cast<int8_t>(a->bandHitPercent[AirDefenceRangeBand(d)]);
  int killBase;
  if ((t->classFlags & CLASS_UAV) != 0) {
    if (!IsGuidedSam(a)) {
      // Leaves before the pinned penalty below: a band value of 30 gives hit 7 with kill 100.
      hit = static_cast<int>(hit * 0.25);
      kill = 100;
      return done();
    }
    // With hit 0 the team flag below stays 0 too, so CarriedTeamAirDefenceFire sends no guided
    // missile at a UAV.
    hit = 0;
    killBase = TypeOfUnit(t).airDefenceExposure;
  } else if (helicopter) {
    killBase = TypeOfUnit(t).airDefenceExposure;
    if (!IsMoving(t)) hit += 5;
  } else {
    hit += a->modifiers[0];
    killBase = 50;
  }
  if (IsPinned(f)) hit -= 20;
  if (hit < 0) hit = 0;
  kill = a->modifiers[1] + killBase;
  if (kill < 0) kill = 0;
  team = hit != 0 && (f->flags1 & FLAGS1_RANGE_REDUCED) != 0 && IsGuidedSam(a) ? 1 : 0;
  done();
}

// Both output pointers must be valid, because they are read back here. Hit 7 and kill 10 give 70 /
// 100 = 0, which is raised to 1.
int AirShotChance(const WeaponRecord* w, const UnitRecord* f, const UnitRecord* t, double d,
                  int* hit, int* kill) {
  AirDefenceHitChance(w, f, t, d, nullptr, hit, kill);
  const int chance = *hit * *kill / 100;
  return chance == 0 && *hit > 0 && *kill > 0 ? 1 : chance;
}

int AirDefenceFireChance(const UnitRecord* f, const UnitRecord* target) {
  if (f == nullptr) return 0;
  int a;
  const UnitRecord* cellOf = f;
  if (!IsFootUnit(f)) {
    if ((f->carryState & CARRY_CARRIED) != 0) return 0;
    a = IsMoving(f) ? 55 : 85;
    if (IsPinned(f) || f->suppression != 0) a -= 50;
  } else if ((f->carryState & CARRY_CARRIED) != 0) {
    const UnitRecord* c = f->carrier;
    if (!InPlay(c) || (c->classFlags & CLASS_AIRCRAFT) != 0) return 0;
    // A riding team is judged by its carrier's movement, suppression and terrain, not by its own.
    cellOf = c;
    const int base = IsMoving(c) ? 15 : 65;
    a = IsPinned(c) || c->suppression != 0 ? base - 70 : base;
  } else {
    if (!InPlay(f)) return 0;
    a = IsMoving(f) ? 55 : 85;
    if (IsPinned(f) || f->suppression != 0) a -= 70;
  }
  const TerrainCell cell = CellBitsAt(cellOf->position);
  if ((cell & CELL_SMOKE) != 0) {
    // Only thermal sight works through smoke, and thermal smoke stops that as well.
    if (target == nullptr || ThermalAgainst(f, target) == 0 || (cell & CELL_THERMAL_SMOKE) != 0)
      return 0;
    a -= 50;
  }
  if ((cell & CELL_WOODS) != 0) a -= 5;
  if ((cell & CELL_TOWN) != 0) a -= 5;
  // The penalties can go below zero: a pinned foot team on the move has 55 - 70 = -15 and still
  // gets 5. A 0 comes only from the early returns.
  return a < 5 ? 5 : a;
}

// Empty and negative slot entries are passed over, and the first match wins. The slot output stays
// untouched when nothing is found.
int FindAirDefenceSlot(const UnitRecord* u, int* slot) {
  for (int s = 0; s < WEAPON_SLOTS; ++s) {
    if (u->weaponSlots[s] <= 0) continue;
    const WeaponRecord* w = WeaponAt(std::abs(u->weaponSlots[s]));
    if (w != nullptr && (w->weaponFlags & WEAPON_AIR_DEFENCE) != 0) {
      if (slot != nullptr) *slot = s;
      return 1;
    }
  }
  return 0;
}

UnitRecord* FindCarriedSamTeam(UnitRecord* c, int needReady, int* slot) {
  return NextCarriedSamTeam(c, needReady, nullptr, slot);
}

// Walks the unit list of the carrier's own force, so a given after must still be linked in that
// list.
UnitRecord* NextCarriedSamTeam(UnitRecord* c, int needReady, UnitRecord* after, int* slot) {
  if (c == nullptr || !ForceIndexValid(c->force)) return nullptr;
  for (UnitRecord* p = after != nullptr ? after->next : g_forces[c->force].units; p != nullptr;
       p = p->next) {
    if (p->carrier != c || (p->carryState & CARRY_CARRIED) == 0) continue;
    if ((p->flags2 & FLAGS2_FIRES_FROM_CARRIER) == 0) continue;
    int b = 0;
    if (!FindAirDefenceSlot(p, &b) || p->ammunition[b] <= 0) continue;
    if (needReady) {
      bool ready = false;
      // One element whose reload time has come is enough to make the team ready.
      for (int i = 0; i < p->elements && i < MAX_ELEMENTS; ++i)
        ready = ready || p->reloadReadyAt[b][i] <= g_gameClock;
      if (!ready) continue;
    }
    if (slot != nullptr) *slot = b;
    return p;
  }
  return nullptr;
}

void SpendShotRounds(UnitRecord* f, const WeaponRecord* w, int s) {
  if (f == nullptr || w == nullptr || s < 0 || s >= WEAPON_SLOTS) return;
  const bool pair = w->id == kLauncherAirDefence || w->id == kLauncherAntiTank;
  // The launcher pair counts in slot 0 whichever slot fired, and slot 1 is then set to the same
  // number.
  const int spent = pair ? 0 : s;
  f->ammunition[spent] = std::max<int32_t>(0, f->ammunition[spent] - w->roundsPerShot);
  if (pair) f->ammunition[1] = f->ammunition[0];
  // The last round, however the team's slots count it: the carrier's range is the team's no
  // longer once no team aboard can fire.
  if (f->ammunition[spent] == 0 && (w->weaponFlags & WEAPON_AIR_DEFENCE) != 0 &&
      (f->carryState & CARRY_CARRIED) != 0 && f->carrier != nullptr)
    ResetRangeWhenNoTeamLeft(f->carrier);
}

void ResetRangeWhenNoTeamLeft(UnitRecord* carrier) {
  int slot = 0;
  // Readiness is not asked: a team that is only reloading still has rounds and keeps the carrier's
  // range.
  if (FindCarriedSamTeam(carrier, 0, &slot) == nullptr) SetEngagementRange(carrier, 0, 0);
}

void CarriedTeamAirDefenceFire(UnitRecord* c, UnitRecord* t) {
  if (c == nullptr || t == nullptr || !ForceIndexValid(c->force)) return;
  const double d = t->sortDistance;
  // The carrier's element count is one budget for all teams aboard: with 2 elements, a first team
  // that uses both leaves none for the next.
  int shots = c->elements;
  for (UnitRecord* p = g_forces[c->force].units; p != nullptr && shots > 0; p = p->next) {
    if (p->carrier != c || (p->carryState & CARRY_CARRIED) == 0) continue;
    if ((p->flags2 & FLAGS2_FIRES_FROM_CARRIER) == 0) continue;
    int b = 0;
    if (!FindAirDefenceSlot(p, &b) || p->ammunition[b] <= 0) continue;
    const WeaponRecord* w = WeaponAt(p->weaponSlots[b]);
    if (w == nullptr) continue;
    // Only a team whose missile the carrier's choice could have sent fires from it.
    int useTeam = 0;
    AirDefenceHitChance(w, c, t, d, &useTeam, nullptr, nullptr);
    if (useTeam == 0) continue;
    // Each element's shot needs a round left: a team never fires more than it holds.
    for (int i = 0; i < p->elements && i < MAX_ELEMENTS && shots > 0 && p->ammunition[b] > 0;
         ++i) {
      if (p->reloadReadyAt[b][i] > g_gameClock) continue;
      // Counted before the roll, so a failed roll uses up a shot but neither a round nor reload
      // time.
      --shots;
      if (Random(100) + 1 > AirDefenceFireChance(p, t)) continue;
      p->reloadReadyAt[b][i] = static_cast<int16_t>(g_gameClock + TypeOfUnit(p).reloadSeconds[b]);
      c->firingSignatureTimer = 60;
      // The shot gives away the carrier, not the team inside it, and the firing side spots the
      // aircraft in return.
      MarkSpottedBy(c, t);
      MarkSpottedBy(t, c);
      c->engagementRange = c->maxEngagementRange;
      t->engagementRange = t->maxEngagementRange;

      const bool shownC = FiringShownToViewer(c, t) != 0;
      const bool shownT = TargetShownToViewer(c, t) != 0;
      if (shownC) c->flags2 |= FLAGS2_VISIBLE;
      if (shownT) t->flags2 |= FLAGS2_VISIBLE;
      UpdateUnitVisibility(c);
      FirePresenter& show = Presenter();
      if (shownC) {
        show.ScrollTo(c->position);
        show.DrawUnit(c);
        show.FlashUnit(c, 2);
      }
      if (shownT) {
        show.ScrollTo(t->position);
        show.DrawUnit(t);
      }
      if (shownC || shownT) show.FireLine(c->position, t->position);
      if (shownT) show.FlashUnit(t, 2);

      int hit = 0, kill = 0;
      // The carrier stood as firer when the team was chosen; the shot itself is worked out with
      // the team as firer, so its own pinned state counts.
      AirDefenceHitChance(w, p, t, d, nullptr, &hit, &kill);
      if (shownC || shownT)
        ReportFire(w, p, t, static_cast<int>(SquaredToMeters(d)), hit * kill / 100, 0);
      CountGuidedLaunch(w, t);
      if (shownC) ShowMuzzleFlash(w, c->position, t, w->soundId);
      if (shownC || shownT) {
        show.FireLine(c->position, t->position);
        if (shownC) show.InvalidateFrame(c);
        if (shownT) show.InvalidateFrame(t);
      }
      ApplyHit(c, t, w, hit, kill, 0);
      ServeCombatEvents();

      // Spent last: the final round resets the carrier's range, which the maximum set above would
      // otherwise overwrite.
      SpendShotRounds(p, w, b);
    }
  }
}

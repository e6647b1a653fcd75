/*
 * Keeps guided missiles as records on the g_missilesInFlight list between launch and impact, and
 * plays out the impact. A launch adds a record holding firer, target and weapon index, and the
 * flight time is worked out separately from the target's sort distance. On arrival the shot is
 * judged afresh from where both units stand now, so a target that moved out of sight or range is
 * not hit. Arrival leaves the record on the list.
 */
#include "combat/missile_flight.h"

#include <new>

#include "combat/air_defence.h"
#include "combat/entrenchments.h"
#include "combat/fire_helpers.h"
#include "combat/fire_presenter.h"
#include "combat/fire_resolution.h"
#include "combat/hit_chance.h"
#include "combat/line_of_sight.h"
#include "combat/movement.h"
#include "combat/visibility.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/map_scale.h"
#include "gamedata/support_records.h"

MissileInFlight* AddMissileInFlight(int weaponIndex, UnitRecord* f, UnitRecord* t) {
  MissileInFlight* m = new (std::nothrow) MissileInFlight{};
  if (m == nullptr) {
    g_combatPresenter->MemoryErrorAlert();
    return nullptr;
  }
  m->next = g_missilesInFlight;
  g_missilesInFlight = m;
  m->force = f->force;
  m->firer = f;
  m->target = t;
  m->weaponIndex = static_cast<int16_t>(weaponIndex);
  m->pin = f->pin;
  return m;
}

int MissileFlightTime(const UnitRecord*, const UnitRecord* t, const WeaponRecord* w) {
  const int speed = w->missileSpeed == 0 ? 200 : w->missileSpeed;
  // The sort distance is a squared map distance and must be current for this target. The fraction
  // is dropped: 1500 m at the default 200 m/s gives 7 seconds, not 7.5.
  return static_cast<int>(SquaredToMeters(t->sortDistance) / speed);
}

void ResolveMissileArrival(MissileInFlight* m) {
  if (m == nullptr) return;
  UnitRecord* f = m->firer;
  UnitRecord* t = m->target;
  const WeaponRecord* w = WeaponAt(m->weaponIndex);
  if (f == nullptr || t == nullptr || w == nullptr) return;
  // This can lift a landed aircraft to ALTITUDE_NOE, so it comes before the airborne test below.
  UpdateUnitElevation(t);
  UpdateUnitElevation(f);
  if (!UnitLineOfSight(f, t)) return;
  const double d = SquaredDistance(f->position, t->position);
  // Both limits are squared like d, and a target exactly on either limit is still in range.
  if (d < w->minRangeSq || d > w->maxRangeSq) return;
  const bool shownF = FiringShownToViewer(f, t) != 0;
  const bool shownT = TargetShownToViewer(f, t) != 0;
  const bool shown = shownF || shownT;
  FirePresenter& show = Presenter();
  if (shownT) {
    show.ScrollTo(t->position);
    show.DrawUnit(t);
  }
  if (shown) show.FireLine(f->position, t->position);
  if (shownT) FlashUnit(t, 2);
  // Learnt as the all-seeing seat learns it, so that every seat keeps the same state.
  if (IsDugIn(t) && EntrenchmentUnknownAt(f->force, t->position))
    RevealEntrenchmentAt(f->force, t->position);
  show.PlaySound(SOUND_MISSILE_HIT);
  // An aircraft in the air is met by the weapon's air-defence record, as at a shot that lands in
  // its own step: the ground range table gives a missile nothing against it.
  int hit = 0, kill = 0, chance = 0, aspect = 0;
  if (IsAirborne(t)) {
    chance = AirShotChance(w, f, t, d, &hit, &kill);
  } else {
    hit = HitChance(0, w, f, t, d);
    kill = hit;
    chance = hit;
    aspect = TargetAspect(f, t);
  }
  ReportFire(w, f, t, static_cast<int>(SquaredToMeters(d)), chance, aspect);
  f->target = t;
  if (shown) {
    show.FireLine(f->position, t->position);
    if (shownF) show.InvalidateFrame(f);
    if (shownT) show.InvalidateFrame(t);
  }
  // Applied whether or not the shot is shown, so the outcome doesn't hang on what this viewer
  // sees.
  ApplyHit(f, t, w, hit, kill, 1);
  show.RedrawMap();
}

/*
 * Carries one shot from firer to target: who learns of it, what this seat is shown, how long the
 * weapon then waits and what the shot does. FireWeapon is the main path; it hands single-shot
 * weapons to FireSniperWeapon, certain indirect-fire shots to FireAsArtilleryMission and rocket
 * pods to FireRocketPodSalvo. The spotting marks and reload times go into the unit records before
 * a hit is worked out, and later steps read them, so the order matters. A missile with flight time
 * left after this step ends the call without a hit.
 */
#include "combat/fire_resolution.h"

#include <cstdlib>
#include <new>

#include "combat/air_defence.h"
#include "combat/air_strikes.h"
#include "combat/artillery_missions.h"
#include "combat/bursts.h"
#include "combat/combat_phase.h"
#include "combat/entrenchments.h"
#include "combat/fire_helpers.h"
#include "combat/fire_presenter.h"
#include "combat/hit_chance.h"
#include "combat/line_of_sight.h"
#include "combat/missile_flight.h"
#include "combat/salvo_effects.h"
#include "combat/visibility.h"
#include "gamedata/artillery_weapon_data.h"
#include "gamedata/battery_tube.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/map_scale.h"
#include "gamedata/missile_sweep.h"
#include "gamedata/missiles.h"
#include "gamedata/order_queue.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/unit_life.h"
#include "orders/fire_missions.h"
#include "toolbox/random.h"
#include "toolbox/texts.h"

namespace {

// The weapon id whose launch leaves guidingTimer alone and whose reload does not wait for the
// missile to arrive.
constexpr int kGuidingNotNeeded = 1158;
constexpr int kTaskAlternatePositions = 12;
constexpr int kTaskEngageVisible = 15;
constexpr uint16_t kGroupFired = GROUP2_FIRED;                        // turn flags
constexpr uint16_t kGroupFiredOn = GROUP2_FIRED_ON;                   // turn flags
constexpr uint16_t kGroupAlternatePositions = GROUP_ALTERNATE_FIRED;  // state flags

// These ids need DangerCloseClear to pass before they fire, and they resolve as a salvo instead of
// through a hit chance.
bool IsRocketPod(int id) {
  return id == 1032 || id == 1125 || id == 1126;
}

// An invalid force has bit 0, which leaves the masks as they are; the position needs its own check
// because the force indexes an array.
void MarkSpottedByForce(UnitRecord* seen, int force) {
  const uint16_t bit = ForceBit(force);
  seen->spottedByMask |= bit;
  seen->spottedByMask2 |= bit;
  if (ForceIndexValid(force)) seen->lastSeenAt[force] = seen->position;
}

// T's marks of a shot at it by F's force (step 8 of a shot).
void MarkShotMarks(UnitRecord* f, UnitRecord* t) {
  f->flags1 |= FLAGS1_SPOTTED;
  const uint16_t bit = ForceBit(f->force);
  // Read before the bit goes into the mask, because an item enters itemKnownMask only when this
  // force had not spotted it yet.
  const bool newly = (t->spottedByMask & bit) == 0;
  t->spottedByMask |= bit;
  if (newly && (t->classFlags & CLASS_ITEM) != 0) t->itemKnownMask |= bit;
  t->spottedByMask2 |= bit;
  if (ForceIndexValid(f->force)) t->lastSeenAt[f->force] = t->position;
  t->flags1 |= FLAGS1_SPOTTED;
}

// Both units return to their full reach, whatever shorter engagement range they had before the
// shot.
void MarkFiredAndFiredOn(UnitRecord* f, UnitRecord* t) {
  f->engagementRange = f->maxEngagementRange;
  t->engagementRange = t->maxEngagementRange;
  if (f->group != nullptr) f->group->flags2 |= kGroupFired;
  f->flags1 |= FLAGS1_FIRED;
  t->flags3 |= FLAGS3_FIRED_ON;
  t->flags4 |= FLAGS4_CONTACT;
}

// Pauses of the other slots of the element that share a mount with the slot that fired:
// {word (0 slotInterlock, 1 typeFlags5), bit} per fired slot and paused slot; bit -1 = none.
struct MountBit {
  int word;
  int bit;
};
// Rows are the slot that fired, columns the slot that may pause. After slot 0 fires, slot 1 pauses
// if bit 8 of slotInterlock is set, and slot 4 if bit 1 of typeFlags5 is. The diagonal has no bit,
// since a slot does not pause itself.
constexpr MountBit kSharedMount[WEAPON_SLOTS][WEAPON_SLOTS] = {
    {{0, -1}, {0, 8}, {0, 9}, {0, 10}, {1, 1}},  {{0, 11}, {0, -1}, {0, 12}, {0, 13}, {1, 2}},
    {{0, 14}, {0, 15}, {0, -1}, {0, 0}, {1, 3}}, {{0, 1}, {0, 2}, {0, 3}, {0, -1}, {1, 4}},
    {{0, 4}, {0, 5}, {0, 6}, {0, 7}, {0, -1}},
};

void ApplySharedMountPauses(UnitRecord* f, int s, int e) {
  const UnitTypeRecord& type = TypeOfUnit(f);
  for (int other = 0; other < WEAPON_SLOTS; ++other) {
    const MountBit m = kSharedMount[s][other];
    if (m.bit < 0) continue;
    const uint16_t word = m.word == 0 ? type.slotInterlock : type.typeFlags5;
    // The pause lasts 15 seconds, one step, and holds for the firing element alone; the same slot
    // of other elements stays ready.
    if ((word >> m.bit) & 1) f->reloadReadyAt[other][e] = static_cast<int16_t>(g_gameClock + 15);
  }
}

// The computer opponent's marks of a shot and the reaction of a unit told to engage what it
// sees: it halts and turns toward the firer.
void OpponentMarks(UnitRecord* f, UnitRecord* t) {
  if (g_computerOpponent == 0) return;
  if (t->group != nullptr) t->group->flags2 |= kGroupFiredOn;
  if (f->taskCode == kTaskAlternatePositions && f->group != nullptr)
    f->group->flags |= kGroupAlternatePositions;
  // A queue that already has a halt in entry 1 is left alone, so further shots do not rebuild it.
  if (t->force == g_computerForce && t->taskCode == kTaskEngageVisible && !IsDugIn(t) &&
      (t->orderCount == 0 || t->orders[1].kind != ORDER_HALT)) {
    // Setting the count to zero drops the pending orders, so the halt and the turn take their
    // place.
    t->orderCount = 0;
    AddUnitOrder(t, ORDER_HALT, 0, 0, 0);
    // The direction is passed as 100 plus the sector toward the firer, so sector 3 becomes 103.
    AddUnitOrder(t, ORDER_FACE_DIRECTION, 100 + DirectionSector(ORDER_MOVE, t->position, f->position),
                 0, 0);
    Presenter().RefreshUnitSymbol(t);
  }
}

void CombatDelay() {
  if (g_combatDelay != 0) Presenter().Delay(g_combatDelay);
}

// A dug-in unit shown firing or being fired on gives away its entrenchment; simulation state
// must not depend on what this seat shows, so the force learns it as the all-seeing seat would.
void LearnEntrenchment(const UnitRecord* dugIn, int learner) {
  // Asking first means that an entrenchment the learner owns or already knows does not trigger
  // another reveal.
  if (EntrenchmentUnknownAt(learner, dugIn->position))
    RevealEntrenchmentAt(learner, dugIn->position);
}

// A foot unit this close to a vehicle gets aspect 3 in FireWeapon without regard to the target's
// facing. Both sides of the comparison are squared distances.
bool IsAspectRear(const UnitRecord* f, const UnitRecord* t) {
  return IsFootUnit(f) && (t->classFlags & (CLASS_TRACKED | CLASS_WHEELED)) != 0 &&
         SquaredDistance(f->position, t->position) <= g_sqRange50;
}

// Whether a unit of this seat's force sees the unit (friendly fog of war in team play).
bool SeenBySeatUnit(const UnitRecord* x) {
  if (!ForceIndexValid(g_ownForce)) return false;
  const double reach = static_cast<double>(std::max(g_maxVisualRange, g_maxThermalRange));
  for (UnitRecord* u = g_forces[g_ownForce].units; u != nullptr; u = u->next) {
    // Only units under this seat's own pin count as observers, and a unit cannot vouch for itself.
    if (u == x || !InPlay(u) || u->pin != g_ownPin) continue;
    // The reach test comes first, so line of sight is worked out only for observers near enough to
    // matter.
    if (static_cast<int64_t>(SquaredDistance(u->position, x->position)) > reach) continue;
    if (UnitLineOfSight(u, const_cast<UnitRecord*>(x))) return true;
  }
  return false;
}

// Answers for one end of the shot at a time, so a seat may see the target and not the firer. If
// force 2 fires on force 3 while force 1 watches and only force 2 is under fog, the firer is
// hidden and the target shown.
int ShownToViewer(const UnitRecord* f, const UnitRecord* t, bool firerSide) {
  const UnitRecord* x = firerSide ? f : t;
  const int v = g_ownForce;
  if ((g_gameMode & MODE_TEAMS_NETWORK) == 0) {
    if ((g_gameMode & MODE_HOT_SEAT) != 0 || v == f->force || v == t->force || v == 0) return 1;
    return (g_fogForces & ForceBit(x->force)) == 0 ? 1 : 0;
  }
  // In team play a seat sees both ends of a shot that involves one of its own units, whatever the
  // fog settings.
  if (v == 0 || f->pin == g_ownPin || t->pin == g_ownPin) return 1;
  if (x->force != v && (g_fogForces & ForceBit(x->force)) == 0) return 1;
  // Without friendly fog, a shot that involves any unit of the seat's force is shown; with it, one
  // of the seat's own units must have the queried end in sight.
  if (g_friendlyFog == 0) return f->force == v || t->force == v ? 1 : 0;
  return SeenBySeatUnit(x) ? 1 : 0;
}

}  // namespace

int FiringShownToViewer(const UnitRecord* f, const UnitRecord* t) {
  return ShownToViewer(f, t, true);
}

int TargetShownToViewer(const UnitRecord* f, const UnitRecord* t) {
  return ShownToViewer(f, t, false);
}

// FireWeapon calls this at most once a shot: at launch for a missile that flies, or at resolution
// for an air-defence weapon that does not.
void CountGuidedLaunch(const WeaponRecord* w, UnitRecord* t) {
  if (w != nullptr && t != nullptr && (w->weaponFlags & WEAPON_GUIDED_MISSILE) != 0)
    t->inboundMissiles = static_cast<int16_t>(t->inboundMissiles + 1);
}

void ShowMuzzleFlash(const WeaponRecord*, PackedPoint point, const UnitRecord* t, int sound) {
  Presenter().MuzzleFlash(DirectionSector(ORDER_MOVE, point, t->position), point);
  Presenter().PlaySound(sound);
}

// Needs FLAGS2_VISIBLE, so callers set that flag from the viewer tests before they ask for a
// flash.
void FlashUnit(UnitRecord* u, int ticks) {
  if (!InPlay(u) || (u->flags2 & FLAGS2_VISIBLE) == 0) return;
  Presenter().FlashUnit(u, ticks);
}

void ShowHitMarker(UnitRecord* u) {
  Presenter().ScrollTo(u->position);
  Presenter().HitMarker(u);
  // The marker stays up for at least 25 ticks even with the combat delay off: a delay of 10 gives
  // 25, and 40 gives 40.
  Presenter().Delay(g_combatDelay > 25 ? g_combatDelay : 25);
  Presenter().DrawUnit(u);
}

// Personnel without the visible flag get no effect here, while other types get the burst without
// that check.
void ShowHitEffect(UnitRecord* u) {
  if (IsPersonnelType(u)) {
    if ((u->flags2 & FLAGS2_VISIBLE) != 0) ShowHitMarker(u);
    return;
  }
  ShowBurstAt(u->position, SOUND_SMALL_BURST);
}

// Returns 1 only when a new marker joins the list; in all other cases kind is left unwritten, so
// callers must test the result first.
int AddWreckMarker(UnitRecord* u, int* kind) {
  if (!InPlay(u)) return 0;
  const int wreck = TypeOfUnit(u).wreckKind;
  if (wreck == 0) return 0;
  const TerrainCell* cell = CellAtPoint(u->position);
  if (cell == nullptr) return 0;
  // Water takes a wreck only where the cell also carries a road.
  if (TerrainClassOf(*cell) == TERRAIN_CLASS_WATER && (*cell & CELL_ROAD) == 0) return 0;
  // One walk does two jobs: it rejects a spot within 4 units of an existing wreck, and it ends on
  // the last link, where the new marker is attached.
  WreckMarker** link = &g_wrecks;
  for (; *link != nullptr; link = &(*link)->next)
    if (DistanceUnits((*link)->point, u->position) <= 4) return 0;
  WreckMarker* m = new (std::nothrow) WreckMarker{};
  if (m == nullptr) {
    g_combatPresenter->MemoryErrorAlert();
    return 0;
  }
  m->point = u->position;
  m->wreckKind = static_cast<int16_t>(wreck);
  *link = m;
  if (kind != nullptr) *kind = wreck;
  return 1;
}

void BuildFireReport(char* line, const WeaponRecord* w, const UnitRecord* f, const UnitRecord* t,
                     int r, int aspect) {
  LoadText(line, 1000, f->nameIndex);
  AppendSpace(line);
  AppendTextById(line, 4000, w->nameIndex);
  // A null target ends the line after the weapon's name, which is how a rocket pod salvo is
  // reported.
  if (t == nullptr) return;
  AppendTextById(line, 6000, 66);
  AppendTextById(line, 1000, t->nameIndex);
  // Aspects 1 to 3 pick texts 67 to 69; aspect 0, used for airborne targets, adds nothing.
  if (aspect >= 1 && aspect <= 3) AppendTextById(line, 6000, 66 + aspect);
  AppendTextById(line, 6000, 70);
  // Below 25 metres a fixed text replaces the number.
  if (r < 25) {
    AppendTextById(line, 6000, 73);
  } else {
    AppendNumber(line, r);
    AppendTextById(line, 6000, 71);
  }
}

void ReportFire(const WeaponRecord* w, const UnitRecord* f, const UnitRecord* t, int r,
                int /*chance*/, int aspect) {
  if (w == nullptr || f == nullptr) return;
  char line[kMaxTextLength + 1] = {};
  BuildFireReport(line, w, f, t, r, aspect);
  Presenter().ReportLine(line);
}

// Resolves one shot by element e with slot s. The caller must have set the target's sortDistance
// to the squared distance, which is later turned into metres. The checks at the top return before
// any reload time or mark is written, so a refused shot costs the firer nothing.
void FireWeapon(int adFlag, const WeaponRecord* w, UnitRecord* f, UnitRecord* t, int s, int e) {
  if (w == nullptr || f == nullptr || t == nullptr || s < 0 || s >= WEAPON_SLOTS || e < 0 ||
      e >= MAX_ELEMENTS)
    return;
  ServeCombatEvents();
  // The shot goes ahead when the roll does not exceed the chance: with a chance of 30, a roll of
  // 30 fires and 31 does not.
  if ((w->weaponFlags & WEAPON_AIR_DEFENCE) != 0 && adFlag != 0 && IsHelicopter(t) &&
      AirDefenceFireChance(f, t) < Random(100) + 1)
    return;
  // Snipers branch off before the common marks, because those would set the firer's spotted flag
  // and end its concealment.
  if ((w->weaponFlags & WEAPON_SINGLE_SHOT) != 0) {
    FireSniperWeapon(w, f, t, s, e);
    return;
  }
  if (IsRocketPod(w->id) && !DangerCloseClear(f->force, t->position, g_sqRange200)) return;
  const double d = t->sortDistance;
  f->reloadReadyAt[s][e] = static_cast<int16_t>(g_gameClock + TypeOfUnit(f).reloadSeconds[s]);
  f->firingSignatureTimer = 60;
  // Must run before MarkShotMarks, which sets the spotted flag tested here. An unspotted unit
  // gains concealment only at a point other than its last firing position.
  if ((f->flags1 & FLAGS1_SPOTTED) == 0 && !PointsEqual(f->position, f->firingPosition)) {
    f->flags1 |= FLAGS1_CONCEALED;
    f->firingPosition = f->position;
  }
  if (g_perGamePrefs.firingUnitsAlwaysSpotted != 0) MarkSpottedByForce(f, t->force);
  MarkShotMarks(f, t);
  MarkFiredAndFiredOn(f, t);
  UpdateUnitVisibility(f);

  FirePresenter& show = Presenter();
  const bool shownF = FiringShownToViewer(f, t) != 0;
  if (shownF) {
    f->flags2 |= FLAGS2_VISIBLE;
    show.ScrollTo(f->position);
    if ((f->spottedByMask & ForceBit(t->force)) != 0) {
      show.DrawUnit(f);
      FlashUnit(f, 2);
    }
  }
  const bool shownT = TargetShownToViewer(f, t) != 0;
  if (shownT) t->flags2 |= FLAGS2_VISIBLE;
  if (f->posture > POSTURE_HALTED) LearnEntrenchment(f, t->force);
  ApplySharedMountPauses(f, s, e);

  // A weapon with chemical energy takes this way only against foot units; one without it does so
  // against any target. The return skips the hit, the spending of rounds and the opponent's marks
  // below.
  if (f->artilleryRecord != nullptr && (f->classFlags & CLASS_INDIRECT_FIRE) != 0 &&
      (w->weaponFlags & WEAPON_ARTILLERY_AREA) != 0 && (w->chemicalEnergy == 0 || IsFootUnit(t))) {
    FireAsArtilleryMission(f, t, s, 0);
    return;
  }
  if (f->artilleryRecord == nullptr && IsHelicopter(f) && f->altitude == 0) SetAltitudeState(f, 1);

  const bool missile = w->soundId == MISSILE_SOUND_ID;
  MissileInFlight* m = nullptr;
  if (missile) {
    if (shownF) {
      ShowMuzzleFlash(w, f->position, t, w->soundId);
      show.ShowStatusLine(6001);
    }
    m = AddMissileInFlight(w->index, f, t);
    if (m == nullptr) {
      // Nothing left the launcher: no flight, no effect, no round spent.
      ServeCombatEvents();
      CombatDelay();
      return;
    }
    CountGuidedLaunch(w, t);
    const int flight = MissileFlightTime(f, t, w);
    m->secondsToImpact = static_cast<int16_t>(flight);
    // The timer is only pushed later, so a short flight does not cut off the guiding of a longer
    // one.
    if (w->id != kGuidingNotNeeded && g_gameClock + flight > f->guidingTimer)
      f->guidingTimer = static_cast<int16_t>(g_gameClock + flight);
    // The current step uses up 15 seconds of flight. A flight of 40 leaves 25 and hits later; one
    // of 10 leaves 0 and hits within this call.
    m->secondsToImpact = static_cast<int16_t>(std::max(0, m->secondsToImpact - 15));
    const int reload0 = TypeOfUnit(f).reloadSeconds[0];
    // The launcher is held until impact and then reloads: with 25 seconds left and a reload of 20,
    // it is ready after 45. The weapon that needs no guiding is ready after 20.
    const int ready = w->id == kGuidingNotNeeded ? g_gameClock + reload0
                                                 : g_gameClock + m->secondsToImpact + reload0;
    // Every slot of the element waits, which overrides the shared-mount pauses set above.
    for (int slot = 0; slot < WEAPON_SLOTS; ++slot)
      f->reloadReadyAt[slot][e] = static_cast<int16_t>(ready);
    // With a magazine of 2, the first launch leaves slot 0 on its normal reload; the second adds
    // 60 seconds and starts the count again.
    if (s == 0 && f->magazineFitted != 0 && f->magazineSize[e] != 0) {
      f->magazineReloadAt[e] = static_cast<int16_t>(f->reloadReadyAt[0][e] + 60);
      f->magazineShots[e] = static_cast<uint8_t>(f->magazineShots[e] + 1);
      if (f->magazineShots[e] >= f->magazineSize[e]) {
        f->reloadReadyAt[0][e] = static_cast<int16_t>(f->reloadReadyAt[0][e] + 60);
        f->magazineReloadAt[e] = f->reloadReadyAt[0][e];
        f->magazineShots[e] = 0;
      }
    }
    // The missile stays in flight, so rounds are spent now but no hit is worked out. The firing
    // signature outlasts the flight: 25 seconds left turn 60 into 85.
    if (m->secondsToImpact > 0) {
      if (f->firingSignatureTimer < m->secondsToImpact + 60)
        f->firingSignatureTimer =
            static_cast<int16_t>(f->firingSignatureTimer + m->secondsToImpact);
      ServeCombatEvents();
      OpponentMarks(f, t);
      SpendShotRounds(f, w, s);
      CombatDelay();
      ServeCombatEvents();
      return;
    }
  }

  const bool shown = shownF || shownT;
  if (shownT) {
    show.ScrollTo(t->position);
    show.DrawUnit(t);
  }
  // Both branches below draw the same line again to erase it; an exit added in between would leave
  // it on the map.
  if (shown) show.FireLine(f->position, t->position);
  if (shownT) FlashUnit(t, 2);

  if (IsRocketPod(w->id)) {
    FireRocketPodSalvo(f, t, w);
    if (shown) show.FireLine(f->position, t->position);
  } else {
    int hit, kill, aspect = 0, chance;
    if (IsAirborne(t)) {
      // Airborne targets get separate hit and kill chances; for others one number serves as both.
      chance = AirShotChance(w, f, t, d, &hit, &kill);
    } else {
      hit = HitChance(0, w, f, t, d);
      kill = hit;
      chance = hit;
      // The aspect goes only into the report; HitChance is called without it.
      aspect = IsAspectRear(f, t) ? 3 : TargetAspect(f, t);
      if (IsDugIn(t)) LearnEntrenchment(t, f->force);
    }
    if (shown) ReportFire(w, f, t, static_cast<int>(SquaredToMeters(d)), chance, aspect);
    if (missile) {
      show.PlaySound(SOUND_MISSILE_HIT);
    } else if ((w->weaponFlags & WEAPON_AIR_DEFENCE) != 0) {
      CountGuidedLaunch(w, t);
      // The muzzle flash plays the weapon's sound; a shot this seat does not see is still heard.
      if (shownF)
        ShowMuzzleFlash(w, f->position, t, w->soundId);
      else
        show.PlaySound(w->soundId);
    } else {
      show.PlaySound(w->soundId);
    }
    if (shown) show.FireLine(f->position, t->position);
    ApplyHit(f, t, w, hit, kill, 0);
  }

  // Reached with a missile only when it has hit within this call, so it is taken out of flight
  // here.
  if (m != nullptr) {
    DeactivateMissile(m, 1);
    SweepMissilesInFlight();
  }
  ServeCombatEvents();
  OpponentMarks(f, t);
  SpendShotRounds(f, w, s);
  CombatDelay();
  ServeCombatEvents();
}

// Differs from FireWeapon mainly in concealment: the shot marks the target as usual, but the firer
// becomes spotted only if it was already or has lost its concealment.
void FireSniperWeapon(const WeaponRecord* w, UnitRecord* f, UnitRecord* t, int s, int e) {
  const double d = t->sortDistance;
  f->reloadReadyAt[s][e] = static_cast<int16_t>(g_gameClock + TypeOfUnit(f).reloadSeconds[s]);
  const bool shownF = FiringShownToViewer(f, t) != 0;
  f->firingSignatureTimer = 60;
  if ((f->flags1 & FLAGS1_SPOTTED) == 0 && !PointsEqual(f->position, f->firingPosition)) {
    // A fresh firing point hides the sniper; a move of less than 100 m changes nothing.
    if (f->firingPosition.h == 0 || DistanceMeters(f->position, f->firingPosition) > 99) {
      f->flags1 |= FLAGS1_CONCEALED;
      f->firingPosition = f->position;
    }
  } else if ((f->flags1 & FLAGS1_CONCEALED) == 0) {
    // Reached when the sniper is already spotted or fires again from the same point, in both cases
    // without concealment.
    f->flags1 |= FLAGS1_SPOTTED;
    if (shownF) f->flags2 |= FLAGS2_VISIBLE;
  }
  // The marks of a shot, without the firer's own spotted mark: a concealed sniper stays hidden.
  const uint16_t firerSpotted = f->flags1 & FLAGS1_SPOTTED;
  MarkShotMarks(f, t);
  f->flags1 = static_cast<uint16_t>((f->flags1 & ~FLAGS1_SPOTTED) | firerSpotted);
  MarkFiredAndFiredOn(f, t);
  const bool shownT = TargetShownToViewer(f, t) != 0;
  if (shownT) t->flags2 |= FLAGS2_VISIBLE;
  UpdateUnitVisibility(f);

  FirePresenter& show = Presenter();
  if ((f->flags1 & FLAGS1_SPOTTED) != 0 && shownF) {
    show.ScrollTo(f->position);
    show.DrawUnit(f);
    FlashUnit(f, 2);
  }
  if (shownT) {
    show.ScrollTo(t->position);
    show.DrawUnit(t);
  }
  const bool shown = shownF || shownT;
  // The line would point back to the sniper, so it is left out while the firer is concealed.
  const bool lineShown = shown && (f->flags1 & FLAGS1_CONCEALED) == 0;
  if (lineShown) show.FireLine(f->position, t->position);
  if (shownT) FlashUnit(t, 2);
  const int hit = HitChance(0, w, f, t, d);
  const int aspect = TargetAspect(f, t);
  // Beyond 100 metres slot 1 has to wait as long as slot 0; at closer range it keeps its own ready
  // time.
  if (s == 0 && SquaredToMeters(d) > 100.0) f->reloadReadyAt[1][e] = f->reloadReadyAt[0][e];
  if (shown) ReportFire(w, f, t, static_cast<int>(SquaredToMeters(d)), hit, aspect);
  show.PlaySound(w->soundId);
  if (lineShown) show.FireLine(f->position, t->position);
  ApplyHit(f, t, w, hit, hit, 1);
  ServeCombatEvents();
  // The hit may have taken the target off the map, and such a unit must not be given orders.
  if (InPlay(t)) OpponentMarks(f, t);
  // Stops at zero: one round left and three per shot gives 0, not -2.
  f->ammunition[s] = std::max<int32_t>(0, f->ammunition[s] - w->roundsPerShot);
  CombatDelay();
}

void FireAsArtilleryMission(UnitRecord* f, UnitRecord* t, int /*slot*/, int applyNow) {
  // Area fire on a map point is not used against a UAV or a helicopter in the air.
  if ((t->classFlags & CLASS_UAV) != 0 || (IsHelicopter(t) && t->altitude != 0)) return;
  ArtilleryRecord* record = f->artilleryRecord;
  // An empty tube lays no salvo.
  if (record == nullptr || !BatteryHasRounds(*record)) return;
  // A disabled weapon has a negative index, so the absolute value gives slot entries 42 and -42
  // the same key, 1042.
  const int key = std::abs(f->weaponSlots[0]) + 1000;
  const bool rocketBattery = key == 1042 || key == 1161 || key == 1159 || key == 1160;
  if (!rocketBattery) Presenter().PlaySound(SOUND_DIRECT_ARTILLERY);
  int level = 1;
  // Repeated salvos at one target raise the level by one each time; a new target starts again at
  // 1.
  if (f->target == t) {
    level = record->adjustLevel + 1;
  } else {
    f->target = t;
  }
  StartArtilleryMission(record, ARTY_HE, t->position, g_gameClock);
  record->adjustLevel = static_cast<int16_t>(level);
  FireArtillerySalvo(f->force, record, 0, applyNow, 1);
  EndArtilleryMission(record);
  // Written again after the mission ends, so the next salvo counts on from this level whatever the
  // mission calls left in the record.
  record->adjustLevel = static_cast<int16_t>(level);
  const int wait = key == 1042 || key == 1161 ? 480 : key == 1159 || key == 1160 ? 300 : 30;
  // The wait covers slot 0 of every element, since the battery fires as a whole, and replaces the
  // reload time FireWeapon set.
  for (int e = 0; e < f->elements && e < MAX_ELEMENTS; ++e)
    f->reloadReadyAt[0][e] = static_cast<int16_t>(g_gameClock + wait);
}

void FireRocketPodSalvo(UnitRecord* f, UnitRecord* t, const WeaponRecord* w) {
  // The salvo's record lives only for this call.
  ArtilleryRecord record{};
  record.weaponKey = 1001;
  LoadArtilleryWeaponData(&record, nullptr);
  // The salvo runs with f as the record's unit, so its carry state is saved here and put back
  // afterwards to keep the salvo from changing it.
  const uint16_t carryBefore = f->carryState;
  Presenter().PlaySound(w->soundId);
  ReportFire(w, f, nullptr, 0, 0, 0);
  ShowBurstAt(t->position, SOUND_ROCKET_POD_BURST);
  StartArtilleryMission(&record, ARTY_ICM, t->position, g_gameClock);
  record.unit = f;
  record.aimPoint = t->position;
  ApplySalvoEffects(&record, 0, 0);
  f->carryState = carryBefore;
}

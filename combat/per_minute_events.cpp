/*
 * Runs the recurring events of a combat minute: timed charges, obstacle work, support arrivals,
 * casualty pickup and the forgetting of concealed firing positions. They walk the unit lists of
 * the forces from slot 1 up, and some take units out of play on the way, so the walks restart or
 * leave the purge until the end. Obstacle work is gathered from units whose `workSite` equals the
 * obstacle's location, and finished obstacles pass through state -1 before they are cleared.
 * Random arrivals set flags in `g_supportArrived`, from which the player's alerts are then chosen.
 */
#include "combat/per_minute_events.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "combat/blasts.h"
#include "combat/fire_helpers.h"
#include "combat/fire_presenter.h"
#include "combat/fire_resolution.h"
#include "combat/line_of_sight.h"
#include "combat/unit_losses.h"
#include "combat/visibility.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/map_scale.h"
#include "gamedata/scenario_module.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/unit_life.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"
#include "toolbox/random.h"

// The adders write it only for forces up to `FORCE_RED`, as there are just two rows.
int g_supportArrived[2][3] = {};

namespace {

constexpr int kCasualtyType = 1546;
constexpr int kAlertSound = 26041;

bool Has(uint16_t flags, uint16_t bits) {
  return (flags & bits) != 0;
}

// The most hours a charge's set hour may lie below the clock's and still be today's.
constexpr int kHoursBeforeTomorrow = 12;

// An hour and minute both zero mean that no time is set, which is also how `GoOff` leaves a
// charge.
bool TimerDue(const UnitRecord* u) {
  if (!Has(u->classFlags, CLASS_ITEM) || u->itemArmed != 1) return false;
  if (u->timerHour == 0 && u->timerMinute == 0) return false;
  // A charge set for an hour more than half a day below the clock's is set for after midnight:
  // it waits for the clock to wrap to it. Otherwise hour and minute are compared each on its own,
  // as stored games and replays expect.
  if (g_clockHour - u->timerHour > kHoursBeforeTomorrow) return false;
  // Set for 1:10, a charge waits at 23:50 because 23 - 1 = 22 exceeds 12, waits at 0:50 because
  // hour 1 is still ahead, and goes off at 1:10. Set for 14:30, it is due from 14:30 to 14:59 but
  // not at 15:10, where minute 30 is not reached.
  return u->timerHour <= g_clockHour && u->timerMinute <= g_clockMinute;
}

void GoOff(UnitRecord* item) {
  // Stays null when the item was not carried or its carrier is out of play. The release comes
  // first, so that the charge is drawn and goes off as a unit on its own.
  UnitRecord* carrier = nullptr;
  if (Has(item->carryState, CARRY_CARRIED)) carrier = ReleaseCarriedItem(item);
  FirePresenter& p = Presenter();
  p.InvalidateFrame(item);
  p.ScrollTo(item->position);
  p.DrawUnit(item);
  p.PlaySound(3001);
  FlashUnit(item, 5);
  p.PlaySound(3009);
  p.Delay(20);
  p.PlaySound(3009);
  p.Delay(15);
  int wreckKind = 0;
  if (AddWreckMarker(item, &wreckKind)) p.DrawWreck(wreckKind, item->position);
  // The clock is cleared before the blast, which takes the item out of play.
  item->timerHour = 0;
  item->timerMinute = 0;
  DetonateCharge(item, carrier);
}

bool WorkingOn(const UnitRecord* u, const ObstacleRecord& o) {
  return Has(u->flags3, FLAGS3_WORKING) && PointsEqual(u->workSite, o.location);
}

// Work of a minute: engineers count double, the workers together are capped at the capacity.
int MinuteWork(int engineers, int others, int capacity) {
  // Engineers take the places first and others fill what remains: 6 engineers and 10 others at
  // capacity 8 give 2 * 6 + 2 = 14.
  const int e = std::min(engineers, capacity);
  return 2 * e + std::min(others, capacity - e);
}

// One kind of work advances alone; the other kind's work left follows in proportion.
void AdvanceOneKind(float* left, float* otherLeft, float total, float otherTotal, int work,
                    bool otherPossible) {
  *left -= float(work);
  // Finishing one kind finishes both. Otherwise the other kind keeps the same share: with totals
  // 100 and 40 and 60 left here, it gets 40 * 0.6 + 0.5 = 24.5. The floor of 1 keeps it from
  // reaching zero while this kind is unfinished.
  if (*left <= 0.0f) {
    *left = 0.0f;
    *otherLeft = 0.0f;
  } else if (otherPossible) {
    // A total of zero gives no proportion: the other kind has nothing left then.
    const float share = total != 0.0f ? otherTotal * (*left / total) + 0.5f : 0.0f;
    *otherLeft = std::max(1.0f, share);
  }
}

void WorkObstacle(ObstacleRecord* o) {
  // `e` and `s` count the persons of engineers and other infantry, `d` and `v` the elements of
  // engineer and other vehicles. A pinned unit adds nothing this minute but keeps its work site.
  int e = 0, s = 0, d = 0, v = 0;
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    for (const UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) {
      if (!WorkingOn(u, *o) || u->pinnedTimer != 0) continue;
      const bool engineer = Has(u->classFlags2, CLASS2_CLEARS_MINES);
      if (Has(u->classFlags, CLASS_INFANTRY)) {
        if (o->personsCanWork != 0) (engineer ? e : s) += u->personnel;
      } else if (o->vehiclesCanWork != 0) {
        (engineer ? d : v) += u->elements;
      }
    }
  }
  const int t = MinuteWork(e, s, o->maxTroopWorkers);
  const int w = MinuteWork(d, v, o->maxVehicleWorkers);
  const bool troopPossible = o->personsCanWork != 0;
  const bool vehiclePossible = o->vehiclesCanWork != 0;
  const float a = o->troopWorkNeeded;
  const float b = o->vehicleWorkNeeded;
  // With needs of 200 for troops and 50 for vehicles, troop work 20 and vehicle work 5 take 5 + 20
  // * 0.25 = 10 off the vehicle side and 20 + 5 * 4 = 40 off the troop side: a fifth of each.
  if (troopPossible && vehiclePossible && t != 0 && w != 0) {
    o->vehicleWorkLeft -= float(w);
    o->troopWorkLeft -= float(t);
    // Each kind of work also advances the other, converted by the ratio of the totals.
    if (a != 0.0f) o->vehicleWorkLeft -= float(t) * (b / a);
    if (b != 0.0f) o->troopWorkLeft -= float(w) * (a / b);
  } else if (vehiclePossible && w != 0) {
    AdvanceOneKind(&o->vehicleWorkLeft, &o->troopWorkLeft, b, a, w, troopPossible);
  } else if (troopPossible && t != 0) {
    AdvanceOneKind(&o->troopWorkLeft, &o->vehicleWorkLeft, a, b, t, vehiclePossible);
  }
  // Only a kind that worked this minute can finish the obstacle. State -1 just marks it;
  // `EngineerWork` does the clearing in its second pass.
  if (t != 0 && troopPossible && o->troopWorkLeft <= 0.0f) {
    o->state = -1;
    o->troopWorkLeft = 0.0f;
  }
  if (w != 0 && vehiclePossible && o->vehicleWorkLeft <= 0.0f) {
    o->state = -1;
    o->vehicleWorkLeft = 0.0f;
  }
}

// `range` is a squared distance. The line of sight is tested last, only for hostile units in play
// within it.
bool SeesAnEnemy(const UnitRecord* unit, int64_t range) {
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    if (f == unit->force) continue;
    for (const UnitRecord* o = g_forces[f].units; o != nullptr; o = o->next) {
      if (!InPlay(o) || !Hostile(unit, o)) continue;
      if (int64_t(SquaredDistance(unit->position, o->position)) > range) continue;
      if (UnitLineOfSight(unit, o)) return true;
    }
  }
  return false;
}

// Decides who sees arrival alerts: Blue in solitaire, the seat's own force in a two-player network
// or mail game, nobody in other modes.
bool IsOwnSeatForce(int force) {
  if ((g_gameMode & MODE_SOLITAIRE) != 0) return force == FORCE_BLUE;
  if ((g_gameMode & (MODE_TWO_PLAYER_NETWORK | MODE_PBM)) != 0) return force == g_ownForce;
  return false;
}

// The taker must be idle, within 50 m and have the casualty's force in its `roeMask`. A helicopter
// must also be on the ground and have capacity. Casualties do not pick up one another.
bool TakesCasualty(const UnitRecord* u, const UnitRecord* casualty) {
  if (!InPlay(u) || u->typeId == kCasualtyType) return false;
  if ((u->roeMask & g_forceBits[casualty->force]) == 0 || u->orderCount != 0) return false;
  if (SquaredDistance(u->position, casualty->position) > double(g_sqRange50)) return false;
  if ((TypeOfUnit(u).typeFlags7 & TYPE7_FIRES_OR_OBSERVES) == 0) return false;
  if (Has(u->classFlags, CLASS_HELICOPTER) && (u->capacity <= 0 || u->altitude != 0)) return false;
  return true;
}

}  // namespace

void DetonateTimedCharges() {
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    // A blast may take other units out of the list: the walk starts again after each charge,
    // whose cleared clock keeps it from going off twice.
    for (bool again = true; again;) {
      again = false;
      for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) {
        if (!TimerDue(u)) continue;
        GoOff(u);
        again = true;
        break;
      }
    }
  }
}

UnitRecord* ReleaseCarriedItem(UnitRecord* item) {
  if (item == nullptr) return nullptr;
  UnitRecord* carrier = item->carrier;
  // A carrier out of play counts as none: its load is left alone and the caller gets null.
  if (carrier != nullptr && !InPlay(carrier)) carrier = nullptr;
  if (carrier != nullptr) {
    // The load is lowered first, so that `UpdateCarrierLoadFlags` runs with the item's personnel
    // already off.
    carrier->load = int16_t(carrier->load - item->personnel);
    UnloadPassenger(item, carrier);
    UpdateCarrierLoadFlags(carrier);
  } else {
    // Nobody carries it any more: it is set down on its own.
    item->carryState &= uint16_t(~CARRY_CARRIED);
    item->carrier = nullptr;
  }
  item->orderCount = 0;
  item->posture = POSTURE_HALTED;
  if (carrier != nullptr) item->facing = carrier->facing;
  Presenter().RefreshUnitSymbol(item);
  UpdateUnitVisibility(item);
  if (carrier != nullptr && carrier->load <= 0) carrier->carryState &= uint16_t(~CARRY_CARRYING);
  return carrier;
}

// Works all obstacles before clearing any. Clearing releases every worker at the location, so
// doing it in the first pass would rob a later obstacle at the same point of its work for this
// minute.
void EngineerWork() {
  bool cleared = false;
  for (ObstacleRecord* o = g_obstacles; o != nullptr; o = o->next) {
    if ((o->personsCanWork != 0 || o->vehiclesCanWork != 0) && o->state == 0) WorkObstacle(o);
  }
  for (ObstacleRecord* o = g_obstacles; o != nullptr; o = o->next) {
    if (o->state != -1) continue;
    // Redraw is 0 because the map picture is rebuilt once after the loop, however many obstacles
    // were cleared.
    ClearObstacle(o, 0);
    cleared = true;
  }
  if (cleared) Presenter().RebuildMapPicture();
}

void ClearObstacle(ObstacleRecord* o, int redraw) {
  if (o == nullptr) return;
  // The same value marks a bridged obstacle; the zero work and full crossings set below are what
  // tell the two apart when a bridge is recovered.
  o->state = 1;
  o->troopWorkLeft = 0.0f;
  o->vehicleWorkLeft = 0.0f;
  o->crossingTracked = 100;
  o->crossingWheeled = 100;
  o->crossingInfantry = 100;
  ReleaseObstacleWorkers(o);
  if (redraw != 0) Presenter().RebuildMapPicture();
}

void ReleaseObstacleWorkers(ObstacleRecord* o) {
  if (o == nullptr) return;
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) {
      // Pinned workers are released too, although they did no work while pinned.
      if (!WorkingOn(u, *o)) continue;
      u->flags3 &= uint16_t(~FLAGS3_WORKING);
      u->workSite = PackedPoint{};
    }
  }
}

void ResetConcealedFirePoints(int force) {
  if (force < 1 || force >= FORCE_SLOTS) return;
  // Both limits are squared, so the smaller one can be compared with squared distances directly.
  const int64_t range = std::min<int64_t>(g_sqRange6000, g_maxThermalRange);
  // Units that share a cell test the same sight lines to the enemies around: each is walked once.
  const SightLineMemoScope sightLines;
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
    // A horizontal coordinate of 0 stands for no stored position, so there is nothing to forget.
    if (!InPlay(u) || Has(u->classFlags, CLASS_HELICOPTER) || u->firingPosition.h == 0) continue;
    if (!SeesAnEnemy(u, range)) u->firingPosition = PackedPoint{};
  }
}

// Appends a sortie to the force's list, which then holds the record. Returns null, with no flag
// set, for a force out of range or when memory runs out.
AirSortieRecord* AddRandomAirSortie(int force, int aircraftType, int alertState,
                                    int initialAlertState, int groundAlertMinutes,
                                    int airAlertMinutes, int restrictedAreaCode) {
  if (force < 1 || force >= FORCE_SLOTS) return nullptr;
  AirSortieRecord* s = new (std::nothrow) AirSortieRecord{};
  if (s == nullptr) return nullptr;
  // Must come before the fields are filled in, or it could wipe them.
  ClearAirSortie(s);
  s->next = nullptr;
  s->aircraftType = int16_t(aircraftType);
  s->alertState = int16_t(alertState);
  s->initialAlertState = int16_t(initialAlertState);
  s->groundAlertMinutes = int16_t(groundAlertMinutes);
  s->airAlertMinutes = int16_t(airAlertMinutes);
  s->restrictedAreaCode = int16_t(restrictedAreaCode);
  s->force = uint8_t(force);
  s->pin = uint8_t((g_gameMode & MODE_TWO_PLAYER_NETWORK) != 0 ? force : 0);
  AirSortieRecord** link = &g_forces[force].airSorties;
  while (*link != nullptr) link = &(*link)->next;
  *link = s;
  // The arrival is announced only for a sortie that really joined the list.
  if (force <= FORCE_RED) g_supportArrived[force - 1][0] = 1;
  return s;
}

void AddArtilleryAmmunition(int force) {
  if (force < 1 || force >= FORCE_SLOTS) return;
  for (ArtilleryRecord* a = g_forces[force].artillery; a != nullptr; a = a->next) {
    // Only records with no unit attached are resupplied.
    if (a->unit != nullptr) continue;
    if (a->heCapable() != 0) a->heRounds = int16_t(a->heRounds + 4);
    if (a->smokeCapable() != 0) a->smokeRounds = int16_t(a->smokeRounds + 1);
    if (a->icmCapable() != 0) a->icmRounds = int16_t(a->icmRounds + 2);
  }
  if (force <= FORCE_RED) g_supportArrived[force - 1][2] = 1;
}

void RandomSupportArrivals() {
  // Returns before any draw, so a teams game uses no random numbers here.
  if ((g_gameMode & MODE_TEAMS_NETWORK) != 0) return;
  for (auto& side : g_supportArrived) std::fill(std::begin(side), std::end(side), 0);
  const ForceRecord& blue = g_forces[FORCE_BLUE];
  const ForceRecord& red = g_forces[FORCE_RED];
  struct Chance {
    int16_t chance;
    int force;
    int aircraft;  // 0: ammunition
  };
  const Chance chances[] = {
      {blue.randomSortieChanceA, FORCE_BLUE, 693}, {red.randomSortieChanceA, FORCE_RED, 693},
      {blue.randomSortieChanceB, FORCE_BLUE, 799}, {red.randomSortieChanceB, FORCE_RED, 799},
      {blue.resupplyChance, FORCE_BLUE, 0},        {red.resupplyChance, FORCE_RED, 0},
  };
  // Every draw is made whatever the chances, so the random table stays in step on all seats.
  for (const Chance& c : chances) {
    const int draw = Random(100);
    // The chance is a percentage: at 25, a draw of 24 brings the support and a draw of 25 does
    // not.
    if (c.chance == 0 || draw >= c.chance) continue;
    if (c.aircraft != 0)
      AddRandomAirSortie(c.force, c.aircraft, AIR_ON_AIR_ALERT, AIR_ON_AIR_ALERT, 4, 4, 7);
    else
      AddArtilleryAmmunition(c.force);
  }
  for (int force = FORCE_BLUE; force <= FORCE_RED; ++force) {
    if (!IsOwnSeatForce(force)) continue;
    if (g_supportArrived[force - 1][0] != 0)
      g_combatPresenter->ShowTimedAlert(12027, kAlertSound, 3);
    if (g_supportArrived[force - 1][2] != 0)
      g_combatPresenter->ShowTimedAlert(12029, kAlertSound, 3);
  }
  // Numbers every sortie afresh from 1 in list order, so new arrivals, added at the tail, take the
  // highest numbers.
  for (int force = FORCE_BLUE; force <= FORCE_RED; ++force) {
    int16_t number = 1;
    for (AirSortieRecord* s = g_forces[force].airSorties; s != nullptr; s = s->next)
      s->number = number++;
  }
}

void PickUpCasualties() {
  bool taken = false;
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    for (UnitRecord* c = g_forces[f].units; c != nullptr; c = c->next) {
      if (c->typeId != kCasualtyType || !InPlay(c)) continue;
      bool found = false;
      for (int g = 1; g < FORCE_SLOTS && !found; ++g) {
        // Units of the casualty's own force are passed over.
        if (g == f) continue;
        for (const UnitRecord* u = g_forces[g].units; u != nullptr && !found; u = u->next)
          found = TakesCasualty(u, c);
      }
      if (!found) continue;
      // The loop still reads `c->next` after this call, so the record has to stay linked until
      // `PurgeRemovedUnits` runs below.
      RemoveUnitFromPlay(c, 1);
      taken = true;
    }
  }
  if (!taken) return;
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    if (g_forces[f].unitsRemoved != 0) PurgeRemovedUnits(f);
  }
}

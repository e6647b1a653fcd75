/*
 * Finds target reference points on the map and starts or shifts fire missions and air strikes
 * after range and restricted-area checks. ShiftToTrpAt turns a map point into a target and hands
 * it to StartPlayerFireMission, which ends the battery's running mission on a range or
 * restricted-area refusal. A shift takes its centre from ShiftCentre, is tested by
 * CheckSupportShift and is carried out by ApplySupportShift, which does not test distances again,
 * so the check must come first. Distances are compared as squares.
 */
#include "orders/target_plotting.h"

#include <new>

#include "combat/artillery_missions.h"
#include "gamedata/battery_tube.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/support_records.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"
#include "orders/fire_missions.h"
#include "orders/ordering_force.h"
#include "orders/restricted_areas.h"
#include "orders/support_rules.h"
#include "toolbox/sound_ids.h"

namespace {

constexpr int kTrpMarkerType = 3;
constexpr int kScenarioTrpAccuracy = 5;

// A point exactly at the minimum range passes.
int AboveTubeMinimum(const BatteryTube& tube, const UnitRecord* unit, PackedPoint point) {
  const auto squared = static_cast<std::int64_t>(SquaredDistance(unit->position, point));
  return squared >= tube.minRangeSq ? 1 : 0;
}

// The point (0, 0) stands for no point; this is how a firstTarget not yet filled is recognised.
bool IsSet(PackedPoint p) {
  return p.h != 0 || p.v != 0;
}

void Refuse(const char* text) {
  g_combatPresenter->ShowAlert(1, 1, 0, 0, kSoundRefusal, 0, 0, text);
}

}  // namespace

// The rectangle is given as top, left, bottom, right, so v comes before h. A TRP at h 100, v 50
// gives 43, 93, 58, 115. The extra width on the right is not part of the box TrpAtPoint tests.
ShortRect TrpMarkerArea(const TrpRecord& t) {
  return ShortRect{static_cast<int16_t>(t.point.v - 7), static_cast<int16_t>(t.point.h - 7),
                   static_cast<int16_t>(t.point.v + 8), static_cast<int16_t>(t.point.h + 15)};
}

// Target and adjustment level are copied, so a later shift of the mission leaves the TRP where it
// was registered.
void RegisterTrp(ArtilleryRecord* record, int force) {
  if (record == nullptr) return;
  TrpRecord* trp = new (std::nothrow) TrpRecord{};
  if (trp == nullptr) return;
  trp->point = record->target;
  trp->accuracy = record->adjustLevel;
  trp->offMap = record->unit == nullptr ? 1 : 0;
  trp->pin = g_ownPin;
  trp->force = static_cast<uint8_t>(force);
  // Following the links instead of the nodes lets an empty list take the same path as a filled
  // one. Appending at the tail makes the newest TRP the one TrpAtPoint picks where boxes overlap.
  TrpRecord** link = &g_trps;
  while (*link != nullptr) link = &(*link)->next;
  *link = trp;
  g_combatPresenter->InvalidateMapArea(TrpMarkerArea(*trp));
}

TrpRecord* TrpAtPoint(PackedPoint p, int force) {
  if (force == 0 || force == NO_FORCE) return nullptr;
  TrpRecord* found = nullptr;
  for (TrpRecord* t = g_trps; t != nullptr; t = t->next) {
    if (t->force != force) continue;
    const ShortRect box = {static_cast<int16_t>(t->point.v - 7),
                           static_cast<int16_t>(t->point.h - 7),
                           static_cast<int16_t>(t->point.v + 8),
                           static_cast<int16_t>(t->point.h + 8)};
    if (PointInRect(p, box)) found = t;  // the later of two wins
  }
  return found;
}

// The range test guards the index into g_forces. Unlike TrpAtPoint, the first match in list order
// wins.
UnitRecord* TrpMarkerUnitAt(PackedPoint p, int force) {
  if (force < 1 || force > 8) return nullptr;
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
    if (u->typeId == kTrpMarkerType && u->state != UNIT_AWAITING_SETUP &&
        PointInRect(p, u->symbolRect))
      return u;
  }
  return nullptr;
}

// Without a unit there is no position to measure from, so the point passes.
int AboveMinimumRange(const UnitRecord* unit, PackedPoint point) {
  if (unit == nullptr) return 1;
  return AboveTubeMinimum(TubeOfUnit(*unit), unit, point);
}

int StartPlayerFireMission(int code, PackedPoint target, ArtilleryRecord* record,
                           int firstSalvoKind) {
  // A battery with no rounds takes no mission: nothing changes and nothing is said.
  if (record == nullptr || !BatteryHasRounds(*record)) return 0;
  if (const UnitRecord* unit = record->unit) {
    const BatteryTube tube = TubeOfBattery(*record);
    // From here on a refusal also ends the mission already running; only the return for an empty
    // battery above leaves it alone.
    if (AboveTubeMinimum(tube, unit, target) == 0) {
      EndArtilleryMission(record);
      Refuse("Range to target is below minimum.");
      return 0;
    }
    // A new target is limited by the tube's reach (a shift may be held shorter).
    if (SquaredDistance(unit->position, target) > tube.reachSq) {
      EndArtilleryMission(record);
      Refuse("Out of range.");
      return 0;
    }
  }
  // Reached by off-map batteries too, which skip the range tests above.
  if (CheckRestrictedArea(g_orderingForce, code, target, 1) == 0) {
    EndArtilleryMission(record);
    return 0;
  }
  StartArtilleryMission(record, code, target, 0, firstSalvoKind);
  record->planSlot = -2;  // the computer's fire planner leaves a player's mission alone
  g_combatPresenter->InvalidateMapArea(record->markerRect);
  return 1;
}

// A result of 0 with *found at 1 means the mission was refused; with *found at 0 nothing was hit.
// A registered TRP is tried before a scenario marker at the same point.
int ShiftToTrpAt(int code, PackedPoint point, ArtilleryRecord* record, int* found) {
  *found = 0;
  PackedPoint target;
  int accuracy = 0;
  if (const TrpRecord* trp = TrpAtPoint(point, g_orderingForce)) {
    target = trp->point;
    accuracy = trp->accuracy;
  } else if (const UnitRecord* marker = TrpMarkerUnitAt(point, g_orderingForce)) {
    target = marker->position;
    accuracy = kScenarioTrpAccuracy;
  } else {
    return 0;
  }
  *found = 1;
  // A registered point is fired on sooner than a new target.
  if (StartPlayerFireMission(code, target, record, SALVO_FIRST_ON_TRP) == 0) return 0;
  record->adjustLevel = static_cast<int16_t>(accuracy);
  return 1;
}

// Measuring from the first target stops shifts from adding up: with a 1000 m circle, 800 m and
// then another 800 m the same way counts as 1600 m and is too far.
PackedPoint ShiftCentre(PackedPoint target, PackedPoint firstTarget) {
  return IsSet(firstTarget) ? firstTarget : target;
}

// The minimum-range test runs second and overwrites an out-of-range result. The circle is tested
// only when both pass, and a point exactly on it is accepted. A null record or an off-map battery
// gets the circle test alone.
int CheckSupportShift(const ArtilleryRecord* record, PackedPoint centre,
                      std::int32_t squaredRadius, PackedPoint point) {
  int failure = 0;
  if (record != nullptr && record->unit != nullptr) {
    const UnitRecord* unit = record->unit;
    const BatteryTube tube = TubeOfBattery(*record);
    if (SquaredDistance(unit->position, point) > tube.shiftReachSq) failure = SHIFT_OUT_OF_RANGE;
    if (AboveTubeMinimum(tube, unit, point) == 0) failure = SHIFT_BELOW_MINIMUM;
  }
  if (failure == 0 && SquaredDistance(centre, point) > squaredRadius) failure = SHIFT_TOO_FAR;
  return failure;
}

void ShowShiftFailure(int failure, bool airstrike) {
  switch (failure) {
    case SHIFT_OUT_OF_RANGE:
      Refuse("Out of range.");
      break;
    case SHIFT_TOO_FAR:
      Refuse(airstrike ? "Can not shift airstrike if distance is greater than 1500 meters.  "
                         "Abort mission and mark as new target."
                       : "Can't shift artillery fire if distance is greater than 1000 meters.  "
                         "Cancel mission and mark as new target.");
      break;
    case SHIFT_BELOW_MINIMUM:
      Refuse("Range to target is below minimum.");
      break;
    default:
      break;
  }
}

// The sortie is looked at only when the record is null. Each refusal returns before the first
// write, so target, marker and adjustment level stay as they were.
int ApplySupportShift(ArtilleryRecord* record, AirSortieRecord* sortie, PackedPoint point) {
  if (record != nullptr) {
    // A battery with no rounds is not laid on a new point: its mission stays as it was.
    if (!BatteryHasRounds(*record)) return 0;
    if (CheckRestrictedArea(record->force, record->missionCode, point, 1) == 0) return 0;
    MarkUmpireChange(record);
    // Only the first shift costs accuracy: level 3 drops to 2 and firstTarget is filled, so a
    // second shift finds it set and leaves the level at 2. Level 0 stays 0.
    if (!IsSet(record->firstTarget)) {
      if (record->adjustLevel > 0) --record->adjustLevel;
      record->firstTarget = record->target;
    }
    record->target = point;
    record->aimPoint = point;
    // The old area must be invalidated before markerRect is overwritten, or the marker's former
    // place would not be redrawn.
    g_combatPresenter->InvalidateMapArea(record->markerRect);
    record->markerRect = SupportMarkerRect(point);
    g_combatPresenter->InvalidateMapArea(record->markerRect);
    return 1;
  }
  if (sortie == nullptr) return 0;
  if (CheckRestrictedArea(sortie->force, sortie->restrictedAreaCode, point, 1) == 0) return 0;
  MarkUmpireChange(sortie);
  if (!IsSet(sortie->firstTarget)) sortie->firstTarget = sortie->target;
  sortie->target = point;
  sortie->aim = point;
  g_combatPresenter->InvalidateMapArea(sortie->markerRect);
  sortie->markerRect = SupportMarkerRect(point);
  g_combatPresenter->InvalidateMapArea(sortie->markerRect);
  return 1;
}

/*
 * Reads and edits a unit's order queue and turns the unit's flags and counters into the answers
 * and texts of the orders window. The queue is 1-based: entries 1 to orderCount are live and
 * anything beyond is stale, so walks are bounded by QueueLength. Predictions replay the queue from
 * the unit's present state, and AddWaypointOrders uses one to decide whether a posture entry must
 * precede a move. Emptying the queue goes with a new due time and a visibility update.
 * StepEngagementRange and DragEngagementRange work in metres, but SetRangeOf stores the range as
 * squared map units.
 */
#include "orders/unit_orders.h"

#include <cstdio>
#include <cstring>

#include "combat/bridges.h"
#include "combat/movement.h"
#include "combat/visibility.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/map_scale.h"
#include "gamedata/order_queue.h"
#include "gamedata/unit_life.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"
#include "orders/unit_organisation.h"
#include "reports/unit_type_names.h"
#include "orders/support_rules.h"
#include "setup/seat.h"
#include "toolbox/sound_ids.h"
#include "toolbox/texts.h"

namespace {

constexpr int kTitleLimit = 50;
constexpr int kMineWeapons[] = {162, 163};  // weapon table indexes, as the slots hold them
constexpr int kPistolTypes[] = {1401, 1417, 1432};
constexpr int kInstalledItemDamaged = 7;
constexpr int kRoomForPostureEntry = 17;
constexpr int kSoundDone = kSoundAlert;  // a completed setting

// The cap keeps a walk from reading past orders[MAX_ORDERS] if the count is ever larger.
int QueueLength(const UnitRecord* u) {
  return u->orderCount < MAX_ORDERS ? u->orderCount : MAX_ORDERS;
}

// The item number starts at bit 2 of flags3, so item 7 is stored as 28 and must be shifted down
// before it is compared.
int InstalledItem(const UnitRecord* u) {
  return (u->flags3 & FLAGS3_ATTACHMENT_CLASS) >> 2;
}

// 0 is no item and 7 a damaged one, so neither counts here.
bool HasItemInstalled(const UnitRecord* u) {
  const int item = InstalledItem(u);
  return item >= 1 && item <= 6;
}

bool Dismounted(const UnitRecord* u) {
  return (u->classFlags & CLASS_INFANTRY) != 0;
}

bool IsUav(const UnitRecord* u) {
  return (u->classFlags & CLASS_UAV) != 0;
}

bool DisposesBombs(const UnitRecord* u) {
  return (u->classFlags2 & CLASS2_DISARMS_BOMBS) != 0;
}

bool TypeCanTow(const UnitRecord* u) {
  const UnitTypeRecord* type = UnitTypeOf(u->typeId);
  return type != nullptr && type->canTow != 0;
}

// Dismounted units pass even with a capacity of 0; other units need some capacity.
bool MayCarry(const UnitRecord* u) {
  return u->capacity > 0 || Dismounted(u);
}

bool Carrying(const UnitRecord* u) {
  return (u->carryState & CARRY_CARRYING) != 0;
}

bool Towing(const UnitRecord* u) {
  return (u->carryState & CARRY_TOWING) != 0;
}

struct ChargeState {
  int found = 0, disabled = 0, loaded = 0;
};

ChargeState LineCharge(const UnitRecord* u) {
  ChargeState s;
  FindMineClearingCharge(const_cast<UnitRecord*>(u), nullptr, &s.found, &s.disabled, &s.loaded,
                         nullptr);
  return s;
}

// The count is tested first because ClearAllOrders leaves the old entries in the array; -1 stands
// for an empty queue.
int FirstKind(const UnitRecord* u) {
  return u->orderCount > 0 ? u->orders[1].kind : -1;
}

// Positive metres win over useMaximum. The stored range is the square of whole map units, capped
// by the unit's own ceiling, which is kept in the same form. At 100 m per map unit, 1550 m is cut
// to 15 units and stored as 225. A map scale of 0 gives 0 instead of a division by zero.
void SetRangeOf(UnitRecord* u, int useMaximum, int metres) {
  if (metres > 0) {
    const int units = g_metersPerUnit > 0 ? metres / g_metersPerUnit : 0;
    // Multiplied as doubles, because the square of a large distance could overflow an int.
    const double squared = double(units) * double(units);
    u->engagementRange = squared < u->maxEngagementRange ? squared : u->maxEngagementRange;
  } else if (useMaximum != 0) {
    u->engagementRange = u->maxEngagementRange;
  } else {
    u->engagementRange = 0;
    ClearUnitTargets(u);
  }
}

}  // namespace

// FormatUnitTitle names the last of these by elimination, so a type added here would be titled
// "Demolition Charge" unless that chain is extended too.
bool IsExplosiveItemType(int typeId) {
  return typeId == 1455 || typeId == 1456 || typeId == 1548;
}

bool IsInstallableItemType(int typeId) {
  switch (typeId) {
    case 1256:
    case 1257:
    case 1258:
    case 1277:
    case 1280:
    case 1487:
      return true;
    default:
      return false;
  }
}

bool IsAirUnit(const UnitRecord* unit) {
  return (unit->classFlags & CLASS_AIRCRAFT) != 0;
}

bool IsRotaryOrUav(const UnitRecord* unit) {
  return (unit->classFlags & (CLASS_HELICOPTER | CLASS_UAV)) != 0;
}

bool IsImmobilized(const UnitRecord* unit) {
  return (unit->flags2 & FLAGS2_IMMOBILIZED) != 0;
}

// Replays the queue without changing the unit. A move sets the facing from the leg between the
// previous point and its own, so a turn counts from the facing that the last leg left. A missing
// unit gives facing 0 and posture 0.
QueueEnd PredictQueueEndOf(const UnitRecord* unit) {
  QueueEnd end;
  if (unit == nullptr) return end;
  end.facing = unit->facing;
  end.posture = unit->posture;
  PackedPoint previous = unit->position;
  for (int k = 1; k <= QueueLength(unit); ++k) {
    const OrderEntry& e = unit->orders[k];
    if (IsMoveOrderKind(e.kind)) {
      const PackedPoint p{e.v, e.h};
      end.facing = DirectionSector(e.kind, previous, p);
      previous = p;
    } else if (e.kind == ORDER_TURN_LEFT) {
      // Adding 7 modulo 8 is one step left without going negative: 0 becomes 7, 3 becomes 2.
      end.facing = (end.facing + 7) % 8;
    } else if (e.kind == ORDER_TURN_RIGHT) {
      end.facing = (end.facing + 1) % 8;
    } else if (e.kind == ORDER_POSTURE_MOVING) {
      end.posture = POSTURE_MOVING;
    } else if (e.kind == ORDER_HALT) {
      end.posture = POSTURE_HALTED;
    }
  }
  return end;
}

// Walks backwards, so the first move found is the last one queued; turns or waits behind it do not
// change the point.
PackedPoint LastWaypoint(const UnitRecord* unit) {
  for (int k = QueueLength(unit); k >= 1; --k) {
    const OrderEntry& e = unit->orders[k];
    if (IsMoveOrderKind(e.kind)) return PackedPoint{e.v, e.h};
  }
  return unit->position;
}

int LastMoveMode(const UnitRecord* unit) {
  for (int k = QueueLength(unit); k >= 1; --k)
    if (IsMoveOrderKind(unit->orders[k].kind)) return unit->orders[k].mode;
  return 0;
}

int HasQueuedOrder(int kind, const UnitRecord* unit) {
  for (int k = 1; k <= QueueLength(unit); ++k)
    if (unit->orders[k].kind == kind) return 1;
  return 0;
}

// The first slot holding either mine weapon decides, even when its ammunition is 0; later slots
// are not added.
int MineLoadCount(const UnitRecord* unit) {
  for (int i = 0; i < WEAPON_SLOTS; ++i)
    for (int w : kMineWeapons)
      if (unit->weaponSlots[i] == w) return unit->ammunition[i];
  return 0;
}

int QueuedMinefieldCount(const UnitRecord* unit) {
  int n = 0;
  for (int k = 1; k <= QueueLength(unit); ++k) n += unit->orders[k].kind == ORDER_BUILD_MINEFIELD;
  return n;
}

// For a capacity of 10 the limit is 11.9, so a load of 11 is within it and 12 is above.
bool LoadAboveLimit(const UnitRecord* unit) {
  const double limit = unit->capacity + 0.1 * unit->capacity + 0.9;
  return unit->load > limit;
}

// The buffer must hold at least 256 bytes: the name is written with that bound, and the cut to 50
// characters comes only after everything is appended. Explosive items return early, with neither
// strength, damage marks nor cut.
void FormatUnitTitle(const UnitRecord* unit, char* out, int withName) {
  out[0] = '\0';
  if (withName != 0 && unit->itemName[0] != '\0') {
    // itemName may fill its field without a terminator; the extra zeroed byte ends the copy.
    char name[sizeof unit->itemName + 1] = {};
    std::memcpy(name, unit->itemName, sizeof unit->itemName);
    std::snprintf(out, 256, "[%s] ", name);
  }
  if (IsExplosiveItemType(unit->typeId)) {
    AppendText(out, unit->typeId == 1455   ? "Bomb Portable"
                    : unit->typeId == 1456 ? "Bomb Transportable"
                                           : "Demolition Charge");
    AppendText(out, " - ");
    AppendForceColourName(out, unit->force);
    return;
  }
  AppendUnitTypeName(unit->typeId, 0, out);
  for (int t : kPistolTypes)
    if (unit->typeId == t) AppendText(out, " w Pistol");
  AppendText(out, " (");
  const bool firepower = (unit->flags2 & FLAGS2_WEAPONS_DAMAGED) != 0;
  const bool mobility = IsImmobilized(unit);
  const bool item = InstalledItem(unit) == kInstalledItemDamaged;
  // Damage marks replace the element count: an undamaged unit of 4 ends in "(4)", one with damaged
  // weapons and no mobility in "(FdMd)".
  if (firepower || mobility || item) {
    if (firepower) AppendText(out, "Fd");
    if (mobility) AppendText(out, "Md");
    if (item) AppendText(out, "Bd");
  } else {
    AppendNumber(out, unit->elements);
  }
  AppendText(out, ")");
  if (std::strlen(out) > size_t(kTitleLimit)) out[kTitleLimit] = '\0';
}

int OrdersItemShown(const UnitRecord* u, int id, int breachOrdered) {
  const bool air = IsAirUnit(u);
  const bool aircraftControls = IsRotaryOrUav(u) && !IsImmobilized(u);
  switch (id) {
    case ORDERS_ITEM_MOVING:
    case ORDERS_ITEM_HALT:
      return !air;
    case ORDERS_ITEM_LOAD_ICON:
    case ORDERS_ITEM_UNLOAD_ICON:
      return MayCarry(u);
    case ORDERS_ITEM_SMOKE:
      return u->smokeCharges > 0 && u->smokeCooldown == 0 && !air;
    case ORDERS_ITEM_LAND:
    case ORDERS_ITEM_DESCEND:
    case ORDERS_ITEM_CLIMB:
    case ORDERS_ITEM_ALTITUDE:
      return aircraftControls;
    case ORDERS_ITEM_SOP:
    case ORDERS_ITEM_SUPPLY:
      return !IsUav(u);
    case ORDERS_ITEM_GET_ORDERS:
    case ORDERS_ITEM_ADD_ORDERS:
      return !IsUav(u) && !IsImmobilized(u);
    case ORDERS_ITEM_INDIRECT_FIRE:
      return (u->classFlags & CLASS_INDIRECT_FIRE) != 0;
    // The load icon asks only MayCarry, so it stays when this item disappears above the limit.
    case ORDERS_ITEM_LOAD:
      return MayCarry(u) && !LoadAboveLimit(u);
    case ORDERS_ITEM_UNLOAD:
      return MayCarry(u) && Carrying(u);
    case ORDERS_ITEM_TOW:
      return !air && TypeCanTow(u) && !IsImmobilized(u);
    case ORDERS_ITEM_RELEASE:
      return !air && TypeCanTow(u) && Towing(u);
    case ORDERS_ITEM_SPLIT:
      return u->elements > 1 && MayDivideOrJoin(u);
    case ORDERS_ITEM_JOIN:
      return MayDivideOrJoin(u) && !IsUav(u);
    case ORDERS_ITEM_DEMO:
      return !IsImmobilized(u);
    // Excludes the charge state item: a charge that is found is either ready or has a reason to
    // show. With a line charge order already queued, a ready charge shows neither.
    case ORDERS_ITEM_LINE_CHARGE: {
      const ChargeState c = LineCharge(u);
      return c.found && !c.disabled && c.loaded && !HasQueuedOrder(ORDER_LINE_CHARGE, u);
    }
    case ORDERS_ITEM_CHARGE_STATE: {
      const ChargeState c = LineCharge(u);
      return c.found && (c.disabled || !c.loaded);
    }
    // Each queued minefield is set against one carried load: with 2 loads the item goes after the
    // second build entry.
    case ORDERS_ITEM_BUILD_MINEFIELD:
      return IsMineDispenserType(u->typeId) && QueuedMinefieldCount(u) < MineLoadCount(u);
    // itemValue separates the two bridge items: non-zero offers deploying, 0 offers recovering, so
    // they never show together.
    case ORDERS_ITEM_DEPLOY_BRIDGE:
      return IsBridgeLayerType(u->typeId) && u->itemValue != 0 &&
             !HasQueuedOrder(ORDER_DEPLOY_BRIDGE, u);
    case ORDERS_ITEM_RECOVER_BRIDGE:
      return IsBridgeLayerType(u->typeId) && u->itemValue == 0 &&
             !HasQueuedOrder(ORDER_RECOVER_BRIDGE, u);
    // Bomb disposal units get this row even while WorkStateText returns an empty text; a bridge
    // layer gets it only while a bridge order is first in its queue.
    case ORDERS_ITEM_WORK_STATE:
      if (DisposesBombs(u)) return 1;
      return IsBridgeLayerType(u->typeId) &&
             (FirstKind(u) == ORDER_RECOVER_BRIDGE || FirstKind(u) == ORDER_DEPLOY_BRIDGE);
    // The item goes once a breach was ordered in this window and is still queued, but a unit
    // already working keeps it. A breach queued before the window opened, with breachOrdered 0,
    // does not hide it.
    case ORDERS_ITEM_BREACH: {
      if (!(Dismounted(u) || HasItemInstalled(u)) || DisposesBombs(u)) return 0;
      const bool working = (u->flags3 & FLAGS3_WORKING) != 0;
      return working || !(breachOrdered && HasQueuedOrder(ORDER_BREACH_OBSTACLE, u));
    }
    case ORDERS_ITEM_DISARM:
      return DisposesBombs(u);
    default:
      return 1;
  }
}

// The place in the queue tells the stage: a disarm order in first place is being worked on, one
// further back means the unit is still on its way.
const char* WorkStateText(const UnitRecord* u) {
  if (DisposesBombs(u)) {
    if (FirstKind(u) == ORDER_DISARM_BOMB) return "Working on bomb.";
    return HasQueuedOrder(ORDER_DISARM_BOMB, u) ? "Moving toward bomb." : "";
  }
  if (FirstKind(u) == ORDER_RECOVER_BRIDGE) return "Recovering Bridge.";
  if (FirstKind(u) == ORDER_DEPLOY_BRIDGE) return "Deploying Bridge.";
  return "";
}

// Damage is tested first, so a charge that is both damaged and unloaded reads as damaged.
const char* LineChargeStateText(const UnitRecord* u) {
  const ChargeState c = LineCharge(u);
  if (c.found && c.disabled) return "Line Charge damaged.";
  if (c.found && !c.loaded) return "Line Charge expended.";
  return "";
}

// A halted ground unit with an empty queue gets the posture entry and then the move; at the next
// click the prediction already says moving, so only a move is added. The result is the difference
// in the count, so it covers whatever the two calls really queued.
int AddWaypointOrders(UnitRecord* unit, PackedPoint point, int reverse, int mode) {
  const int before = unit->orderCount;
  if (!IsAirUnit(unit) && PredictQueueEndOf(unit).posture != POSTURE_MOVING &&
      unit->orderCount <= kRoomForPostureEntry)
    AddUnitOrder(unit, ORDER_POSTURE_MOVING, 0, 0, 0);
  AddMoveOrder(1, unit, reverse != 0 ? ORDER_MOVE_REVERSE : ORDER_MOVE, point, mode);
  return unit->orderCount - before;
}

// While entries remain the due time is left alone, since the removed entry was not the first one.
void DeleteLastOrder(UnitRecord* unit) {
  if (unit->orderCount == 0) return;
  unit->orderCount--;
  if (unit->orderCount == 0) {
    unit->nextActionTime = g_gameClock;
    UpdateUnitVisibility(unit);
  }
}

// The old due time belonged to an order that is now gone; setting it to the clock keeps the unit
// from waiting it out.
void ClearAllOrders(UnitRecord* unit) {
  unit->orderCount = 0;
  unit->nextActionTime = g_gameClock;
  UpdateUnitVisibility(unit);
}

// A spotted unit, or one already marked at this point, is left as it is. Otherwise the concealed
// flag and the marked position are set together.
void MarkTakeOffPoint(UnitRecord* unit) {
  if ((unit->flags1 & FLAGS1_SPOTTED) != 0 || PointsEqual(unit->position, unit->firingPosition))
    return;
  unit->flags1 |= FLAGS1_CONCEALED;
  unit->firingPosition = unit->position;
}

// The ground is tested before the queue, so a landing barred by both returns -1. A helicopter at
// medium (2) with orders queued that is told to land returns -2 and ends at 1. SetUnitAltitude
// runs after a refusal too, so callers must read the result to know whether the landing was made.
int ChooseAltitude(UnitRecord* unit, int choice) {
  int result = choice;
  int altitude = unit->altitude;
  if (choice == ALTITUDE_NOE || choice == ALTITUDE_MEDIUM) {
    MarkTakeOffPoint(unit);
    altitude = choice;
  } else if (CannotLandHere(unit, unit->position, 1) != 0) {
    result = -1;
  } else if (unit->orderCount > 0) {
    result = -2;
  } else {
    altitude = ALTITUDE_LANDED;
  }
  // A landing refused leaves a helicopter in the air at nap of the earth, as if that had been
  // chosen, so that the control's next step from there is medium again; one on the ground
  // stays there.
  if (result < 0 && altitude > ALTITUDE_NOE) {
    MarkTakeOffPoint(unit);
    altitude = ALTITUDE_NOE;
  }
  SetUnitAltitude(unit, altitude);
  return result;
}

void ClearUnitTargets(UnitRecord* unit) {
  unit->target = nullptr;
  unit->priorityTarget = nullptr;
  unit->flags2 &= uint16_t(~FLAGS2_PRIORITY_TARGET);
}

// Loads go through SetRangeOf, not through this function: only the carrier's PIN is checked and
// only its marker flashes, while each load is held to its own ceiling. Loads of a load are not
// reached.
void SetUnitEngagementRange(UnitRecord* unit, int useMaximum, int metres) {
  if (unit == nullptr) return;
  if (!SeatCommandsPin(unit->pin)) return;
  SetRangeOf(unit, useMaximum, metres);
  if (unit->state != UNIT_OFF_MAP) g_combatPresenter->FlashUnitMarker(unit);
  if ((unit->carryState & (CARRY_CARRYING | CARRY_TOWING)) == 0) return;
  // Loads are found by their carrier and tower pointers, so the units of every force slot from 1
  // up are searched.
  for (int f = 1; f < FORCE_SLOTS; ++f)
    for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next)
      if (u->carrier == unit || u->tower == unit) SetRangeOf(u, useMaximum, metres);
}

// With metres of 0 or less useMaximum is also 0, so the units that this seat commands get range 0
// and lose their targets.
void SetForceEngagementRange(int force, int metres) {
  if (force < 1 || force >= FORCE_SLOTS) return;
  g_combatPresenter->SetWaitCursor();
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next)
    SetUnitEngagementRange(u, metres > 0, metres);
  g_combatPresenter->SetArrowCursor();
  g_combatPresenter->PlaySound(kSoundDone);
}

// Only a delta beyond 100 either way is added as it is; an arrow's 100 gives just the direction.
// Arrow steps are 50 m below 500 and 100 m above, and they stop at 500 when crossing it: 470 goes
// up to 500, 560 goes down to 500, and 500 goes to 600 or 450.
double StepEngagementRange(double value, int delta, double maximum, int step) {
  if (step != 0) {
    if (delta > 100 || delta < -100) {
      value += delta;
    } else if (delta > 0) {
      if (value < 450)
        value += 50;
      else if (value < 500)
        value = 500;
      else
        value += 100;
    } else {
      if (value > 600)
        value -= 100;
      else if (value > 500)
        value = 500;
      else
        value -= 50;
    }
  }
  if (value <= 0) return 0;
  if (value >= maximum) return maximum;
  if (step != 0) {
    value = double((int(value) + 49) / 50 * 50);
    // Rounded up past the maximum it is the maximum, where the thumb can still be drawn.
    if (value > maximum) value = maximum;
  }
  return value;
}

// The 77 pixels from x 18 to x 95 span the whole range, rounded to the nearest 100 m. With a
// maximum of 3000, x 50 is 32 pixels or about 1247 m, which gives 1200. A value rounded past the
// maximum, such as 1300 for 1270, becomes the maximum.
double DragEngagementRange(int x, double maximum) {
  const double perPixel = maximum / 77.0;
  double value = double(x - 18) * perPixel;
  value = double(int((value + 50) / 100) * 100);
  if (x - 3 < 18 || value < 1) return 0;
  if (x - 3 > 95 || value >= maximum) return double(int(maximum));
  return value;
}

// Only moves add a result, but the other orders lengthen the total: a 40 s leg, a 30 s wait and a
// 50 s leg give 40 and 120. Once a leg fails, that point and all later ones are -1.
std::vector<WaypointTime> EstimateWaypointTimes(const UnitRecord* unit) {
  std::vector<WaypointTime> times;
  if (unit == nullptr || unit->orderCount == 0) return times;
  // The simulation writes to the copy, so the real unit keeps its due time and state; clearing
  // next detaches the copy from the unit list.
  UnitRecord copy = *unit;
  copy.next = nullptr;
  // Must stay a named local: it then lasts through all the simulated legs and ends before the copy
  // does.
  const WeighedAsScope weighedAs(&copy, unit);
  PackedPoint previous = unit->position;
  int total = 0;
  bool valid = true;
  for (int k = 1; k <= QueueLength(unit); ++k) {
    const OrderEntry& e = unit->orders[k];
    if (IsMoveOrderKind(e.kind)) {
      const PackedPoint p{e.v, e.h};
      const int t = SimulateLegTime(&copy, previous, p);
      if (t == -1) valid = false;
      if (valid) total += t;
      times.push_back(WaypointTime{k, p, valid ? total : -1});
      previous = p;
    } else if (e.kind == ORDER_DISARM_BOMB) {
      // Its length is drawn at random when the work starts; drawing it here would change the
      // game's random sequence, so the rest of the route is simply unknown.
      valid = false;
    } else {
      SetActionDuration(&copy, e.kind, e.kind == ORDER_WAIT ? e.v : 0);
      // The copy's new due time less the clock is the length of this one action; the clock itself
      // does not advance during the estimate.
      total += int(copy.nextActionTime - double(g_gameClock));
    }
  }
  return times;
}

// The buffer needs 16 bytes. Minutes are not carried into hours: 3725 gives "62:05".
void FormatWaypointTime(int seconds, char* out) {
  if (seconds < 0)
    std::snprintf(out, 16, "?");
  else
    std::snprintf(out, 16, "%d:%02d", seconds / 60, seconds % 60);
}

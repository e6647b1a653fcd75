// The rules behind the unit orders window: what a unit's queue leads to, which commands the
// window offers a unit, how a map click becomes waypoints, the altitude and take-off mark, the
// engagement range of a unit or a force, and the route time estimate.
#pragma once

#include <cstdint>
#include <vector>

#include "toolbox/geometry.h"

struct UnitRecord;

// Unit types with a part of their own in the orders window.
bool IsExplosiveItemType(int typeId);    // bombs and demolition charges
bool IsInstallableItemType(int typeId);  // items installed on vehicles
constexpr int LOGISTICS_PACKAGE_TYPE = 1491;
// Air units (helicopters and unmanned aerial vehicles) and their altitude controls.
bool IsAirUnit(const UnitRecord* unit);
bool IsRotaryOrUav(const UnitRecord* unit);
bool IsImmobilized(const UnitRecord* unit);

// Facing and posture the unit will have after its whole queue.
struct QueueEnd {
  int facing = 0;
  int posture = 0;
};
QueueEnd PredictQueueEndOf(const UnitRecord* unit);
// The point of the queue's last move entry, else the unit's position.
PackedPoint LastWaypoint(const UnitRecord* unit);
// The mode byte of the queue's last move entry, 0 with none.
int LastMoveMode(const UnitRecord* unit);
// 1 when any queued entry has the kind.
int HasQueuedOrder(int kind, const UnitRecord* unit);
// The mines the unit carries (the ammunition of its first mine weapon), else 0.
int MineLoadCount(const UnitRecord* unit);
int QueuedMinefieldCount(const UnitRecord* unit);
// Over capacity + 10 % + 0.9: no more may board.
bool LoadAboveLimit(const UnitRecord* unit);

// The window title: "[name] " when asked and named, then the item's or type's description and
// the strength or damage marks in round brackets (cut to 50 characters).
void FormatUnitTitle(const UnitRecord* unit, char* out, int withName);

// Items of the orders window whose showing depends on the unit.
enum : int {
  ORDERS_ITEM_DESCEND = 4,
  ORDERS_ITEM_SMOKE = 5,
  ORDERS_ITEM_LOAD_ICON = 6,
  ORDERS_ITEM_UNLOAD_ICON = 7,
  ORDERS_ITEM_PAUSE = 8,
  ORDERS_ITEM_TURN_LEFT = 9,
  ORDERS_ITEM_TURN_RIGHT = 10,
  ORDERS_ITEM_MOVING = 11,
  ORDERS_ITEM_HALT = 12,
  ORDERS_ITEM_COUNT = 13,
  ORDERS_ITEM_UNIT_INFO = 15,
  ORDERS_ITEM_GET_ORDERS = 16,
  ORDERS_ITEM_DEMO = 17,
  ORDERS_ITEM_LOAD = 18,
  ORDERS_ITEM_UNLOAD = 19,
  ORDERS_ITEM_DELETE_LAST = 20,
  ORDERS_ITEM_CLEAR_ALL = 21,
  ORDERS_ITEM_ADD_ORDERS = 23,
  ORDERS_ITEM_SUPPLY = 24,
  ORDERS_ITEM_JOIN = 25,
  ORDERS_ITEM_SPLIT = 26,
  ORDERS_ITEM_SOP = 27,
  ORDERS_ITEM_INDIRECT_FIRE = 29,
  ORDERS_ITEM_RANGE_TRACK = 30,
  ORDERS_ITEM_RANGE_CIRCLES = 32,
  ORDERS_ITEM_RANGE_ZERO = 33,
  ORDERS_ITEM_WEAPON_RANGE = 34,
  ORDERS_ITEM_ROUTE_TIMES = 35,
  ORDERS_ITEM_ARTILLERY_ROW = 39,
  ORDERS_ITEM_NAME_UNIT = 40,
  ORDERS_ITEM_LOS = 41,
  ORDERS_ITEM_LAND = 48,
  ORDERS_ITEM_RANGE_FIELD = 50,
  ORDERS_ITEM_CLIMB = 51,
  ORDERS_ITEM_DIRECTION = 53,
  ORDERS_ITEM_PRIORITY_UNIT = 55,
  ORDERS_ITEM_PRIORITY_TYPE = 56,
  ORDERS_ITEM_PRIORITY_DFTRP = 57,
  ORDERS_ITEM_ALTITUDE = 58,
  ORDERS_ITEM_ALL = 59,
  ORDERS_ITEM_ROE = 201,
  ORDERS_ITEM_BUILD_MINEFIELD = 265,
  ORDERS_ITEM_DEPLOY_BRIDGE = 266,
  ORDERS_ITEM_RECOVER_BRIDGE = 267,
  ORDERS_ITEM_WORK_STATE = 268,
  ORDERS_ITEM_LINE_CHARGE = 269,
  ORDERS_ITEM_CHARGE_STATE = 270,
  ORDERS_ITEM_BREACH = 271,
  ORDERS_ITEM_DISARM = 272,
  ORDERS_ITEM_TOW = 318,
  ORDERS_ITEM_RELEASE = 319,
};
// Whether the window shows the item for the unit when it is built (items with no rule: 1).
// breachOrdered: a breach order was queued in this window.
int OrdersItemShown(const UnitRecord* unit, int id, int breachOrdered);
// The texts of the engineering rows: item 268's text (empty when none), 270's, 271's, 272's.
const char* WorkStateText(const UnitRecord* unit);
const char* LineChargeStateText(const UnitRecord* unit);

// A map click in the orders window: the move (reverse when asked), with a moving-posture entry
// in front for a ground unit not predicted to be moving while the queue holds at most 17
// entries. Returns the number of entries queued.
int AddWaypointOrders(UnitRecord* unit, PackedPoint point, int reverse, int mode);
// Removes the last entry; an emptied queue makes the unit's due time the game clock.
void DeleteLastOrder(UnitRecord* unit);
// Empties the queue; the due time becomes the game clock.
void ClearAllOrders(UnitRecord* unit);

// The take-off mark of ORDER_CLIMB, for an aircraft taking off by the altitude control.
void MarkTakeOffPoint(UnitRecord* unit);
// The altitude chosen by the control (0 landed, 1 nap of the earth, 2 medium): the unit's new
// altitude, or -1 when it may not land here, or -2 when it may not land because orders are
// queued; a refused landing leaves a unit in the air at nap of the earth and a landed one landed.
int ChooseAltitude(UnitRecord* unit, int choice);

// Clears the unit's current target and its target-unit priority with that priority's flag.
void ClearUnitTargets(UnitRecord* unit);
// The unit's ordered engagement range in metres (above 0: at most its ceiling; 0 or less: its
// ceiling with useMaximum, else none and no targets); passed to what it carries or tows.
void SetUnitEngagementRange(UnitRecord* unit, int useMaximum, int metres);
// Every unit of the force at the range (the ceiling when metres > 0 is not given).
void SetForceEngagementRange(int force, int metres);

// The range control's value after a step of the arrows (delta ±100) or a page (±1000), then
// limited to 0..maximum and rounded up to 50 m when stepped.
double StepEngagementRange(double metres, int delta, double maximum, int step);
// The value of the thumb dragged to window x: hundreds of metres; 0 left of the scale,
// the maximum right of it.
double DragEngagementRange(int x, double maximum);

// The route time estimate: per queued entry, the seconds from now when it is reached, or -1
// once unknown; points of move entries.
struct WaypointTime {
  int entry = 0;  // 1-based index in the queue
  PackedPoint point;
  int seconds = -1;  // -1: "?"
};
std::vector<WaypointTime> EstimateWaypointTimes(const UnitRecord* unit);
// "m:ss", or "?" for -1.
void FormatWaypointTime(int seconds, char* out);

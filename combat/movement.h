// Movement over terrain: the steps of move orders at speeds set by the unit type and the
// terrain, bridges, obstacles and minefields on the way, the non-move orders carried out when
// their time has come, and the sight elevation of a unit.
#pragma once

#include "toolbox/geometry.h"

struct UnitRecord;

// Plans the next step of a move order or starts the duration of an action; the step's result
// (1: movement stopped), 0 for actions.
int StepUnitOrder(UnitRecord* unit);
// Plans one step toward the first waypoint and adds its duration; 0 planned, 1 stopped.
int MoveUnitOneStep(UnitRecord* unit);
// Carries out the due step to `nextStepPoint`.
void AdvanceUnit(UnitRecord* unit);
// Carries out the due non-move order and removes it from the queue.
void DoUnitSpecialAction(UnitRecord* unit);
// `nextActionTime` = the game clock + the duration of the order kind.
void SetActionDuration(UnitRecord* unit, int kind, int parameter);
// Sets the unit's `sightElevation`. An aircraft standing landed where it may not land is lifted
// to nap of the earth first, and its visibility ranges are worked out again for the new height.
void UpdateUnitElevation(UnitRecord* unit);
// The one way an aircraft's altitude changes: the new altitude, then the sight elevation it
// gives where the unit stands, then the visibility ranges. The altitude is the caller's to
// choose: a unit forced down stays down even where a landing is not allowed. Shows nothing.
void SetUnitAltitude(UnitRecord* unit, int altitude);
// The point one map unit away in the direction (0 up, clockwise to 7 up-left).
PackedPoint StepPoint(PackedPoint point, int direction);
// 1 when water lies at the point or the given metres away in one of the eight directions.
int IsNearWater(PackedPoint point, int metres);
// Drops the water-bound unit's move orders to points not within 50 m of water.
void DropInlandWaypoints(UnitRecord* unit);

// Why the rules refused a unit's next step and dropped its orders.
enum : int {
  ORDERS_STOPPED_NO_GO = 1,     // ground of a no-go class its kind may not enter: queue dropped
  ORDERS_STOPPED_WATER = 2,     // water with no bridge that holds it: queue dropped
  ORDERS_STOPPED_TERRAIN = 3,   // ground an air-cushion craft may not cross: queue dropped
  ORDERS_STOPPED_OBSTACLE = 4,  // an obstacle it cannot cross ahead: its waypoint dropped
  ORDERS_STOPPED_BLOCKED = 5,   // an obstacle it cannot cross at the step: queue dropped
  ORDERS_STOPPED_BRIDGE = 6,    // a bridge too weak for its weight: queue dropped
};
// The player who orders the unit on this seat is told (through the presenter) that the rules
// dropped its orders and why: never for a copy of a unit driven to time a route, a unit the
// computer plays, another seat's unit in a network game, or, while the forces of a hot-seat or
// mail game share one screen in the combat phase, a unit this seat does not see.
// A stop in a combat phase is also kept, so that the player can still read it when the next
// orders phase begins (a stop told during the phase shows for an instant only).
void TellOrdersStopped(UnitRecord* unit, int reason);
// Forgets the stops kept from an earlier combat phase (at the start of each combat phase).
void ClearKeptOrdersStops();
// Tells the player of the ordering force once, through the presenter, which of its units the
// last combat phase stopped and why; the stops told are forgotten.
void TellKeptOrdersStops();

// How a driven travel copy ended.
enum : int { TRAVEL_ARRIVED = 0, TRAVEL_REFUSED = 1, TRAVEL_CAPPED = 2 };
// Moves a value copy of a unit (never a unit in play) to its planned step: only its position
// becomes `nextStepPoint`; no symbol, sight or other effect.
void TakeTravelStep(UnitRecord* copy);
// Gives the copy exactly one ORDER_MOVE to the point (mode 0), its next-move time = the game
// clock, and drives it step by step until it arrives, a step is refused or it has taken as many
// steps as the map is wide and high. The copy's `nextActionTime` is then the arrival time.
int DriveTravelCopy(UnitRecord* copy, PackedPoint point);
// Seconds a copy of the unit put at A needs to drive to B (truncated, plus one), or -1 when the
// leg cannot be driven. The unit is not changed.
int SimulateLegTime(const UnitRecord* unit, PackedPoint from, PackedPoint to);

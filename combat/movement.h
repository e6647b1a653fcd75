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
// Sets the unit's `sightElevation`.
void UpdateUnitElevation(UnitRecord* unit);
// The point one map unit away in the direction (0 up, clockwise to 7 up-left).
PackedPoint StepPoint(PackedPoint point, int direction);
// 1 when water lies at the point or the given metres away in one of the eight directions.
int IsNearWater(PackedPoint point, int metres);
// Drops the water-bound unit's move orders to points not within 50 m of water.
void DropInlandWaypoints(UnitRecord* unit);

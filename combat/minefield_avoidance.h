// How units react to minefields in their way: skirting the ones their force knows, crossing
// them under a standing procedure, or noticing unknown ones first.
#pragma once

#include "toolbox/geometry.h"

struct UnitRecord;

// The result of a trace that did not close round the minefield.
constexpr int TRACE_NOT_CLOSED = -99;
// Steps a trace may take before it gives up.
constexpr int TRACE_LIMIT = 1000;

// The unit's next step leads into a minefield its force knows of.
void ReactToKnownMinefield(UnitRecord* unit);
// The unit's next step leads into a minefield its force does not know of.
void EnterUnknownMinefield(UnitRecord* unit);
// The unit skirts the known minefield ahead by the shorter way round.
void PlanDetourAroundMinefield(UnitRecord* unit);
// Walks the edge of the known minefield keeping it on the left (side 0) or right (side 1);
// the steps taken, or TRACE_NOT_CLOSED. With addOrders each outer corner becomes a waypoint
// while more than one queue entry is free: the last is the exit point's.
int TraceMinefieldEdge(UnitRecord* unit, int* direction, int addOrders, PackedPoint* exitPoint,
                       int side);
void MinefieldEdgeProbe(int force, int direction, PackedPoint point, int* sideMined,
                        int* aheadMined, PackedPoint* aheadPoint, int side);
// Along the unit's facing: the last point before the known minefield and the first one past
// it. 0 when the line leaves the map first.
int FindMinefieldCrossing(const UnitRecord* unit, PackedPoint* exitPoint, PackedPoint* entryPoint);

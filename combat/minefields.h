// Minefields in play: the records made from the scenario's minefield markers.
#pragma once

#include "toolbox/geometry.h"

struct MinefieldRecord;
struct UnitRecord;

constexpr int MINE_KIND_BURIED = 2;
constexpr int MINE_KIND_SURFACE = 5;
constexpr int MINE_KIND_SCATTERABLE = 7;
constexpr int MINE_GRID_SIZE = 11;

// The distance in metres from which a minefield of the kind at the point can be seen.
int MinefieldVisibility(int kind, PackedPoint location);
// A minefield appended to g_minefields from a marker unit of kind 2, 5 or 7: known to and owned
// by the marker's force, fully laid, armed at once. Null (after the memory alert) when it cannot
// be allocated.
MinefieldRecord* NewMinefieldFromScenario(const UnitRecord* marker);

// Unlinks the minefield from g_minefields and frees it; *minefield becomes null.
void DeleteMinefield(MinefieldRecord** minefield);
// 1 when the point lies in an armed minefield.
int PointInActiveMinefield(PackedPoint point);
// 1 when an active minefield owned by or known to the force covers the point.
int HasKnownMinefieldAt(int force, PackedPoint point);
// The unit standing in a minefield may strike a mine; 1 on a strike.
int MineStrikeCheck(UnitRecord* unit);
// The unit lays a minefield that destroys itself after the minutes given.
void LayMinefield(UnitRecord* unit, int selfDestructMinutes);
// The unit fires a mine-clearing line charge toward the point.
void FireLineCharge(UnitRecord* unit, PackedPoint point);

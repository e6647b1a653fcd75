// Minefields in play: their records, the point queries of movement and fire, mine strikes, what
// each force learns of a field, mine laying and line charges.
#pragma once

#include "toolbox/geometry.h"

struct MinefieldRecord;
struct UnitRecord;

constexpr int MINE_KIND_BURIED = 2;
constexpr int MINE_KIND_SURFACE = 5;
constexpr int MINE_KIND_SCATTERABLE = 7;
constexpr int MINE_GRID_SIZE = 11;
// The installed-item class of a unit whose blade, plough or roller a mine took.
constexpr int ITEM_CLASS_LOST = 7;

// The distance in metres from which a minefield of the kind at the point can be seen.
int MinefieldVisibility(int kind, PackedPoint location);
// A minefield appended to g_minefields from a marker unit of kind 2, 5 or 7: known to and owned
// by the marker's force, fully laid, armed at once, its cells known to nobody. Null (after the
// memory alert) when it cannot be allocated.
MinefieldRecord* NewMinefieldFromScenario(const UnitRecord* marker);
// A minefield from the definition window's fields at the point; null when out of memory.
MinefieldRecord* NewMinefieldFromDefinition(const MinefieldRecord& definition, int drawn,
                                            PackedPoint point);
// A minefield laid in play; armed at once when armingMinutes is 0.
MinefieldRecord* NewMinefieldLaidByUnit(int owner, int kind, PackedPoint point, int knownTo,
                                        int drawn, int armingMinutes, int selfDestructMinutes);

// Unlinks the minefield from g_minefields and frees it; *minefield becomes null. Nothing when
// it is not in the list.
void DeleteMinefield(MinefieldRecord** minefield);
// One minute of every minefield's clocks: a field being laid counts down to armed, an armed
// field with a self-destruct time counts down to its removal; g_minefieldsChanged when either
// happens.
void CountMinefieldTimers();
// The first minefield containing the point and the point's cell in it; null when none.
MinefieldRecord* MinefieldCellAt(PackedPoint point, int* column, int* row);
// 1 when the point lies in an armed minefield.
int PointInActiveMinefield(PackedPoint point);
// 1 when an active minefield owned by or known to the force covers the point.
int HasKnownMinefieldAt(int force, PackedPoint point);
// The force learns the cell and its density falls by base + Random(spread + 1), not below 0.
void UpdateMineCell(MinefieldRecord* field, int column, int row, int force, int base, int spread);
// The strip behind a unit that stepped through mines becomes known to its force.
void MarkMineCellsKnown(UnitRecord* unit, PackedPoint point, int facing);
// The unit standing in a minefield may strike a mine; 1 on a strike.
int MineStrikeCheck(UnitRecord* unit);
// Every other force's minefield at the point becomes known to the unit's force.
void MinefieldDetected(UnitRecord* unit, PackedPoint point);
// The unit lays a minefield that destroys itself after the minutes given.
void LayMinefield(UnitRecord* unit, int selfDestructMinutes);
// The unit fires a mine-clearing line charge toward the point.
void FireLineCharge(UnitRecord* unit, PackedPoint point);

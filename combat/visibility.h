// Visibility of units: the squared ranges at which ordinary and thermal sights see a unit, the
// spotted state re-checked at the start of a phase, the spotting of enemy map objects and the
// dissipation of smoke, and the fog between teammates.
#pragma once

#include "toolbox/geometry.h"

struct UnitRecord;

// Cover class of a terrain cell for the range tables: 0 open, 1 woods, 2 town, 3 woods on
// rough 3-4, 4 rough 1-2, 5 rough 3-4.
int CellCoverClass(int column, int row);

// Recomputes both ranges after a change of position, posture, altitude, smoke or firing.
void UpdateUnitVisibility(UnitRecord* unit);
// The ranges of a reconnaissance or sniper unit.
void ReconVisibility(UnitRecord* unit);
// The normal range of a unit standing in a smoke cell.
void SmokeVisibility(UnitRecord* unit);
// At the start of a combat phase: whether an enemy still sees each unit of the force.
void InitialSpotting(int force);
// After each step's fire segment: enemy map objects spotted; expired smoke may dissipate.
void SpotMapObjects();
// Team network play with friendly fog: only teammates' units this player's units see are shown.
void UpdateTeammateVisibility();
// A shot of the force landed at the point: entrenchments there become known to the force.
void RevealEntrenchmentAt(int force, PackedPoint point);

// Read-outs of map points: the UTM grid reference and the terrain words of a grid cell.
#pragma once
#include "toolbox/geometry.h"

#include "gamedata/utm_text.h"

struct UnitRecord;

// Appends the terrain words of the cell (each after a blank): road, woods and town, the terrain
// class (a bridge over water when one holds the point), and the no-go class. Nothing for a cell
// off the grid. With a unit, water stays water for watercraft and for bridges too weak for it.
void DescribeCellTerrain(PackedPoint point, int column, int row, char* text,
                         const UnitRecord* unit);

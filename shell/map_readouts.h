// Read-outs of map points: the UTM grid reference and the terrain words of a grid cell.
#pragma once
#include "toolbox/geometry.h"

struct UnitRecord;

// The six-character UTM grid reference of a map point (easting then northing, each as two
// digits of kilometres and one of hundreds of metres).
void FormatUtmText(char* out, int h, int v);
// Appends the terrain words of the cell (each after a blank): road, woods and town, the terrain
// class (a bridge over water when one holds the point), and the no-go class. Nothing for a cell
// off the grid. With a unit, water stays water for watercraft and for bridges too weak for it.
void DescribeCellTerrain(PackedPoint point, int column, int row, char* text,
                         const UnitRecord* unit);

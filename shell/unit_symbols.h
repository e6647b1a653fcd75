// Unit symbols on the map: their rectangles, their images and letter feedback.
#pragma once

#include "toolbox/geometry.h"

struct UnitRecord;

// Sets the unit's symbol and frame rectangles for a map point.
void ComputeUnitSymbolRect(UnitRecord* unit, PackedPoint point);
// Sets `symbolSourceCell`, `sizeMarkCode` and `sizeMarkCell`.
void ChooseUnitSymbolImage(UnitRecord* unit);
// Shows a letter on the unit for a number of ticks.
void FlashUnitLetter(char letter, UnitRecord* unit, int ticks);
// Invalidates a rectangle of the map (map coordinates; null = the whole window).
void InvalidateMapRect(const ShortRect* rect);
// Draws the unit's symbol on the map window.
void DrawUnitOnMap(UnitRecord* unit);
// Recomputes the symbol images of every unit of the force.
void UpdateForceSymbols(int force);

// Unit symbols on the map: their rectangles, their images, their composition over the map and
// letter feedback.
#pragma once

#include "toolbox/geometry.h"
#include "toolbox/ui/ports.h"

struct UnitRecord;

// Sets the unit's symbol and frame rectangles for a map point (markers: their sprite's size).
void ComputeUnitSymbolRect(UnitRecord* unit, PackedPoint point);
// Sets `symbolSourceCell`, `sizeMarkCode` and `sizeMarkCell` by size, info mode and style.
void ChooseUnitSymbolImage(UnitRecord* unit);
// The same choice made for the unit's type whatever the map's info mode: what a list of types
// shows for each (the order-of-battle lines, the colour samples).
void ChooseTypeSymbolImage(UnitRecord* unit);
// Places the size-class mark from `sizeMarkCode` relative to the symbol rectangle.
void UpdateOverlayRect(UnitRecord* unit);
// Composes the symbol into the context at the destination: the force-colour patch shaped by the
// mask over what is there, the size-class mark, then the symbol's non-white pixels. Markers are
// plain copies from the sprite sheet.
void DrawUnitSymbol(DeviceContext dc, const UnitRecord* unit, const ShortRect& source,
                    const ShortRect& dest);
// Draws the unit straight into the main window when it is visible and inside the window.
void DrawUnitOnMap(UnitRecord* unit);
// Rectangle and image of every unit of the force.
void UpdateForceSymbols(int force);
// Stores the info mode and re-chooses the image of every unit of forces 1 to 8.
void SetSymbolInfoMode(int mode);
// Shows a letter on the unit for a number of ticks (at least 15).
void FlashUnitLetter(char letter, UnitRecord* unit, int ticks);
// Invalidates (without erasing) or validates a rectangle of the main window given in map
// coordinates; null = the whole window. Nothing without a main window.
void InvalidateMapRect(const ShortRect* rect);
void ValidateMapRect(const ShortRect* rect);

// The program's fire drawing on the main window over the map: the sprite-sheet flashes and
// bursts, the fire line, the hit marker, smoke and blasts. Plain functions, so that a name here
// always means the shell's routine: inside a presenter class a member of the same name would
// hide it. The program's fire presenter (ShellFirePresenter) draws through them.
#pragma once

#include "toolbox/geometry.h"

struct SmokeCloud;
struct UnitRecord;

// The muzzle flash of the direction sector (0 north, clockwise), half a unit symbol of the
// present size from the point, toward the target.
void DrawMuzzleFlash(int sector, PackedPoint point);
// The line-charge rocket of the direction sector, half a unit symbol from the point.
void DrawLineChargeRocket(int sector, PackedPoint point);
void DrawBurstFrame(int large, int frame, PackedPoint point, int dh, int dv);
void DrawSalvoBurstFrame(int smoke, int frame, PackedPoint point);
// An inverting line between two map points: drawn twice it is gone.
void DrawFireLine(PackedPoint from, PackedPoint to);
// The personnel hit marker over the unit, in the window only.
void DrawHitMarker(const UnitRecord* unit);
void DrawSmokeCloudPicture(const SmokeCloud& cloud);
void DrawBlastFlash(PackedPoint centre, int diameter, const ShortRect& rect, int corner,
                    int flashes, int ticks);

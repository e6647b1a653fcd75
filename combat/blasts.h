// Item detonation and blasts: a charge goes off, strikes the units round it by their protection
// and distance, leaves dust and can bring down the bridge it lies on.
#pragma once

#include "toolbox/geometry.h"

struct UnitRecord;

// Where the last blast letter was shown, so that units on one point show one letter per blast.
extern PackedPoint g_lastBlastLetterPoint;

// The whole detonation; `carrier` (or null) is the unit the item rode in, blasted even when it is
// a helicopter in the air.
void DetonateCharge(UnitRecord* item, UnitRecord* carrier);
// The unit disarms the bomb at the point: 99 % it is made safe, 1 % it goes off.
void DisarmBombAt(UnitRecord* unit, PackedPoint point);
void ShowBlastAnimation(UnitRecord* item);
void ApplyBlast(UnitRecord* item, UnitRecord* carrier);
// 1 when the unit was affected.
int BlastEffectOnUnit(UnitRecord* item, UnitRecord* unit);
// The riders of a tank are set down and blasted; 1 when any of them was affected. A rider the
// blast destroyed stays set down for its force's losses.
int BlastOnCarrier(UnitRecord* item, UnitRecord* carrier);
void BlastDestroysBridges(UnitRecord* item);
// The blast's side in map units: twice the item's radius at the map's scale, truncated in single
// precision.
int BlastDiameter(const UnitRecord* item);

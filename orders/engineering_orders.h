// Engineering work in a unit's queue: the targets of line charges, breaching and bridge
// recovery, the sites of bridges, and the approach move in front of site work.
#pragma once

#include "toolbox/geometry.h"

struct UnitRecord;

enum EngineerResult : int {
  ENGINEER_QUEUED = 0,
  ENGINEER_NO_TARGET = 1,
  ENGINEER_TOO_FAR = 2,
  ENGINEER_NO_ROOM = 3,
  ENGINEER_CANNOT_SPAN = 4,
};

// Free entries of the unit's queue.
int FreeOrderEntries(const UnitRecord* unit);
// Entries site work needs: the posture entry (unless the queue ends moving), move, work.
int SiteEntriesNeeded(const UnitRecord* unit);
// The approach move to the site (after a posture entry when the queue does not end moving) and
// the work entry; ENGINEER_NO_ROOM when they do not all fit.
int QueueSiteWork(UnitRecord* unit, int kind, int value, PackedPoint site, int mode);
// A line charge at the minefield or (failing that) the obstacle under the point, which the
// unit's route must end within 150 m of. ENGINEER_TOO_FAR whenever one of them was too far, even
// when the obstacle was then taken, so that the player learns the minefield was out of reach.
int QueueLineCharge(UnitRecord* unit, PackedPoint point);
// Breaching of the obstacle under the point, within 150 m of the route's end.
int QueueBreach(UnitRecord* unit, PackedPoint point);
// The bridge site for a picked point: ENGINEER_CANNOT_SPAN when an obstacle there may not be
// spanned; else the point, snapped to the last spannable obstacle that holds it.
int BridgeSite(PackedPoint picked, PackedPoint* site);
// Recovery of the vehicle-laid bridge under the point, within 200 m of the route's end.
int QueueRecoverBridge(UnitRecord* unit, PackedPoint point);

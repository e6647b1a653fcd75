// The engagement range of a unit that fires with a weapon of a unit riding in it.
#pragma once

struct UnitRecord;

// With `set` the unit's reach becomes the squared range (flags1 0x0400 marks it reduced);
// without it the reach goes back to the unit's own weapons. The current engagement range is
// lowered to the new reach when it lies above it. Aircraft are left alone.
void SetEngagementRange(UnitRecord* unit, double range, int set);

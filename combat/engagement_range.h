// The engagement range a carrier takes from the air-defence team riding in it.
#pragma once

struct UnitRecord;

// With `set`, the unit's engagement range becomes the squared range; without, its weapons' own.
void SetEngagementRange(UnitRecord* unit, double squaredRange, int set);

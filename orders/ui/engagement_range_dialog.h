// Orders > Set Engagement Range: one range for every selected unit, or for a unit picked on the
// map.
#pragma once

struct UnitRecord;

// Results of EngagementRangeDialog.
constexpr int ENGAGEMENT_RANGE_SET = 1;     // OK with metres above 0
constexpr int ENGAGEMENT_RANGE_CANCEL = 2;  // Cancel, a network message or no dialog
constexpr int ENGAGEMENT_RANGE_ZERO = 3;    // "Zero", or OK with 0
constexpr int ENGAGEMENT_RANGE_MAXIMUM = 4;  // "Maximum"
constexpr int MAX_ENGAGEMENT_RANGE_M = 10000;

// Runs the dialog, showing the unit's range (or the first selected unit's of the force when no
// unit is given); sets both out values (0 first) and returns one of the results above.
int EngagementRangeDialog(int force, UnitRecord* unit, int* metres, int* useMaximum);

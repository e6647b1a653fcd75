// Standing-procedure reactions of units.
#pragma once

struct UnitRecord;

// The unit fires its smoke dischargers.
void PopSmoke(UnitRecord* unit);
// Runs the reaction of each unit to the marks the step left on it.
void RunSopReactions();

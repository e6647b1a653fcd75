// The Orders menu's commands on units of the ordering force: duplicates, copy and paste of
// orders and SOPs, and the engagement range.
#pragma once

// Duplicate Units: copies of units of the ordering force.
void DuplicateUnits();
// Copy and paste of orders (what 1) or SOPs (what 2).
void CopyCommand(int force, int what);
void PasteCommand(int force, int what);
void SetEngagementRangeCommand(int force);

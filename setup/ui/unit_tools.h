// The umpire's Delete, Kill, Damage and Repair commands of the Options menu.
#pragma once

// Set while Kill Units runs: units are destroyed as combat would, not deleted.
extern int g_killMode;

// Options items 19 (Delete Units) and 22 (Kill Units, with g_killMode set): the selected units
// of the ordering force, or units picked one by one.
void DeleteUnitsCommand();
void DamageMobilityCommand();
void RepairMobilityCommand();

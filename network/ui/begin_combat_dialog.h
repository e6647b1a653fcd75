// The Begin Combat w Options dialog (BeginCombatOptionsDialog, declared with the network state
// its callers use) and its length box.
#pragma once

struct PortRecord;

// The length box: with popUp a menu of 1 to 5 minutes (no choice changes nothing), else one
// minute more, 1 after 5; the box shows the new length.
void CycleCombatLength(PortRecord* dialog, int popUp, int* minutes);

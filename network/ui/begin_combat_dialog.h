// The Begin Combat w Options dialog and its length box.
#pragma once

struct PortRecord;

// Combat > Begin Combat w Options on the host.
void BeginCombatOptionsDialog(int flag);

// The length box: with popUp a menu of 1 to 5 minutes (no choice changes nothing), else one
// minute more, 1 after 5; the box shows the new length.
void CycleCombatLength(PortRecord* dialog, int popUp, int* minutes);

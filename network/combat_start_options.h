// How the host begins the next combat phase of a network game: the three start modes of Begin
// Combat w Options and the checks before the choice.
#pragma once

constexpr int COMBAT_OPTION_IMMEDIATELY = 201;
constexpr int COMBAT_OPTION_WITHOUT_ORDERS = 202;
constexpr int COMBAT_OPTION_HOST_ONLY = 203;

// Whether the options may be offered now (a host, no combat running elsewhere, and when opened by
// the orders time limit in a teams game, every player in step); shows the refusal when not.
bool CombatOptionsAllowed(int automatic);
// Starts the mode the host chose (201, 202 or 203).
void StartCombatWithOption(int choice);
// The length box's value as the dialog opens: 1..5, anything else taken as 1.
int CombatLengthAtOpening();

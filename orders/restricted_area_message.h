// The message that tells the player which restricted area forbids an action.
#pragma once

struct RestrictedArea;

// Tells the player what the area forbids.
void ShowRestrictedAreaMessage(const RestrictedArea* area);

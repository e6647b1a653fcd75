// The message that tells the player which restricted area forbids an action.
#pragma once

#include <string>

struct RestrictedArea;

// The alert's text: where the area lies (or that it is the whole area) and everything it forbids.
std::string RestrictedAreaMessage(const RestrictedArea& area);
// Tells the player what the area forbids (an alert with the refusal sound).
void ShowRestrictedAreaMessage(const RestrictedArea* area);

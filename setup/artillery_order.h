// The order of a force's artillery records.
#pragma once

// Puts the force's off-map batteries first, each part keeping its former order.
void OrderOffMapArtilleryFirst(int force);

// The modal windows of the orders phase that other windows' clicks are routed to.
#pragma once

#include "toolbox/geometry.h"

struct PortRecord;
struct UnitRecord;

// The open unit orders window, or null.
extern PortRecord* g_ordersWindow;
// The open Artillery Support or Air Support window, or null.
extern PortRecord* g_supportWindow;
// The unit the open unit orders window shows, or null, and the map rectangle framed round it.
extern UnitRecord* g_ordersWindowUnit;
extern ShortRect g_ordersHighlightRect;

// The unit orders window for one unit, run until it closes; the unit is then marked ordered.
void RunUnitOrdersWindow(UnitRecord* unit);

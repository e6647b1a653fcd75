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

// The support window the orders loops open on their next pass (0: none).
constexpr int SUPPORT_WINDOW_ARTILLERY = 1;
constexpr int SUPPORT_WINDOW_AIR = 3;
extern int g_supportWindowRequest;
// The unit whose battery the requested Artillery Support window opens on, or null.
extern UnitRecord* g_artilleryWindowUnit;

// The unit orders window for one unit, run until it closes; the unit is then marked ordered.
void RunUnitOrdersWindow(UnitRecord* unit);

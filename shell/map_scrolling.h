// Scrolling the map view.
#pragma once

#include "toolbox/geometry.h"

// Set while the map scrolls by itself to the unit a combat event concerns.
extern int g_autoScroll;

// Scrolls the view so that the map point is shown.
void ScrollMapToPoint(PackedPoint point);

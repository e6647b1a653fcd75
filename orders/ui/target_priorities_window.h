// The Target Priorities window and the DF TRP circle on the main map.
#pragma once

#include <cstdint>

#include "toolbox/geometry.h"

struct PortRecord;

// Draws the DF TRP circle (red) round the map point into the window; *drawn gets its square.
void DrawTrpCircle(PortRecord* window, PackedPoint point, std::int32_t squaredRadius,
                   ShortRect* drawn);
// Invalidates the circle's square on the main map, so the next repaint removes it.
void InvalidateTrpCircle(PackedPoint point, std::int32_t squaredRadius);
// The list of the 14 target types at the position: the chosen class bit, or 0.
std::uint16_t ChooseTargetType(const PackedPoint* position);
// The knob rectangle of the radius slider for the radius.
void PlaceRadiusKnob(ShortRect* out, double metres);

// The muzzle flashes and bursts of direct fire, drawn into the sprite sheet.
#pragma once
#include "combat/fire_sprite_cells.h"

class Canvas;

void DrawFireCells(Canvas& canvas);

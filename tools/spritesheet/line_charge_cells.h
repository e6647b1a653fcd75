// The line-charge rockets, one per direction sector, drawn into the sprite sheet.
#pragma once
#include "combat/fire_sprite_cells.h"

class Canvas;

void DrawLineChargeCells(Canvas& canvas);

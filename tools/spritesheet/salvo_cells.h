// The salvo bursts of a shell exploding and of a smoke shell bursting, drawn into the sprite
// sheet, each on black so that it is ORed onto the map.
#pragma once
#include "combat/fire_sprite_cells.h"

class Canvas;

void DrawSalvoCells(Canvas& canvas);

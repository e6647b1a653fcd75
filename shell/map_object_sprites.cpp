#include "shell/map_object_sprites.h"

// Not yet built: the map objects' sprite drawing.
void DrawMapObjectSprite(int, PackedPoint) {}

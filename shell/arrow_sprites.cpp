#include "shell/arrow_sprites.h"

ShortRect g_arrowSpriteRects[9];
ShortRect g_arrowMaskRects[9];

// Not yet built
void InitArrowSpriteRects() {}

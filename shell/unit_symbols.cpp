#include "shell/unit_symbols.h"

// Not yet built: the shell's symbol rectangles.
void ComputeUnitSymbolRect(UnitRecord*, PackedPoint) {}

// Not yet built: the shell's symbol images.
void ChooseUnitSymbolImage(UnitRecord*) {}

// Not yet built: the shell's unit letter flash.
void FlashUnitLetter(char, UnitRecord*, int) {}

// Not yet built: the map window.
void InvalidateMapRect(const ShortRect*) {}

// Not yet built: the shell's unit drawing.
void DrawUnitOnMap(UnitRecord*) {}

// Not yet built
void UpdateForceSymbols(int) {}

// The unit symbol sets: size mode, style, the symbol geometry and the three bitmaps behind every
// symbol (the symbol sheet of the current size and style, the one-bit mask, the sprite sheet).
#pragma once

#include "toolbox/geometry.h"
#include "toolbox/ui/ports.h"

constexpr int SYMBOL_SIZE_SMALL = 1;
constexpr int SYMBOL_SIZE_MEDIUM = 2;
constexpr int SYMBOL_SIZE_LARGE = 3;
constexpr int SYMBOL_INFO_POSTURE = 1;
constexpr int SYMBOL_INFO_NATO = 2;
constexpr int SYMBOL_INFO_STATUS = 3;

// Bitmap resources: the symbol sheets by size and style, and the mask.
constexpr int kSymbolSheetSmallId = 15339;
constexpr int kSymbolSheetMediumStyle1Id = 15340;
constexpr int kSymbolSheetMediumId = 15341;
constexpr int kSymbolSheetLargeStyle1Id = 15342;
constexpr int kSymbolSheetLargeId = 15343;
constexpr int kSymbolMaskId = 24963;

// The symbol sheet of the current size and style and the mask; null until loaded.
extern DeviceContext g_symbolSheetDC;
extern DeviceContext g_symbolMaskDC;
// 1 or 0: chooses between the two sheets of sizes 2 and 3 and the type's symbol code.
extern int g_symbolStyle;

// Geometry of the current size mode.
extern int g_symbolWidth;
extern int g_symbolHeight;
extern int g_symbolHalfLeft;
extern int g_symbolHalfUp;
extern int g_symbolHalfRight;
extern int g_symbolHalfDown;
extern int g_symbolColumnPitch;
extern int g_symbolRowPitch;
// The size-class mark cells 1..3 of the sprite sheet (empty at size 1).
extern ShortRect g_sizeMarkCells[3];

// The bitmap resource of the symbol sheet for a size mode (1..3) and style.
int SymbolSheetId(int sizeMode, int style);

// Sets size mode and style (also into the preferences), the geometry, every force's colour and
// mask cells and the size-class marks, then reloads the symbol bitmaps; on success re-chooses
// every unit's image and puts every placed unit's symbol at its position (redrawing when asked).
// A size mode outside 1..3 is played as size 2, info mode 2, style 1. A sheet that cannot be
// loaded while one is already in use keeps the old sheet and every setting; at start-up (no
// sheet yet) the program is asked to quit.
void SetUnitSymbolSet(int sizeMode, int redraw, int style);
// Loads the sprite sheet and mask when missing and the symbol sheet of the current size and
// style anew: 0 ok; 1 after the alert, the sheet in use kept.
int ReloadUnitSymbolBitmaps();
// Frees the symbol sheet and the mask (shutdown and tests).
void FreeUnitSymbolBitmaps();

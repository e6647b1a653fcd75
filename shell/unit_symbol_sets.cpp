/*
 * Switches the unit symbols to another size and style. SetUnitSymbolSet records the current
 * settings, writes the new ones with the geometry from kGeometry, then loads the matching sheet;
 * the loader reads the size and style globals, so they must be set first. Only with the bitmaps in
 * place are unit images and rectangles worked out again, as they depend on cell pitch and symbol
 * size. If loading fails, the recorded settings return, or the program is asked to quit when no
 * sheet was in use.
 */
#include "shell/unit_symbol_sets.h"

#include <algorithm>

#include "gamedata/preferences.h"
#include "gamedata/situation_header.h"
#include "gamedata/units.h"
#include "shell/alerts.h"
#include "gamedata/game_globals.h"
#include "shell/main_window.h"
#include "toolbox/ui/sprite_sheet.h"
#include "shell/stack_expansion.h"
#include "shell/unit_symbols.h"
#include "toolbox/ui/port_drawing.h"

DeviceContext g_symbolSheetDC = nullptr;
DeviceContext g_symbolMaskDC = nullptr;
int g_symbolStyle = 1;

// These starting values match the size 2 row of kGeometry; change them together.
int g_symbolWidth = 15;
int g_symbolHeight = 15;
int g_symbolHalfLeft = 7;
int g_symbolHalfUp = 7;
int g_symbolHalfRight = 8;
int g_symbolHalfDown = 8;
int g_symbolColumnPitch = 16;
int g_symbolRowPitch = 16;
ShortRect g_sizeMarkCells[3];

namespace {

constexpr int kAlertSound = 13071;

// One row per size mode, at index mode - 1. halfLeft + halfRight equals width (7 + 8 = 15 at size
// 2), and pitch is one more than width.
struct SizeGeometry {
  int width, halfLeft, halfRight, pitch;
  int colourCellLeft;  // force 1; each further force one pitch to the right
  ShortRect maskCell;
  ShortRect marks[3];
};

// (top, left, bottom, right) order for ShortRect.
constexpr SizeGeometry kGeometry[3] = {
    {7, 3, 4, 8, 104, {80, 62, 87, 69}, {}},
    {15,
     7,
     8,
     16,
     208,
     {0, 61, 15, 76},
     {{311, 42, 312, 45}, {311, 42, 312, 47}, {311, 41, 313, 42}}},
    {21,
     10,
     11,
     22,
     286,
     {162, 0, 183, 21},
     {{306, 41, 308, 47}, {306, 41, 308, 51}, {306, 39, 310, 41}}},
};

BitmapHandle g_symbolSheetBitmap = nullptr;
BitmapHandle g_symbolMaskBitmap = nullptr;

// Everything SetUnitSymbolSet changes, so that a failed reload can put it back.
struct SymbolSettings {
  int sizeMode, infoMode, style;
  int width, height, halfLeft, halfUp, halfRight, halfDown, columnPitch, rowPitch;
  ShortRect marks[3];
  ShortRect colourCells[FORCE_SLOTS];
  ShortRect maskCells[FORCE_SLOTS];
  std::int16_t prefsStyle, prefsSize;
};

// The initializer follows the member order of SymbolSettings, so a new member must go in at the
// same place in both; the three empty braces are the arrays filled below.
SymbolSettings Keep() {
  SymbolSettings s{g_symbolSizeMode,
                   g_symbolInfoMode,
                   g_symbolStyle,
                   g_symbolWidth,
                   g_symbolHeight,
                   g_symbolHalfLeft,
                   g_symbolHalfUp,
                   g_symbolHalfRight,
                   g_symbolHalfDown,
                   g_symbolColumnPitch,
                   g_symbolRowPitch,
                   {},
                   {},
                   {},
                   g_prefs.symbolStyle,
                   g_prefs.symbolSizeMode};
  std::copy(g_sizeMarkCells, g_sizeMarkCells + 3, s.marks);
  for (int f = 0; f < FORCE_SLOTS; ++f) {
    s.colourCells[f] = g_forces[f].symbolColourCell;
    s.maskCells[f] = g_forces[f].symbolMaskCell;
  }
  return s;
}

// Puts back values only, not bitmaps: a sheet that fails to load never replaced the old one, which
// still fits these settings.
void Restore(const SymbolSettings& s) {
  g_symbolSizeMode = std::int16_t(s.sizeMode);
  g_symbolInfoMode = std::int16_t(s.infoMode);
  g_symbolStyle = s.style;
  g_symbolWidth = s.width;
  g_symbolHeight = s.height;
  g_symbolHalfLeft = s.halfLeft;
  g_symbolHalfUp = s.halfUp;
  g_symbolHalfRight = s.halfRight;
  g_symbolHalfDown = s.halfDown;
  g_symbolColumnPitch = s.columnPitch;
  g_symbolRowPitch = s.rowPitch;
  std::copy(s.marks, s.marks + 3, g_sizeMarkCells);
  for (int f = 0; f < FORCE_SLOTS; ++f) {
    g_forces[f].symbolColourCell = s.colourCells[f];
    g_forces[f].symbolMaskCell = s.maskCells[f];
  }
  g_prefs.symbolStyle = s.prefsStyle;
  g_prefs.symbolSizeMode = s.prefsSize;
}

void ApplyGeometry(int sizeMode) {
  const SizeGeometry& g = kGeometry[sizeMode - 1];
  g_symbolWidth = g_symbolHeight = g.width;
  g_symbolHalfLeft = g_symbolHalfUp = g.halfLeft;
  g_symbolHalfRight = g_symbolHalfDown = g.halfRight;
  g_symbolColumnPitch = g_symbolRowPitch = g.pitch;
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    // Clamped because the preference picks a row of cells. At size 2, force 3 with variant 1 gets
    // left 208 + 2 * 16 = 240 and top 16, so its cell runs to right 255 and bottom 31.
    int variant = std::clamp<int>(g_prefs.colourVariant[f], 0, 2);
    int left = g.colourCellLeft + (f - 1) * g.pitch;
    int top = variant * g.pitch;
    g_forces[f].symbolColourCell = {std::int16_t(top), std::int16_t(left),
                                    std::int16_t(top + g.width), std::int16_t(left + g.width)};
    g_forces[f].symbolMaskCell = g.maskCell;
  }
  std::copy(g.marks, g.marks + 3, g_sizeMarkCells);
}

void FreeSymbolSheet() {
  delete g_symbolSheetDC;
  g_symbolSheetDC = nullptr;
  DeleteGdiObject(g_symbolSheetBitmap);
  g_symbolSheetBitmap = nullptr;
}

int LoadSymbolMask() {
  // The mask bitmap holds the cells of all three sizes, so one load serves every size change.
  if (g_symbolMaskDC) return 0;
  g_symbolMaskBitmap = LoadProgramBitmap(kSymbolMaskId);
  if (!g_symbolMaskBitmap) return 1;
  g_symbolMaskDC = new pf::DrawContext(g_symbolMaskBitmap);
  return 0;
}

}  // namespace

// Small symbols have one sheet for both styles; a mode outside 1 to 3 falls to the medium sheets,
// in line with SetUnitSymbolSet.
int SymbolSheetId(int sizeMode, int style) {
  switch (sizeMode) {
    case SYMBOL_SIZE_SMALL:
      return kSymbolSheetSmallId;
    case SYMBOL_SIZE_LARGE:
      return style == 1 ? kSymbolSheetLargeStyle1Id : kSymbolSheetLargeId;
    default:
      return style == 1 ? kSymbolSheetMediumStyle1Id : kSymbolSheetMediumId;
  }
}

int ReloadUnitSymbolBitmaps() {
  bool ok = LoadSpriteSheet();
  // The new sheet is read before the old one goes, so a failure leaves the sheet in use.
  BitmapHandle sheet =
      ok ? LoadProgramBitmap(SymbolSheetId(g_symbolSizeMode, g_symbolStyle)) : nullptr;
  if (sheet) {
    FreeSymbolSheet();
    g_symbolSheetBitmap = sheet;
    g_symbolSheetDC = new pf::DrawContext(sheet);
  }
  ok = ok && sheet && LoadSymbolMask() == 0;
  if (!ok) {
    ShowAlert(0, 0, 0, 0, kAlertSound, 0, 0, "Unable to load or create unit symbols.");
    return 1;
  }
  if (g_mainWindow) InvalidatePortRect(g_mainWindow, nullptr);
  return 0;
}

void FreeUnitSymbolBitmaps() {
  FreeSymbolSheet();
  delete g_symbolMaskDC;
  g_symbolMaskDC = nullptr;
  DeleteGdiObject(g_symbolMaskBitmap);
  g_symbolMaskBitmap = nullptr;
}

void SetUnitSymbolSet(int sizeMode, int redraw, int style) {
  // Taken before the reload, which can install a sheet and still fail on the mask; asked
  // afterwards, a failed start-up would look like a set already in use.
  const bool inUse = g_symbolSheetDC != nullptr;
  const SymbolSettings kept = Keep();
  if (sizeMode < SYMBOL_SIZE_SMALL || sizeMode > SYMBOL_SIZE_LARGE) {
    // Geometry and sheet agree on the fallback: size 2, type symbols, style 1.
    sizeMode = SYMBOL_SIZE_MEDIUM;
    style = 1;
    g_symbolInfoMode = SYMBOL_INFO_NATO;
  }
  g_symbolSizeMode = std::int16_t(sizeMode);
  g_symbolStyle = style;
  g_prefs.symbolSizeMode = std::int16_t(sizeMode);
  g_prefs.symbolStyle = std::int16_t(style);
  ApplyGeometry(sizeMode);
  if (ReloadUnitSymbolBitmaps() != 0) {
    if (inUse) {
      Restore(kept);  // the game goes on with the symbols it had
    } else {
      RequestQuit();
    }
    return;
  }
  // Needed even when the info mode is unchanged, because source cells computed with the old pitch
  // would point at the wrong places in the new sheet.
  SetSymbolInfoMode(g_symbolInfoMode);
  g_stackExpanded = 1;  // every placed unit's rectangle is recomputed for the new size
  CollapseStackExpansion(redraw);
}

// Unit symbols: image choice by size, info mode and style, size-class marks, the composition over
// the map, sprite placement and the symbol set's loading with its fallbacks.
#include "shell/unit_symbols.h"

#include "gamedata/preferences.h"
#include "map_fixture.h"
#include "shell/map_menu.h"
#include "shell/map_object_sprites.h"
#include "gamedata/map_scale.h"
#include "shell/stack_expansion.h"

namespace {

// The tests share the symbol globals (size, style, info mode, sheet contexts) with the code they
// check. A test changes a global or a field of a unit, has ChooseUnitSymbolImage or
// SetUnitSymbolSet work out the unit's derived fields again, and then reads those fields. A global
// changed for one check is put back where a later check or test would otherwise see it.
class UnitSymbolsTest : public MapFixture {};

// Takes its arguments as top, left, bottom, right, so R(45, 95, 56, 106) starts at h = 95, v = 45.
// The casts are needed because braces refuse to narrow an int to 16 bits.
ShortRect R(int top, int left, int bottom, int right) {
  return {std::int16_t(top), std::int16_t(left), std::int16_t(bottom), std::int16_t(right)};
}

TEST_F(UnitSymbolsTest, ImageByInfoModeStyleFacingAndForce) {
  UnitRecord* u = AddUnit(FORCE_RED, 1001, 100, 100, 3);
  // A reference, so the codes set below land in the type table itself, where the choice of image
  // looks them up for type 1001.
  UnitTypeRecord& type = g_unitTypes[1];
  // A code is column * 1000 + row: 3005 / 1000 gives column 3, and the remainder is row 5.
  type.symbolCodes[0] = 3005;  // style 1: column 3, row 5
  type.symbolCodes[1] = 7011;  // other style: column 7, row 11
  struct Case {
    const char* what;
    int info, style, facing, variant, attachment;
    std::int16_t posture;
    int ordering;
    std::uint16_t flags1;
    int orders;
    int column, row, mark;
  } cases[] = {
      {"posture: moving, facing 5", 1, 1, 5, 0, 0, POSTURE_MOVING, 1, 0, 0, 5, 0, 0},
      {"posture: halted", 1, 1, 2, 0, 0, POSTURE_HALTED, 1, 0, 0, 2, 1, 0},
      {"posture: dug in", 1, 1, 0, 0, 0, POSTURE_DUG_IN, 1, 0, 0, 0, 2, 0},
      {"type, style 1, facing 6: base column", 2, 1, 6, 0, 0, 0, 1, 0, 0, 3, 5, 2},
      {"type, style 1, facing 2: next column", 2, 1, 2, 0, 0, 0, 1, 0, 0, 4, 5, 2},
      {"type, style 1, facing 0 takes the variant", 2, 1, 0, 1, 0, 0, 1, 0, 0, 4, 5, 2},
      {"type, style 1, attachment: next row", 2, 1, 6, 0, 1001, 0, 1, 0, 0, 3, 6, 2},
      {"type, other style ignores facing", 2, 0, 2, 0, 0, 0, 1, 0, 0, 7, 11, 2},
      {"status: another force shows column 8", 3, 1, 0, 0, 0, 0, 1, FLAGS1_CHECKED, 1, 8, 0, 0},
      {"status: own force checked", 3, 1, 0, 0, 0, 0, 2, FLAGS1_CHECKED, 0, 9, 0, 0},
      {"status: own force with orders", 3, 1, 0, 0, 0, 0, 2, 0, 1, 10, 0, 0},
      {"status: own force checked with orders", 3, 1, 0, 0, 0, 0, 2, FLAGS1_CHECKED, 1, 11, 0, 0},
  };
  // Each case sets every input again, so no row depends on the one before it. The unit keeps its 3
  // elements throughout, which is why the type rows all expect mark 2 while posture and status
  // rows expect none.
  for (const Case& c : cases) {
    g_symbolInfoMode = std::int16_t(c.info);
    g_symbolStyle = c.style;
    u->facing = std::uint8_t(c.facing);
    u->symbolFacingVariant = std::uint8_t(c.variant);
    u->attachmentTypeId = std::int16_t(c.attachment);
    u->posture = c.posture;
    g_orderingForce = std::int16_t(c.ordering);
    u->flags1 = c.flags1;
    u->orderCount = std::uint8_t(c.orders);
    ChooseUnitSymbolImage(u);
    // Cells lie 16 pixels apart but are 15 wide and high. Column 3, row 5 is therefore left 48,
    // top 80, right 63, bottom 95.
    EXPECT_TRUE(RectsEqual(u->symbolSourceCell,
                           R(c.row * 16, c.column * 16, c.row * 16 + 15, c.column * 16 + 15)))
        << c.what << ": got (" << u->symbolSourceCell.left << ", " << u->symbolSourceCell.top
        << ")";
    EXPECT_EQ(u->sizeMarkCode, c.mark) << c.what;
  }
  // The umpire sees every force's status.
  g_symbolInfoMode = 3;
  // The unit still carries the last row's state, checked and with one order. Force 1 alone would
  // see column 8 here; the umpire's seat turns that into column 11, left 176. A new last row in
  // the table would change what this check expects.
  g_orderingForce = 1;
  g_umpireSeat = 1;
  ChooseUnitSymbolImage(u);
  EXPECT_EQ(u->symbolSourceCell.left, 11 * 16);
  g_umpireSeat = 0;
  // Size 1: a plain force-colour square whatever the info mode, no mark.
  g_symbolInfoMode = 2;
  g_symbolStyle = 1;
  // Changing the set also refreshes units already on the map, so no call to ChooseUnitSymbolImage
  // is needed before the checks. With info mode 2 and 3 elements a larger size would give mark 2.
  SetUnitSymbolSet(1, 0, 1);
  EXPECT_TRUE(RectsEqual(u->symbolSourceCell, g_forces[FORCE_RED].symbolColourCell));
  EXPECT_EQ(u->sizeMarkCode, 0);
  EXPECT_EQ(u->symbolRect.right - u->symbolRect.left, 7);
}

TEST_F(UnitSymbolsTest, SizeClassMarkByElementsAndPlacementBySize) {
  UnitRecord* u = AddUnit(FORCE_BLUE, 1001, 100, 100);
  struct Case {
    int elements;
    std::uint16_t sizeClass;  // flags2 bits 5-6
    std::uint16_t classFlags;
    int mark;
  } cases[] = {{1, 0, 0, 0},
               {2, 0, 0, 1},
               {3, 0, 0, 2},
               {6, 0, 0, 2},
               {7, 0, 0, 2},
               {7, 0x60, 0, 3},
               {6, 0x60, 0, 2},
               {5, 0x60, CLASS_INDIRECT_FIRE, 3},
               {4, 0x60, CLASS_INDIRECT_FIRE, 2}};
  // The rows stand on both sides of each limit. One element has no mark, two have mark 1, three or
  // more have mark 2. Mark 3 needs both size-class bits and at least 7 elements, or at least 5
  // with indirect fire.
  for (const Case& c : cases) {
    u->elements = std::uint8_t(c.elements);
    u->flags2 = std::uint16_t(FLAGS2_VISIBLE | c.sizeClass);
    u->classFlags = c.classFlags;
    ChooseUnitSymbolImage(u);
    EXPECT_EQ(u->sizeMarkCode, c.mark) << c.elements << " elements, class " << c.sizeClass;
  }
  // Mark 3 at size 2 sits 7..8 right of the symbol's left and 2..4 below its top.
  u->elements = 7;
  u->flags2 = std::uint16_t(FLAGS2_VISIBLE | 0x60);
  u->classFlags = 0;
  ChooseUnitSymbolImage(u);
  const ShortRect& s = u->symbolRect;
  EXPECT_TRUE(RectsEqual(u->sizeMarkRect, R(s.top + 2, s.left + 7, s.top + 4, s.left + 8)));
  // Marks count from 1 and the cells from 0, so mark 3 takes cell 2.
  EXPECT_TRUE(RectsEqual(u->sizeMarkCell, g_sizeMarkCells[2]));
  // Both s and l refer to the same field, which this call rewrites. The size 2 checks must
  // therefore come before it.
  SetUnitSymbolSet(3, 0, 1);
  const ShortRect& l = u->symbolRect;
  EXPECT_EQ(l.right - l.left, 21);
  EXPECT_TRUE(RectsEqual(u->sizeMarkRect, R(l.top + 2, l.left + 9, l.top + 6, l.left + 11)));
}

TEST_F(UnitSymbolsTest, DrawUnitSymbolComposesPatchMarkAndSymbolOverTheMap) {
  // A hand-made 4 x 4 world: the symbol sheet holds the colour cell at (0, 0) and the symbol at
  // (4, 0); the mask is black on its left half only.
  const pf::Pixel red = 0xC00000, ink = 0x0000FF, white = 0xFFFFFF, ground = 0x336633;
  pf::Surface sheet(8, 4, white);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) sheet.At(x, y) = red;
  // Sheet pixel (5, 1) is (1, 1) within the symbol, whose cell starts at x = 4. The rest of that
  // cell stays white and must not cover the patch or the map.
  sheet.At(5, 1) = ink;
  pf::Surface mask(4, 4, white);
  for (int y = 0; y < 4; ++y) mask.At(0, y) = mask.At(1, y) = 0;
  pf::DrawContext sheetDC(&sheet), maskDC(&mask);
  // The globals are to point at contexts on this function's stack, so the kept ones must return
  // before it ends.
  DeviceContext keptSheet = g_symbolSheetDC, keptMask = g_symbolMaskDC;
  g_symbolSheetDC = &sheetDC;
  g_symbolMaskDC = &maskDC;
  UnitRecord u{};
  u.typeId = 1001;
  u.force = FORCE_BLUE;
  g_forces[FORCE_BLUE].symbolColourCell = R(0, 0, 4, 4);
  g_forces[FORCE_BLUE].symbolMaskCell = R(0, 0, 4, 4);
  pf::Surface target(4, 4, ground);
  pf::DrawContext targetDC(&target);
  DrawUnitSymbol(&targetDC, &u, R(0, 4, 4, 8), R(0, 0, 4, 4));
  g_symbolSheetDC = keptSheet;
  g_symbolMaskDC = keptMask;
  EXPECT_EQ(target.At(0, 0), red) << "mask black: the force colour";
  EXPECT_EQ(target.At(3, 3), ground) << "mask white: the map";
  EXPECT_EQ(target.At(1, 1), ink) << "the symbol's drawn pixels over everything";
  EXPECT_EQ(target.At(2, 2), ground);
  // A source cell beyond the sheet draws no symbol, only the patch.
  pf::Surface again(4, 4, ground);
  pf::DrawContext againDC(&again);
  g_symbolSheetDC = &sheetDC;
  g_symbolMaskDC = &maskDC;
  // The sheet is only 8 by 4, so a cell at 400 lies wholly outside it. The patch comes from the
  // force's own cells and is still drawn.
  DrawUnitSymbol(&againDC, &u, R(400, 400, 404, 404), R(0, 0, 4, 4));
  g_symbolSheetDC = keptSheet;
  g_symbolMaskDC = keptMask;
  EXPECT_EQ(again.At(1, 1), red);
  EXPECT_EQ(again.At(3, 3), ground);
}

TEST_F(UnitSymbolsTest, SpriteRectanglesAndCentring) {
  ShortRect r;
  // A PackedPoint gives v first, then h. Kind 5 is 11 wide: 100 - 5 = 95 on the left and 95 + 11 =
  // 106 on the right, with the right edge excluded. Kind 3 is 15 wide and starts at 100 - 7 = 93.
  MarkerSymbolRect(5, PackedPoint{50, 100}, &r);
  EXPECT_TRUE(RectsEqual(r, R(45, 95, 56, 106)));
  MarkerSymbolRect(3, PackedPoint{50, 100}, &r);
  EXPECT_TRUE(RectsEqual(r, R(43, 93, 58, 108)));
  MarkerSpriteRect(99, &r);
  ShortRect flag;
  MarkerSpriteRect(0, &flag);
  EXPECT_TRUE(RectsEqual(r, flag)) << "unknown kinds take kind 0's cell";
  ArtySymbolRectBySize(1, PackedPoint{50, 100}, &r);
  EXPECT_TRUE(RectsEqual(r, R(45, 95, 55, 105)));
  ArtySymbolRectBySize(2, PackedPoint{50, 100}, nullptr);  // nothing to fill
  SetMapScale(10, 10);
  BlastSpriteRect(1, &r, ShortRect{});
  EXPECT_EQ(r.right - r.left, 20);
  EXPECT_EQ(r.bottom - r.top, 20);
  // A 15-wide cell centred on h = 100 covers 93..107 on the map surface.
  pf::FillRect(*g_mapSurfaceDC, {0, 0, 200, 200}, kGround);
  MarkerSpriteRect(3, &r);
  BlitSpriteAt(r, PackedPoint{50, 100}, SPRITE_TO_MAP_SURFACE, pf::RasterOp::kCopy, nullptr, 0, 0);
  // Surface takes x before y, the reverse of the point above. Columns 92 and 108 are the first
  // ones outside the sprite, so a shift of one pixel either way fails.
  EXPECT_EQ(Surface(92, 50), Colour(kGround));
  EXPECT_NE(Surface(93, 50), Colour(kGround));
  EXPECT_NE(Surface(107, 50), Colour(kGround));
  EXPECT_EQ(Surface(108, 50), Colour(kGround));
}

TEST_F(UnitSymbolsTest, ColourKeyedSpritesLeaveTheKeyTransparent) {
  pf::FillRect(*g_mapSurfaceDC, {0, 0, 300, 300}, kGround);
  ShortRect cell;
  BlastSpriteRect(0, &cell, R(0, 0, 40, 40));
  BlitSpriteAt(cell, PackedPoint{100, 100}, SPRITE_TO_MAP_SURFACE, pf::RasterOp::kOr, nullptr, 0,
               0);
  int kept = 0, painted = 0;
  // Each of the 38 * 38 = 1444 pixels counts as either kept or painted. No kept pixel would mean a
  // solid block, and no painted one that nothing was drawn.
  for (int y = 81; y < 119; ++y) {
    for (int x = 81; x < 119; ++x) {
      pf::ColorRef c = Surface(x, y);
      EXPECT_NE(c, Colour(pf::kSpriteKeyColor));
      (c == Colour(kGround) ? kept : painted)++;
    }
  }
  EXPECT_GT(kept, 0) << "the map shows between the puffs";
  EXPECT_GT(painted, 0);
}

TEST_F(UnitSymbolsTest, SizeOutsideOneToThreePlaysAsMediumTypeSymbols) {
  // Starts from a mode other than the expected 2, so the check shows that the call changed it.
  g_symbolInfoMode = 1;
  SetUnitSymbolSet(4, 0, 0);
  EXPECT_EQ(g_symbolSizeMode, 2);
  EXPECT_EQ(g_symbolStyle, 1);
  EXPECT_EQ(g_symbolInfoMode, 2);
  EXPECT_EQ(g_symbolWidth, 15);
  UnitRecord* u = AddUnit(FORCE_BLUE, 1001, 100, 100);
  EXPECT_EQ(u->symbolRect.right - u->symbolRect.left, 15);
}

TEST_F(UnitSymbolsTest, FailedReloadDuringAGameKeepsTheOldSheetAndSettings) {
  AnswerAlertsWithReturn();  // the reports of missing or bad files are alerts
  UnitRecord* u = AddUnit(FORCE_BLUE, 1001, 100, 100);
  DeviceContext sheet = g_symbolSheetDC;
  const ShortRect rect = u->symbolRect;
  // Must follow AddUnit and the copies above, which record the state of a working symbol set.
  CloseProgramModule();  // no bitmap can be read now
  SetUnitSymbolSet(3, 0, 0);
  EXPECT_EQ(g_quitRequested, 0);
  EXPECT_EQ(g_symbolSheetDC, sheet);
  EXPECT_EQ(g_symbolSizeMode, 2);
  EXPECT_EQ(g_symbolStyle, 1);
  EXPECT_EQ(g_symbolWidth, 15);
  // The preference has to agree with the size in use, not with the size 3 that failed to load.
  EXPECT_EQ(g_prefs.symbolSizeMode, 2);
  EXPECT_TRUE(RectsEqual(u->symbolRect, rect));
  // F2 with no sheet to load keeps the size the symbols have.
  CycleSymbolSize();
  EXPECT_EQ(g_quitRequested, 0);
  EXPECT_EQ(g_symbolSizeMode, 2);
  EXPECT_EQ(g_prefs.symbolSizeMode, 2);
  EXPECT_EQ(g_symbolWidth, 15);
  EXPECT_TRUE(RectsEqual(u->symbolRect, rect));
  // At start-up there is no sheet to keep: the program is asked to quit.
  FreeUnitSymbolBitmaps();
  SetUnitSymbolSet(2, 0, 1);
  EXPECT_EQ(g_quitRequested, 1);
  g_quitRequested = 0;
  std::string error;
  // The module is opened again for whatever runs afterwards. Being the last step, the assertion
  // can stop the test without skipping any clean-up.
  ASSERT_TRUE(OpenProgramModule(&error, KORVAN_PROGRAM_MODULE)) << error;
}

}  // namespace

// A headless main window over a small map for the map drawing tests: the program's resources and
// tables, a map surface of one plain colour, the symbols at medium size and a view of its top
// left; units made here are freed by the scenario fixture.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "gamedata/ui/map_surface.h"
#include "gamedata/reference_fixups.h"
#include "gamedata/saved_games.h"
#include "gamedata/scenario_fixture.h"
#include "orders/ordering_force.h"
#include "platform/ui/draw.h"
#include "platform/ui/headless.h"
#include "platform/ui/png.h"
#include "platform/ui/window.h"
#include "setup/seat.h"
#include "shell/main_window.h"
#include "shell/map_window.h"
#include "toolbox/ui/sprite_sheet.h"
#include "shell/startup.h"
#include "shell/unit_symbol_sets.h"
#include "shell/unit_symbols.h"
#include "toolbox/colors.h"
#include "toolbox/ui/ports.h"

class MapFixture : public ScenarioFixture {
 protected:
  static constexpr pf::ColorRef kGround = pf::MakeColorRef(200, 220, 180);

  void SetUp() override {
    pf::SetBackend(nullptr);
    pf::Headless().Reset();
    pf::ResetWindowSystem();
    ScenarioFixture::SetUp();
    pf::WindowClass cls;
    cls.name = kMainWindowClass;
    cls.procedure = &pf::DefWindowProc;
    ASSERT_TRUE(pf::RegisterWindowClass(cls));
    g_screenRect = {0, 0, 768, 1024};
    g_mainWindow = NewProgramWindow(kMainWindowClass, nullptr, ShortRect{0, 0, 300, 400}, "Map", 1,
                                    STYLE_ID_OVERLAPPED, nullptr);
    ASSERT_NE(g_mainWindow, nullptr);
    g_mainWindowDC = g_mainWindow->dc;
    SetView(0, 0);
    g_mapRect = {0, 0, 600, 800};
    g_mapInnerRect = {10, 10, 590, 790};
    ASSERT_EQ(NewMapSurface(), 0);
    pf::FillRect(*g_mapSurfaceDC, {0, 0, 800, 600}, kGround);
    g_mapLoaded = 1;
    g_mapBlanked = 0;
    g_refState = REFS_POINTERS;
    g_orderingForce = FORCE_BLUE;
    g_umpireSeat = 0;
    g_plotUnitNames = 0;
    g_frameOwnUnits = 0;
    g_highlightUnit = nullptr;
    g_symbolInfoMode = 2;
    SetUnitSymbolSet(2, 0, 1);
    ASSERT_EQ(g_quitRequested, 0);
  }

  void TearDown() override {
    DisposeMapSurface();
    FreeUnitSymbolBitmaps();
    FreeSpriteSheet();
    DisposeProgramWindow(g_mainWindow);
    g_mainWindow = nullptr;
    g_mainWindowDC = nullptr;
    g_currentPort = nullptr;
    g_mapLoaded = 0;
    g_mapBlanked = 1;
    ScenarioFixture::TearDown();
    pf::ResetWindowSystem();
    pf::Headless().Reset();
  }

  // The view (and the window's logical origin) at a map point.
  static void SetView(int left, int top) {
    g_viewRect = {std::int16_t(top), std::int16_t(left), std::int16_t(top + 300),
                  std::int16_t(left + 400)};
    // Scrolled as the program scrolls: the origin and the port rectangle move together.
    PortRecord* saved = SetCurrentPort(g_mainWindow);
    SetPortOrigin(left, top);
    SetCurrentPort(saved);
  }

  // A placed, visible unit of the type at the point, appended to its force.
  static UnitRecord* AddUnit(int force, int typeId, int h, int v, int elements = 1) {
    auto* u = new UnitRecord{};
    u->typeId = std::int16_t(typeId);
    u->typeIndex = std::int16_t(typeId > 1000 ? typeId - 1000 : 0);
    u->force = std::uint8_t(force);
    u->pin = std::uint8_t(force * 10);
    u->state = UNIT_ON_MAP;
    u->elements = std::uint8_t(elements);
    u->position = {std::int16_t(v), std::int16_t(h)};
    u->flags2 = FLAGS2_VISIBLE;
    if (const UnitTypeRecord* type = UnitTypeOf(typeId)) u->nameIndex = type->nameIndex;
    ComputeUnitSymbolRect(u, u->position);
    ChooseUnitSymbolImage(u);
    UnitRecord** tail = &g_forces[force].units;
    while (*tail) tail = &(*tail)->next;
    *tail = u;
    return u;
  }

  static pf::ColorRef Window(int x, int y) {
    return pf::GetPixelAt(*g_mainWindowDC, x, y) & 0xFFFFFF;
  }
  static pf::ColorRef Surface(int x, int y) {
    return pf::GetPixelAt(*g_mapSurfaceDC, x, y) & 0xFFFFFF;
  }
  static pf::ColorRef Colour(pf::ColorRef c) { return c & 0xFFFFFF; }
  // The force colour at medium size, read from the symbol sheet.
  static pf::ColorRef ForceColour(int force) {
    const ShortRect& c = g_forces[force].symbolColourCell;
    return pf::GetPixelAt(*g_symbolSheetDC, c.left + 7, c.top + 7) & 0xFFFFFF;
  }
  // Pixels of the window rectangle (map coordinates) that differ from the colour.
  static int CountNot(const ShortRect& r, pf::ColorRef colour) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += Window(x, y) != Colour(colour);
    return n;
  }
  static void SavePng(const pf::Surface& s, const std::string& name) {
    std::string why;
    EXPECT_TRUE(pf::WritePng(s, std::string(KORVAN_ARTIFACTS_DIR) + "/" + name, &why)) << why;
  }
};

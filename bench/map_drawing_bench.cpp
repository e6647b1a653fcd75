// The map window's two costs: a full composite redraw of a 1024 x 768 view with 400 units, and
// rebuilding the map surface of the sample map (its picture read and copied, works and smoke).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "gamedata/ui/map_surface.h"
#include "gamedata/reference_fixups.h"
#include "gamedata/situation_header.h"
#include "gamedata/terrain_map.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"
#include "platform/files.h"
#include "platform/ui/headless.h"
#include "platform/ui/window.h"
#include "shell/main_window.h"
#include "shell/map_window.h"
#include "shell/unit_symbol_sets.h"
#include "shell/unit_symbols.h"
#include "toolbox/resources.h"

namespace {

namespace fs = std::filesystem;

constexpr int kUnits = 400;

// Does its work once for both benchmarks: ready is set before the first step, so a failed attempt
// is not repeated and later calls return the same false. ok turns true only after the last step.
bool SetUpMap() {
  static bool ready = false;
  static bool ok = false;
  if (ready) return ok;
  ready = true;
  pf::SetBackend(nullptr);
  pf::Headless().Reset();
  pf::ResetWindowSystem();
  std::string error;
  if (!OpenProgramModule(&error, KORVAN_PROGRAM_MODULE)) return false;
  LoadUnitTypes();
  ResetForces();
  pf::WindowClass cls;
  cls.name = kMainWindowClass;
  cls.procedure = &pf::DefWindowProc;
  pf::RegisterWindowClass(cls);
  g_mainWindow = NewProgramWindow(kMainWindowClass, nullptr, ShortRect{0, 0, 768, 1024}, "Map", 1,
                                  STYLE_ID_OVERLAPPED, nullptr);
  if (!g_mainWindow) return false;
  g_mainWindowDC = g_mainWindow->dc;
  // Two steps up from the module's file, then into samples: a module at root/bin/file leads to
  // root/samples.
  const fs::path samples = fs::path(KORVAN_PROGRAM_MODULE).parent_path().parent_path() / "samples";
  const std::string program = pf::GamePath(samples.string()) + "\\";
  if (LoadTerrainMapFrom(317, MAP_FORMAT_DAT,
                         MapLookupFolders(0, "", program + "_Battles\\", program),
                         {0, 0, 1024, 768}) != 0) {
    return false;
  }
  // Top, left, bottom, right: 768 high and 1024 wide, unlike the rectangle passed to the map
  // loader above, which puts the width first.
  g_viewRect = {0, 0, 768, 1024};
  g_mapBlanked = 0;
  g_refState = REFS_POINTERS;
  g_symbolInfoMode = 2;
  SetUnitSymbolSet(2, 0, 1);
  // The last unit of each force, null while its list is empty: the first unit then goes to the
  // force's head and later ones to the previous unit's next.
  UnitRecord* tails[FORCE_SLOTS] = {};
  for (int i = 0; i < kUnits; ++i) {
    const int force = 1 + i % 2;
    auto* u = new UnitRecord{};
    u->force = std::uint8_t(force);
    u->state = UNIT_ON_MAP;
    u->typeId = 1001;
    u->typeIndex = 1;
    u->elements = std::uint8_t(1 + i % 6);
    // Sixteen rows of 25 keep the positions of all 400 units inside the view: i = 60 is at 112
    // down and 420 across, the last at 710 and 980.
    u->position = PackedPoint{std::int16_t(20 + (i / 25) * 46), std::int16_t(20 + (i % 25) * 40)};
    u->flags2 = FLAGS2_VISIBLE;
    ComputeUnitSymbolRect(u, u->position);
    ChooseUnitSymbolImage(u);
    (tails[force] ? tails[force]->next : g_forces[force].units) = u;
    tails[force] = u;
  }
  // Builds the map surface once here, so that the timed redraws start with it ready.
  RenderMapOffscreen();
  ok = true;
  return ok;
}

void BM_RedrawMapWindow400Units(benchmark::State& state) {
  if (!SetUpMap()) {
    state.SkipWithError("the sample map or the program module cannot be read");
    return;
  }
  for (auto _ : state) RedrawMapWindow();
}
BENCHMARK(BM_RedrawMapWindow400Units)->Unit(benchmark::kMillisecond);

void BM_RenderMapOffscreenSampleMap(benchmark::State& state) {
  if (!SetUpMap()) {
    state.SkipWithError("the sample map or the program module cannot be read");
    return;
  }
  for (auto _ : state) RenderMapOffscreen();
}
BENCHMARK(BM_RenderMapOffscreenSampleMap)->Unit(benchmark::kMillisecond);

}  // namespace

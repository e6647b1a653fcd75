// Speed of the Unit Data Base's rebuild after a row change: every item made again from the
// whole unit-type list (about a thousand rows), the data lines, the filter panels and the
// selected type's panel with its photo read from its file.
#include <benchmark/benchmark.h>

#include <string>

#include "gamedata/preferences.h"
#include "gamedata/unit_types.h"
#include "platform/files.h"
#include "platform/ui/backend.h"
#include "platform/ui/headless.h"
#include "platform/ui/window.h"
#include "reports/unit_lists.h"
#include "reports/ui/unit_database_window.h"
#include "toolbox/resources.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/ports.h"

namespace {

void BM_UnitDataBaseRebuildAfterARowChange(benchmark::State& state) {
  pf::SetBackend(nullptr);
  pf::Headless().Reset();
  pf::ResetWindowSystem();
  std::string error;
  if (!OpenProgramModule(&error, KORVAN_PROGRAM_MODULE)) {
    state.SkipWithError(error.c_str());
    return;
  }
  // The photos the build draws are found beside this "program".
  pf::SetProgramPath(pf::GamePath(std::string(KORVAN_PHOTOS_DIR) + "/korvan4"));
  LoadUnitTypes();
  LoadWeaponTables();
  RegisterMockDialogClass();
  g_listFilterPrefs.nationFilter = ALL_NATIONS;
  PortRecord* d = NewMockDialog(DIALOG_TITLED, 784, 580, "", nullptr);
  SetCurrentPort(d);
  ReferenceListState list;
  // The US rows: tanks, carriers, infantry and aircraft with their photos.
  int row = 560;
  for (auto _ : state) {
    DisposeDialogItems(d);
    list.selectedRow = row;
    list.firstVisible = row;
    BuildUnitDataPanel(580, 784, d, &list, 0);
    row = row < 700 ? row + 1 : 560;
    benchmark::DoNotOptimize(d->firstItem);
  }
  state.SetLabel(std::to_string(list.rowCount) + " rows");
  SetCurrentPort(nullptr);
  DisposeProgramWindow(d);
  FreeUnitTypeTables();
  CloseProgramModule();
  pf::SetProgramPath("");
  pf::ResetWindowSystem();
}
BENCHMARK(BM_UnitDataBaseRebuildAfterARowChange)->Unit(benchmark::kMillisecond);

}  // namespace

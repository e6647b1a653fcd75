// Order-of-battle exchange files: any text is imported whole or refused with nothing made.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/fuzz_files.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/unit_life.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"
#include "platform/files.h"
#include "setup/oob_exchange.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    ResetForces();
    // A small table of blank unit types stands in for the program's own.
    g_unitTypeCount = 40;
    g_unitTypes = new UnitTypeRecord[g_unitTypeCount + 2]{};
    g_mapRect = ShortRect{0, 0, 1000, 1000};
    return true;
  }();
  (void)ready;
  if (size == 0) return 0;
  FuzzFolder& folder = TheFuzzFolder();
  const std::string path = folder.Write("input.xls", data + 1, size - 1);
  if (path.empty()) return 0;
  FileHandle file =
      pf::OpenGameFile(pf::GamePath(path), pf::kFileRead, pf::FileCreation::kExisting);
  folder.Empty();  // the open file stays readable
  if (file == nullptr) return 0;
  int force = 0;
  std::string error;
  const int result = ImportOobFile(file, data[0] & 1, data[0] & 2, &force, &error);
  pf::CloseGameFile(file);
  for (int f2 = 0; f2 < FORCE_SLOTS; ++f2) {
    if (result != 0 && g_forces[f2].units != nullptr) __builtin_trap();  // refused: nothing made
    while (UnitRecord* u = g_forces[f2].units) {
      if (u->artilleryRecord != nullptr) FreeArtilleryRecord(u->artilleryRecord);
      FreeUnit(u);
    }
  }
  return 0;
}

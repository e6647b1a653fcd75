// Play-by-mail orders files: any file is taken whole or refused, and a refused file leaves the
// running game as it was.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "fuzz/fuzz_files.h"
#include "gamedata/pbm_orders.h"
#include "gamedata/reference_fixups.h"
#include "gamedata/saved_games.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/terrain_map.h"
#include "gamedata/unit_life.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"
#include "platform/files.h"

// Writes each input to a file, reads it as Blue's orders with Red as this computer's own force,
// then either discards the receipt or takes it into the game. The globals outlast a call, so an
// accepted input ends by freeing the force lists.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Runs on the first input only; later inputs meet the same map, scenario and version numbers.
  static bool ready = [] {
    ResetForces();
    g_unitTypeCount = 40;
    g_unitTypes = new UnitTypeRecord[g_unitTypeCount + 2]{};
    g_mapRect = ShortRect{0, 0, 1000, 1000};
    g_programVersion = 406;
    g_mapNumber = 101;
    g_mapVersion = 3;
    g_scenarioNumber = 12;
    std::strcpy(g_scenarioName, "Ridge Line");
    g_refState = REFS_POINTERS;
    return true;
  }();
  (void)ready;
  FuzzFolder& folder = TheFuzzFolder();
  const std::string path = folder.Write("input.bmo", data, size);
  if (path.empty()) return 0;
  FileHandle file =
      pf::OpenGameFile(pf::GamePath(path), pf::kFileRead, pf::FileCreation::kExisting);
  folder.Empty();  // the open file stays readable
  if (file == nullptr) return 0;
  g_ownForce = FORCE_RED;
  PbmReceipt receipt;
  // The callback answers true whatever string it is handed, so a refusal through it is not tried.
  const int result = ReadPbmOrders(
      file, FORCE_BLUE, [](const std::string&) { return true; }, &receipt);
  pf::CloseGameFile(file);
  if (result != 0) {
    DiscardPbmReceipt(&receipt);
    // Blue's list was empty before the read, so a unit here came from the refused file.
    if (g_forces[FORCE_BLUE].units != nullptr) __builtin_trap();  // refused: nothing taken
    return 0;
  }
  std::string prefs;
  bool reset = false;
  TakePbmReceipt(FORCE_BLUE, &receipt, &prefs, &reset);
  // Units left in Blue's list would trip the check above on the next refused input.
  for (int force = 0; force < FORCE_SLOTS; ++force) FreeForceLists(force);
  return 0;
}

// Saved games: any file is read whole or refused, never read outside its bytes, and the running
// game is left as it was either way.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "fuzz/fuzz_files.h"
#include "gamedata/saved_games.h"
#include "gamedata/units.h"
#include "platform/files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    ResetForces();
    return true;
  }();
  (void)ready;
  FuzzFolder& folder = TheFuzzFolder();
  if (folder.Write("input.kvn", data, size).empty()) return 0;

  FileSpec spec{};
  std::snprintf(spec.folder, sizeof spec.folder, "%s\\", pf::GamePath(folder.Path()).c_str());
  std::snprintf(spec.name, sizeof spec.name, "input.kvn");
  CheckSavedGameFile(spec);
  folder.Empty();
  for (const ForceRecord& force : g_forces) {
    if (force.units != nullptr || force.artillery != nullptr || force.groups != nullptr) {
      __builtin_trap();  // the running game (empty) must stay empty
    }
  }
  return 0;
}

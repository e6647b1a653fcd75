// Saved games: any file is read whole or refused, never read outside its bytes, and the running
// game is left as it was either way.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "gamedata/saved_games.h"
#include "gamedata/units.h"
#include "platform/files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string folder = "/tmp/korvan_saved_game_fuzz_" + std::to_string(::getpid());
  static bool ready = [] {
    std::string make = folder;
    ::mkdir(make.c_str(), 0700);
    ResetForces();
    return true;
  }();
  (void)ready;
  const std::string path = folder + "/input.kvn";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  FileSpec spec{};
  std::snprintf(spec.folder, sizeof spec.folder, "%s\\", pf::GamePath(folder).c_str());
  std::snprintf(spec.name, sizeof spec.name, "input.kvn");
  CheckSavedGameFile(spec);
  for (const ForceRecord& force : g_forces) {
    if (force.units != nullptr || force.artillery != nullptr || force.groups != nullptr) {
      __builtin_trap();  // the running game (empty) must stay empty
    }
  }
  return 0;
}

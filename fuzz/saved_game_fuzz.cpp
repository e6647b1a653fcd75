// Saved games: any file is read whole or refused, never read outside its bytes, and the running
// game is left as it was either way. A file that reads cleanly is then loaded as the player
// loads it (its scenario found, its links between records made again, the loaded game settled),
// its names taken as the windows that show them take them, and the game reset after it, so the
// fix-ups and the windows meet every record a reader lets through.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_files.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/saved_games.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"
#include "platform/files.h"
#include "setup/game_reset.h"
#include "toolbox/resources.h"

namespace {

// The player at this computer knows every force's password.
class PasswordsKnownHost : public NullCombatHost {
 public:
  int CheckAllForcePasswords(int) override { return 1; }
};

// A name as a window takes it: a C string read up to its end, which must lie in its field.
template <std::size_t N>
std::size_t Shown(const char (&field)[N]) {
  if (strnlen(field, N) == N) __builtin_trap();
  return std::strlen(field);
}

// The loaded game's names, each as the windows that show it take it.
std::size_t NameLengths() {
  std::size_t n = Shown(g_scenarioName);
  for (const ForceRecord& force : g_forces) {
    n += Shown(force.name);
    for (const UnitRecord* u = force.units; u != nullptr; u = u->next) n += Shown(u->itemName);
    for (const TaskGroup* g = force.groups; g != nullptr; g = g->next) n += Shown(g->name);
  }
  return n;
}

bool GameIsEmpty() {
  for (const ForceRecord& force : g_forces)
    if (force.units != nullptr || force.artillery != nullptr || force.groups != nullptr)
      return false;
  return true;
}

// The seeds' scenario ("Hill 112") in a program folder of the run's own, where a load looks
// for it: the sample scenario under that name.
FuzzFolder& ProgramFolderWithScenario() {
  static FuzzFolder program;
  static const bool ready = [] {
    std::ifstream in(KORVAN_FUZZ_SCENARIO, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    if (bytes.empty() ||
        program
            .Write("Hill 112.sce", reinterpret_cast<const std::uint8_t*>(bytes.data()),
                   bytes.size())
            .empty())
      __builtin_trap();
    pf::SetProgramPath(pf::GamePath(program.Path() + "/korvan4"));
    return true;
  }();
  (void)ready;
  return program;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    std::string error;
    if (!OpenProgramModule(&error, KORVAN_PROGRAM_MODULE)) __builtin_trap();
    LoadUnitTypes();
    LoadWeaponTables();
    ResetForces();
    ProgramFolderWithScenario();
    static PasswordsKnownHost host;
    g_combatHost = &host;
    return true;
  }();
  (void)ready;
  FuzzFolder& folder = TheFuzzFolder();
  if (folder.Write("input.kvn", data, size).empty()) return 0;

  FileSpec spec{};
  std::snprintf(spec.folder, sizeof spec.folder, "%s\\", pf::GamePath(folder.Path()).c_str());
  std::snprintf(spec.name, sizeof spec.name, "input.kvn");
  const int readable = CheckSavedGameFile(spec);
  if (!GameIsEmpty()) __builtin_trap();  // the running game (empty) must stay empty
  if (readable == 1) {
    g_savedGameSpec = spec;
    if (LoadSavedGame(1, 0) == 1) {
      static volatile std::size_t sink = 0;
      sink = sink + NameLengths();
    } else if (!GameIsEmpty()) {
      __builtin_trap();  // refused: as it was
    }
    ResetGame();
  }
  folder.Empty();
  return 0;
}

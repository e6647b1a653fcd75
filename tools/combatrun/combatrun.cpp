// Plays combat phases of a saved game headless, as the tests' harness does, and prints a hash
// of the resulting simulation state and the time a combat minute took:
//
//   combatrun SAVE --seat blue|red|observer|umpire --seed N --phases N [--dump FILE]
//            [--no-random]              a saved game of any mode; --phases 0 prints the hash
//                                       of the state as loaded, its random table included.
//                                       After a combat phase each seat reseeds that table from
//                                       its own tick count, so two seats' saves of one game
//                                       differ there; --no-random leaves the table out of the
//                                       hash, so that they compare
//   combatrun --make-battle UNITS OUT   writes a saved game on the sample map: UNITS units of
//                                       two forces closing on each other (the benchmark input)
//   combatrun --make-battle UNITS OUT --contact
//                                       the same with the forces in contact from the first
//                                       minute, with carriers, artillery and helicopters
//   combatrun --make-battle UNITS OUT --mixed [--contact]
//                                       a battle of mixed arms, a quarter of it attack
//                                       helicopters and a third carriers with their passengers,
//                                       closing on each other or in contact
//
// The saved game's folder stands in for the program folder, so the scenario and the map are
// looked for beside it (the build's samples folder holds both); for a save in the game's folder of
// automatic saves, the folder above it stands in, as the game that wrote the save was there.
#include <sodium.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "combat/combat_phase.h"
#include "gamedata/auto_saves.h"
#include "gamedata/game_globals.h"
#include "gamedata/map_scale.h"
#include "gamedata/order_queue.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "gamedata/smoke_cells.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/terrain_map.h"
#include "gamedata/unit_life.h"
#include "gamedata/unit_types.h"
#include "network/transport.h"
#include "platform/files.h"
#include "toolbox/resources.h"
#include "tools/combatrun/battle.h"
#include "tools/combatrun/combat_dump.h"
#include "tools/combatrun/combat_harness.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: combatrun SAVE --seat blue|red|observer|umpire --seed N --phases N "
               "[--dump FILE] [--no-random]\n"
               "       combatrun --make-battle UNITS OUT [--mixed] [--contact]\n"
               "--phases 0 hashes the save as loaded, its random table included; each seat\n"
               "reseeds that table after a combat phase, so two seats' saves of one game differ\n"
               "there: add --no-random to hash them without it, so that seats compare.\n");
  return 2;
}

bool StartTables() {
  std::string error;
  if (!OpenProgramModule(&error, KORVAN_PROGRAM_MODULE)) {
    std::fprintf(stderr, "combatrun: %s\n", error.c_str());
    return false;
  }
  LoadUnitTypes();
  LoadWeaponTables();
  ResetForces();
  g_gameMode = MODE_HOT_SEAT;
  return true;
}

// The runner plays no seat: it asks for no force's password, so that a saved game of a network or
// play-by-mail game loads as a hot-seat one does. Nothing else of a load asks the host.
class LoadHost : public NullCombatHost {
 public:
  int CheckAllForcePasswords(int) override { return 1; }
};

// The folder becomes the program folder.
void UseAsProgramFolder(const fs::path& folder) {
  pf::SetProgramPath(pf::GamePath((folder / "korvan4").string()));
}

// The folder of the game that wrote the save: the folder above the automatic saves' folder for a
// save that stands there, else the save's own folder.
fs::path GameFolderOf(const fs::path& save) {
  const fs::path folder = fs::absolute(save).parent_path();
  return folder.filename() == AutoSavesFolderName() ? folder.parent_path() : folder;
}

bool ReadGrid() {
  if (ReadTerrainGrid() != 0) {
    std::fprintf(stderr, "combatrun: the map's grid does not read: %s\n", g_mapRefusal.c_str());
    return false;
  }
  SetMapScale(g_metersPerUnit, g_cellSize);
  for (const SmokeCloud* c = g_smokeClouds; c != nullptr; c = c->next) MarkSmokeCells(*c);
  return true;
}

// Two forces of `units` units in all on the sample map, in ranks at its west and east edges,
// each ordered across to the other's side; or in contact (PlaceContactBattle); or of mixed arms
// (PlaceMixedBattle).
int MakeBattle(int units, const fs::path& out, bool contact, bool mixed) {
  if (units < 2 || units > 4000) return Usage();
  if (!StartTables()) return 1;
  UseAsProgramFolder(fs::absolute(out).parent_path());
  const std::string maps = pf::GamePath((fs::absolute(out).parent_path() / "Maps").string()) + "\\";
  if (LoadTerrainMapFrom(317, MAP_FORMAT_DAT, {maps}, pf::Rect{0, 0, 1024, 768}) != 0 ||
      !ReadGrid()) {
    std::fprintf(stderr, "combatrun: the sample map does not load: %s\n", g_mapRefusal.c_str());
    return 1;
  }
  std::strcpy(g_scenarioName, "Sample");
  std::strcpy(g_forces[FORCE_BLUE].name, "Blue");
  std::strcpy(g_forces[FORCE_RED].name, "Red");
  g_minutesPerPhase = 1;
  g_maxVisualRange = g_sqRange3000;
  g_maxThermalRange = g_sqRange4000;
  g_clockHour = 6;
  SeedGameRandom(400);
  g_pendingRandomSeed = 400;
  if (mixed)
    PlaceMixedBattle(units, contact);
  else if (contact)
    PlaceContactBattle(units);
  else
    PlaceBattle(units);
  if (SaveGame(SAVE_LOW_MEMORY) != 0) {
    std::fprintf(stderr, "combatrun: the battle could not be saved\n");
    return 1;
  }
  std::error_code ec;
  fs::rename(fs::absolute(out).parent_path() / LowMemorySaveName(), out, ec);
  if (ec) {
    std::fprintf(stderr, "combatrun: %s\n", ec.message().c_str());
    return 1;
  }
  return 0;
}

bool SetSeat(const std::string& seat) {
  if (seat == "blue" || seat == "red") {
    g_gameMode = MODE_HOT_SEAT;
    g_ownForce = seat == "blue" ? FORCE_BLUE : FORCE_RED;
  } else if (seat == "observer") {
    g_gameMode = MODE_NETWORK | MODE_TWO_PLAYER_NETWORK;
    g_ownPin = 201;
    g_ownForce = 0;
    g_isClient = 1;
  } else if (seat == "umpire") {
    g_gameMode = MODE_HOT_SEAT;
    g_ownForce = 0;
  } else {
    return false;
  }
  return true;
}

int Run(int argc, char** argv) {
  std::string save, seat = "umpire", dumpFile;
  long seed = 1, phases = 1;
  bool withRandom = true;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--no-random") {
      withRandom = false;
      continue;
    }
    if (i + 1 >= argc) return Usage();
    const char* value = argv[++i];
    if (arg == "--seat")
      seat = value;
    else if (arg == "--seed")
      seed = std::strtol(value, nullptr, 10);
    else if (arg == "--phases")
      phases = std::strtol(value, nullptr, 10);
    else if (arg == "--dump")
      dumpFile = value;
    else
      return Usage();
  }
  save = argv[1];
  if (phases < 0 || phases > 10000 || (!withRandom && phases != 0)) return Usage();
  if (!StartTables()) return 1;
  if (!fs::exists(save)) {
    std::fprintf(stderr, "combatrun: %s does not exist\n", save.c_str());
    return 1;
  }
  UseAsProgramFolder(GameFolderOf(save));
  FileSpec spec{};
  const std::string folder = pf::GamePath(fs::absolute(save).parent_path().string()) + "\\";
  const std::string name = fs::path(save).filename().string();
  if (folder.size() >= sizeof spec.folder || name.size() >= sizeof spec.name) return Usage();
  std::strcpy(spec.folder, folder.c_str());
  std::strcpy(spec.name, name.c_str());
  g_savedGameSpec = spec;
  LoadHost loadHost;
  CombatHost* const oldHost = g_combatHost;
  g_combatHost = &loadHost;
  const int loaded = LoadSavedGame(1, 1);
  g_combatHost = oldHost;
  if (loaded != 1) {
    std::fprintf(stderr, "combatrun: %s does not load (message %d) %s\n", save.c_str(),
                 g_savedGameMessage, g_mapRefusal.c_str());
    return 1;
  }
  if (!ReadGrid()) return 1;
  if (!SetSeat(seat)) return Usage();
  // With no phase to play, the state is hashed as the save holds it, its random table included.
  if (phases > 0) {
    SeedGameRandom(int32_t(seed));
    g_pendingRandomSeed = int32_t(seed);
  }

  combat_harness::ScriptedHost host;
  CombatPresenter nullPresenter;
  combat_harness::ScopedCombatIo io(&nullPresenter, &host);
  combat_dump::StartDrawTrace();
  const int minutesBefore = g_turn;
  const auto start = std::chrono::steady_clock::now();
  for (long p = 0; p < phases; ++p) RunCombatPhase();
  const auto end = std::chrono::steady_clock::now();
  combat_dump::StopDrawTrace();
  const std::string dump =
      phases > 0 ? combat_dump::DumpCombatState() : combat_dump::DumpSavedState(withRandom);
  if (!dumpFile.empty()) std::ofstream(dumpFile, std::ios::binary) << dump;

  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(dump.data()), dump.size());
  std::printf("sha256 ");
  for (unsigned char b : digest) std::printf("%02x", b);
  std::printf("\n");
  if (phases > 0) {
    const int minutes = std::max(1, g_turn - minutesBefore);
    const double ms = std::chrono::duration<double, std::milli>(end - start).count();
    std::printf("ms per combat minute %.3f\n", ms / minutes);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && argc <= 6 && std::string(argv[1]) == "--make-battle") {
    bool contact = false, mixed = false;
    for (int i = 4; i < argc; ++i) {
      const std::string option = argv[i];
      if (option == "--contact" && !contact)
        contact = true;
      else if (option == "--mixed" && !mixed)
        mixed = true;
      else
        return Usage();
    }
    return MakeBattle(std::atoi(argv[2]), argv[3], contact, mixed);
  }
  if (argc < 2 || argv[1][0] == '-') return Usage();
  return Run(argc, argv);
}

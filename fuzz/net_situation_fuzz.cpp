// The network situation file: any file is read whole or refused, and a refused file leaves the
// running game (here empty) as it was.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_files.h"
#include "gamedata/game_globals.h"
#include "gamedata/list_appenders.h"
#include "gamedata/net_situation_file.h"
#include "gamedata/record_lists.h"
#include "gamedata/reference_fixups.h"
#include "gamedata/units.h"
#include "platform/files.h"

namespace {

void FreeGame() {
  for (ForceRecord& force : g_forces) {
    FreeRecordList(force.units);
    FreeRecordList(force.artillery);
    FreeRecordList(force.airSorties);
  }
  FreeRecordList(g_missilesInFlight);
  FreeRecordList(g_trps);
  FreeRecordList(g_wrecks);
  FreeRecordList(g_minefields);
  FreeRecordList(g_obstacles);
  FreeRecordList(g_bridges);
  FreeRecordList(g_entrenchments);
  FreeRecordList(g_landingZones);
  FreeRecordList(g_smokeClouds);
  FreeRecordList(g_unitTallies);
  FreeRecordList(g_restrictedAreas);
  FreeRecordList(g_optionalGroupsUsed);
  FreeRecordList(g_incomingTrps);
  FreeRecordList(g_incomingMissiles);
  ForgetLinkKeys();
  g_refState = REFS_POINTERS;
}

bool GameEmpty() {
  for (const ForceRecord& force : g_forces) {
    if (force.units || force.artillery || force.airSorties) return false;
  }
  return !g_missilesInFlight && !g_trps && !g_wrecks && !g_minefields && !g_obstacles &&
         !g_bridges && !g_entrenchments && !g_landingZones && !g_smokeClouds;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzFolder& folder = TheFuzzFolder();
  static bool ready = [&folder] {
    ResetForces();
    // The file lives in the program folder: the run's own folder stands in for it.
    pf::SetProgramPath(pf::GamePath(folder.Path() + "/korvan4"));
    return true;
  }();
  (void)ready;
  if (folder.Write(NetSituationFileName(), data, size).empty()) return 0;
  const int read = ReadNetSituationFile();
  folder.Empty();
  if (read == 0) {
    if (!GameEmpty() || g_refState != REFS_POINTERS) __builtin_trap();  // refused: untouched
    return 0;
  }
  FreeGame();
  return 0;
}

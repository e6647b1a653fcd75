// A running game with something in every list a saved game holds, a canonical dump of that
// state (every record's byte image, links as identifiers) to compare games by, and a folder of
// its own with the scenario module the game names.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "game_fixture.h"
#include "gamedata/compressed_sections.h"
#include "gamedata/list_appenders.h"
#include "gamedata/record_lists.h"
#include "gamedata/reference_fixups.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "gamedata/terrain_map.h"
#include "orders/ordering_force.h"
#include "shell/unit_symbol_sets.h"
#include "platform/files.h"
#include "toolbox/random.h"

namespace saves_test {

namespace fs = std::filesystem;

// Writes the record count before the images, so an empty list still leaves "|0:" and a record that
// slips into the neighbouring list changes the dump. The image buffer is reused without clearing,
// so Encode has to write all of its bytes for two dumps to be comparable.
template <class R>
void DumpList(std::string& out, const R* head) {
  uint8_t image[RecordTraits<R>::size];
  out += "|" + std::to_string(CountRecords(head)) + ":";
  for (const R* r = head; r != nullptr; r = r->next) {
    RecordTraits<R>::Encode(*r, image);
    out.append(reinterpret_cast<const char*>(image), sizeof image);
  }
}

// Groups own their route lists, so the routes are freed before the group that holds their head.
// The next pointer is read before the delete, and head ends up null.
inline void FreeGroups(TaskGroup*& head) {
  while (head != nullptr) {
    TaskGroup* next = head->next;
    FreeRecordList(head->routes);
    delete head;
    head = next;
  }
}

// Every list of the game emptied (the force records keep their other fields).
inline void FreeEverything() {
  for (ForceRecord& force : g_forces) {
    FreeRecordList(force.units);
    FreeRecordList(force.artillery);
    FreeRecordList(force.airSorties);
    FreeGroups(force.groups);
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
  // With every unit and missile gone no link is left as an identifier, so the next game can start
  // out with pointers.
  g_refState = REFS_POINTERS;
}

// The whole game state a saved game carries, as bytes.
inline std::string DumpGame() {
  std::string out;
  SituationHeader header{};
  FillSituationHeader(&header);
  uint8_t image[SITUATION_HEADER_SIZE];
  EncodeSituationHeader(header, image);
  out.append(reinterpret_cast<const char*>(image), sizeof image);
  out += g_scenarioName;
  out += "|" + std::to_string(g_pbmOrdersSent) + "," + std::to_string(g_pbmOrdersReceived);
  out.append(reinterpret_cast<const char*>(g_gameRandomTable), sizeof g_gameRandomTable);
  out += "|" + std::to_string(g_plotFireSupport) + std::to_string(g_plotUnitNames) +
         std::to_string(g_plotTrps) + std::to_string(g_plotMinefieldLanes);
  for (const ForceRecord& force : g_forces) {
    DumpList(out, force.units);
    DumpList(out, force.artillery);
    DumpList(out, force.airSorties);
    DumpList(out, force.groups);
    // DumpList covers only the group records themselves, so the routes hanging from them are added
    // here. The groups made by BuildSituation give "r3r7" for the first and nothing for the
    // second.
    for (const TaskGroup* g = force.groups; g != nullptr; g = g->next) {
      for (const RouteListNode* r = g->routes; r != nullptr; r = r->next) {
        out += "r" + std::to_string(r->routePlanId);
      }
    }
  }
  DumpList(out, g_missilesInFlight);
  DumpList(out, g_trps);
  DumpList(out, g_wrecks);
  DumpList(out, g_minefields);
  DumpList(out, g_obstacles);
  DumpList(out, g_bridges);
  DumpList(out, g_entrenchments);
  DumpList(out, g_landingZones);
  DumpList(out, g_smokeClouds);
  DumpList(out, g_unitTallies);
  DumpList(out, g_restrictedAreas);
  DumpList(out, g_optionalGroupsUsed);
  return out;
}

// Appends a record with default field values and returns it for filling in. ListTail yields the
// address of the last link, which is head itself when the list is empty, so no special case is
// needed and records keep the order in which they were made. The list owns the record; callers
// must not delete it.
template <class R>
R* AppendNew(R*& head) {
  R* r = new R{};
  *ListTail(&head) = r;
  return r;
}

// Gives each test reset globals and a program folder of its own. A test can build a situation,
// dump it, save it, reset the game, load the file and compare a second dump with the first.
class SavedGameFixture : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // The process id keeps test programs running at the same time out of each other's folders;
    // whatever an earlier process with the same id left behind is removed next.
    root_ = fs::path(KORVAN_BINARY_DIR) / "test" / ("saves_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "Auto Saves");
    // Names a program inside root_, so files the game writes to its program folder land in the
    // test folder. SaveNamed relies on this to find the save.
    pf::SetProgramPath(pf::GamePath((root_ / "korvan4").string()));
    // The new file name matches the scenario name "Hill 112" that BuildSituation sets.
    fs::copy_file(fs::path(KORVAN_BINARY_DIR) / "test" / "modules" / "test_module.sce",
                  root_ / "Hill 112.sce");
    ResetGlobals();
  }

  void TearDown() override {
    FreeEverything();
    pf::SetProgramPath("");
    fs::remove_all(root_);
    GameFixture::TearDown();
  }

  // Sets plain values and frees no list. Setting g_refState to pointers is right only when no
  // record still holds identifiers, so the lists have to be empty or already converted back.
  static void ResetGlobals() {
    g_gameMode = MODE_HOT_SEAT;
    g_ownForce = 0;
    g_turn = 0;
    g_gameOver = 0;
    g_fogForces = 0;
    g_fogChosenForces = 0;
    g_replayState = 0;
    g_compressSaves = 1;
    g_refState = REFS_POINTERS;
    g_scenarioName[0] = '\0';
    g_perGamePrefs = PerGamePrefs{};
    g_scenarioDisplayFlags = 0;
    g_plotObjectives = 0;
    g_plotFireSupport = g_plotUnitNames = g_plotTrps = g_plotMinefieldLanes = 0;
    g_pbmOrdersSent = g_pbmOrdersReceived = 0;
    g_mapFormat = 302;
    g_mapNumber = 0;
    // A game as start-up leaves it: medium symbols showing the unit types.
    g_symbolSizeMode = 2;
    g_symbolInfoMode = 2;
    g_orderingForce = NO_FORCE;
    std::memset(g_gameRandomTable, 0, sizeof g_gameRandomTable);
  }

  // A fresh game: every list freed, the forces reset, the settings back to their start.
  static void ResetGame() {
    // The lists go first because the force records hold their heads; a head overwritten before
    // this would leak its records.
    FreeEverything();
    ResetForces();
    ResetGlobals();
  }

  // The folder ends in a backslash so that the name can follow it directly. Both strings must fit
  // their FileSpec fields, terminator included.
  FileSpec Spec(const std::string& name) const {
    FileSpec spec{};
    std::string folder = pf::GamePath(root_.string()) + "\\";
    std::strcpy(spec.folder, folder.c_str());
    std::strcpy(spec.name, name.c_str());
    return spec;
  }

  std::string GamePathOf(const std::string& name) const {
    return pf::GamePath((root_ / name).string());
  }

  // Saves the running game under `name` in the test folder: the low-memory save writes its
  // fixed name in the program folder, which is then renamed.
  int SaveNamed(const std::string& name) {
    // Zero means success, and only then is there a file to rename; any other code goes back to the
    // caller untouched. The rename itself throws if it fails.
    int result = SaveGame(SAVE_LOW_MEMORY);
    if (result == 0) fs::rename(root_ / "SavedGameLowMemory.kvn", root_ / name);
    return result;
  }

  int Load(const std::string& name) {
    // LoadSavedGame is told the file through this global rather than an argument, so it has to be
    // set before the call.
    g_savedGameSpec = Spec(name);
    return LoadSavedGame(1, 0);
  }

  // Builds a game with records in every list.
  void BuildSituation(int blueUnits = 3) {
    std::strcpy(g_scenarioName, "Hill 112");
    std::strcpy(g_forces[FORCE_BLUE].name, "Blue Team");
    std::strcpy(g_forces[FORCE_RED].name, "Red Team");
    g_turn = 4;
    g_clockHour = 6;
    g_clockMinute = 30;
    g_elapsedMinutes = 17;
    g_timeLimit = 90;
    g_pendingRandomSeed = 1234;
    g_maxVisualRange = 90000;
    g_perGamePrefs.maxNormalVisibility = 3000;
    g_pbmOrdersSent = 0;
    g_plotTrps = 1;
    // A fixed seed, so that building the situation again gives the same game.
    SeedGameRandom(77);
    for (int i = 0; i < 5; ++i) g_forces[FORCE_RED].missionGoals[i].polygonId = int16_t(i + 1);
    g_forces[FORCE_BLUE].deploymentAreaCount = 2;
    g_forces[FORCE_BLUE].deploymentAreas[1].bottomRight = PackedPoint{300, 400};

    // The links below go through first, so blueUnits must be at least 1. The default of 3 places
    // units at 100, 200, then 105, 203, then 110, 206.
    UnitRecord* first = nullptr;
    for (int i = 0; i < blueUnits; ++i) {
      UnitRecord* u = Place(FORCE_BLUE, 1001, 3, 100 + 5 * i, 200 + 3 * i);
      if (first == nullptr) first = u;
    }
    UnitRecord* mortar = Place(FORCE_BLUE, 1007, 2, 150, 150);
    UnitRecord* red1 = Place(FORCE_RED, 1001, 2, 900, 900);
    UnitRecord* red2 = Place(FORCE_RED, 1005, 1, 920, 900);
    first->target = red1;
    first->priorityTarget = red2;
    first->flags2 |= FLAGS2_PRIORITY_TARGET;
    // The two units aim at each other, so whichever is read first from a file names one that has
    // not been read yet; links can only be resolved once both exist.
    red1->target = first;
    for (int f = 1; f < FORCE_SLOTS; ++f) {
      for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) {
        u->flags2 |= FLAGS2_VISIBLE;
      }
    }
    // On failure this returns from BuildSituation alone, leaving the caller with a half-built
    // game.
    ASSERT_NE(mortar->artilleryRecord, nullptr);
    // The mortar is the only artillery unit placed by hand here, so its battery gets the first
    // number; another value would make the dumps before and after loading differ.
    mortar->artilleryRecord->number = 1;  // loading numbers the batteries 1, 2, 3 ...

    TaskGroup* group = AppendNew(g_forces[FORCE_BLUE].groups);
    group->groupKey = 5;
    group->routeCode = 7;  // the last route plan of the group
    std::strcpy(group->name, "Team A");
    AppendNew(group->routes)->routePlanId = 3;
    AppendNew(group->routes)->routePlanId = 7;
    // Has no routes, so a group with an empty route list is covered too.
    TaskGroup* plain = AppendNew(g_forces[FORCE_BLUE].groups);
    plain->groupKey = 6;
    first->group = group;

    AirSortieRecord* sortie = AppendNew(g_forces[FORCE_RED].airSorties);
    sortie->aircraftType = 12;
    sortie->number = 1;
    sortie->force = FORCE_RED;

    MissileInFlight* m = AppendNew(g_missilesInFlight);
    m->firer = first;
    m->target = red1;
    m->force = FORCE_BLUE;
    m->secondsToImpact = 10;
    // The two points get different fields, so a change in their order shows up in the dump.
    AppendNew(g_trps)->point = PackedPoint{400, 500};
    AppendNew(g_trps)->accuracy = 3;
    AppendNew(g_wrecks)->wreckKind = 2;
    MinefieldRecord* field = AppendNew(g_minefields);
    field->kind = 5;
    // Three different indices, so mixing up two of the dimensions would move the 60 to another
    // cell.
    field->cells[3][4][1] = 60;
    // 2.5 has an exact binary form, so rounding cannot blur the comparison.
    AppendNew(g_obstacles)->troopWorkNeeded = 2.5f;
    AppendNew(g_bridges)->capacity = 60;
    AppendNew(g_entrenchments)->sprite = 4;
    AppendNew(g_landingZones)->owner = 1;
    AppendNew(g_smokeClouds)->expiry = 300;
    AppendNew(g_unitTallies)->typeId = 1001;
    AppendNew(g_restrictedAreas)->radius = 500;
    AppendNew(g_optionalGroupsUsed)->resourceId = 9;
    // Symbols as a running game has them; loading a game sets them the same way.
    SetUnitSymbolSet(g_symbolSizeMode, 0, g_symbolStyle);
  }

  fs::path root_;
};

}  // namespace saves_test

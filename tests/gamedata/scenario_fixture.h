// A game ready to load a scenario: the program's tables loaded, the forces and the map state
// reset; everything a load or a marker conversion makes is freed afterwards.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "gamedata/compressed_sections.h"
#include "gamedata/saved_games.h"
#include "gamedata/scenario_module.h"
#include "gamedata/situation_header.h"
#include "gamedata/unit_life.h"
#include "map_file_builder.h"
#include "opponent/task_routes.h"
#include "scenario_module_builder.h"
#include "setup/scenario_markers.h"
#include "setup/umpire_ai.h"

namespace scntest {

constexpr int kSampleMap = 317;

inline std::filesystem::path Samples() {
  return std::filesystem::path(KORVAN_BINARY_DIR) / "samples";
}

// The scenarios the build ships: every scenario file in "_Battles\" below the samples, by name.
inline std::vector<std::filesystem::path> ShippedScenarios() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(Samples() / "_Battles"))
    if (entry.path().extension() == ".sce") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// The folders the game looks in for the sample map: "_Battles\" and "Maps\" below the samples.
inline std::vector<std::string> SampleMapFolders() {
  const std::string program = maptest::GameFolder(Samples());
  return MapLookupFolders(0, "", program + "_Battles\\", program);
}

template <class R>
void FreeList(R** head) {
  while (*head != nullptr) {
    R* next = (*head)->next;
    delete *head;
    *head = next;
  }
}

}  // namespace scntest

class ScenarioFixture : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    maptest::ResetMapState();
    ClearScenarioState();
  }

  void TearDown() override {
    ReleaseScenarioModule();
    g_umpireUsingAI = 0;
    FreeGroupRouteLists();
    for (int f = 0; f < FORCE_SLOTS; ++f) scntest::FreeList(&g_forces[f].airSorties);
    scntest::FreeList(&g_restrictedAreas);
    scntest::FreeList(&g_unitTallies);
    scntest::FreeList(&g_trps);
    scntest::FreeList(&g_minefields);
    scntest::FreeList(&g_entrenchments);
    ClearScenarioState();
    maptest::ResetMapState();
    GameFixture::TearDown();
  }

  static void ClearScenarioState() {
    g_scenarioName[0] = '\0';
    g_scenarioNumber = 0;
    g_timeLimit = 0;
    g_scenarioFlags = 0;
    g_solitaireAllowed = 0;
    g_scenarioDisplayFlags = 0;
    g_fogChosenForces = 0;
    g_objectivePolygonCount = 0;
    g_scenarioArtCount = 0;
    g_plotObjectives = 0;
    g_turn = 0;
    // The clock as a new game starts it (the scenario sets the hour): a game played by an
    // earlier test leaves its minutes on it.
    g_elapsedMinutes = 0;
    g_gameClock = 0;
    g_clockMinute = 0;
    g_clockSecond = 0;
    g_ownForce = 0;
    g_replayState = 0;
    g_lastRoutePlan = 0;
    g_markersToConvert = 0;
    g_entrenchmentMarkersExist = 0;
    g_perGamePrefs = PerGamePrefs{};
  }

  // Frees what playing a loaded game made: the forces' units and batteries and the works and
  // marks on the battlefield.
  static void FreePlayedGame() {
    for (ForceRecord& f : g_forces) {
      scntest::FreeList(&f.units);
      scntest::FreeList(&f.artillery);
    }
    scntest::FreeList(&g_obstacles);
    scntest::FreeList(&g_bridges);
    scntest::FreeList(&g_smokeClouds);
    scntest::FreeList(&g_missilesInFlight);
    scntest::FreeList(&g_wrecks);
    scntest::FreeList(&g_landingZones);
  }

  // Loads a built module with the sample map's folders: 0 loaded, else refused.
  int Load(const scntest::ModuleBuilder& module) {
    error_.clear();
    notes_.clear();
    return LoadScenarioFromModule(module.Build(), scntest::SampleMapFolders(), {0, 0, 1024, 768},
                                  &error_, &notes_);
  }

  // Loads the sample scenario the build makes, with the sample map; a fatal failure when it is
  // refused.
  void LoadSampleScenario() { LoadShippedScenario(scntest::Samples() / "_Battles" / "Sample.sce"); }

  // Loads a scenario file the build ships, with the sample maps' folders; a fatal failure when
  // it is refused.
  void LoadShippedScenario(const std::filesystem::path& file) {
    std::string why;
    auto module = pf::PeModule::FromFile(file.string(), &why);
    ASSERT_NE(module, nullptr) << why;
    ASSERT_EQ(LoadScenarioFromModule(std::move(module), scntest::SampleMapFolders(),
                                     {0, 0, 1024, 768}, &error_, &notes_),
              0)
        << error_;
  }

  static int CountGroups(int force) {
    int n = 0;
    for (TaskGroup* g = g_forces[force].groups; g != nullptr; g = g->next) ++n;
    return n;
  }
  static UnitRecord* UnitAt(int force, int index) {
    UnitRecord* u = g_forces[force].units;
    for (int i = 0; u != nullptr && i < index; ++i) u = u->next;
    return u;
  }

  std::string error_;
  std::vector<std::string> notes_;
};

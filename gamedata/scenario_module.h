// The loaded scenario module and the scenario loader: a scenario file is a resource module read
// as data; its settings, orders of battle and off-map support become the game being started.
//
// Loading runs in two steps. ReadScenarioContents reads and checks every resource the loader
// needs into a ScenarioContents without touching the game; only when all of it is sound (and the
// terrain map loads) is it applied. A refused scenario so leaves the game as it was.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gamedata/units.h"
#include "platform/geometry.h"
#include "platform/pe_module.h"
#include "toolbox/resources.h"

// The scenario file's resources while a scenario is loaded; null otherwise.
extern const pf::PeModule* g_scenarioModule;
// The resource of the loaded scenario module, or null data when it or the resource is missing.
ResourceData GetScenarioResource(const ResourceType& type, int id);

// The refusals of a scenario file that cannot be read and of one that is not of this version.
inline constexpr const char* SCENARIO_CANNOT_LOAD_TEXT = "Unable to load the scenario file.";
inline constexpr const char* SCENARIO_NOT_COMPATIBLE_TEXT =
    "This scenario is not compatible with this version of Korvan";

constexpr int SCENARIO_FORMAT = 300;
constexpr int MAX_DEPLOYMENT_AREAS = 10;
constexpr int MISSION_GOALS = 5;
constexpr int SCENARIO_NAME_STRING = 9951;
constexpr int SCENARIO_NUMBER_STRING = 9952;
constexpr int OOB_RESOURCE_ID = 1001;
constexpr int SCN_SETTINGS_ID = 1000;
constexpr int OOB_UNIT_WORDS = 11;
constexpr int OOB_GROUP_WORDS = 10;
constexpr int BATTERY_WORDS = 10;
constexpr int SORTIE_WORDS = 6;
constexpr int RESTRICTED_AREA_WORDS = 15;

// Transport codes of order-of-battle unit records.
constexpr int OOB_CARRIES_OTHERS = 805;
constexpr int OOB_CARRIED = 804;

// One side's words of 'SCN1'.
struct ScenarioSideSettings {
  int16_t objectiveMinutesNeeded = 0;
  int16_t missionType = 0;
  int16_t exitSideRule = 0;
  int16_t randomSortieChanceA = 0;
  int16_t resupplyChance = 0;
  int16_t exitPercent = 0;
  int16_t exitSide = 0;  // as stored (side + 1)
  int16_t supplyLevel = 0;
  int16_t statedAreaCount = 0;  // as stored; only the first MAX_DEPLOYMENT_AREAS are kept
  std::vector<DeploymentArea> areas;
  MissionGoal goals[MISSION_GOALS] = {};
};

struct ScenarioSettings {
  int16_t randomSeed = 0;
  int16_t timeLimit = 0;
  int16_t formatWord = 0;
  int16_t flagWords[4] = {};  // words 14..17: scenario flag bits 12, 11, 8, 9
  int16_t solitaire = 0;
  int16_t mapNumber = 0;
  int16_t startHour = 0;
  int16_t flag10Word = 0;
  ScenarioSideSettings side[2];  // Blue, Red
};

struct ScenarioOptions {  // 'SCN2'
  int16_t words[10] = {};
};

struct ScenarioGroupRecord {
  std::string name;
  int16_t words[OOB_GROUP_WORDS] = {};
};

struct ScenarioUnitRecord {
  int16_t words[OOB_UNIT_WORDS] = {};
};

struct ScenarioOrderOfBattle {
  std::string resource;  // the resource it was read from, as refusals name it
  std::string name;
  std::vector<ScenarioGroupRecord> groups;
  std::vector<ScenarioUnitRecord> units;
};

// An optional group as the loader checks it: its group record and units, named by its resource,
// and the force whose list or variants hold it.
struct ScenarioOptionalGroup {
  int force = 0;
  ScenarioOrderOfBattle records;
};

struct ScenarioBattery {
  int16_t words[BATTERY_WORDS] = {};
};

struct ScenarioSortie {
  int16_t words[SORTIE_WORDS] = {};
};

struct ScenarioSupport {  // 'SCN3'
  std::vector<ScenarioBattery> batteries;
  std::vector<ScenarioSortie> sorties;
};

struct ScenarioRestrictedArea {  // 'NOFA'
  int16_t words[RESTRICTED_AREA_WORDS] = {};
};

// Everything the loader takes from a scenario module, read and checked.
struct ScenarioContents {
  std::string name;
  int16_t number = 0;
  ScenarioSettings settings;
  bool hasOptions = false;
  ScenarioOptions options;
  std::vector<ScenarioRestrictedArea> restrictedAreas;
  int16_t objectivePolygonCount = 0;
  int16_t artCount = 0;
  ScenarioOrderOfBattle blue;
  // Red's candidates: 'OOBR' 1001 alone; the first 'OOBR' by index when the computer plays a
  // force and the module has no other; else, when the computer plays, every 'OOBR' from the second
  // on by index (one is drawn when the game is set up). Whether the computer plays is judged
  // after the scenario's limit on solitaire.
  std::vector<ScenarioOrderOfBattle> redCandidates;
  // The number of 'OOBR' resources the candidates were drawn from (0 when there is no draw).
  int redDrawCount = 0;
  ScenarioSupport support[2];
  // The optional groups of Blue's and Red's lists and variants that can be read: those the game
  // may add.
  std::vector<ScenarioOptionalGroup> optionalGroups;
  std::vector<std::string> notes;  // what was stepped over or clipped
};

// Reads and checks the module's scenario resources; nothing in the game changes. True when the
// scenario can be loaded; false with the reason in *error (and *notCompatible set when the game
// answers it with its "not compatible" alert).
bool ReadScenarioContents(const pf::PeModule& module, ScenarioContents* contents,
                          std::string* error, bool* notCompatible = nullptr);

// The checks of ReadScenarioContents on what a game reads from its module while it runs (the
// optional groups and the route plans), for a module a saved game takes again: its settings and
// orders of battle are in the saved game. True when they pass; false with the reason in *error.
bool CheckScenarioResourcesInPlay(const pf::PeModule& module, std::string* error);

// The scenario's version number, as the module names it (0 when it names none): what About, the
// network status box and the join record show of the loaded scenario.
int16_t ScenarioNumberOf(const pf::PeModule& module);

// Why the scenario's units cannot stand on a map of `mapRect`: a unit the load, or an optional
// group's addition, places on the map (set-up state 1 or 2, or awaiting set-up in a force the
// computer plays) outside it. Empty when they all fit.
std::string ScenarioPlacementProblem(const ScenarioContents& contents, const ShortRect& mapRect);

// Loads a scenario from a module already read: checks it whole, loads its terrain map from the
// folders (refusing a map its placed units do not stand on), then applies it to the game and
// keeps the module as g_scenarioModule. 0 loaded; 1 refused (the game as it was, the module
// dropped, the reason in *error; the map loader's code in *mapCode when the map failed, else
// 0). `notes` receives what the load stepped over or could not take (empty for a clean
// scenario).
int LoadScenarioFromModule(std::unique_ptr<pf::PeModule> module,
                           const std::vector<std::string>& mapFolders, const pf::Rect& workArea,
                           std::string* error, std::vector<std::string>* notes = nullptr,
                           int* mapCode = nullptr);

// The alerts of a terrain map that could not be loaded (the loader's code), with the reason
// the map loader kept; the last alert plays `sound` (0: none).
void ShowMapRefusal(int mapCode, int sound = 0);

// Releases the loaded scenario module (the game reset and shutdown).
void ReleaseScenarioModule();

// The off-map weapon key of a scenario as an 'AWPN' id (old keys translated).
int ScenarioWeaponKey(int key);

TaskGroup* NewTaskGroup(int force);
// 99 for key 99, 1 for key 0 or a key the force's groups have, else 0.
int TaskGroupExists(int force, int key);
void ReadTaskGroups(int force, const std::vector<ScenarioGroupRecord>& groups);
// Creates the force's units from the records; stops at a unit that cannot be created. The
// number of units created.
int ReadOobUnits(int force, const std::vector<ScenarioUnitRecord>& units);
void ClearAirSortie(AirSortieRecord* record);

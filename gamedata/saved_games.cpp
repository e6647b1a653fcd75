/*
 * Writes the running game to a saved-game file and reads one back so that a refused file leaves
 * the game's records as they were. A save turns record links into identifiers, writes marker,
 * header, strings block and sections through a temporary file, and turns the identifiers back into
 * links. A load moves the running game into a stash and fills the emptied globals from the file.
 * It then either commits by freeing the stash or puts the stash back. Writer and reader must keep
 * the same row order, because the header only tells which optional sections are present.
 */
#include "gamedata/saved_games.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "gamedata/auto_saves.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/compressed_sections.h"
#include "gamedata/game_globals.h"
#include "gamedata/le_bytes.h"
#include "gamedata/list_appenders.h"
#include "gamedata/passwords.h"
#include "gamedata/per_game_state.h"
#include "gamedata/record_lists.h"
#include "gamedata/reference_fixups.h"
#include "gamedata/rule_hooks.h"
#include "gamedata/scenario_module.h"
#include "gamedata/situation_header.h"
#include "gamedata/terrain_map.h"
#include "gamedata/unit_life.h"
#include "gamedata/unit_types.h"
#include "platform/files.h"
#include "platform/pe_module.h"
#include "platform/region.h"
#include "toolbox/random.h"
#include "toolbox/texts.h"

int16_t g_autoSaveMode = 0;
// Nonzero makes SaveGame return at once. On a load it forces the password check, keeps a solitaire
// game from being switched to hot seat and leaves g_setupPendingForce alone.
int16_t g_replayState = 0;
int16_t g_gameSource = 0;
char g_lastSaveName[260] = {};
FileSpec g_savedGameSpec;
FileSpec g_scenarioFileSpec;
int16_t g_setupPendingForce = 0;
int16_t g_unsavedChanges = 0;
char g_scenarioName[256] = {};
int16_t g_scenarioNumber = 0;
int16_t g_pbmOrdersSent = 0;
int16_t g_pbmOrdersReceived = 0;
int32_t g_plotFireSupport = 0;
int32_t g_plotUnitNames = 0;
int32_t g_plotTrps = 0;
int32_t g_plotMinefieldLanes = 0;
int16_t g_plotObjectives = 0;
int16_t g_scenarioDisplayFlags = 0;
// Text id of the first failure reported through it. Saves and loads clear it on entry, and some
// failures, such as a file that cannot be opened, show their own text and leave it 0.
int g_savedGameMessage = 0;

namespace {

constexpr int kMaxDeploymentAreas = 10;
// Part of the file layout: StringsBlockIO moves this many goals for each force slot with no count
// in front, so another value would shift every row after them.
constexpr int kMaxMissionGoals = 5;
constexpr int16_t kAlertSound = 13071;

constexpr int TEXT_NOT_A_SAVED_GAME = 11046;
constexpr int TEXT_INCOMPATIBLE = 6545;
constexpr int TEXT_CANNOT_READ = 5618;
constexpr int TEXT_PASSWORD_FAILURE = 5729;
constexpr int TEXT_REPLAY_PASSWORD_FAILURE = 5619;
constexpr int TEXT_NO_SCENARIO = 15029;
constexpr int TEXT_NO_MAP = 6532;
constexpr int TEXT_NO_SOLITAIRE = 7529;
constexpr int TEXT_WRITE_ERROR = 15030;
constexpr int TEXT_FILE_IO_ERROR = 15052;
constexpr int TEXT_AUTO_SAVING = 6043;
constexpr int TEXT_INCORRECT_FILE = 19119;
// The alert that names a file and a reason (paths are long).
constexpr int kFileAlertWidth = 420;
constexpr int kFileAlertHeight = 170;
constexpr int TEXT_LOOKING_FOR = 19120;
constexpr int TEXT_YOU_SELECTED = 19121;

// Shows a stock text and keeps its id only when no earlier one is held, so the first reason of a
// load is the one that stays.
void LoadAlert(int id) {
  if (g_savedGameMessage == 0) g_savedGameMessage = id;
  g_combatPresenter->ShowAlert(0, 1, 0, 0, kAlertSound, 0, 0, LoadTextString(id).c_str());
}

// ---- The running game set aside during a load ----------------------------------------------

#define KORVAN_LOADED_SCALARS(X)                                                            \
  X(g_mapFormat)                                                                            \
  X(g_mapNumber)                                                                            \
  X(g_pbmGameId)                                                                            \
  X(g_startHour) X(g_turn) X(g_fogChosenForces) X(g_opponentState) X(g_sharedRoutePlan)     \
      X(g_elapsedMinutes) X(g_clockHour) X(g_clockMinute) X(g_clockSecond) X(g_gameClock)   \
          X(g_solitaireAllowed) X(g_timeLimit) X(g_scenarioArtCount) X(g_pendingRandomSeed) \
              X(g_scenarioFlags) X(g_maxVisualRange) X(g_maxThermalRange) X(g_friendlyFog)  \
                  X(g_gameOver) X(g_fogForces) X(g_objectivePolygonCount) X(g_perGamePrefs) \
                      X(g_scenarioDisplayFlags) X(g_plotObjectives) X(g_pbmOrdersSent)      \
                          X(g_pbmOrdersReceived) X(g_plotFireSupport) X(g_plotUnitNames)    \
                              X(g_plotTrps) X(g_plotMinefieldLanes) X(g_gameSource)         \
                                  X(g_entrenchmentMarkersExist) X(g_scenarioNumber)         \
                                      X(g_scenarioModule) X(g_refState)

// Holds one member for each name in the scalar list, with an underscore added, besides the forces,
// the tables and the list heads. A global that reading a file changes has to be in here, or a
// refused load leaves the file's value in the running game. There is no destructor: the lists must
// end in FreeLists or go back through PutGameBack, otherwise they leak.
struct GameStash {
#define KORVAN_STASH_FIELD(name) std::remove_cv_t<decltype(::name)> name##_;
  KORVAN_LOADED_SCALARS(KORVAN_STASH_FIELD)
#undef KORVAN_STASH_FIELD
  ForceRecord forces[FORCE_SLOTS];
  int16_t randomTable[kGameRandomTableSize];
  char scenarioName[256];
  MissileInFlight* missiles;
  TrpRecord* trps;
  WreckMarker* wrecks;
  MinefieldRecord* minefields;
  ObstacleRecord* obstacles;
  BridgeRecord* bridges;
  EntrenchmentRecord* entrenchments;
  LandingZoneRecord* landingZones;
  SmokeCloud* smokeClouds;
  UnitTally* tallies;
  RestrictedArea* restrictedAreas;
  OptionalGroupUse* optionalGroups;
};

// Moves ownership of a list. Clearing the source head keeps the same records from having two
// owners and being freed twice.
template <class R>
void Take(R*& from, R*& into) {
  into = from;
  from = nullptr;
}

// A group owns its route nodes, so they go before the group does. The next pointer is read first
// because the group is gone after the delete.
void FreeGroups(TaskGroup*& head) {
  while (head != nullptr) {
    TaskGroup* next = head->next;
    FreeRecordList(head->routes);
    delete head;
    head = next;
  }
}

// The force's removal list is left out on purpose of ownership: SetGameAside copies that head
// without clearing it, so stash and game share the list, and freeing it here would leave the other
// one pointing at freed records.
void FreeForceNodes(ForceRecord& force) {
  FreeRecordList(force.units);
  FreeRecordList(force.artillery);
  FreeRecordList(force.airSorties);
  FreeGroups(force.groups);
}

// Serves both ends of a load: it frees the replaced game after a commit, and the half-read or
// rejected game inside PutGameBack. The known minefield regions are separate allocations held by
// the force records, so they are deleted here too.
void FreeLists(GameStash& s) {
  FreeRecordList(s.missiles);
  FreeRecordList(s.trps);
  FreeRecordList(s.wrecks);
  FreeRecordList(s.minefields);
  FreeRecordList(s.obstacles);
  FreeRecordList(s.bridges);
  FreeRecordList(s.entrenchments);
  FreeRecordList(s.landingZones);
  FreeRecordList(s.smokeClouds);
  FreeRecordList(s.tallies);
  FreeRecordList(s.restrictedAreas);
  FreeRecordList(s.optionalGroups);
  for (ForceRecord& force : s.forces) {
    FreeForceNodes(force);
    delete force.knownMinefieldRegion;
    force.knownMinefieldRegion = nullptr;
  }
}

// Moves every list the load fills out of the game (the game's lists are then empty) and copies
// every setting it changes.
void SetGameAside(GameStash& s) {
#define KORVAN_STASH_TAKE(name) s.name##_ = name;
  KORVAN_LOADED_SCALARS(KORVAN_STASH_TAKE)
#undef KORVAN_STASH_TAKE
  std::memcpy(s.randomTable, g_gameRandomTable, sizeof s.randomTable);
  std::memcpy(s.scenarioName, g_scenarioName, sizeof s.scenarioName);
  // The whole force record is copied, and then only the lists that a load fills are emptied in the
  // game. The other fields keep their values until the file overwrites them.
  for (int f = 0; f < FORCE_SLOTS; ++f) {
    s.forces[f] = g_forces[f];
    g_forces[f].units = nullptr;
    g_forces[f].artillery = nullptr;
    g_forces[f].airSorties = nullptr;
    g_forces[f].groups = nullptr;
    // The load rebuilds the known minefields in a region of its own: the one set aside stays
    // as it was. A load that reads no minefields keeps what the force knew.
    const pf::Region* known = s.forces[f].knownMinefieldRegion;
    g_forces[f].knownMinefieldRegion = known != nullptr ? new pf::Region(*known) : nullptr;
  }
  Take(g_missilesInFlight, s.missiles);
  Take(g_trps, s.trps);
  Take(g_wrecks, s.wrecks);
  Take(g_minefields, s.minefields);
  Take(g_obstacles, s.obstacles);
  Take(g_bridges, s.bridges);
  Take(g_entrenchments, s.entrenchments);
  Take(g_landingZones, s.landingZones);
  Take(g_smokeClouds, s.smokeClouds);
  Take(g_unitTallies, s.tallies);
  Take(g_restrictedAreas, s.restrictedAreas);
  Take(g_optionalGroupsUsed, s.optionalGroups);
  // The game's own references are resolved: the load starts with no held identifiers.
  g_refState = REFS_POINTERS;
}

// Frees what the load read and puts the running game back.
void PutGameBack(GameStash& s) {
  // Must come first: the held identifiers belong to records that are freed a few lines down.
  ForgetLinkKeys();
  GameStash loaded{};
  // Moving the rejected game into a second stash empties the list heads and frees its records by
  // the same routine as a commit. SetGameAside also leaves a copy of each known minefield region
  // in g_forces, and that copy is what the loop below deletes.
  SetGameAside(loaded);
  FreeLists(loaded);
  FreeRecordList(g_incomingTrps);
  FreeRecordList(g_incomingMissiles);
#define KORVAN_STASH_RESTORE(name) name = s.name##_;
  KORVAN_LOADED_SCALARS(KORVAN_STASH_RESTORE)
#undef KORVAN_STASH_RESTORE
  std::memcpy(g_gameRandomTable, s.randomTable, sizeof s.randomTable);
  std::memcpy(g_scenarioName, s.scenarioName, sizeof s.scenarioName);
  for (int f = 0; f < FORCE_SLOTS; ++f) {
    // The regions the load built went with its lists (a force that had none may have one now).
    delete g_forces[f].knownMinefieldRegion;
    // The plain copy hands the list heads and the region pointer back to the game. From here the
    // stash no longer owns them and must not be passed to FreeLists.
    g_forces[f] = s.forces[f];
  }
  g_missilesInFlight = s.missiles;
  g_trps = s.trps;
  g_wrecks = s.wrecks;
  g_minefields = s.minefields;
  g_obstacles = s.obstacles;
  g_bridges = s.bridges;
  g_entrenchments = s.entrenchments;
  g_landingZones = s.landingZones;
  g_smokeClouds = s.smokeClouds;
  g_unitTallies = s.tallies;
  g_restrictedAreas = s.restrictedAreas;
  g_optionalGroupsUsed = s.optionalGroups;
}

// ---- Paths ----------------------------------------------------------------------------------

std::string ProgramFolder() {
  char folder[kFileSpecFieldSize] = {};
  GetProgramFolder(nullptr, folder, sizeof folder);
  return folder;
}

// The lengths are bounded by the arrays, so a folder or name that fills its field without a NUL is
// still read within it. The two parts are simply joined, so the folder must already end in its
// separator.
std::string SpecPath(const FileSpec& spec) {
  return std::string(spec.folder, strnlen(spec.folder, sizeof spec.folder)) +
         std::string(spec.name, strnlen(spec.name, sizeof spec.name));
}

// ---- Rows -----------------------------------------------------------------------------------

int16_t HeaderIO(int direction, FileHandle file, SituationHeader* header) {
  uint8_t image[SITUATION_HEADER_SIZE];
  if (direction != RECORD_READ) {
    EncodeSituationHeader(*header, image);
    return RecordIO(RECORD_WRITE, KIND_SITUATION_HEADER, file, image);
  }
  int16_t result = RecordIO(RECORD_READ, KIND_SITUATION_HEADER, file, image);
  // The header is decoded only after a complete read; on failure the caller's header keeps what it
  // held.
  if (result == IO_OK) DecodeSituationHeader(image, sizeof image, header);
  return result;
}

// The eight bytes are the polygon id in 0 and 1, the code in 2, the achieved mark in 3 and the
// reserved bytes in 4 to 7. The reserved bytes are carried both ways, so loading and saving again
// does not lose them.
int16_t MissionGoalIO(int direction, FileHandle file, MissionGoal* goal) {
  uint8_t image[8];
  if (direction != RECORD_READ) {
    std::memset(image, 0, sizeof image);
    PutI16(image, goal->polygonId);
    image[2] = goal->code;
    image[3] = goal->achieved;
    std::memcpy(image + 4, goal->reserved, 4);
    return RecordIO(RECORD_WRITE, KIND_MISSION_GOAL, file, image);
  }
  int16_t result = RecordIO(RECORD_READ, KIND_MISSION_GOAL, file, image);
  if (result != IO_OK) return result;
  goal->polygonId = GetI16(image);
  goal->code = image[2];
  goal->achieved = image[3];
  std::memcpy(goal->reserved, image + 4, 4);
  return IO_OK;
}

// Callers pass the full size of the array as the field, not the length of the text in it.
int16_t StringIO(int direction, FileHandle file, char* text, int32_t field) {
  return RecordIO(direction, KIND_STRING, file, text, field);
}

int16_t ShortIO(int direction, FileHandle file, int16_t* value) {
  return direction == RECORD_READ ? ReadShort(file, value) : WriteShort(file, *value);
}

// Each corner is stored as v then h, two bytes apiece, top left before bottom right. A failed read
// leaves the area unchanged.
int16_t AreaIO(int direction, FileHandle file, DeploymentArea* area) {
  uint8_t image[8];
  if (direction != RECORD_READ) {
    PutI16(image, area->topLeft.v);
    PutI16(image + 2, area->topLeft.h);
    PutI16(image + 4, area->bottomRight.v);
    PutI16(image + 6, area->bottomRight.h);
    return RecordIO(RECORD_WRITE, KIND_DEPLOYMENT_AREA, file, image);
  }
  int16_t result = RecordIO(RECORD_READ, KIND_DEPLOYMENT_AREA, file, image);
  if (result != IO_OK) return result;
  area->topLeft.v = GetI16(image);
  area->topLeft.h = GetI16(image + 2);
  area->bottomRight.v = GetI16(image + 4);
  area->bottomRight.h = GetI16(image + 6);
  return IO_OK;
}

// The Plotting Options states are kept as their low 16 bits.
int16_t PlotStateIO(int direction, FileHandle file, int32_t* state) {
  // The value passes through a signed short and is widened again on reading, so -1 comes back as
  // -1, while 65535 would also come back as -1.
  int16_t value = static_cast<int16_t>(*state);
  int16_t result = ShortIO(direction, file, &value);
  if (result == IO_OK && direction == RECORD_READ) *state = value;
  return result;
}

// Every row after the strings block. `h` gives the presence of the optional sections.
int WriteSections(FileHandle file) {
  // The reader takes this value and drops it, but it still has to be written, because the rows
  // after it are found only by their order.
  int result = WriteShort(file, g_symbolSizeMode);
  for (int f = 0; f < FORCE_SLOTS && result == 0; ++f) {
    // A side whose set-up is still to come keeps it: its units stay waiting, here and in the file.
    const bool toCome = (g_setupToComeForces & g_forceBits[f]) != 0;
    // A section is written only for a list that is not empty, and the reader goes by the header's
    // flags. These tests must therefore agree with what FillSituationHeader recorded, and the
    // lists must not change between the two.
    if (g_forces[f].units != nullptr) result = WriteUnitSection(f, file, toCome);
  }
  if (result == 0 && g_trps != nullptr) result = WriteListSection(LIST_TRPS, file);
  if (result == 0 && g_missilesInFlight != nullptr) result = WriteListSection(LIST_MISSILES, file);
  for (int f = 0; f < FORCE_SLOTS && result == 0; ++f) {
    if (g_forces[f].airSorties != nullptr) result = WriteAirSortieList(f, file);
  }
  for (int f = 0; f < FORCE_SLOTS && result == 0; ++f) {
    if (g_forces[f].artillery != nullptr) result = WriteArtillerySection(f, file);
  }
  for (int f = 0; f < FORCE_SLOTS && result == 0; ++f) {
    if (g_forces[f].groups != nullptr) result = WriteTaskGroupSection(f, file);
  }
  if (result == 0) result = WriteBattlefieldListSections(file);
  if (result == 0 && g_restrictedAreas != nullptr) result = WriteRestrictedAreas(file);
  if (result == 0 && g_optionalGroupsUsed != nullptr) result = WriteOptionalGroupUses(file);
  for (int f = 0; f < FORCE_SLOTS && result == 0; ++f) {
    ForceRecord& force = g_forces[f];
    int16_t count = force.deploymentAreaCount;
    // The reader treats a count outside 0 to 10 as damage and refuses the whole file. A stray
    // count of 11 is therefore written as 0 with no areas, which keeps the save loadable.
    if (count < 0 || count > kMaxDeploymentAreas) count = 0;
    result = WriteShort(file, count);
    for (int i = 0; i < count && result == 0; ++i) {
      result = AreaIO(RECORD_WRITE, file, &force.deploymentAreas[i]);
    }
  }
  if (result == 0) result = PlotStateIO(RECORD_WRITE, file, &g_plotFireSupport);
  if (result == 0) result = PlotStateIO(RECORD_WRITE, file, &g_plotUnitNames);
  if (result == 0) result = PlotStateIO(RECORD_WRITE, file, &g_plotTrps);
  if (result == 0) result = PlotStateIO(RECORD_WRITE, file, &g_plotMinefieldLanes);
  if (result == 0) result = WriteShort(file, SECTION_END);
  return result;
}

// Moves a list read through the incoming head to its place.
template <class R>
void MoveIncoming(R*& incoming, R*& list) {
  *ListTail(&list) = incoming;
  // The records now belong to the game's list. Left in place, the incoming head would let
  // PutGameBack free them a second time.
  incoming = nullptr;
}

// Takes the rows in the order WriteSections puts them, with the header deciding which optional
// sections to expect. It stops at the first nonzero result; what was read until then stays in the
// globals, where PutGameBack collects it.
int ReadSections(FileHandle file, const SituationHeader& h) {
  int16_t skipped = 0;
  int result = ReadShort(file, &skipped);
  for (int f = 0; f < FORCE_SLOTS && result == 0; ++f) {
    if (h.unitsPresent[f]) result = ReadUnitSection(f, file);
  }
  if (result == 0 && h.trpsPresent) {
    result = ReadListSection(LIST_TRPS, file);
    // Done even when the section failed, so that records read before the failure are on the game's
    // own list and are freed with it.
    MoveIncoming(g_incomingTrps, g_trps);
  }
  if (result == 0 && h.missilesPresent) {
    result = ReadListSection(LIST_MISSILES, file);
    MoveIncoming(g_incomingMissiles, g_missilesInFlight);
  }
  for (int f = 0; f < FORCE_SLOTS && result == 0; ++f) {
    if (h.airSortiesPresent[f]) result = ReadAirSortieList(f, file);
  }
  for (int f = 0; f < FORCE_SLOTS && result == 0; ++f) {
    if (h.artilleryPresent[f]) result = ReadArtillerySection(f, file);
  }
  for (int f = 0; f < FORCE_SLOTS && result == 0; ++f) {
    if (h.groupsPresent[f]) result = ReadTaskGroupSection(f, file);
  }
  if (result == 0) result = ReadBattlefieldListSections(h, file);
  if (result == 0 && h.restrictedAreasPresent) result = ReadRestrictedAreas(file);
  if (result == 0 && h.optionalGroupsPresent) result = ReadOptionalGroupUses(file);
  for (int f = 0; f < FORCE_SLOTS && result == 0; ++f) {
    int16_t count = 0;
    result = ReadShort(file, &count);
    if (result != 0) break;
    // The force record holds ten areas; a count beyond that (or below 0) is damage.
    if (count < 0 || count > kMaxDeploymentAreas) return IO_ERROR;
    if (count == 0) continue;
    g_forces[f].deploymentAreaCount = count;
    for (int i = 0; i < count && result == 0; ++i) {
      result = AreaIO(RECORD_READ, file, &g_forces[f].deploymentAreas[i]);
    }
  }
  if (result == 0) result = PlotStateIO(RECORD_READ, file, &g_plotFireSupport);
  if (result == 0) result = PlotStateIO(RECORD_READ, file, &g_plotUnitNames);
  if (result == 0) result = PlotStateIO(RECORD_READ, file, &g_plotTrps);
  if (result == 0) result = PlotStateIO(RECORD_READ, file, &g_plotMinefieldLanes);
  int16_t endMarker = 0;
  if (result == 0) result = ReadShort(file, &endMarker);  // present, not compared
  return result;
}

// ---- Writing --------------------------------------------------------------------------------

int WriteSavedGameRows(FileHandle file) {
  // The marker comes ahead of the header because the reader needs it to recognise the file and its
  // compression. SaveGame has the references turned into identifiers before this runs.
  int result = WriteShort(file, g_compressSaves == 1 ? SAVE_MAGIC_COMPRESSED : SAVE_MAGIC_PLAIN);
  SituationHeader header{};
  FillSituationHeader(&header);
  if (result == 0) result = HeaderIO(RECORD_WRITE, file, &header);
  if (result == 0) result = StringsBlockIO(RECORD_WRITE, file);
  if (result == 0) result = WriteSections(file);
  return result;
}

// Writes the rows to a temporary file beside `path` and renames it over `path`. Returns the
// rows' result; -1 when no file could be made there. `reason` says why it failed.
int WriteThroughTemporary(const std::string& path, std::string* reason) {
  const std::string temporary = path + ".tmp";
  FileHandle file = pf::OpenGameFile(temporary, pf::kFileWrite, pf::FileCreation::kCreate);
  if (file == nullptr) {
    *reason = std::strerror(errno);
    return -1;
  }
  // Clears what an earlier call may have left, so the reason reported belongs to this write. If
  // errno is still 0 after a failure, the fixed text further down is used.
  errno = 0;
  int result = WriteSavedGameRows(file);
  int failure = result != 0 ? errno : 0;
  // The close stands first in the condition, so the file is closed even after a failed row. A
  // failed close counts as a failed save, since buffered data may reach the disk only then, but it
  // does not replace an earlier error.
  if (!pf::CloseGameFile(file) && result == 0) {
    result = IO_END_OF_FILE;
    failure = errno;
  }
  // Renaming is the last step and happens only after a good close, so the earlier file is replaced
  // by a completely written one or not at all.
  if (result == 0 && !pf::RenameGameFile(temporary, path)) {
    result = IO_END_OF_FILE;
    failure = errno;
  }
  if (result != 0) {
    // Also reached when only the rename failed, so no temporary file is left beside the old save.
    pf::DeleteGameFile(temporary);
    *reason = failure != 0 ? std::strerror(failure) : "the file could not be written completely";
  }
  return result;
}

// Where a save went and why it failed.
struct SaveOutcome {
  int result = 0;        // 0, a writer's code, or -1 when no file could be made
  std::string path;      // the file written (or tried last)
  std::string reason;    // why it failed
  bool moved = false;    // written to the program folder because the folder took no file
};

// Writes the saved game to folder + name, or to the program folder when the folder takes no
// file. -1 when neither does.
SaveOutcome WriteSavedGameFile(const std::string& folder, const std::string& name) {
  SaveOutcome out;
  out.path = folder + name;
  out.result = WriteThroughTemporary(out.path, &out.reason);
  // Only -1, where no temporary file could be created, leads to the second folder; a write that
  // began and failed is not tried again elsewhere. If the second attempt succeeds, the reason
  // still holds the first folder's failure, because success does not touch it, and SaveGame shows
  // it with the new path.
  if (out.result == -1 && folder != ProgramFolder()) {
    out.path = ProgramFolder() + name;
    out.result = WriteThroughTemporary(out.path, &out.reason);
    out.moved = out.result == 0;
  }
  return out;
}

// The file name a save reports: the folder as a Linux user writes it.
std::string Shown(const std::string& path) {
  return pf::HostPath(path);
}

// ---- Reading --------------------------------------------------------------------------------

bool VersionsCompatible(int fileVersion) {
  // Compares the hundreds and the tens and ignores the last digit. Against program version 405, a
  // file of 409 is accepted (4 and 0 in both), while 410 fails on the tens and 505 on the
  // hundreds.
  return fileVersion / 100 == g_programVersion / 100 &&
         (fileVersion / 10) % 10 == (g_programVersion / 10) % 10;
}

// Each refusal leads to its own alert in ShowLoadFailure. LOAD_NOT_SAVED_GAME is decided by the
// marker alone, LOAD_INCOMPATIBLE by the version and LOAD_OUT_OF_RANGE by the header's values;
// LOAD_DAMAGED means that a later row could not be read.
enum LoadFailure { LOAD_OK, LOAD_NOT_SAVED_GAME, LOAD_INCOMPATIBLE, LOAD_DAMAGED, LOAD_OUT_OF_RANGE };

// Why the header of the last file read was refused (LOAD_OUT_OF_RANGE).
std::string s_rangeProblem;

// Reads the whole file into the (emptied) game. The header is handed back.
LoadFailure ReadSavedGameData(FileHandle file, SituationHeader* header) {
  // Set before anything is checked; it is one of the stashed settings, so a refusal brings the old
  // value back.
  g_gameSource = 2;
  int16_t magic = 0;
  if (ReadShort(file, &magic) != IO_OK ||
      (magic != SAVE_MAGIC_PLAIN && magic != SAVE_MAGIC_COMPRESSED)) {
    return LOAD_NOT_SAVED_GAME;
  }
  // Only the plain marker changes the setting. A compressed file relies on it being 1 already,
  // which is why ReadIntoGame sets it to 1 after every read, good or bad.
  if (magic == SAVE_MAGIC_PLAIN) g_compressSaves = 0;
  if (HeaderIO(RECORD_READ, file, header) != IO_OK) return LOAD_DAMAGED;
  // The blanking is done on the header, before ApplySituationHeader uses it, so the passwords in
  // files older than 403 have no effect on the game.
  if (header->programVersion < 403) {
    for (ForceRecord& force : header->forces) force.password[0] = '\0';
  }
  // The version is judged before the ranges and before the header is applied, so a file of another
  // version is reported as incompatible and not as damaged.
  if (!VersionsCompatible(header->programVersion)) return LOAD_INCOMPATIBLE;
  // A value no game writes would run the game on nonsense (a clock at 67:00, a seat of no force).
  s_rangeProblem = SituationHeaderRangeProblem(*header);
  if (!s_rangeProblem.empty()) return LOAD_OUT_OF_RANGE;
  ApplySituationHeader(APPLY_FULL_LOAD, *header);
  // The objectives are the forces' rectangles. The bit is set, never added: a replay loads save
  // after save into one game, and an added 128 would carry into the next bit at every other load.
  if (g_forces[FORCE_BLUE].missionType == 3 || g_forces[FORCE_RED].missionType == 3) {
    g_scenarioDisplayFlags = static_cast<int16_t>(g_scenarioDisplayFlags | 0x80);
    g_plotObjectives = 1;
  }
  // An unknown map format is not a reason to refuse the file; it falls back to MAP_FORMAT_DAT.
  if (g_mapFormat != MAP_FORMAT_DAT && g_mapFormat != MAP_FORMAT_T3) g_mapFormat = MAP_FORMAT_DAT;
  if (StringsBlockIO(RECORD_READ, file) != IO_OK) return LOAD_DAMAGED;
  if (ReadSections(file, *header) != 0) return LOAD_DAMAGED;
  return LOAD_OK;
}

// Must run after the file is read, because it looks at the passwords in g_forces. A replay is
// always checked. A blue password starting with a star asks only in hot seat, network or mail
// play. Otherwise the question comes when the running mode shares no bit with the saved one, in
// team network play, or when a mail or two-player seat holds another force than the file's. A
// solitaire save reopened in solitaire is therefore not asked.
bool PasswordsAccepted(const SituationHeader& header) {
  if (g_replayState != 0) return g_combatHost->CheckAllForcePasswords(0) != 0;
  if (PasswordStartsWithStar(g_forces[FORCE_BLUE].password)) {
    if ((g_gameMode & (MODE_HOT_SEAT | MODE_NETWORK | MODE_PBM)) == 0) return true;
    return g_combatHost->CheckAllForcePasswords(0) != 0;
  }
  bool ask = (g_gameMode & header.gameMode) == 0 || (g_gameMode & MODE_TEAMS_NETWORK) != 0;
  if ((g_gameMode & (MODE_PBM | MODE_TWO_PLAYER_NETWORK)) != 0 && g_ownForce != header.ownForce) {
    ask = true;
  }
  return !ask || g_combatHost->CheckAllForcePasswords(0) != 0;
}

// Loaded and candidate modules have separate owners because g_scenarioModule is a bare pointer. A
// refused load puts the old pointer back, so the module it points at must not have been replaced
// in the meantime.
std::unique_ptr<pf::PeModule> s_loadedModule;     // the module the last load committed
std::unique_ptr<pf::PeModule> s_candidateModule;  // the module of the load under way
std::string s_candidatePath;                      // and its file

// Seats, fog and visibility of a loaded game; the set-up still pending; the old flag layout.
void SettleLoadedGame(int16_t fileVersion) {
  bool noSolitaire = false;
  // The switch to hot seat comes before the fog and the seats are worked out, since both depend on
  // the mode. The alert about it waits until the game is settled.
  if (g_solitaireAllowed == 0 && (g_gameMode & MODE_SOLITAIRE) != 0 && g_replayState == 0) {
    g_gameMode = MODE_HOT_SEAT;
    noSolitaire = true;
  }
  g_fogForces = SeatFogForces();
  if ((g_gameMode & MODE_TEAMS_NETWORK) != 0) {
    if (g_ruleHooks.isUmpireSeat()) {
      // Force 0 means that the seat owns no side. The umpire and the observer both get it, and
      // SeatFogForces has already cleared the fog for them.
      g_ownForce = 0;
      g_ruleHooks.setUmpireTools(1);
    } else if (g_ownPin == OBSERVER_PIN) {
      g_ownForce = 0;
    }
  } else if ((g_gameMode & MODE_TWO_PLAYER_NETWORK) != 0) {
    // In two-player play the pins 1 and 2 are also the force numbers. With another pin the seat
    // gets no force and no right to give orders.
    if (g_ownPin == 1 || g_ownPin == 2) {
      g_ownForce = g_ownPin;
    } else {
      g_ownForce = 0;
      g_ruleHooks.setOrderingForce(NO_FORCE);
    }
  } else if ((g_gameMode & MODE_SOLITAIRE) != 0) {
    g_ownForce = FORCE_BLUE;
    g_ruleHooks.setOrderingForce(FORCE_BLUE);
  }
  // Guards the index into g_forceBits below. A seat without a force sees by the fog mask alone:
  // nothing is hidden when the mask is 0, and units of fogged forces are hidden otherwise.
  const bool ownForceValid = g_ownForce > 0 && g_ownForce < FORCE_SLOTS;
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    const bool fogged = (g_fogForces & g_forceBits[f]) != 0;
    for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) {
      if (u->state == UNIT_OFF_MAP) continue;
      // A unit shows when its force is not fogged, or when the seat's own force has its bit in the
      // unit's spotted mask. The flag is cleared as well as set, because the file may carry the
      // view of another seat.
      bool visible = !fogged || (ownForceValid && (u->spottedByMask & g_forceBits[g_ownForce]));
      if (visible) {
        u->flags2 |= FLAGS2_VISIBLE;
      } else {
        u->flags2 &= static_cast<uint16_t>(~FLAGS2_VISIBLE);
      }
    }
  }
  // The strings block brings these marks in with the file. They count only in mail play, so a game
  // opened in another mode starts without them.
  if ((g_pbmOrdersSent || g_pbmOrdersReceived) && (g_gameMode & MODE_PBM) == 0) {
    g_pbmOrdersSent = 0;
    g_pbmOrdersReceived = 0;
  }
  g_compressSaves = 1;
  // Only a side this computer sets up can have set-up pending here: what it holds of a side set
  // up elsewhere (by mail, over the network) never loses its marks, and running the start
  // sequence for it would ask the seat's own password again and let it be replaced.
  if (g_replayState == 0) g_setupPendingForce = int16_t(g_ruleHooks.sideWithSetUpToDoHere());
  if (fileVersion < 405) {
    for (int f = 1; f < FORCE_SLOTS; ++f) {
      for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) {
        const UnitTypeRecord* type = UnitTypeOf(u->typeId);
        if (type == nullptr) continue;
        // In files before 405, bits 11 to 15 of flags4 are rebuilt from bits 3 to 7 of the unit
        // type's flags. For example, typeFlags6 0x0028 gives 0x2800, and flags4 0x8123 becomes
        // 0x2923: the low eleven bits stay. Units of an unknown type keep what the file held.
        const uint16_t moved = static_cast<uint16_t>((type->typeFlags6 & 0x00F8) << 8);
        u->flags4 = static_cast<uint16_t>((u->flags4 & ~0xF800) | moved);
      }
    }
  }
  if (noSolitaire) LoadAlert(TEXT_NO_SOLITAIRE);
}

// Reads the file of g_savedGameSpec into the game; on success the game is committed and true
// returned; on failure the running game is back as it was and `failure` says why.
bool ReadIntoGame(FileHandle file, SituationHeader* header, LoadFailure* failure,
                  GameStash* stash) {
  // After a successful return the stash still owns the old game, and the caller has to finish with
  // either FreeLists or PutGameBack. After a failure the stash is spent.
  SetGameAside(*stash);
  *failure = ReadSavedGameData(file, header);
  g_compressSaves = 1;
  // The loaded records are in place, but their links are still held as identifiers; LoadSavedGame
  // resolves them only once the remaining checks have passed.
  if (*failure == LOAD_OK) return true;
  PutGameBack(*stash);
  return false;
}

// A refusal of the saved game's own bytes: the text, then the file it concerns.
void FileLoadAlert(int id) {
  if (g_savedGameMessage == 0) g_savedGameMessage = id;
  const std::string text = LoadTextString(id) + "  (" + Shown(SpecPath(g_savedGameSpec)) + ")";
  g_combatPresenter->ShowAlert(0, 1, kFileAlertWidth, kFileAlertHeight, kAlertSound, 0, 0,
                               text.c_str());
}

void ShowLoadFailure(LoadFailure failure) {
  // This text is built here from the range problem and has no id of its own, so the general
  // cannot-read id is recorded for it.
  if (failure == LOAD_OUT_OF_RANGE) {
    if (g_savedGameMessage == 0) g_savedGameMessage = TEXT_CANNOT_READ;
    const std::string text = "The saved game " + Shown(SpecPath(g_savedGameSpec)) +
                             " is damaged: " + s_rangeProblem + ". Nothing of it was taken.";
    g_combatPresenter->ShowAlert(1, 0, kFileAlertWidth, kFileAlertHeight, kAlertSound, 0, 0,
                                 text.c_str());
    return;
  }
  // There is no return here, so this alert is followed by the general one at the end. The recorded
  // id stays that of the first.
  if (failure == LOAD_NOT_SAVED_GAME) FileLoadAlert(TEXT_NOT_A_SAVED_GAME);
  if (failure == LOAD_INCOMPATIBLE) {
    FileLoadAlert(TEXT_INCOMPATIBLE);
    return;
  }
  FileLoadAlert(TEXT_CANNOT_READ);
}

bool LooksLikeFile(const std::string& path) {
  return pf::FileExists(path);
}

}  // namespace

// Takes the seat's own side out of the chosen fog without changing a global. With forces 1 and 2
// fogged, a two-player seat with pin 1 gets only the bit of force 2. The umpire and the observer
// get no fog, solitaire play clears blue's bit, and other modes, such as hot seat, keep the mask
// as chosen.
std::uint16_t SeatFogForces() {
  std::uint16_t fog = g_fogChosenForces;
  if ((g_gameMode & MODE_TEAMS_NETWORK) != 0) {
    if (g_ruleHooks.isUmpireSeat() || g_ownPin == OBSERVER_PIN) fog = 0;
  } else if ((g_gameMode & MODE_TWO_PLAYER_NETWORK) != 0) {
    if (g_ownPin == 1 || g_ownPin == 2) fog = std::uint16_t(fog & ~g_forceBits[g_ownPin]);
  } else if ((g_gameMode & MODE_SOLITAIRE) != 0) {
    fog = std::uint16_t(fog & ~g_forceBits[FORCE_BLUE]);
  }
  return fog;
}

// Frees units, artillery and sorties only. Task groups, and links from other records to the freed
// ones, are left as they are, so the caller has to take care of those. A force out of range does
// nothing.
void FreeForceLists(int force) {
  if (force < 0 || force >= FORCE_SLOTS) return;
  FreeRecordList(g_forces[force].units);
  FreeRecordList(g_forces[force].artillery);
  FreeRecordList(g_forces[force].airSorties);
}

// One routine serves both directions, so the order of the rows cannot differ between saving and
// loading. The goals of all force slots come first, then the names, the two mail marks and the
// random table. A read that fails part way has already changed globals; the stash puts them back.
int StringsBlockIO(int direction, FileHandle file) {
  int16_t result = IO_OK;
  for (int f = 0; f < FORCE_SLOTS && result == IO_OK; ++f) {
    for (int g = 0; g < kMaxMissionGoals && result == IO_OK; ++g) {
      result = MissionGoalIO(direction, file, &g_forces[f].missionGoals[g]);
    }
  }
  char placeholder[256] = {};
  for (int i = 0; i < FORCE_SLOTS && result == IO_OK; ++i) {
    // These strings carry nothing of the game. They are written empty, and what is read into the
    // buffer is dropped, but the rows must be moved to keep the later ones in step.
    placeholder[0] = '\0';
    result = StringIO(direction, file, placeholder, sizeof placeholder);
  }
  for (int f = 0; f < FORCE_SLOTS && result == IO_OK; ++f) {
    ForceRecord& force = g_forces[f];
    // The name is written as a C string, so it must end within its array; a name that fills the
    // array loses its last character.
    if (direction != RECORD_READ) force.name[sizeof force.name - 1] = '\0';
    result = StringIO(direction, file, force.name, sizeof force.name);
  }
  if (result == IO_OK) {
    if (direction != RECORD_READ) g_scenarioName[sizeof g_scenarioName - 1] = '\0';
    result = StringIO(direction, file, g_scenarioName, sizeof g_scenarioName);
  }
  if (result == IO_OK) {
    placeholder[0] = '\0';
    result = StringIO(direction, file, placeholder, sizeof placeholder);
  }
  if (result == IO_OK) result = ShortIO(direction, file, &g_pbmOrdersSent);
  if (result == IO_OK) result = ShortIO(direction, file, &g_pbmOrdersReceived);
  for (int i = 0; i < kGameRandomTableSize && result == IO_OK; ++i) {
    result = ShortIO(direction, file, &g_gameRandomTable[i]);
  }
  return result;
}

// No count is written. The reader learns from each encoded group whether routes follow and whether
// another group comes after it. Route ids are cut to 16 bits, and an id equal to SECTION_END would
// end the list early. An empty list writes nothing, so WriteSections calls this only when there
// are groups.
int WriteTaskGroupSection(int force, FileHandle file) {
  if (force < 0 || force >= FORCE_SLOTS) return 1;
  uint8_t image[TASK_GROUP_SIZE];
  for (TaskGroup* g = g_forces[force].groups; g != nullptr; g = g->next) {
    EncodeTaskGroup(*g, image);
    int16_t result = RecordIO(RECORD_WRITE, KIND_TASK_GROUP, file, image);
    for (RouteListNode* r = g->routes; r != nullptr && result == IO_OK; r = r->next) {
      result = WriteShort(file, static_cast<int16_t>(r->routePlanId));
    }
    if (result == IO_OK && g->routes != nullptr) result = WriteShort(file, SECTION_END);
    if (result != IO_OK) return result;
  }
  return 0;
}

// Reads at least one group and goes on until a record says that none follows, so it may be called
// only when the header marks the section as present. New groups go behind those already in the
// list.
int ReadTaskGroupSection(int force, FileHandle file) {
  if (force < 0 || force >= FORCE_SLOTS) return 1;
  uint8_t image[TASK_GROUP_SIZE];
  TaskGroup** tail = ListTail(&g_forces[force].groups);
  for (;;) {
    int16_t result = RecordIO(RECORD_READ, KIND_TASK_GROUP, file, image);
    if (result != IO_OK) return result;
    TaskGroup* group = new (std::nothrow) TaskGroup{};
    if (group == nullptr) {
      g_combatPresenter->MemoryErrorAlert();
      return 1;
    }
    LinkKeys keys{};
    DecodeTaskGroup(image, sizeof image, group, &keys);
    // Both links start empty and are built up here. The group joins the list before its routes are
    // read, so a failure among the routes leaves it where PutGameBack can free it.
    group->next = nullptr;
    group->routes = nullptr;
    // The name is a C string wherever it is shown: a field without its NUL is cut to 65
    // characters, as a longer name from the order of battle is.
    group->name[sizeof group->name - 1] = '\0';
    *tail = group;
    tail = &group->next;
    if (keys.a != 0) {
      // The group's route plans, in order, up to the end marker.
      for (;;) {
        int16_t id = 0;
        result = ReadShort(file, &id);
        if (result != IO_OK) return result;
        if (id == SECTION_END) break;
        g_ruleHooks.addTaskRoute(group, id);
      }
    }
    if (keys.next == 0) return 0;
  }
}

// The module becomes only the candidate here; LoadSavedGame makes it the loaded one when the load
// commits. Each success replaces the previous candidate and ends the life of a pointer returned
// for it. On failure the result is null and the previous candidate stays.
const pf::PeModule* LoadScenarioModule(const FileSpec& spec) {
  std::string error;
  std::unique_ptr<pf::PeModule> module =
      pf::PeModule::FromFile(pf::HostPath(SpecPath(spec)), &error);
  if (!module) return nullptr;
  s_candidateModule = std::move(module);
  s_candidatePath = SpecPath(spec);
  return s_candidateModule.get();
}

// Tries the saved game's folder, the program folder and the battle folders in that order, and then
// asks the player. The name comes from the strings block, so the file has to be read first.
const pf::PeModule* FindScenarioModule() {
  const std::string name(g_scenarioName);
  // The name is joined to folders below, so it must be a bare file name; one with a folder part in
  // it is refused like an empty one.
  if (name.empty() || pf::PlainFileName(name) != name) return nullptr;
  const std::string file = name + ".sce";
  // The N'\N form: the name less its last two characters names the scenario's own folder.
  const std::string own = name.size() > 2 ? name.substr(0, name.size() - 2) + "\\" : "";
  const std::string program = ProgramFolder();
  const std::string battles = program + "_Battles\\";
  const std::string saved(g_savedGameSpec.folder, strnlen(g_savedGameSpec.folder, 260));
  const std::string bases[] = {saved, program, battles, battles + "_US\\", battles + "_CA\\"};
  for (const std::string& base : bases) {
    // Each folder is tried directly and then through the scenario's own folder. For a scenario
    // named Alpha'1 that is Alpha'1.sce first and Alpha\Alpha'1.sce second.
    for (const std::string& candidate : {base + file, base + own + file}) {
      if (!LooksLikeFile(candidate)) continue;
      FileSpec spec{};
      // Cutting the file name off the end leaves the folder with its separator, as SpecPath needs
      // it.
      const std::string folder = candidate.substr(0, candidate.size() - file.size());
      std::snprintf(spec.folder, sizeof spec.folder, "%s", folder.c_str());
      std::snprintf(spec.name, sizeof spec.name, "%s", file.c_str());
      // A file that exists but does not load as a module does not end the search; the next place
      // is tried.
      if (const pf::PeModule* module = LoadScenarioModule(spec)) return module;
    }
  }
  // Found nowhere: the player points at the file, which must carry the scenario's name.
  for (;;) {
    FileSpec picked{};
    if (g_combatHost->AskWhereScenarioIs(file.c_str(), &picked) != 1) return nullptr;
    const std::string chosen(picked.name, strnlen(picked.name, sizeof picked.name));
    // With the right name the answer is final: if that file cannot be loaded, the result is null
    // and the player is not asked again. A wrong name shows both names and asks once more.
    if (EqualText(chosen.c_str(), file.c_str(), 0)) return LoadScenarioModule(picked);
    std::string looking = LoadTextString(TEXT_LOOKING_FOR);
    std::string selected = LoadTextString(TEXT_YOU_SELECTED);
    // Both texts must contain a caret, which marks where the file name goes. Without one, find
    // returns npos and replace throws.
    looking.replace(looking.find('^'), 1, file);
    selected.replace(selected.find('^'), 1, chosen);
    g_combatPresenter->ShowMessageWindow(1, 300, 100, 0,
                                         LoadTextString(TEXT_INCORRECT_FILE).c_str(),
                                         looking.c_str(), selected.c_str());
  }
}

// Returns 0 when the game was written and a nonzero value when it was cancelled, not allowed or
// failed. The early returns all come before the references are changed, so they have nothing to
// undo.
int SaveGame(int mode) {
  g_savedGameMessage = 0;
  if (((g_gameMode & MODE_TEAMS_NETWORK) != 0 && !g_isHost) || g_replayState != 0) return 1;
  g_combatPresenter->DeselectUnits();
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    // Units marked as removed are purged while the links are still pointers and before the header
    // and sections look at the lists.
    if (g_forces[f].unitsRemoved) PurgeRemovedUnits(f);
  }
  std::string folder;
  std::string name;
  if (mode == SAVE_ASK_NAME) {
    FileSpec spec{};
    const FileRequest request =
        (g_gameMode & MODE_PBM) != 0 ? FileRequest::kSavePbmGame : FileRequest::kSaveGame;
    if (g_combatHost->ChooseFileToSave(request, &spec) != 0) {
      g_combatPresenter->ClearMessageLines();
      return 1;
    }
    std::snprintf(g_lastSaveName, sizeof g_lastSaveName, "%s", spec.name);
    folder.assign(spec.folder, strnlen(spec.folder, sizeof spec.folder));
    name.assign(spec.name, strnlen(spec.name, sizeof spec.name));
  } else if (mode == SAVE_LOW_MEMORY) {
    folder = ProgramFolder();
    name = LowMemorySaveName();
  } else {
    char autoName[260];
    if (!AutoSaveName(autoName, sizeof autoName)) return 1;
    folder = ProgramFolder();
    name = autoName;
    g_combatPresenter->SetMessageLines(1, 0, 0, 0, 0, LoadTextString(TEXT_AUTO_SAVING).c_str(), "");
  }
  g_combatPresenter->ClearUnitHiding();
  // From here to the matching call near the end there must be no return: the running game cannot
  // go on with its references left as identifiers, whether the write succeeds or not.
  if (g_refState == REFS_POINTERS) UnitRefsToIds();
  // Mail games keep the chosen name as it is. Elsewhere the ending is added unless .kvn already
  // occurs somewhere in the name, so "battle" becomes "battle.kvn".
  if ((g_gameMode & MODE_PBM) == 0 && name.find(".kvn") == std::string::npos) name += ".kvn";

  g_combatPresenter->SetWaitCursor();
  const SaveOutcome saved = WriteSavedGameFile(folder, name);
  g_combatPresenter->RestoreCursor();
  int result = saved.result;
  // No folder took a file. Callers are given 1 in place of the internal -1, and this is the one
  // save failure that sets g_savedGameMessage.
  if (result == -1) {
    g_savedGameMessage = TEXT_WRITE_ERROR;
    g_combatPresenter->ErrorNumberMessage(91, LoadTextString(TEXT_WRITE_ERROR).c_str(),
                                          LoadTextString(TEXT_FILE_IO_ERROR).c_str());
    result = 1;
  } else if (result != 0) {
    // A save that failed part way: the last good file is still there; say why.
    const std::string text = "The game could not be saved as " + Shown(saved.path) + ": " +
                             saved.reason + ". Any earlier file of that name is unchanged.";
    g_combatPresenter->ShowAlert(1, 0, kFileAlertWidth, kFileAlertHeight, 0, 0, 0, text.c_str());
  } else if (saved.moved) {
    const std::string text = "The folder " + Shown(folder) + " takes no new file (" +
                             saved.reason + "): the game was saved as " + Shown(saved.path) + ".";
    g_combatPresenter->ShowAlert(1, 0, kFileAlertWidth, kFileAlertHeight, 0, 0, 0, text.c_str());
  }
  if (g_refState == REFS_IDENTIFIERS) UnitIdsToRefs();
  g_combatPresenter->ClearMessageLines();
  return result;
}

// Returns 1 when the loaded game has taken over, and 0 when the player cancelled or the file was
// refused. With skipDialog set, g_savedGameSpec must already name the file.
int LoadSavedGame(int skipDialog, int loadMap) {
  g_savedGameMessage = 0;
  if (!skipDialog) {
    FileSpec chosen{};
    if (!g_combatHost->ChooseFileToOpen(FileRequest::kSavedGame, nullptr, &chosen)) return 0;
    // Set before the file is opened, because the alerts and the search for the scenario read it. A
    // refused load does not put the earlier file name back.
    g_savedGameSpec = chosen;
    std::snprintf(g_lastSaveName, sizeof g_lastSaveName, "%s", chosen.name);
  }
  FileHandle file = nullptr;
  std::string openError;
  if (OpenFileSpec(g_savedGameSpec, 1, &file, &openError) != 0) {
    const std::string text = "The saved game cannot be opened: " + openError + ".";
    g_combatPresenter->ShowAlert(1, 0, kFileAlertWidth, kFileAlertHeight, 0, 0, 0, text.c_str());
    return 0;
  }

  GameStash stash{};
  SituationHeader header{};
  LoadFailure failure = LOAD_OK;
  const bool read = ReadIntoGame(file, &header, &failure, &stash);
  if (!CloseFile(file)) FileCloseErrorHook(0);
  if (!read) {
    ShowLoadFailure(failure);
    return 0;
  }

  // The file read cleanly; what it names must also be there before the game is committed.
  int refusal = 0;
  int mapCode = 0;
  std::string scenarioProblem;
  if (!PasswordsAccepted(header)) {
    refusal = g_replayState != 0 ? TEXT_REPLAY_PASSWORD_FAILURE : TEXT_PASSWORD_FAILURE;
  } else if (const pf::PeModule* module = FindScenarioModule()) {
    // The file may have been revised since the game was saved: what the game reads from it while
    // it runs is held to the checks a new game's scenario passes.
    if (!CheckScenarioResourcesInPlay(*module, &scenarioProblem)) {
      refusal = TEXT_NO_SCENARIO;
    } else {
      // The load can still be refused over the map. That does no harm here, since the module
      // pointer and the number are both in the stash and are put back with it.
      g_scenarioModule = module;
      g_scenarioNumber = ScenarioNumberOf(*module);
    }
    // The map comes last, so a wrong password or a scenario that fails its checks does not start
    // loading terrain.
    if (refusal == 0 && loadMap) {
      const std::string savedFolder(g_savedGameSpec.folder,
                                    strnlen(g_savedGameSpec.folder, sizeof g_savedGameSpec.folder));
      const std::string scenarioFolder(
          g_scenarioFileSpec.folder, strnlen(g_scenarioFileSpec.folder, kFileSpecFieldSize));
      const std::vector<std::string> folders =
          MapLookupFolders(2, savedFolder, scenarioFolder, ProgramFolder());
      mapCode = LoadTerrainMap(folders, g_combatHost->WorkArea());
      if (mapCode != 0) refusal = TEXT_NO_MAP;
    }
  } else {
    refusal = TEXT_NO_SCENARIO;
  }
  if (refusal != 0) {
    // g_scenarioModule may still point at this module; the next call overwrites it with the
    // stashed pointer before anything uses it.
    s_candidateModule.reset();
    PutGameBack(stash);
    if (refusal == TEXT_NO_MAP) {
      if (g_savedGameMessage == 0) g_savedGameMessage = refusal;
      ShowMapRefusal(mapCode, kAlertSound);
    } else if (!scenarioProblem.empty()) {
      // Refused as the scenario reader refuses the file: what in it is wrong, and where.
      const std::string text = std::string(SCENARIO_NOT_COMPATIBLE_TEXT) + ". " +
                               Shown(s_candidatePath) + ": " + scenarioProblem + ".";
      g_combatPresenter->ShowAlert(0, 1, kFileAlertWidth, kFileAlertHeight, kAlertSound, 0, 0,
                                   text.c_str());
    } else {
      LoadAlert(refusal);
    }
    return 0;
  }

  // The point of no return: the replaced game's records are freed, and nothing after this can
  // refuse the file.
  FreeLists(stash);
  // The move destroys the module of the replaced game. g_scenarioModule already points at the new
  // one, which keeps its address when its owner changes.
  if (s_candidateModule) s_loadedModule = std::move(s_candidateModule);
  // SetGameAside marked the references as pointers for the reading, so the state is set by hand to
  // match the identifiers the readers handed over before they are resolved.
  g_refState = REFS_IDENTIFIERS;
  UnitIdsToRefs();
  ForgetPerGameState(PerGameSide::kEngine);  // the replaced game's, now its records are freed
  g_combatPresenter->UseUnitSymbolSet(g_symbolSizeMode);
  SettleLoadedGame(header.programVersion);
  // Items only set-up allows.
  if (g_turn != 0) {
    for (int item : {11, 14, 20, 15, 17}) g_combatPresenter->DisableOptionsMenuItem(item);
  }
  return 1;
}

// A trial read that goes through the same code as a real load and then brings the running game
// back. It answers for the file's own contents only; passwords, the scenario file and the map are
// not looked at.
int CheckSavedGameFile(const FileSpec& spec) {
  FileHandle file = nullptr;
  if (OpenFileSpec(spec, 1, &file) != 0) return 0;
  GameStash stash{};
  SituationHeader header{};
  LoadFailure failure = LOAD_OK;
  const bool read = ReadIntoGame(file, &header, &failure, &stash);
  CloseFile(file);
  // Only after a successful read: a failed one has already put the game back, and a second call
  // would free the running game's own lists and then restore pointers to them.
  if (read) PutGameBack(stash);
  return read ? 1 : 0;
}

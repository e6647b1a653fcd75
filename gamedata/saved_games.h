// Saved games: the whole situation of a running game in one file (header, names and random
// table, every force's units, batteries, sorties and task groups, every battlefield list), the
// automatic saves of the combat phase and the emergency low-memory save; and loading them back.
//
// Writing goes to a temporary file beside the target that is renamed over it only once every
// row was written, so a failed save never destroys the last good file. Loading reads the whole
// file into the game with the running game's lists and settings set aside, and commits only when
// everything read cleanly; otherwise the running game is put back as it was.
#pragma once

#include <cstdint>

#include "toolbox/files.h"

namespace pf {
class PeModule;
}

constexpr int16_t SAVE_MAGIC_PLAIN = 5002;
constexpr int16_t SAVE_MAGIC_COMPRESSED = 5004;
constexpr int16_t SECTION_END = 999;

// SaveGame modes.
constexpr int SAVE_ASK_NAME = 0;
constexpr int SAVE_LOW_MEMORY = 1;
constexpr int SAVE_AUTOMATIC = 2;

// The state of a game kept in saved games besides the header's (owned here until the
// subsystems that use them hold them).
extern int16_t g_autoSaveMode;  // AUTOSAVE_LAST_TURN (5), AUTOSAVE_ALL_TURNS (6), else off
extern int16_t g_replayState;   // non-zero while a replay runs
extern int16_t g_gameSource;    // 2: the game came from a saved game
extern char g_lastSaveName[260];
extern FileSpec g_savedGameSpec;
extern FileSpec g_scenarioFileSpec;
extern int16_t g_setupPendingForce;
extern int16_t g_unsavedChanges;
extern char g_scenarioName[256];
extern int16_t g_scenarioNumber;
extern int16_t g_pbmOrdersSent;
extern int16_t g_pbmOrdersReceived;
extern int32_t g_plotFireSupport;
extern int32_t g_plotUnitNames;
extern int32_t g_plotTrps;
extern int32_t g_plotMinefieldLanes;
extern int16_t g_plotObjectives;
extern int16_t g_scenarioDisplayFlags;
// Text id of the first message the last save or load showed (0: none).
extern int g_savedGameMessage;

// Result 0 written; 1 refused, cancelled or the file could not be made; otherwise the first
// failing record or section result (the old file is then untouched).
int SaveGame(int mode);
// Result 1 loaded, 0 not loaded (cancelled, or refused after its message; the running game is
// then as it was).
int LoadSavedGame(int skipDialog, int loadMap);
// Reads a saved game whole and puts the running game back afterwards: 1 when the file reads
// cleanly. Looks for no scenario or map.
int CheckSavedGameFile(const FileSpec& spec);

// Frees the nodes of the force's unit, battery and sortie lists and empties the three heads.
void FreeForceLists(int force);
int StringsBlockIO(int direction, FileHandle file);
int WriteTaskGroupSection(int force, FileHandle file);
int ReadTaskGroupSection(int force, FileHandle file);

// The forces this seat's fog of war hides, as a load sets them: the chosen ones, less the seat's
// own force; none for an umpire or an observer.
std::uint16_t SeatFogForces();
// The scenario module of the game just read, found by its name; null when none loads.
const pf::PeModule* FindScenarioModule();
const pf::PeModule* LoadScenarioModule(const FileSpec& spec);

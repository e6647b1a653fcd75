// The names of the automatic saves and of the emergency low-memory save, all in the program
// folder.
#pragma once

#include <string>

#include "platform/clock.h"

constexpr int AUTOSAVE_LAST_TURN = 5;  // one file, overwritten each combat minute
constexpr int AUTOSAVE_ALL_TURNS = 6;  // one file per turn, named by turn and date stamp

// The number of the automatic save of all turns made as the turn ends (at the start of its combat
// minute): `turn` + 1. The file's name carries its last four digits. A replay counts its saves by
// this number.
inline int AutoSaveNumber(int turn) {
  return turn + 1;
}

// The name of the folder below the program folder that holds the automatic saves.
std::string AutoSavesFolderName();
// The game path, below the program folder, of the automatic save of the mode for the turn that
// ends (numbered by AutoSaveNumber) at the given time; false for any other mode.
bool AutoSaveNameAt(int mode, int turn, const pf::LocalDateTime& when, char* out, int size);
// The same for g_autoSaveMode, g_turn and now.
bool AutoSaveName(char* out, int size);
// "SavedGameLowMemory.kvn".
const char* LowMemorySaveName();

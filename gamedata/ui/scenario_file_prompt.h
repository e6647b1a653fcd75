// The question for the scenario file a saved game names when it lies in none of the folders
// scenarios are looked for in.
#pragma once

#include "toolbox/files.h"

// The open dialog "Where is the file: <fileName>"; a cancel asks whether to quit the program:
// Yes quits it (with the save question while a game is under way) and gives up, No opens the
// dialog again. 1 with the file picked in *spec, 0 when the player gave up.
int AskWhereScenarioIs(const char* fileName, FileSpec* spec);

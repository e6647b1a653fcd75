// The game's open-file dialog.
#pragma once

#include "toolbox/files.h"

// What the user picked: chosen 1 and the file, or chosen 0 when the dialog was cancelled.
struct FileChoice {
  int chosen = 0;
  FileSpec spec;
};

// Kinds of the open dialog (title and file filter).
enum OpenFileKind {
  OPEN_WHERE_IS_MAP = 1,
  OPEN_TERRAIN_MAP = 2,
  OPEN_WHERE_IS_SCENARIO = 3,
  OPEN_SCENARIO = 4,
  OPEN_SAVED_GAME = 5,
  OPEN_OVERLAY = 6,
  OPEN_ORDERS = 7,
  OPEN_EXPORT = 8,
};

// Shows the open dialog of the kind (`name` completes the "Where is the file: " titles).
void ChooseFileToOpen(int kind, const char* name, FileChoice* choice);

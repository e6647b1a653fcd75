// The save dialog of the game's files.
#pragma once

#include "toolbox/files.h"

// Kinds of the save dialog.
constexpr int SAVE_GAME = 1;
constexpr int SAVE_PBM_GAME = 2;
constexpr int SAVE_PBM_ORDERS = 4;
constexpr int SAVE_REPORT = 5;
constexpr int SAVE_EXPORT = 6;

// 0 when a file was chosen (in *spec), 1 when cancelled. `name` is the proposal of kinds 5 and 6.
int ChooseFileToSave(int kind, int unused, FileSpec* spec, const char* name);

struct FileDialogSpec;
// Clears the dialog record before each save dialog.
void InitSaveDialogSpec(FileDialogSpec* spec);

// The program's own open and save dialogs (drawn with the toolbox's dialogs and list control, so
// they work the same in a real window, headless and in tests) and the game's open-file dialog
// by kind.
#pragma once

#include <string>
#include <vector>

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

// One entry of a dialog's file-type box: a description and its patterns ("*.kvn;*.bms").
struct FileFilter {
  std::string description;
  std::string patterns;
};

// Everything one open or save dialog needs.
struct FileDialogSpec {
  std::string title;
  std::vector<FileFilter> filters;  // none: every file is listed
  int filterIndex = 1;              // from 1
  std::string initialFolder;        // empty: the current folder
  bool keepFolder = true;           // false: the folder of the chosen file becomes current
  bool save = false;                // a save dialog: the file need not exist
  std::string defaultExtension;     // save: added to a typed name without an extension
  bool promptOverwrite = false;     // save: an existing file is replaced only after a Yes
};

// Shows the dialog; `name` (260 characters) holds the proposed name on entry and the chosen
// file's full path on return. 1 when a file was chosen, 0 when cancelled.
int RunFileDialog(const FileDialogSpec& spec, char* name);

// Whether the file name matches one of the ';'-separated patterns ("*" and "?" wildcards,
// letter case ignored). No patterns match everything.
bool NameMatchesPatterns(const std::string& name, const std::string& patterns);

// The open dialog used by ChooseFileToOpen: the filter is given as a list, filterIndex from 1,
// name a buffer of 260 that receives the full path, initial folder null for the current one;
// keepFolder 0 leaves the current folder as it was. 1 chosen, 0 cancelled. The owner window is
// kept for the caller's records only.
int ChooseOpenFile(void* owner, const char* title, const std::vector<FileFilter>& filter,
                   int filterIndex, char* name, const char* initialFolder, int keepFolder);

// Splits a full path into the drive and folder (ending with a backslash) and the file name.
void FolderOfPath(const char* path, char* folder);
void FileNameOfPath(const char* path, char* name);

// Shows the open dialog of the kind (`name` completes the "Where is the file: " titles).
void ChooseFileToOpen(int kind, const char* name, FileChoice* choice);

// Folders: listing a folder's entries and the program's current folder, both as game paths
// (backslashes, Windows-1252), for the program's own open and save dialogs.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace pf {

struct FolderEntry {
  std::string name;  // Windows-1252
  bool isFolder = false;
};

// The entries of the folder (no "." or ".."), folders first, each group sorted without regard
// to letter case. Empty when the folder cannot be read.
std::vector<FolderEntry> ListFolder(std::string_view gamePath);
bool FolderExists(std::string_view gamePath);

// The current folder as a game path ending with a backslash; it starts as the process's working
// folder. Setting it to a folder that does not exist is refused (false).
std::string CurrentFolder();
bool SetCurrentFolder(std::string_view gamePath);

}  // namespace pf

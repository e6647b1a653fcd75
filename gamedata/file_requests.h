// The files the loaders and writers of game data ask the player to point at or to name. The
// display turns each request into its own dialog.
#pragma once

enum class FileRequest {
  kWhereIsMap,   // the map's grid file, found in none of the folders maps are looked for in
  kTerrainMap,   // any grid file (a scenario that names no map)
  kSavedGame,    // a saved game to load
  kSaveGame,     // the name a game is saved under
  kSavePbmGame,  // the same for a play-by-mail game
};

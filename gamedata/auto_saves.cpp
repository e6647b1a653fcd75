/*
 * Builds save names as a folder, a backslash and a file name, taking the folder and base name from
 * loaded texts, with English fallbacks when a text is empty.
 */
#include "gamedata/auto_saves.h"

#include <cstdio>
#include <cstring>

#include "gamedata/date_stamp.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "toolbox/texts.h"

namespace {

void TextOr(int id, const char* fallback, char* out) {
  LoadText(out, id, 0);
  if (out[0] == '\0') std::strcpy(out, fallback);
}

}  // namespace

std::string AutoSavesFolderName() {
  char folder[256];
  TextOr(8592, "Auto Saves", folder);
  return folder;
}

bool AutoSaveNameAt(int mode, int turn, const pf::LocalDateTime& when, char* out, int size) {
  if (mode != AUTOSAVE_LAST_TURN && mode != AUTOSAVE_ALL_TURNS) return false;
  const std::string folderName = AutoSavesFolderName();
  const char* folder = folderName.c_str();
  char base[256];
  TextOr(6012, "AutoSave", base);
  int n = 0;
  if (mode == AUTOSAVE_LAST_TURN) {
    n = std::snprintf(out, static_cast<size_t>(size), "%s\\%s.kvn", folder, base);
  } else {
    char stamp[12];
    FormatDateStamp(when, stamp);
    // Turn 12 is saved as number 13, written 0013; the remainder keeps four digits, so turn 9999
    // gives 0000.
    n = std::snprintf(out, static_cast<size_t>(size), "%s\\%s%04d %s.kvn", folder, base,
                      AutoSaveNumber(turn) % 10000, stamp);
  }
  // snprintf returns the length it needed, so a name cut short by the buffer counts as failure.
  return n > 0 && n < size;
}

bool AutoSaveName(char* out, int size) {
  return AutoSaveNameAt(g_autoSaveMode, g_turn, pf::GetLocalDateTime(), out, size);
}

const char* LowMemorySaveName() {
  return "SavedGameLowMemory.kvn";
}

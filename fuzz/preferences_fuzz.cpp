// The preferences files: whatever the two files hold, the records read are within their limits
// or both go back to their defaults; nothing is read outside the files' bytes. The first byte
// of an input says where the second file starts.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_files.h"
#include "gamedata/game_globals.h"
#include "gamedata/preferences.h"
#include "platform/files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzFolder& folder = TheFuzzFolder();
  static bool ready = [&folder] {
    g_programVersion = 406;
    // The files live in the program folder: the run's own folder stands in for it.
    pf::SetProgramPath(pf::GamePath(folder.Path() + "/korvan4"));
    return true;
  }();
  (void)ready;
  if (size == 0) return 0;
  const std::size_t split = std::min<std::size_t>(size - 1, std::size_t(data[0]) * 4);
  char name[64];
  PrefsFileName(1, name, sizeof name);
  if (folder.Write(name, data + 1, split).empty()) return 0;
  PrefsFileName(2, name, sizeof name);
  if (folder.Write(name, data + 1 + split, size - 1 - split).empty()) return 0;
  ReadPreferences();
  folder.Empty();
  if (g_language != 1 && g_language != 2) __builtin_trap();
  for (const auto& password : g_listFilterPrefs.enteredPasswords) {
    if (password[0] != '\0') __builtin_trap();  // passwords never come from the file
  }
  return 0;
}

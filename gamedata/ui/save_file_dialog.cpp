/*
 * Asks the player where to save a file and hands back the folder and name; the file itself is
 * written elsewhere. The kind selects the title, filters, default extension and proposed name, and
 * all kinds then share one run of the file dialog. For the play-by-mail kinds the player's own
 * force also decides the extension and the letter in the name.
 */
#include "gamedata/ui/save_file_dialog.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gamedata/date_stamp.h"
#include "gamedata/preferences.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "shell/map_window.h"
#include "toolbox/ui/file_dialogs.h"
#include "toolbox/texts.h"

namespace {

std::string LoadedText(int id, const char* fallback) {
  char text[256] = {};
  // The fallback goes into the buffer first, so it is what the caller gets when LoadTextAt writes
  // nothing.
  std::snprintf(text, sizeof text, "%s", fallback);
  LoadTextAt(text, id, 0);
  return text;
}

FileFilter Filter(const char* english, const char* french, const char* patterns) {
  return {g_language == 2 ? french : english, patterns};
}

// "B" or "R", "T" and the coming turn as three digits.
std::string SideAndTurn() {
  char text[16];
  // With own force 1 and turn 11 this gives "BT012". The remainder keeps the number to three
  // digits, so turn 999 gives "000".
  std::snprintf(text, sizeof text, "%sT%03d", g_ownForce == 1 ? "B" : "R", (g_turn + 1) % 1000);
  return text;
}

std::string DateStamp() {
  // The stamp is appended, so the buffer has to start as an empty string.
  char stamp[256] = {};
  AppendDateStamp(stamp);
  return stamp;
}

}  // namespace

void InitSaveDialogSpec(FileDialogSpec* spec) {
  *spec = FileDialogSpec{};
}

// Fills *out only when a file was chosen. After a cancel or an unknown kind it returns 1 and
// leaves *out untouched.
int ChooseFileToSave(int kind, int, FileSpec* out, const char* name) {
  FileDialogSpec spec;
  InitSaveDialogSpec(&spec);
  spec.save = true;
  spec.promptOverwrite = true;
  // The folder saved into becomes current, so the next save proposes its name there.
  spec.keepFolder = false;
  const bool blue = g_ownForce == 1;
  std::string proposed;
  switch (kind) {
    case SAVE_GAME:
      spec.title = LoadedText(7518, "Save game as:");
      // The French literal is split after \xe9 because the following "e" is a hex digit too and
      // would be read as part of the escape.
      spec.filters = {Filter("Saved Game (*.kvn)",
                             "Joute enregistr\xe9"
                             "e (*.kvn)",
                             "*.kvn")};
      spec.defaultExtension = "kvn";
      // The dated name is made only while there is no last name. It stays in g_lastSaveName even
      // if the player cancels, so the next save proposes it again.
      if (g_lastSaveName[0] == '\0') {
        std::snprintf(g_lastSaveName, sizeof g_lastSaveName, "Saved Game %s.kvn",
                      DateStamp().c_str());
      }
      proposed = g_lastSaveName;
      break;
    case SAVE_PBM_GAME:
      spec.title = LoadedText(7518, "Save game as:");
      spec.filters = {blue ? Filter("Saved Game PBM Blue (*.bms)",
                                    "Joute enregistr\xe9"
                                    "e JPC Bleue (*.bms)",
                                    "*.bms")
                           : Filter("Saved Game PBM Red (*.rms)",
                                    "Joute enregistr\xe9"
                                    "e JPC Rouge (*.rms)",
                                    "*.rms")};
      spec.defaultExtension = blue ? "bms" : "rms";
      proposed = LoadedText(6085, "PBM Game ") + SideAndTurn() + " " + DateStamp() +
                 (blue ? ".bms" : ".rms");
      break;
    case SAVE_PBM_ORDERS:
      spec.title = LoadedText(6084, "Save orders as:");
      spec.filters = {blue ? Filter("Orders PBM Blue (*.bmo)", "Ordres JPC Bleue (*.bmo)", "*.bmo")
                           : Filter("Orders PBM Red (*.rmo)", "Ordres JPC Rouge (*.rmo)", "*.rmo")};
      spec.defaultExtension = blue ? "bmo" : "rmo";
      proposed = LoadedText(6082, "PBM Orders ") + SideAndTurn() + (blue ? ".bmo" : ".rmo");
      break;
    case SAVE_REPORT:
      spec.title = LoadedText(6171, "Save file as:");
      spec.filters = {Filter("Report (*.txt)", "Compte rendu (*.txt)", "*.txt")};
      spec.defaultExtension = "txt";
      // A null or empty name falls back to "Untitled".
      proposed = name && name[0] ? name : "Untitled";
      break;
    case SAVE_EXPORT:
      spec.title = LoadedText(6171, "Save file as:");
      spec.filters = {{"Export (*.xls)", "*.xls"}, {"Text (*.txt)", "*.txt"}};
      spec.defaultExtension = "xls";
      proposed = name && name[0] ? name : "Untitled";
      break;
    default:
      return 1;
  }
  char path[kFileSpecFieldSize] = {};
  // The buffer carries the proposal into the dialog and the chosen path out of it. A proposal too
  // long for it is cut.
  std::snprintf(path, sizeof path, "%s", proposed.c_str());
  const int chosen = RunFileDialog(spec, path);
  RedrawMapWindow();
  if (chosen != 1) return 1;
  *out = FileSpec{};
  FolderOfPath(path, out->folder);
  FileNameOfPath(path, out->name);
  return 0;
}

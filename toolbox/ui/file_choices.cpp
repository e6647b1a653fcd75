// The game's open dialog by kind: its titles and filters depend on the game's language, turn,
// side and replay state, so it lives apart from the dialogs the map editor shares.
#include "toolbox/ui/file_dialogs.h"

#include <cstdio>
#include <string>
#include <vector>

#include "gamedata/preferences.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_routing.h"

namespace {

// Read at each call, so a change of g_language shows in the next dialog's filters.
bool French() {
  return g_language == 2;
}

// Picks the description by language; the patterns are the same in both, so the choice never alters
// which files are listed.
FileFilter Filter(const char* english, const char* french, const char* patterns) {
  return {French() ? french : english, patterns};
}

// The fallback is put into the buffer before LoadTextAt runs, so it is what the title shows
// wherever that call leaves the buffer alone.
std::string LoadedText(int id, const char* fallback) {
  char text[256] = {};
  std::snprintf(text, sizeof text, "%s", fallback);
  LoadTextAt(text, id, 0);
  return text;
}

}  // namespace

// The choice is reset first, so an unknown kind or a cancelled dialog leaves chosen at 0 with an
// empty spec.
void ChooseFileToOpen(int kind, const char* name, FileChoice* choice) {
  *choice = FileChoice{};
  // A null name becomes empty text, because it is appended to a std::string and printed with %s
  // below.
  const char* where = name ? name : "";
  std::string title;
  std::vector<FileFilter> filters;
  bool changesFolder = false;
  const FileFilter map = Filter("Map (*.dat)", "Carte (*.dat)", "*.dat");
  const FileFilter scenario = Filter("Scenario (*.sce)", "Sc\xe9nario (*.sce)", "*.sce");
  switch (kind) {
    case OPEN_WHERE_IS_MAP:
      title = LoadedText(7516, "Where is the file: ") + where;
      filters = {map};
      break;
    case OPEN_TERRAIN_MAP:
      title = LoadedText(6024, "Select a Terrain Map...");
      filters = {map};
      break;
    case OPEN_WHERE_IS_SCENARIO:
      title = LoadedText(7516, "Where is the file: ") + where;
      filters = {scenario};
      changesFolder = true;
      break;
    case OPEN_SCENARIO:
      title = LoadedText(7528, "Select a scenario....");
      filters = {scenario};
      changesFolder = true;
      break;
    case OPEN_SAVED_GAME:
      title = LoadedText(7527, "Select a saved game....");
      if (g_replayState != 0) {
        // The French literal is cut after \xe9 because a hex escape takes in every hex digit that
        // follows, and the next letter, e, is one.
        filters = {Filter("Saved Game (*.kvn)",
                          "Joute enregistr\xe9"
                          "e (*.kvn)",
                          "*.kvn")};
      } else {
        filters = {Filter("Saved Game (*.kvn;*.bms;*.rms)",
                          "Joute enregistr\xe9"
                          "e (*.kvn;*.bms;*.rms)",
                          "*.kvn;*.bms;*.rms")};
      }
      changesFolder = true;
      break;
    case OPEN_OVERLAY:
      title = LoadedText(7557, "Select an overlay file....");
      filters = {Filter("Map Overlay (*.bmp)", "Calque Carte (*.bmp)", "*.bmp")};
      break;
    case OPEN_ORDERS: {
      title = LoadedText(6080, "Select file to read orders from...");
      title += French() ? " (Ordres #" : " (Orders #";
      // The number shown is one above g_turn: with g_turn 4 the title ends in "#5)".
      title += std::to_string(g_turn + 1) + ")";
      // Any other value of g_ownForce leaves the filters empty, and then the dialog lists every
      // file.
      if (g_ownForce == 1) {
        filters = {Filter("Orders PBM Red (*.rmo)", "Ordres JPC Rouge (*.rmo)", "*.rmo")};
      } else if (g_ownForce == 2) {
        filters = {Filter("Orders PBM Blue (*.bmo)", "Ordres JPC Bleue (*.bmo)", "*.bmo")};
      }
      changesFolder = true;
      break;
    }
    case OPEN_EXPORT:
      title = LoadedText(5508, "Select an export file...");
      filters = {{"Export (*.xls)", "*.xls"}, {"Text (*.txt)", "*.txt"}};
      break;
    default:
      return;
  }
  char path[kFileSpecFieldSize] = {};
  // The scenario search proposes the name it looks for.
  if (kind == OPEN_WHERE_IS_SCENARIO) std::snprintf(path, sizeof path, "%s", where);
  // A 1 in the last argument lets the chosen file's folder become the current one; ChooseOpenFile
  // turns it into keepFolder false.
  int chosen =
      ChooseOpenFile(nullptr, title.c_str(), filters, 1, path, nullptr, changesFolder ? 1 : 0);
  // Done before the result is tested, so the main window is redrawn after a cancel too.
  g_dialogRouting->DialogStepRedrawMainWindow();
  if (chosen != 1) return;
  choice->chosen = 1;
  choice->spec.volume = 0;
  // The folder keeps its final backslash, so folder and name put together give the path again.
  FolderOfPath(path, choice->spec.folder);
  FileNameOfPath(path, choice->spec.name);
}

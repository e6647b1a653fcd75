/*
 * Loads a scenario in stages: the file is picked or the last one reused, opened as a PE module,
 * checked for its contents, and then handed to LoadScenarioFromModule with the folders where its
 * map may lie. A stage that fails returns at once, so the later ones can rely on path and module
 * being good. The wait cursor goes on just before the file is opened, and each exit after that
 * puts the arrow back, directly or through ShowScenarioRefusal.
 */
#include "gamedata/ui/scenario_loading.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gamedata/saved_games.h"
#include "gamedata/scenario_module.h"
#include "gamedata/terrain_map.h"
#include "platform/files.h"
#include "platform/pe_module.h"
#include "platform/ui/desktop.h"
#include "shell/alerts.h"
#include "shell/cursors.h"
#include "toolbox/files.h"
#include "toolbox/ui/file_dialogs.h"

namespace {

constexpr int kNotCompatibleSound = 13071;

// The refusal of a scenario file the game cannot play: the file, and what in it is wrong (empty
// for a scenario not made for this version).
void ShowScenarioRefusal(const char* path, const std::string& why) {
  SetCursorShape(CURSOR_ARROW);
  const std::string text = std::string(SCENARIO_NOT_COMPATIBLE_TEXT) + ". " +
                           pf::HostPath(path) + (why.empty() ? "." : ": " + why + ".");
  ShowAlert(0, 0, 0, 0, kNotCompatibleSound, 0, 0, text.c_str());
}

}  // namespace

// Matches the reader's English wording by substring or prefix, so a rewording there changes the
// branch taken here. An empty or unknown reason falls through to the last line.
std::string ScenarioRefusalReason(const std::string& why) {
  const auto has = [&why](const char* part) { return why.find(part) != std::string::npos; };
  if (has("not a regular file")) return "it is not a regular file";
  if (has("larger than 64 MB")) return "it is larger than 64 MB, more than any scenario holds";
  if (why.rfind("cannot open ", 0) == 0) {
    // The last ": " is the cut, so one inside the path does no harm: "cannot open a: b: Permission
    // denied" gives "permission denied".
    const std::size_t cut = why.rfind(": ");
    std::string reason = cut == std::string::npos ? "" : why.substr(cut + 2);
    if (!reason.empty() && reason[0] >= 'A' && reason[0] <= 'Z') reason[0] = char(reason[0] + 32);
    return reason.empty() ? "it cannot be opened" : reason;
  }
  if (why.rfind("cannot read", 0) == 0) return "it cannot be read";
  return "the file is not a scenario or it is damaged";
}

void LoadScenario(int useLast) {
  if (useLast == 0) {
    FileChoice choice;
    ChooseFileToOpen(OPEN_SCENARIO, nullptr, &choice);
    if (choice.chosen == 0) return;
    g_scenarioFileSpec = choice.spec;
  }
  char path[kMaxPathLength + 1];
  std::string why;
  std::unique_ptr<pf::PeModule> module;
  if (FileSpecPath(g_scenarioFileSpec, path)) {
    SetCursorShape(CURSOR_WAIT);
    module = pf::PeModule::FromFile(pf::HostPath(path), &why);
  }
  if (!module) {
    SetCursorShape(CURSOR_ARROW);
    // The refusal names the file and says why in a player's words.
    std::string text = SCENARIO_CANNOT_LOAD_TEXT;
    const std::string reason = ScenarioRefusalReason(why);
    // Repeats the path test to tell apart the two ways module can be null: no path could be built,
    // or the file at that path was refused.
    if (FileSpecPath(g_scenarioFileSpec, path)) {
      text += " " + pf::HostPath(path) + ": " + reason + ".";
    } else {
      text += " The name of the scenario file is too long.";
    }
    ShowAlert(0, 0, 0, 0, kNotCompatibleSound, 0, 0, text.c_str());
    return;
  }
  ScenarioContents check;
  bool notCompatible = false;
  if (!ReadScenarioContents(*module, &check, &why, &notCompatible)) {
    ShowScenarioRefusal(path, notCompatible ? "" : why);
    return;
  }
  char program[kMaxPathLength + 1] = {};
  GetProgramFolder(nullptr, program, sizeof program);
  // The folder field may be filled to its end without a terminating zero, hence the bounded
  // length.
  const std::string scenarioFolder(g_scenarioFileSpec.folder,
                                   strnlen(g_scenarioFileSpec.folder, kFileSpecFieldSize));
  // A scenario being loaded is the game's source: no saved game's folder is looked in.
  const std::vector<std::string> folders = MapLookupFolders(1, "", scenarioFolder, program);
  int mapCode = 0;
  // The module is given away here and must not be used afterwards. On failure mapCode tells whose
  // fault it was: 0 the scenario, anything else the map, with 2 ending the load without an alert.
  if (LoadScenarioFromModule(std::move(module), folders, pf::GetWorkArea(), &why, nullptr,
                             &mapCode) != 0) {
    if (mapCode == 0) {
      // The map was found but the scenario does not fit it.
      ShowScenarioRefusal(path, why);
      return;
    }
    SetCursorShape(CURSOR_ARROW);
    if (mapCode != 2) ShowMapRefusal(mapCode);
    return;
  }
  SetCursorShape(CURSOR_ARROW);
}

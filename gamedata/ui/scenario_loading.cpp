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

}  // namespace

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
    std::string text = SCENARIO_CANNOT_LOAD_TEXT;
    if (!why.empty()) text += " " + why;
    ShowAlert(0, 0, 0, 0, kNotCompatibleSound, 0, 0, text.c_str());
    return;
  }
  ScenarioContents check;
  bool notCompatible = false;
  if (!ReadScenarioContents(*module, &check, &why, &notCompatible)) {
    SetCursorShape(CURSOR_ARROW);
    ShowAlert(0, 0, 0, 0, kNotCompatibleSound, 0, 0,
              notCompatible ? SCENARIO_NOT_COMPATIBLE_TEXT
                            : (std::string(SCENARIO_NOT_COMPATIBLE_TEXT) + ". " + why).c_str());
    return;
  }
  char program[kMaxPathLength + 1] = {};
  GetProgramFolder(nullptr, program, sizeof program);
  const std::string scenarioFolder(g_scenarioFileSpec.folder,
                                   strnlen(g_scenarioFileSpec.folder, kFileSpecFieldSize));
  // A scenario being loaded is the game's source: no saved game's folder is looked in.
  const std::vector<std::string> folders = MapLookupFolders(1, "", scenarioFolder, program);
  int mapCode = 0;
  if (LoadScenarioFromModule(std::move(module), folders, pf::GetWorkArea(), &why, nullptr,
                             &mapCode) != 0) {
    SetCursorShape(CURSOR_ARROW);
    if (mapCode != 2) ShowMapRefusal(mapCode);
    return;
  }
  SetCursorShape(CURSOR_ARROW);
}

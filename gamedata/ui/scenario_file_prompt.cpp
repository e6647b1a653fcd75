#include "gamedata/ui/scenario_file_prompt.h"

#include "shell/menu_dispatch.h"
#include "toolbox/texts.h"
#include "toolbox/ui/file_dialogs.h"
#include "toolbox/ui/standard_dialogs.h"

namespace {

constexpr int TEXT_QUIT_AFTER_CANCEL = 7541;

}  // namespace

int AskWhereScenarioIs(const char* fileName, FileSpec* spec) {
  for (;;) {
    FileChoice choice;
    ChooseFileToOpen(OPEN_WHERE_IS_SCENARIO, fileName, &choice);
    if (choice.chosen == 1) {
      *spec = choice.spec;
      return 1;
    }
    // Yes quits the program as File > Quit does; nothing is lost, as the load has changed
    // nothing yet. Should the player keep the game after all, the load is given up all the same.
    if (AskYesNo(1, 0, 0, 0, 0, LoadTextString(TEXT_QUIT_AFTER_CANCEL).c_str()) == 1) {
      QuitWithSaveQuestion();
      return 0;
    }
  }
}

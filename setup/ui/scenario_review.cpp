/*
 * Lets the player read a scenario's mission notes before deciding to run it. ReviewScenarios
 * loops: a file is chosen and opened as a module, ScenarioReviewWindow shows its notes, and the
 * answer ends the loop, repeats it with another file, or hands the chosen file back. The module is
 * held only while its window is up, and the caller's record and the global file spec receive the
 * file only when the player picks the run button.
 */
#include "setup/ui/scenario_review.h"

#include <cstring>
#include <memory>
#include <string>

#include "gamedata/game_globals.h"
#include "gamedata/preferences.h"
#include "gamedata/saved_games.h"
#include "gamedata/ui/scenario_loading.h"
#include "platform/files.h"
#include "platform/pe_module.h"
#include "reports/ui/text_lines_export.h"
#include "setup/ui/information_screens.h"
#include "setup/ui/start_screen.h"
#include "shell/alerts.h"
#include "shell/list_scrolling.h"
#include "shell/map_window.h"
#include "shell/menu_states.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/file_dialogs.h"
#include "toolbox/ui/port_font.h"
#include "toolbox/ui/ports.h"

namespace {

// Item ids of the buttons; the notes list takes 201.
constexpr int kCancel = 202;
constexpr int kRunIt = 203;
constexpr int kReviewAnother = 204;
constexpr int kSave = 205;

// The buttons share one row, from 382 to 402, so callers give only the left and right edges.
void AddButton(PortRecord* d, int id, int textId, int left, int right) {
  ShortRect r;
  MakeRect(&r, left, 382, right, 402);
  AddDialogItem(d, 1, &r, LoadTextString(textId).c_str(), 0, 0, 1, 0, ITEM_PUSH_BUTTON, id, 0, 10);
}

// Says which scenario file cannot be reviewed and why, in the words the game's refusal to load
// the same file uses.
void ScenarioAlert(const FileSpec& spec, const std::string& why) {
  // The length is bounded because the name may fill its array with no terminating zero.
  const std::string name(spec.name, strnlen(spec.name, sizeof spec.name));
  const std::string text =
      name + ".  The scenario cannot be reviewed: " + ScenarioRefusalReason(why) + ".";
  ShowAlert(0, 1, 0, 0, 13071, 0, 0, text.c_str());
}

// The player's scenario file opened as a module only to read it; null when none was chosen or
// it cannot be read.
std::unique_ptr<pf::PeModule> ChooseScenarioModule(FileSpec* spec) {
  FileChoice choice;
  ChooseFileToOpen(OPEN_SCENARIO, "", &choice);
  RedrawMapWindow();
  // A cancelled choice returns null without a word, while an unreadable file is reported first.
  // The caller ends the review either way.
  if (choice.chosen == 0) return nullptr;
  *spec = choice.spec;
  const std::string path = pf::HostPath(std::string(spec->folder) + spec->name);
  std::string why;
  std::unique_ptr<pf::PeModule> module = pf::PeModule::FromFile(path, &why);
  if (module == nullptr) ScenarioAlert(*spec, why);
  return module;
}

}  // namespace

// Returns 0 for leaving, 1 for reviewing another scenario and 2 for running this one. The module
// is only borrowed and stays the caller's to release.
int ScenarioReviewWindow(const pf::PeModule* module) {
  // A scenario without notes in the player's language has nothing to review: no window, and the
  // answer of Cancel.
  if (LoadMissionNotes(nullptr, module) != 0) return 0;
  PortRecord* saved = g_currentPort;
  PortRecord* d = NewMockDialog(DIALOG_TITLED, 490, 420, LoadTextString(6079).c_str(), nullptr);
  if (d == nullptr) return 0;
  SetCurrentPort(d);
  MenusHeldGreyed holdMenus;
  SetPortFont(3, 10, 0);
  ShortRect box = {1, 1, 16, 16};
  d->defaultItem = AddDialogItem(d, 1, &box, "", 0, 0, 1, 0, ITEM_CLOSE_BOX, 0, 0, 10);
  // These initialisers run top, left, bottom, right: this box spans 474 to 489 across, at the
  // right edge of a window 490 wide.
  ShortRect right = {1, 474, 16, 489};
  AddDialogItem(d, 1, &right, "", 0, 0, 1, 0, ITEM_CLOSE_BOX_RIGHT, 0, 0, 10);
  ShortRect band = {0, 0, 18, 490};
  AddDialogItem(d, 1, &band, LoadTextString(6079).c_str(), 0, 0, 1, 0, ITEM_TITLE_BAR, 0, 0, 10);
  ShortRect listRect = {25, 10, 372, 480};
  DialogItem* item = AddDialogItem(d, 1, &listRect, "", 0, 0, 1, 0, ITEM_LIST, 201, 0, 10);
  ScrollingList* list = item != nullptr ? item->list : nullptr;
  // Any language but 1 gets the wider layout: the save button grows from 90 to 120 pixels and the
  // review button from 90 to 126, still with 10 between them.
  const bool french = g_language != 1;
  AddButton(d, kCancel, 7544, 420, 480);
  AddButton(d, kRunIt, 6048, 350, 410);
  AddButton(d, kReviewAnother, 19087, french ? 214 : 250, 340);
  AddButton(d, kSave, 15146, french ? 84 : 150, french ? 204 : 240);
  int answer = 0;
  // The first load had no list and only tested for notes; this one fills the list. If it fails,
  // the window is never shown and the answer stays 0.
  if (LoadMissionNotes(list, module) == 0) {
    ShowWindowNoActivate(d);
    DrawMockDialog(d, 0);
    for (;;) {
      int index = 0;
      std::int32_t id = 0;
      DialogEventStep(1, d, &index, &id, nullptr, 0);
      // Both close boxes have id 0, so they are told apart from other items by index, 1 and 2, the
      // order in which they were added. Adding an item before them would break this test.
      if (index == HIT_NETWORK_MESSAGE || index == 1 || index == 2 || id == kCancel ||
          g_quitRequested != 0) {
        break;
      }
      if (id == kRunIt || id == kReviewAnother) {
        answer = id == kRunIt ? 2 : 1;
        break;
      }
      if (id == kSave) {
        SaveLinesAsText("About Scenario.txt", list);
        // Saving does not end the review, so the dialog is made the current port again before the
        // loop goes on.
        SetCurrentPort(d);
      } else {
        ServeReadingListHit(d, list, index);
      }
    }
  }
  SetCurrentPort(saved == d ? nullptr : saved);
  DisposeProgramWindow(d);
  RedrawMapWindow();
  return answer;
}

void ReviewScenarios(PortRecord*, ReviewedScenario* reviewed) {
  for (;;) {
    // Cleared on each turn, so every way out except the run button leaves it 0.
    reviewed->chosen = 0;
    FileSpec spec;
    std::unique_ptr<pf::PeModule> module = ChooseScenarioModule(&spec);
    if (module == nullptr) return;
    const int answer = ScenarioReviewWindow(module.get());
    // Released before the answer is acted on, so the old module is gone when another file is
    // chosen.
    module.reset();
    if (answer == 1) continue;
    if (answer == 2) {
      reviewed->chosen = 1;
      reviewed->spec = spec;
      g_scenarioFileSpec = spec;
    }
    return;
  }
}

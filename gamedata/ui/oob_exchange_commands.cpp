/*
 * Carries a force's order of battle from the player's choices to a file and back again. Export
 * asks which forces to write, then a password and a file name for each one, and builds every file
 * under a temporary name before it takes the target's place. Import opens the chosen file, checks
 * its opening mark and asks two options before ImportOobFile gets the open file; on-map setup
 * follows when the imported force still has units waiting for it. Neither command does anything on
 * a client of a network teams game.
 */
#include "gamedata/ui/oob_exchange_commands.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "gamedata/game_globals.h"
#include "gamedata/record_io.h"
#include "gamedata/saved_games.h"
#include "gamedata/ui/save_file_dialog.h"
#include "gamedata/unit_life.h"
#include "gamedata/units.h"
#include "orders/ordering_force.h"
#include "platform/files.h"
#include "setup/oob_exchange.h"
#include "setup/seat.h"
#include "setup/ui/on_map_setup.h"
#include "shell/alerts.h"
#include "shell/dialog_utilities.h"
#include "shell/error_number_message.h"
#include "shell/force_passwords.h"
#include "shell/main_window.h"
#include "shell/map_window.h"
#include "shell/menu_dispatch.h"
#include "shell/menu_states.h"
#include "shell/message_lines.h"
#include "shell/unit_selection.h"
#include "toolbox/colors.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/file_dialogs.h"
#include "toolbox/ui/standard_dialogs.h"

namespace {

constexpr int kAlertSound = 13071;

constexpr int TEXT_WRITE_ERROR = 5519;
constexpr int TEXT_FILE_IO_ERROR = 15052;
constexpr int TEXT_CANNOT_READ = 5535;

void Alert(int id) {
  ShowAlert(0, 1, 0, 0, kAlertSound, 0, 0, LoadTextString(id).c_str());
}

// True on a machine that has joined a network teams game without being its host. Both commands
// test this first, before a dialog opens or the selection changes.
bool TeamsClient() {
  return (g_gameMode & MODE_TEAMS_NETWORK) != 0 && g_isHost == 0;
}

std::string ColourName(int force) {
  char name[256] = {};
  ForceColourName(name, force);
  return name;
}

}  // namespace

// Forces are written one after another. Cancelling the file dialog for the second force ends the
// command with 1, but the first force's file stays on disk. A force whose password is not accepted
// is passed over and the loop goes on.
int ExportOrderOfBattle() {
  if (TeamsClient()) return 1;
  if (AnyUnitSelected()) DeselectAllUnits();
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    if (g_forces[f].unitsRemoved) PurgeRemovedUnits(f);
  }
  std::int32_t mask = 0;
  PickForces(&mask);
  if (mask == 0) return 1;
  int result = 0;
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    // Bit f - 1 of the mask stands for force f: a mask of 5 (binary 101) picks forces 1 and 3. The
    // mask is tested first, so no password is asked for a force that was not picked.
    if ((mask & (1 << (f - 1))) == 0 || AskForcePassword(f, 1) == 0) continue;
    FileSpec spec{};
    const std::string proposed = "ExportedOOB_" + ColourName(f) + ".xls";
    if (ChooseFileToSave(SAVE_EXPORT, 0, &spec, proposed.c_str()) != 0) {
      ClearMessageLines();
      return 1;
    }
    // strnlen stops at the field's size, so a name or folder that fills its field without a
    // closing zero is not read past its end.
    const std::string name(spec.name, strnlen(spec.name, sizeof spec.name));
    std::string folder(spec.folder, strnlen(spec.folder, sizeof spec.folder));
    // Written beside the target and renamed over it, so a failed export keeps the old file.
    auto write = [&](const std::string& dir) {
      // The folder and name are joined with nothing between them, so dir must already end with a
      // backslash.
      const std::string path = dir + name;
      const std::string temporary = path + ".tmp";
      FileHandle file = pf::OpenGameFile(temporary, pf::kFileWrite, pf::FileCreation::kCreate);
      // -1 means the temporary file could not even be created; the code below takes it as the sign
      // to try another folder.
      if (file == nullptr) return -1;
      int r = WriteOobFile(f, file);
      // Data still buffered may fail to reach the disk only at the close, so a failed close counts
      // as a failed write. An earlier error is kept in preference to it.
      if (!pf::CloseGameFile(file) && r == 0) r = IO_END_OF_FILE;
      if (r == 0 && !pf::RenameGameFile(temporary, path)) r = IO_END_OF_FILE;
      if (r != 0) pf::DeleteGameFile(temporary);
      return r;
    };
    result = write(folder);
    // When the chosen folder cannot be written to, the same file name is tried once in the program
    // folder. Other errors are not retried. If the second try gives -1 too, the caller receives
    // 93.
    if (result == -1) {
      char program[kFileSpecFieldSize] = {};
      GetProgramFolder(nullptr, program, sizeof program);
      result = write(program);
    }
    if (result != 0) {
      ErrorNumberMessage(93, LoadTextString(TEXT_WRITE_ERROR).c_str(),
                         LoadTextString(TEXT_FILE_IO_ERROR).c_str());
      if (result == -1) result = 93;
    }
  }
  ClearMessageLines();
  return result;
}

void ImportOrderOfBattle() {
  if (TeamsClient()) return;
  FileChoice choice;
  ChooseFileToOpen(OPEN_EXPORT, nullptr, &choice);
  if (choice.chosen != 1) return;
  FileHandle file = nullptr;
  std::string why;
  if (OpenFileSpec(choice.spec, 1, &file, &why) != 0) {
    // The reason (in use, not a regular file, no permission) says more than "damaged".
    const std::string name(choice.spec.name, strnlen(choice.spec.name, sizeof choice.spec.name));
    const std::string text = "The file " + name + " cannot be read: " + why + ".";
    ShowAlert(0, 1, 0, 0, kAlertSound, 0, 0, text.c_str());
    return;
  }
  // The mark is checked before the options dialog opens, so the player is not asked how to import
  // a file that will be refused. From here on every way out has to close the file.
  if (!ReadOobMagic(file)) {
    CloseFile(file);
    Alert(TEXT_CANNOT_READ);
    return;
  }
  int toDeploymentWindow = 0;
  int recoverPins = 1;
  if (RunImportOptions(&toDeploymentWindow, &recoverPins) != 0) {
    CloseFile(file);
    return;
  }
  int force = 0;
  std::string error;
  const int failed = ImportOobFile(file, toDeploymentWindow, recoverPins, &force, &error);
  // The redraw comes before the result is looked at, so the map is brought up to date after a
  // failed import as well.
  InvalidateWindowRect(g_mainWindow, nullptr, 0);
  RedrawMapWindow();
  CloseFile(file);
  if (failed) {
    ShowAlert(0, 1, 0, 0, kAlertSound, 0, 0, error.c_str());
    return;
  }
  // Setup works on the ordering force, so the imported force is put in that place for its duration
  // and the previous one is put back afterwards.
  if (ForceHasUnitsAwaitingSetup(force)) {
    const int previous = g_orderingForce;
    SelectOrderingForce(previous, force, 0);
    RunOnMapSetup(force);
    SelectOrderingForce(force, previous, 0);
    UpdateMenusForState();
  }
}

int RunImportOptions(int* deploymentWindow, int* recoverPins) {
  PortRecord* saved = g_currentPort;
  PortRecord* dialog =
      NewMockDialog(DIALOG_OK_CANCEL, 300, 170, LoadTextString(5655).c_str(), nullptr);
  if (dialog == nullptr) return 1;
  SetCurrentPort(dialog);
  MenusHeldGreyed holdMenus;
  auto rect = [](int left, int top, int right, int bottom) {
    ShortRect r;
    MakeRect(&r, left, top, right, bottom);
    return r;
  };
  auto text = [&](ShortRect r, int id) {
    AddDialogItem(dialog, 1, &r, LoadTextString(id).c_str(), 0, 0, 1, g_lightYellow,
                  ITEM_STATIC_TEXT, 0, 0, 10);
  };
  auto radio = [&](ShortRect r, int textId, int id, int on) {
    ShortRect cells[5] = {r, rect(344, 225, 362, 239), rect(325, 238, 343, 252),
                          rect(325, 225, 343, 239), rect(344, 238, 362, 252)};
    AddDialogItem(dialog, 5, cells, LoadTextString(textId).c_str(), 0, 0, 1, on,
                  ITEM_PICTURE_TEXT_BUTTON, id, 0, 10);
  };
  text(rect(10, 25, 290, 45), 5624);
  radio(rect(20, 48, 38, 62), 5625, 201, 1);
  radio(rect(122, 48, 140, 62), 5626, 202, 0);
  text(rect(10, 72, 290, 108), 5627);
  radio(rect(20, 111, 38, 125), 5628, 203, 1);
  radio(rect(122, 111, 140, 125), 5629, 204, 0);
  DialogShowHook(0);
  ShowWindowNoActivate(dialog);
  DialogShowHook(-1);
  DrawMockDialog(dialog, 0);
  int answer = 1;
  for (;;) {
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, dialog, &index, &id, nullptr, 0);
    if (id == 1) {
      answer = 0;
      break;
    }
    // Leaves answer at 1, the cancelled result it started with; only id 1 sets it to 0.
    if (id == 2 || index == HIT_NETWORK_MESSAGE || index == HIT_ESCAPE) break;
    if (index == HIT_TITLE_DRAG) {
      HandleWindowDrag(dialog);
      DrawMockDialog(dialog, 0);
      continue;
    }
    // Ids 201 and 202 form one pair of choices, 203 and 204 the other. A click on 204 gives pair
    // 203: both 203 and 204 are cleared, then 204 is set, so exactly one of the two stays on.
    if (id >= 201 && id <= 204) {
      const int pair = id <= 202 ? 201 : 203;
      SetItemValue(dialog, pair, 0, 0);
      SetItemValue(dialog, pair + 1, 0, 0);
      SetItemValue(dialog, id, 0, 1);
      DrawMockDialog(dialog, 0);
    }
  }
  *deploymentWindow = GetItemValue(dialog, 202, 0);
  *recoverPins = GetItemValue(dialog, 203, 0);
  // The choices are read just above because the items go with the dialog. They are filled in after
  // a cancel too, so the caller must go by the return value. Left untouched, the dialog gives 0
  // for the deployment window and 1 for recovering PINs.
  DisposeProgramWindow(dialog);
  UpdateMenusForState();
  SetCurrentPort(saved);
  return answer;
}

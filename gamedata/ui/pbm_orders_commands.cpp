/*
 * Sends and receives the orders files of a play-by-mail game and reports what went wrong with
 * either. Sending turns unit references into ids, draws new random data when Blue sends, writes a
 * temporary file and renames it into place, undoing the random data if a step fails. Receiving
 * reads the whole file into a receipt first; the game takes the receipt over only after a read
 * without error, and otherwise the receipt is discarded and the reason shown. A version conflict
 * gets a dialog of its own, which compares program, scenario and map versions.
 */
#include "gamedata/ui/pbm_orders_commands.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "gamedata/game_globals.h"
#include "gamedata/pbm_orders.h"
#include "gamedata/record_io.h"
#include "gamedata/reference_fixups.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "gamedata/terrain_map.h"
#include "gamedata/ui/save_file_dialog.h"
#include "gamedata/unit_life.h"
#include "gamedata/units.h"
#include "platform/files.h"
#include "platform/ui/msgbox.h"
#include "shell/alerts.h"
#include "shell/error_number_message.h"
#include "shell/main_window.h"
#include "shell/map_window.h"
#include "shell/menu_states.h"
#include "shell/message_lines.h"
#include "shell/unit_hiding.h"
#include "shell/unit_selection.h"
#include "toolbox/colors.h"
#include "toolbox/random.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/file_dialogs.h"
#include "toolbox/ui/sounds.h"
#include "toolbox/ui/standard_dialogs.h"

namespace {

constexpr int kAlertSound = 13071;

// The last two decimal digits become the second and third parts, and whatever stands before them
// the first: 512 gives "5.1.2" and 1234 gives "12.3.4".
std::string DottedVersion(int v) {
  char text[32];
  std::snprintf(text, sizeof text, "%d.%d.%d", v / 100, (v / 10) % 10, v % 10);
  return text;
}

// What a send changes in the game before it writes: the game id and the random table.
struct PbmSendState {
  // These fields must cover everything the Blue branch of SendPbmOrders changes. A value changed
  // there but not kept here would stay changed after a failed send.
  int16_t gameId = 0;
  int16_t table[kGameRandomTableSize] = {};
  int16_t index = 0;
  int32_t seed = 0;
};

PbmSendState TakePbmSendState() {
  PbmSendState s;
  s.gameId = g_pbmGameId;
  std::memcpy(s.table, g_gameRandomTable, sizeof s.table);
  s.index = g_gameRandomIndex;
  s.seed = g_gameRandomSeed;
  return s;
}

void PutPbmSendStateBack(const PbmSendState& s) {
  g_pbmGameId = s.gameId;
  std::memcpy(g_gameRandomTable, s.table, sizeof s.table);
  g_gameRandomIndex = s.index;
  g_gameRandomSeed = s.seed;
}

}  // namespace

// Returns 0 when the file is in place, 1 when the player cancelled, 92 when the temporary file
// could not be created, else the error of the write, close or rename.
int SendPbmOrders(int) {
  if (AnyUnitSelected()) DeselectAllUnits();
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    if (g_forces[f].unitsRemoved) PurgeRemovedUnits(f);
  }
  FileSpec spec{};
  if (ChooseFileToSave(SAVE_PBM_ORDERS, 0, &spec, nullptr) != 0) {
    ClearMessageLines();
    return 1;
  }
  std::string path(spec.folder, strnlen(spec.folder, sizeof spec.folder));
  path.append(spec.name, strnlen(spec.name, sizeof spec.name));
  // Written beside the target and renamed over it, so a failed send keeps the last good file.
  const std::string temporary = path + ".tmp";
  // Read as well as written: the check sum that ends the file is taken of what was written.
  FileHandle file = pf::OpenGameFile(temporary, pf::kFileReadWrite, pf::FileCreation::kCreate);
  if (file == nullptr) {
    ErrorNumberMessage(92, LoadTextString(15036).c_str(), LoadTextString(15052).c_str());
    return 92;
  }
  if (g_symbolInfoMode == 3 || UnitHidingOn()) ClearUnitHiding(1);
  // Pointers have no meaning in another player's program, so the units are referred to by id while
  // the file is written.
  const bool converted = g_refState == REFS_POINTERS;
  if (converted) UnitRefsToIds();
  // The file carries the new game id and random table, but the game keeps them only once the
  // file is in place: a send that fails leaves the game as it was.
  const PbmSendState before = TakePbmSendState();
  // Blue alone draws these values. The game id is drawn only at turn 0, so later sends carry the
  // same id, while the table is seeded anew at each Blue send. Both must be set before the rows
  // are written, or the file would hold the old values.
  if (g_ownForce == FORCE_BLUE) {
    if (g_turn == 0) g_pbmGameId = static_cast<int16_t>(Random(5000));
    // A fresh table for the coming combat; Red takes it from this file.
    SeedGameRandom(static_cast<int32_t>(TickCount()));
  }
  // Cleared so that a reason read further down comes from this write and not from some earlier
  // call.
  errno = 0;
  int result = WritePbmOrdersRows(file);
  int failure = result != 0 ? errno : 0;
  // The close stands first in the condition, so the file is closed even after a failed write. It
  // must also come before the rename, since Windows normally refuses to rename a file that is
  // still open.
  if (!pf::CloseGameFile(file) && result == 0) {
    result = IO_END_OF_FILE;
    failure = errno;
  }
  if (result == 0 && !pf::RenameGameFile(temporary, path)) {
    result = IO_END_OF_FILE;
    failure = errno;
  }
  if (result != 0) {
    pf::DeleteGameFile(temporary);
    PutPbmSendStateBack(before);
  }
  // Runs after success and failure alike, because the running game needs its references back. It
  // tests the state itself, so ids that were already in use when the send began are turned back as
  // well.
  if (g_refState == REFS_IDENTIFIERS) UnitIdsToRefs();
  ClearMessageLines();
  if (result != 0) {
    const std::string text =
        "The orders could not be written to " + pf::HostPath(path) + ": " +
        (failure != 0 ? std::strerror(failure) : "the file could not be written completely") +
        ". Nothing was sent.";
    ShowAlert(1, 1, 420, 170, kAlertSound, 0, 0, text.c_str());
  }
  return result;
}

// Returns 0 when the orders were taken, 1 when no file was chosen or it could not be opened, else
// the error from ReadPbmOrders.
int ReceivePbmOrders() {
  // The file is read as the other side's: Blue expects Red's orders, and any other own force
  // expects Blue's.
  const int opponent = g_ownForce == FORCE_BLUE ? FORCE_RED : FORCE_BLUE;
  FileChoice choice;
  ChooseFileToOpen(OPEN_ORDERS, nullptr, &choice);
  if (choice.chosen != 1) return 1;
  FileHandle file = nullptr;
  std::string openError;
  if (OpenFileSpec(choice.spec, 1, &file, &openError) != 0) {
    const std::string text = "The orders file cannot be opened: " + openError + ".";
    ShowAlert(1, 1, 420, 170, kAlertSound, 0, 0, text.c_str());
    return 1;
  }
  if (g_refState == REFS_IDENTIFIERS) UnitIdsToRefs();
  PbmReceipt receipt;
  // Lets the reader put a question to the player in the middle of the file. Only a plain Yes
  // counts as consent.
  auto ask = [](const std::string& question) {
    PlayResourceSound(kAlertSound);
    return AskYesNo(1, 0, 0, 0, 0, question.c_str()) == 1;
  };
  int result = ReadPbmOrders(file, opponent, ask, &receipt);
  CloseFile(file);
  if (result != 0) {
    // The messages below still use the receipt's versions and texts, so discarding it must leave
    // those fields alone.
    DiscardPbmReceipt(&receipt);
    // At most one message appears, the first that fits: version conflict, system box, refusal
    // text, then damage. When none fits, the result is returned without a word.
    if (receipt.versionConflict) {
      ShowVersionConflict(VersionsCompatible(receipt.programVersion, g_programVersion),
                          receipt.programVersion, receipt.scenarioNumber, receipt.mapVersion);
    } else if (receipt.systemBox) {
      PortMessageBox(g_mainWindow, receipt.refusal.c_str(), "", pf::kBoxOk | pf::kBoxIconError);
    } else if (!receipt.refusal.empty()) {
      ShowAlert(0, 1, 0, 0, kAlertSound, 0, 0, receipt.refusal.c_str());
    } else if (receipt.damaged) {
      // Whatever the read's result, a damaged file is named with the reason (a declined
      // question or a memory alert has already said why it was not taken).
      char name[kMaxPathLength + 1] = "";
      FileSpecPath(choice.spec, name);
      const std::string text =
          "The orders file " + pf::HostPath(name) +
          (receipt.damage.empty() ? " is cut short or damaged" : " is damaged: " + receipt.damage) +
          "; nothing of it was taken.";
      ShowAlert(1, 1, 420, 170, kAlertSound, 0, 0, text.c_str());
    }
    return result;
  }
  std::string prefsMessage;
  bool timeLimitReset = false;
  // Reached only with a result of 0, so a refused or damaged file never gets as far as changing
  // the game through its receipt.
  TakePbmReceipt(opponent, &receipt, &prefsMessage, &timeLimitReset);
  if (!prefsMessage.empty()) ShowAlert(0, 1, 300, 0, kAlertSound, 0, 0, prefsMessage.c_str());
  if (timeLimitReset) ShowAlert(0, 1, 0, 0, kAlertSound, 0, 0, LoadTextString(8011).c_str());
  InitCursor();
  InvalidateWindowRect(g_mainWindow, nullptr, 0);
  RedrawMapWindow();
  return 0;
}

// The caller judges whether the programs agree, since differing versions may still be compatible.
// Scenario and map must match the loaded ones exactly.
void ShowVersionConflict(int appsCompatible, int theirVersion, int theirScenario,
                         int theirMapVersion) {
  PortRecord* saved = g_currentPort;
  PortRecord* dialog = NewMockDialog(DIALOG_BORDERED, 390, 230, "", nullptr);
  if (dialog == nullptr) return;
  SetCurrentPort(dialog);
  MenusHeldGreyed holdMenus;
  auto text = [&](int left, int top, int right, int bottom, const std::string& s) {
    ShortRect r;
    MakeRect(&r, left, top, right, bottom);
    AddDialogItem(dialog, 1, &r, s.c_str(), 0, 0, 1, g_lightYellow, ITEM_STATIC_TEXT, 0, 0, 10);
  };
  // With versions 512 here and 498 there, the line reads text 6114, "5.1.2", text 6115, "4.9.8".
  // When they agree, text 6116 stands alone without numbers.
  auto value = [](bool agrees, int mine, int theirs) {
    if (agrees) return LoadTextString(6116);
    return LoadTextString(6114) + DottedVersion(mine) + LoadTextString(6115) +
           DottedVersion(theirs);
  };
  text(10, 10, 380, 40, LoadTextString(19106));
  text(10, 44, 380, 74, LoadTextString(19107));
  text(10, 78, 60, 93, LoadTextString(19108));
  text(10, 97, 60, 112, LoadTextString(19109));
  text(10, 116, 60, 131, LoadTextString(19110));
  text(70, 78, 380, 93, value(appsCompatible != 0, g_programVersion, theirVersion));
  text(70, 97, 380, 112, value(theirScenario == g_scenarioNumber, g_scenarioNumber, theirScenario));
  text(70, 116, 380, 131, value(theirMapVersion == g_mapVersion, g_mapVersion, theirMapVersion));
  text(10, 135, 380, 150, LoadTextString(19111));
  text(10, 150, 380, 195, LoadTextString(19112));
  dialog->defaultItem = AddOkButton(dialog, 330, 200, 380, 220);
  DialogShowHook(0);
  ShowWindowNoActivate(dialog);
  DialogShowHook(-1);
  DrawMockDialog(dialog, 0);
  for (;;) {
    // Both start from zero on each pass, so a hit from an earlier pass cannot end the loop.
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, dialog, &index, &id, nullptr, 0);
    if (id == 1 || index == HIT_NETWORK_MESSAGE) break;
  }
  // The dialog goes before the map is redrawn, so the redraw can fill the area it covered. The
  // saved port comes back last.
  DisposeProgramWindow(dialog);
  RedrawMapWindow();
  UpdateMenusForState();
  SetCurrentPort(saved);
}

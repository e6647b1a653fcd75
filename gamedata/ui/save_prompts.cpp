/*
 * Asks the questions that come before the current game is given up: a yes or no before quitting or
 * starting anew, and a choice of save, don't save or cancel before quitting. Both look at
 * g_unsavedChanges to decide what to say or whether to ask. They only return the answer, and
 * saving or quitting is left to the caller.
 */
#include "gamedata/ui/save_prompts.h"

#include <cstring>

#include "gamedata/preferences.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "network/net_state.h"
#include "platform/ui/message.h"
#include "shell/alerts.h"
#include "gamedata/game_globals.h"
#include "shell/map_window.h"
#include "shell/menu_states.h"
#include "toolbox/colors.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/standard_dialogs.h"
#include "toolbox/texts.h"

namespace {

constexpr int kSave = 201;
constexpr int kDontSave = 202;
constexpr int kCancel = 203;

void TextOr(char* out, int id, const char* fallback) {
  // The fallback stands unless LoadTextAt replaces it. The callers here all pass buffers of 256
  // characters.
  std::strcpy(out, fallback);
  LoadTextAt(out, id, 0);
}

void AddText(PortRecord* dialog, int id, const char* fallback, int left, int top, int right,
             int bottom) {
  char text[256];
  TextOr(text, id, fallback);
  ShortRect box;
  MakeRect(&box, left, top, right, bottom);
  AddDialogItem(dialog, 1, &box, text, 0, 0, 1, g_lightYellow, ITEM_STATIC_TEXT, 0, 1, 10);
}

}  // namespace

int ConfirmQuitOrNewGame(int quit) {
  char question[256];
  if (quit == 1) {
    TextOr(question, 6017, "Do you really want to quit? ");
  } else {
    TextOr(question, 6512, "Do you really want to start a new game? ");
  }
  // The note on unsaved changes is added only outside a replay, when g_replayState is 0.
  if (g_unsavedChanges && g_replayState == 0) {
    char note[256];
    TextOr(note, 6081, " The game has not been saved.");
    AppendText(question, note);
  }
  return AskYesNo(1, 0, 0, 0, 0, question) == 1 ? 1 : 0;
}

int AskSaveBeforeQuit() {
  // With nothing unsaved, or for a player in a team network game who is not the host, no dialog
  // appears and the answer is "don't save", so quitting can go on.
  if (!g_unsavedChanges || ((g_gameMode & MODE_TEAMS_NETWORK) != 0 && !g_isHost)) {
    return SAVE_BEFORE_QUIT_DONT_SAVE;
  }
  PortRecord* saved = g_currentPort;
  PortRecord* dialog = NewMockDialog(DIALOG_BORDERED, 264, 110, "", nullptr);
  // Without a dialog the answer is cancel, so unsaved changes are not given up unasked.
  if (dialog == nullptr) return SAVE_BEFORE_QUIT_CANCEL;
  SetCurrentPort(dialog);
  MenusHeldGreyed holdMenus;
  AddText(dialog, 19115, "Game details have changed since your last save.", 10, 10, 254, 40);
  AddText(dialog, 19116, "Save game before quitting?", 10, 44, 254, 74);
  // The left edge of Don't Save, from which Save is placed too. Language 2 gets a wider button, 86
  // to 190 instead of 120 to 190, and Save moves from 44..116 to 10..82.
  const int x = g_language == 2 ? 86 : 120;
  AddStandardButton(dialog, kCancel, 7544, "Cancel", 194, 80, 254, 100);
  // When the program must end anyway, cancelling is no choice.
  if (g_quitRequested == QUIT_FORCED) HideDialogItem(dialog, kCancel, 0);
  AddStandardButton(dialog, kDontSave, 19118, "Don't Save", x, 80, 190, 100);
  dialog->defaultItem = AddStandardButton(dialog, kSave, 19117, "Save", x - 76, 80, x - 4, 100);
  DialogShowHook(0);
  ShowWindowNoActivate(dialog);
  DialogShowHook(-1);
  DrawMockDialog(dialog, 0);
  int answer = 0;
  // Runs until one of the three answers is set. A network message counts as cancel, even when the
  // Cancel button is hidden, and the loop idles only when a step brought no event.
  while (answer == 0) {
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, dialog, &index, &id, nullptr, 0);
    if (id == kSave) {
      answer = SAVE_BEFORE_QUIT_SAVE;
    } else if (id == kDontSave) {
      answer = SAVE_BEFORE_QUIT_DONT_SAVE;
    } else if (id == kCancel || index == HIT_NETWORK_MESSAGE) {
      answer = SAVE_BEFORE_QUIT_CANCEL;
    } else if (index == 0) {
      IdleUntilInput(0);
    }
  }
  DisposeProgramWindow(dialog);
  SetCurrentPort(saved);
  RedrawMapWindow();
  UpdateMenusForState();
  return answer;
}

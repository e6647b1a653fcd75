#include "shell/force_passwords.h"

#include <cstring>

#include "gamedata/game_globals.h"
#include "gamedata/passwords.h"
#include "gamedata/saved_games.h"
#include "gamedata/units.h"
#include "setup/seat.h"
#include "shell/alerts.h"
#include "shell/cursors.h"
#include "shell/map_window.h"
#include "shell/menu_states.h"
#include "toolbox/colors.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/standard_dialogs.h"

namespace {

constexpr int kAlertSound = 13071;
constexpr int kPasswordField = 3;

// The forces whose password was typed in the replay under way.
std::uint16_t s_replayPasswordsGiven = 0;

// The text of the string table, or the fallback when the table lacks it.
void Text(char* out, int id, const char* fallback) {
  if (LoadText(out, id, 0) == 0 || out[0] == '\0') CopyText(fallback, out);
}

bool HotSeat() {
  return (g_gameMode & MODE_HOT_SEAT) != 0;
}

void BuildPrompt(PortRecord* d, int width, int force) {
  ShortRect ok;
  MakeRect(&ok, width - 60, 51, width - 10, 71);
  d->defaultItem = AddOkButton(d, ok.left, ok.top, ok.right, ok.bottom);
  char line[256] = {};
  Text(line, 7566, "This game is protected by a force password.");
  ShortRect r;
  MakeRect(&r, 10, 10, width - 10, 25);
  AddDialogItem(d, 1, &r, line, 0, 0, 1, g_lightYellow, ITEM_STATIC_TEXT, 0, 0, 10);
  Text(line, 7567, "Enter the password for");
  AppendSpace(line);
  AppendForceColourName(line, force);
  AppendColon(line);
  MakeRect(&r, 10, 30, width - 10, 45);
  AddDialogItem(d, 1, &r, line, 0, 0, 1, g_lightYellow, ITEM_STATIC_TEXT, 0, 0, 10);
  MakeRect(&r, 10, 50, 150, 70);
  DialogItem* field =
      AddDialogItem(d, 1, &r, "", 0, 0, 1, g_black, ITEM_EDIT_TEXT, kPasswordField, 0, 10);
  if (field != nullptr) {
    // The typed password is drawn as bullets and never copied out of the field.
    field->masked = 1;
    field->maxLength = 255;
  }
  FocusDialogItem(d, kPasswordField, 0);
}

// Empties the field and gives it the focus again for the next try.
void AskAgain(PortRecord* d) {
  SetItemText(d, kPasswordField, 0, "");
  SetCurrentPort(d);
  FocusDialogItem(d, kPasswordField, 0);
  DrawMockDialog(d, 0);
}

// Runs the prompt: 1 when the force's password was typed (copied to `accepted`), else 0.
int RunPrompt(int force, char* accepted) {
  const int width = g_language == 2 ? 350 : 280;
  PortRecord* saved = g_currentPort;
  PortRecord* d = NewMockDialog(DIALOG_BORDERED, width, 81, "", nullptr);
  if (d == nullptr) return 0;
  SetCurrentPort(d);
  MenusHeldGreyed holdMenus;
  BuildPrompt(d, width, force);
  DialogShowHook(0);
  ShowWindowNoActivate(d);
  DialogShowHook(-1);
  DrawMockDialog(d, 0);
  int result = 0;
  for (;;) {
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, d, &index, &id, nullptr, 0);
    if (index == HIT_NETWORK_MESSAGE && (g_gameMode & MODE_NETWORK) != 0) break;
    if (id != 1) continue;
    char entry[256] = {};
    GetItemText(d, kPasswordField, 0, entry);
    if (std::strlen(entry) > std::size_t(PASSWORD_MAX_LENGTH)) {
      ShowAlert(0, 1, width, 81, kAlertSound, 8000, 12, nullptr);
      AskAgain(d);
      continue;
    }
    if (PasswordMatches(g_forces[force].password, entry)) {
      std::memcpy(accepted, entry, PASSWORD_FIELD_SIZE);
      std::memset(entry, 0, sizeof entry);
      result = 1;
      break;
    }
    std::memset(entry, 0, sizeof entry);
    if (AskYesNo(0, 0, 0, 8013, 0, nullptr) == 0) break;
    AskAgain(d);
  }
  // The typed text leaves no copy in the disposed field.
  if (DialogItem* field = FindDialogItem(d, kPasswordField)) {
    std::memset(field->text, 0, sizeof field->text);
  }
  SetCurrentPort(saved);
  DisposeProgramWindow(d);
  return result;
}

}  // namespace

int AskForcePassword(int force, int redraw) {
  if (force < 1 || force >= FORCE_SLOTS) return 0;
  SetCursorShape(CURSOR_ARROW);
  const char* stored = g_forces[force].password;
  if (!PasswordIsSet(stored)) return 1;
  const bool remembered = PasswordMatches(stored, g_enteredPasswords[force]);
  if (g_replayState != 0) {
    // A replay plays as players in turn on one computer, but its viewer gives each password
    // once, when it begins, and not again at every minute or step it loads.
    if (remembered && (s_replayPasswordsGiven & g_forceBits[force]) != 0) return 1;
  } else if (!HotSeat() && remembered) {
    // Players who share one computer in turn must each type their force's password: an entry
    // remembered from an earlier turn would open the force to whoever sits down next.
    return 1;
  }
  char accepted[PASSWORD_FIELD_SIZE] = {};
  const int result = RunPrompt(force, accepted);
  if (redraw != 0) RedrawMapWindow();
  if (result != 0) {
    std::memcpy(g_enteredPasswords[force], accepted, PASSWORD_FIELD_SIZE);
    if (g_replayState != 0) {
      s_replayPasswordsGiven = std::uint16_t(s_replayPasswordsGiven | g_forceBits[force]);
    }
  }
  std::memset(accepted, 0, sizeof accepted);
  return result;
}

void ForgetReplayPasswords() {
  s_replayPasswordsGiven = 0;
}

int CheckAllForcePasswords(int redraw) {
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    if (AskForcePassword(f, redraw) == 0) return 0;
  }
  return 1;
}

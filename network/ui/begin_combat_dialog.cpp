// Combat > Begin Combat w Options: the host chooses how the next combat phase starts and how many
// minutes it runs.
#include "network/ui/begin_combat_dialog.h"

#include <string>

#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "gamedata/ui/preferences_dialogs.h"
#include "network/combat_start_options.h"
#include "network/net_state.h"
#include "network/ui/net_dialog_parts.h"
#include "shell/alerts.h"
#include "shell/map_window.h"
#include "shell/menu_states.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/events.h"

namespace {

constexpr int kLengthBox = 204;
constexpr int kAutomaticTicks = 300;  // 5 seconds
constexpr int kLineStep = 13;

// Singular and plural are separate texts: 1 takes 8533, any other number takes 15114.
std::string LengthText(int minutes) {
  return std::to_string(minutes) + " " + LoadTextString(minutes == 1 ? 8533 : 15114);
}

// One option: its round button and the lines that tell what it does.
void AddOption(PortRecord* d, int id, int top, int text, std::initializer_list<int> lines) {
  AddRadio(d, Rect(10, top, 28, top + 14), LoadTextString(text), id, false);
  // The lines start 18 below the button's top and step by 13, so three of them end at top + 57,
  // just inside the 60 between options; the six lines of the last option, from 178, end at 274 of
  // the window's 300.
  int y = top + 18;
  for (int line : lines) {
    AddLabel(d, Rect(34, y, 390, y + kLineStep), LoadTextString(line));
    y += kLineStep;
  }
}

PortRecord* BuildDialog(int minutes) {
  PortRecord* d = NewMockDialog(DIALOG_BORDERED, 400, 300, "", nullptr);
  if (d == nullptr) return nullptr;
  // There is no OK button: a click on an option is itself the answer, so Cancel stands as the
  // default item.
  d->defaultItem = AddCancelButton(d, 330, 272, 390, 292);
  AddLabel(d, Rect(10, 8, 390, 24), LoadTextString(15169));
  const ShortRect box = Rect(10, 30, 110, 48);
  // The box carries the length twice, as its value and as its text; CycleCombatLength has to renew
  // both.
  DialogItem* swatch = AddDialogItem(d, 1, &box, LengthText(minutes).c_str(), 0, 0, 1, minutes,
                                     ITEM_SWATCH, kLengthBox, 0, 10);
  if (swatch != nullptr) {
    swatch->textColor = g_lightYellow;
    swatch->backColor = g_black;
  }
  AddLabel(d, Rect(114, 32, 390, 48), ": " + LoadTextString(8532));
  AddOption(d, COMBAT_OPTION_IMMEDIATELY, 58, 15176, {15177, 15178, 15179});
  AddOption(d, COMBAT_OPTION_WITHOUT_ORDERS, 118, 15180, {15181, 15178, 15179});
  AddOption(d, COMBAT_OPTION_HOST_ONLY, 178, 15182, {15181, 15183, 15184, 15185, 15186, 15187});
  return d;
}

void Mark(PortRecord* d, int chosen) {
  // The loop relies on the option ids being consecutive. The redraw shows the choice at once,
  // since the caller leaves its loop right after.
  for (int id = COMBAT_OPTION_IMMEDIATELY; id <= COMBAT_OPTION_HOST_ONLY; ++id)
    SetItemValue(d, id, 0, id == chosen ? 1 : 0);
  DrawMockDialog(d, 0);
}

}  // namespace

void CycleCombatLength(PortRecord* dialog, int popUp, int* minutes) {
  if (popUp != 0) {
    char texts[5][64] = {};
    for (int n = 1; n <= 5; ++n) {
      const std::string text = LengthText(n);
      // copy() writes no terminator; the zeroed rows and the limit of 63 supply it.
      text.copy(texts[n - 1], 63);
    }
    // Row n - 1 holds n minutes, so the menu's answer is the length itself; an answer outside 1..5
    // leaves both the length and the box as they were.
    const int chosen = ShowPopupMenu(5, texts, 0);
    if (chosen < 1 || chosen > 5) return;
    *minutes = chosen;
  } else {
    *minutes = *minutes >= 5 || *minutes < 1 ? 1 : *minutes + 1;
  }
  SetItemValue(dialog, kLengthBox, 0, *minutes);
  SetItemText(dialog, kLengthBox, 0, LengthText(*minutes).c_str());
  DrawMockDialog(dialog, 0);
}

void BeginCombatOptionsDialog(int automatic) {
  if (g_isHost == 0) return;
  if (g_turn == 0) {
    if (PreferencesDialog() != 0) return;
    g_unsavedChanges = 1;
  }
  if (!CombatOptionsAllowed(automatic)) return;
  int minutes = CombatLengthAtOpening();
  // Stored before the dialog is built, so the opening length holds even when no dialog can be
  // made.
  g_minutesPerPhase = std::int16_t(minutes);
  PortRecord* saved = g_currentPort;
  PortRecord* d = BuildDialog(minutes);
  if (d == nullptr) return;
  SetCurrentPort(d);
  MenusHeldGreyed holdMenus;
  ShowDialog(d);
  const std::uint32_t deadline = TickCount() + kAutomaticTicks;
  int choice = 0;
  for (;;) {
    // The signed difference stays right when the tick counter wraps: with the deadline at 16 and
    // the counter 16 short of wrapping it gives -32, not yet due.
    if (automatic != 0 && std::int32_t(TickCount() - deadline) >= 0) {
      Mark(d, COMBAT_OPTION_IMMEDIATELY);
      choice = COMBAT_OPTION_IMMEDIATELY;
      break;
    }
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, d, &index, &id, nullptr, 0);
    if (id == 2 || index == HIT_NETWORK_MESSAGE || index == HIT_ESCAPE) break;
    if (id >= COMBAT_OPTION_IMMEDIATELY && id <= COMBAT_OPTION_HOST_ONLY) {
      Mark(d, int(id));
      choice = int(id);
      break;
    }
    if (index == HIT_CONTROL_CLICK && g_lastHitItem != nullptr && g_lastHitItem->id == kLengthBox)
      CycleCombatLength(d, 1, &minutes);
    else if (id == kLengthBox)
      CycleCombatLength(d, 0, &minutes);
  }
  // The length holds even when nothing was chosen.
  g_minutesPerPhase = std::int16_t(minutes);
  SetCurrentPort(saved == d ? nullptr : saved);
  DisposeProgramWindow(d);
  // Runs once the dialog is gone, and also after a cancel, Escape or a network message, when the
  // choice is still 0.
  StartCombatWithOption(choice);
  RedrawMapWindow();
  UpdateMenusForState();
}

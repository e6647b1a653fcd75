/*
 * Checks whether the host may choose how the next combat phase starts, and carries out the choice.
 * CombatOptionsAllowed comes before the dialog and StartCombatWithOption after it; the chosen mode
 * is left in g_combatStartMode. Two of the modes mark all players done and begin combat at once,
 * while the third only records the mode.
 */
#include "network/combat_start_options.h"

#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/situation_header.h"
#include "network/net_players.h"
#include "network/net_state.h"
#include "orders/orders_phase.h"
#include "toolbox/texts.h"

namespace {
constexpr int kSoundRefusal = 13071;
constexpr int kTextNotUntilCombatOver = 17005;
constexpr int kStartImmediately = 1;
constexpr int kStartWithoutOrders = 2;
constexpr int kStartHostOnly = 3;

bool TeamsGame() {
  return (g_gameMode & MODE_TEAMS_NETWORK) != 0;
}

// Every participant counts as done: the host's orders end and the exchange begins.
void MarkEveryoneDone() {
  for (NetPlayer* p = g_netPlayers; p != nullptr; p = p->next) {
    p->ordersDone = 1;
    p->combatDone = 1;
  }
  g_remoteCombatRunning = 0;
}
}  // namespace

bool CombatOptionsAllowed(int automatic) {
  if (g_isHost == 0) return false;
  if (g_remoteCombatRunning != 0) {
    g_combatPresenter->ShowAlert(1, 1, 0, 0, kSoundRefusal, 0, 0,
                                 LoadTextString(kTextNotUntilCombatOver).c_str());
    return false;
  }
  // When the host opens the options by hand this check is skipped, and StartCombatWithOption makes
  // it for the immediate start.
  if (automatic != 0 && TeamsGame()) {
    const int count = CountPlayersNeedingUpdate();
    if (count > 0) {
      WarnPlayersNeedUpdate(count);
      return false;
    }
  }
  return true;
}

int CombatLengthAtOpening() {
  // Out-of-range values are not moved to the nearest limit: 3 stays 3, but 0 and 7 both give 1.
  return g_minutesPerPhase >= 1 && g_minutesPerPhase <= 5 ? g_minutesPerPhase : 1;
}

void StartCombatWithOption(int choice) {
  switch (choice) {
    case COMBAT_OPTION_IMMEDIATELY:
      if (TeamsGame()) {
        const int count = CountPlayersNeedingUpdate();
        // Tested before anything is changed, so a refusal leaves the start mode and the players'
        // done marks as they were.
        if (count > 0) {
          WarnPlayersNeedUpdate(count);
          return;
        }
      }
      // The mode and the done marks are set before the command that begins the phase.
      g_combatStartMode = kStartImmediately;
      MarkEveryoneDone();
      BeginCombatPhaseCommand();
      return;
    case COMBAT_OPTION_WITHOUT_ORDERS:
      g_combatStartMode = kStartWithoutOrders;
      MarkEveryoneDone();
      BeginCombatPhaseCommand();
      return;
    case COMBAT_OPTION_HOST_ONLY:
      // Every player is out of step afterwards; no record changes.
      AdvanceSettingsSerial();
      // Combat does not begin in this call, and the done marks stay as they are.
      g_combatStartMode = kStartHostOnly;
      return;
    default:
      return;
  }
}

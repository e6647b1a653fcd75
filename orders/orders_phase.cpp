/*
 * Ends the orders phase in each game mode and readies the shared state for the next phase. Where
 * one computer holds the game, BeginCombatPhaseCommand itself clears g_ordersPhaseRunning and sets
 * g_combatRunning. In a network game it just marks this seat as finished; FinishNetworkOrdersPhase
 * later runs the exchange and makes the change, or ResetNetworkReadyFlags sends everyone back to
 * finish again. LeaveOrdersPhase then clears what the phase left behind, and RebaseGameClock keeps
 * stored times small.
 */
#include "orders/orders_phase.h"

#include "combat/combat_phase.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/missile_sweep.h"
#include "gamedata/reference_fixups.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/unit_life.h"
#include "gamedata/units.h"
#include "network/net_message_types.h"
#include "network/net_players.h"
#include "network/net_state.h"
#include "orders/ordering_force.h"
#include "setup/scenario_markers.h"
#include "setup/seat.h"
#include "toolbox/sound_ids.h"

namespace {

constexpr int kTextOrdersDoneLock = 17004;
constexpr int kTextOthersStillInCombat = 17005;
constexpr int kTextPbmOrdersSent = 11028;
constexpr int kTextPbmOrdersReceived = 11027;
constexpr int kTextStandByForExchange = 7578;
constexpr int kStartModeHostOnly = 3;

bool NetworkGame() {
  return (g_gameMode & MODE_NETWORK) != 0;
}

void Refuse(int textId) {
  g_combatPresenter->ShowAlert(1, 1, 0, 0, kSoundRefusal, 0, textId, nullptr);
}

void PurgeAllRemovedUnits() {
  for (int force = 1; force < FORCE_SLOTS; ++force) {
    if (g_forces[force].unitsRemoved != 0) PurgeRemovedUnits(force);
  }
}

void SweepSpentMissiles() {
  if (g_missilesInFlight != nullptr) SweepMissilesInFlight();
}

// The end of the phase in the modes where one computer holds the whole game.
void CommonEndOfOrdersPhase(bool hotSeat) {
  // Turn 0 is the set-up phase and ends through the host. Markers are converted on later turns
  // only, and the flag is cleared so that it happens once.
  if (g_turn == 0) {
    g_combatHost->EndSetupPhase();
  } else if (g_markersToConvert != 0) {
    for (int force = 1; force < FORCE_SLOTS; ++force) ConvertMarkerUnits(force);
    g_markersToConvert = 0;
  }
  PurgeAllRemovedUnits();
  if (hotSeat) {
    // The next orders phase begins with no force's units on show.
    SelectOrderingForce(g_orderingForce, NO_FORCE, 0);
    // Matches the request to the force now ordering, so that no old request is left to switch
    // forces in the next orders phase.
    g_requestedOrderingForce = g_orderingForce;
  }
  g_ordersPhaseRunning = 0;
  g_combatRunning = 1;
}

// Shifts a stored time to a clock that restarts at 0. With the clock at 300, 500 becomes 200,
// while 300 or less becomes 0, so the result is never negative.
std::int16_t Earlier(std::int16_t t, int clock) {
  return static_cast<std::int16_t>(t > clock ? t - clock : 0);
}

}  // namespace

OrdersPhaseNetwork g_ordersPhaseNetwork = {SendOrdersDone, RunOrdersExchange, SendShortMessage,
                                           DisconnectPlayer};

void TellAllPlayers(int messageType) {
  if (g_netPlayers == nullptr) return;
  ForEachJoinedPlayer([&](NetPlayer* p) {
    if (g_ordersPhaseNetwork.sendShortMessage(p->endpoint, messageType) != 0) {
      g_ordersPhaseNetwork.disconnectPlayer(p, 0);
    }
  });
}

// In a network game only this seat's own finished flag locks the orders. In play by mail the sent
// flag is tested first, so its text wins when both are set. The other modes leave text at 0 and do
// not lock.
int OrdersLocked(int showMessage) {
  int text = 0;
  if (NetworkGame()) {
    if (g_ownOrdersDone) text = kTextOrdersDoneLock;
  } else if ((g_gameMode & MODE_PBM) != 0) {
    if (g_pbmOrdersSent)
      text = kTextPbmOrdersSent;
    else if (g_pbmOrdersReceived)
      text = kTextPbmOrdersReceived;
  }
  if (text == 0) return 0;
  if (showMessage) Refuse(text);
  return 1;
}

void BeginCombatPhaseCommand() {
  CombatPresenter& presenter = *g_combatPresenter;
  presenter.ClearUnitHiding();
  if (NetworkGame()) {
    if (g_remoteCombatRunning) {
      Refuse(kTextOthersStillInCombat);
      return;
    }
    presenter.SetWaitCursor();
    PurgeAllRemovedUnits();
    SweepSpentMissiles();
    bool done = true;
    if (g_isHost) {
      // The host has nobody to notify, so it marks its own record, the head of the player list, as
      // well as the local flag.
      if (g_netPlayers != nullptr) g_netPlayers->ordersDone = 1;
      g_ownOrdersDone = 1;
    } else {
      // A client counts as finished only when the send returns 0. After a failure g_ownOrdersDone
      // stays 0, which leaves the orders open so that the player can try again.
      done = g_ordersPhaseNetwork.sendOrdersDone() == 0;
      if (done) g_ownOrdersDone = 1;
    }
    if (!done) g_ownOrdersDone = 0;
    presenter.ShowOwnOrdersDone(done ? 1 : 0);
    presenter.SetArrowCursor();
    return;
  }
  if ((g_gameMode & MODE_PBM) != 0) {
    // Play by mail needs both halves, own orders sent and the other side's received; until then
    // the command does nothing and shows no message.
    if (!g_pbmOrdersSent || !g_pbmOrdersReceived) return;
    CommonEndOfOrdersPhase(false);
    return;
  }
  // The solitaire bit overrides the hot-seat bit, so a lone player keeps his ordering force when
  // the phase ends.
  const bool hotSeat = (g_gameMode & MODE_HOT_SEAT) != 0 && (g_gameMode & MODE_SOLITAIRE) == 0;
  CommonEndOfOrdersPhase(hotSeat);
}

short FinishNetworkOrdersPhase() {
  // 0 is returned both while players are still busy and after the phase has ended;
  // g_ordersPhaseRunning tells the two apart.
  if (!g_allOrdersDone && g_combatStartMode != kStartModeHostOnly) return 0;
  CombatPresenter& presenter = *g_combatPresenter;
  presenter.RedrawMap();
  PurgeAllRemovedUnits();
  // This start mode ends the phase here, with no exchange and no end message to the other players.
  if (g_combatStartMode == kStartModeHostOnly) {
    g_ordersPhaseRunning = 0;
    g_combatRunning = 1;
    return 0;
  }
  presenter.SetWaitCursor();
  presenter.SetMessageLines(1, kTextStandByForExchange, 0, 0, 0, nullptr, "");
  presenter.SetPausedClientMenus();
  const int result = g_ordersPhaseNetwork.runOrdersExchange();
  presenter.UpdateMenus();
  presenter.SetArrowCursor();
  // A failed exchange leaves the phase running, and with the flags reset everyone has to finish
  // again. The end message below goes out only after a successful exchange, since it must not
  // start combat on orders that were not exchanged.
  if (result != 0) {
    ResetNetworkReadyFlags();
    return static_cast<short>(result);
  }
  TellAllPlayers(NET_MSG_END_ORDERS_PHASE);
  g_ordersPhaseRunning = 0;
  g_combatRunning = 1;
  return 0;
}

void ResetNetworkReadyFlags() {
  // An exchange cut short leaves the links as stable ids.
  if (g_refState == REFS_IDENTIFIERS) UnitIdsToRefs();
  g_ownOrdersDone = 0;
  g_allOrdersDone = 0;
  for (NetPlayer* p = g_netPlayers; p != nullptr; p = p->next) {
    // Observers never give orders, so they never hold the phase up.
    p->ordersDone = p->pin == PIN_OBSERVER_SEAT ? 1 : 0;
  }
  g_combatPresenter->ShowOwnOrdersDone(0);
  g_combatPresenter->InvalidateMainWindow();
}

int OrderingForceForMode() {
  // The tests run in order. A teams client not yet given a force gets NO_FORCE, and so does a
  // teams host or a hot-seat game unless the solitaire bit is set; there a force has to be chosen
  // through SelectOrderingForce.
  if ((g_gameMode & (MODE_TWO_PLAYER_NETWORK | MODE_PBM)) != 0) return g_ownForce;
  if ((g_gameMode & MODE_TEAMS_NETWORK) != 0 && g_isClient) {
    return g_ownForce != 0 ? g_ownForce : NO_FORCE;
  }
  if ((g_gameMode & MODE_SOLITAIRE) != 0) return FORCE_BLUE;
  return NO_FORCE;
}

void ClearOrdersPhaseUnitMarks() {
  for (int force = 1; force < FORCE_SLOTS; ++force) {
    for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
      u->mark1 = 0;
      u->mark2 = 0;
      // Only this bit is cleared, because flags3 also holds lasting state such as the attachment
      // class.
      u->flags3 = static_cast<std::uint16_t>(u->flags3 & ~FLAGS3_BOARD_AGAIN);
      u->sortDistance = 0.0;
      u->flags1 = static_cast<std::uint16_t>(u->flags1 & ~FLAGS1_CHECKED);
    }
  }
}

void LeaveOrdersPhase() {
  for (int force = 1; force < FORCE_SLOTS; ++force) {
    for (ArtilleryRecord* a = g_forces[force].artillery; a != nullptr; a = a->next) {
      a->firstTarget = PackedPoint{};
    }
    for (AirSortieRecord* s = g_forces[force].airSorties; s != nullptr; s = s->next) {
      s->firstTarget = PackedPoint{};
    }
  }
  // Moving the source from 2 to 3 keeps later calls from repeating this step.
  if (g_gameSource == 2) {
    g_gameSource = 3;
    g_combatPresenter->DisableSavedGameSetupItems();
  }
  SweepSpentMissiles();
  if (NetworkGame()) {
    g_combatPresenter->ShowOwnOrdersDone(0);
    g_allOrdersDone = 0;
    g_ownOrdersDone = 0;
    g_combatRunning = 1;
    // Network games do not pass through CommonEndOfOrdersPhase, so their set-up phase is ended
    // here.
    if (g_turn == 0) g_combatHost->EndSetupPhase();
  }
}

// Any record that stores a game time has to be shifted here, or it would come due far too late
// once the clock restarts. With the clock at 21600, a salvo due at 21900 becomes due at 300.
void RebaseGameClock() {
  const int c = g_gameClock;
  for (int force = 1; force < FORCE_SLOTS; ++force) {
    for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
      u->pinnedTimer = Earlier(u->pinnedTimer, c);
      u->guidingTimer = Earlier(u->guidingTimer, c);
      // Shifted without Earlier, which would cut this time down to a 16-bit whole number.
      u->nextActionTime = u->nextActionTime > c ? u->nextActionTime - c : 0.0;
      for (auto& slot : u->reloadReadyAt) {
        for (std::int16_t& t : slot) t = Earlier(t, c);
      }
      if (u->magazineFitted != 0) {
        for (std::int16_t& t : u->magazineReloadAt) t = Earlier(t, c);
      }
    }
    for (ArtilleryRecord* a = g_forces[force].artillery; a != nullptr; a = a->next) {
      a->nextSalvoTime = Earlier(a->nextSalvoTime, c);
      if (a->planLockUntil != 0) {
        // An expired lock must free its plan slot now: the next line turns the lock into 0, which
        // the test above reads as no lock, so a later rebase would skip it. The comparison needs
        // the time before it is shifted.
        if (a->planLockUntil <= c) a->planSlot = -1;
        a->planLockUntil = Earlier(a->planLockUntil, c);
      }
    }
    for (AirSortieRecord* s = g_forces[force].airSorties; s != nullptr; s = s->next) {
      s->arrivalTime = Earlier(s->arrivalTime, c);
      s->arrivalCopy = Earlier(s->arrivalCopy, c);
    }
  }
  for (SmokeCloud* cloud = g_smokeClouds; cloud != nullptr; cloud = cloud->next) {
    cloud->expiry = Earlier(cloud->expiry, c);
  }
  g_gameClock = 0;
}

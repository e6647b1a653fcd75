/*
 * Admits newcomers to a network game and seats them, on the host's side and on the joined
 * computer's. On the host, ServePendingConnections asks each pending connection to identify
 * itself, and ProcessPendingJoin moves one that has answered into g_joiningPlayer, compares the
 * records, asks the umpire, and then lists the player or passes it to RefuseJoin. The joined
 * computer judges the host's record in CheckJoinAsClient and takes its seat in
 * ApplyRoleAssignment. Both sides compare through CompareJoinRecords, whose bit mask RefusalReason
 * and JoinProblemText turn into one sentence.
 */
#include "network/join_handshake.h"

#include <cstring>

#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/preferences.h"
#include "gamedata/situation_header.h"
#include "gamedata/units.h"
#include "network/net_messages.h"
#include "network/net_players.h"
#include "network/net_state.h"
#include "network/net_waits.h"
#include "network/transport.h"
#include "orders/ordering_force.h"
#include "toolbox/texts.h"

namespace {

constexpr int kSoundRefusal = 13071;
// Compared at compile time, so that neither size can be changed without the other.
static_assert(NET_PLAYER_JOIN_BYTES == NET_JOIN_SIZE);

std::string Text(int id) {
  return LoadTextString(id);
}

bool SameBuild(const JoinRecord& r) {
  return r.build[0] == NET_BUILD_CODE[0] && r.build[1] == NET_BUILD_CODE[1];
}

std::string BuildLetters(const JoinRecord& r) {
  return std::string(1, r.build[0]) + std::string(1, r.build[1]);
}

// A record without a call sign gets a stock text, so that a status line still begins with a name.
std::string CallSignOf(const JoinRecord& r) {
  return r.callSign[0] != 0 ? std::string(r.callSign) : Text(5550);
}

}  // namespace

// Each difference sets its own bit, so several can stand together and 0 means in step. Records
// that differ only in turn and minute give 0x80 | 0x100 = 0x180, which has no bit of
// MISMATCH_BLOCKING, so the umpire is asked; another map version gives 0x40 and is refused
// outright.
int CompareJoinRecords(const JoinRecord& own, const JoinRecord& other) {
  int mask = 0;
  // Two commanders of one force clash only in a two-player game, and an observer clashes with
  // nobody. These bits do not block: the umpire's dialog receives them.
  if ((g_gameMode & MODE_TWO_PLAYER_NETWORK) && other.force == own.force &&
      other.pin != NET_PIN_OBSERVER) {
    if (own.force == 1) mask |= MISMATCH_BOTH_BLUE;
    if (own.force == 2) mask |= MISMATCH_BOTH_RED;
  }
  if (other.programVersion != own.programVersion || !SameBuild(other)) mask |= MISMATCH_VERSION;
  if (!EqualText(own.scenarioName, other.scenarioName, 0)) mask |= MISMATCH_SCENARIO;
  if (own.scenarioVersion != other.scenarioVersion) mask |= MISMATCH_SCENARIO_VERSION;
  if (own.mapNumber != other.mapNumber) mask |= MISMATCH_MAP;
  if (own.mapVersion != other.mapVersion) mask |= MISMATCH_MAP_VERSION;
  if (own.turn != other.turn) mask |= MISMATCH_TURN;
  if (own.clockHour != other.clockHour || own.clockMinute != other.clockMinute)
    mask |= MISMATCH_CLOCK;
  return mask;
}

// Names the first difference found, in the order of the tests below. The force, turn and clock
// bits have no sentence here, so a mask of only those gives an empty string.
std::string RefusalReason(int mask, const JoinRecord& own, const JoinRecord& other) {
  const std::string who = CallSignOf(other);
  const std::string host = Text(7584);
  // The game mode has no bit in the mask, so it is compared here, by its low byte, before any bit
  // is looked at.
  if (other.gameMode != std::uint8_t(g_gameMode))
    return who + Text((other.gameMode & MODE_TWO_PLAYER_NETWORK) ? 5552 : 5553);
  // Scenario versions 3 for the newcomer and 4 here end the line with "who: v3 - host: v4".
  auto line = [&](int text, const std::string& theirs, const std::string& ours) {
    return who + " " + Text(text) + " - " + who + ": " + theirs + " - " + host + ": " + ours;
  };
  if (mask & MISMATCH_VERSION) {
    std::string theirs = "v" + std::to_string(other.programVersion);
    // The build letters are shown only when they differ; with equal letters the version numbers
    // alone explain the refusal.
    if (!SameBuild(other)) theirs += BuildLetters(other);
    std::string ours = "v" + std::to_string(NET_PROGRAM_VERSION);
    if (!SameBuild(other)) ours += NET_BUILD_CODE;
    return line(8550, theirs, ours);
  }
  if (mask & MISMATCH_SCENARIO) return line(8551, other.scenarioName, own.scenarioName);
  if (mask & MISMATCH_SCENARIO_VERSION)
    return line(8552, "v" + std::to_string(other.scenarioVersion),
                "v" + std::to_string(own.scenarioVersion));
  if (mask & MISMATCH_MAP)
    return line(8553, std::to_string(other.mapNumber), std::to_string(own.mapNumber));
  if (mask & MISMATCH_MAP_VERSION)
    return line(8554, "v" + std::to_string(other.mapVersion),
                "v" + std::to_string(own.mapVersion));
  return std::string();
}

void RefuseJoin(int mask, NetPlayer* player, const JoinRecord* other) {
  CloseConnection(player, nullptr);
  // A player in the joining slot is already unlinked from the pending list, so its node is
  // released here and the caller must not touch the record afterwards.
  if (player != nullptr && player == g_joiningPlayer) {
    g_joiningPlayer = nullptr;
    player->endpoint = nullptr;
    ReleasePlayerNode(player);
  }
  if (other == nullptr) return;
  // This line stays on show when no reason follows, as when the umpire declined and the mask
  // passed is 0.
  g_combatPresenter->SetMessageLines(1, 0, 0, 0, 0, (CallSignOf(*other) + Text(5551)).c_str(),
                                     "");
  g_combatPresenter->PlaySound(kSoundRefusal);
  JoinRecord own;
  FillJoinRecord(&own, NET_MSG_JOIN_RECORD);
  const std::string reason = RefusalReason(mask, own, *other);
  if (!reason.empty())
    g_combatPresenter->SetMessageLines(1, 0, 0, 0, 0, reason.c_str(), "");
}

std::string ConnectionLabel(const NetPlayer* player, const NetEndpoint* endpoint) {
  const NetEndpoint* e = player != nullptr && player->endpoint != nullptr ? player->endpoint
                                                                          : endpoint;
  const std::string who =
      player != nullptr && player->callSign[0] != 0 ? std::string(player->callSign) : Text(5550);
  return who + " (" + PeerAddressText(e) + ")";
}

void NoteDroppedConnection(const std::string& label) {
  g_combatPresenter->SetMessageLines(1, 0, 0, 0, 0, (label + Text(5551)).c_str(), "");
}

// Each pass takes one step per record: a closed connection is released, one not yet asked is
// asked, and one past its deadline is closed. The next record is read first, because this one may
// be released.
void ServePendingConnections() {
  const std::uint32_t now = NetSeconds();
  for (NetPlayer* record = g_pendingPlayers; record != nullptr;) {
    NetPlayer* next = record->next;
    NetEndpoint* endpoint = record->endpoint;
    if (!EndpointOpen(endpoint)) {
      ReleasePlayerNode(record);
    } else if (record->identifyAsked == 0) {
      // Asked at once, each with its own time to answer; a fresh connection has all its credit,
      // so the question is queued without waiting.
      record->identifyAsked = 1;
      // Asked at second 1000 with a time-out of 60, the deadline is 1060 and the connection is
      // closed from 1061 on. A record that has arrived stops this clock, so a newcomer may wait as
      // long as the umpire needs for another.
      record->identifyDeadline = now + g_netTimeout;
      record->identifyAskedMs = g_netClock();
      endpoint->admission = NetAdmission::kIdentifying;
      const std::uint8_t identify[NET_SHORT_SIZE] = {NET_MSG_IDENTIFY, 0};
      if (SendNetMessage(endpoint, identify, NET_SHORT_SIZE) != 0) {
        NoteDroppedConnection(ConnectionLabel(record, endpoint));
        CloseConnection(record, nullptr);
      }
    } else if (record->joinRecordArrived == 0 &&
               std::int32_t(now - record->identifyDeadline) > 0) {
      // The signed difference survives a wrap of the seconds: with deadline 5 and now at
      // 0xFFFFFFFE it is -7, so not yet due.
      NoteDroppedConnection(ConnectionLabel(record, endpoint));
      CloseConnection(record, nullptr);
    }
    record = next;
  }
}

// Judges one newcomer at a time. The filled slot also turns away a call made while the dialog
// below is still open.
void ProcessPendingJoin() {
  if (g_joiningPlayer != nullptr) return;
  NetPlayer* record = g_pendingPlayers;
  while (record != nullptr && (record->joinRecordArrived == 0 || !EndpointOpen(record->endpoint)))
    record = record->next;
  if (record == nullptr) return;
  // Once unlinked, the record is held by g_joiningPlayer alone until it is either listed or
  // refused.
  if (record->prev != nullptr) record->prev->next = record->next;
  if (record->next != nullptr) record->next->prev = record->prev;
  if (g_pendingPlayers == record) g_pendingPlayers = record->next;
  record->next = record->prev = nullptr;
  record->joinPending = 0;
  g_joiningPlayer = record;
  NetEndpoint* endpoint = record->endpoint;

  JoinRecord other;
  DecodeJoinRecord(record->joinBytes, &other);
  CombatPresenter& presenter = *g_combatPresenter;
  presenter.UpdateMenus();
  record->pin = other.pin;
  record->force = std::uint8_t(other.force);
  record->combatDone = 1;
  record->ordersDone = other.pin == NET_PIN_OBSERVER ? 1 : 0;
  // The call sign comes from another computer, so the last byte is forced to zero and at most 15
  // characters count.
  std::memcpy(record->callSign, other.callSign, sizeof record->callSign);
  record->callSign[15] = 0;

  // The own record goes before the checks, so that a refused newcomer can tell why. Like the
  // identify request it is queued without waiting: a newcomer has all the credit it granted and
  // used little, and one that withholds it is refused at once rather than holding the host.
  JoinRecord own;
  FillJoinRecord(&own, NET_MSG_JOIN_RECORD);
  std::uint8_t bytes[NET_JOIN_SIZE];
  EncodeJoinRecord(own, bytes);
  // The slot is looked at again after the send: if it no longer holds this record, the record may
  // be gone and is left alone.
  if (SendNetMessage(endpoint, bytes, NET_JOIN_SIZE) != 0 || g_joiningPlayer != record) {
    if (g_joiningPlayer == record) RefuseJoin(0, record, &other);
    return;
  }
  const int mask = CompareJoinRecords(own, other);
  if (other.gameMode != std::uint8_t(g_gameMode) || (mask & MISMATCH_BLOCKING) != 0) {
    RefuseJoin(mask, record, &other);
    return;
  }
  int sendUpdate = 0;
  // The connection can end while the umpire decides, so the slot is checked before the record is
  // used again.
  const int accepted = g_combatHost->JoinRequestDialog(mask, record, own, other, &sendUpdate);
  if (g_joiningPlayer != record) return;
  if (accepted == 0 || !EndpointOpen(endpoint)) {
    RefuseJoin(0, record, &other);
    return;
  }
  // From here the player list holds the record, and a failure goes through DisconnectPlayer
  // instead of RefuseJoin.
  g_joiningPlayer = nullptr;
  endpoint->admission = NetAdmission::kPlayer;
  InsertPlayerByPin(record);
  record->joinPending = 0;
  // Joined only now that the umpire has let the newcomer in.
  presenter.SetMessageLines(1, 0, 0, 0, 0, (std::string(record->callSign) + Text(7580)).c_str(),
                            "");
  presenter.UpdateMenus();
  if ((g_gameMode & MODE_TEAMS_NETWORK) == 0) {
    // A two-player newcomer at another turn or time (one come back from an older save) holds an
    // old picture of its force, which the next orders exchange would merge over the host's: it
    // is sent the host's situation first, which also lets it give its orders.
    if ((mask & (MISMATCH_TURN | MISMATCH_CLOCK)) != 0) {
      // If another operation is waiting, SendSituationUpdate only marks the player and the update
      // runs later.
      if (IsListedPlayer(record) && EndpointOpen(record->endpoint)) SendSituationUpdate(record);
      return;
    }
    // One in step starts as if a combat phase ran elsewhere, and no situation update comes to
    // end that: it is told here that none runs, so that it may give its orders.
    if (g_remoteCombatRunning == 0 && SendShortMessage(endpoint, NET_MSG_ALL_COMBAT_DONE) != 0 &&
        IsListedPlayer(record))
      DisconnectPlayer(record, 0);
    return;
  }
  // The role is the host's own record with the type and seat replaced. The seat is read from the
  // player's record as it stands after the dialog, not from what the newcomer sent.
  JoinRecord role = own;
  role.type = NET_MSG_ROLE_ASSIGNMENT;
  role.force = record->force;
  role.pin = record->pin;
  std::memcpy(role.callSign, record->callSign, sizeof role.callSign);
  EncodeJoinRecord(role, bytes);
  if (SendMessageWithRetry(endpoint, bytes, NET_JOIN_SIZE) != 0) {
    if (IsListedPlayer(record)) DisconnectPlayer(record, 0);
    return;
  }
  // The send above can wait, so the player is checked again before the update the umpire chose.
  if (sendUpdate != 0 && IsListedPlayer(record) && EndpointOpen(record->endpoint))
    SendSituationUpdate(record);
}

// The joined computer's counterpart of RefusalReason, testing in the same order; differences of
// turn, clock or force give no text.
std::string JoinProblemText(int mask, const JoinRecord& own, const JoinRecord& host) {
  if (host.gameMode != own.gameMode)
    return Text((host.gameMode & MODE_TWO_PLAYER_NETWORK) ? 5638 : 5639) + Text(5640);
  const std::string you = " - " + Text(8558);
  if (mask & MISMATCH_VERSION) {
    std::string theirs = std::to_string(host.programVersion);
    if (!SameBuild(host)) theirs += BuildLetters(host);
    std::string ours = "v" + std::to_string(NET_PROGRAM_VERSION);
    if (!SameBuild(host)) ours += NET_BUILD_CODE;
    return Text(8557) + theirs + you + ours;
  }
  if (mask & MISMATCH_SCENARIO) return Text(8559) + host.scenarioName + you + own.scenarioName;
  if (mask & MISMATCH_SCENARIO_VERSION)
    return Text(8560) + std::to_string(host.scenarioVersion) + you + "v" +
           std::to_string(own.scenarioVersion);
  if (mask & MISMATCH_MAP)
    return Text(8561) + std::to_string(host.mapNumber) + you + std::to_string(own.mapNumber);
  if (mask & MISMATCH_MAP_VERSION)
    return Text(8562) + std::to_string(host.mapVersion) + you + "v" +
           std::to_string(own.mapVersion);
  return std::string();
}

void CheckJoinAsClient() {
  JoinRecord own;
  FillJoinRecord(&own, NET_MSG_JOIN_RECORD);
  const int mask = CompareJoinRecords(own, g_receivedJoinRecord);
  if (g_netPlayers != nullptr) {
    std::memcpy(g_netPlayers->callSign, g_receivedJoinRecord.callSign, 16);
    g_netPlayers->callSign[15] = 0;
  }
  const std::string text = JoinProblemText(mask, own, g_receivedJoinRecord);
  // A long text is cut to the buffer, and strncpy then leaves no end, so the next line writes it.
  // Without a mismatch the stored text becomes empty, which clears an earlier one.
  std::strncpy(g_joinProblemText, text.c_str(), sizeof g_joinProblemText - 1);
  g_joinProblemText[sizeof g_joinProblemText - 1] = 0;
}

void ApplyRoleAssignment() {
  const JoinRecord& r = g_receivedJoinRecord;
  g_prefs.forcePreference = std::uint8_t(r.force);
  g_ownPin = r.pin;
  g_prefs.pinPreference = r.pin;
  std::memcpy(g_prefs.callSign, r.callSign, 16);
  g_prefs.callSign[15] = 0;
  if (r.pin == NET_PIN_OBSERVER) {
    // An observer orders no force and has none in the fog, so AppendUnitRecords marks every unit
    // it receives as visible.
    g_ownForce = 0;
    g_orderingForce = NO_FORCE;
    g_fogForces = 0;
  } else {
    g_ownForce = r.force;
    g_orderingForce = r.force;
    // A force outside the table gives bit 0, which leaves the chosen fog unchanged instead of
    // reading past the array.
    const std::uint16_t bit = r.force >= 0 && r.force < FORCE_SLOTS ? g_forceBits[r.force] : 0;
    // The own force is taken out of the fog: chosen forces 0x06 with own bit 0x02 leave 0x04.
    g_fogForces = g_fogChosenForces & std::uint16_t(~bit);
  }
  // The role is given, not asked for: no switch of the ordering force is left waiting, which
  // would keep the orders loop from ever resting.
  g_requestedOrderingForce = g_orderingForce;
  g_combatPresenter->RefreshPlayerView();
  g_combatPresenter->UpdateMenus();
}

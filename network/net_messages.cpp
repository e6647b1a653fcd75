#include "network/net_messages.h"

#include <cstring>
#include <memory>
#include <string>

#include <zlib.h>

#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/list_appenders.h"
#include "gamedata/preferences.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "gamedata/terrain_map.h"
#include "network/join_handshake.h"
#include "network/net_blocks.h"
#include "network/net_exchange.h"
#include "network/net_players.h"
#include "network/seat_orders.h"
#include "network/net_waits.h"
#include "network/transport.h"
#include "platform/net_socket.h"
#include "setup/seat.h"
#include "toolbox/texts.h"

JoinRecord g_receivedJoinRecord;
std::uint8_t g_receivedPrefs[180] = {};
std::uint8_t g_chatRecord[NET_TEXT_SIZE] = {};
std::uint8_t g_soundRecord[NET_TEXT_SIZE] = {};
std::uint8_t g_unitOperation[NET_UNIT_OP_SIZE] = {};
std::uint8_t g_netHeader[NET_HEADER_SIZE] = {};
std::int32_t g_joinRecordReceived = 0;
std::int16_t g_soundStopRequested = 0;
std::int16_t g_instantReposition = 0;
std::uint32_t (*g_netClock)() = pf::NetMilliseconds;

namespace {

constexpr int kSoundNews = 3003;
constexpr int kSoundUpdateComing = 3004;
constexpr int kSoundNetworkSetting = 3006;
constexpr int kSoundExchangeComing = 3007;
constexpr int kSoundRefusal = 13071;
constexpr int kSoundResumed = 26041;

constexpr int kTextCombatOver = 7573;
constexpr int kTextAllCombatOver = 5540;
constexpr int kTextMayIssueOrders = 16008;
constexpr int kTextOrdersFinished = 7575;
constexpr int kTextAllOrdersOver = 7574;
constexpr int kTextUpdateComing = 7577;
constexpr int kTextExchangeComing = 7578;
constexpr int kTextSendOrdersComing = 8563;
constexpr int kTextPaused = 8565;
constexpr int kTextResumed = 8566;

// The largest block a sender may announce once decompressed.
constexpr std::uint32_t kMaxBlockRawSize = 16u << 20;

std::uint16_t Get16(const std::uint8_t* at) {
  return std::uint16_t(at[0] | (at[1] << 8));
}
std::uint32_t Get32(const std::uint8_t* at) {
  return std::uint32_t(at[0]) | (std::uint32_t(at[1]) << 8) | (std::uint32_t(at[2]) << 16) |
         (std::uint32_t(at[3]) << 24);
}
void Put16(std::uint8_t* at, std::uint16_t v) {
  at[0] = std::uint8_t(v);
  at[1] = std::uint8_t(v >> 8);
}
void Put32(std::uint8_t* at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = std::uint8_t(v >> (8 * i));
}

bool HasNul(const std::uint8_t* text, std::size_t size) {
  return std::memchr(text, 0, size) != nullptr;
}

void StatusLine(const std::string& line1, const std::string& line2 = std::string()) {
  g_combatPresenter->SetMessageLines(1, 0, 0, 0, 0, line1.c_str(), line2.c_str());
}

void Play(int sound) {
  g_combatPresenter->PlaySound(sound);
}

// The shapes of the messages: their exact sizes (0: a data block of any size above its head).
std::uint32_t SizeOfType(std::uint8_t type) {
  switch (type) {
    case NET_MSG_COMBAT_DONE:
    case NET_MSG_MANUAL_ORDERS:
    case NET_MSG_STOP_SOUND:
      return NET_VALUE_SIZE;
    case NET_MSG_PLAY_SOUND:
    case NET_MSG_CHAT:
      return NET_TEXT_SIZE;
    case NET_MSG_ROLE_ASSIGNMENT:
    case NET_MSG_JOIN_RECORD:
      return NET_JOIN_SIZE;
    case NET_MSG_PREFS:
    case NET_MSG_PREFS_CHANGED:
      return NET_PREFS_SIZE;
    case NET_MSG_HEADER:
      return NET_HEADER_SIZE;
    case NET_MSG_UNIT_OPERATION:
      return NET_UNIT_OP_SIZE;
    case NET_MSG_UNITS_BLOCK:
    case NET_MSG_AIR_BLOCK:
    case NET_MSG_ARTILLERY_BLOCK:
    case NET_MSG_TRPS_BLOCK:
    case NET_MSG_MISSILES_BLOCK:
    case NET_MSG_MAP_OBJECTS_BLOCK:
      return 0;
    default:
      return NET_SHORT_SIZE;
  }
}

bool KnownType(std::uint8_t type) {
  if (type < 10 || type > 85) return false;
  switch (type) {
    case 32: case 37: case 38: case 39: case 40: case 42: case 44: case 45: case 46: case 48:
    case 52: case 57: case 58: case 59: case 60: case 62: case 67: case 68: case 69: case 72:
    case 76: case 77: case 78: case 79:
      return false;
    default:
      return true;
  }
}

// What a joined player sends the host.
bool PlayerSends(std::uint8_t type) {
  switch (type) {
    case 10: case 13: case 14: case 18: case 21: case 24: case 31: case 33: case 34: case 35:
    case 36: case 41: case 47: case 49: case 51: case 53: case 54: case 55: case 56: case 61:
    case 70: case 74: case 81: case 82: case 84:
      return true;
    default:
      return false;
  }
}

// A join record's PIN and force must be possible in the mode it names.
bool JoinRolesPossible(const JoinRecord& r, bool assignment) {
  const int force = r.force;
  if (assignment) return r.pin >= 1 && r.pin <= 201 && force >= 0 && force <= 8;
  if (r.gameMode & MODE_TWO_PLAYER_NETWORK)
    return ((r.pin == 1 || r.pin == 2) && force == r.pin) || (r.pin == 201 && force == 0);
  return r.pin <= 201 && force >= 0 && force <= 8;
}

// A connection the host has not let in yet, for anything but the join record it was asked for.
bool NotYetAdmitted(const NetEndpoint* from, std::uint8_t type) {
  if (from == nullptr) return false;
  switch (from->admission) {
    case NetAdmission::kPending:
    case NetAdmission::kJoining:
      return true;
    case NetAdmission::kIdentifying:
      return type != NET_MSG_JOIN_RECORD;
    default:
      return false;
  }
}

NetPlayer* RecordOfCurrentEndpoint() {
  for (NetPlayer* p = g_netPlayers; p != nullptr; p = p->next)
    if (p->endpoint == g_currentEndpoint && g_currentEndpoint != nullptr) return p;
  return nullptr;
}

// A block that breaks a rule closes its connection and appends nothing. One that no pull takes
// any more is still acknowledged, so that its sender does not wait for an answer in vain.
void ReceiveBlock(const std::uint8_t* payload, std::uint32_t length) {
  const BlockReceipt receipt = ReceiveDataBlock(payload, length);
  if (receipt == BlockReceipt::kRefused) {
    MarkViolation(g_currentEndpoint);
    return;
  }
  if (receipt == BlockReceipt::kTaken && BlockEndsRun(payload))
    KeepReply(g_currentEndpoint, NetReply::kPullData, payload[0]);
  SendShortMessage(g_currentEndpoint, NET_MSG_ACK);
}

void AnswerIdentify() {
  JoinRecord own;
  FillJoinRecord(&own, NET_MSG_JOIN_RECORD);
  own.pinPreference = g_prefs.pinPreference;
  std::uint8_t bytes[NET_JOIN_SIZE];
  EncodeJoinRecord(own, bytes);
  SendMessageWithRetry(g_currentEndpoint, bytes, NET_JOIN_SIZE);
}

void ActAtOnce(std::uint8_t type, const std::uint8_t* payload, std::uint32_t length) {
  CombatPresenter& presenter = *g_combatPresenter;
  switch (type) {
    case NET_MSG_COMBAT_DONE: {
      // The record of the connection it came on, whatever PIN the message names.
      NetPlayer* player = RecordOfCurrentEndpoint();
      if (player == nullptr) break;
      player->combatDone = 1;
      if (player->pin != NET_PIN_OBSERVER)
        StatusLine(std::string(player->callSign) + LoadTextString(kTextCombatOver));
      break;
    }
    case NET_MSG_ALL_COMBAT_DONE: {
      g_remoteCombatRunning = 0;
      presenter.UpdateMenus();
      std::string second;
      // Once the game has ended nobody is invited to give orders.
      if (g_ownPin != 0 && g_ownPin != NET_PIN_OBSERVER && g_gameOver == 0) {
        char colour[64] = {};
        ForceColourName(colour, g_ownForce);
        second = std::string(colour) + " - " + LoadTextString(kTextMayIssueOrders);
      }
      StatusLine(LoadTextString(kTextAllCombatOver), second);
      Play(kSoundNews);
      Play(kSoundNews);
      break;
    }
    case NET_MSG_ORDERS_PULL_DONE:
    case NET_MSG_SITUATION_PULL_DONE:
      // The host takes a pull's end only from the player whose pull it awaits.
      KeepReply(g_currentEndpoint, NetReply::kPullDone, type);
      break;
    case NET_MSG_ORDERS_DONE: {
      const char* callSign = g_prefs.callSign;
      if (g_isClient == 0) {
        NetPlayer* player = RecordOfCurrentEndpoint();
        if (player == nullptr) break;
        player->ordersDone = 1;
        callSign = player->callSign;
      }
      StatusLine(std::string(callSign) + LoadTextString(kTextOrdersFinished));
      Play(kSoundNews);
      break;
    }
    case NET_MSG_ALL_ORDERS_DONE:
      g_allOrdersDone = 1;
      for (NetPlayer* p = g_netPlayers; p != nullptr; p = p->next) p->ordersDone = 1;
      StatusLine(LoadTextString(kTextAllOrdersOver));
      Play(kSoundNews);
      break;
    case NET_MSG_END_ORDERS_PHASE:
      presenter.CloseCommsWindow();
      g_ordersPhaseRunning = 0;
      // Every computer now runs the phase; the host's report that all have ended may come
      // before this computer's own end, and only clears this.
      if (g_isClient != 0) g_remoteCombatRunning = 1;
      break;
    case NET_MSG_SITUATION_UPDATE_COMING:
    case NET_MSG_ORDERS_EXCHANGE_COMING:
    case NET_MSG_SEND_ORDERS_COMING: {
      presenter.CloseCommsWindow();
      const int text = type == NET_MSG_SITUATION_UPDATE_COMING ? kTextUpdateComing
                       : type == NET_MSG_ORDERS_EXCHANGE_COMING ? kTextExchangeComing
                                                                 : kTextSendOrdersComing;
      StatusLine(LoadTextString(text));
      g_gamePaused = 1;
      presenter.UpdateMenus();
      Play(type == NET_MSG_SITUATION_UPDATE_COMING ? kSoundUpdateComing : kSoundExchangeComing);
      break;
    }
    case NET_MSG_SITUATION_UPDATE_CANCELLED:
      ShowExchangeFailed(1, 0);
      g_netCancel = 1;
      break;
    case NET_MSG_ORDERS_EXCHANGE_CANCELLED:
      ShowExchangeFailed(2, 0);
      g_netCancel = 1;
      break;
    case NET_MSG_ROLE_ASSIGNMENT:
      DecodeJoinRecord(payload, &g_receivedJoinRecord);
      ApplyRoleAssignment();
      break;
    case NET_MSG_CANCEL:
      g_netCancel = 1;
      break;
    case NET_MSG_SITUATION_UPDATE_DONE:
    case NET_MSG_ORDERS_EXCHANGE_DONE:
      g_gamePaused = 0;
      presenter.UpdateMenus();
      presenter.ClearMessageLines();
      // Orders this seat had given and the pull replaced: the seat keeps saying so.
      if (g_ordersReplacedNote != 0) StatusLine(OrdersReplacedText());
      if (type == NET_MSG_SITUATION_UPDATE_DONE) Play(kSoundNews);
      break;
    case NET_MSG_IDENTIFY:
      AnswerIdentify();
      break;
    case NET_MSG_HEADER:
      // The host takes a header only from the player it pulls from, as it takes blocks: another
      // player's would end that pull's wait and stand for its header. It is acknowledged, so
      // that its sender waits for nothing, and left unread.
      if (g_isClient == 0 && !PullTakesDataFrom(g_currentEndpoint)) {
        SendShortMessage(g_currentEndpoint, NET_MSG_ACK);
        break;
      }
      std::memcpy(g_netHeader, payload, NET_HEADER_SIZE);
      if (g_isClient != 0) g_netTimeout = payload[NET_HEADER_TIMEOUT_OFFSET];
      SendShortMessage(g_currentEndpoint, NET_MSG_ACK);
      KeepReply(g_currentEndpoint, NetReply::kPullData, type);
      break;
    case NET_MSG_UNITS_BLOCK:
    case NET_MSG_AIR_BLOCK:
    case NET_MSG_ARTILLERY_BLOCK:
    case NET_MSG_TRPS_BLOCK:
    case NET_MSG_MISSILES_BLOCK:
    case NET_MSG_MAP_OBJECTS_BLOCK:
      ReceiveBlock(payload, length);
      break;
    case NET_MSG_PAUSE:
      presenter.SetMapBlanked(1);
      g_gamePaused = 1;
      presenter.UpdateMenus();
      presenter.InvalidateMap();
      StatusLine(LoadTextString(kTextPaused));
      Play(kSoundRefusal);
      break;
    case NET_MSG_RESUME:
      presenter.SetMapBlanked(0);
      g_gamePaused = 0;
      presenter.UpdateMenus();
      presenter.ClearMessageLines();
      StatusLine(LoadTextString(kTextResumed));
      presenter.InvalidateMap();
      presenter.RedrawMap();
      Play(kSoundResumed);
      break;
    case NET_MSG_REPOSITION_OFF:
    case NET_MSG_REPOSITION_ON: {
      const std::int16_t on = type == NET_MSG_REPOSITION_ON ? 1 : 0;
      g_instantReposition = on;
      g_umpireTools = on;
      g_ignoreSetupLimits = on;
      presenter.UpdateMenus();
      Play(kSoundNetworkSetting);
      break;
    }
    case NET_MSG_ACK:
      // Each reply ends only a wait of its kind on the connection it came on.
      KeepReply(g_currentEndpoint, NetReply::kAck, type);
      break;
    case NET_MSG_MANUAL_ORDERS: {
      const std::uint32_t value = Get32(payload + 8);
      if (value == 100 || value == 101) {
        g_allowManualOrders = value == 100 ? 1 : 0;
        presenter.UpdateMenus();
      }
      Play(kSoundNetworkSetting);
      break;
    }
    case NET_MSG_UNIT_OPERATION_FAILED:
    case NET_MSG_UNIT_OPERATION_DONE:
      KeepReply(g_currentEndpoint, NetReply::kUnitOpAnswer, type);
      break;
    case NET_MSG_STOP_SOUND:
      g_soundStopRequested = 1;
      break;
    case NET_MSG_PING:
      SendShortMessage(g_currentEndpoint, NET_MSG_PONG);
      break;
    case NET_MSG_PONG: {
      // Only the pong of a ping awaited on its connection tells when that player answered.
      if (!KeepReply(g_currentEndpoint, NetReply::kPong, type)) break;
      if (NetPlayer* player = RecordOfCurrentEndpoint()) player->pongTime = NetSeconds();
      break;
    }
    case NET_MSG_JOIN_RECORD:
      DecodeJoinRecord(payload, &g_receivedJoinRecord);
      g_joinRecordReceived = 1;
      if (g_currentEndpoint != nullptr &&
          g_currentEndpoint->admission == NetAdmission::kIdentifying) {
        g_currentEndpoint->admission = NetAdmission::kJoining;
        // The host keeps each newcomer's answer with its pending record until the umpire
        // decides on it.
        NetPlayer* record = FindConnection(g_currentEndpoint);
        if (g_isClient == 0 && record != nullptr && record->joinPending != 0) {
          std::memcpy(record->joinBytes, payload, NET_JOIN_SIZE);
          std::memcpy(record->callSign, g_receivedJoinRecord.callSign, sizeof record->callSign);
          record->callSign[15] = 0;
          record->joinRecordArrived = 1;
        }
      }
      if (g_isClient != 0) CheckJoinAsClient();
      break;
    default:
      break;
  }
}

void StoreDeferred(std::uint8_t type, const std::uint8_t* payload, std::uint32_t length) {
  switch (type) {
    case NET_MSG_PLAY_SOUND: std::memcpy(g_soundRecord, payload, NET_TEXT_SIZE); break;
    case NET_MSG_CHAT: std::memcpy(g_chatRecord, payload, NET_TEXT_SIZE); break;
    case NET_MSG_UNIT_OPERATION: std::memcpy(g_unitOperation, payload, NET_UNIT_OP_SIZE); break;
    case NET_MSG_PREFS:
    case NET_MSG_PREFS_CHANGED: std::memcpy(g_receivedPrefs, payload + 2, 180); break;
    default: break;
  }
  g_pendingMessageType = type;
  g_deferredEndpoint = g_currentEndpoint;
  g_deferredReadMs = g_netClock();
  // The puller's wait for the answer runs from here: its account judges whether it gave up.
  if (g_isClient == 0 && RequestsHostData(type)) NoteRequestRead(g_currentEndpoint);
  KeepDeferredMessageBytes(payload, length);
}

// Host: a player asks for its orders to be collected. The collection never runs inside another
// exchange: the request is noted on the player's record, and the orders loop runs it once no wait
// runs. A request the game does not allow (players may not send orders themselves) is dropped.
void NoteCollectionAsked() {
  if (g_allowManualOrders == 0) {
    ++g_unaskedRequestCount;
    return;
  }
  if (NetPlayer* player = RecordOfCurrentEndpoint()) player->collectionAsked = 1;
}

}  // namespace

std::uint32_t NetSeconds() {
  return g_netClock() / 1000;
}

void EncodeJoinRecord(const JoinRecord& r, std::uint8_t out[NET_JOIN_SIZE]) {
  std::memset(out, 0, NET_JOIN_SIZE);
  out[0] = r.type;
  out[1] = std::uint8_t(r.build[0]);
  out[2] = std::uint8_t(r.build[1]);
  out[3] = r.pinPreference;
  Put16(out + 8, std::uint16_t(r.force));
  Put16(out + 10, std::uint16_t(r.programVersion));
  Put16(out + 12, std::uint16_t(r.scenarioVersion));
  Put16(out + 14, std::uint16_t(r.mapVersion));
  Put16(out + 16, r.turn);
  Put16(out + 18, r.mapNumber);
  Put16(out + 20, r.clockHour);
  Put16(out + 22, r.clockMinute);
  out[24] = r.pin;
  out[25] = r.gameMode;
  std::memcpy(out + 26, r.callSign, 16);
  out[41] = 0;
  std::memcpy(out + 42, r.scenarioName, 64);
  out[105] = 0;
}

bool DecodeJoinRecord(const std::uint8_t in[NET_JOIN_SIZE], JoinRecord* r) {
  r->type = in[0];
  r->build[0] = char(in[1]);
  r->build[1] = char(in[2]);
  r->pinPreference = in[3];
  r->force = std::int16_t(Get16(in + 8));
  r->programVersion = std::int16_t(Get16(in + 10));
  r->scenarioVersion = std::int16_t(Get16(in + 12));
  r->mapVersion = std::int16_t(Get16(in + 14));
  r->turn = Get16(in + 16);
  r->mapNumber = Get16(in + 18);
  r->clockHour = Get16(in + 20);
  r->clockMinute = Get16(in + 22);
  r->pin = in[24];
  r->gameMode = in[25];
  std::memcpy(r->callSign, in + 26, 16);
  std::memcpy(r->scenarioName, in + 42, 64);
  const bool terminated = HasNul(in + 26, 16) && HasNul(in + 42, 64);
  r->callSign[15] = 0;
  r->scenarioName[63] = 0;
  return terminated;
}

void FillJoinRecord(JoinRecord* r, std::uint8_t type) {
  *r = JoinRecord{};
  r->type = type;
  r->force = g_ownForce;
  r->programVersion = NET_PROGRAM_VERSION;
  r->scenarioVersion = g_scenarioNumber;
  r->mapVersion = std::int16_t(g_mapVersion);
  r->turn = std::uint16_t(g_turn);
  r->mapNumber = std::uint16_t(g_mapNumber);
  r->clockHour = std::uint16_t(g_clockHour);
  r->clockMinute = std::uint16_t(g_clockMinute);
  r->pin = g_ownPin;
  if (g_isClient != 0) {
    r->pin = g_prefs.pinPreference;
    r->force = g_prefs.forcePreference;
  }
  r->gameMode = std::uint8_t(g_gameMode);
  std::strncpy(r->callSign, g_prefs.callSign, 15);
  std::strncpy(r->scenarioName, g_scenarioName, 63);
}

int SendMessageWithRetry(NetEndpoint* endpoint, const void* data, std::uint32_t length) {
  if (endpoint == nullptr) return NET_ERR_NO_ENDPOINT;
  const int result = SendNetMessage(endpoint, data, length);
  if (result == NET_ERR_NO_ROOM) return SendWithRetry(endpoint, data, length);
  return result;
}

int SendShortMessage(NetEndpoint* endpoint, int type) {
  const std::uint8_t message[NET_SHORT_SIZE] = {std::uint8_t(type), 0};
  return SendMessageWithRetry(endpoint, message, NET_SHORT_SIZE);
}

int SendValueMessage(NetEndpoint* endpoint, int type, std::uint32_t value) {
  std::uint8_t message[NET_VALUE_SIZE] = {};
  message[0] = std::uint8_t(type);
  Put32(message + 8, value);
  return SendMessageWithRetry(endpoint, message, NET_VALUE_SIZE);
}

int SendTextMessage(NetEndpoint* endpoint, int type, const char* text) {
  std::uint8_t message[NET_TEXT_SIZE] = {};
  message[0] = std::uint8_t(type);
  if (text != nullptr) std::strncpy(reinterpret_cast<char*>(message + 8), text, 255);
  return SendMessageWithRetry(endpoint, message, NET_TEXT_SIZE);
}

int SendCombatDone() {
  if (g_netPlayers == nullptr) return NET_ERR_NO_ENDPOINT;
  const int result = SendValueMessage(g_netPlayers->endpoint, NET_MSG_COMBAT_DONE, g_ownPin);
  if (result != 0) g_combatPresenter->ShowTimedAlert(17002, kSoundRefusal, 3);
  return result;
}

int SendOrdersDone() {
  if (g_netPlayers == nullptr) return NET_ERR_NO_ENDPOINT;
  const int result = SendShortMessage(g_netPlayers->endpoint, NET_MSG_ORDERS_DONE);
  if (result != 0) g_combatPresenter->ShowTimedAlert(17015, kSoundRefusal, 3);
  return result;
}

bool RequestsHostData(std::uint8_t type) {
  switch (type) {
    case NET_MSG_REQUEST_HEADER: case NET_MSG_REQUEST_UNITS: case NET_MSG_REQUEST_ARTILLERY:
    case NET_MSG_REQUEST_AIR: case NET_MSG_REQUEST_TRPS: case NET_MSG_REQUEST_MISSILES:
    case NET_MSG_REQUEST_MAP_OBJECTS:
      return true;
    default:
      return false;
  }
}

bool IsDeferredMessageType(std::uint8_t type) {
  switch (type) {
    case 12: case 17: case 21: case 24: case 30: case 31: case 33: case 34: case 35: case 36:
    case 41: case 47: case 49: case 50: case 70: case 73:
      return true;
    default:
      return false;
  }
}

bool NetMessageAcceptable(const NetEndpoint* endpoint, const std::uint8_t* payload,
                          std::uint32_t length) {
  const std::uint8_t type = payload[0];
  if (endpoint != nullptr) {
    switch (endpoint->admission) {
      case NetAdmission::kAnyone: break;
      case NetAdmission::kIdentifying:
        if (type == NET_MSG_JOIN_RECORD) break;
        [[fallthrough]];
      case NetAdmission::kPending:
      case NetAdmission::kJoining:
        // A newcomer may already talk as a player (a player logging on again has its menus
        // live) before it is let in; it is asked for nothing of the host's yet.
        if (!PlayerSends(type) || RequestsHostData(type)) return false;
        break;
      case NetAdmission::kPlayer:
        if (!PlayerSends(type)) return false;
        break;
    }
  }
  if (!KnownType(type)) return true;  // counted and dropped by the receiver
  const std::uint32_t size = SizeOfType(type);
  if (size == 0) {
    if (length < NET_BLOCK_HEAD_SIZE) return false;
    const std::uint32_t packed = Get32(payload + 8);
    const std::uint32_t raw = Get32(payload + 12);
    return packed <= length - NET_BLOCK_HEAD_SIZE && raw <= kMaxBlockRawSize;
  }
  if (length != size) return false;
  switch (type) {
    case NET_MSG_PLAY_SOUND:
    case NET_MSG_CHAT:
      return HasNul(payload + 8, NET_TEXT_SIZE - 8);
    case NET_MSG_JOIN_RECORD:
    case NET_MSG_ROLE_ASSIGNMENT: {
      JoinRecord record;
      if (!DecodeJoinRecord(payload, &record)) return false;
      return JoinRolesPossible(record, type == NET_MSG_ROLE_ASSIGNMENT);
    }
    case NET_MSG_HEADER: {
      // A header holds what a saved game holds: a value the saved-game reader refuses would
      // make every later save of the game unreadable.
      SituationHeader header{};
      if (!DecodeSituationHeader(payload, length, &header) ||
          !SituationHeaderRangeProblem(header).empty())
        return false;
      // Only the host's header carries its time-out (a player's holds 0), and only a player
      // takes it.
      if (g_isClient == 0) return true;
      const std::uint8_t timeout = payload[NET_HEADER_TIMEOUT_OFFSET];
      return timeout >= NET_TIMEOUT_MIN && timeout <= NET_TIMEOUT_MAX;
    }
    default:
      return true;
  }
}

void NetReceiveMessage(const std::uint8_t* payload, std::uint32_t length) {
  if (payload == nullptr || length == 0) return;
  const std::uint8_t type = payload[0];
  g_combatPresenter->AbortDelay(type);
  if (!NetMessageAcceptable(g_currentEndpoint, payload, length)) {
    MarkViolation(g_currentEndpoint);
    return;
  }
  // Nothing a newcomer says is acted on before the umpire has let it in, but its join record.
  if (NotYetAdmitted(g_currentEndpoint, type)) return;
  if (!KnownType(type)) {
    ++g_unknownMessageCount;
    return;
  }
  // The host serves its data only to the player whose pull it awaits: any other request is
  // dropped here, so that it holds nothing and takes no place from a message that counts.
  if (g_isClient == 0 && RequestsHostData(type) && !PullAwaitedFrom(g_currentEndpoint)) {
    ++g_unaskedRequestCount;
    return;
  }
  if (g_isClient == 0 && type == NET_MSG_COLLECT_MY_ORDERS) {
    NoteCollectionAsked();
    return;
  }
  if (IsDeferredMessageType(type)) {
    StoreDeferred(type, payload, length);
    return;
  }
  ActAtOnce(type, payload, length);
}

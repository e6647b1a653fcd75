#include "network/net_chat.h"

#include <cstring>

#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/situation_header.h"
#include "network/net_messages.h"
#include "network/net_players.h"
#include "network/net_state.h"
#include "network/net_waits.h"
#include "network/transport.h"

namespace {

constexpr int kSoundRefusal = 13071;
constexpr int kTextNotThrough = 17002;

bool IsHost() {
  return g_isClient == 0;
}

const char* ChatText(const std::uint8_t* record) {
  return reinterpret_cast<const char*>(record + 8);
}

// Fills a record of its own and sends it: the shared record holds what was received, and a chat
// that comes while this one waits for room is kept there.
int SendChat(NetEndpoint* endpoint, int senderPin, std::uint16_t mask, const char* text) {
  if (endpoint == nullptr) return NET_ERR_NO_ENDPOINT;
  std::uint8_t record[CHAT_RECORD_SIZE] = {};
  FillChatRecord(record, NET_MSG_CHAT, senderPin, mask, text);
  return SendWithRetryChecked(endpoint, record, NET_TEXT_SIZE);
}

void ShowNotThrough() {
  g_combatPresenter->ShowTimedAlert(kTextNotThrough, kSoundRefusal, 3);
}

// Host: sends the message to each player the routine picks; the number of records sent, failures
// included. A player that takes nothing within the time-out loses its connection, so that it
// holds up no further message. The alerts for the failures come after the last send, so that a
// chat handled while one of them shows comes after this one everywhere.
template <typename Picks>
int SendToPlayers(int senderPin, std::uint16_t mask, const char* text, Picks picks) {
  int sent = 0;
  int failed = 0;
  ForEachJoinedPlayer([&](NetPlayer* p) {
    if (!picks(p)) return;
    ++sent;
    const int result = SendChat(p->endpoint, senderPin, mask, text);
    if (result == 0) return;
    ++failed;  // a player whose credit never came was dropped by the send itself
  });
  for (int i = 0; i < failed; ++i) ShowNotThrough();
  return sent;
}

}  // namespace

std::uint16_t ChatForceBit(int force) {
  if (force < 1 || force > 8) return 0;
  return std::uint16_t(1u << (force - 1));
}

void FillChatRecord(std::uint8_t* record, int type, int senderPin, std::uint16_t mask,
                    const char* text) {
  record[0] = std::uint8_t(type);
  record[1] = std::uint8_t(senderPin);
  record[6] = std::uint8_t(mask & 0xff);
  record[7] = std::uint8_t(mask >> 8);
  if (text != nullptr && std::strlen(text) <= CHAT_TEXT_MAX) {
    std::memset(record + 8, 0, CHAT_RECORD_SIZE - 8);
    std::memcpy(record + 8, text, std::strlen(text));
  }
}

std::uint16_t ChatRecordMask(const std::uint8_t* record) {
  return std::uint16_t(record[6] | (record[7] << 8));
}

bool ChatShownHere(std::uint16_t mask) {
  if (mask & CHAT_TO_ALL) return true;
  if (IsHost()) return (mask & CHAT_TO_HOST) != 0;
  return g_ownPin != PIN_OBSERVER_SEAT && (mask & ChatForceBit(g_ownForce)) != 0;
}

bool ChatGoesTo(std::uint16_t mask, const NetPlayer* player) {
  if (player == nullptr || player->endpoint == nullptr) return false;
  if (mask & CHAT_TO_ALL) return true;
  return player->pin != NET_PIN_OBSERVER && (mask & ChatForceBit(player->force)) != 0;
}

int SendWithRetryChecked(NetEndpoint* endpoint, const void* data, std::uint32_t length) {
  return SendMessageWithRetry(endpoint, data, length);
}

int SendChatRecord(NetEndpoint* endpoint, int senderPin, std::uint16_t mask, const char* text) {
  const int result = SendChat(endpoint, senderPin, mask, text);
  if (result != 0 && endpoint != nullptr) ShowNotThrough();
  return result;
}

int SendChatFromSeat(std::uint16_t mask, const char* text) {
  if (g_netPlayers == nullptr) return 0;
  if (!IsHost()) {
    if (mask == 0) mask = CHAT_TO_HOST;
    SendChatRecord(g_netPlayers->endpoint, g_ownPin, mask, text);
    return 1;
  }
  if (mask == 0) mask = CHAT_TO_ALL;
  return SendToPlayers(g_ownPin, mask, text,
                       [&](const NetPlayer* p) { return ChatGoesTo(mask, p); });
}

void ForwardChat() {
  if (!IsHost() || g_netPlayers == nullptr) return;
  // The sender is the connection the message came on, whatever PIN the record names; a chat
  // that comes while a send waits for room takes the received record's place, so what is
  // forwarded is copied first.
  NetEndpoint* source = g_deferredEndpoint != nullptr ? g_deferredEndpoint : g_currentEndpoint;
  int senderPin = g_chatRecord[1];
  for (const NetPlayer* p = g_netPlayers->next; p != nullptr; p = p->next)
    if (source != nullptr && p->endpoint == source) {
      senderPin = p->pin;
      break;
    }
  g_chatRecord[1] = std::uint8_t(senderPin);
  const std::uint16_t mask = ChatRecordMask(g_chatRecord);
  if (mask == 0) return;
  char text[CHAT_TEXT_MAX + 1] = {};
  std::memcpy(text, ChatText(g_chatRecord), CHAT_TEXT_MAX);
  SendToPlayers(senderPin, mask, text, [&](const NetPlayer* p) {
    return p->endpoint != source && ChatGoesTo(mask, p);
  });
}

void ShowReceivedChat() {
  const std::uint16_t mask = ChatRecordMask(g_chatRecord);
  if (ChatShownHere(mask)) {
    char text[CHAT_TEXT_MAX + 1] = {};
    std::memcpy(text, ChatText(g_chatRecord), CHAT_TEXT_MAX);
    g_combatPresenter->AddChatLine(text);
  }
  if (IsHost()) ForwardChat();
}

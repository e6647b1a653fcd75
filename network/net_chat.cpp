#include "network/net_chat.h"

#include <cstring>

#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/situation_header.h"
#include "network/net_messages.h"
#include "network/net_players.h"
#include "network/net_state.h"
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
  if (endpoint == nullptr) return NET_ERR_NO_ENDPOINT;
  FillChatRecord(g_chatRecord, NET_MSG_CHAT, senderPin, mask, text);
  const int result = SendWithRetryChecked(endpoint, g_chatRecord, NET_TEXT_SIZE);
  if (result != 0) g_combatPresenter->ShowTimedAlert(kTextNotThrough, kSoundRefusal, 3);
  return result;
}

int SendChatFromSeat(std::uint16_t mask, const char* text) {
  if (g_netPlayers == nullptr) return 0;
  int sent = 0;
  if (!IsHost()) {
    if (mask == 0) mask = CHAT_TO_HOST;
    SendChatRecord(g_netPlayers->endpoint, g_ownPin, mask, text);
    return 1;
  }
  if (mask == 0) mask = CHAT_TO_ALL;
  ForEachJoinedPlayer([&](NetPlayer* p) {
    if (!ChatGoesTo(mask, p)) return;
    SendChatRecord(p->endpoint, g_ownPin, mask, text);
    ++sent;
  });
  return sent;
}

void ForwardChat() {
  if (!IsHost() || g_netPlayers == nullptr) return;
  // The sender is the connection the message came on, whatever PIN the record names; the
  // record is overwritten by each send, so what is forwarded is copied first.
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
  ForEachJoinedPlayer([&](NetPlayer* p) {
    if (p->endpoint == source || !ChatGoesTo(mask, p)) return;
    SendChatRecord(p->endpoint, senderPin, mask, text);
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

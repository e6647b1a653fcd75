/*
 * Keeps the linked lists of network participants and moves records between them. InsertPlayerByPin
 * takes a newcomer into g_netPlayers, and ReleasePlayerNode moves a departing record to a pool
 * instead of deleting it, so pointers noted by JoinedPlayers stay readable until
 * FreePlayerNodePool runs. The first record of g_netPlayers is this computer's own, so walks over
 * the joined players start at its next and find nobody while the list is empty.
 */
#include "network/net_players.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "network/net_messages.h"
#include "network/net_waits.h"
#include "network/transport.h"
#include "setup/seat.h"
#include "toolbox/texts.h"

NetPlayer* g_netPlayers = nullptr;
NetPlayer* g_pendingPlayers = nullptr;
NetPlayer* g_playerNodePool = nullptr;
NetPlayer* g_joiningPlayer = nullptr;
uint16_t g_settingsSerial = 0;
uint8_t g_lastAssignedPin = 0;

namespace {
constexpr int kTextObserver = 5547;
constexpr int kTextPin = 15152;
constexpr int kPingSeconds = 3;
}  // namespace

void AdvanceSettingsSerial() {
  ++g_settingsSerial;
  if (g_settingsSerial == 0) g_settingsSerial = 1;
}

void FreePlayerList(NetPlayer*& head) {
  while (head != nullptr) {
    NetPlayer* next = head->next;
    delete head;
    head = next;
  }
}

void FreePlayerNodePool() {
  FreePlayerList(g_playerNodePool);
}

void ReleasePlayerNode(NetPlayer* node) {
  if (node == nullptr) return;
  // The heads move on before the neighbours are relinked, because node->next is reused below for
  // the pool chain, which has no prev links.
  if (g_pendingPlayers == node) g_pendingPlayers = node->next;
  if (g_netPlayers == node) g_netPlayers = node->next;
  if (g_joiningPlayer == node) g_joiningPlayer = nullptr;
  if (node->prev != nullptr) node->prev->next = node->next;
  if (node->next != nullptr) node->next->prev = node->prev;
  node->prev = nullptr;
  node->next = g_playerNodePool;
  g_playerNodePool = node;
}

int CountPlayersNeedingUpdate() {
  if (g_netPlayers == nullptr) return 0;
  int count = 0;
  for (const NetPlayer* p = g_netPlayers->next; p != nullptr; p = p->next) {
    if (p->pin == 201) continue;
    // Only inequality counts, since the serial wraps: a player last sent 65535 is still out of
    // date when the serial is 1.
    if (uint16_t(p->settingsSerialSent) != uint16_t(g_settingsSerial)) ++count;
  }
  return count;
}

std::vector<NetPlayer*> JoinedPlayers() {
  std::vector<NetPlayer*> players;
  if (g_netPlayers == nullptr) return players;
  for (NetPlayer* p = g_netPlayers->next; p != nullptr; p = p->next) players.push_back(p);
  return players;
}

bool IsListedPlayer(const NetPlayer* player) {
  if (player == nullptr || g_netPlayers == nullptr) return false;
  for (const NetPlayer* p = g_netPlayers->next; p != nullptr; p = p->next)
    if (p == player) return true;
  return false;
}

void InsertPlayerByPin(NetPlayer* player) {
  // A record refused here stays in whatever list it was in.
  if (player == nullptr || player->endpoint == nullptr || g_netPlayers == nullptr) return;
  if (player->prev != nullptr) player->prev->next = player->next;
  if (player->next != nullptr) player->next->prev = player->prev;
  if (g_pendingPlayers == player) g_pendingPlayers = player->next;
  player->prev = player->next = nullptr;
  // The own record keeps the first place whatever its PIN.
  NetPlayer* at = g_netPlayers;
  // With joined PINs 3 and 7, a new 5 stops at 3, because 3 <= 5 and 7 >= 5, and goes between
  // them; a PIN above all others runs to the tail.
  while (at->next != nullptr) {
    if ((at == g_netPlayers || at->pin <= player->pin) && at->next->pin >= player->pin) break;
    at = at->next;
  }
  player->prev = at;
  player->next = at->next;
  if (at->next != nullptr) at->next->prev = player;
  at->next = player;
}

void AppendPlayerLabel(const NetPlayer* player, char* text) {
  if (player == nullptr) return;
  std::string label = player->callSign;
  if (player->force != 0) {
    char colour[64] = {};
    ForceColourName(colour, player->force);
    label += " ";
    label += colour;
  } else if (player->pin == 201) {
    label += " ";
    label += LoadTextString(kTextObserver);
  }
  label += " ";
  label += LoadTextString(kTextPin);
  label += " " + std::to_string(player->pin);
  // The buffer needs 256 bytes and must already hold a terminated string of at most 255
  // characters: with 250 there, 5 more fit, plus the NUL.
  std::strncat(text, label.c_str(), 255 - std::strlen(text));
}

bool PingPlayer(NetEndpoint* endpoint) {
  if (endpoint == nullptr) return false;
  if (SendShortMessage(endpoint, NET_MSG_PING) != 0) return false;
  std::uint8_t pong = 0;
  WaitForReply(NetReply::kPong, kPingSeconds, endpoint, &pong);
  return pong != 0;
}

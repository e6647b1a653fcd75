// The participants of a network game as this computer knows them.
#pragma once
#include <cstdint>
#include <vector>

struct NetEndpoint;

// The size of a join record as it comes over the network.
constexpr unsigned NET_PLAYER_JOIN_BYTES = 106;

// What the host last handed a player of one unit: the facts an umpire's change alters.
struct NetUnitFacts {
  uint32_t unitId = 0;
  uint8_t force = 0;
  uint8_t pin = 0;
  uint8_t elements = 0;
  int16_t typeId = 0;
  int16_t h = 0;
  int16_t v = 0;
};

// One participant. The own record (first of g_netPlayers) holds this computer's endpoint: a
// host's listening endpoint, a joined computer's connection to the host.
struct NetPlayer {
  NetEndpoint* endpoint = nullptr;  // null when closed
  NetPlayer* next = nullptr;
  NetPlayer* prev = nullptr;
  uint16_t updateSeconds = 0;       // how long the last situation update to it took
  uint16_t exchangeSeconds = 0;     // how long the last orders exchange with it took
  uint16_t settingsSerialSent = 0;  // the settings serial last sent to this participant
  uint32_t pongTime = 0;            // whole seconds when it last answered a ping
  uint16_t pullFlags = 0;           // lists the current pull still has to fetch from it
  char callSign[16] = {};
  uint8_t pin = 0;           // 0 the host as umpire, 1..200 a player, 201 an observer
  uint8_t combatDone = 0;    // the participant's combat phase has run to its end
  uint8_t ordersDone = 0;    // the participant has finished his orders this phase
  uint8_t force = 0;         // 1..8, 0 none
  uint8_t joinPending = 0;   // 1 while the record is in g_pendingPlayers
  uint8_t collectionAsked = 0;  // host: its orders are to be collected (it or the umpire asked)
  uint8_t updateAsked = 0;      // host: the umpire asked for its situation update in a wait
  // Host: its orders were collected after it last received the host's lists.
  uint8_t ordersCollected = 0;
  // Host: every unit as the player last received it, once it has received the host's lists.
  uint8_t unitsHanded = 0;
  std::vector<NetUnitFacts> handedUnits;
  // The join handshake of a pending record: asked to identify itself, by when, and the join
  // record it answered with.
  uint8_t identifyAsked = 0;
  uint8_t joinRecordArrived = 0;
  uint32_t identifyDeadline = 0;  // whole seconds (NetSeconds)
  uint32_t identifyAskedMs = 0;   // when it was asked (the network clock's milliseconds)
  uint8_t joinBytes[NET_PLAYER_JOIN_BYTES] = {};
};

// The participants (this computer's own record first, then the joined players by PIN), the
// connections still in their join handshake, and the released nodes kept until the orders loop
// frees them.
extern NetPlayer* g_netPlayers;
extern NetPlayer* g_pendingPlayers;
extern NetPlayer* g_playerNodePool;
// The record of the newcomer the host decides on now: in no list meanwhile.
extern NetPlayer* g_joiningPlayer;
// Raised whenever the game's settings change, so that participants can be brought up to date.
extern uint16_t g_settingsSerial;
// The PIN last entered in the PIN windows.
extern uint8_t g_lastAssignedPin;

// The host's change counter steps by one; it wraps from 65535 to 1, never to 0, because 0 is
// what a participant that was never sent anything holds.
void AdvanceSettingsSerial();

void FreePlayerNodePool();
// Takes the record out of its list (g_netPlayers, g_pendingPlayers or none) into the pool.
void ReleasePlayerNode(NetPlayer* node);
// Participants after the first (this computer), observers excluded, whose settings serial
// differs from g_settingsSerial.
int CountPlayersNeedingUpdate();
// Frees every record of the list and empties it.
void FreePlayerList(NetPlayer*& head);

// Puts a joined record into g_netPlayers after the own record, in ascending PIN order, in front
// of the players that already have its PIN.
void InsertPlayerByPin(NetPlayer* player);
// Appends "<call sign> <colour or Observer> PIN <n>" to text (at most 255 characters).
void AppendPlayerLabel(const NetPlayer* player, char* text);
// Host: sends a ping and waits up to 3 seconds for the pong; true when it came.
bool PingPlayer(NetEndpoint* endpoint);
// True when the record is one of g_netPlayers after the own record.
bool IsListedPlayer(const NetPlayer* player);
// The joined players (after the own record) as they stand now.
std::vector<NetPlayer*> JoinedPlayers();
// Hands each joined player to the routine in list order. A send may wait, and a player that
// drops meanwhile (the one sent to or any other) leaves the list: the walk goes over the players
// noted at its start and passes over those no longer listed, so no one behind a drop is missed.
template <typename Routine>
void ForEachJoinedPlayer(Routine routine) {
  for (NetPlayer* p : JoinedPlayers())
    if (IsListedPlayer(p)) routine(p);
}

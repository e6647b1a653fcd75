// The network message catalogue: the message shapes, their senders, the join record, and the
// receiver that acts on each message at once or stores it for the deferred handler.
#pragma once
#include <cstddef>
#include <cstdint>

#include "network/net_message_types.h"

struct NetEndpoint;

constexpr std::uint32_t NET_SHORT_SIZE = 2;
constexpr std::uint32_t NET_VALUE_SIZE = 12;
constexpr std::uint32_t NET_TEXT_SIZE = 264;
constexpr std::uint32_t NET_PREFS_SIZE = 182;
constexpr std::uint32_t NET_JOIN_SIZE = 106;
constexpr std::uint32_t NET_HEADER_SIZE = 2824;
constexpr std::uint32_t NET_UNIT_OP_SIZE = 16;
constexpr std::uint32_t NET_BLOCK_HEAD_SIZE = 16;
constexpr std::size_t NET_HEADER_TIMEOUT_OFFSET = 2816;
constexpr std::int16_t NET_PROGRAM_VERSION = 406;
constexpr char NET_BUILD_CODE[3] = "QX";
constexpr std::uint8_t NET_PIN_OBSERVER = 201;

// The 106-byte record host and joining player exchange (types 71 and 25).
struct JoinRecord {
  std::uint8_t type = NET_MSG_JOIN_RECORD;
  char build[2] = {'Q', 'X'};
  std::uint8_t pinPreference = 0;  // byte 3: the joiner's PIN preference in its answer to 43
  std::int16_t force = 0;
  std::int16_t programVersion = NET_PROGRAM_VERSION;
  std::int16_t scenarioVersion = 0;
  std::int16_t mapVersion = 0;
  std::uint16_t turn = 0;
  std::uint16_t mapNumber = 0;
  std::uint16_t clockHour = 0;
  std::uint16_t clockMinute = 0;
  std::uint8_t pin = 0;
  std::uint8_t gameMode = 0;  // the low byte of g_gameMode
  char callSign[16] = {};
  char scenarioName[64] = {};
};

void EncodeJoinRecord(const JoinRecord& record, std::uint8_t out[NET_JOIN_SIZE]);
// False when a text field lacks its NUL.
bool DecodeJoinRecord(const std::uint8_t in[NET_JOIN_SIZE], JoinRecord* record);
// Fills the record from the current game; a joined computer sends its PIN and force preferences.
void FillJoinRecord(JoinRecord* record, std::uint8_t type);

// Received copies. The replies the waits look at are kept by each connection (KeepReply).
extern JoinRecord g_receivedJoinRecord;
extern std::uint8_t g_receivedPrefs[180];
extern std::uint8_t g_chatRecord[NET_TEXT_SIZE];
extern std::uint8_t g_soundRecord[NET_TEXT_SIZE];
extern std::uint8_t g_unitOperation[NET_UNIT_OP_SIZE];
extern std::uint8_t g_netHeader[NET_HEADER_SIZE];
extern std::int32_t g_joinRecordReceived;
extern std::int16_t g_soundStopRequested;
extern std::int16_t g_instantReposition;

// The senders: SendNetMessage, and SendWithRetry when the window is full. 0, a NET_ERR or a
// NET_RESULT code.
int SendMessageWithRetry(NetEndpoint* endpoint, const void* data, std::uint32_t length);
int SendValueMessage(NetEndpoint* endpoint, int type, std::uint32_t value);
int SendTextMessage(NetEndpoint* endpoint, int type, const char* text);
// A joined computer tells the host its combat phase is over.
int SendCombatDone();

// The message handler given to the transport.
void NetReceiveMessage(const std::uint8_t* payload, std::uint32_t length);
// The requests that have the host serve its own data.
bool RequestsHostData(std::uint8_t type);
// Types the receiver stores for the deferred handler.
bool IsDeferredMessageType(std::uint8_t type);
// Whether a message may come on this connection and has its type's shape: the sender is the
// connection, so a host takes from a player only what a player sends, and from a connection not
// yet let in (waiting to be asked who it is, asked, or decided on by the umpire) what a player
// sends but no request for the host's data (the receiver drops those unread), and once asked its
// join record; sizes, texts and values are checked before use.
bool NetMessageAcceptable(const NetEndpoint* endpoint, const std::uint8_t* payload,
                          std::uint32_t length);
// Whole seconds of the network's clock.
std::uint32_t NetSeconds();
// Tests may replace the clock (milliseconds).
extern std::uint32_t (*g_netClock)();

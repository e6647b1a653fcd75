#include "network/unit_mirror.h"

#include "gamedata/le_bytes.h"
#include "gamedata/situation_header.h"
#include "gamedata/unit_life.h"
#include "gamedata/units.h"
#include "network/net_exchange.h"
#include "network/net_messages.h"
#include "network/net_players.h"
#include "network/net_state.h"
#include "network/net_waits.h"
#include "network/transport.h"
#include "orders/unit_operations.h"

namespace {

struct UnitOp {
  int operation = 0;
  std::uint8_t pin = 0;
  std::uint8_t argument = 0;
  std::uint32_t unitId = 0;
  std::uint32_t otherId = 0;
};

void Encode(const UnitOp& op, std::uint8_t out[NET_UNIT_OP_SIZE]) {
  for (std::uint32_t i = 0; i < NET_UNIT_OP_SIZE; ++i) out[i] = 0;
  out[0] = NET_MSG_UNIT_OPERATION;
  out[1] = std::uint8_t(op.operation);
  out[2] = op.pin;
  out[3] = op.argument;
  PutU32(out + 8, op.unitId);
  PutU32(out + 12, op.otherId);
}

UnitOp Decode(const std::uint8_t in[NET_UNIT_OP_SIZE]) {
  UnitOp op;
  op.operation = in[1];
  op.pin = in[2];
  op.argument = in[3];
  op.unitId = GetU32(in + 8);
  op.otherId = GetU32(in + 12);
  return op;
}

// Sends the message and waits for the answer: 0, 1 when the answer was not "done", or the send
// or wait error.
int SendAndAwaitDone(NetEndpoint* endpoint, const std::uint8_t message[NET_UNIT_OP_SIZE]) {
  int result = SendMessageWithRetry(endpoint, message, NET_UNIT_OP_SIZE);
  if (result != 0) return result;
  std::uint8_t answer = 0;
  // The answer is a transfer with that player: its account counts the player's own time only.
  BeginBoundedTransfer(endpoint);
  result = WaitForReply(NetReply::kUnitOpAnswer, g_netTimeout, endpoint, &answer);
  EndBoundedTransfer(endpoint);
  if (result == 0 && answer != NET_MSG_UNIT_OPERATION_DONE) result = 1;
  return result;
}

// Host: to every player but the one skipped (by connection, or by PIN with skipPin set); a player
// that does not take it leaves the game.
void SendToPlayers(const std::uint8_t message[NET_UNIT_OP_SIZE], const NetEndpoint* skipEndpoint,
                   bool skipPin, std::uint8_t pin) {
  ForEachJoinedPlayer([&](NetPlayer* p) {
    const bool skipped = p->endpoint == nullptr || (skipEndpoint != nullptr && p->endpoint == skipEndpoint) ||
                         (skipPin && p->pin == pin);
    if (!skipped && SendAndAwaitDone(p->endpoint, message) != 0) DisconnectPlayer(p, 0);
  });
}

bool OfPin(const UnitRecord* u, std::uint8_t pin) {
  return u != nullptr && (u->pin == pin || u->originPin == pin);
}

// Whether the sender may make the change: some unit it touches is of its PIN or PIN of origin.
bool SenderMayAct(const NetPlayer* sender, const UnitOp& op, UnitRecord* unit, UnitRecord* other) {
  if (sender == nullptr) return false;
  const std::uint8_t pin = sender->pin;
  if (op.operation == UNIT_OP_LOAD || op.operation == UNIT_OP_TOW)
    return OfPin(unit, pin) || OfPin(other, pin);
  if (OfPin(unit, pin)) return true;
  for (int f = 1; f < FORCE_SLOTS; ++f)
    for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next)
      if ((u->carrier == unit || u->tower == unit) && OfPin(u, pin)) return true;
  return false;
}

// The operation as every computer makes it, without sending it on from here.
void Apply(const UnitOp& op, UnitRecord* unit, UnitRecord* other) {
  const int o = op.operation;
  if (o != UNIT_OP_LOAD && o != UNIT_OP_UNLOAD && o != UNIT_OP_TOW && o != UNIT_OP_RELEASE_TOW)
    return;
  RunUnitOperation(UnitOperation(o), unit, other, UnitOpFrom::kPeer);
}

// The received operation: the host checks it against the connection it came on, passes it on to
// the other players and answers that connection; a player applies it and answers the host.
void ApplyReceived(bool tow) {
  const UnitOp op = Decode(g_unitOperation);
  const bool mine = tow ? (op.operation == UNIT_OP_TOW || op.operation == UNIT_OP_RELEASE_TOW)
                        : (op.operation == UNIT_OP_LOAD || op.operation == UNIT_OP_UNLOAD);
  NetEndpoint* origin = g_currentEndpoint;
  UnitRecord* unit = FindUnitById(op.unitId);
  UnitRecord* other = FindUnitById(op.otherId);
  if (g_isClient != 0) {
    if (mine) Apply(op, unit, other);
    if (g_netPlayers != nullptr) SendShortMessage(g_netPlayers->endpoint, NET_MSG_UNIT_OPERATION_DONE);
    return;
  }
  if (g_netPlayers == nullptr) return;
  const bool twoUnits = op.operation == UNIT_OP_LOAD || op.operation == UNIT_OP_TOW;
  const bool found = unit != nullptr && (!twoUnits || other != nullptr);
  if (found && !SenderMayAct(FindConnection(origin), op, unit, other)) {
    // A player moves only units of its own: this change is neither made nor passed on.
    SendShortMessage(origin, NET_MSG_UNIT_OPERATION_FAILED);
    return;
  }
  std::uint8_t message[NET_UNIT_OP_SIZE];
  Encode(op, message);
  SendToPlayers(message, origin, false, op.pin);
  // The forwarding may have served other messages: the units are looked up again.
  unit = FindUnitById(op.unitId);
  other = FindUnitById(op.otherId);
  if (mine) Apply(op, unit, other);
  if (EndpointOpen(origin)) SendShortMessage(origin, NET_MSG_UNIT_OPERATION_DONE);
}

}  // namespace

std::int16_t MirrorUnitOperation(int skip, int operation, int pin, int argument, std::uint32_t unitId,
                                 std::uint32_t otherId) {
  if (g_netPlayers == nullptr || g_netPlayers->endpoint == nullptr) return 1;
  UnitOp op;
  op.operation = operation;
  op.pin = std::uint8_t(pin);
  op.argument = std::uint8_t(argument);
  op.unitId = unitId;
  op.otherId = otherId;
  std::uint8_t message[NET_UNIT_OP_SIZE];
  Encode(op, message);
  if (g_isClient != 0) return std::int16_t(SendAndAwaitDone(g_netPlayers->endpoint, message));
  SendToPlayers(message, nullptr, skip != 0, op.pin);
  return 0;
}

void ApplyLoadOperation() {
  ApplyReceived(false);
}

void ApplyTowOperation() {
  ApplyReceived(true);
}

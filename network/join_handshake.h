// The join handshake: host and newcomer compare what they play, and the host admits or refuses.
#pragma once
#include <cstdint>
#include <string>

struct JoinRecord;
struct NetPlayer;
struct NetEndpoint;

enum JoinMismatch : int {
  MISMATCH_BOTH_BLUE = 0x1,
  MISMATCH_BOTH_RED = 0x2,
  MISMATCH_VERSION = 0x4,
  MISMATCH_SCENARIO = 0x8,
  MISMATCH_SCENARIO_VERSION = 0x10,
  MISMATCH_MAP = 0x20,
  MISMATCH_MAP_VERSION = 0x40,
  MISMATCH_TURN = 0x80,
  MISMATCH_CLOCK = 0x100,
};
// The mismatches that refuse a newcomer without asking.
constexpr int MISMATCH_BLOCKING = MISMATCH_VERSION | MISMATCH_SCENARIO |
                                  MISMATCH_SCENARIO_VERSION | MISMATCH_MAP |
                                  MISMATCH_MAP_VERSION;

int CompareJoinRecords(const JoinRecord& own, const JoinRecord& other);
// Closes the pending connection and, with the other's record, tells why on the status line.
void RefuseJoin(int mask, NetPlayer* player, const JoinRecord* other);
// The status line's reason for a refusal (empty when there is none beyond the disconnection).
std::string RefusalReason(int mask, const JoinRecord& own, const JoinRecord& other);
// The joined computer's explanation of a mismatch with the host (empty when none).
std::string JoinProblemText(int mask, const JoinRecord& own, const JoinRecord& host);
// What the host shows of a connection that has not joined: its call sign when it gave one, else
// "Unknown Player", with the address it came from.
std::string ConnectionLabel(const NetPlayer* player, const NetEndpoint* endpoint);
void CheckJoinAsClient();
void ApplyRoleAssignment();

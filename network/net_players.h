// The participants of a network game as this computer knows them.
#pragma once
#include <cstdint>

struct NetPlayer {
  NetPlayer* next = nullptr;
  NetPlayer* prev = nullptr;
  uint8_t pin = 0;                  // 201: an observer
  uint8_t joinPending = 0;          // 1 while the join waits for the host's answer
  uint16_t settingsSerialSent = 0;  // the settings serial last sent to this participant
};

// The participants (this computer's own record first), the joins waiting for an answer, and
// the released nodes kept for reuse.
extern NetPlayer* g_netPlayers;
extern NetPlayer* g_pendingPlayers;
extern NetPlayer* g_playerNodePool;
// Raised whenever the game's settings change, so that participants can be brought up to date.
extern uint16_t g_settingsSerial;

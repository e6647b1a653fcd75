// The participants of a network game as this computer knows them.
#pragma once
#include <cstdint>

struct NetPlayer {
  NetPlayer* next = nullptr;
  NetPlayer* prev = nullptr;
  uint8_t pin = 0;                  // 201: an observer
  uint8_t joinPending = 0;          // 1 while the join waits for the host's answer
  uint16_t settingsSerialSent = 0;  // the settings serial last sent to this participant
  uint8_t ordersDone = 0;           // the participant has finished his orders this phase
  uint8_t combatDone = 0;           // the participant's combat phase has run to its end
};

// The participants (this computer's own record first), the joins waiting for an answer, and
// the released nodes kept for reuse.
extern NetPlayer* g_netPlayers;
extern NetPlayer* g_pendingPlayers;
extern NetPlayer* g_playerNodePool;
// Raised whenever the game's settings change, so that participants can be brought up to date.
extern uint16_t g_settingsSerial;

// The host's change counter steps by one; it wraps from 65535 to 1, never to 0, because 0 is
// what a participant that was never sent anything holds.
void AdvanceSettingsSerial();

// The deferred messages, served outside any network wait, and the report of a lost connection.
#pragma once
#include <cstdint>

// System time in whole seconds when this computer last served a pull request.
extern std::uint32_t g_lastServed;
// How many pull requests this computer has served successfully.
extern std::uint32_t g_pullServes;

// The transport's connection-lost handler: reports g_diedEndpoint and closes it.
void NetConnectionLost();
// Takes the other commander's preferences (the 180-byte record image).
void ApplyChangedPrefs(const std::uint8_t* prefs);
// Host: runs, one at a time and outside any wait, the operations asked for while one ran: the
// collection of every player's orders, and each player's situation update and orders collection.
void RunAskedOperations();

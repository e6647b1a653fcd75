// The combat phase driver.
#pragma once
#include <cstdint>

// Non-zero while the combat phase runs.
extern std::int16_t g_combatRunning;

// Serves waiting window events and the network transport between the phase's steps.
void PumpCombatEvents();

// A force number 1..8 drawn from the game random table.
int RandomForce();

// Game loading and the end of set-up: loading the game chosen on the start screen and preparing
// the window and units for play; turning the set-up state into the state of play.
#pragma once
#include <cstdint>

constexpr int LOAD_STANDARD_SCENARIO = 1;
constexpr int LOAD_SAVED_GAME = 2;
constexpr int LOAD_REVIEWED_SCENARIO = 3;

// The number (AutoSaveNumber) of the automatic save a replay begins with, which its rewind
// loads again; 0 until a replay has one.
extern int16_t g_replayFirstTurn;

// 0 loaded; 1 a scenario could not be loaded (also for an unknown kind); 2 a saved game
// could not be loaded. With skipLoad the game already in memory is prepared.
int StartGame(int skipLoad, int kind);
// Runs once when the set-up turn ends.
void EndSetupPhase();
// Units of the force standing in an entrenchment, without orders and not aircraft, dig in.
void MarkDugInUnits(int force);
// Tells the players when a force (0: each of 1..8) has units outside its deployment areas.
void CheckSetupLimits(int force);
// 1 when a unit of the force that counts for the set-up limits stands outside all its areas.
int ForceBreaksSetupLimits(int force);

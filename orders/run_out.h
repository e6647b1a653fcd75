// The game run-out: minutes played on after the orders phase without new orders, movement only.
#pragma once
#include <cstdint>

struct TaskGroup;

// Non-zero while a run-out plays (a main-loop flag, defined with the game globals).
extern std::int16_t g_runOutActive;

// 0 when the mode allows no run-out; 1 otherwise (whether or not it started).
int StartGameRunOut();
// Ends the run-out; with ask set the player confirms first.
void StopGameRunOut(int ask);
// One run-out minute: four 15-second steps of movement, exits, minefield timers, victory.
void RunGameRunOutMinute();
void RunOutMinuteSteps();
void RunOutStep();
void RunOutMoveUnits(int force);
// The computer opponent's groups and their units are set to carry on with their tasks.
void ResetTaskGroupForRunOut(TaskGroup* group);
void ResetGroupUnitsForRunOut(TaskGroup* group);

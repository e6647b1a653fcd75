// Victory conditions, mission goals and the end-game question.
#pragma once

// The force strength recount lives with the tallies; the game start reaches it through here.
#include "combat/unit_tallies.h"
#include "toolbox/geometry.h"

struct MissionGoal;

// The objective polygon of mission goals that name none.
constexpr int DEFAULT_OBJECTIVE_POLYGON = 4000;

// Whether the players are asked to end the game when a mission verdict exists.
extern int g_askToEndGame;
// The side the players awarded victory in the end-game question.
extern int g_blueVictoryAwarded;
extern int g_redVictoryAwarded;

// The minutes of play left: the game length less the minutes played, never below 0 (the game
// ends once the minutes played reach the length, however the length was set).
int GameMinutesLeft();
// After each combat phase: ends the game on the time limit, when no unit is left or when a
// side's mission is decided; g_gameOver then holds EndGame's result.
void CheckVictoryConditions();
int MissionGoalMet(int force, int goal, int polygonId);
// 1 when every set, not yet achieved entry is met now; met entries are marked achieved. The
// entries that hold while the enemy has not done something (goals 2, 4, 5 and 11) are marked
// only with mark (the final judgement); during play they are judged afresh at each check.
int CheckForceObjectives(int force, int mark);
int ObjectiveMet(int force, MissionGoal* entry, int mark);
// 0 no verdict, 1 will accomplish, 2 can not accomplish (Blue and Red only).
int JudgeMission(int force);
int ExitGoalOutOfReach(int force);
int HasMobileUnit(int force);
int HasMobileGroundUnit(int force);
// Counts one minute toward the force's objective.
void CountObjectiveMinute(int force);
// The objective minute of every force, after a combat or run-out minute: a force whose mission
// is to hold the objective counts it, any other force each of its hold goals that it holds.
void CountObjectiveMinutes();
// 1 when a unit of the force in play, not an aircraft, stands in the objective polygon.
int ForceHasUnitInPolygon(int force, int polygonId);
int ForceHasUnitInRect(int force, const ShortRect& rect);
int OccupationGoalMet(int force);
int PercentReached(int value, int total, int percent);
// The force's colour name, a space, then text base + offset.
void FormatForceMessage(int force, int base, int offset, char* out);
// The end-game question; 1 when the game is to end.
int AskEndGame(int offerBlue, int offerRed, int line1, int line2);

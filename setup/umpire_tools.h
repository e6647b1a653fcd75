// The umpire tools: the switch that turns them on with every force's password, the settings
// serial the host bumps after every change other computers must learn, and the rules behind
// the game settings dialogs of the Options menu.
#pragma once
#include <cstdint>

#include "orders/orders_time_limit.h"

// With 1 asks the passwords of all eight forces and switches the umpire tools on; 0 when a
// password was refused. With 0 switches them off.
int SetUmpireTools(int on);
// Bumps the settings serial when this computer is the network host (65535 is followed by 1).
void BumpSettingsSerialOnHost();
// Whether an Options item asks for Blue's password first when Blue's password starts with '*'.
bool OptionsItemNeedsBluePassword(int item);

// The setting ranges.
constexpr int MAX_COMBAT_DELAY = 3600;
constexpr int MIN_GAME_LENGTH = 5;
constexpr int MAX_GAME_LENGTH = 10080;
// The shortest game length the umpire may set: MIN_GAME_LENGTH, or the minutes already played
// when more.
int ShortestGameLength();

// The orders time limit: 0 switches it off; 1..600 seconds sets it with its deadline counted
// from now (ticks of 1/60 s). False, with nothing changed, for any other total.
bool SetOrdersTimeLimit(int totalSeconds, std::uint32_t nowTicks);

// Fog of war: the forces whose units are shown only when spotted. In the Blue-and-Red layout
// the bits of Green and Gray stay as they were and those of forces 5..8 are cleared.
void ApplyFogSetting(std::uint16_t chosen, int blueAndRedOnly);
// Whether the fog-of-war dialog offers only Blue and Red (play by mail, two-player network).
bool FogBlueAndRedOnly();

// The hour and minute an entry-time field number gives: hour raised to the start hour or
// lowered to 17, minute held within 0..59.
void EntryTimeFromField(int number, int startHour, int* hour, int* minute);
// Whether the force has units still to enter whose entry time may be changed (UnitsStillToEnter).
bool HasChangeableEntryTimes(int force);

// The forces the supply dialog considers: Blue and Red in solitaire, play by mail and two-player
// network games, else all eight. Returns the last force considered.
int LastSupplyForce();
// The supply points of a force for a level: the level itself after turn 0, and level / 100 x the
// cost of a full basic load for all its units at turn 0.
double SupplyPoints(int force, double level);
// A typed supply level as the dialog keeps it: at most 100 at turn 0, never below 0.
int ClampSupplyLevel(int level);

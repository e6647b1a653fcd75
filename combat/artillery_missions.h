// Artillery fire missions: when each battery's next salvo comes, whether it may be fired, where
// it falls and what it spends.
#pragma once

#include "toolbox/geometry.h"

struct ArtilleryRecord;
struct UnitRecord;

// The salvo kinds of ScheduleNextSalvo.
constexpr int SALVO_FIRST = 0;
// The first salvo of a mission shifted onto a registered point (TRP): it lands sooner.
constexpr int SALVO_FIRST_ON_TRP = 1;
constexpr int SALVO_AFTER_FFE = 2;
constexpr int SALVO_AFTER_ADJUST = 4;

// Salvos still to fire: 0 holds the mission, 99 fires until it is cancelled.
constexpr int ARTY_HOLD_SALVOS = 0;
constexpr int ARTY_CONTINUOUS_SALVOS = 99;
constexpr int ARTY_MAX_ADJUST = 5;
// The impact sound that marks a one-salvo battery (rocket launchers).
constexpr int ONE_SHOT_SOUND_ID = 24612;

// Ends the battery's fire mission (null: nothing).
void EndArtilleryMission(ArtilleryRecord* record);
// The force's batteries fire their salvos due in this tick.
void ProcessArtilleryTick(int force);
// 1 when no unit of the force without the fire-support SOP stands strictly inside the squared
// range of the point (0 means 100 m).
int DangerCloseClear(int force, PackedPoint point, int squaredRange);
// Sets the next salvo's second: a fixed time, a random time in [min, max), or by kind.
void ScheduleNextSalvo(ArtilleryRecord* record, int kind, int minSeconds, int maxSeconds,
                       int fixedTime);
// 1 when the mission may fire; a munition run out falls back to another or ends the mission (0).
int CheckMissionAmmunition(int force, ArtilleryRecord* record);
// Places the salvo's aim point round the target by observation and adjustment, and moves the
// adjustment level.
void DisperseSalvoAim(ArtilleryRecord* record, int force);
// What one salvo spends.
void ExpendSalvo(int force, ArtilleryRecord* record);
// The firing unit's signature shows it for a minute; this seat may see it fire.
void RevealFiringUnit(ArtilleryRecord* record);
// 1 when this seat may see the unit.
int UnitSeenByViewer(const UnitRecord* unit);

// The salvo itself, with its effects (salvo_effects.cpp).
void FireArtillerySalvo(int force, ArtilleryRecord* record, int halved, int applyNow, int sounds);

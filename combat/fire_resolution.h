// One shot and its effects: reload, spotting and fired-on marks, the firing signature, what this
// seat is shown of it, and then a launched missile, a rocket-pod salvo, an artillery weapon fired
// as a one-salvo mission, or the hit resolved at once. Also the report line and wreck markers.
#pragma once

#include "toolbox/geometry.h"

struct UnitRecord;
struct WeaponRecord;

constexpr int MISSILE_SOUND_ID = 19005;
constexpr int SOUND_MISSILE_HIT = 19011;
constexpr int SOUND_ROCKET_POD_BURST = 29563;
constexpr int SOUND_DIRECT_ARTILLERY = 31363;

// F fires slot s of element e at T. The first argument is the weapon's own air-defence flag.
void FireWeapon(int airDefenceFlag, const WeaponRecord* weapon, UnitRecord* firer,
                UnitRecord* target, int slot, int element);
void FireSniperWeapon(const WeaponRecord* weapon, UnitRecord* firer, UnitRecord* target, int slot,
                      int element);
void FireAsArtilleryMission(UnitRecord* firer, UnitRecord* target, int slot, int applyNow);
void FireRocketPodSalvo(UnitRecord* firer, UnitRecord* target, const WeaponRecord* weapon);
// The combat report line; a null target names only the unit and the weapon.
void ReportFire(const WeaponRecord* weapon, const UnitRecord* firer, const UnitRecord* target,
                int rangeMeters, int chance, int aspect);
// Builds the report line into `line` (256 bytes).
void BuildFireReport(char* line, const WeaponRecord* weapon, const UnitRecord* firer,
                     const UnitRecord* target, int rangeMeters, int aspect);
int FiringShownToViewer(const UnitRecord* firer, const UnitRecord* target);
int TargetShownToViewer(const UnitRecord* firer, const UnitRecord* target);
// A guided launch counts against its target's inbound missiles, whatever this seat shows.
void CountGuidedLaunch(const WeaponRecord* weapon, UnitRecord* target);
// Draws the muzzle flash toward the target and plays the sound (drawing only).
void ShowMuzzleFlash(const WeaponRecord* weapon, PackedPoint point, const UnitRecord* target,
                     int sound);
void ShowHitEffect(UnitRecord* unit);
void ShowHitMarker(UnitRecord* unit);
void FlashUnit(UnitRecord* unit, int ticks);
// 1 when a wreck marker was added at the unit, with its kind.
int AddWreckMarker(UnitRecord* unit, int* kind);

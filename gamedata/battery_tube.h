// The weapon an on-map battery fires its missions with, and what follows from it: how far and
// how near it may fire, and which rounds its salvos come out of. Every rule about an on-map
// battery's reach, minimum range or salvo count asks here.
#pragma once

#include <cstddef>
#include <cstdint>

struct ArtilleryRecord;
struct UnitRecord;

// 'ATUB' resource of an artillery weapon key: word 0 the minimum range in metres, word 1 the
// reach (metres, or kilometres below 100).
constexpr size_t ATUB_RESOURCE_WORDS = 2;

struct BatteryTube {
  int32_t minRangeSq;   // squared map units
  double reachSq;       // squared map units: how far a new target may lie
  double shiftReachSq;  // squared map units: how far from the battery a shifted target may lie
  int slot;             // the weapon slot whose rounds the salvos spend; -1 when none is counted
};

// The tube of a battery owned by a unit. Every indirect-fire type carries its tube, an artillery
// area weapon, in its first slot, and its unit fires its missions with it: its reach, its minimum
// range, its rounds, and the player's engagement range for shifts. A unit saved before the tube
// came to the first slot keeps the slots it was saved with (a mortar carrier's machine gun, a
// mortar team's rifles, nothing on a towed gun) and fires with the tube of its battery's weapon
// data ('ATUB'), which counts no rounds, as it did then. A battery whose weapon data name no tube
// falls back on the first slot.
BatteryTube TubeOfBattery(const ArtilleryRecord& record);

// The same for the unit's own battery (none: the first slot, as above).
BatteryTube TubeOfUnit(const UnitRecord& unit);

// The tube's range words, as the data give them; false when the key names no tube.
bool LoadTubeRange(int weaponKey, int* minMeters, uint16_t* reachWord);

// Salvos the battery can still fire from its rounds, a last salvo of fewer rounds counted as
// one; -1 when its tube counts no rounds.
int BatterySalvosLeft(const ArtilleryRecord& record);

// The round count the battery's salvos spend; null when its tube counts no rounds.
int32_t* BatteryRounds(const ArtilleryRecord& record);

// The rounds the battery's salvos come out of: its tube's count, or null when they take none
// (an off-map battery, a tube that counts no rounds, and the computer opponent's on-map units,
// which spend none).
int32_t* SalvoTubeRounds(const ArtilleryRecord& record);

// Whether the battery has rounds to fire: false for an on-map battery whose salvos come out of
// an empty tube. A salvo is fired from rounds that are there, so every way a mission starts (a
// new target, a registered point, a shift of a running mission, a unit's salvo laid in direct
// fire) and every salvo of a running mission ask here.
bool BatteryHasRounds(const ArtilleryRecord& record);

// An on-map battery's salvo for effect: rounds per tube from each of its elements; out of a
// tube that holds fewer, what it holds, fired by as many tubes as those rounds fill (the last
// with what is left), so that the salvo is shown and strikes as that many tubes' salvo.
struct OnMapSalvo {
  int rounds;
  int tubes;
};
OnMapSalvo SalvoForEffect(const ArtilleryRecord& record);

// The rounds one salvo of the mission code takes from the tube: one for an adjusting round,
// else the salvo for effect's (0 when its salvos take none, see SalvoTubeRounds).
int SalvoRounds(const ArtilleryRecord& record, int missionCode);

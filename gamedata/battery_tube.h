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

// Salvos the battery can still fire from its rounds; -1 when its tube counts no rounds.
int BatterySalvosLeft(const ArtilleryRecord& record);

// The round count the battery's salvos spend; null when its tube counts no rounds.
int32_t* BatteryRounds(const ArtilleryRecord& record);

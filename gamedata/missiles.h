// Guided missiles in flight: the bookkeeping of spent records.
#pragma once

#include <cstdint>

struct MissileInFlight;

// Flags of DeactivateMissile: the target link holds no unit (a saved target id matched none).
constexpr int MISSILE_TARGET_UNRESOLVED = 0x4;

// Set when a record has been spent; cleared by the sweep.
extern std::int32_t g_missileSweepNeeded;

// Marks a missile spent: no weapon, no time left, no target (whose inbound count drops by one
// unless `flags` has MISSILE_TARGET_UNRESOLVED). Returns the record.
MissileInFlight* DeactivateMissile(MissileInFlight* missile, int flags);

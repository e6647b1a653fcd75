// Guided missiles in flight.
#pragma once

struct MissileInFlight;

// Marks a missile spent (flags bit 0x4: its target link holds no unit).
MissileInFlight* DeactivateMissile(MissileInFlight* missile, int flags);

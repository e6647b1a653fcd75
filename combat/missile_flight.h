// Guided missiles in flight: launch and arrival.
#pragma once

struct MissileInFlight;

// A missile that reaches its target while launcher and target are both in play.
void ResolveMissileArrival(MissileInFlight* missile);

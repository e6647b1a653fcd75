// Standing-procedure reactions of units: what a unit does, in the combat phase, when it is fired
// on, hit, fires or spots an enemy, as its SOP says.
#pragma once

#include "toolbox/geometry.h"

struct UnitRecord;

// SOP reaction fields and kinds.
constexpr int SOP_FIELD_FIRED_ON = 1;
constexpr int SOP_FIELD_FIRED = 2;
constexpr int SOP_FIELD_HIT = 3;
constexpr int SOP_FIELD_SPOTTED = 4;
constexpr int SOP_STOP = 1;
constexpr int SOP_STOP_AND_SMOKE = 2;
constexpr int SOP_REVERSE = 3;
constexpr int SOP_REVERSE_AND_SMOKE = 4;
constexpr int SOP_UNLOAD = 5;

// The smoke generator vehicle: smoke without charges or cooldown, and for longer.
constexpr int TYPE_SMOKE_GENERATOR = 1369;

// Runs the reaction of each unit in play to the marks the step left on it.
void RunSopReactions();
void RunUnitSopReactions(UnitRecord* unit);
// One reaction of `kind` for `field`; `first` and `second` are the caller's done flags (null when
// the reaction has no such part). 1 when something was done.
int DoSopReaction(int kind, int field, int* out, UnitRecord* unit, int* first, int* second);
void SopStop(UnitRecord* unit);
// Backs the unit off by its SOP distance; *out is 1 for the computer's force.
void SopWithdraw(UnitRecord* unit, int field, int* out);
// The point `metres` behind the unit, opposite to its facing, kept inside the map.
PackedPoint WithdrawPoint(const UnitRecord* unit, int metres);
void SopUnload(UnitRecord* unit);
void PopSmokeIfReady(UnitRecord* unit);
// The unit fires its smoke dischargers.
void PopSmoke(UnitRecord* unit);

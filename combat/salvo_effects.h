// One artillery salvo: its message and sounds, the sheaf it covers, the impact animation, the
// cloud it leaves, and its effects on units, riders and bridges. The damage tables of indirect
// fire live here too; air strikes read them.
#pragma once

#include "combat/smoke_clouds.h"
#include "toolbox/geometry.h"

struct ArtilleryRecord;
struct BridgeRecord;
struct UnitRecord;

// The position of the unit flashed last by a salvo; the next unit there flashes briefly.
extern PackedPoint g_lastFlashPoint;

// (kill %, suppress %) of a vehicle damage table (1..7; any other number reads 2) by vehicle
// class (0..5).
struct DamageRow {
  int kill;
  int suppress;
};
DamageRow VehicleDamageRow(int table, int vehicleClass);
// Cumulative thresholds of the casualty severities 80, 60, 40, 30, 20 and 10 % of a personnel
// table (1..6; any other number reads 1) by cover (0 woods, 1 town, 2 open moving, 3 open halted).
struct SeverityRow {
  int threshold[6];
};
SeverityRow PersonnelDamageRow(int table, int cover);
inline constexpr int kSeverities[6] = {80, 60, 40, 30, 20, 10};
// The severity of a roll d (1..100): the first threshold not below d, else 0.
int SeverityOfRoll(const SeverityRow& row, int d);

// Fires one salvo of the record's mission.
void FireArtillerySalvo(int force, ArtilleryRecord* record, int halved, int applyNow, int sounds);
// The description of the record's next salvo round its aim point.
SalvoDescription DescribeSalvo(const ArtilleryRecord& record);
// The burst points of a salvo (at most 59), in the order they are laid out.
int LayoutSalvoBursts(const SalvoDescription& description, int bursts, PackedPoint points[59]);
// A burst not yet shown, picked at random.
int PickNextBurst(const bool shown[], int count);
// The impacts, their sound and the cloud they leave; dustFlag makes the cloud dust.
void AnimateSalvoImpacts(const SalvoDescription& description, int dustFlag);
// The salvo's effects on units in its effects square and on bridges there.
void ApplySalvoEffects(ArtilleryRecord* record, int halved, int applyNow);
// The effects square of the record's salvo round its aim point.
ShortRect SalvoEffectsRect(const ArtilleryRecord& record);
// 1 when the unit was affected.
int ArtilleryEffectOnUnit(ArtilleryRecord* record, UnitRecord* unit, int halved);
// Riders on the carrier are set down, take the salvo, and board again.
void SalvoEffectOnPassengers(UnitRecord* carrier, ArtilleryRecord* record, int halved);
// Bridges in the rectangle may fall.
void BridgesHitBySalvo(ArtilleryRecord* record, const ShortRect& rect);
// % chance that the record's salvo brings the bridge down.
int BridgeFallChance(const ArtilleryRecord& record, const BridgeRecord& bridge);

// The cover of a unit's cell for the personnel tables, or -1 off the grid.
int SalvoCover(const UnitRecord* unit);

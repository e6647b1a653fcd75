// The computer force's fire support: its batteries and air sorties fire at the scenario's target
// lists, at its groups' objectives and at spotted enemies, lay smoke screens, and are re-aimed or
// ended each turn.
#pragma once

#include <cstdint>

#include "toolbox/geometry.h"

struct ArtilleryRecord;
struct AirSortieRecord;
struct UnitRecord;

// Artillery smoke (and vehicle smoke) pays off under the game's thermal-sight settings.
bool ArtillerySmokeFavourable();
bool VehicleSmokeFavourable();

// ---- Target lists ('TRGT', one per one-kilometre square).
int FireTargetLists(int force, int enemy, int skipSpacing);
// The 'TRGT' id of the unit's square.
void TargetSquareId(int16_t* id, const UnitRecord* unit);
// 1 and a random point of the lead unit's list; 0 when its square has none.
int TargetListPoint(const UnitRecord* lead, PackedPoint* point);
int PlanTargetListMission(int force, int enemy, PackedPoint point, int skipSpacing, int code);
int StartTargetListMission(int force, int enemy, ArtilleryRecord* record, PackedPoint point,
                           int skipSpacing, int code);

// ---- Objectives and spotted enemies.
int FireAtGroupTargets(int force, int enemy, int skipSpacing);
int PlanMissionAt(int force, int enemy, UnitRecord* target, PackedPoint point, int skipSpacing,
                  int code);
int StartMissionAt(int force, int enemy, UnitRecord* target, ArtilleryRecord* record,
                   PackedPoint point, int skipSpacing, int code);
// Smoke on the enemy unit when the own unit nearest it (at `from`) is 1500 m or more away.
void SmokeOnEnemy(int force, int enemy, UnitRecord* target, PackedPoint from);

// ---- Smoke screens. g_opponentState counts the screen missions still pending.
int PlanSmokeScreen(int force, int enemy, int mode, int* smokeOrders = nullptr,
                    int* screenMissions = nullptr);
int StartSmokeScreen(int force, int enemy, PackedPoint point);
int StartScreenMission(int force, int enemy, UnitRecord* target, PackedPoint point,
                       int skipSpacing, int code);

// ---- Each turn's re-tasking; results count the missions ended (or switched, strikes started).
int RetaskArtillery(int force, int enemy);
int RetaskAirSorties(int force, int enemy);
int ReaimBatteriesOnAtgmTeams(int force, int enemy);
int PlanAirStrikes(int force, int enemy);
int StartStrikeAt(int force, PackedPoint point, int* sortieAvailable);
int SortieNear(int force, PackedPoint point);
void CancelMissionsInArea(int force, int enemy, const ShortRect& area);
int SwitchHeToIcm(int force, int enemy);

// ---- Shifts and re-aiming, within the limit (metres) of the turn's first target.
int ShiftArtilleryTarget(PackedPoint point, ArtilleryRecord* record, int limit);
int ShiftAirTarget(PackedPoint point, AirSortieRecord* sortie, int limit);
int ReaimArtilleryMission(int enemy, ArtilleryRecord* record);
int ReaimAirMission(int enemy, AirSortieRecord* sortie);
UnitRecord* NearestSpottedEnemyTo(int enemy, PackedPoint point);
UnitRecord* EnemyNearObjective(int enemy, PackedPoint point);

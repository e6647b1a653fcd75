// The unit life cycle: creation from a type, splitting, copying, taking out of play and
// freeing; the artillery records of indirect-fire units; and the small unit services many
// parts of the game share.
#pragma once

#include <cstdint>

#include "gamedata/units.h"

// Set when a unit is created as a marker that set-up end converts into a play object
// (setup/scenario_markers.h); cleared by the conversion.
extern int g_markersToConvert;

// Argument record of CreateUnit.
struct UnitPlacement {
  UnitRecord* insertAfter;  // null = append at the end of the force's list
  int force;
  int typeId;
  int groupKey;
  int carryState;  // low 16 bits used
  int setupState;
  int facing;  // low byte used
  int posture;
  int taskCode;  // low byte used
  int h;
  int v;
  int elements;
  int entryTime;  // seconds, 0 = none
  uint8_t pin;
  uint8_t originPin;
};

// Bridge-laying and mine-dispensing types, and the line-charge weapons.
bool IsBridgeLayerType(int typeId);
bool IsMineDispenserType(int typeId);
bool IsLineChargeWeapon(int weaponId);

UnitRecord* NewUnit();
int InitUnitFromType(UnitRecord* unit, int typeId, int elements);
UnitRecord* CreateUnit(const UnitPlacement& placement);
UnitRecord* DetachUnitElements(UnitRecord* unit, int elements);
void CopyUnitState(UnitRecord* from, UnitRecord* to, int elements, int takeFromSource,
                   int newForce);
// A new battery record for the unit, at the end of its force's list; a record the unit had is
// freed first (FreeArtilleryRecord).
ArtilleryRecord* NewArtilleryRecord(UnitRecord* unit);

void FreeUnit(UnitRecord* unit);
// Every road by which a battery record is freed or replaced comes here: a mission the record
// still runs is ended first (its unit's firing flag cleared), the record and its unit let go of
// each other, and the record leaves the force's list (that of its own force byte for
// FreeArtilleryRecord) and is freed.
void FreeArtilleryRecord(ArtilleryRecord* record);
void FreeForceArtilleryRecord(int force, ArtilleryRecord* record);
void FreeAirSortie(AirSortieRecord* record);
int FreeTrpRecord(TrpRecord* record);
void PurgeRemovedUnits(int force);

void RemoveUnitFromPlay(UnitRecord* unit, int showEffect);
// An off-map unit comes onto the map at its arrival point (its next step point), always inside
// the map's frame: an arrival point on the frame or outside becomes the nearest point inside,
// and a first move to that point goes to where the unit came on. The unit keeps its orders. It
// takes the elevation and the sight ranges of where it stands, whichever way it comes on, so
// that it is seen as any unit standing there is (and a save loaded at once plays on alike).
// Draws no random number. Its symbol is the caller's to place and show.
void BringUnitOntoMap(UnitRecord* unit);
void ClearUnitReferences(UnitRecord* unit);
void SetAltitudeState(UnitRecord* unit, int altitude);
int CannotLandHere(UnitRecord* unit, PackedPoint point, int showMessage);
int UnitInWater(UnitRecord* unit, int strict, BridgeRecord** bridge);
void UpdateCarrierLoadFlags(UnitRecord* carrier);
void AttachUnitToGroup(UnitRecord* unit, int groupKey);
int UnitTypeValue(int typeId);
void AddUnitValue(int kind, UnitRecord* unit, int elements);
int HasLineChargeWeapon(UnitRecord* unit, int* present, int* disabled, int* loaded, int* slot);
int FindMineClearingCharge(UnitRecord* unit, UnitRecord** chargeUnit, int* found, int* disabled,
                           int* loaded, int* slot);
void RefreshAllVisibilityRanges();
void ClearForceUnitMarks(int force);

// The next unit id for a force: the counter above every force's counter, so that an id names
// one unit among all forces (targets are looked up across forces). The force's counter takes
// the new value.
uint32_t NextUnitId(int force);
// The unit of any force with the id, or null (no unit has id 0).
UnitRecord* FindUnitById(uint32_t id);

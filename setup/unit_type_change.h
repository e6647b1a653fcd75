// The rules of the umpire's Change Units & Weapons tool: which unit types and weapons it
// offers, the weapon exchange, and the pieces of a unit's type change (the room of a carrier,
// elements added to make room, the change itself and its tallies).
#pragma once
#include <cstdint>

struct UnitRecord;

// The units a change concerns: 0 the one selected unit, 1 the selected units, 2 every unit.
constexpr int CHANGE_ONE_UNIT = 0;
constexpr int CHANGE_SELECTED_UNITS = 1;
constexpr int CHANGE_WHOLE_FORCE = 2;
bool UnitConcernedByChange(const UnitRecord* unit, int mode);

// Types never offered on either side (markers, boats, items and a few special types); the
// "Change To" list also leaves out 1539..1545.
bool IsExcludedUnitType(int typeId);
bool IsExcludedChangeTarget(int typeId);

// The 20 weapons the tool handles, in the order "Change From" lists them.
constexpr int CHANGE_WEAPON_COUNT = 20;
extern const int kChangeableWeapons[CHANGE_WEAPON_COUNT];
// The weapons a weapon may be exchanged for (count 0 for any other weapon).
int WeaponExchangeGroup(int weaponId, int* out);
// Whether a unit concerned carries the weapon in a slot.
bool ForceCarriesWeapon(int force, int mode, int weaponId);
// Exchanges the weapon in every slot of the units concerned; each unit's engagement ranges
// become the maximum range of the weapon in its first slot. Ammunition stays.
void ChangeWeapon(int mode, int force, int from, int to);

// The small-arms sets of the easy change (0 AU/NZ, 1 CA, 2 GM, 3 UK, 4 US, 5 OPFOR): every rifle
// becomes the country's rifle and every light anti-armour weapon its LAAW.
constexpr int SMALL_ARMS_COUNTRIES = 6;
void ChangeSmallArmsTo(int country, int force, int mode);

// The room left in a carrier: capacity per element x elements with one tenth per element
// allowed over it (rounded up), less the load.
int CarrierRoom(int capacityPerElement, int elements, int load);
// The room the unit itself would have as the new type.
int RoomAsType(const UnitRecord* unit, int newTypeId);
// The room the unit's carrier would have once the unit is of the new type.
int CarrierRoomAfterChange(const UnitRecord* unit, int newTypeId);
// Adds one element (at most 15) with the unit's per-element share of its ammunition, carrying
// capacity, cargo size and smoke rounds.
void AddShareElement(UnitRecord* unit);

// The unit leaves the carrier and takes its position, due time and orders.
void TakeOffCarrier(UnitRecord* unit, UnitRecord* carrier);
// Whether the unit rides in a carrier that may not carry it once it is of the new type, by the
// type's kind: a jet rides in nothing, a helicopter only in a ship.
bool CarrierRefusesType(const UnitRecord* unit, int newTypeId);
// The unit leaves its carrier (TakeOffCarrier); the carrier's load drops by the unit's people and
// its carrying flag goes once its load is gone.
void LeaveCarrier(UnitRecord* unit);
// Every unit riding on the carrier gets off while the carrier's load is above 0.
void UnloadTroops(UnitRecord* carrier);
// Rebuilds the unit as the new type (its identity, place, orders and links kept); a unit whose
// carrier may not carry the new type leaves it first.
void ApplyUnitTypeChange(UnitRecord* unit, int newTypeId);
// A type that exists only as one-element units: the unit is split into such units.
void SplitIntoSingleElements(UnitRecord* unit);
// A carrier left without a missile team firing from it goes back to its own engagement range.
void ResetRangeWithoutSamTeam(UnitRecord* carrier);

// The unit-type, weapon and air-defence tables, parsed once at start from the program's own
// 'UNIT', 'WPNN' and 'AAWP' resources and kept until exit; and the program palette.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/color.h"

namespace pf {
class PeModule;
}

constexpr size_t UNIT_RESOURCE_WORDS = 114;
constexpr size_t WPNN_RESOURCE_WORDS = 65;
constexpr size_t AAWP_RESOURCE_WORDS = 16;
constexpr int AAWP_TABLE_SIZE = 36;
constexpr int GAME_PALETTE_BITMAP = 24965;

// `typeFlags5`.
constexpr uint16_t TYPE5_THERMAL_VS_AIR = 0x0001;
constexpr uint16_t TYPE5_NEAR_WATER = 0x0020;
constexpr uint16_t TYPE5_THERMAL_SIGHT = 0x1000;
constexpr uint16_t TYPE5_AMPHIBIOUS = 0x2000;
constexpr uint16_t TYPE5_CARRIES_AIR_DEFENCE = 0x4000;
constexpr uint16_t TYPE5_OPFOR_EQUIPMENT = 0x8000;
// `typeFlags6`.
constexpr uint16_t TYPE6_LASER_DESIGNATOR = 0x0001;
constexpr uint16_t TYPE6_ARTILLERY_DIRECTION = 0x0002;
constexpr uint16_t TYPE6_PREFERS_ARMOUR = 0x0004;
constexpr uint16_t TYPE6_MINE_CLEARING_VEHICLE = 0x0200;
constexpr uint16_t TYPE6_SMOKE = 0x0400;
constexpr uint16_t TYPE6_ATTACHMENT_CLASS = 0x3800;  // three-bit field at bit 11
constexpr uint16_t TYPE6_NEEDS_TOWER = 0x4000;
constexpr uint16_t TYPE6_TRANSPORT_HELICOPTER = 0x8000;
// `typeFlags7`.
constexpr uint16_t TYPE7_AIR_DEFENCE_SYSTEM = 0x0004;
constexpr uint16_t TYPE7_NOT_HOSTILE = 0x0008;
constexpr uint16_t TYPE7_FIRES_OR_OBSERVES = 0x0010;

// `weaponFlags`.
constexpr uint16_t WEAPON_SINGLE_SHOT = 0x0100;
constexpr uint16_t WEAPON_GUIDED_MISSILE = 0x0200;
constexpr uint16_t WEAPON_AIR_DEFENCE = 0x0400;
constexpr uint16_t WEAPON_FIXED_FORWARD = 0x0800;
constexpr uint16_t WEAPON_NOT_WHILE_MOVING = 0x1000;
constexpr uint16_t WEAPON_ARTILLERY_AREA = 0x2000;

struct WeaponSlotData {
  int16_t weaponIndex;  // weapon id - 1000, 0 = none
  int16_t roundsPerElement;
};

struct UnitTypeRecord {
  int16_t typeId;
  int16_t nameIndex;
  int16_t valuePerElement;
  uint16_t classFlags;
  uint16_t classFlags2;
  uint16_t typeFlags5;
  uint16_t typeFlags6;
  uint16_t typeFlags7;
  int16_t wreckKind;
  int16_t airDefenceExposure;
  int16_t troopCapacity;
  int16_t vehicleClass;
  int16_t symbolCodes[2];
  int16_t haltedModifier;
  int16_t pinnedFireModifier;
  float speed;       // m/s
  float waterSpeed;  // m/s
  float minefieldSpeed;
  float reserved;
  int16_t personnelPerElement;
  WeaponSlotData slots[5];
  int16_t reloadSeconds[5];
  int16_t armour[6];
  int16_t photoNumber;
  int16_t magazineSize;
  int16_t artilleryWeaponKey;
  char nation[2];
  uint8_t sizeClass;
  uint8_t splitCode;
  uint8_t towable;
  uint8_t canTow;
  uint16_t slotInterlock;
  int16_t vintageYear;
  int16_t relatedTypeId;
  int16_t lengthCm;
  int16_t widthCm;
  int32_t weightKg;
  int32_t towCapacityKg;
  uint8_t provisional;
  uint8_t personnelType;
};

struct AawpRecord {
  int16_t id;
  int32_t minRangeSq;
  double maxRangeSq;
  uint8_t bandHitPercent[8];
  int16_t modifiers[5];
};

struct RangeRow {
  int16_t range;  // metres
  int16_t hitPercent;
  int16_t penetration;
};

struct WeaponRecord {
  int16_t id;
  int16_t nameIndex;
  int32_t minRangeSq;
  double maxRangeSq;
  RangeRow rangeTable[6];
  int16_t word22;
  uint16_t weaponFlags;
  char nation[2];
  int16_t missileSpeed;
  int16_t maxCasualtiesPerHit;
  int16_t noteNumber;   // note text 14000 + n, 0 none
  int16_t index;
  const AawpRecord* aawp;
  int16_t chemicalEnergy;
  int16_t coverModifier;
  int16_t townModifier;
  int16_t sameTargetBonus;
  int8_t firerMovingModifier;
  int8_t targetMovingModifier;
  int16_t photoNumber;  // picture "zPhotos\" + n + ".bmp", 0 none
  int16_t infantryModifier;
  int16_t roundsPerShot;
  int16_t soundId;
  uint8_t casualtyThresholds[9];
  int16_t vintageYear;
  int16_t word39;
  int16_t word64;
  uint8_t provisional;
};

extern int g_unitTypeCount;
extern UnitTypeRecord* g_unitTypes;  // entries 0 .. count + 1; 0 and count + 1 stay zero
extern int g_weaponCount;
extern WeaponRecord* g_weapons;                      // entries 0 .. count + 1
extern AawpRecord g_aawpTable[AAWP_TABLE_SIZE + 1];  // entry 0 stays empty

void LoadUnitTypes();
void ParseUnitType(int index);
void LoadWeaponTables();
void ParseWeapon(int index);
void ParseAawp(int index);
void FreeUnitTypeTables();

// Builds one record from resource words; false when the data are shorter than the layout (the
// entry is then left zero, as for a missing resource).
bool BuildUnitType(const uint8_t* data, size_t size, int index, UnitTypeRecord* out);
bool BuildWeapon(const uint8_t* data, size_t size, int index, WeaponRecord* out);
bool BuildAawp(const uint8_t* data, size_t size, AawpRecord* out);

// The weapon table's range conversions at the current map scale, for other tables that give
// ranges the same way: a minimum in metres, and a maximum range word (metres, or kilometres
// below 100), each to squared map units.
int32_t MinimumRangeSq(int meters);
double MaximumRangeSq(uint16_t word);

// True for an id that may index the unit-type table: a marker kind 0..26 or a loaded type.
// Type ids from files, scenarios and the network are checked with it before use.
bool IsValidUnitTypeId(int typeId);
// The table entry of a valid type id above 26, else null.
const UnitTypeRecord* UnitTypeOf(int typeId);
// Whether a unit of the type may have more than one element: the type's size class is not 0.
// Markers and ids off the table have one. Every rule that gives a unit elements (Add Unit's
// quantity, an imported strength, a type change, the computer's merges) asks this; a unit's
// divide class, which split and join read, is copied from the same word when the unit is made.
bool TypeHasSeveralElements(int typeId);

// What a type that clears a lane brings to a known minefield it crosses at breaching speed: its
// speed there and the share of the vehicles' encounter chance it meets.
struct LaneClearing {
  float speed;         // m/s
  float strikeFactor;  // of the minefield's vehicle encounter percentage
};
// The lane-clearing values of a type, by its id and its built-in attachment class (1 dozer blade,
// 2 plough, 3 roller); none for a type that clears no lane. The blades, ploughs and rollers the
// rules name by id keep their own values; any other type with a plough or roller of its own
// crosses as the named tanks with one of their own do. A type's `minefieldSpeed` is built from
// it, and the breaching strike chance reads it.
std::optional<LaneClearing> LaneClearingOf(int typeId, int attachmentClass);
// The built-in attachment class of a type (0 none).
int AttachmentClassOf(const UnitTypeRecord& type);

// The palette: the colour table of the sprite sheet bitmap, read into `g_gamePalette`.
extern std::vector<pf::ColorRef> g_gamePalette;
bool BuildPaletteFromBitmap(const uint8_t* data, size_t size, std::vector<pf::ColorRef>* out);
void LoadGamePalette();

// Forces and units: the two records that hold the state of a game, their byte images and the
// reset of the nine force slots.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gamedata/support_records.h"

constexpr int FORCE_SLOTS = 9;
constexpr int NO_FORCE = 99;
constexpr int FORCE_BLUE = 1;
constexpr int FORCE_RED = 2;

constexpr size_t FORCE_RECORD_SIZE = 296;
constexpr size_t UNIT_RECORD_SIZE = 832;

constexpr int MAX_ORDERS = 20;
constexpr int WEAPON_SLOTS = 5;
constexpr int MAX_ELEMENTS = 15;

// Unit states.
constexpr int16_t UNIT_OFF_MAP = 0;
constexpr int16_t UNIT_ON_MAP = 1;
constexpr int16_t UNIT_FIXED_POSITION = 2;
constexpr int16_t UNIT_AWAITING_SETUP = 3;

// Postures.
constexpr int16_t POSTURE_MOVING = 2300;
constexpr int16_t POSTURE_HALTED = 2400;
constexpr int16_t POSTURE_DUG_IN = 2500;

// Class bits (`classFlags`).
constexpr uint16_t CLASS_RECON = 0x0001;
constexpr uint16_t CLASS_SUPPORT_VEHICLE = 0x0002;
constexpr uint16_t CLASS_CARRIER = 0x0004;
constexpr uint16_t CLASS_ATGM = 0x0008;
constexpr uint16_t CLASS_WATERCRAFT = 0x0010;
constexpr uint16_t CLASS_AIR_DEFENCE = 0x0020;
constexpr uint16_t CLASS_AIRCRAFT = 0x0040;
constexpr uint16_t CLASS_GROUND = 0x0080;
constexpr uint16_t CLASS_UAV = 0x0100;
constexpr uint16_t CLASS_HELICOPTER = 0x0200;
constexpr uint16_t CLASS_ITEM = 0x0400;
constexpr uint16_t CLASS_TANK = 0x0800;
constexpr uint16_t CLASS_INDIRECT_FIRE = 0x1000;
constexpr uint16_t CLASS_INFANTRY = 0x2000;
constexpr uint16_t CLASS_WHEELED = 0x4000;
constexpr uint16_t CLASS_TRACKED = 0x8000;

// `classFlags2`.
constexpr uint16_t CLASS2_CLEARS_MINES = 0x0001;
constexpr uint16_t CLASS2_DISARMS_BOMBS = 0x0002;

// Carry state bits.
constexpr uint16_t CARRY_CARRIED = 0x1;
constexpr uint16_t CARRY_CARRYING = 0x2;
constexpr uint16_t CARRY_FIRING_ARTILLERY = 0x4;
constexpr uint16_t CARRY_TOWED = 0x8;
constexpr uint16_t CARRY_TOWING = 0x10;

// Flag word bits named by the code that sets or reads them.
constexpr uint16_t FLAGS1_SELECTED = 0x0010;
constexpr uint16_t FLAGS1_HIDDEN = 0x0020;
constexpr uint16_t FLAGS1_FIRED_ON_LAST_PHASE = 0x0100;
constexpr uint16_t FLAGS1_SPOTTED = 0x0200;
constexpr uint16_t FLAGS1_RANGE_REDUCED = 0x0400;
constexpr uint16_t FLAGS1_IN_KNOWN_MINEFIELD = 0x0800;
constexpr uint16_t FLAGS1_CONCEALED = 0x1000;
constexpr uint16_t FLAGS1_CHECKED = 0x2000;
constexpr uint16_t FLAGS1_FIRED_LAST_PHASE = 0x4000;
constexpr uint16_t FLAGS1_FIRED = 0x8000;

constexpr uint16_t FLAGS2_PREFERS_ARMOUR = 0x0001;
constexpr uint16_t FLAGS2_ATGM_FIELD = 0x0006;  // two-bit field, values below
constexpr uint16_t FLAGS2_ATGM_TEAM = 0x0002;
constexpr uint16_t FLAGS2_CARRIES_ATGM_TEAM = 0x0004;
constexpr uint16_t FLAGS2_FIRES_FROM_CARRIER = 0x0008;
constexpr uint16_t FLAGS2_FORMATION_OFFSET = 0x0010;
constexpr uint16_t FLAGS2_SIZE_CLASS = 0x0060;
constexpr uint16_t FLAGS2_TRP_PRIORITY = 0x0100;
constexpr uint16_t FLAGS2_PRIORITY_TARGET = 0x0200;
constexpr uint16_t FLAGS2_PRIORITY_TYPE = 0x0400;
constexpr uint16_t FLAGS2_WEAPONS_DAMAGED = 0x0800;
constexpr uint16_t FLAGS2_IMMOBILIZED = 0x1000;
constexpr uint16_t FLAGS2_VISIBLE = 0x2000;
constexpr uint16_t FLAGS2_MOVING = 0x4000;

constexpr uint16_t FLAGS3_BOARD_AGAIN = 0x0002;
constexpr uint16_t FLAGS3_ATTACHMENT_CLASS = 0x001C;  // three-bit field at bit 2
constexpr uint16_t FLAGS3_IN_BLAST = 0x0020;
constexpr uint16_t FLAGS3_FIRED_ON = 0x0040;
constexpr uint16_t FLAGS3_WORKING = 0x0080;

constexpr uint16_t FLAGS4_CONTACT = 0x0004;
constexpr uint16_t FLAGS4_HIT = 0x0008;
constexpr uint16_t FLAGS4_NEAR_WATER = 0x0010;
constexpr uint16_t FLAGS4_AMPHIBIOUS = 0x0020;

// Air unit altitudes.
constexpr uint8_t ALTITUDE_LANDED = 0;
constexpr uint8_t ALTITUDE_NOE = 1;
constexpr uint8_t ALTITUDE_MEDIUM = 2;

// Marker pseudo-types: a unit whose `typeId` is 0..26 is a scenario map marker.
constexpr int LAST_MARKER_KIND = 26;

struct TaskGroup;
struct ArtilleryRecord;
struct RemovalRecord;

// Set-up zone: two corners.
struct DeploymentArea {
  PackedPoint topLeft;
  PackedPoint bottomRight;
};

struct MissionGoal {
  int16_t polygonId;
  uint8_t code;  // 0 = empty entry
  uint8_t achieved;
  uint8_t reserved[4];
};

struct UnitRecord;
struct AirSortieRecord;

struct ForceRecord {
  uint32_t reserved0;
  uint32_t reserved4;
  UnitRecord* units;
  ArtilleryRecord* artillery;
  AirSortieRecord* airSorties;
  pf::Region* knownMinefieldRegion;
  float reserved24;
  UnitRecord* receivedUnits;
  ArtilleryRecord* receivedArtillery;
  AirSortieRecord* receivedAirSorties;
  TaskGroup* groups;
  RemovalRecord* removals;
  double supplyLevel;
  int32_t enemyLossValue;
  int32_t lossValue;
  int16_t randomSortieChanceB;
  int16_t unitsRemoved;
  int32_t exitedValue;
  uint16_t unitCounter;
  uint16_t artilleryCounter;
  int32_t forceValue;
  ShortRect setupRect;
  ShortRect symbolColourCell;
  ShortRect symbolMaskCell;
  int16_t missionType;
  int16_t exitSide;
  int16_t exitPercent;
  int16_t exitSideRule;
  int16_t objectiveMinutesNeeded;
  int16_t objectiveMinutes;
  int16_t randomSortieChanceA;
  int16_t resupplyChance;
  char password[16];
  char name[16];
  int16_t deploymentAreaCount;
  uint8_t reserved154[12];
  DeploymentArea deploymentAreas[10];
  MissionGoal missionGoals[5];
  uint16_t defaultRoeMask;
  uint8_t reserved288;
  uint8_t reserved289[7];
};

struct UnitRecord {
  UnitRecord* next;
  int16_t typeId;
  int16_t state;
  int16_t typeIndex;
  uint16_t roeMask;
  uint8_t force;
  uint8_t pin;
  uint8_t originPin;
  uint8_t sizeMarkCode;
  uint8_t elements;
  uint8_t symbolFacingVariant;
  uint8_t facing;
  uint8_t thermalSight;
  uint8_t taskCode;
  uint8_t savedTaskCode;
  uint8_t smokeCharges;
  uint8_t itemArmed;
  int16_t itemValue;
  uint16_t itemKnownMask;
  PackedPoint nextStepPoint;
  PackedPoint position;
  PackedPoint firingPosition;
  PackedPoint lastSeenAt[FORCE_SLOTS];
  PackedPoint dfTrpPoint;
  double maxEngagementRange;
  double weaponEngagementRange;
  double engagementRange;
  double sortDistance;
  int16_t firingSignatureTimer;
  uint16_t spottedByMask;
  uint16_t spottedByMask2;
  int16_t weaponSlots[WEAPON_SLOTS];
  int32_t ammunition[WEAPON_SLOTS];
  int32_t dfTrpRadius;
  int16_t pinnedTimer;
  int16_t mark1;
  int16_t mark2;
  int16_t smokeCooldown;
  int16_t guidingTimer;
  int16_t sightElevation;
  int16_t posture;
  int16_t nameIndex;
  int16_t attachmentTypeId;
  int16_t reserved170;
  PackedPoint workSite;
  uint16_t flags1;
  uint16_t flags2;
  uint16_t flags3;
  uint16_t flags4;
  SopRecord sop;
  TaskGroup* group;
  // Entry 0 holds no order: only its mode byte is used, as the mode of the order under way.
  OrderEntry orders[MAX_ORDERS + 1];
  uint16_t classFlags;
  uint16_t classFlags2;
  uint8_t personnelPerElement;
  uint8_t orderCount;
  uint8_t pendingLosses;
  uint8_t altitude;
  int16_t reloadReadyAt[WEAPON_SLOTS][MAX_ELEMENTS];
  uint16_t carryState;
  uint32_t unitId;
  UnitRecord* target;
  UnitRecord* priorityTarget;
  uint16_t priorityTargetType;
  int16_t inboundMissiles;
  UnitRecord* carrier;
  UnitRecord* tower;
  int32_t visibleRange;
  int32_t thermalVisibleRange;
  double nextActionTime;
  ShortRect symbolRect;
  ShortRect symbolSourceCell;
  ShortRect frameRect;
  ShortRect sizeMarkRect;
  ShortRect sizeMarkCell;
  ShortRect cargoPlacement[MAX_ELEMENTS];
  int16_t capacity;
  int16_t load;
  int16_t personnel;
  int16_t reserved734;
  int16_t reserved736;
  int16_t routePlanId;
  int16_t formationOffsetV;
  int16_t formationOffsetH;
  ArtilleryRecord* artilleryRecord;
  uint8_t timerHour;
  uint8_t timerMinute;
  uint8_t magazineFitted;
  uint8_t suppression;
  int16_t magazineReloadAt[MAX_ELEMENTS];
  uint8_t reserved782[2];
  uint8_t magazineSize[MAX_ELEMENTS];
  uint8_t reserved799;
  uint8_t magazineShots[MAX_ELEMENTS];
  uint8_t reserved815;
  char itemName[16];

  uint8_t& currentMoveMode() { return orders[0].mode; }
};

// The stable keys that stand for a unit's links in its byte image. `next` is non-zero exactly
// when another record follows it.
struct UnitLinkKeys {
  uint32_t next;
  uint32_t target;
  uint32_t priorityTarget;
  uint32_t carrier;
  uint32_t tower;
  uint32_t group;
  uint32_t artilleryRecord;
};

// The keys a force record carries in place of its list heads; never taken from a file.
struct ForceLinkKeys {
  uint32_t units;
  uint32_t artillery;
  uint32_t airSorties;
  uint32_t knownMinefieldRegion;
  uint32_t receivedUnits;
  uint32_t receivedArtillery;
  uint32_t receivedAirSorties;
  uint32_t groups;
  uint32_t removals;
};

extern ForceRecord g_forces[FORCE_SLOTS];
extern const uint16_t g_forceBits[FORCE_SLOTS];

// Clears the nine force slots for a new game; Blue may fire freely on Red and Red on Blue.
void ResetForces();

// Byte images. Encoders write the stable keys of the in-memory links; decoders return false on
// short input and leave every pointer null, handing the keys back for the fix-up.
UnitLinkKeys UnitLinksOf(const UnitRecord& unit);
void EncodeUnitRecord(const UnitRecord& unit, uint8_t out[UNIT_RECORD_SIZE]);
bool DecodeUnitRecord(const uint8_t* data, size_t size, UnitRecord* unit,
                      UnitLinkKeys* keys = nullptr);
// What every reader of a unit image from outside the game (a file, a peer) does after decoding
// it: the item name, a C string wherever it is shown, is ended within its field, so a field
// without its end is cut to the 15 characters the game ever writes.
void EndUnitItemName(UnitRecord* unit);
void EncodeForceRecord(const ForceRecord& force, uint8_t out[FORCE_RECORD_SIZE]);
bool DecodeForceRecord(const uint8_t* data, size_t size, ForceRecord* force,
                       ForceLinkKeys* keys = nullptr);

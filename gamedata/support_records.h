// The small records of a game besides units and forces: order entries and SOP, each force's
// batteries, air sorties, task groups and removed works, and the global battlefield lists.
// All are also byte images (saved games, orders files, network blocks), coded field by field.
#pragma once

#include <cstddef>
#include <cstdint>

#include "toolbox/geometry.h"

namespace pf {
class Region;
}

struct UnitRecord;

// ---- Order entry and SOP -------------------------------------------------------------------

constexpr size_t ORDER_ENTRY_SIZE = 8;
constexpr size_t SOP_RECORD_SIZE = 12;
constexpr size_t COPIED_ORDERS_SIZE = 168;

struct OrderEntry {
  int16_t v;      // waypoint v, or a parameter
  int16_t h;      // waypoint h, or a parameter
  int16_t param;  // further parameter
  uint8_t kind;
  uint8_t mode;  // movement mode
};

// SOP word 0.
constexpr uint16_t SOP_FIRE_SUPPORT_ON_OWN_POSITION = 0x0001;
constexpr uint16_t SOP_CROSS_MINES_NORMAL_SPEED = 0x0002;
constexpr int SOP_FIRED_ON_SHIFT = 2;
constexpr int SOP_AFTER_FIRING_SHIFT = 7;
constexpr int SOP_SPOT_ENEMY_SHIFT = 12;
// SOP word 1.
constexpr int SOP_FIRED_ON_HIT_SHIFT = 1;
constexpr uint16_t SOP_MARK_FIRED_ON = 0x0040;
constexpr uint16_t SOP_MARK_HIT = 0x0080;
constexpr uint16_t SOP_MARK_FIRED = 0x0100;
constexpr uint16_t SOP_MARK_SPOTTED = 0x0200;
constexpr uint16_t SOP_MARK_UNLOADED = 0x0400;
constexpr uint16_t SOP_MARK_REVERSED = 0x0800;
constexpr uint16_t SOP_MARK_SMOKE = 0x1000;
constexpr uint16_t SOP_EVASIVE_ACTION = 0x2000;
constexpr uint16_t SOP_CROSS_MINES_BREACHING_SPEED = 0x4000;
constexpr int16_t SOP_DEFAULT_REVERSE_M = 200;
// The choices of a five-bit reaction field, from its lowest bit: the four movement choices (at
// most one set) and Unload.
constexpr uint16_t SOP_REACT_STOP = 0x01;
constexpr uint16_t SOP_REACT_STOP_SMOKE = 0x02;
constexpr uint16_t SOP_REACT_REVERSE = 0x04;
constexpr uint16_t SOP_REACT_REVERSE_SMOKE = 0x08;
constexpr uint16_t SOP_REACT_UNLOAD = 0x10;
// The choices of all four fields that pop smoke, and the four Unload choices, per word.
constexpr uint16_t SOP_SMOKE_CHOICES0 = 0x0008 | 0x0020 | 0x0100 | 0x0400 | 0x2000 | 0x8000;
constexpr uint16_t SOP_SMOKE_CHOICES1 = 0x0004 | 0x0010;
constexpr uint16_t SOP_UNLOAD_CHOICES0 = 0x0040 | 0x0800;
constexpr uint16_t SOP_UNLOAD_CHOICES1 = 0x0001 | 0x0020;

struct SopRecord {
  uint16_t word0;
  uint16_t word1;
  int16_t reverseDistance[4];  // metres
};

// The Copy Orders buffer: 21 order slots.
struct CopiedOrders {
  OrderEntry slots[21];
};

// ---- Per-force support records --------------------------------------------------------------

constexpr size_t ARTILLERY_RECORD_SIZE = 120;
constexpr size_t AIR_SORTIE_RECORD_SIZE = 64;
constexpr size_t TASK_GROUP_SIZE = 112;
constexpr size_t ROUTE_LIST_NODE_SIZE = 8;
constexpr size_t REMOVAL_RECORD_SIZE = 20;

// Mission codes of a battery.
constexpr int16_t ARTY_HE = 1;
constexpr int16_t ARTY_SMOKE = 2;
constexpr int16_t ARTY_ICM = 3;
constexpr int16_t ARTY_AERIAL_BOMB = 7;
constexpr int16_t ARTY_ADJUST_OFFSET = 10;

struct ArtilleryRecord {
  ArtilleryRecord* next;
  int32_t id;  // the force's artillery counter | PIN << 16
  ShortRect markerRect;
  int16_t active;
  int16_t weaponKey;         // 'AWPN' id
  int16_t batteryNameIndex;  // 'AWPN' word 0
  int16_t nameIndex;         // 'AWPN' word 1: weapon name = text 4000 + value
  int16_t planSlot;
  int16_t number;
  int16_t nextSalvoTime;
  // 'AWPN' words 3..27: weaponData[w - 3] lies at offset 24 + 2w.
  int16_t weaponData[25];
  PackedPoint target;
  PackedPoint firstTarget;
  PackedPoint aimPoint;
  UnitRecord* unit;  // null for an off-map battery
  int16_t salvosFired;
  int16_t adjustLevel;
  int16_t adjusts;  // 'AWPN' word 2
  int16_t missionCode;
  int16_t heRounds;
  int16_t icmRounds;
  int16_t smokeRounds;
  int16_t planLockUntil;
  int16_t computerPlanned;
  int16_t computerFired;
  int8_t salvosLeft;
  uint8_t umpireMark;
  uint8_t force;
  uint8_t pin;

  // Named views of the copied 'AWPN' words.
  int16_t& icmCapable() { return weaponData[0]; }
  int16_t& heCapable() { return weaponData[1]; }
  int16_t& smokeCapable() { return weaponData[2]; }
};

// Air sortie alert states.
constexpr int16_t AIR_ON_AIR_ALERT = 1;
constexpr int16_t AIR_ON_GROUND_ALERT = 2;
constexpr int16_t AIR_ALERT_DELAYED = 3;

struct AirSortieRecord {
  AirSortieRecord* next;
  uint8_t reserved4[4];
  ShortRect markerRect;
  int16_t active;
  int16_t bombRadius;
  int16_t personnelTable;
  int16_t vehicleTable;
  PackedPoint target;
  PackedPoint firstTarget;
  PackedPoint aim;
  int16_t arrivalCopy;
  int16_t number;
  int16_t damagePoints;
  int16_t aircraftType;
  int16_t arrivalTime;
  int16_t initialAlertState;
  int16_t groundAlertMinutes;
  int16_t airAlertMinutes;
  int16_t restrictedAreaCode;
  int16_t alertState;
  uint8_t force;
  uint8_t pin;
  uint8_t computerMark;
  uint8_t reserved59[5];
};

struct RouteListNode {
  RouteListNode* next;
  int32_t routePlanId;
};

struct TaskGroup {
  ShortRect taskRect;
  TaskGroup* next;
  PackedPoint taskPoint;
  PackedPoint objective;
  RouteListNode* routes;
  int16_t groupKey;
  int16_t routeCode;
  int16_t groupType;
  int16_t taskValue;
  uint8_t reserved32[2];
  int16_t taskValue1;
  int16_t taskValue2;
  int16_t taskValue3;
  int16_t taskValue4;
  uint16_t flags;
  uint16_t flags2;
  char name[66];
};

constexpr uint16_t GROUP_TASK_VALUE4_SET = 0x0001;
constexpr uint16_t GROUP2_HAS_ROUTE_CODE = 0x0800;
constexpr uint16_t GROUP2_ENEMY_SPOTTED = 0x4000;
// Turn flags the combat phase sets on a task group: a unit of the group was fired on (marked only
// while the computer plays a force), fired, or came under artillery, bombs or a blast.
constexpr uint16_t GROUP2_FIRED_ON = 0x0001;
constexpr uint16_t GROUP2_FIRED = 0x2000;
constexpr uint16_t GROUP2_UNDER_FIRE = 0x8000;
// State flag: a unit of an alternate-positions group (task code 12) fired in the combat phase.
constexpr uint16_t GROUP_ALTERNATE_FIRED = 0x0080;

struct RemovalRecord {
  RemovalRecord* next;
  PackedPoint position;
  ShortRect rect;
  int16_t kind;
  int16_t word18;
};

// ---- Global lists ----------------------------------------------------------------------------

constexpr size_t RESTRICTED_AREA_SIZE = 16;
constexpr size_t OPTIONAL_GROUP_USE_SIZE = 8;
constexpr size_t MISSILE_IN_FLIGHT_SIZE = 24;
constexpr size_t TRP_RECORD_SIZE = 24;
constexpr size_t WRECK_MARKER_SIZE = 16;
constexpr size_t MINEFIELD_RECORD_SIZE = 272;
constexpr size_t OBSTACLE_RECORD_SIZE = 64;
constexpr size_t BRIDGE_RECORD_SIZE = 32;
constexpr size_t ENTRENCHMENT_RECORD_SIZE = 24;
constexpr size_t LANDING_ZONE_RECORD_SIZE = 24;
constexpr size_t SMOKE_CLOUD_SIZE = 24;
constexpr size_t UNIT_TALLY_SIZE = 16;

struct RestrictedArea {
  RestrictedArea* next;
  PackedPoint centre;
  int16_t radius;  // metres
  int16_t value;
  uint16_t flags;
  uint8_t owner;
  uint8_t reserved15;
};

struct OptionalGroupUse {
  OptionalGroupUse* next;
  int16_t force;
  int16_t resourceId;
};

struct MissileInFlight {
  MissileInFlight* next;
  UnitRecord* firer;
  UnitRecord* target;
  int16_t weaponIndex;
  int16_t force;
  int16_t secondsToImpact;
  uint8_t pin;
  uint8_t reserved19[5];
};

struct TrpRecord {
  uint32_t reserved0;  // always 0
  TrpRecord* next;
  PackedPoint point;
  int16_t accuracy;  // 0..5
  int16_t word14;
  uint8_t offMap;  // 1 = registered by off-map artillery
  uint8_t byte17;
  uint8_t pin;
  uint8_t force;
  uint8_t reserved20[4];
};

struct WreckMarker {
  WreckMarker* next;
  PackedPoint point;
  int16_t wreckKind;
  uint8_t reserved10[6];
};

struct MinefieldRecord {
  MinefieldRecord* next;
  PackedPoint location;
  ShortRect markerRect;
  int16_t kind;  // 2 buried, 5 surface laid, 7 scatterable
  uint16_t knownMask;
  int16_t selfDestructMinutes;
  int16_t spottingDistance;
  // Cell (c, r) of the 11 x 11 field: byte 0 force bits that know it, byte 1 density percent.
  uint8_t cells[11][11][2];
  uint8_t owner;
  uint8_t drawn;
  uint8_t active;
  uint8_t armingMinutes;
  uint8_t infantryEncounterPercent;
  uint8_t otherEncounterPercent;
};

struct ObstacleRecord {
  ObstacleRecord* next;
  PackedPoint location;
  ShortRect rect;
  uint16_t knownMask;
  uint8_t typeBits;
  uint8_t maxTroopWorkers;
  float troopWorkNeeded;
  float troopWorkLeft;
  float vehicleWorkNeeded;
  float vehicleWorkLeft;
  uint8_t drawingKind;
  uint8_t owner;
  uint8_t crossingTracked;
  uint8_t crossingWheeled;
  uint8_t crossingInfantry;
  uint8_t drawn;
  uint8_t personsCanWork;
  uint8_t vehiclesCanWork;
  uint8_t lineChargeBreaches;
  uint8_t bridgeable;
  int8_t state;
  uint8_t maxVehicleWorkers;
  uint8_t reserved48[16];
};

struct BridgeRecord {
  BridgeRecord* next;
  PackedPoint point;
  ShortRect rect;
  int16_t sprite;
  uint16_t knownMask;
  int32_t capacity;
  uint8_t owner;
  uint8_t drawn;
  uint8_t laidByVehicle;
  uint8_t reserved27[5];
};

struct EntrenchmentRecord {
  EntrenchmentRecord* next;
  PackedPoint point;
  ShortRect rect;
  int16_t sprite;
  uint16_t knownMask;
  uint8_t owner;
  uint8_t drawn;
  uint8_t makerPin;
  uint8_t reserved23;
};

struct LandingZoneRecord {
  LandingZoneRecord* next;
  PackedPoint point;
  ShortRect rect;
  uint16_t knownMask;
  uint8_t owner;
  uint8_t reserved19[3];
  uint8_t drawn;
  uint8_t reserved23;
};

struct SmokeCloud {
  SmokeCloud* next;
  PackedPoint point;
  ShortRect rect;
  int16_t expiry;
  int16_t word18;
  int16_t thermalOpaque;
  int16_t dissipating;
};

struct UnitTally {
  UnitTally* next;
  int16_t typeId;
  int16_t elements;
  int16_t elementsExited;
  int16_t nameIndex;
  int16_t force;
  int16_t work;
};

extern MissileInFlight* g_missilesInFlight;
extern TrpRecord* g_trps;
extern WreckMarker* g_wrecks;
extern MinefieldRecord* g_minefields;
extern ObstacleRecord* g_obstacles;
extern BridgeRecord* g_bridges;
extern EntrenchmentRecord* g_entrenchments;
extern LandingZoneRecord* g_landingZones;
extern SmokeCloud* g_smokeClouds;
extern UnitTally* g_unitTallies;
extern RestrictedArea* g_restrictedAreas;
extern OptionalGroupUse* g_optionalGroupsUsed;
extern CopiedOrders g_copiedOrders;
// The SOP block of Orders > Copy SOP.
extern SopRecord g_copiedSop;

void ResetSop(SopRecord* sop);
void ClearCopiedOrders();

// ---- Byte images -----------------------------------------------------------------------------
// Encoders write a link as its stable key: `next` as 1 when another record follows, else 0; a
// unit as its `unitId`. Decoders return false on short input, set every pointer to null and
// hand the keys back when asked.

void EncodeOrderEntry(const OrderEntry& e, uint8_t out[ORDER_ENTRY_SIZE]);
bool DecodeOrderEntry(const uint8_t* data, size_t size, OrderEntry* e);
void EncodeSopRecord(const SopRecord& s, uint8_t out[SOP_RECORD_SIZE]);
bool DecodeSopRecord(const uint8_t* data, size_t size, SopRecord* s);
void EncodeCopiedOrders(const CopiedOrders& c, uint8_t out[COPIED_ORDERS_SIZE]);
bool DecodeCopiedOrders(const uint8_t* data, size_t size, CopiedOrders* c);

struct LinkKeys {
  uint32_t next;
  uint32_t a;  // first further link (the unit of a battery, a missile's firer, a group's routes)
  uint32_t b;  // second further link (a missile's target)
};

void EncodeArtilleryRecord(const ArtilleryRecord& r, uint8_t out[ARTILLERY_RECORD_SIZE]);
bool DecodeArtilleryRecord(const uint8_t* data, size_t size, ArtilleryRecord* r,
                           LinkKeys* keys = nullptr);
void EncodeAirSortieRecord(const AirSortieRecord& r, uint8_t out[AIR_SORTIE_RECORD_SIZE]);
bool DecodeAirSortieRecord(const uint8_t* data, size_t size, AirSortieRecord* r,
                           LinkKeys* keys = nullptr);
void EncodeTaskGroup(const TaskGroup& r, uint8_t out[TASK_GROUP_SIZE]);
bool DecodeTaskGroup(const uint8_t* data, size_t size, TaskGroup* r, LinkKeys* keys = nullptr);
void EncodeRouteListNode(const RouteListNode& r, uint8_t out[ROUTE_LIST_NODE_SIZE]);
bool DecodeRouteListNode(const uint8_t* data, size_t size, RouteListNode* r,
                         LinkKeys* keys = nullptr);
void EncodeRemovalRecord(const RemovalRecord& r, uint8_t out[REMOVAL_RECORD_SIZE]);
bool DecodeRemovalRecord(const uint8_t* data, size_t size, RemovalRecord* r,
                         LinkKeys* keys = nullptr);
void EncodeRestrictedArea(const RestrictedArea& r, uint8_t out[RESTRICTED_AREA_SIZE]);
bool DecodeRestrictedArea(const uint8_t* data, size_t size, RestrictedArea* r,
                          LinkKeys* keys = nullptr);
void EncodeOptionalGroupUse(const OptionalGroupUse& r, uint8_t out[OPTIONAL_GROUP_USE_SIZE]);
bool DecodeOptionalGroupUse(const uint8_t* data, size_t size, OptionalGroupUse* r,
                            LinkKeys* keys = nullptr);
void EncodeMissileInFlight(const MissileInFlight& r, uint8_t out[MISSILE_IN_FLIGHT_SIZE]);
bool DecodeMissileInFlight(const uint8_t* data, size_t size, MissileInFlight* r,
                           LinkKeys* keys = nullptr);
void EncodeTrpRecord(const TrpRecord& r, uint8_t out[TRP_RECORD_SIZE]);
bool DecodeTrpRecord(const uint8_t* data, size_t size, TrpRecord* r, LinkKeys* keys = nullptr);
void EncodeWreckMarker(const WreckMarker& r, uint8_t out[WRECK_MARKER_SIZE]);
bool DecodeWreckMarker(const uint8_t* data, size_t size, WreckMarker* r, LinkKeys* keys = nullptr);
void EncodeMinefieldRecord(const MinefieldRecord& r, uint8_t out[MINEFIELD_RECORD_SIZE]);
bool DecodeMinefieldRecord(const uint8_t* data, size_t size, MinefieldRecord* r,
                           LinkKeys* keys = nullptr);
void EncodeObstacleRecord(const ObstacleRecord& r, uint8_t out[OBSTACLE_RECORD_SIZE]);
bool DecodeObstacleRecord(const uint8_t* data, size_t size, ObstacleRecord* r,
                          LinkKeys* keys = nullptr);
void EncodeBridgeRecord(const BridgeRecord& r, uint8_t out[BRIDGE_RECORD_SIZE]);
bool DecodeBridgeRecord(const uint8_t* data, size_t size, BridgeRecord* r,
                        LinkKeys* keys = nullptr);
void EncodeEntrenchmentRecord(const EntrenchmentRecord& r, uint8_t out[ENTRENCHMENT_RECORD_SIZE]);
bool DecodeEntrenchmentRecord(const uint8_t* data, size_t size, EntrenchmentRecord* r,
                              LinkKeys* keys = nullptr);
void EncodeLandingZoneRecord(const LandingZoneRecord& r, uint8_t out[LANDING_ZONE_RECORD_SIZE]);
bool DecodeLandingZoneRecord(const uint8_t* data, size_t size, LandingZoneRecord* r,
                             LinkKeys* keys = nullptr);
void EncodeSmokeCloud(const SmokeCloud& r, uint8_t out[SMOKE_CLOUD_SIZE]);
bool DecodeSmokeCloud(const uint8_t* data, size_t size, SmokeCloud* r, LinkKeys* keys = nullptr);
void EncodeUnitTally(const UnitTally& r, uint8_t out[UNIT_TALLY_SIZE]);
bool DecodeUnitTally(const uint8_t* data, size_t size, UnitTally* r, LinkKeys* keys = nullptr);

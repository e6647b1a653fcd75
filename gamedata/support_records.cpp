/*
 * Holds the list heads of the support records and converts each record type to and from its fixed
 * byte layout. For each type a CodeFields template names the offset of every field once, and
 * EncodeRecord and DecodeRecord use it for both directions. Pointers cannot be stored, so links
 * travel as numeric keys: encoding derives them from the live pointers, and decoding hands them
 * back in a LinkKeys for the caller to relink. Records without links use the empty NoKeys instead.
 */
#include "gamedata/support_records.h"

#include "gamedata/record_codec.h"
#include "gamedata/units.h"

// Each head starts a singly linked list joined through next, and null means that the list is
// empty. The situation header derives its presence bytes and section flags from these heads.
MissileInFlight* g_missilesInFlight = nullptr;
TrpRecord* g_trps = nullptr;
WreckMarker* g_wrecks = nullptr;
MinefieldRecord* g_minefields = nullptr;
ObstacleRecord* g_obstacles = nullptr;
BridgeRecord* g_bridges = nullptr;
EntrenchmentRecord* g_entrenchments = nullptr;
LandingZoneRecord* g_landingZones = nullptr;
SmokeCloud* g_smokeClouds = nullptr;
UnitTally* g_unitTallies = nullptr;
RestrictedArea* g_restrictedAreas = nullptr;
OptionalGroupUse* g_optionalGroupsUsed = nullptr;
CopiedOrders g_copiedOrders = {};
SopRecord g_copiedSop = {};

// Clears both words and puts the same default distance in every slot, so a reset record is not all
// zero.
void ResetSop(SopRecord* sop) {
  sop->word0 = 0;
  sop->word1 = 0;
  for (int16_t& d : sop->reverseDistance) d = SOP_DEFAULT_REVERSE_M;
}

// Leaves g_copiedSop alone; the two copies are cleared independently.
void ClearCopiedOrders() {
  g_copiedOrders = CopiedOrders{};
}

namespace {

// Fills the key parameter of the codec templates for records that link to nothing.
struct NoKeys {};

}  // namespace

// These overloads sit outside the unnamed namespace, beside the record types, so that the codec
// templates can find them through their arguments.
template <class C>
void CodeFields(C& c, OrderEntry& e, NoKeys&) {
  c.I16(0, e.v);
  c.I16(2, e.h);
  c.I16(4, e.param);
  c.U8(6, e.kind);
  c.U8(7, e.mode);
}

template <class C>
void CodeFields(C& c, SopRecord& s, NoKeys&) {
  c.U16(0, s.word0);
  c.U16(2, s.word1);
  for (int i = 0; i < 4; ++i) c.I16(4 + 2 * i, s.reverseDistance[i]);
}

template <class C>
void CodeFields(C& c, CopiedOrders& o, NoKeys&) {
  // Each slot repeats the 8-byte layout of a single OrderEntry, so 21 slots take 168 bytes. A
  // change to one layout has to be made in the other too.
  for (int i = 0; i < 21; ++i) {
    OrderEntry& e = o.slots[i];
    c.I16(8 * i, e.v);
    c.I16(8 * i + 2, e.h);
    c.I16(8 * i + 4, e.param);
    c.U8(8 * i + 6, e.kind);
    c.U8(8 * i + 7, e.mode);
  }
}

// The next and unit pointers are not touched here; their keys go through k, at offsets 0 and 92.
// The same holds for the links of the other records below.
template <class C>
void CodeFields(C& c, ArtilleryRecord& r, LinkKeys& k) {
  c.U32(0, k.next);
  c.I32(4, r.id);
  // A rectangle takes 8 bytes and a point 4, which is why the next field is at 16 and the points
  // further down are 4 apart.
  CodeRect(c, 8, r.markerRect);
  c.I16(16, r.active);
  c.I16(18, r.weaponKey);
  c.I16(20, r.batteryNameIndex);
  c.I16(22, r.nameIndex);
  c.I16(24, r.planSlot);
  c.I16(26, r.number);
  c.I16(28, r.nextSalvoTime);
  // The 25 words fill bytes 30 to 79 and end exactly where the target begins.
  for (int i = 0; i < 25; ++i) c.I16(30 + 2 * i, r.weaponData[i]);
  CodePoint(c, 80, r.target);
  CodePoint(c, 84, r.firstTarget);
  CodePoint(c, 88, r.aimPoint);
  c.U32(92, k.a);
  c.I16(96, r.salvosFired);
  c.I16(98, r.adjustLevel);
  c.I16(100, r.adjusts);
  c.I16(102, r.missionCode);
  c.I16(104, r.heRounds);
  c.I16(106, r.icmRounds);
  c.I16(108, r.smokeRounds);
  c.I16(110, r.planLockUntil);
  c.I16(112, r.computerPlanned);
  c.I16(114, r.computerFired);
  c.I8(116, r.salvosLeft);
  c.U8(117, r.umpireMark);
  c.U8(118, r.force);
  c.U8(119, r.pin);
}

template <class C>
void CodeFields(C& c, AirSortieRecord& r, LinkKeys& k) {
  c.U32(0, k.next);
  // Reserved bytes are carried like any field, so a record that is read and written again keeps
  // them.
  c.Bytes(4, r.reserved4, 4);
  CodeRect(c, 8, r.markerRect);
  c.I16(16, r.active);
  c.I16(18, r.bombRadius);
  c.I16(20, r.personnelTable);
  c.I16(22, r.vehicleTable);
  CodePoint(c, 24, r.target);
  CodePoint(c, 28, r.firstTarget);
  CodePoint(c, 32, r.aim);
  c.I16(36, r.arrivalCopy);
  c.I16(38, r.number);
  c.I16(40, r.damagePoints);
  c.I16(42, r.aircraftType);
  c.I16(44, r.arrivalTime);
  c.I16(46, r.initialAlertState);
  c.I16(48, r.groundAlertMinutes);
  c.I16(50, r.airAlertMinutes);
  c.I16(52, r.restrictedAreaCode);
  c.I16(54, r.alertState);
  c.U8(56, r.force);
  c.U8(57, r.pin);
  c.U8(58, r.computerMark);
  c.Bytes(59, r.reserved59, 5);
}

// The next key is at offset 8 here, not at the start. The key at 20 stands for the first node of
// the group's route list.
template <class C>
void CodeFields(C& c, TaskGroup& r, LinkKeys& k) {
  CodeRect(c, 0, r.taskRect);
  c.U32(8, k.next);
  CodePoint(c, 12, r.taskPoint);
  CodePoint(c, 16, r.objective);
  c.U32(20, k.a);
  c.I16(24, r.groupKey);
  c.I16(26, r.routeCode);
  c.I16(28, r.groupType);
  c.I16(30, r.taskValue);
  c.Bytes(32, r.reserved32, 2);
  c.I16(34, r.taskValue1);
  c.I16(36, r.taskValue2);
  c.I16(38, r.taskValue3);
  c.I16(40, r.taskValue4);
  c.U16(42, r.flags);
  c.U16(44, r.flags2);
  // The name runs from 46 to 111 and ends the 112 bytes listed here.
  c.Bytes(46, r.name, 66);
}

template <class C>
void CodeFields(C& c, RouteListNode& r, LinkKeys& k) {
  c.U32(0, k.next);
  c.I32(4, r.routePlanId);
}

template <class C>
void CodeFields(C& c, RemovalRecord& r, LinkKeys& k) {
  c.U32(0, k.next);
  CodePoint(c, 4, r.position);
  CodeRect(c, 8, r.rect);
  c.I16(16, r.kind);
  c.I16(18, r.word18);
}

template <class C>
void CodeFields(C& c, RestrictedArea& r, LinkKeys& k) {
  c.U32(0, k.next);
  CodePoint(c, 4, r.centre);
  c.I16(8, r.radius);
  c.I16(10, r.value);
  c.U16(12, r.flags);
  c.U8(14, r.owner);
  c.U8(15, r.reserved15);
}

template <class C>
void CodeFields(C& c, OptionalGroupUse& r, LinkKeys& k) {
  c.U32(0, k.next);
  c.I16(4, r.force);
  c.I16(6, r.resourceId);
}

// Two unit links: k.a is the firer and k.b the target, in the order in which the codec line at the
// end passes them.
template <class C>
void CodeFields(C& c, MissileInFlight& r, LinkKeys& k) {
  c.U32(0, k.next);
  c.U32(4, k.a);
  c.U32(8, k.b);
  c.I16(12, r.weaponIndex);
  c.I16(14, r.force);
  c.I16(16, r.secondsToImpact);
  c.U8(18, r.pin);
  c.Bytes(19, r.reserved19, 5);
}

// The next key is at offset 4, behind a reserved word that is stored as plain data.
template <class C>
void CodeFields(C& c, TrpRecord& r, LinkKeys& k) {
  c.U32(0, r.reserved0);
  c.U32(4, k.next);
  CodePoint(c, 8, r.point);
  c.I16(12, r.accuracy);
  c.I16(14, r.word14);
  c.U8(16, r.offMap);
  c.U8(17, r.byte17);
  c.U8(18, r.pin);
  c.U8(19, r.force);
  c.Bytes(20, r.reserved20, 4);
}

template <class C>
void CodeFields(C& c, WreckMarker& r, LinkKeys& k) {
  c.U32(0, k.next);
  CodePoint(c, 4, r.point);
  c.I16(8, r.wreckKind);
  c.Bytes(10, r.reserved10, 6);
}

template <class C>
void CodeFields(C& c, MinefieldRecord& r, LinkKeys& k) {
  c.U32(0, k.next);
  CodePoint(c, 4, r.location);
  CodeRect(c, 8, r.markerRect);
  c.I16(16, r.kind);
  c.U16(18, r.knownMask);
  c.I16(20, r.selfDestructMinutes);
  c.I16(22, r.spottingDistance);
  // Each cell is two bytes and each column of 11 cells is 22, stored column by column. Cell [2][3]
  // is at 24 + 44 + 6 = 74, and the last byte, at 265, comes just before the owner at 266.
  for (int col = 0; col < 11; ++col) {
    for (int row = 0; row < 11; ++row) {
      c.U8(24 + 22 * col + 2 * row, r.cells[col][row][0]);
      c.U8(25 + 22 * col + 2 * row, r.cells[col][row][1]);
    }
  }
  c.U8(266, r.owner);
  c.U8(267, r.drawn);
  c.U8(268, r.active);
  c.U8(269, r.armingMinutes);
  c.U8(270, r.infantryEncounterPercent);
  c.U8(271, r.otherEncounterPercent);
}

template <class C>
void CodeFields(C& c, ObstacleRecord& r, LinkKeys& k) {
  c.U32(0, k.next);
  CodePoint(c, 4, r.location);
  CodeRect(c, 8, r.rect);
  c.U16(16, r.knownMask);
  c.U8(18, r.typeBits);
  c.U8(19, r.maxTroopWorkers);
  // The work amounts are floats, so they go through F32; the integer calls would lose their
  // fractions.
  c.F32(20, r.troopWorkNeeded);
  c.F32(24, r.troopWorkLeft);
  c.F32(28, r.vehicleWorkNeeded);
  c.F32(32, r.vehicleWorkLeft);
  c.U8(36, r.drawingKind);
  c.U8(37, r.owner);
  c.U8(38, r.crossingTracked);
  c.U8(39, r.crossingWheeled);
  c.U8(40, r.crossingInfantry);
  c.U8(41, r.drawn);
  c.U8(42, r.personsCanWork);
  c.U8(43, r.vehiclesCanWork);
  c.U8(44, r.lineChargeBreaches);
  c.U8(45, r.bridgeable);
  // Read as a signed byte, unlike its neighbours, so that negative states survive.
  c.I8(46, r.state);
  c.U8(47, r.maxVehicleWorkers);
  c.Bytes(48, r.reserved48, 16);
}

template <class C>
void CodeFields(C& c, BridgeRecord& r, LinkKeys& k) {
  c.U32(0, k.next);
  CodePoint(c, 4, r.point);
  CodeRect(c, 8, r.rect);
  c.I16(16, r.sprite);
  c.U16(18, r.knownMask);
  c.I32(20, r.capacity);
  c.U8(24, r.owner);
  c.U8(25, r.drawn);
  c.U8(26, r.laidByVehicle);
  c.Bytes(27, r.reserved27, 5);
}

template <class C>
void CodeFields(C& c, EntrenchmentRecord& r, LinkKeys& k) {
  c.U32(0, k.next);
  CodePoint(c, 4, r.point);
  CodeRect(c, 8, r.rect);
  c.I16(16, r.sprite);
  c.U16(18, r.knownMask);
  c.U8(20, r.owner);
  c.U8(21, r.drawn);
  c.U8(22, r.makerPin);
  c.U8(23, r.reserved23);
}

template <class C>
void CodeFields(C& c, LandingZoneRecord& r, LinkKeys& k) {
  c.U32(0, k.next);
  CodePoint(c, 4, r.point);
  CodeRect(c, 8, r.rect);
  c.U16(16, r.knownMask);
  c.U8(18, r.owner);
  c.Bytes(19, r.reserved19, 3);
  c.U8(22, r.drawn);
  c.U8(23, r.reserved23);
}

template <class C>
void CodeFields(C& c, SmokeCloud& r, LinkKeys& k) {
  c.U32(0, k.next);
  CodePoint(c, 4, r.point);
  CodeRect(c, 8, r.rect);
  c.I16(16, r.expiry);
  c.I16(18, r.word18);
  // MarkSmokeCells tests this value to decide whether the cloud also blocks thermal sights.
  c.I16(20, r.thermalOpaque);
  c.I16(22, r.dissipating);
}

template <class C>
void CodeFields(C& c, UnitTally& r, LinkKeys& k) {
  c.U32(0, k.next);
  c.I16(4, r.typeId);
  c.I16(6, r.elements);
  c.I16(8, r.elementsExited);
  c.I16(10, r.nameIndex);
  c.I16(12, r.force);
  c.I16(14, r.work);
}

void EncodeOrderEntry(const OrderEntry& e, uint8_t out[ORDER_ENTRY_SIZE]) {
  EncodeRecord(e, out, ORDER_ENTRY_SIZE, NoKeys{});
}
bool DecodeOrderEntry(const uint8_t* data, size_t size, OrderEntry* e) {
  // There are no links to hand back, so the key pointer is null.
  return DecodeRecord<OrderEntry, NoKeys>(data, size, ORDER_ENTRY_SIZE, e, nullptr);
}
void EncodeSopRecord(const SopRecord& s, uint8_t out[SOP_RECORD_SIZE]) {
  EncodeRecord(s, out, SOP_RECORD_SIZE, NoKeys{});
}
bool DecodeSopRecord(const uint8_t* data, size_t size, SopRecord* s) {
  return DecodeRecord<SopRecord, NoKeys>(data, size, SOP_RECORD_SIZE, s, nullptr);
}
void EncodeCopiedOrders(const CopiedOrders& c, uint8_t out[COPIED_ORDERS_SIZE]) {
  EncodeRecord(c, out, COPIED_ORDERS_SIZE, NoKeys{});
}
bool DecodeCopiedOrders(const uint8_t* data, size_t size, CopiedOrders* c) {
  return DecodeRecord<CopiedOrders, NoKeys>(data, size, COPIED_ORDERS_SIZE, c, nullptr);
}

// Defines the Encode and Decode pair for a linked record. keyA and keyB are pasted into the
// encoder as text, so they may use its parameter r. Type must have a next member. The decoder
// returns the keys without resolving them, since the records they refer to may not have been read
// yet.
#define KORVAN_SIMPLE_CODEC(Type, SIZE, keyA, keyB)                              \
  void Encode##Type(const Type& r, uint8_t out[SIZE]) {                          \
    EncodeRecord(r, out, SIZE, LinkKeys{NextKey(r.next), keyA, keyB});           \
  }                                                                              \
  bool Decode##Type(const uint8_t* data, size_t size, Type* r, LinkKeys* keys) { \
    return DecodeRecord<Type, LinkKeys>(data, size, SIZE, r, keys);              \
  }

// The key arguments must match the type's CodeFields: k.a is stored for artillery, task groups and
// missiles, and k.b for missiles alone. The other types pass 0 because their layouts have no place
// for these keys. A new record type needs its CodeFields above and a line here.
KORVAN_SIMPLE_CODEC(ArtilleryRecord, ARTILLERY_RECORD_SIZE, UnitKey(r.unit), 0)
KORVAN_SIMPLE_CODEC(AirSortieRecord, AIR_SORTIE_RECORD_SIZE, 0, 0)
KORVAN_SIMPLE_CODEC(TaskGroup, TASK_GROUP_SIZE, NextKey(r.routes), 0)
KORVAN_SIMPLE_CODEC(RouteListNode, ROUTE_LIST_NODE_SIZE, 0, 0)
KORVAN_SIMPLE_CODEC(RemovalRecord, REMOVAL_RECORD_SIZE, 0, 0)
KORVAN_SIMPLE_CODEC(RestrictedArea, RESTRICTED_AREA_SIZE, 0, 0)
KORVAN_SIMPLE_CODEC(OptionalGroupUse, OPTIONAL_GROUP_USE_SIZE, 0, 0)
KORVAN_SIMPLE_CODEC(MissileInFlight, MISSILE_IN_FLIGHT_SIZE, UnitKey(r.firer), UnitKey(r.target))
KORVAN_SIMPLE_CODEC(TrpRecord, TRP_RECORD_SIZE, 0, 0)
KORVAN_SIMPLE_CODEC(WreckMarker, WRECK_MARKER_SIZE, 0, 0)
KORVAN_SIMPLE_CODEC(MinefieldRecord, MINEFIELD_RECORD_SIZE, 0, 0)
KORVAN_SIMPLE_CODEC(ObstacleRecord, OBSTACLE_RECORD_SIZE, 0, 0)
KORVAN_SIMPLE_CODEC(BridgeRecord, BRIDGE_RECORD_SIZE, 0, 0)
KORVAN_SIMPLE_CODEC(EntrenchmentRecord, ENTRENCHMENT_RECORD_SIZE, 0, 0)
KORVAN_SIMPLE_CODEC(LandingZoneRecord, LANDING_ZONE_RECORD_SIZE, 0, 0)
KORVAN_SIMPLE_CODEC(SmokeCloud, SMOKE_CLOUD_SIZE, 0, 0)
KORVAN_SIMPLE_CODEC(UnitTally, UNIT_TALLY_SIZE, 0, 0)

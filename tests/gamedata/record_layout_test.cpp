// Byte layouts of the game records: every field at its offset and width, nothing else written,
// and every byte of each image accounted for by exactly one field.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "gamedata/le_bytes.h"
#include "gamedata/units.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The pattern for a one-byte field. It is not zero, so a field the encoder leaves out cannot be
// mistaken for one it wrote.
Bytes B8() {
  return {0x5A};
}
// 0x5A6B with its low byte first. The two bytes differ, so a swapped order shows up.
Bytes B16() {
  return {0x6B, 0x5A};
}
// 0x5A6B7C8D with its low byte first; four different bytes reveal a wrong order as well as a field
// written at half its width.
Bytes B32() {
  return {0x8D, 0x7C, 0x6B, 0x5A};
}
Bytes Cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
Bytes Rep(const Bytes& b, int n) {
  Bytes out;
  for (int i = 0; i < n; ++i) out = Cat(out, b);
  return out;
}
// Takes the bytes in the order the host keeps them, unlike the patterns above, which are spelled
// out low byte first on any host.
Bytes F64B(double d) {
  Bytes out(8);
  std::memcpy(out.data(), &d, 8);
  return out;
}
Bytes F32B(float f) {
  Bytes out(4);
  std::memcpy(out.data(), &f, 4);
  return out;
}
// v comes before h in the image. The bytes must agree with the values SetPoint stores: 0x5A6B,
// then 0x3C4D.
Bytes PointB() {
  return {0x6B, 0x5A, 0x4D, 0x3C};
}
// Top, left, bottom, right, matching SetRect. All eight bytes differ, so two exchanged sides are
// noticed.
Bytes RectB() {
  return {0x22, 0x11, 0x44, 0x33, 0x66, 0x55, 0x08, 0x77};
}
void SetPoint(PackedPoint& p) {
  p.v = 0x5A6B;
  p.h = 0x3C4D;
}
void SetRect(ShortRect& r) {
  r.top = 0x1122;
  r.left = 0x3344;
  r.bottom = 0x5566;
  r.right = 0x7708;
}

// The target for every field that points to a unit. Such links are written as the unit's id, so
// this id carries the 32-bit test pattern and UNITF can expect B32(). It lives at namespace scope
// so that setters without captures can take its address and the pointer stays valid until the
// record is encoded.
UnitRecord g_linkUnit = [] {
  UnitRecord u{};
  u.unitId = 0x5A6B7C8D;
  return u;
}();

// One field under test: where its bytes start in the image, what they must be, and how to give the
// field the matching value.
template <class R>
struct Row {
  size_t offset;
  Bytes bytes;
  // A std::function, because the rows built in loops use lambdas that capture their index.
  std::function<void(R&)> set;
};

// These macros name the record type R without taking it as an argument, so each block using them
// must declare `using R` first. The field may be a nested one, such as sop.word0.
#define U8F(off, f)                     \
  Row<R> {                              \
    off, B8(), [](R& r) { r.f = 0x5A; } \
  }
// 0x5A6B is below 0x8000, so it fits signed and unsigned 16-bit fields alike; the 32-bit pattern
// is likewise below the sign bit.
#define I16F(off, f)                       \
  Row<R> {                                 \
    off, B16(), [](R& r) { r.f = 0x5A6B; } \
  }
#define I32F(off, f)                           \
  Row<R> {                                     \
    off, B32(), [](R& r) { r.f = 0x5A6B7C8D; } \
  }
// 1234.5 is held exactly in binary, as is 12.25 in the float version, so the expected bytes depend
// on no rounding.
#define F64F(off, f)                              \
  Row<R> {                                        \
    off, F64B(1234.5), [](R& r) { r.f = 1234.5; } \
  }
#define F32F(off, f)                              \
  Row<R> {                                        \
    off, F32B(12.25f), [](R& r) { r.f = 12.25f; } \
  }
#define PTF(off, f)                            \
  Row<R> {                                     \
    off, PointB(), [](R& r) { SetPoint(r.f); } \
  }
#define RECTF(off, f)                        \
  Row<R> {                                   \
    off, RectB(), [](R& r) { SetRect(r.f); } \
  }
// Here n counts bytes and also drives the memset, so it must not exceed the size of the member; a
// larger value would write into the fields that follow it.
#define ARR8(off, f, n)                                         \
  Row<R> {                                                      \
    off, Rep(B8(), n), [](R& r) { std::memset(&r.f, 0x5A, n); } \
  }
// The loop fills the whole member whatever n says, and n only sets how many words are expected. A
// wrong count therefore shows up as a mismatch.
#define ARR16(off, f, n)              \
  Row<R> {                            \
    off, Rep(B16(), n), [](R& r) {    \
      for (auto& x : r.f) x = 0x5A6B; \
    }                                 \
  }
// A link to the next record is written as a presence mark, 1 for any pointer that is not null, and
// not as an address or id. The record points to itself simply to have such a pointer at hand.
#define NEXTF(off)                               \
  Row<R> {                                       \
    off, {1, 0, 0, 0}, [](R& r) { r.next = &r; } \
  }
// Unlike NEXTF, this expects the id of the unit pointed to, so a link to a unit can be found again
// after loading.
#define UNITF(off, f)                           \
  Row<R> {                                      \
    off, B32(), [](R& r) { r.f = &g_linkUnit; } \
  }

// Sets one field at a time in a record that is otherwise zero, encodes it and compares the whole
// image, so a field written at the wrong place or width fails even when its own bytes look right.
// The rows together must also cover each byte of the record exactly once.
template <class R>
void CheckLayout(const std::vector<Row<R>>& rows, size_t size,
                 const std::function<void(const R&, uint8_t*)>& encode) {
  // Counts the rows that claim each byte. A gap in the table leaves a 0 and two overlapping rows
  // give a 2; both fail in the last loop.
  std::vector<int> cover(size, 0);
  for (const Row<R>& row : rows) {
    SCOPED_TRACE(testing::Message() << "field at offset " << row.offset);
    // Must come before the counting, which would otherwise index past the end of `cover`. A
    // failure here leaves only this function, and the calling test goes on with its next block.
    ASSERT_LE(row.offset + row.bytes.size(), size);
    for (size_t i = 0; i < row.bytes.size(); ++i) ++cover[row.offset + i];
    R record{};
    row.set(record);
    // The image starts as 0xEE, not zero, so the encoder has to write every byte itself, reserved
    // and empty ones included. A byte it skips keeps 0xEE and fails against the expected 0.
    Bytes image(size, 0xEE);
    encode(record, image.data());
    Bytes expected(size, 0);
    std::copy(row.bytes.begin(), row.bytes.end(), expected.begin() + row.offset);
    EXPECT_EQ(image, expected);
  }
  for (size_t i = 0; i < size; ++i) EXPECT_EQ(cover[i], 1) << "byte " << i;
}

TEST(RecordLayout, OrderEntrySopAndCopiedOrders) {
  {
    using R = OrderEntry;
    CheckLayout<R>({I16F(0, v), I16F(2, h), I16F(4, param), U8F(6, kind), U8F(7, mode)},
                   ORDER_ENTRY_SIZE, [](const R& r, uint8_t* o) { EncodeOrderEntry(r, o); });
  }
  {
    using R = SopRecord;
    CheckLayout<R>({I16F(0, word0), I16F(2, word1), ARR16(4, reverseDistance, 4)}, SOP_RECORD_SIZE,
                   [](const R& r, uint8_t* o) { EncodeSopRecord(r, o); });
  }
  {
    using R = CopiedOrders;
    // The rows are written out because the macros capture nothing, while these setters need the
    // slot number. It is captured by value, since they run only after the loop has finished.
    std::vector<Row<R>> rows;
    // Each slot has the 8-byte shape of an order entry: three words, then kind and mode. Slot 20
    // starts at 160, so 21 slots fill 168 bytes.
    for (int i = 0; i < 21; ++i) {
      rows.push_back({size_t(8 * i), B16(), [i](R& r) { r.slots[i].v = 0x5A6B; }});
      rows.push_back({size_t(8 * i + 2), B16(), [i](R& r) { r.slots[i].h = 0x5A6B; }});
      rows.push_back({size_t(8 * i + 4), B16(), [i](R& r) { r.slots[i].param = 0x5A6B; }});
      rows.push_back({size_t(8 * i + 6), B8(), [i](R& r) { r.slots[i].kind = 0x5A; }});
      rows.push_back({size_t(8 * i + 7), B8(), [i](R& r) { r.slots[i].mode = 0x5A; }});
    }
    CheckLayout<R>(rows, COPIED_ORDERS_SIZE,
                   [](const R& r, uint8_t* o) { EncodeCopiedOrders(r, o); });
  }
}

// The list heads, from 8 to 20 and from 28 to 44, are written as presence marks. Even `units`
// gives 1 and not the unit's id, although it points to g_linkUnit. The casts produce pointers of
// the right type to an unrelated object, which works only while the encoder tests them for null
// and does not follow them.
TEST(RecordLayout, ForceRecord) {
  using R = ForceRecord;
  std::vector<Row<R>> rows = {
      I32F(0, reserved0),
      I32F(4, reserved4),
      Row<R>{8, {1, 0, 0, 0}, [](R& r) { r.units = &g_linkUnit; }},
      Row<R>{12, {1, 0, 0, 0}, [](R& r) { r.artillery = reinterpret_cast<ArtilleryRecord*>(&r); }},
      Row<R>{16, {1, 0, 0, 0}, [](R& r) { r.airSorties = reinterpret_cast<AirSortieRecord*>(&r); }},
      Row<R>{20,
             {1, 0, 0, 0},
             [](R& r) { r.knownMinefieldRegion = reinterpret_cast<pf::Region*>(&r); }},
      F32F(24, reserved24),
      Row<R>{28, {1, 0, 0, 0}, [](R& r) { r.receivedUnits = &g_linkUnit; }},
      Row<R>{32,
             {1, 0, 0, 0},
             [](R& r) { r.receivedArtillery = reinterpret_cast<ArtilleryRecord*>(&r); }},
      Row<R>{36,
             {1, 0, 0, 0},
             [](R& r) { r.receivedAirSorties = reinterpret_cast<AirSortieRecord*>(&r); }},
      Row<R>{40, {1, 0, 0, 0}, [](R& r) { r.groups = reinterpret_cast<TaskGroup*>(&r); }},
      Row<R>{44, {1, 0, 0, 0}, [](R& r) { r.removals = reinterpret_cast<RemovalRecord*>(&r); }},
      F64F(48, supplyLevel),
      I32F(56, enemyLossValue),
      I32F(60, lossValue),
      I16F(64, randomSortieChanceB),
      I16F(66, unitsRemoved),
      I32F(68, exitedValue),
      I16F(72, unitCounter),
      I16F(74, artilleryCounter),
      I32F(76, forceValue),
      RECTF(80, setupRect),
      RECTF(88, symbolColourCell),
      RECTF(96, symbolMaskCell),
      I16F(104, missionType),
      I16F(106, exitSide),
      I16F(108, exitPercent),
      I16F(110, exitSideRule),
      I16F(112, objectiveMinutesNeeded),
      I16F(114, objectiveMinutes),
      I16F(116, randomSortieChanceA),
      I16F(118, resupplyChance),
      ARR8(120, password, 16),
      ARR8(136, name, 16),
      I16F(152, deploymentAreaCount),
      ARR8(154, reserved154, 12),
      I16F(286, defaultRoeMask),
      U8F(288, reserved288),
      ARR8(289, reserved289, 7)};
  // Ten areas of two points, 8 bytes each, run from 166 to 245, directly before the mission goals.
  // Points are stored v first, so bottomRight begins 4 bytes after topLeft.
  for (int i = 0; i < 10; ++i) {
    rows.push_back(
        {size_t(166 + 8 * i), PointB(), [i](R& r) { SetPoint(r.deploymentAreas[i].topLeft); }});
    rows.push_back(
        {size_t(170 + 8 * i), PointB(), [i](R& r) { SetPoint(r.deploymentAreas[i].bottomRight); }});
  }
  // Five goals of 8 bytes from 246 end at 285, and defaultRoeMask follows at 286. Each goal is a
  // polygon id, two single bytes and 4 reserved bytes, which are carried over and not zeroed.
  for (int i = 0; i < 5; ++i) {
    rows.push_back(
        {size_t(246 + 8 * i), B16(), [i](R& r) { r.missionGoals[i].polygonId = 0x5A6B; }});
    rows.push_back({size_t(248 + 8 * i), B8(), [i](R& r) { r.missionGoals[i].code = 0x5A; }});
    rows.push_back({size_t(249 + 8 * i), B8(), [i](R& r) { r.missionGoals[i].achieved = 0x5A; }});
    rows.push_back({size_t(250 + 8 * i), Rep(B8(), 4),
                    [i](R& r) { std::memset(r.missionGoals[i].reserved, 0x5A, 4); }});
  }
  CheckLayout<R>(rows, FORCE_RECORD_SIZE, [](const R& r, uint8_t* o) { EncodeForceRecord(r, o); });
}

TEST(RecordLayout, UnitRecord) {
  using R = UnitRecord;
  // Only single fields and simple arrays are listed here. The ranges 40 to 75, 200 to 367 and 608
  // to 727 are left open for the three loops further down, and the coverage check fails if either
  // side is changed alone.
  std::vector<Row<R>> rows = {NEXTF(0),
                              I16F(4, typeId),
                              I16F(6, state),
                              I16F(8, typeIndex),
                              I16F(10, roeMask),
                              U8F(12, force),
                              U8F(13, pin),
                              U8F(14, originPin),
                              U8F(15, sizeMarkCode),
                              U8F(16, elements),
                              U8F(17, symbolFacingVariant),
                              U8F(18, facing),
                              U8F(19, thermalSight),
                              U8F(20, taskCode),
                              U8F(21, savedTaskCode),
                              U8F(22, smokeCharges),
                              U8F(23, itemArmed),
                              I16F(24, itemValue),
                              I16F(26, itemKnownMask),
                              PTF(28, nextStepPoint),
                              PTF(32, position),
                              PTF(36, firingPosition),
                              PTF(76, dfTrpPoint),
                              F64F(80, maxEngagementRange),
                              F64F(88, weaponEngagementRange),
                              F64F(96, engagementRange),
                              F64F(104, sortDistance),
                              I16F(112, firingSignatureTimer),
                              I16F(114, spottedByMask),
                              I16F(116, spottedByMask2),
                              ARR16(118, weaponSlots, 5),
                              Row<R>{128, Rep(B32(), 5),
                                     [](R& r) {
                                       // Five 32-bit counts from 128 to 147. No macro covers
                                       // 32-bit arrays, so the row is written by hand.
                                       for (auto& a : r.ammunition) a = 0x5A6B7C8D;
                                     }},
                              I32F(148, dfTrpRadius),
                              I16F(152, pinnedTimer),
                              I16F(154, mark1),
                              I16F(156, mark2),
                              I16F(158, smokeCooldown),
                              I16F(160, guidingTimer),
                              I16F(162, sightElevation),
                              I16F(164, posture),
                              I16F(166, nameIndex),
                              I16F(168, attachmentTypeId),
                              I16F(170, reserved170),
                              PTF(172, workSite),
                              I16F(176, flags1),
                              I16F(178, flags2),
                              I16F(180, flags3),
                              I16F(182, flags4),
                              I16F(184, sop.word0),
                              I16F(186, sop.word1),
                              ARR16(188, sop.reverseDistance, 4),
                              Row<R>{196,
                                     {0x6B, 0x5A, 0, 0},
                                     [](R& r) {
                                       // The group is stored by its 16-bit key in a 4-byte word,
                                       // so 0x5A6B appears as 6B 5A 00 00. The object is static
                                       // because the encoder follows the pointer after this setter
                                       // has returned.
                                       static TaskGroup group{};
                                       group.groupKey = 0x5A6B;
                                       r.group = &group;
                                     }},
                              I16F(368, classFlags),
                              I16F(370, classFlags2),
                              U8F(372, personnelPerElement),
                              U8F(373, orderCount),
                              U8F(374, pendingLosses),
                              U8F(375, altitude),
                              Row<R>{376, Rep(B16(), 75),
                                     [](R& r) {
                                       // The array has two dimensions but lies in the image as one
                                       // run of 75 words, 376 to 525. Since every element gets the
                                       // same value, this row fixes the extent of the block and
                                       // not the order of its dimensions.
                                       for (auto& s : r.reloadReadyAt)
                                         for (auto& e : s) e = 0x5A6B;
                                     }},
                              I16F(526, carryState),
                              I32F(528, unitId),
                              UNITF(532, target),
                              UNITF(536, priorityTarget),
                              I16F(540, priorityTargetType),
                              I16F(542, inboundMissiles),
                              UNITF(544, carrier),
                              UNITF(548, tower),
                              I32F(552, visibleRange),
                              I32F(556, thermalVisibleRange),
                              F64F(560, nextActionTime),
                              RECTF(568, symbolRect),
                              RECTF(576, symbolSourceCell),
                              RECTF(584, frameRect),
                              RECTF(592, sizeMarkRect),
                              RECTF(600, sizeMarkCell),
                              I16F(728, capacity),
                              I16F(730, load),
                              I16F(732, personnel),
                              I16F(734, reserved734),
                              I16F(736, reserved736),
                              I16F(738, routePlanId),
                              I16F(740, formationOffsetV),
                              I16F(742, formationOffsetH),
                              Row<R>{744, B32(),
                                     [](R& r) {
                                       // Stored by the battery's id, as unit links are by theirs.
                                       // It is static for the same reason as the group above: it
                                       // is read only when the record is encoded.
                                       static ArtilleryRecord battery{};
                                       battery.id = 0x5A6B7C8D;
                                       r.artilleryRecord = &battery;
                                     }},
                              U8F(748, timerHour),
                              U8F(749, timerMinute),
                              U8F(750, magazineFitted),
                              U8F(751, suppression),
                              ARR16(752, magazineReloadAt, 15),
                              ARR8(782, reserved782, 2),
                              ARR8(784, magazineSize, 15),
                              U8F(799, reserved799),
                              ARR8(800, magazineShots, 15),
                              U8F(815, reserved815),
                              ARR8(816, itemName, 16)};
  // One point per force slot, 4 bytes each from 40. The next listed field is at 76, so the
  // coverage check holds only with 36 / 4 = 9 slots.
  for (int f = 0; f < FORCE_SLOTS; ++f) {
    rows.push_back({size_t(40 + 4 * f), PointB(), [f](R& r) { SetPoint(r.lastSeenAt[f]); }});
  }
  // The bound is inclusive because the array has one entry more than MAX_ORDERS. The space from
  // 200 up to classFlags at 368 is 168 bytes, or 21 entries of 8.
  for (int i = 0; i <= MAX_ORDERS; ++i) {
    rows.push_back({size_t(200 + 8 * i), B16(), [i](R& r) { r.orders[i].v = 0x5A6B; }});
    rows.push_back({size_t(202 + 8 * i), B16(), [i](R& r) { r.orders[i].h = 0x5A6B; }});
    rows.push_back({size_t(204 + 8 * i), B16(), [i](R& r) { r.orders[i].param = 0x5A6B; }});
    rows.push_back({size_t(206 + 8 * i), B8(), [i](R& r) { r.orders[i].kind = 0x5A; }});
    rows.push_back({size_t(207 + 8 * i), B8(), [i](R& r) { r.orders[i].mode = 0x5A; }});
  }
  // One 8-byte rectangle per element from 608 up to `capacity` at 728: 120 bytes, so 15 elements,
  // the same number as in the magazine arrays below it in the image.
  for (int e = 0; e < MAX_ELEMENTS; ++e) {
    rows.push_back({size_t(608 + 8 * e), RectB(), [e](R& r) { SetRect(r.cargoPlacement[e]); }});
  }
  CheckLayout<R>(rows, UNIT_RECORD_SIZE, [](const R& r, uint8_t* o) { EncodeUnitRecord(r, o); });
}

TEST(RecordLayout, ArtilleryAndAirSortie) {
  {
    using R = ArtilleryRecord;
    // The weapon data is a block of 25 words, 30 to 79, and must end exactly where `target` starts
    // at 80. The battery's unit at 92 is stored by id, while the link to the next battery is only
    // a presence mark.
    CheckLayout<R>({NEXTF(0),
                    I32F(4, id),
                    RECTF(8, markerRect),
                    I16F(16, active),
                    I16F(18, weaponKey),
                    I16F(20, batteryNameIndex),
                    I16F(22, nameIndex),
                    I16F(24, planSlot),
                    I16F(26, number),
                    I16F(28, nextSalvoTime),
                    ARR16(30, weaponData, 25),
                    PTF(80, target),
                    PTF(84, firstTarget),
                    PTF(88, aimPoint),
                    UNITF(92, unit),
                    I16F(96, salvosFired),
                    I16F(98, adjustLevel),
                    I16F(100, adjusts),
                    I16F(102, missionCode),
                    I16F(104, heRounds),
                    I16F(106, icmRounds),
                    I16F(108, smokeRounds),
                    I16F(110, planLockUntil),
                    I16F(112, computerPlanned),
                    I16F(114, computerFired),
                    U8F(116, salvosLeft),
                    U8F(117, umpireMark),
                    U8F(118, force),
                    U8F(119, pin)},
                   ARTILLERY_RECORD_SIZE,
                   [](const R& r, uint8_t* o) { EncodeArtilleryRecord(r, o); });
  }
  {
    using R = AirSortieRecord;
    // Reserved bytes have rows of their own here and in the other tables. That fills the coverage
    // count and also requires the encoder to write them from the record, so values loaded from a
    // file are not lost when it is saved again.
    CheckLayout<R>({NEXTF(0),
                    ARR8(4, reserved4, 4),
                    RECTF(8, markerRect),
                    I16F(16, active),
                    I16F(18, bombRadius),
                    I16F(20, personnelTable),
                    I16F(22, vehicleTable),
                    PTF(24, target),
                    PTF(28, firstTarget),
                    PTF(32, aim),
                    I16F(36, arrivalCopy),
                    I16F(38, number),
                    I16F(40, damagePoints),
                    I16F(42, aircraftType),
                    I16F(44, arrivalTime),
                    I16F(46, initialAlertState),
                    I16F(48, groundAlertMinutes),
                    I16F(50, airAlertMinutes),
                    I16F(52, restrictedAreaCode),
                    I16F(54, alertState),
                    U8F(56, force),
                    U8F(57, pin),
                    U8F(58, computerMark),
                    ARR8(59, reserved59, 5)},
                   AIR_SORTIE_RECORD_SIZE,
                   [](const R& r, uint8_t* o) { EncodeAirSortieRecord(r, o); });
  }
}

TEST(RecordLayout, TaskGroupRoutesAndRemovals) {
  {
    using R = TaskGroup;
    // The link word is at 8, after the rectangle, and not at the start as in most other records,
    // so code that walks raw images cannot assume offset 0. The name takes the last 66 bytes, from
    // 46 to 111.
    CheckLayout<R>(
        {RECTF(0, taskRect), NEXTF(8), PTF(12, taskPoint), PTF(16, objective),
         Row<R>{20, {1, 0, 0, 0}, [](R& r) { r.routes = reinterpret_cast<RouteListNode*>(&r); }},
         I16F(24, groupKey), I16F(26, routeCode), I16F(28, groupType), I16F(30, taskValue),
         ARR8(32, reserved32, 2), I16F(34, taskValue1), I16F(36, taskValue2), I16F(38, taskValue3),
         I16F(40, taskValue4), I16F(42, flags), I16F(44, flags2), ARR8(46, name, 66)},
        TASK_GROUP_SIZE, [](const R& r, uint8_t* o) { EncodeTaskGroup(r, o); });
  }
  {
    using R = RouteListNode;
    // The plan id fills a 32-bit word here, while the unit record keeps its routePlanId in 16 bits
    // at 738.
    CheckLayout<R>({NEXTF(0), I32F(4, routePlanId)}, ROUTE_LIST_NODE_SIZE,
                   [](const R& r, uint8_t* o) { EncodeRouteListNode(r, o); });
  }
  {
    using R = RemovalRecord;
    CheckLayout<R>({NEXTF(0), PTF(4, position), RECTF(8, rect), I16F(16, kind), I16F(18, word18)},
                   REMOVAL_RECORD_SIZE, [](const R& r, uint8_t* o) { EncodeRemovalRecord(r, o); });
  }
}

TEST(RecordLayout, GlobalListRecords) {
  {
    using R = RestrictedArea;
    CheckLayout<R>({NEXTF(0), PTF(4, centre), I16F(8, radius), I16F(10, value), I16F(12, flags),
                    U8F(14, owner), U8F(15, reserved15)},
                   RESTRICTED_AREA_SIZE,
                   [](const R& r, uint8_t* o) { EncodeRestrictedArea(r, o); });
  }
  {
    using R = OptionalGroupUse;
    CheckLayout<R>({NEXTF(0), I16F(4, force), I16F(6, resourceId)}, OPTIONAL_GROUP_USE_SIZE,
                   [](const R& r, uint8_t* o) { EncodeOptionalGroupUse(r, o); });
  }
  {
    using R = MissileInFlight;
    // Firer and target are both stored as unit ids, so the units have to be known before these
    // links can be turned back into pointers.
    CheckLayout<R>(
        {NEXTF(0), UNITF(4, firer), UNITF(8, target), I16F(12, weaponIndex), I16F(14, force),
         I16F(16, secondsToImpact), U8F(18, pin), ARR8(19, reserved19, 5)},
        MISSILE_IN_FLIGHT_SIZE, [](const R& r, uint8_t* o) { EncodeMissileInFlight(r, o); });
  }
  {
    using R = TrpRecord;
    // Another record whose link does not come first: a reserved word occupies 0 to 3 and the link
    // follows at 4.
    CheckLayout<R>(
        {I32F(0, reserved0), NEXTF(4), PTF(8, point), I16F(12, accuracy), I16F(14, word14),
         U8F(16, offMap), U8F(17, byte17), U8F(18, pin), U8F(19, force), ARR8(20, reserved20, 4)},
        TRP_RECORD_SIZE, [](const R& r, uint8_t* o) { EncodeTrpRecord(r, o); });
  }
  {
    using R = WreckMarker;
    CheckLayout<R>({NEXTF(0), PTF(4, point), I16F(8, wreckKind), ARR8(10, reserved10, 6)},
                   WRECK_MARKER_SIZE, [](const R& r, uint8_t* o) { EncodeWreckMarker(r, o); });
  }
  {
    using R = MinefieldRecord;
    // The fixed fields stop at 23 and resume at 266; the loop below supplies the cell bytes that
    // lie between them.
    std::vector<Row<R>> rows = {NEXTF(0),
                                PTF(4, location),
                                RECTF(8, markerRect),
                                I16F(16, kind),
                                I16F(18, knownMask),
                                I16F(20, selfDestructMinutes),
                                I16F(22, spottingDistance),
                                U8F(266, owner),
                                U8F(267, drawn),
                                U8F(268, active),
                                U8F(269, armingMinutes),
                                U8F(270, infantryEncounterPercent),
                                U8F(271, otherEncounterPercent)};
    // The grid is 11 by 11 cells of 2 bytes, 242 bytes from 24 to 265. The first index moves by 22
    // and the second by 2, so cells[3][5] is at 24 + 66 + 10 = 100 and 101; exchanging the indices
    // would put it elsewhere.
    for (int c = 0; c < 11; ++c) {
      for (int r = 0; r < 11; ++r) {
        // The setter's parameter is called m because r is already the captured second index.
        rows.push_back(
            {size_t(24 + 22 * c + 2 * r), B8(), [c, r](R& m) { m.cells[c][r][0] = 0x5A; }});
        rows.push_back(
            {size_t(25 + 22 * c + 2 * r), B8(), [c, r](R& m) { m.cells[c][r][1] = 0x5A; }});
      }
    }
    CheckLayout<R>(rows, MINEFIELD_RECORD_SIZE,
                   [](const R& r, uint8_t* o) { EncodeMinefieldRecord(r, o); });
  }
  {
    using R = ObstacleRecord;
    // The four work amounts are 32-bit floats from 20 to 35, unlike the distances and ranges of a
    // unit, which are doubles. Everything from 36 to 47 is a single byte.
    CheckLayout<R>({NEXTF(0),
                    PTF(4, location),
                    RECTF(8, rect),
                    I16F(16, knownMask),
                    U8F(18, typeBits),
                    U8F(19, maxTroopWorkers),
                    F32F(20, troopWorkNeeded),
                    F32F(24, troopWorkLeft),
                    F32F(28, vehicleWorkNeeded),
                    F32F(32, vehicleWorkLeft),
                    U8F(36, drawingKind),
                    U8F(37, owner),
                    U8F(38, crossingTracked),
                    U8F(39, crossingWheeled),
                    U8F(40, crossingInfantry),
                    U8F(41, drawn),
                    U8F(42, personsCanWork),
                    U8F(43, vehiclesCanWork),
                    U8F(44, lineChargeBreaches),
                    U8F(45, bridgeable),
                    U8F(46, state),
                    U8F(47, maxVehicleWorkers),
                    ARR8(48, reserved48, 16)},
                   OBSTACLE_RECORD_SIZE,
                   [](const R& r, uint8_t* o) { EncodeObstacleRecord(r, o); });
  }
  {
    using R = BridgeRecord;
    // The capacity is a full 32-bit value, where the unit record has a 16-bit field of the same
    // name. Single-byte marks follow it and reserved bytes fill the record to 32.
    CheckLayout<R>({NEXTF(0), PTF(4, point), RECTF(8, rect), I16F(16, sprite), I16F(18, knownMask),
                    I32F(20, capacity), U8F(24, owner), U8F(25, drawn), U8F(26, laidByVehicle),
                    ARR8(27, reserved27, 5)},
                   BRIDGE_RECORD_SIZE, [](const R& r, uint8_t* o) { EncodeBridgeRecord(r, o); });
  }
  {
    using R = EntrenchmentRecord;
    CheckLayout<R>({NEXTF(0), PTF(4, point), RECTF(8, rect), I16F(16, sprite), I16F(18, knownMask),
                    U8F(20, owner), U8F(21, drawn), U8F(22, makerPin), U8F(23, reserved23)},
                   ENTRENCHMENT_RECORD_SIZE,
                   [](const R& r, uint8_t* o) { EncodeEntrenchmentRecord(r, o); });
  }
  {
    using R = LandingZoneRecord;
    // The reserved bytes are split: three lie before `drawn` and one after it. Treating them as a
    // single block would move `drawn` away from offset 22.
    CheckLayout<R>({NEXTF(0), PTF(4, point), RECTF(8, rect), I16F(16, knownMask), U8F(18, owner),
                    ARR8(19, reserved19, 3), U8F(22, drawn), U8F(23, reserved23)},
                   LANDING_ZONE_RECORD_SIZE,
                   [](const R& r, uint8_t* o) { EncodeLandingZoneRecord(r, o); });
  }
  {
    using R = SmokeCloud;
    CheckLayout<R>({NEXTF(0), PTF(4, point), RECTF(8, rect), I16F(16, expiry), I16F(18, word18),
                    I16F(20, thermalOpaque), I16F(22, dissipating)},
                   SMOKE_CLOUD_SIZE, [](const R& r, uint8_t* o) { EncodeSmokeCloud(r, o); });
  }
  {
    using R = UnitTally;
    // There are no reserved bytes here: the link and six words fill all 16.
    CheckLayout<R>({NEXTF(0), I16F(4, typeId), I16F(6, elements), I16F(8, elementsExited),
                    I16F(10, nameIndex), I16F(12, force), I16F(14, work)},
                   UNIT_TALLY_SIZE, [](const R& r, uint8_t* o) { EncodeUnitTally(r, o); });
  }
}

// A decoded image gives the same bytes again; links come back as keys, pointers stay null.
TEST(RecordCodec, UnitRoundTripKeepsEveryByteAndHandsBackKeys) {
  Bytes image(UNIT_RECORD_SIZE);
  // Since 7 is odd, any 256 bytes in a row are all different, so a field read from a nearby wrong
  // offset gets a different value. The floating-point fields receive arbitrary bit patterns this
  // way and must come back bit for bit.
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 7 + 3);
  UnitRecord unit{};
  UnitLinkKeys keys{};
  ASSERT_TRUE(DecodeUnitRecord(image.data(), image.size(), &unit, &keys));
  // The image holds a nonzero word for the target, yet the pointer stays null. The decoder only
  // reports the raw word in `keys`; connecting the units is a later step for the caller.
  EXPECT_EQ(unit.target, nullptr);
  EXPECT_EQ(unit.next, nullptr);
  EXPECT_EQ(keys.target, GetU32(image.data() + 532));
  EXPECT_EQ(keys.artilleryRecord, GetU32(image.data() + 744));
  Bytes again(UNIT_RECORD_SIZE);
  EncodeUnitRecord(unit, again.data());
  // Only the link words differ: they are written from the (now null) pointers.
  for (size_t at : {0, 196, 532, 536, 544, 548, 744}) {
    // Copies the link words from the input so that the comparison covers everything else: next,
    // group, target, priorityTarget, carrier, tower and artilleryRecord. A link added to the
    // record must also be added to this list of offsets.
    for (int i = 0; i < 4; ++i) again[at + i] = image[at + i];
  }
  EXPECT_EQ(again, image);
}

TEST(RecordCodec, ShortInputIsRefusedAndChangesNothing) {
  // One byte short and filled with 0x11, so a decoder that stored fields before checking the
  // length would leave 0x1111 in typeId instead of 1234.
  Bytes image(UNIT_RECORD_SIZE - 1, 0x11);
  UnitRecord unit{};
  unit.typeId = 1234;
  EXPECT_FALSE(DecodeUnitRecord(image.data(), image.size(), &unit));
  EXPECT_EQ(unit.typeId, 1234);
  ForceRecord force{};
  // The buffer is longer than a force record, so only the length argument makes this input short.
  // The decoder has to go by that number.
  EXPECT_FALSE(DecodeForceRecord(image.data(), FORCE_RECORD_SIZE - 1, &force));
  ArtilleryRecord battery{};
  EXPECT_FALSE(DecodeArtilleryRecord(image.data(), ARTILLERY_RECORD_SIZE - 1, &battery));
  // A length of 8 is enough for an order entry, so the refusal here must come from the null
  // pointers.
  EXPECT_FALSE(DecodeOrderEntry(nullptr, 8, nullptr));
}

TEST(RecordCodec, ForceRecordRoundTripsAllBytes) {
  Bytes image(FORCE_RECORD_SIZE);
  // Another odd multiplier, with the same effect as in the unit test: neighbouring bytes differ,
  // and a shifted field is noticed.
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 13 + 1);
  // List heads are written as presence marks; everything else round-trips exactly.
  ForceRecord force{};
  ForceLinkKeys keys{};
  ASSERT_TRUE(DecodeForceRecord(image.data(), image.size(), &force, &keys));
  // The raw word is handed back unchanged, although the encoder writes only 1 or 0 in its place.
  EXPECT_EQ(keys.units, GetU32(image.data() + 8));
  Bytes again(FORCE_RECORD_SIZE);
  EncodeForceRecord(force, again.data());
  // Nine list heads are taken out of the comparison. Offset 24 is missing from the list on
  // purpose: it lies among them but holds the float reserved24, which has to survive the round
  // trip.
  for (size_t at : {8, 12, 16, 20, 28, 32, 36, 40, 44}) {
    for (int i = 0; i < 4; ++i) again[at + i] = image[at + i];
  }
  EXPECT_EQ(again, image);
}

}  // namespace

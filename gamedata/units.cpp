/*
 * Keeps the table of forces, resets it for a new game, and turns unit and force records into
 * fixed-size byte images and back. The two CodeFields templates hold the layouts, each line tying
 * a byte offset to a field, and the record codec is given the record together with a set of link
 * keys. Pointers are not written as such: they leave as keys, and decoding hands the keys back for
 * the caller to resolve once the records exist.
 */
#include "gamedata/units.h"

#include "gamedata/record_codec.h"
#include "platform/region.h"

ForceRecord g_forces[FORCE_SLOTS];
// Force f owns bit f - 1, so force 3 has the value 4. Slot 0 has no bit and adds nothing to a
// mask.
const uint16_t g_forceBits[FORCE_SLOTS] = {0, 1, 2, 4, 8, 16, 32, 64, 128};

// List heads are only set to zero, and records still linked from them are not freed here, so the
// lists must be emptied beforehand.
void ResetForces() {
  for (int f = 0; f < FORCE_SLOTS; ++f) {
    ForceRecord& force = g_forces[f];
    // The region belongs to the force and must go before the record is overwritten, which would
    // lose its only pointer here.
    delete force.knownMinefieldRegion;
    // Every field the reset names is a list head, a counter, a total, a rectangle or a text:
    // all of them start at zero. The byte images of the unnamed words start at zero too. The
    // symbol sheet cells are not the game's: they belong to the symbol set chosen at start-up
    // and must survive a new game, or every unit would be drawn without its force colour.
    const ShortRect colourCell = force.symbolColourCell;
    const ShortRect maskCell = force.symbolMaskCell;
    force = ForceRecord{};
    force.symbolColourCell = colourCell;
    force.symbolMaskCell = maskCell;
    // Slot 0 gets no region, so its pointer stays null.
    if (f != 0) force.knownMinefieldRegion = new pf::Region();
  }
  // Set after the loop, which clears the masks. Blue starts with red's bit and red with blue's;
  // the other forces start with 0.
  g_forces[FORCE_BLUE].defaultRoeMask = g_forceBits[FORCE_RED];
  g_forces[FORCE_RED].defaultRoeMask = g_forceBits[FORCE_BLUE];
}

// Key 0 can stand for no unit because no unit has id 0.
uint32_t UnitKey(const UnitRecord* unit) {
  return unit != nullptr ? unit->unitId : 0u;
}

// The numbers are byte offsets in the image and do not follow the order of the struct. Moving one
// changes the format for images already written, and a field must not run into the offset of the
// next.
template <class C>
void CodeFields(C& c, UnitRecord& u, UnitLinkKeys& k) {
  c.U32(0, k.next);
  c.I16(4, u.typeId);
  c.I16(6, u.state);
  c.I16(8, u.typeIndex);
  c.U16(10, u.roeMask);
  c.U8(12, u.force);
  c.U8(13, u.pin);
  c.U8(14, u.originPin);
  c.U8(15, u.sizeMarkCode);
  c.U8(16, u.elements);
  c.U8(17, u.symbolFacingVariant);
  c.U8(18, u.facing);
  c.U8(19, u.thermalSight);
  c.U8(20, u.taskCode);
  c.U8(21, u.savedTaskCode);
  c.U8(22, u.smokeCharges);
  c.U8(23, u.itemArmed);
  c.I16(24, u.itemValue);
  c.U16(26, u.itemKnownMask);
  CodePoint(c, 28, u.nextStepPoint);
  CodePoint(c, 32, u.position);
  CodePoint(c, 36, u.firingPosition);
  // There is room for nine points of 4 bytes, from 40 to 75, before dfTrpPoint at 76.
  for (int f = 0; f < FORCE_SLOTS; ++f) CodePoint(c, 40 + 4 * f, u.lastSeenAt[f]);
  CodePoint(c, 76, u.dfTrpPoint);
  c.F64(80, u.maxEngagementRange);
  c.F64(88, u.weaponEngagementRange);
  c.F64(96, u.engagementRange);
  c.F64(104, u.sortDistance);
  c.I16(112, u.firingSignatureTimer);
  c.U16(114, u.spottedByMask);
  c.U16(116, u.spottedByMask2);
  for (int s = 0; s < WEAPON_SLOTS; ++s) c.I16(118 + 2 * s, u.weaponSlots[s]);
  for (int s = 0; s < WEAPON_SLOTS; ++s) c.I32(128 + 4 * s, u.ammunition[s]);
  c.I32(148, u.dfTrpRadius);
  c.I16(152, u.pinnedTimer);
  c.I16(154, u.mark1);
  c.I16(156, u.mark2);
  c.I16(158, u.smokeCooldown);
  c.I16(160, u.guidingTimer);
  c.I16(162, u.sightElevation);
  c.I16(164, u.posture);
  c.I16(166, u.nameIndex);
  c.I16(168, u.attachmentTypeId);
  c.I16(170, u.reserved170);
  CodePoint(c, 172, u.workSite);
  c.U16(176, u.flags1);
  c.U16(178, u.flags2);
  c.U16(180, u.flags3);
  c.U16(182, u.flags4);
  c.U16(184, u.sop.word0);
  c.U16(186, u.sop.word1);
  for (int i = 0; i < 4; ++i) c.I16(188 + 2 * i, u.sop.reverseDistance[i]);
  c.U32(196, k.group);
  // The array has one entry more than MAX_ORDERS, hence the <=. At 8 bytes each, 21 entries fill
  // 200 to 367, right up to classFlags.
  for (int i = 0; i <= MAX_ORDERS; ++i) {
    OrderEntry& e = u.orders[i];
    c.I16(200 + 8 * i, e.v);
    c.I16(202 + 8 * i, e.h);
    c.I16(204 + 8 * i, e.param);
    c.U8(206 + 8 * i, e.kind);
    c.U8(207 + 8 * i, e.mode);
  }
  c.U16(368, u.classFlags);
  c.U16(370, u.classFlags2);
  c.U8(372, u.personnelPerElement);
  c.U8(373, u.orderCount);
  c.U8(374, u.pendingLosses);
  c.U8(375, u.altitude);
  for (int s = 0; s < WEAPON_SLOTS; ++s) {
    // A slot takes 30 bytes, 2 for each of 15 elements: slot 2, element 3 is at 376 + 60 + 6 =
    // 442. Five slots end at 525.
    for (int e = 0; e < MAX_ELEMENTS; ++e) c.I16(376 + 30 * s + 2 * e, u.reloadReadyAt[s][e]);
  }
  c.U16(526, u.carryState);
  c.U32(528, u.unitId);
  c.U32(532, k.target);
  c.U32(536, k.priorityTarget);
  c.U16(540, u.priorityTargetType);
  c.I16(542, u.inboundMissiles);
  c.U32(544, k.carrier);
  c.U32(548, k.tower);
  c.I32(552, u.visibleRange);
  c.I32(556, u.thermalVisibleRange);
  c.F64(560, u.nextActionTime);
  CodeRect(c, 568, u.symbolRect);
  CodeRect(c, 576, u.symbolSourceCell);
  CodeRect(c, 584, u.frameRect);
  CodeRect(c, 592, u.sizeMarkRect);
  CodeRect(c, 600, u.sizeMarkCell);
  for (int e = 0; e < MAX_ELEMENTS; ++e) CodeRect(c, 608 + 8 * e, u.cargoPlacement[e]);
  c.I16(728, u.capacity);
  c.I16(730, u.load);
  c.I16(732, u.personnel);
  c.I16(734, u.reserved734);
  c.I16(736, u.reserved736);
  c.I16(738, u.routePlanId);
  c.I16(740, u.formationOffsetV);
  c.I16(742, u.formationOffsetH);
  c.U32(744, k.artilleryRecord);
  c.U8(748, u.timerHour);
  c.U8(749, u.timerMinute);
  c.U8(750, u.magazineFitted);
  c.U8(751, u.suppression);
  for (int e = 0; e < MAX_ELEMENTS; ++e) c.I16(752 + 2 * e, u.magazineReloadAt[e]);
  c.Bytes(782, u.reserved782, 2);
  // Fifteen bytes of elements and one reserved byte fill 16, here and for magazineShots. A larger
  // MAX_ELEMENTS would overrun the reserved byte.
  c.Bytes(784, u.magazineSize, MAX_ELEMENTS);
  c.U8(799, u.reserved799);
  c.Bytes(800, u.magazineShots, MAX_ELEMENTS);
  c.U8(815, u.reserved815);
  c.Bytes(816, u.itemName, 16);
}

// The same scheme for a force: list heads and the minefield region go through the keys, everything
// else straight from the record.
template <class C>
void CodeFields(C& c, ForceRecord& r, ForceLinkKeys& k) {
  c.U32(0, r.reserved0);
  c.U32(4, r.reserved4);
  c.U32(8, k.units);
  c.U32(12, k.artillery);
  c.U32(16, k.airSorties);
  c.U32(20, k.knownMinefieldRegion);
  c.F32(24, r.reserved24);
  c.U32(28, k.receivedUnits);
  c.U32(32, k.receivedArtillery);
  c.U32(36, k.receivedAirSorties);
  c.U32(40, k.groups);
  c.U32(44, k.removals);
  c.F64(48, r.supplyLevel);
  c.I32(56, r.enemyLossValue);
  c.I32(60, r.lossValue);
  c.I16(64, r.randomSortieChanceB);
  c.I16(66, r.unitsRemoved);
  c.I32(68, r.exitedValue);
  c.U16(72, r.unitCounter);
  c.U16(74, r.artilleryCounter);
  c.I32(76, r.forceValue);
  CodeRect(c, 80, r.setupRect);
  CodeRect(c, 88, r.symbolColourCell);
  CodeRect(c, 96, r.symbolMaskCell);
  c.I16(104, r.missionType);
  c.I16(106, r.exitSide);
  c.I16(108, r.exitPercent);
  c.I16(110, r.exitSideRule);
  c.I16(112, r.objectiveMinutesNeeded);
  c.I16(114, r.objectiveMinutes);
  c.I16(116, r.randomSortieChanceA);
  c.I16(118, r.resupplyChance);
  c.Bytes(120, r.password, 16);
  c.Bytes(136, r.name, 16);
  c.I16(152, r.deploymentAreaCount);
  c.Bytes(154, r.reserved154, 12);
  // Each area is two points of 4 bytes: area 3 has its corners at 190 and 194. Ten areas end at
  // 245, where the mission goals follow.
  for (int i = 0; i < 10; ++i) {
    CodePoint(c, 166 + 8 * i, r.deploymentAreas[i].topLeft);
    CodePoint(c, 170 + 8 * i, r.deploymentAreas[i].bottomRight);
  }
  for (int i = 0; i < 5; ++i) {
    MissionGoal& g = r.missionGoals[i];
    c.I16(246 + 8 * i, g.polygonId);
    c.U8(248 + 8 * i, g.code);
    c.U8(249 + 8 * i, g.achieved);
    c.Bytes(250 + 8 * i, g.reserved, 4);
  }
  c.U16(286, r.defaultRoeMask);
  c.U8(288, r.reserved288);
  c.Bytes(289, r.reserved289, 7);
}

// Linked units are named by unit id, a group by its groupKey and a battery record by its id, with
// 0 for a null link.
UnitLinkKeys UnitLinksOf(const UnitRecord& u) {
  UnitLinkKeys k{};
  k.next = NextKey(u.next);
  k.target = UnitKey(u.target);
  k.priorityTarget = UnitKey(u.priorityTarget);
  k.carrier = UnitKey(u.carrier);
  k.tower = UnitKey(u.tower);
  // The cast to 16 bits stops a negative groupKey from being sign-extended: -1 goes out as 65535.
  k.group = u.group != nullptr ? static_cast<uint16_t>(u.group->groupKey) : 0u;
  k.artilleryRecord =
      u.artilleryRecord != nullptr ? static_cast<uint32_t>(u.artilleryRecord->id) : 0u;
  return k;
}

void EncodeUnitRecord(const UnitRecord& unit, uint8_t out[UNIT_RECORD_SIZE]) {
  EncodeRecord(unit, out, UNIT_RECORD_SIZE, UnitLinksOf(unit));
}

// The links found in the bytes land in the keys, so the unit's pointers still have to be set from
// them by the caller.
bool DecodeUnitRecord(const uint8_t* data, size_t size, UnitRecord* unit, UnitLinkKeys* keys) {
  return DecodeRecord<UnitRecord, UnitLinkKeys>(data, size, UNIT_RECORD_SIZE, unit, keys);
}

// The image carries itemName as 16 raw bytes that need not hold a terminator. Setting the last one
// to zero leaves at most 15 characters and keeps string reads inside the array.
void EndUnitItemName(UnitRecord* unit) {
  unit->itemName[sizeof unit->itemName - 1] = '\0';
}

void EncodeForceRecord(const ForceRecord& r, uint8_t out[FORCE_RECORD_SIZE]) {
  // The values are matched by position, so their order must follow the member order of
  // ForceLinkKeys.
  ForceLinkKeys k{NextKey(r.units),
                  NextKey(r.artillery),
                  NextKey(r.airSorties),
                  NextKey(r.knownMinefieldRegion),
                  NextKey(r.receivedUnits),
                  NextKey(r.receivedArtillery),
                  NextKey(r.receivedAirSorties),
                  NextKey(r.groups),
                  NextKey(r.removals)};
  EncodeRecord(r, out, FORCE_RECORD_SIZE, k);
}

bool DecodeForceRecord(const uint8_t* data, size_t size, ForceRecord* force, ForceLinkKeys* keys) {
  return DecodeRecord<ForceRecord, ForceLinkKeys>(data, size, FORCE_RECORD_SIZE, force, keys);
}

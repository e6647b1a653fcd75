/*
 * Creates, splits, updates and removes units and their artillery records, and answers questions
 * about landing, water, unit values and mine-clearing charges. The records live in linked lists in
 * g_forces, and a record's force byte must name the list it is on, since the freeing code searches
 * that list. During a combat step an index keeps arrays of the same units, so changes to the lists
 * are reported through the Note... calls. Removal takes two steps: RemoveUnitFromPlay clears
 * references and blanks the unit but leaves it linked, and PurgeRemovedUnits later unlinks and
 * frees it.
 */
#include "gamedata/unit_life.h"

#include <cassert>
#include <new>

#include "gamedata/artillery_weapon_data.h"
#include "gamedata/carry_links.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/marker_rects.h"
#include "gamedata/missiles.h"
#include "gamedata/opfor_prefs.h"
#include "gamedata/order_queue.h"
#include "gamedata/place_index.h"
#include "gamedata/record_lists.h"
#include "gamedata/rule_hooks.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/unit_moves.h"
#include "gamedata/unit_types.h"

std::uint32_t g_unitPlacementEpoch = 0;
// Raised to 1 by CreateUnit when it makes a marker of type 0 to 3, 5 or 7.
int g_markersToConvert = 0;

namespace {

bool IdIn(int id, std::initializer_list<int> ids) {
  for (int x : ids) {
    if (x == id) return true;
  }
  return false;
}

bool ValidForce(int force) {
  return force >= 0 && force < FORCE_SLOTS;
}

// Replaces just the bits under mask, so `from` must already be shifted into place: with *to
// 0x00F1, from 0x0008 and mask 0x000F the result is 0x00F8. A `from` of 0 clears the masked bits.
void CopyBits(uint16_t* to, uint16_t from, uint16_t mask) {
  *to = static_cast<uint16_t>((*to & ~mask) | (from & mask));
}

int16_t MarkerNameIndex(int kind) {
  switch (kind) {
    case 0:
      return 47;
    case 1:
      return 51;
    case 2:
    case 5:
    case 7:
      return 36;
    case 3:
      return 64;
    default:
      return kind >= 8 && kind <= 15 ? 65 : 0;
  }
}

// Weapon indexes count from 1 up to and including g_weaponCount. An empty slot (0) and a disabled
// weapon, which is stored as a negative index, both give null.
const WeaponRecord* WeaponAt(int index) {
  if (g_weapons == nullptr || index < 1 || index > g_weaponCount) return nullptr;
  return &g_weapons[index];
}

// Unlinks `record` from a singly linked list through `next`; false when it is not there.
template <class R>
bool Unlink(R** head, R* record) {
  // link is the address of the pointer that leads to the record, so taking out the head needs no
  // case of its own.
  for (R** link = head; *link != nullptr; link = &(*link)->next) {
    if (*link == record) {
      *link = record->next;
      record->next = nullptr;
      return true;
    }
  }
  return false;
}

template <class R>
void Append(R** head, R* record) {
  R** link = head;
  while (*link != nullptr) link = &(*link)->next;
  *link = record;
}

// Appends the unit at the end of the force's list; in a combat step the index's array names the
// last unit, which spares the walk to it.
void AppendUnit(int force, UnitRecord* unit) {
  // The array's last unit must be the tail of the list, or the append would cut units off.
  // CreateUnit therefore calls NoteUnitJoined right after linking, before another unit can be
  // added.
  const PlaceEntries* entries = StandingPlaceEntriesOf(force);
  if (entries == nullptr) {
    Append(&g_forces[force].units, unit);
  } else if (entries->units.empty()) {
    assert(g_forces[force].units == nullptr);
    g_forces[force].units = unit;
  } else {
    assert(entries->units.back()->next == nullptr);
    entries->units.back()->next = unit;
  }
}

}  // namespace

bool IsBridgeLayerType(int typeId) {
  return IdIn(typeId, {1363, 1366, 1396, 1724, 1993, 2000});
}

bool IsMineDispenserType(int typeId) {
  return IdIn(typeId, {1371, 1372, 1398, 1485, 1489, 1490});
}

bool IsLineChargeWeapon(int weaponId) {
  return IdIn(weaponId, {1135, 1138, 1175, 1176});
}

// Targets and carriers are looked up by id among the other forces, so an id must not repeat in
// any force: take the next value above every force's counter (the PIN stays in the high half).
uint32_t NextUnitId(int force) {
  uint16_t highest = 0;
  for (const ForceRecord& f : g_forces) {
    if (f.unitCounter > highest) highest = f.unitCounter;
  }
  // With counters 4, 9 and 2 and g_ownPin 1, the force's counter becomes 10 and the id 0x0001000A,
  // whichever force asked.
  g_forces[force].unitCounter = static_cast<uint16_t>(highest + 1);
  return g_forces[force].unitCounter | (static_cast<uint32_t>(g_ownPin) << 16);
}

// Id 0 means no unit. The search starts at force 1 because CreateUnit accepts no unit for slot 0.
UnitRecord* FindUnitById(uint32_t id) {
  if (id == 0) return nullptr;
  for (int f = 1; f < FORCE_SLOTS; ++f)
    for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next)
      if (u->unitId == id) return u;
  return nullptr;
}

// The record comes back value-initialised and on no list; the caller must link it or free it. Null
// means the memory ran out and the player has been told.
UnitRecord* NewUnit() {
  UnitRecord* unit = new (std::nothrow) UnitRecord{};
  if (unit == nullptr) {
    g_combatPresenter->MemoryErrorAlert();
    return nullptr;
  }
  unit->reserved734 = 200;
  unit->reserved736 = 200;
  ResetSop(&unit->sop);
  return unit;
}

// Fills in what follows from the type; 0 means an unknown type and an untouched unit. Ids up to
// LAST_MARKER_KIND are markers, which get one element and one person whatever `elements` says.
// unit->force must be set beforehand, since an item's known mask is made from it.
int InitUnitFromType(UnitRecord* unit, int typeId, int elements) {
  if (typeId >= 0 && typeId <= LAST_MARKER_KIND) {
    unit->typeIndex = 0;
    unit->classFlags = typeId >= 8 && typeId <= 15 ? CLASS_AIRCRAFT : CLASS_GROUND;
    unit->flags2 &= static_cast<uint16_t>(~FLAGS2_SIZE_CLASS);
    unit->nameIndex = MarkerNameIndex(typeId);
    unit->elements = 1;
    unit->personnel = 1;
    unit->personnelPerElement = 1;
    return 1;
  }
  const UnitTypeRecord* t = UnitTypeOf(typeId);
  if (t == nullptr) return 0;
  // Real types are numbered from 1000, so type 1363 has index 363; markers share index 0.
  unit->typeIndex = static_cast<int16_t>(typeId - 1000);
  const uint16_t f5 = t->typeFlags5;
  const uint16_t f6 = t->typeFlags6;
  // These lines move bits of the type's words to the places they have in the unit's words, leaving
  // the unit's other bits alone. For example, typeFlags5 bit 13 (0x2000) shifted right by 8
  // becomes flags4 bit 5 (0x0020).
  CopyBits(&unit->flags1, static_cast<uint16_t>(f5 >> 8), 0x000F);
  CopyBits(&unit->flags4, static_cast<uint16_t>((f5 & 0x0080) >> 1), 0x0040);
  CopyBits(&unit->flags4, static_cast<uint16_t>((f5 & 0x2000) >> 8), 0x0020);
  CopyBits(&unit->flags4, static_cast<uint16_t>((f5 & 0x0020) >> 1), 0x0010);
  CopyBits(&unit->flags2, static_cast<uint16_t>((f5 & 0x4000) >> 11), 0x0008);
  CopyBits(&unit->flags2, static_cast<uint16_t>((f6 & 0x0004) >> 2), 0x0001);
  // Bits 3 to 7 of typeFlags6 become bits 11 to 15 of flags4: 0x0028 gives 5 after the first shift
  // and 0x2800 after the second.
  CopyBits(&unit->flags4, static_cast<uint16_t>(((f6 >> 3) & 0x1F) << 11), 0xF800);
  CopyBits(&unit->flags2, static_cast<uint16_t>((t->sizeClass & 3) << 5), FLAGS2_SIZE_CLASS);
  CopyBits(&unit->flags3, static_cast<uint16_t>(((f6 >> 11) & 7) << 2), FLAGS3_ATTACHMENT_CLASS);
  unit->thermalSight = (f5 & TYPE5_THERMAL_SIGHT) != 0 ? 1 : 0;

  unit->nameIndex = t->nameIndex;
  unit->classFlags = t->classFlags;
  unit->classFlags2 = t->classFlags2;
  if ((t->classFlags & CLASS_ITEM) != 0) {
    // At first an item is known to its own force alone.
    unit->itemArmed = 1;
    unit->itemValue = 50;
    unit->itemKnownMask = unit->force < FORCE_SLOTS ? g_forceBits[unit->force] : 0;
  }
  unit->elements = static_cast<uint8_t>(elements);
  unit->capacity = static_cast<int16_t>(elements * t->troopCapacity);
  unit->personnel = static_cast<int16_t>(elements * t->personnelPerElement);
  unit->personnelPerElement = static_cast<uint8_t>(t->personnelPerElement);
  for (int s = 0; s < WEAPON_SLOTS; ++s) {
    unit->weaponSlots[s] = t->slots[s].weaponIndex;
    unit->ammunition[s] = elements * t->slots[s].roundsPerElement;
  }
  // Slot 0 alone decides the engagement ranges. Without a valid weapon there, both fields keep the
  // values they had.
  if (const WeaponRecord* w = WeaponAt(t->slots[0].weaponIndex)) {
    unit->weaponEngagementRange = w->maxRangeSq;
    unit->maxEngagementRange = w->maxRangeSq;
  }
  // All MAX_ELEMENTS places are set, those beyond the unit's present element count included.
  for (int e = 0; e < MAX_ELEMENTS; ++e) {
    unit->magazineSize[e] = t->magazineSize != 0 ? static_cast<uint8_t>(t->magazineSize) : 0;
    unit->magazineShots[e] = 0;
    unit->magazineReloadAt[e] = 0;
  }
  unit->magazineFitted = t->magazineSize != 0 ? 1 : 0;
  if (IsBridgeLayerType(typeId)) unit->itemValue = 1;
  return 1;
}

// The order of the steps matters. The force byte comes before AttachUnitToGroup and
// InitUnitFromType, which read it; typeId comes before NewArtilleryRecord, which looks up the
// weapon key by it; and InitUnitFromType comes before the tests of classFlags. The unit is already
// on its force's list while it is being filled in. Null means a bad force, a bad type or no
// memory.
UnitRecord* CreateUnit(const UnitPlacement& p) {
  // Type ids and forces may come from files, scenarios or the network: a bad one creates nothing.
  if (p.force < 1 || p.force >= FORCE_SLOTS || !IsValidUnitTypeId(p.typeId)) return nullptr;
  UnitRecord* unit = NewUnit();
  if (unit == nullptr) {
    g_combatPresenter->MemoryErrorAlert();
    return nullptr;
  }
  if (IdIn(p.typeId, {0, 1, 2, 3, 5, 7})) g_markersToConvert = 1;
  ForceRecord& force = g_forces[p.force];
  // A unit of a force under fog starts hidden, any other visible.
  CopyBits(&unit->flags2, (g_fogForces & g_forceBits[p.force]) != 0 ? 0 : FLAGS2_VISIBLE,
           FLAGS2_VISIBLE);
  unit->force = static_cast<uint8_t>(p.force);
  // An insertAfter of another force is ignored and the unit goes to the end of its own list;
  // following it would link the unit into the wrong force.
  if (p.insertAfter != nullptr && p.insertAfter->force == p.force) {
    unit->next = p.insertAfter->next;
    p.insertAfter->next = unit;
    NoteUnitJoined(unit, p.insertAfter, p.force);
  } else {
    AppendUnit(p.force, unit);
    NoteUnitJoined(unit, nullptr, p.force);
  }
  unit->typeId = static_cast<int16_t>(p.typeId);
  AttachUnitToGroup(unit, p.groupKey);
  unit->facing = static_cast<uint8_t>(p.facing);
  unit->carryState = static_cast<uint16_t>(p.carryState);
  unit->state = static_cast<int16_t>(p.setupState);
  unit->taskCode = static_cast<uint8_t>(p.taskCode);
  unit->roeMask = force.defaultRoeMask;
  InitUnitFromType(unit, p.typeId, p.elements);

  // If either PIN is given, both are taken as they stand, a zero included. Otherwise a two-player
  // network game uses the force number for Blue and Red. This must precede NewArtilleryRecord,
  // which copies the unit's PIN.
  if (p.pin != 0 || p.originPin != 0) {
    unit->pin = p.pin;
    unit->originPin = p.originPin;
  } else if ((g_gameMode & MODE_TWO_PLAYER_NETWORK) != 0 &&
             (p.force == FORCE_BLUE || p.force == FORCE_RED)) {
    unit->pin = unit->originPin = static_cast<uint8_t>(p.force);
  }
  if ((unit->classFlags & CLASS_INDIRECT_FIRE) != 0) NewArtilleryRecord(unit);
  if ((unit->classFlags & (CLASS_ATGM | CLASS_INFANTRY)) == (CLASS_ATGM | CLASS_INFANTRY)) {
    CopyBits(&unit->flags2, FLAGS2_ATGM_TEAM, FLAGS2_ATGM_FIELD);
  }
  if ((unit->classFlags & CLASS_HELICOPTER) != 0) {
    // The evasive action setting is written both ways: on for the computer's helicopters, off for
    // those of a player.
    bool computer = g_computerOpponent != 0 && p.force == g_computerForce;
    CopyBits(&unit->sop.word1, computer ? SOP_EVASIVE_ACTION : 0, SOP_EVASIVE_ACTION);
  }
  ApplyOpforPrefsToUnit(unit);
  // Task codes 31 and 33 are kept just in a game with a computer opponent; otherwise the unit
  // starts with task 0.
  if (unit->taskCode == 31 || unit->taskCode == 33) {
    if (g_computerOpponent != 0) {
      unit->sop.word0 |= 0x10 | 0x200;  // Reverse for "If fired on:" and "If fire:"
    } else {
      unit->taskCode = 0;
    }
  }
  // Taken this late so that it starts from whatever maximum the type data and the Opfor
  // preferences have left.
  unit->engagementRange = unit->maxEngagementRange;
  unit->position = PackedPoint{static_cast<int16_t>(p.v), static_cast<int16_t>(p.h)};
  PlaceUnitSymbol(unit, unit->position);
  unit->unitId = NextUnitId(p.force);
  unit->posture = static_cast<int16_t>(p.posture);
  if (p.entryTime != 0) unit->nextActionTime = p.entryTime;
  unit->facing = static_cast<uint8_t>(p.facing);
  g_combatPresenter->RefreshUnitSymbol(unit);
  // Aircraft override the posture asked for in the placement. A UAV starts at medium altitude, all
  // others landed.
  if ((unit->classFlags & CLASS_AIRCRAFT) != 0) {
    unit->posture = POSTURE_MOVING;
    unit->altitude = (unit->classFlags & CLASS_UAV) != 0 ? ALTITUDE_MEDIUM : ALTITUDE_LANDED;
  }
  const UnitTypeRecord* t = UnitTypeOf(p.typeId);
  if (t != nullptr && (t->typeFlags6 & TYPE6_SMOKE) != 0) unit->smokeCharges = 3;
  // The cell size is tested first because the divisions need it above zero. A unit placed at
  // negative coordinates or beyond the map's columns or rows skips both updates.
  if (g_cellSize > 0 && p.h >= 0 && p.v >= 0 && p.h / g_cellSize <= g_mapColumns &&
      p.v / g_cellSize <= g_mapRows) {
    g_ruleHooks.updateUnitVisibility(unit);
    g_ruleHooks.updateUnitElevation(unit);
  }
  unit->itemName[0] = '\0';
  return unit;
}

// Makes a new unit of `elements` elements out of this one, with an id of its own, at the end of
// the force's list. Detaching 1 element from a unit of 4 with 12 personnel and 10 rounds in a slot
// gives the part 3 personnel and 2 rounds, and leaves 3 elements, 9 personnel and 8 rounds. On
// null the source is unchanged.
UnitRecord* DetachUnitElements(UnitRecord* unit, int elements) {
  UnitPlacement p{};
  p.force = unit->force;
  p.typeId = unit->typeId;
  p.groupKey = unit->group != nullptr ? unit->group->groupKey : 0;
  p.carryState = unit->carryState;
  p.setupState = unit->state;
  p.facing = unit->facing;
  p.posture = unit->posture;
  p.taskCode = unit->taskCode;
  p.h = unit->position.h;
  p.v = unit->position.v;
  p.elements = elements;
  p.pin = unit->pin;
  p.originPin = unit->originPin;
  UnitRecord* part = CreateUnit(p);
  if (part == nullptr) return nullptr;
  // Must run before the source's counts are reduced, as the shares are worked out from its full
  // element and personnel numbers. It takes the part's ammunition out of the source itself; the
  // other counts are subtracted below.
  CopyUnitState(unit, part, elements, 1, 0);
  // A part split off an aircraft in the air is made on the ground (or lifted where it may not
  // stay landed): it is seen as a unit at its own altitude, not with the ranges of the unit it
  // came from.
  if (part->altitude != unit->altitude) g_ruleHooks.updateUnitVisibility(part);
  unit->capacity = static_cast<int16_t>(unit->capacity - part->capacity);
  unit->personnel = static_cast<int16_t>(unit->personnel - part->personnel);
  unit->elements = static_cast<uint8_t>(unit->elements > elements ? unit->elements - elements : 0);
  g_combatPresenter->RefreshUnitSymbol(unit);
  g_combatPresenter->RefreshUnitSymbol(part);
  return part;
}

// Copies the state of `from` to `to` for n elements. With newForce 0 the task, SOP, group,
// sightings and name go along; otherwise those stay as `to` has them, and its PINs are cleared.
// Position, unit id, element count and altitude are left to the caller. The force byte is set
// without moving the record between lists, so `to` must already be on the list of that force.
void CopyUnitState(UnitRecord* from, UnitRecord* to, int n, int takeFromSource, int newForce) {
  if (n < 0) n = 1;
  // An empty source counts as one element, which keeps the divisions below from dividing by zero.
  const int fromElements = from->elements < 1 ? 1 : from->elements;

  to->classFlags = from->classFlags;
  to->classFlags2 = from->classFlags2;
  to->mark1 = from->mark1;
  to->mark2 = from->mark2;
  to->engagementRange = from->engagementRange;
  to->sortDistance = from->sortDistance;
  to->reloadReadyAt[0][0] = from->reloadReadyAt[0][0];
  to->smokeCharges = from->smokeCharges;
  to->thermalSight = from->thermalSight;
  to->dfTrpRadius = from->dfTrpRadius;
  to->pinnedTimer = from->pinnedTimer;
  to->guidingTimer = from->guidingTimer;
  to->suppression = from->suppression;
  to->visibleRange = from->visibleRange;
  to->thermalVisibleRange = from->thermalVisibleRange;
  NoteUnitChanged(to);
  to->symbolSourceCell = from->symbolSourceCell;
  to->attachmentTypeId = from->attachmentTypeId;
  to->reserved170 = from->reserved170;
  to->itemArmed = from->itemArmed;
  to->itemValue = from->itemValue;
  to->itemKnownMask = from->itemKnownMask;
  to->timerHour = from->timerHour;
  to->timerMinute = from->timerMinute;
  to->sizeMarkCode = from->sizeMarkCode;
  to->symbolFacingVariant = from->symbolFacingVariant;
  for (int s = 0; s < WEAPON_SLOTS; ++s) to->weaponSlots[s] = from->weaponSlots[s];
  // The masks here pass to a new force as well, while those in the branch for the same force do
  // not. The two sets do not overlap: for flags2, 0x78EE and 0x0711 together make 0x7FFF, so bit
  // 15 stays the receiver's own.
  CopyBits(&to->flags2, from->flags2, 0x78EE);  // bits 1..3, 5..7, 11..14
  CopyBits(&to->flags3, from->flags3, 0xFF1F);  // bits 0..4, 8..15
  CopyBits(&to->flags4, from->flags4, 0xFF33);  // bits 0, 1, 4, 5, 8..15
  // Dividing first drops the remainder: 10 personnel in 4 elements give 2 each, so 3 elements get
  // 6, and DetachUnitElements leaves the source the other 4.
  to->personnel = static_cast<int16_t>(from->personnel / fromElements * n);

  if (newForce == 0) {
    to->routePlanId = from->routePlanId;
    to->taskCode = from->taskCode;
    to->savedTaskCode = from->savedTaskCode;
    to->reserved734 = from->reserved734;
    to->reserved736 = from->reserved736;
    to->priorityTargetType = from->priorityTargetType;
    to->dfTrpPoint = from->dfTrpPoint;
    to->firingPosition = from->firingPosition;
    for (int f = 0; f < FORCE_SLOTS; ++f) to->lastSeenAt[f] = from->lastSeenAt[f];
    to->spottedByMask = from->spottedByMask;
    to->spottedByMask2 = from->spottedByMask2;
    to->workSite = from->workSite;
    to->priorityTarget = from->priorityTarget;
    to->sop = from->sop;
    to->formationOffsetV = from->formationOffsetV;
    to->formationOffsetH = from->formationOffsetH;
    to->group = from->group;
    for (int i = 0; i < 16; ++i) to->itemName[i] = from->itemName[i];
    CopyBits(&to->flags1, from->flags1, 0xDBFF);  // bits 0..9, 11, 12, 14, 15
    CopyBits(&to->flags2, from->flags2, 0x0711);  // bits 0, 4, 8..10
    CopyBits(&to->flags3, from->flags3, 0x00E0);  // bits 5..7
    CopyBits(&to->flags4, from->flags4, 0x004C);  // bits 2, 3, 6
    to->force = from->force;
  } else {
    to->force = static_cast<uint8_t>(newForce);
    to->pin = 0;
    to->originPin = 0;
    if (to->artilleryRecord != nullptr) to->artilleryRecord->pin = 0;
  }

  for (int s = 0; s < WEAPON_SLOTS; ++s) {
    int32_t have = from->ammunition[s];
    int32_t got = n * (have / fromElements);
    // Handles a share that rounds down to nothing. With 3 rounds in 4 elements and n 2 the share
    // is 0: when taking from the source, the receiver gets 1 and 2 stay, while a plain copy gets
    // all 3. A single last round stays with the source when taking.
    if (got == 0 && have > 0) got = takeFromSource ? (have == 1 ? 0 : 1) : have;
    to->ammunition[s] = got;
    if (takeFromSource) from->ammunition[s] = have - got;
  }
}

// The new record is allocated before the old one is freed, so when memory runs out the unit keeps
// the record it had. The unit's type, force and PIN must be set already, since they are copied
// from it.
ArtilleryRecord* NewArtilleryRecord(UnitRecord* unit) {
  ArtilleryRecord* r = new (std::nothrow) ArtilleryRecord{};
  if (r == nullptr) {
    g_combatPresenter->MemoryErrorAlert();
    return nullptr;
  }
  // A unit has one record: one it had is freed, and a mission of it ended, before this replaces it.
  FreeArtilleryRecord(unit->artilleryRecord);
  r->unit = unit;
  unit->artilleryRecord = r;
  const UnitTypeRecord* t = UnitTypeOf(unit->typeId);
  r->weaponKey = t != nullptr ? t->artilleryWeaponKey : 0;
  LoadArtilleryWeaponData(r, nullptr);
  r->heRounds = r->heCapable() != 0 ? 1 : 0;
  r->icmRounds = r->icmCapable() != 0 ? 1 : 0;
  r->smokeRounds = r->smokeCapable() != 0 ? 1 : 0;
  r->planSlot = -1;
  r->salvosLeft = 99;
  r->missionCode = 0;
  r->force = unit->force;
  r->pin = unit->pin;
  ForceRecord& force = g_forces[unit->force];
  // This counter runs for each force by itself, so records of two forces can bear the same id,
  // unlike units numbered by NextUnitId.
  force.artilleryCounter = static_cast<uint16_t>(force.artilleryCounter + 1);
  r->id = static_cast<int32_t>(force.artilleryCounter | (static_cast<uint32_t>(g_ownPin) << 16));
  Append(&force.artillery, r);
  return r;
}

void ForgetFreedRecord(const UnitRecord* record) {
  g_combatPresenter->ForgetUnit(record);
}

void ForgetFreedRecord(const ArtilleryRecord* record) {
  g_combatPresenter->ForgetArtillery(record);
}

void ForgetFreedRecord(const AirSortieRecord* record) {
  g_combatPresenter->ForgetAirSortie(record);
}

// Frees the unit if it is found on the list its force byte names, and otherwise does nothing.
// Pointers held by other units are not cleared here; that is the work of ClearUnitReferences,
// which has to come first.
void FreeUnit(UnitRecord* unit) {
  if (unit == nullptr || !ValidForce(unit->force)) return;
  if (!Unlink(&g_forces[unit->force].units, unit)) return;
  NoteUnitPlacementChange();
  FreeRecord(unit);
}

void FreeArtilleryRecord(ArtilleryRecord* record) {
  if (record != nullptr) FreeForceArtilleryRecord(record->force, record);
}

// The force is passed separately so that the list to search need not be the one in the record's
// own force byte. A record not found there is detached from its unit but not freed.
void FreeForceArtilleryRecord(int force, ArtilleryRecord* record) {
  if (record == nullptr) return;
  // A mission still running ends first: its unit's firing flag goes with it, since no record
  // would be left to clear it and the unit would neither move nor fire again.
  UnitRecord* unit = record->unit;
  const bool unitFiring = unit != nullptr && unit->artilleryRecord == record &&
                          (unit->carryState & CARRY_FIRING_ARTILLERY) != 0;
  if (record->active != 0 || unitFiring) g_ruleHooks.endArtilleryMission(record);
  // The unit and the record let go of each other, a record found in no list included, so that
  // neither names the other once it is freed.
  if (unit != nullptr && unit->artilleryRecord == record) unit->artilleryRecord = nullptr;
  record->unit = nullptr;
  if (ValidForce(force) && Unlink(&g_forces[force].artillery, record)) FreeRecord(record);
}

void FreeAirSortie(AirSortieRecord* record) {
  if (record == nullptr || !ValidForce(record->force)) return;
  if (Unlink(&g_forces[record->force].airSorties, record)) FreeRecord(record);
}

int FreeTrpRecord(TrpRecord* record) {
  if (record == nullptr || !Unlink(&g_trps, record)) return 0;
  delete record;
  return 1;
}

// Unlinks and frees the units that RemoveUnitFromPlay has left behind, recognised by h = -999.
// References to them are not looked for again, since that function has already cleared them.
void PurgeRemovedUnits(int force) {
  if (!ValidForce(force)) return;
  g_forces[force].unitsRemoved = 0;
  UnitRecord** link = &g_forces[force].units;
  while (*link != nullptr) {
    UnitRecord* unit = *link;
    if (unit->position.h == -999) {
      NoteUnitPlacementChange();
      *link = unit->next;
      FreeRecord(unit);
    } else {
      // link moves on just past a unit that stays. After a removal it already leads to the next
      // unit, so two removed units in a row are both caught.
      link = &unit->next;
    }
  }
}

// Makes the other units and the missiles let go of the unit, and drops its own targets. Missiles
// fired by it or at it are deactivated. Carrier and tower links are not touched;
// RemoveUnitFromPlay sees to those.
void ClearUnitReferences(UnitRecord* unit) {
  for (MissileInFlight* m = g_missilesInFlight; m != nullptr; m = m->next) {
    if (m->firer == unit || m->target == unit) {
      // The missile must remain in the list through this call, as the loop goes on from its next
      // pointer.
      DeactivateMissile(m, 0);
      m->firer = nullptr;
      m->target = nullptr;
    }
  }
  // Every force, the unit's own included: a unit handed over to another force may still be
  // named by its old comrades, and a purged unit must leave no link behind. Each unit is cleared
  // on its own, so in a combat step the index's array of the units serves as well as the list
  // and spares the walk from record to record.
  const auto clear = [unit](UnitRecord* u) {
    if (u->priorityTarget == unit) {
      u->priorityTarget = nullptr;
      u->flags2 &= static_cast<uint16_t>(~FLAGS2_PRIORITY_TARGET);
    }
    if (u->target == unit) u->target = nullptr;
  };
  for (int f = 0; f < FORCE_SLOTS; ++f) {
    if (const PlaceEntries* entries = StandingPlaceEntriesOf(f); entries != nullptr) {
      for (UnitRecord* u : entries->units) clear(u);
    } else {
      for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) clear(u);
    }
  }
  unit->target = nullptr;
  unit->priorityTarget = nullptr;
  unit->flags2 &= static_cast<uint16_t>(~FLAGS2_PRIORITY_TARGET);
  unit->inboundMissiles = 0;
}

// Puts the unit at its nextStepPoint, pulled inside the map frame, so the caller must set that
// point first.
void BringUnitOntoMap(UnitRecord* unit) {
  if (unit == nullptr) return;
  const PackedPoint due = unit->nextStepPoint;
  const PackedPoint at = NearestPointInsideFrame(due);
  // Orders are counted from 1, so orders[1] is the first. If it is a move to the very point being
  // shifted, it shifts too; otherwise the unit would still be bound for the place outside the
  // frame.
  if (unit->orderCount > 0 && IsMoveOrderKind(unit->orders[1].kind) && unit->orders[1].h == due.h &&
      unit->orders[1].v == due.v) {
    unit->orders[1].h = at.h;
    unit->orders[1].v = at.v;
  }
  unit->state = UNIT_ON_MAP;
  unit->nextStepPoint = at;
  unit->position = at;
  NoteUnitChanged(unit);
  // How far it is seen and how high it sees from where it stands, as a load works them out
  // again: elevation first, since a helicopter that may not stay landed there lifts off.
  g_ruleHooks.updateUnitElevation(unit);
  g_ruleHooks.updateUnitVisibility(unit);
}

// Takes the unit out of the game but keeps its record until PurgeRemovedUnits runs. Order matters:
// the cargo is set down while the unit still has its state, position and visible flag, which the
// cargo takes over, and the artillery record is freed while carryState still shows a mission being
// fired. Blanking the fields earlier would lose both.
void RemoveUnitFromPlay(UnitRecord* unit, int showEffect) {
  if (unit == nullptr || !ValidForce(unit->force)) return;
  g_forces[unit->force].unitsRemoved = 1;
  if (showEffect && unit->state != UNIT_OFF_MAP && (unit->flags2 & FLAGS2_VISIBLE) != 0) {
    g_combatPresenter->FlashUnitLetter('E', unit, 20);
    if (unit->state != UNIT_AWAITING_SETUP) g_combatPresenter->InvalidateMapArea(unit->frameRect);
  }
  ClearUnitReferences(unit);

  const auto setDown = [unit](UnitRecord* p) {
    bool carried = p->carrier == unit;
    bool towed = p->tower == unit;
    if (p == unit || (!carried && !towed)) return;
    if (carried) p->carryState &= static_cast<uint16_t>(~CARRY_CARRIED);
    if (towed) p->carryState &= static_cast<uint16_t>(~CARRY_TOWED);
    CopyBits(&p->flags2, unit->flags2, FLAGS2_VISIBLE);
    if (unit->state == UNIT_OFF_MAP) {
      // The cargo of a unit that leaves play off the map comes on at its side's edge.
      int16_t v = static_cast<int16_t>(g_mapInnerRect.top + 40);
      // With an inner frame from 0 to 1000, Blue's cargo enters at h = 40 and that of any other
      // force at h = 960.
      int16_t h = unit->force == FORCE_BLUE ? static_cast<int16_t>(g_mapInnerRect.left + 40)
                                            : static_cast<int16_t>(g_mapInnerRect.right - 40);
      p->nextStepPoint = PackedPoint{v, h};
      BringUnitOntoMap(p);
    } else {
      p->state = unit->state;
      p->position = unit->position;
    }
    PlaceUnitSymbol(p, p->position);
    if (carried) p->carrier = nullptr;
    if (towed) p->tower = nullptr;
  };
  ForEachUnitLinkedTo(unit, setDown, unit->force, unit->force);

  // The record's own force byte names the list that holds it.
  FreeArtilleryRecord(unit->artilleryRecord);

  // This position is the mark by which PurgeRemovedUnits finds the unit.
  unit->position = PackedPoint{-999, -999};
  PlaceUnitSymbol(unit, unit->position);
  unit->flags2 &= static_cast<uint16_t>(~FLAGS2_VISIBLE);
  unit->state = UNIT_OFF_MAP;
  unit->orderCount = 0;
  unit->group = nullptr;
  unit->taskCode = 0;
  unit->savedTaskCode = 0;
  unit->visibleRange = 0;
  unit->thermalVisibleRange = 0;
  unit->carryState = 0;
  unit->sortDistance = 0;
  unit->smokeCooldown = 999;
  unit->nextActionTime = g_gameClock + 100.0;
  unit->capacity = 0;
  unit->personnel = 0;
  unit->elements = 0;
  unit->attachmentTypeId = 0;
  unit->reserved170 = 0;
  unit->workSite = PackedPoint{};
  unit->smokeCharges = 0;
  unit->reserved734 = 0;
  unit->reserved736 = 0;
  unit->routePlanId = 0;
  unit->magazineFitted = 0;
  unit->artilleryRecord = nullptr;
  unit->flags1 &= static_cast<uint16_t>(~0x6700);  // bits 8, 9, 10, 13, 14
  unit->flags2 &= static_cast<uint16_t>(~0x4010);  // bits 4, 14
  unit->flags3 = 0;
  unit->flags4 &= static_cast<uint16_t>(~0xFF3F);  // bits 0..5, 8..15
  unit->spottedByMask2 = 0;
  unit->itemArmed = 0;
  unit->itemValue = 0;
  unit->itemKnownMask = 0;
  unit->timerHour = 0;
  unit->timerMinute = 0;
  ResetSop(&unit->sop);  // also clears SOP_EVASIVE_ACTION
  unit->carrier = nullptr;
  unit->tower = nullptr;
}

// A landing refused by the terrain leaves the altitude as it was, without a message. Units not on
// the map skip the terrain test.
void SetAltitudeState(UnitRecord* unit, int altitude) {
  if (unit == nullptr) return;
  bool onMap = unit->state == UNIT_ON_MAP || unit->state == UNIT_FIXED_POSITION;
  if (altitude == ALTITUDE_LANDED && onMap && CannotLandHere(unit, unit->position, 0)) return;
  g_ruleHooks.setUnitAltitude(unit, altitude);
  if (g_ordersPhaseRunning) g_combatPresenter->ShowUnitStatusLine(0, unit, 0);
}

namespace {

bool InsideLandingZone(PackedPoint p) {
  for (LandingZoneRecord* z = g_landingZones; z != nullptr; z = z->next) {
    if (PointInRect(p, z->rect)) return true;
  }
  return false;
}

int TerrainClass(TerrainCell cell) {
  return cell >> CELL_MOVE_COST_SHIFT;
}

}  // namespace

// 0 means landing is allowed. A null unit or a point off the map gives 1, and a unit awaiting
// setup may be put anywhere. The exceptions are tried in turn, and the first that fits allows the
// landing; the message appears just when none does and showMessage is set.
int CannotLandHere(UnitRecord* unit, PackedPoint point, int showMessage) {
  if (unit == nullptr) return 1;
  if (unit->state == UNIT_AWAITING_SETUP) return 0;
  const TerrainCell* cell = CellAtPoint(point);
  if (cell == nullptr) return 1;
  bool water = TerrainClass(*cell) == TERRAIN_CLASS_WATER;
  bool town = (*cell & CELL_TOWN) != 0;
  // A road makes the cell open to landing whatever else is in it, water included.
  if ((!town && (*cell & CELL_WOODS) == 0 && !water) || (*cell & CELL_ROAD) != 0) return 0;
  if (unit->typeId == 2016 && !water) return 0;
  const UnitTypeRecord* t = UnitTypeOf(unit->typeId);
  // Both dimensions must fit: a type 1400 long and 1600 wide is still refused in a town.
  if (town && t != nullptr && t->lengthCm <= 1500 && t->widthCm <= 1500) return 0;
  if (InsideLandingZone(point)) return 0;
  if (showMessage) {
    g_combatPresenter->ShowAlert(
        1, 1, 200, 100, 13071, 0, 0,
        "Can't land helicopter in woods, town, or on water - except on a road or LZ.");
  }
  return 1;
}

// 1 means the unit stands in water with no bridge or landing zone under it. *bridge is nulled
// first, so it can be read after any return, and is set just when a bridge is what keeps the unit
// dry. With strict set, a road cell returns 0 before bridges are searched, leaving *bridge null.
int UnitInWater(UnitRecord* unit, int strict, BridgeRecord** bridge) {
  if (bridge != nullptr) *bridge = nullptr;
  if (unit == nullptr || unit->state == UNIT_OFF_MAP || unit->state == UNIT_AWAITING_SETUP)
    return 0;
  const TerrainCell* cell = CellAtPoint(unit->position);
  if (cell == nullptr) return 0;
  if (TerrainClass(*cell) != TERRAIN_CLASS_WATER) return 0;
  if (strict && (*cell & CELL_ROAD) != 0) return 0;
  for (BridgeRecord* b = g_bridges; b != nullptr; b = b->next) {
    if (PointInRect(unit->position, b->rect)) {
      if (bridge != nullptr) *bridge = b;
      return 0;
    }
  }
  return InsideLandingZone(unit->position) ? 0 : 1;
}

// Can only clear the carrier's ATGM field, when no ATGM team is being carried any more; loading a
// team does not set it here.
void UpdateCarrierLoadFlags(UnitRecord* carrier) {
  bool team = false;
  ForEachUnitLinkedTo(carrier, [&](const UnitRecord* u) {
    team = team || (u->carrier == carrier && (u->carryState & CARRY_CARRIED) != 0 &&
                    (u->flags2 & FLAGS2_ATGM_FIELD) == FLAGS2_ATGM_TEAM);
  });
  if (!team) carrier->flags2 &= static_cast<uint16_t>(~FLAGS2_ATGM_FIELD);
}

// The old group is dropped first, so key 0, key 99 or a key the force does not have leaves the
// unit in no group. Only groups of the unit's own force are searched.
void AttachUnitToGroup(UnitRecord* unit, int groupKey) {
  unit->group = nullptr;
  if (groupKey == 0 || groupKey == 99 || !ValidForce(unit->force)) return;
  for (TaskGroup* g = g_forces[unit->force].groups; g != nullptr; g = g->next) {
    if (g->groupKey == groupKey) {
      unit->group = g;
      return;
    }
  }
}

int UnitTypeValue(int typeId) {
  // Markers, whose ids lie below 1000, and invalid types count as worth nothing.
  if (typeId <= 1000 || !IsValidUnitTypeId(typeId)) return 0;
  return g_unitTypes[typeId - 1000].valuePerElement;
}

// Kind 1 scores an exit with the unit's whole element count and ignores `elements`, so it must be
// called before RemoveUnitFromPlay zeroes that count. Kind 2 scores a loss of `elements`: 3 lost
// at 20 each add 60 to the force's losses and, between Blue and Red, 60 to the opponent's
// enemyLossValue.
void AddUnitValue(int kind, UnitRecord* unit, int elements) {
  if (unit == nullptr || !ValidForce(unit->force)) return;
  int value = UnitTypeValue(unit->typeId);
  ForceRecord& force = g_forces[unit->force];
  if (kind == 1) {
    force.exitedValue += unit->elements * value;
  } else if (kind == 2) {
    force.lossValue += elements * value;
    if (unit->force == FORCE_BLUE) g_forces[FORCE_RED].enemyLossValue += elements * value;
    if (unit->force == FORCE_RED) g_forces[FORCE_BLUE].enemyLossValue += elements * value;
  }
}

int HasLineChargeWeapon(UnitRecord* unit, int* present, int* disabled, int* loaded, int* slot) {
  int isPresent = 0, isDisabled = 0, isLoaded = 0, at = -1;
  for (int s = 0; s < WEAPON_SLOTS; ++s) {
    // A slot stores the weapon id less 1000, negated when the weapon is disabled: 135 is weapon
    // 1135 in order, -135 the same weapon disabled.
    int value = unit->weaponSlots[s];
    int index = value < 0 ? -value : value;
    if (index == 0 || !IsLineChargeWeapon(1000 + index)) continue;
    isPresent = 1;
    isDisabled = value < 0;
    isLoaded = unit->ammunition[s] > 0;
    at = s;
    // Stops at the first charge ready to fire. If none is ready, the results describe the last
    // charge found, and slot is -1 when there is none at all.
    if (!isDisabled && isLoaded) break;
  }
  if (present != nullptr) *present = isPresent;
  if (disabled != nullptr) *disabled = isDisabled;
  if (loaded != nullptr) *loaded = isLoaded;
  if (slot != nullptr) *slot = at;
  return isPresent && !isDisabled && isLoaded ? 1 : 0;
}

namespace {

bool IsMineClearingVehicle(const UnitRecord* unit) {
  const UnitTypeRecord* t = UnitTypeOf(unit->typeId);
  return t != nullptr && (t->typeFlags6 & TYPE6_MINE_CLEARING_VEHICLE) != 0;
}

}  // namespace

// Looks for a line charge on the unit itself or on a vehicle it tows. A return of 1 says that a
// mine-clearing vehicle was found, not that its charge can be fired; the caller must look at
// disabled and loaded for that. A null unit or an aircraft gives 0 with slot -1.
int FindMineClearingCharge(UnitRecord* unit, UnitRecord** chargeUnit, int* found, int* disabled,
                           int* loaded, int* slot) {
  int isFound = 0;
  UnitRecord* charge = nullptr;
  int present = 0, isDisabled = 0, isLoaded = 0, at = -1;
  if (unit != nullptr && (unit->classFlags & CLASS_AIRCRAFT) == 0) {
    if (IsMineClearingVehicle(unit)) {
      isFound = 1;
      charge = unit;
      HasLineChargeWeapon(unit, &present, &isDisabled, &isLoaded, &at);
    } else if ((unit->carryState & CARRY_TOWING) != 0) {
      for (int f = 1; f < FORCE_SLOTS && charge == nullptr; ++f) {
        for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) {
          if (u->tower != unit || !IsMineClearingVehicle(u)) continue;
          isFound = 1;
          // A towed vehicle is handed back just when its charge is ready, so *chargeUnit can be
          // null with *found 1. The search then goes on, and the flags are those of the last
          // vehicle tried.
          if (HasLineChargeWeapon(u, &present, &isDisabled, &isLoaded, &at)) {
            charge = u;
            break;
          }
        }
      }
    }
  }
  if (chargeUnit != nullptr) *chargeUnit = charge;
  if (found != nullptr) *found = isFound;
  if (disabled != nullptr) *disabled = isDisabled;
  if (loaded != nullptr) *loaded = isLoaded;
  if (slot != nullptr) *slot = at;
  return isFound;
}

void RefreshAllVisibilityRanges() {
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) {
      // Units off the map are passed over, which leaves the zero ranges set by RemoveUnitFromPlay
      // in place.
      if (u->state != UNIT_OFF_MAP) g_ruleHooks.updateUnitVisibility(u);
    }
  }
}

// CopyUnitState copies both marks, so a part split off a marked unit is marked as well until this
// clears them.
void ClearForceUnitMarks(int force) {
  if (!ValidForce(force)) return;
  // Each unit is cleared on its own, so in a combat step the index's array of the units serves
  // as well as the list and spares the walk from record to record.
  const auto clear = [](UnitRecord* u) {
    u->mark1 = 0;
    u->mark2 = 0;
  };
  if (const PlaceEntries* entries = StandingPlaceEntriesOf(force); entries != nullptr) {
    for (UnitRecord* u : entries->units) clear(u);
  } else {
    for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) clear(u);
  }
}

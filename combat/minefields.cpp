/*
 * Keeps the list of minefields headed by g_minefields and plays out laying, arming, detecting,
 * striking and clearing them. The functions that create a field fill a record and append it to the
 * list; CountMinefieldTimers arms fields and removes them when their time is up. Knowledge has two
 * levels: a field's knownMask covers the whole field, while its cells hold the forces that learnt
 * them and a mine density that starts at 100 and falls. A crossing goes through MineStrikeCheck,
 * which turns encounter percentage and density into a chance, rolls it against the unit's
 * elements, applies the strikes and then thins the cells behind the unit. FireLineCharge thins a
 * whole lane instead.
 */
#include "combat/minefields.h"

#include <algorithm>
#include <new>
#include <optional>

#include "combat/bursts.h"
#include "combat/combat_phase.h"
#include "combat/fire_helpers.h"
#include "combat/fire_presenter.h"
#include "combat/hit_chance.h"
#include "combat/known_minefields.h"
#include "combat/obstacles.h"
#include "combat/unit_losses.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/map_scale.h"
#include "gamedata/support_records.h"
#include "gamedata/unit_life.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"
#include "toolbox/random.h"

namespace {

constexpr int kLineChargeRocketSound = 19005;
constexpr int kLineChargeBlastSound = 19000;

bool Has(uint16_t flags, uint16_t bits) {
  return (flags & bits) != 0;
}

int ItemClass(const UnitRecord* u) {
  return (u->flags3 & FLAGS3_ATTACHMENT_CLASS) >> 2;
}

// Replaces just the class bits, so the other flags held in flags3, such as FLAGS3_WORKING,
// survive.
void SetItemClass(UnitRecord* u, int itemClass) {
  u->flags3 = uint16_t((u->flags3 & ~FLAGS3_ATTACHMENT_CLASS) |
                       ((itemClass << 2) & FLAGS3_ATTACHMENT_CLASS));
}

// An out-of-range force gives 0, so OR-ing the result into a mask changes nothing.
uint16_t MineForceBit(int force) {
  return force >= 0 && force < FORCE_SLOTS ? g_forceBits[force] : 0;
}

// The 11 x 11 map units round the point that a minefield marker covers.
ShortRect MinefieldRectAt(PackedPoint p) {
  // The order is top, left, bottom, right, the last two being one past the end. A marker at h 100
  // gives left 95 and right 106: units 95 to 105, with the marker in column 5.
  return ShortRect{int16_t(p.v - 5), int16_t(p.h - 5), int16_t(p.v + 6), int16_t(p.h + 6)};
}

// Walks the links rather than the records, so an empty list needs no special case. The field's own
// `next` must already be null. Appending at the tail keeps older fields first, which decides what
// MinefieldCellAt returns where fields overlap.
void AppendMinefield(MinefieldRecord* field) {
  MinefieldRecord** link = &g_minefields;
  while (*link != nullptr) link = &(*link)->next;
  *link = field;
}

// In a cell, [0] is the mask of forces that have learnt it and [1] the mine density in percent,
// 100 being untouched.
void SetCellsUnknownAndLaid(MinefieldRecord* field) {
  for (auto& column : field->cells) {
    for (auto& cell : column) {
      cell[0] = 0;
      cell[1] = 100;
    }
  }
}

void DrawNewMinefield() {
  Presenter().RebuildMapPicture();
  Presenter().InvalidateMap();
}

// Cells of the strip behind a unit that faces the direction: the first corner and the last one,
// both included.
struct Strip {
  int h0, v0, h1, v1;
};

// The strip is five units across the line of advance and three deep, the unit's own row included.
// Facing 2 at h 50, v 80 gives h 48 to 50 and v 78 to 82. Diagonal facings share the strip of 4 (3
// and 5) or of 0 (1 and 7).
Strip StripBehind(PackedPoint p, int facing) {
  const int h = p.h, v = p.v;
  switch (facing) {
    case 2:
      return {h - 2, v - 2, h, v + 2};
    case 3:
    case 4:
    case 5:
      return {h - 2, v - 2, h + 2, v};
    case 6:
      return {h, v - 2, h + 2, v + 2};
    default:
      return {h - 2, v, h + 2, v + 2};
  }
}

void AddRectToKnownRegion(int force, const ShortRect& r) {
  if (force < 1 || force >= FORCE_SLOTS) return;
  pf::Region*& region = g_forces[force].knownMinefieldRegion;
  if (region == nullptr) return;
  // ShortRect starts with top, pf::Rect with left, so the fields are passed by name in the other
  // order.
  const pf::Region add = pf::Region::FromRect(pf::Rect{r.left, r.top, r.right, r.bottom});
  *region = pf::Union(*region, add);
}

// The base chance of a strike per element and the range it is rolled in.
void StrikeChance(const UnitRecord* unit, const MinefieldRecord& field, float* x, int* range) {
  const bool infantry = IsFootUnit(unit);
  *range = 100;
  const float plain = infantry ? field.infantryEncounterPercent : field.otherEncounterPercent;
  // The reduced chance needs both a field known to the force and the breaching procedure; a unit
  // missing either one takes the full encounter percentage.
  if (!HasKnownMinefieldAt(unit->force, unit->position) ||
      !Has(unit->sop.word1, SOP_CROSS_MINES_BREACHING_SPEED)) {
    *x = plain;
    return;
  }
  // The lane-clearing values of the installed item, or of the unit's own type.
  const int key = unit->attachmentTypeId != 0 ? unit->attachmentTypeId : unit->typeId;
  const UnitTypeRecord* keyType = UnitTypeOf(key);
  const std::optional<LaneClearing> lane =
      LaneClearingOf(key, keyType != nullptr ? AttachmentClassOf(*keyType) : 0);
  // The lane values scale the percentage for other units, even when the unit is on foot. Without
  // them the plain chance drops to a hundredth: 55 becomes 0.55, which in a range of 100 beats a
  // roll of 0 alone.
  if (lane.has_value())
    *x = float(field.otherEncounterPercent) * lane->strikeFactor;
  else
    *x = plain * 0.01f;
  // Mine-clearing infantry, and a chance that came out as zero, get 1 in a range of 1000, so a
  // known field keeps a small risk.
  if ((infantry && Has(unit->classFlags2, CLASS2_CLEARS_MINES)) || !(*x > 0.0f)) {
    *x = 1.0f;
    *range = 1000;
  }
}

// Applies one strike to one element. Tracked vehicles are destroyed on rolls 0 to 9, suppressed on
// 91 to 99 and immobilized otherwise; other vehicles are destroyed on 0 to 19 and immobilized
// otherwise. An installed item of class 1 to 6 takes any result but suppression in the vehicle's
// place.
void VehicleMineStrike(UnitRecord* unit) {
  MinefieldDetected(unit, unit->position);
  unit->flags1 |= FLAGS1_IN_KNOWN_MINEFIELD;
  const int a = Random(100);
  ShowBurstAt(unit->position, SOUND_SMALL_BURST);
  enum { kSuppressed, kImmobilized, kDestroyed } result;
  if (Has(unit->classFlags, CLASS_TRACKED))
    result = a <= 9 ? kDestroyed : a > 90 ? kSuppressed : kImmobilized;
  else
    result = a <= 19 ? kDestroyed : kImmobilized;
  if (result == kSuppressed) {
    SuppressUnit(unit, 1);
    Presenter().FlashLetter('S', unit, 15);
    return;
  }
  const int itemClass = ItemClass(unit);
  if (itemClass >= 1 && itemClass <= 6) {
    // The installed item takes the blast in place of the vehicle.
    const int c = Random(100);
    // Integer division: class 1 is lost on rolls below 95, class 2 below 45, class 3 below 28 and
    // class 6 below 11. Whether or not the item is lost, the return below spares the vehicle.
    if (c < 100 / itemClass - 5) {
      SetItemClass(unit, ITEM_CLASS_LOST);
      if (Has(unit->flags3, FLAGS3_WORKING)) {
        unit->flags3 &= uint16_t(~FLAGS3_WORKING);
        unit->workSite = PackedPoint{};
      }
      unit->orderCount = 0;
      // An attached item is removed and its class cleared to 0, so ITEM_CLASS_LOST stays only on a
      // unit without an attachment type.
      if (unit->attachmentTypeId != 0) {
        unit->attachmentTypeId = 0;
        SetItemClass(unit, 0);
        Presenter().RefreshUnitSymbol(unit);
      }
      Presenter().FlashLetter('D', unit, 25);
    }
    return;
  }
  if (result == kDestroyed) {
    if (unit->elements > 1) {
      LoseElements(unit, 1);
    } else {
      SuppressUnit(unit, 1);
      // The cargo takes its losses before DestroyUnit, while the carrier's state and element count
      // still describe what it carried.
      if (Has(unit->carryState, CARRY_CARRYING | CARRY_TOWING))
        CargoLossesFromCarrierLoss(unit, unit->elements, 50);
      DestroyUnit(unit);
    }
    return;
  }
  ImmobilizeElement(unit, 1);
}

// One strike stands for the whole foot unit, which is why MineStrikeCheck stops rolling after it.
void PersonnelMineStrike(UnitRecord* unit) {
  MinefieldDetected(unit, unit->position);
  unit->flags1 |= FLAGS1_IN_KNOWN_MINEFIELD;
  ShowBurstAt(unit->position, SOUND_SMALL_BURST);
  const bool visible = Has(unit->flags2, FLAGS2_VISIBLE);
  if (visible) Presenter().FlashUnit(unit, 5);
  const int d = Random(100) + 1;
  // With d from 1 to 100, severity 60 comes up in 10 cases, 40 in 15, and 30, 20 and 10 in 25
  // each.
  const int severity = d <= 10 ? 60 : d <= 25 ? 40 : d <= 50 ? 30 : d <= 75 ? 20 : 10;
  if (visible) {
    Presenter().ScrollTo(unit->position);
    Presenter().HitMarker(unit);
  }
  InflictCasualties(nullptr, unit, nullptr, severity);
  SuppressUnit(unit, 1);
  Presenter().RefreshUnitSymbol(unit);
}

// Presentation alone; ammunition and cells are changed by FireLineCharge. The sounds play even for
// a unit that is not visible, but the rocket and burst frames do not.
void ShowLineCharge(const UnitRecord* unit, PackedPoint point) {
  FirePresenter& p = Presenter();
  if (Has(unit->flags2, FLAGS2_VISIBLE)) {
    p.LineChargeRocket(DirectionSector(5, unit->position, point), unit->position);
    p.PlaySound(kLineChargeRocketSound);
    p.PlaySound(kLineChargeBlastSound);
    for (int frame = 0; frame < 6; ++frame) {
      p.BurstFrame(1, frame, point, 0, 0);
      p.Delay(7);
    }
    p.Delay(45);
    p.InvalidateMapArea(ShortRect{int16_t(point.v - 50), int16_t(point.h - 50),
                                  int16_t(point.v + 50), int16_t(point.h + 50)});
  } else {
    p.PlaySound(kLineChargeRocketSound);
    p.PlaySound(kLineChargeBlastSound);
  }
}

// The lane a line charge clears across the grid, by the direction it was fired in.
bool InLane(int sector, int column, int row) {
  // Each lane is five wide and runs through the centre cell (5, 5). Straight shots fix the columns
  // or rows 3 to 7; sectors 1 and 5 follow the diagonal where column + row stays near 10, and the
  // default, which is 3 and 7 after the mask, the one where the two are equal.
  switch (sector & 7) {
    case 0:
    case 4:
      return column >= 3 && column <= 7;
    case 2:
    case 6:
      return row >= 3 && row <= 7;
    case 1:
    case 5:
      return column + row >= 8 && column + row <= 12;
    default:
      return row - column >= -2 && row - column <= 2;
  }
}

}  // namespace

int MinefieldVisibility(int kind, PackedPoint location) {
  if (kind != MINE_KIND_SURFACE && kind != MINE_KIND_SCATTERABLE) return 0;
  // A non-zero terrain class at the location halves the distance.
  return TerrainClassOf(CellBitsAt(location)) != 0 ? 500 : 1000;
}

MinefieldRecord* NewMinefieldFromScenario(const UnitRecord* marker) {
  if (marker == nullptr || marker->force >= FORCE_SLOTS) return nullptr;
  MinefieldRecord* field = new (std::nothrow) MinefieldRecord{};
  if (field == nullptr) {
    g_combatPresenter->MemoryErrorAlert();
    return nullptr;
  }
  field->location = marker->position;
  field->markerRect = MinefieldRectAt(marker->position);
  field->kind = marker->typeId;
  // At the start no force but the marker's own has its bit in the mask.
  field->knownMask = g_forceBits[marker->force];
  field->selfDestructMinutes = 0;
  // Reads kind and location, so both must be set before this.
  field->spottingDistance = int16_t(MinefieldVisibility(field->kind, field->location));
  // The owner knows the whole field through knownMask; the cells record only what each force
  // has learnt by crossing or clearing them.
  SetCellsUnknownAndLaid(field);
  field->owner = marker->force;
  field->drawn = (marker->flags2 & FLAGS2_VISIBLE) != 0 ? 1 : 0;
  field->active = 1;
  field->armingMinutes = 0;
  field->infantryEncounterPercent = 55;
  field->otherEncounterPercent = 55;
  AppendMinefield(field);
  return field;
}

// Kind, owner, timers, percentages, knownMask and spotting distance come from the definition
// unchanged; the distance is not worked out again for the new point.
MinefieldRecord* NewMinefieldFromDefinition(const MinefieldRecord& definition, int drawn,
                                            PackedPoint point) {
  MinefieldRecord* field = new (std::nothrow) MinefieldRecord(definition);
  if (field == nullptr) return nullptr;
  // The copy brings the definition's link along; left in place, it would make AppendMinefield join
  // that chain to the list.
  field->next = nullptr;
  field->location = point;
  field->markerRect = MinefieldRectAt(point);
  field->drawn = uint8_t(drawn);
  SetCellsUnknownAndLaid(field);
  AppendMinefield(field);
  return field;
}

MinefieldRecord* NewMinefieldLaidByUnit(int owner, int kind, PackedPoint point, int knownTo,
                                        int drawn, int armingMinutes, int selfDestructMinutes) {
  MinefieldRecord* field = new (std::nothrow) MinefieldRecord{};
  if (field == nullptr) {
    g_combatPresenter->MemoryErrorAlert();
    return nullptr;
  }
  field->location = point;
  field->markerRect = MinefieldRectAt(point);
  field->kind = int16_t(kind);
  field->knownMask = uint16_t(knownTo);
  field->selfDestructMinutes = int16_t(selfDestructMinutes);
  field->spottingDistance = int16_t(MinefieldVisibility(kind, point));
  SetCellsUnknownAndLaid(field);
  field->owner = uint8_t(owner);
  field->drawn = uint8_t(drawn);
  // A field with an arming delay starts inactive and is switched on by CountMinefieldTimers.
  field->active = armingMinutes == 0 ? 1 : 0;
  field->armingMinutes = uint8_t(armingMinutes);
  field->infantryEncounterPercent = 55;
  field->otherEncounterPercent = 55;
  AppendMinefield(field);
  if (drawn != 0) DrawNewMinefield();
  return field;
}

// Unlinks and frees the field, then nulls the caller's pointer. That pointer must be the caller's
// own variable, not a link of the list, because unlinking would change it before the delete. A
// record that is not in the list is left alone.
void DeleteMinefield(MinefieldRecord** minefield) {
  if (minefield == nullptr || *minefield == nullptr) return;
  for (MinefieldRecord** link = &g_minefields; *link != nullptr; link = &(*link)->next) {
    if (*link != *minefield) continue;
    *link = (*minefield)->next;
    delete *minefield;
    *minefield = nullptr;
    g_minefieldsChanged = 1;
    // Comes after the unlinking, so the regions are rebuilt from a list without this field.
    RebuildKnownMinefieldRegions();
    Presenter().RebuildMapPicture();
    Presenter().InvalidateMap();
    return;
  }
}

// Each call takes one minute off one timer of a field, arming first. With 3 arming and 60
// self-destruct minutes the field becomes active on the third call and is deleted on the 63rd. A
// self-destruct time of 0 means it does not expire.
void CountMinefieldTimers() {
  MinefieldRecord* next = nullptr;
  for (MinefieldRecord* field = g_minefields; field != nullptr; field = next) {
    // Saved first, because DeleteMinefield may free the record and null `field`.
    next = field->next;
    if (field->armingMinutes != 0) {
      if (--field->armingMinutes == 0) {
        field->active = 1;
        g_minefieldsChanged = 1;
      }
    } else if (field->active != 0 && field->selfDestructMinutes != 0) {
      if (--field->selfDestructMinutes <= 0) {
        g_minefieldsChanged = 1;
        DeleteMinefield(&field);
      }
    }
  }
}

// Returns the oldest field covering the point, armed or not. The column and row outputs are left
// untouched when there is none.
MinefieldRecord* MinefieldCellAt(PackedPoint p, int* column, int* row) {
  for (MinefieldRecord* m = g_minefields; m != nullptr; m = m->next) {
    if (!PointInRect(p, m->markerRect)) continue;
    if (column != nullptr) *column = p.h - m->markerRect.left;
    if (row != nullptr) *row = p.v - m->markerRect.top;
    return m;
  }
  return nullptr;
}

int PointInActiveMinefield(PackedPoint p) {
  for (const MinefieldRecord* m = g_minefields; m != nullptr; m = m->next) {
    if (m->active != 0 && PointInRect(p, m->markerRect)) return 1;
  }
  return 0;
}

// Asks about whole fields: the force must own an active field or have its bit in knownMask. Cells
// learnt by crossing do not count here.
int HasKnownMinefieldAt(int force, PackedPoint p) {
  if (force < 1 || force >= FORCE_SLOTS) return 0;
  for (const MinefieldRecord* m = g_minefields; m != nullptr; m = m->next) {
    if (m->active == 0) continue;
    if (m->owner != force && (m->knownMask & g_forceBits[force]) == 0) continue;
    if (PointInRect(p, m->markerRect)) return 1;
  }
  return 0;
}

// Adds the force to those that know the cell and removes base to base + spread points of density.
// With base 50 and spread 50, a roll of 20 takes a cell from 100 to 30.
void UpdateMineCell(MinefieldRecord* field, int column, int row, int force, int base, int spread) {
  if (field == nullptr || column < 0 || row < 0 || column >= MINE_GRID_SIZE ||
      row >= MINE_GRID_SIZE)
    return;
  uint8_t* cell = field->cells[column][row];
  cell[0] = uint8_t(cell[0] | MineForceBit(force));
  const int density = cell[1] - (base + Random(spread + 1));
  // Clamped before the cast, since a negative density would wrap to a high one in eight bits.
  cell[1] = uint8_t(std::max(0, density));
}

// Thins the strip behind the unit in every field that covers the point, so overlapping fields are
// all cleared. How much goes depends on the unit: mine-clearing infantry removes 95 to 100 points,
// an item of class 1 to 6 removes 90 to 100, other foot units 50 to 100 and the rest 25 to 100.
void MarkMineCellsKnown(UnitRecord* unit, PackedPoint point, int facing) {
  const Strip s = StripBehind(point, facing);
  AddRectToKnownRegion(unit->force,
                       ShortRect{int16_t(s.v0), int16_t(s.h0), int16_t(s.v1), int16_t(s.h1)});
  int base = 25, spread = 75;
  const int itemClass = ItemClass(unit);
  if (IsFootUnit(unit) && Has(unit->classFlags2, CLASS2_CLEARS_MINES)) {
    base = 95;
    spread = 5;
  } else if (itemClass >= 1 && itemClass <= 6) {
    base = 90;
    spread = 10;
  } else if (IsFootUnit(unit)) {
    base = 50;
    spread = 50;
  }
  for (MinefieldRecord* m = g_minefields; m != nullptr; m = m->next) {
    if (!PointInRect(point, m->markerRect)) continue;
    for (int h = s.h0; h <= s.h1; ++h) {
      for (int v = s.v0; v <= s.v1; ++v) {
        const int column = h - m->markerRect.left;
        const int row = v - m->markerRect.top;
        // The strip can reach past the field's edge: at column 0 with facing 2 it spans columns -2
        // to 0, and just the last is in the grid.
        if (column < 0 || row < 0 || column >= MINE_GRID_SIZE || row >= MINE_GRID_SIZE) continue;
        UpdateMineCell(m, column, row, unit->force, base, spread);
      }
    }
  }
}

int MineStrikeCheck(UnitRecord* unit) {
  if (unit == nullptr) return 0;
  int column = 0, row = 0;
  MinefieldRecord* field = MinefieldCellAt(unit->position, &column, &row);
  if (field == nullptr) return 0;
  if (HasKnownMinefieldAt(unit->force, unit->position)) unit->flags1 |= FLAGS1_IN_KNOWN_MINEFIELD;
  float x = 0;
  int range = 100;
  // Worked out before any strike, because a strike makes the field known and would change the
  // answer for the elements still to roll.
  StrikeChance(unit, *field, &x, &range);
  // Scales the chance by the density left: 55 percent in a cell at 40 gives 22, so rolls 0 to 21
  // strike.
  x = x * float(field->cells[column][row][1]) / 100.0f;
  const bool infantry = IsFootUnit(unit);
  bool struck = false;
  // The element count and state are read again on every pass, as strikes change them; a unit taken
  // off the map stops rolling.
  for (int i = 1; i <= unit->elements && unit->state != UNIT_OFF_MAP && !(infantry && struck);
       ++i) {
    const int r = Random(range);
    if (!(x > float(r))) continue;
    struck = true;
    if (infantry)
      PersonnelMineStrike(unit);
    else
      VehicleMineStrike(unit);
  }
  // Runs after the rolls, so this crossing faces the old density and later ones the thinned one.
  MarkMineCellsKnown(unit, unit->position, unit->facing);
  return struck ? 1 : 0;
}

// Marks every foreign field at the point as known to the unit's force, and draws it if no earlier
// event did.
void MinefieldDetected(UnitRecord* unit, PackedPoint point) {
  if (unit == nullptr) return;
  for (MinefieldRecord* m = g_minefields; m != nullptr; m = m->next) {
    if (m->owner == unit->force || !PointInRect(point, m->markerRect)) continue;
    m->knownMask = uint16_t(m->knownMask | MineForceBit(unit->force));
    if (m->drawn == 0) {
      m->drawn = 1;
      DrawNewMinefield();
    }
  }
}

void LayMinefield(UnitRecord* unit, int selfDestructMinutes) {
  if (unit == nullptr || unit->force >= FORCE_SLOTS) return;
  static constexpr int kDispensers[] = {1371, 1372, 1398, 1485, 1489, 1490};
  if (std::find(std::begin(kDispensers), std::end(kDispensers), unit->typeId) ==
      std::end(kDispensers))
    return;  // no other mine layer names a kind or an arming delay
  for (int s = 0; s < WEAPON_SLOTS; ++s) {
    if (unit->weaponSlots[s] != 162 && unit->weaponSlots[s] != 163) continue;
    if (unit->ammunition[s] > 0) --unit->ammunition[s];
    break;
  }
  // Forces that have spotted the unit know the field from the start, along with its own.
  const int knownTo = unit->spottedByMask | g_forceBits[unit->force];
  // The arming delay of 3 makes the field active on the third CountMinefieldTimers call.
  NewMinefieldLaidByUnit(unit->force, MINE_KIND_SCATTERABLE, unit->position, knownTo,
                         Has(unit->flags2, FLAGS2_VISIBLE) ? 1 : 0, 3, selfDestructMinutes);
}

// Fires only at the exact location of a minefield or obstacle in range. The charge may belong to
// another record than the unit: range and direction are measured from `unit`, ammunition is taken
// from `holder`.
void FireLineCharge(UnitRecord* unit, PackedPoint point) {
  if (unit == nullptr) return;
  UnitRecord* holder = nullptr;
  int found = 0, disabled = 0, loaded = 0, slot = -1;
  FindMineClearingCharge(unit, &holder, &found, &disabled, &loaded, &slot);
  if (holder == nullptr || disabled != 0 || loaded == 0 || slot < 0 || slot >= WEAPON_SLOTS) return;
  // Both sides are squared distances, so no root is needed.
  const bool inRange = SquaredDistance(unit->position, point) <= double(g_sqRange150);
  bool target = false;
  for (const MinefieldRecord* m = g_minefields; m != nullptr && !target; m = m->next)
    target = PointsEqual(m->location, point) && inRange;
  for (const ObstacleRecord* o = g_obstacles; o != nullptr && !target; o = o->next)
    target = PointsEqual(o->location, point) && inRange;
  if (!target) return;
  ShowLineCharge(unit, point);
  if (holder->ammunition[slot] > 0) --holder->ammunition[slot];
  for (MinefieldRecord* m = g_minefields; m != nullptr; m = m->next) {
    if (!PointInRect(point, m->markerRect)) continue;
    // Taken towards each field's own centre, so overlapping fields may get lanes in different
    // directions.
    const int sector = DirectionSector(5, unit->position, m->location);
    for (int column = 0; column < MINE_GRID_SIZE; ++column) {
      for (int row = 0; row < MINE_GRID_SIZE; ++row) {
        // Removes 75 to 100 points, leaving at most 25 in a full cell.
        if (InLane(sector, column, row)) UpdateMineCell(m, column, row, unit->force, 75, 25);
      }
    }
  }
  for (ObstacleRecord* o = g_obstacles; o != nullptr; o = o->next) {
    if (PointInRect(point, o->rect)) BreachObstacleByLineCharge(o);
  }
  RebuildKnownMinefieldRegions();
  Presenter().RebuildMapPicture();
  Presenter().InvalidateMap();
}

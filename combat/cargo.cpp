/*
 * Decides whether a unit may board a transport, and sets riders and towed loads down again.
 * CanBoardTransport goes through its refusals in order and returns the first code that applies,
 * ending for vehicles in VehicleSlotsCheck for helicopters and CargoAreaFits for other transports.
 * UnloadAllCargo and ReleaseTowedUnits cut the links and, when their second argument is 0, book
 * and remove loads that end up in water or on too weak a bridge. LoadMarkedUnits and
 * LoadNearbyUnits put units aboard.
 */
#include "combat/cargo.h"

#include <vector>

#include "combat/bridges.h"
#include "combat/fire_helpers.h"
#include "combat/unit_losses.h"
#include "gamedata/carry_links.h"
#include "gamedata/game_globals.h"
#include "gamedata/unit_life.h"

namespace {

constexpr int kTypeSmallUav = 2016;
constexpr int kTypeLogisticsPackage = 1491;
constexpr int kTypeBoatA = 1492;
constexpr int kTypeBoatB = 1493;
constexpr uint16_t kTypeCarriesVehicles = 0x8000;  // typeFlags6 bit 15

bool CarriesOrTows(const UnitRecord* u) {
  return (u->carryState & (CARRY_CARRYING | CARRY_TOWING)) != 0;
}
bool IsBoat(const UnitRecord* u) {
  return u->typeId == kTypeBoatA || u->typeId == kTypeBoatB;
}
int64_t ElementsWeight(const UnitRecord* u) {
  return int64_t(u->elements) * TypeOfUnit(u).weightKg;
}

// The weight of the non-foot units riding in or towed by the unit, one level further down too.
int64_t CargoWeight(const UnitRecord* t) {
  int64_t sum = 0;
  ForEachUnitLinkedTo(t, [&](UnitRecord* p) {
    if ((!RidesIn(p, t) && !TowedBy(p, t)) || IsFootUnit(p)) return;
    sum += ElementsWeight(p);
    if (!CarriesOrTows(p)) return;
    ForEachUnitLinkedTo(p, [&](UnitRecord* q) {
      if ((RidesIn(q, p) || TowedBy(q, p)) && !IsFootUnit(q)) sum += ElementsWeight(q);
    });
  });
  return sum;
}

bool Overlaps(const ShortRect& a, const ShortRect& b) {
  // Strict comparisons let rectangles touch: one ending at 200 and one starting at 200 do not
  // clash.
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Passengers and towed loads that cannot survive where they are set down.
bool LostWhereSetDown(const UnitRecord* p, int inWater, const BridgeRecord* bridge) {
  // Nothing is lost while the orders phase runs, and an amphibious unit is spared on a weak bridge
  // as well as in water.
  if (g_ordersPhaseRunning != 0 || (p->flags4 & FLAGS4_AMPHIBIOUS) != 0) return false;
  return inWater != 0 || (bridge != nullptr && !BridgeHolds(*bridge, p));
}

void SpreadPin(UnitRecord* p) {
  if (!CarriesOrTows(p)) return;
  ForEachUnitLinkedTo(p, [&](UnitRecord* q) {
    if (RidesIn(q, p) || TowedBy(q, p)) q->pin = p->pin;
  });
}

}  // namespace

// Each transport element is one slot: 4 helicopters with 2 vehicles aboard take 2 more, but 3 more
// make 5 > 4 and give 36. Vehicles carried or towed by those aboard count too; foot units do not.
int VehicleSlotsCheck(UnitRecord* t, UnitRecord* u) {
  int n = u->elements;
  if (t->elements < n) return 36;
  bool over = false;
  ForEachUnitLinkedTo(t, [&](UnitRecord* p) {
    if (over || (!RidesIn(p, t) && !TowedBy(p, t)) || IsFootUnit(p)) return;
    n += p->elements;
    if (CarriesOrTows(p)) {
      ForEachUnitLinkedTo(p, [&](UnitRecord* q) {
        if ((RidesIn(q, p) || TowedBy(q, p)) && !IsFootUnit(q)) n += q->elements;
      });
    }
    if (n > t->elements) over = true;
  });
  if (over) return 36;
  if ((u->carryState & CARRY_CARRYING) != 0 || u->load > 0) {
    // Personnel may exceed the capacity by about a tenth: capacity 12 with load 10 leaves 2 + 1.2
    // + 0.9 = 4.1, cut to 4.
    const int room = static_cast<int>(t->capacity - t->load + t->capacity * 0.1 + 0.9);
    if (room < u->load + u->personnel) return 60;
  }
  return 0;
}

// The summed area is a quick refusal; after it each element takes the first free spot, sliding
// right by 1 cm and then down a row, and is not turned. In a bay 600 long and 250 wide, two
// elements of 300 by 200 land at top 0 and top 300. cargoPlacement holds a whole layout only when
// the result is 0.
int CargoAreaFits(UnitRecord* t, UnitRecord* u) {
  const UnitTypeRecord& bay = TypeOfUnit(t);
  const UnitTypeRecord& size = TypeOfUnit(u);
  int64_t area = int64_t(u->elements) * size.lengthCm * size.widthCm;
  ForEachUnitLinkedTo(t, [&](UnitRecord* p) {
    if (RidesIn(p, t) && !IsFootUnit(p))
      area += int64_t(p->elements) * TypeOfUnit(p).lengthCm * TypeOfUnit(p).widthCm;
  });
  if (area > int64_t(bay.lengthCm) * bay.widthCm) return 67;
  ClearForceUnitMarks(t->force);
  std::vector<ShortRect> taken;
  ForEachUnitLinkedTo(t, [&](UnitRecord* p) {
    if (!RidesIn(p, t) || IsFootUnit(p)) return;
    for (int e = 0; e < p->elements && e < MAX_ELEMENTS; ++e) taken.push_back(p->cargoPlacement[e]);
  });
  bool fits = true;
  for (int e = 0; e < u->elements && e < MAX_ELEMENTS; ++e) {
    ShortRect r{0, 0, size.lengthCm, size.widthCm};
    fits = false;
    while (r.bottom <= bay.lengthCm) {
      bool clash = false;
      for (const ShortRect& o : taken) clash = clash || Overlaps(r, o);
      if (!clash) {
        fits = true;
        break;
      }
      ++r.left;
      ++r.right;
      if (r.right > bay.widthCm) {
        r.left = 0;
        r.right = size.widthCm;
        ++r.top;
        ++r.bottom;
      }
    }
    if (!fits) break;
    u->cargoPlacement[e] = r;
    taken.push_back(r);
  }
  return fits ? 0 : 67;
}

int CanBoardTransport(UnitRecord* t, UnitRecord* u) {
  if (t == u) return 66;
  if (u->typeId == kTypeSmallUav) return 0;
  if (const int kind = AircraftBoardingRefusal(t, u->classFlags); kind != 0) return kind;
  if (IsBoat(u)) {
    if (IsBoat(t) || IsFootUnit(t) || t->capacity <= 0) return 69;
    if ((t->classFlags & CLASS_WHEELED) == 0 && !IsHelicopter(t)) return 69;
    if ((u->carryState & CARRY_CARRYING) != 0 && !IsHelicopter(t)) return 37;
    // A boat's share is a third of its own capacity, at least 1 to avoid dividing by zero. With
    // boat capacity 12 and transport capacity 10 the limit is 10 / 4 = 2, so with two boats aboard
    // a third gets 67.
    const int share = std::max(1, u->capacity / 3);
    int load = 0;
    int boats = 0;
    int result = 0;
    ForEachUnitLinkedTo(t, [&](UnitRecord* p) {
      if (result != 0 || !RidesIn(p, t)) return;
      load += p->load;
      if (load >= t->capacity) result = 60;
      if (IsBoat(p) && ++boats >= t->capacity / share && result == 0) result = 67;
    });
    return result;
  }
  if ((u->classFlags & CLASS_WATERCRAFT) != 0) return 69;
  const UnitTypeRecord& tt = TypeOfUnit(t);
  const UnitTypeRecord& ut = TypeOfUnit(u);
  if ((tt.typeFlags6 & kTypeCarriesVehicles) == 0 && u->typeId != kTypeLogisticsPackage) return 69;
  if ((t->typeId == 1289 && (u->typeId == 1289 || u->typeId == 1523)) ||
      (t->typeId == 1523 && u->typeId == 1523) || (t->typeId == 1359 && u->typeId == 1359))
    return 69;
  if ((t->flags2 & FLAGS2_IMMOBILIZED) != 0 || tt.towCapacityKg == 0) return 35;
  if (!IsHelicopter(t) && (ut.lengthCm > tt.lengthCm || ut.widthCm > tt.widthCm)) return 70;
  // First one element is held against the capacity of one transport element, then the totals: two
  // transports of 10000 kg holding 8000 kg accept another 12000 but not 12001.
  if (tt.towCapacityKg < ut.weightKg) return 68;
  int64_t incoming = ElementsWeight(u);
  if (CarriesOrTows(u)) incoming += CargoWeight(u);
  if (int64_t(t->elements) * tt.towCapacityKg < CargoWeight(t) + incoming) return 71;
  return IsHelicopter(t) ? VehicleSlotsCheck(t, u) : CargoAreaFits(t, u);
}

bool PassengerTooHeavyFor(const UnitRecord* carrier, const BridgeRecord& bridge) {
  bool tooHeavy = false;
  ForEachUnitLinkedTo(carrier, [&](const UnitRecord* p) {
    tooHeavy = tooHeavy || (RidesIn(p, carrier) && !BridgeHolds(bridge, p));
  });
  return tooHeavy;
}

bool MaySetDownHere(UnitRecord* carrier, const UnitRecord* only) {
  if (UnitInWater(carrier, 1, nullptr) != 0) return false;
  const BridgeRecord* bridge = BridgeAtPoint(carrier->position);
  if (bridge == nullptr) return true;
  return only != nullptr ? BridgeHolds(*bridge, only) : !PassengerTooHeavyFor(carrier, *bridge);
}

// The carrier's position decides for all its riders, so water and bridge are looked up once. A
// non-zero mode leaves before the loss check and before the pin is passed on to the rider's own
// loads.
int UnloadAllCargo(UnitRecord* c, int mode) {
  if (c == nullptr) return 0;
  c->load = 0;
  c->flags2 &= static_cast<uint16_t>(~FLAGS2_ATGM_FIELD);
  BridgeRecord* bridge = nullptr;
  const int inWater = UnitInWater(c, 1, &bridge);
  ForEachUnitLinkedTo(c, [&](UnitRecord* p) {
    if (!RidesIn(p, c)) return;
    UnloadPassenger(p, c);
    if (mode != 0) {
      p->flags3 |= FLAGS3_BOARD_AGAIN;
      return;
    }
    if (LostWhereSetDown(p, inWater, bridge)) {
      AddUnitValue(2, p, p->elements);
      RemoveUnitFromPlay(p, 0);
    }
    SpreadPin(p);
  });
  const bool was = (c->carryState & CARRY_CARRYING) != 0;
  c->carryState &= static_cast<uint16_t>(~CARRY_CARRYING);
  return was ? 1 : 0;
}

int ReleaseTowedUnits(UnitRecord* t, int value) {
  if (t == nullptr) return 0;
  BridgeRecord* bridge = nullptr;
  const int inWater = UnitInWater(t, 1, &bridge);
  ForEachUnitLinkedTo(t, [&](UnitRecord* p) {
    if (!TowedBy(p, t)) return;
    DetachTowedUnit(p, t);
    if (value != 0) {
      p->mark2 = static_cast<int16_t>(value);
      return;
    }
    if (LostWhereSetDown(p, inWater, bridge)) {
      AddUnitValue(2, p, p->elements);
      RemoveUnitFromPlay(p, 0);
    }
  });
  const bool was = (t->carryState & CARRY_TOWING) != 0;
  t->carryState &= static_cast<uint16_t>(~CARRY_TOWING);
  return was ? 1 : 0;
}

// Counterpart of UnloadAllCargo with a non-zero mode. The search is not limited to the riders of
// t, so no other unit should still carry the mark when this is called.
void LoadMarkedUnits(UnitRecord* t) {
  if (t == nullptr) return;
  ForEachUnit([&](UnitRecord* u) {
    if ((u->flags3 & FLAGS3_BOARD_AGAIN) == 0) return;
    LoadUnitIntoTransport(t, u, 0, 0);
    u->flags3 &= static_cast<uint16_t>(~FLAGS3_BOARD_AGAIN);
  });
}

void LoadNearbyUnits(UnitRecord* t) {
  if (t == nullptr || !ForceIndexValid(t->force)) return;
  for (UnitRecord* u = g_forces[t->force].units; u != nullptr; u = u->next) {
    if (u == t || u->state == UNIT_OFF_MAP) continue;
    if (SquaredDistance(u->position, t->position) > g_sqRange100) continue;
    // The check is repeated for each unit, so it sees what was loaded a moment ago, and list order
    // decides who gets the last space. Foot units skip it and are left to LoadUnitIntoTransport.
    if (IsFootUnit(u) || CanBoardTransport(t, u) == 0) LoadUnitIntoTransport(t, u, 0, 1);
  }
}

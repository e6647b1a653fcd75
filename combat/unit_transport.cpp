/*
 * Puts one unit aboard another: checks that it may go, takes it off the map, then ties it to its
 * carrier. The query and the real load share CheckLoad, so they give the same answer, and the load
 * alters nothing until that check returns 0. The check also works out the places needed, which are
 * then added to the carrier's load. TakeUnitOffMap needs no carrier and can be used alone.
 */
#include "combat/unit_transport.h"

#include <cmath>

#include "combat/artillery_missions.h"
#include "combat/engagement_range.h"
#include "combat/fire_helpers.h"
#include "gamedata/carry_links.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/marker_rects.h"
#include "gamedata/saved_games.h"
#include "gamedata/support_records.h"
#include "gamedata/unit_life.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"

namespace {

constexpr int kTypeTransportableBomb = 1456;
constexpr uint16_t kWeaponFiresFromCarrier = 0x0400;
constexpr uint16_t kFlags1Underway = 0x0800 | 0x1000;
constexpr int16_t kParkedBlueH = -3000;
constexpr int16_t kParkedOtherH = 3000;
constexpr int16_t kParkedV = 50;
// The labels under unit symbols reach this far below the frame.
constexpr int kLabelDepth = 200;

// Places for people: capacity less load, with a tenth of the capacity to spare.
int Room(const UnitRecord& t) {
  // The 0.9 rounds a part place up: capacity 5 with load 5 gives 0.5 + 0.9 = 1.4, so one more
  // person fits. Capacity 0 with no load gives 0, and an overloaded carrier is held at 0.
  int room = static_cast<int>(std::trunc(t.capacity - t.load + t.capacity * 0.1 + 0.9));
  return room < 0 ? 0 : room;
}

// Every unit of forces 1..8 riding in or towed by the unit.
template <class Fn>
void ForEachLoadOf(const UnitRecord* holder, Fn fn) {
  ForEachUnitLinkedTo(holder, fn);
}

}  // namespace

void TakeUnitOffMap(UnitRecord* unit, int keepDisplay, int redraw) {
  if (unit == nullptr) return;
  CombatPresenter& show = *g_combatPresenter;
  bool invalidated = false;
  // A unit fixed in place by the scenario stands on the map like any other.
  const bool wasOnMap = unit->state == UNIT_ON_MAP || unit->state == UNIT_FIXED_POSITION;
  // The old area has to be marked before the state and position change below, while the frame
  // still shows where the unit stood.
  if (!keepDisplay && redraw) {
    if (wasOnMap) {
      ShortRect frame = unit->frameRect;
      if (g_plotUnitNames != 0) frame.bottom = static_cast<int16_t>(frame.bottom + kLabelDepth);
      show.InvalidateMapArea(frame);
      invalidated = true;
    } else if (unit->state == UNIT_AWAITING_SETUP) {
      invalidated = show.InvalidateDeploymentFrame(unit);
    }
  }
  unit->state = UNIT_OFF_MAP;
  unit->flags2 = static_cast<uint16_t>(unit->flags2 & ~FLAGS2_MOVING);
  unit->firingSignatureTimer = 0;
  unit->target = nullptr;
  unit->flags1 = static_cast<uint16_t>(unit->flags1 & ~kFlags1Underway);
  ClearUnitReferences(unit);
  unit->orderCount = 0;
  // Items keep their record of who has spotted them; other units lose it.
  if ((unit->classFlags & CLASS_ITEM) == 0) unit->spottedByMask = 0;
  unit->flags1 = static_cast<uint16_t>(unit->flags1 & ~(FLAGS1_SPOTTED | FLAGS1_CHECKED));
  unit->position.h = unit->force == FORCE_BLUE ? kParkedBlueH : kParkedOtherH;
  unit->position.v = kParkedV;
  PlaceUnitSymbol(unit, unit->position);
  // Drawing waits until the unit is parked, so it is not painted at its old place. The choice of
  // window rests on wasOnMap because the state has been overwritten by now.
  if (!keepDisplay && redraw && invalidated) {
    if (wasOnMap) {
      show.RedrawMap();
    } else {
      show.DrawDeploymentWindow();
    }
  }
}

int AircraftBoardingRefusal(const UnitRecord* t, std::uint16_t unitClass) {
  constexpr int kCannotLoadThatType = 69;
  // Tested first, so a UAV passes even if its class also has the helicopter or aircraft bit.
  if ((unitClass & CLASS_UAV) != 0) return 0;
  if ((unitClass & CLASS_HELICOPTER) != 0) {
    const bool ship =
        (t->classFlags & CLASS_WATERCRAFT) != 0 && (t->flags4 & FLAGS4_NEAR_WATER) != 0;
    return ship ? 0 : kCannotLoadThatType;
  }
  return (unitClass & CLASS_AIRCRAFT) != 0 ? kCannotLoadThatType : 0;
}

namespace {

// The load's refusal (0 when it may go ahead) and the places its people need.
int CheckLoad(const UnitRecord* t, const UnitRecord* u, int* needed) {
  if (t == nullptr || u == nullptr) return 1;
  if (u == t) return 66;
  if (u->force != t->force) return 1;
  if (const int kind = AircraftBoardingRefusal(t, u->classFlags); kind != 0) return kind;
  int room = Room(*t);
  // An item gets exactly one place whatever the load, so it can board a full carrier, but an item
  // with two or more people is refused even by an empty one. A carrier with no capacity that is
  // not infantry keeps its ordinary room.
  if ((u->classFlags & CLASS_ITEM) != 0) {
    if ((t->classFlags & CLASS_INFANTRY) != 0) {
      if (u->typeId == kTypeTransportableBomb) return 69;
      room = 1;
    } else if (t->capacity != 0) {
      room = 1;
    }
  }
  int need = u->personnel;
  if ((u->carryState & CARRY_CARRYING) != 0) need += u->load;
  // A helicopter must lift what the unit tows as well. A crew of 4 carrying 6 and towing a unit of
  // 5 needs 15 places. The tower test leaves out passengers, who are already counted in the load.
  if ((t->classFlags & CLASS_HELICOPTER) != 0) {
    ForEachLoadOf(u, [&](UnitRecord* towed) {
      if (towed->tower == u) need += towed->personnel;
    });
  }
  if (room < need) return 60;
  *needed = need;
  return 0;
}

}  // namespace

int LoadRefusal(const UnitRecord* t, const UnitRecord* u) {
  int need = 0;
  return CheckLoad(t, u, &need);
}

int LoadUnitIntoTransport(UnitRecord* t, UnitRecord* u, int keepDisplay, int redraw) {
  int need = 0;
  const int refusal = CheckLoad(t, u, &need);
  if (refusal != 0) return refusal;
  // The two-bit load-state field (flags2 bits 1-2): a unit that carries a team passes it on.
  if ((u->flags2 & FLAGS2_ATGM_FIELD) == FLAGS2_ATGM_TEAM) {
    t->flags2 = static_cast<uint16_t>((t->flags2 & ~FLAGS2_ATGM_FIELD) | FLAGS2_CARRIES_ATGM_TEAM);
  }
  if ((u->carryState & CARRY_FIRING_ARTILLERY) != 0) EndArtilleryMission(u->artilleryRecord);
  for (int slot = 0; slot < WEAPON_SLOTS; ++slot) {
    // A slot holds the weapon's table index (negative while the weapon is disabled).
    const WeaponRecord* w = WeaponAt(u->weaponSlots[slot]);
    // The weapon must have rounds left to count. The carrier is then given the passenger's
    // engagement range, as this weapon can still fire from aboard.
    if (w != nullptr && (w->weaponFlags & kWeaponFiresFromCarrier) != 0 &&
        u->ammunition[slot] > 0) {
      SetEngagementRange(t, u->weaponEngagementRange, 1);
    }
  }
  TakeUnitOffMap(u, keepDisplay, redraw);
  u->carryState |= CARRY_CARRIED;
  u->carrier = t;
  NoteUnitLinked();
  u->pin = t->pin;
  if (u->artilleryRecord != nullptr) u->artilleryRecord->pin = t->pin;
  // Units already riding in or towed by the newcomer take the carrier's pin too, so the whole
  // party shares one.
  if ((u->carryState & (CARRY_CARRYING | CARRY_TOWING)) != 0) {
    ForEachLoadOf(u, [&](UnitRecord* load) { load->pin = t->pin; });
  }
  u->group = t->group;
  t->carryState |= CARRY_CARRYING;
  // Adds the whole party, not just the unit's own people, so the next Room call sees the places
  // its passengers take.
  t->load = static_cast<int16_t>(t->load + need);
  return 0;
}

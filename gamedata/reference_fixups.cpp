/*
 * Turns the links between units, batteries, groups and missiles into ids and back into pointers.
 * UnitRefsToIds notes the ids in side tables keyed by record address, and the Note functions let a
 * caller fill the same tables directly. UnitIdsToRefs then looks the ids up in the force lists and
 * repairs units whose carrier, tower or target is gone. g_refState tells which form is current and
 * makes a repeated call do nothing.
 */
#include "gamedata/reference_fixups.h"

#include <algorithm>
#include <unordered_map>

#include "gamedata/carry_links.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/marker_rects.h"
#include "gamedata/missile_sweep.h"
#include "gamedata/missiles.h"
#include "gamedata/rule_hooks.h"
#include "gamedata/terrain_grid.h"

int g_refState = REFS_POINTERS;

namespace {

struct MissileKeys {
  uint32_t firer;
  uint32_t target;
};

// The keys are record addresses, so an entry is of use only while its record stays where it was
// when noted.
std::unordered_map<UnitRecord*, UnitLinkKeys> s_unitKeys;
std::unordered_map<ArtilleryRecord*, uint32_t> s_artilleryOwners;
std::unordered_map<MissileInFlight*, MissileKeys> s_missileKeys;

uint32_t IdOf(const UnitRecord* unit) {
  return unit != nullptr ? unit->unitId : 0u;
}

UnitRecord* FindUnitInForce(int force, uint32_t id) {
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
    if (u->unitId == id) return u;
  }
  return nullptr;
}

// Slot 0 is not searched. The forces are tried in ascending order and the first match wins.
UnitRecord* FindUnitOutsideForce(int force, uint32_t id) {
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    if (f == force) continue;
    if (UnitRecord* u = FindUnitInForce(f, id)) return u;
  }
  return nullptr;
}

TaskGroup* FindGroup(int force, uint32_t key) {
  // The key is cut to 16 bits to compare with groupKey. 0 and 99 give no group, even if a group in
  // the list carries that key.
  int16_t k = static_cast<int16_t>(key);
  if (k == 0 || k == 99) return nullptr;
  for (TaskGroup* g = g_forces[force].groups; g != nullptr; g = g->next) {
    if (g->groupKey == k) return g;
  }
  return nullptr;
}

ArtilleryRecord* FindBattery(int force, uint32_t id) {
  for (ArtilleryRecord* r = g_forces[force].artillery; r != nullptr; r = r->next) {
    auto owner = s_artilleryOwners.find(r);
    // A noted owner takes precedence over the battery's own unit pointer, which is consulted only
    // when nothing was noted. A battery whose owner id is 0 is passed over even if its id matches.
    uint32_t ownerId = owner != s_artilleryOwners.end() ? owner->second : IdOf(r->unit);
    if (ownerId != 0 && static_cast<uint32_t>(r->id) == id) return r;
  }
  return nullptr;
}

// A passenger or towed load whose carrier is gone goes back on the map at its side's edge.
void PutOnMapEdge(UnitRecord* unit, int force) {
  PackedPoint at{};
  at.v = static_cast<int16_t>(g_mapInnerRect.top + 40);
  // Blue units go 40 inside the left edge, units of other forces 40 inside the right. With edges
  // at 0 and 1000 that gives 40 and 960.
  at.h = static_cast<int16_t>(force == FORCE_BLUE ? g_mapInnerRect.left + 40
                                                  : g_mapInnerRect.right - 40);
  unit->state = UNIT_ON_MAP;
  unit->position = at;
  PlaceUnitSymbol(unit, at);
  g_combatPresenter->RefreshUnitSymbol(unit);
}

void ResolveOwnLinks(UnitRecord* u, int force, const UnitLinkKeys& k) {
  u->group = k.group != 0 ? FindGroup(force, k.group) : nullptr;
  // The flag is tested as well as the key, so a unit marked as carried but with no carrier id also
  // loses the mark and is put on the map. With neither, the carrier pointer is left as it stands.
  if (k.carrier != 0 || (u->carryState & CARRY_CARRIED) != 0) {
    u->carrier = k.carrier != 0 ? FindUnitInForce(force, k.carrier) : nullptr;
    NoteUnitLinked();
    if (u->carrier == nullptr) {
      u->carryState &= static_cast<uint16_t>(~CARRY_CARRIED);
      PutOnMapEdge(u, force);
    }
  }
  if (k.artilleryRecord != 0) {
    u->artilleryRecord = FindBattery(force, k.artilleryRecord);
    // The battery is pointed back at the unit, so that both ends of the link agree.
    if (u->artilleryRecord != nullptr) u->artilleryRecord->unit = u;
  } else {
    u->artilleryRecord = nullptr;
  }
  // Follows the same pattern as the carrier above: a missing tower clears the towed flag and puts
  // the load at the map edge.
  if (k.tower != 0 || (u->carryState & CARRY_TOWED) != 0) {
    u->tower = k.tower != 0 ? FindUnitInForce(force, k.tower) : nullptr;
    NoteUnitLinked();
    if (u->tower == nullptr) {
      u->carryState &= static_cast<uint16_t>(~CARRY_TOWED);
      PutOnMapEdge(u, force);
    }
  }
}

// A rider its carrier may not carry by its kind (a jet in a helicopter, in a game written before
// the rules held to that) is set down as a rider whose carrier is gone is, and the carrier gives
// back its places; the carrier's carrying flag goes with its last rider.
void SetDownRidersTheRulesRefuse() {
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) {
      UnitRecord* carrier = u->carrier;
      if (carrier == nullptr || (u->carryState & CARRY_CARRIED) == 0 ||
          g_ruleHooks.aircraftBoardingRefusal(carrier, u->classFlags) == 0)
        continue;
      // Unlinked before the search below, so that this unit is not counted as a rider still
      // aboard.
      u->carrier = nullptr;
      u->carryState &= static_cast<uint16_t>(~CARRY_CARRIED);
      PutOnMapEdge(u, f);
      // The load does not go below zero: 10 less 4 personnel leaves 6, while 3 less 4 leaves 0.
      carrier->load = static_cast<int16_t>(std::max(0, carrier->load - u->personnel));
      bool rides = false;
      ForEachUnitLinkedTo(carrier, [&](const UnitRecord* p) {
        rides = rides || (p->carrier == carrier && (p->carryState & CARRY_CARRIED) != 0);
      });
      if (!rides) carrier->carryState &= static_cast<uint16_t>(~CARRY_CARRYING);
    }
  }
}

// Targets are sought only among the other forces, so an id that belongs to the unit's own force
// ends as no target.
void ResolveTargets(UnitRecord* u, int force, const UnitLinkKeys& k) {
  u->target = k.target != 0 ? FindUnitOutsideForce(force, k.target) : nullptr;
  u->priorityTarget =
      k.priorityTarget != 0 ? FindUnitOutsideForce(force, k.priorityTarget) : nullptr;
  // The High Priority mark goes only with a priority target that is gone; a unit marked without
  // one keeps its mark.
  if (k.priorityTarget != 0 && u->priorityTarget == nullptr) {
    u->flags2 &= static_cast<uint16_t>(~FLAGS2_PRIORITY_TARGET);
  }
}

}  // namespace

// Noting the same record again replaces its earlier keys. The noted keys are resolved by
// UnitIdsToRefs only if g_refState is REFS_IDENTIFIERS by then; otherwise it returns at once.
void NoteUnitLinkKeys(UnitRecord* unit, const UnitLinkKeys& keys) {
  s_unitKeys[unit] = keys;
}

void NoteArtilleryOwner(ArtilleryRecord* record, uint32_t ownerUnitId) {
  s_artilleryOwners[record] = ownerUnitId;
}

void NoteMissileKeys(MissileInFlight* missile, uint32_t firerId, uint32_t targetId) {
  s_missileKeys[missile] = MissileKeys{firerId, targetId};
}

void ForgetLinkKeys() {
  s_unitKeys.clear();
  s_artilleryOwners.clear();
  s_missileKeys.clear();
}

void MissileRefsToIds() {
  for (MissileInFlight* m = g_missilesInFlight; m != nullptr; m = m->next) {
    s_missileKeys[m] = MissileKeys{IdOf(m->firer), IdOf(m->target)};
  }
}

void MissileIdsToRefs() {
  bool deactivated = false;
  for (MissileInFlight* m = g_missilesInFlight; m != nullptr; m = m->next) {
    auto keys = s_missileKeys.find(m);
    // A missile without noted keys keeps the pointers it has.
    if (keys == s_missileKeys.end()) continue;
    int force = m->force;
    UnitRecord* firer = nullptr;
    // The force indexes g_forces, so it is checked first; a missile with a force out of range gets
    // no firer and is deactivated below.
    if (force >= 0 && force < FORCE_SLOTS) firer = FindUnitInForce(force, keys->second.firer);
    UnitRecord* target = FindUnitOutsideForce(force, keys->second.target);
    if (firer != nullptr && target != nullptr) {
      m->firer = firer;
      m->target = target;
      continue;
    }
    m->firer = firer;
    m->target = target;
    // The reason is built from bits: 2 for a lost firer, 4 for a lost target, 6 when both are
    // gone.
    DeactivateMissile(m, (firer == nullptr ? 2 : 0) | (target == nullptr ? 4 : 0));
    deactivated = true;
  }
  s_missileKeys.clear();
  // Sweeping waits until the walk is over, because the loop still follows each missile's next link
  // after deactivating it.
  if (deactivated) SweepMissilesInFlight();
}

void UnitRefsToIds() {
  if (g_refState == REFS_IDENTIFIERS) return;
  MissileRefsToIds();
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) {
      s_unitKeys[u] = UnitLinksOf(*u);
      // The owner is noted from the unit's side, since FindBattery needs it to accept the battery
      // when the links are restored.
      if (u->artilleryRecord != nullptr) s_artilleryOwners[u->artilleryRecord] = u->unitId;
    }
  }
  g_refState = REFS_IDENTIFIERS;
}

void UnitIdsToRefs() {
  if (g_refState == REFS_POINTERS) return;
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) {
      auto k = s_unitKeys.find(u);
      if (k != s_unitKeys.end()) ResolveOwnLinks(u, f, k->second);
    }
  }
  // Needs the carrier pointers of the units in all forces, so it waits until the first pass is
  // complete.
  SetDownRidersTheRulesRefuse();
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) {
      auto k = s_unitKeys.find(u);
      if (k != s_unitKeys.end()) ResolveTargets(u, f, k->second);
    }
  }
  MissileIdsToRefs();
  s_unitKeys.clear();
  // The owner table must last through the first pass, where FindBattery reads it. MissileIdsToRefs
  // has already cleared its own table.
  s_artilleryOwners.clear();
  g_refState = REFS_POINTERS;
}

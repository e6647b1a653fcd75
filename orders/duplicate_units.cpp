/*
 * Duplicates selected units together with whatever they carry or tow. Each copy is created from a
 * placement taken from its source, then gets the source's state, and its cargo is copied
 * recursively and linked to the new carrier or tower. Only the top unit is set to await set-up. A
 * failed creation stops the whole run, and the copies made until then stay in the game.
 */
#include "orders/duplicate_units.h"

#include "combat/engagement_range.h"
#include "combat/unit_tallies.h"
#include "gamedata/carry_links.h"
#include "gamedata/situation_header.h"
#include "gamedata/unit_life.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"

namespace {

// PINs are carried over only when the copy stays in its own force. Otherwise they are passed as 0,
// as is the group key of a unit without a group.
UnitPlacement PlacementOf(const UnitRecord* u, UnitRecord* insertAfter, int force, bool keepPin) {
  UnitPlacement p{};
  p.insertAfter = insertAfter;
  p.force = force;
  p.typeId = u->typeId;
  p.groupKey = u->group != nullptr ? u->group->groupKey : 0;
  p.carryState = u->carryState;
  p.setupState = u->state;
  p.facing = u->facing;
  p.posture = u->posture;
  p.taskCode = u->taskCode;
  p.h = u->position.h;
  p.v = u->position.v;
  p.elements = u->elements;
  p.entryTime = 0;
  p.pin = keepPin ? u->pin : 0;
  p.originPin = keepPin ? u->originPin : 0;
  return p;
}

// After set-up a new unit counts in the tallies and its force's value.
void CountNewUnit(UnitRecord* copy) {
  CountUnitJoiningForce(copy);
}

bool FiresAtAircraft(const UnitRecord* u) {
  for (int s = 0; s < WEAPON_SLOTS; ++s) {
    const int w = u->weaponSlots[s];
    // Weapon numbers run from 1 to g_weaponCount inclusive, and a weapon without ammunition does
    // not count.
    if (w <= 0 || w > g_weaponCount || u->ammunition[s] == 0) continue;
    if ((g_weapons[w].weaponFlags & WEAPON_AIR_DEFENCE) != 0) return true;
  }
  return false;
}

}  // namespace

int DuplicateCargo(UnitRecord* source, UnitRecord* copy, int targetForce) {
  // Searches the lists of all forces from 1 up, since cargo is found by its link to the source and
  // not by its force. The new link points to the copy, so a copied rider met later in the scan is
  // not taken for the source's cargo.
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) {
      const bool carried = u->carrier == source;
      const bool towed = u->tower == source;
      if (!carried && !towed) continue;
      // The cargo's copy rides in the carrier's copy, so it belongs to the same force's list.
      const int force = targetForce != 0 ? targetForce : u->force;
      UnitRecord* cargo = CreateUnit(PlacementOf(u, copy, force, targetForce == 0));
      if (cargo == nullptr) return 1;
      CopyUnitState(u, cargo, u->elements, 0, targetForce);
      if (carried) {
        cargo->carrier = copy;
        NoteUnitLinked();
        // Lets the carrier's copy take on the engagement range of a rider that can fire at
        // aircraft.
        if (FiresAtAircraft(cargo)) SetEngagementRange(copy, cargo->weaponEngagementRange, 1);
      } else {
        cargo->tower = copy;
        NoteUnitLinked();
      }
      // It keeps the rider's own state (off the map, riding): it comes onto the map with its
      // carrier's copy, never through the deployment window, which shows no riders.
      CountNewUnit(cargo);
      // Cargo may have its own load. Passing the cargo and its copy as the new pair hangs that
      // load on the right unit.
      if ((u->carryState & (CARRY_CARRYING | CARRY_TOWING)) != 0 &&
          DuplicateCargo(u, cargo, targetForce) != 0) {
        return 1;
      }
    }
  }
  return 0;
}

int DuplicateSelectedUnits(int sourceForce, int targetForce) {
  if (sourceForce < 1 || sourceForce >= FORCE_SLOTS) return 0;
  const int force = targetForce != 0 ? targetForce : sourceForce;
  int copied = 0;
  for (UnitRecord* u = g_forces[sourceForce].units; u != nullptr; u = u->next) {
    if ((u->flags1 & FLAGS1_SELECTED) == 0) continue;
    u->flags1 &= static_cast<uint16_t>(~FLAGS1_SELECTED);
    UnitRecord* copy = CreateUnit(PlacementOf(u, nullptr, force, targetForce == 0));
    if (copy == nullptr) return -1;
    CopyUnitState(u, copy, u->elements, 0, targetForce);
    // The copy may join the list being walked. If it were still selected, the loop could reach it
    // and duplicate it again.
    copy->flags1 &= static_cast<uint16_t>(~FLAGS1_SELECTED);
    copy->load = u->load;
    if ((u->carryState & (CARRY_CARRYING | CARRY_TOWING)) != 0 &&
        DuplicateCargo(u, copy, targetForce) != 0) {
      return -1;
    }
    // Set after the state was copied from the source, which would otherwise overwrite it.
    copy->state = UNIT_AWAITING_SETUP;
    CountNewUnit(copy);
    ++copied;
  }
  return copied;
}

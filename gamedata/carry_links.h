// The units that name each unit as their carrier or tower, in list order, for the walks of a
// combat step that look for what a unit carries and tows. A walk through a holder's links meets
// exactly the units a walk of every force's list meets whose carrier or tower is the holder, in
// the same order, without reading the other units' records. The links are taken afresh whenever
// a unit has been given a carrier or a tower (NoteUnitLinked) or has joined or left a list
// (g_unitPlacementEpoch) since they were taken, so they are never read stale; a link that is
// cut leaves its unit among the holder's links, and each walk asks the unit itself whether it
// still names the holder. Outside a step there are none.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gamedata/unit_moves.h"
#include "gamedata/units.h"

// Counts the units given a carrier or a tower: every change of a unit's `carrier` or `tower` to a
// unit goes through NoteUnitLinked. Clearing a link needs no note.
extern std::uint32_t g_unitLinkEpoch;

inline void NoteUnitLinked() {
  ++g_unitLinkEpoch;
}

// Opens the links for its length (scopes nest).
class CarryLinksScope {
 public:
  CarryLinksScope();
  ~CarryLinksScope();
  CarryLinksScope(const CarryLinksScope&) = delete;
  CarryLinksScope& operator=(const CarryLinksScope&) = delete;
};

// The units that named `holder` as carrier or tower when the links were taken, in list order,
// each with the force whose list holds it.
struct LinkedUnits {
  UnitRecord* const* units = nullptr;
  const std::uint8_t* forces = nullptr;
  std::size_t count = 0;
};

// The links of `holder` while a scope is open, taken afresh when they no longer stand; false
// outside a scope.
bool LinkedUnitsOf(const UnitRecord* holder, LinkedUnits* out);

// Counts the takings of the links; with the two epochs, whether links read earlier still stand.
std::uint32_t CarryLinksTaking();

// The walk of forces `firstForce`..`lastForce`'s lists that calls fn on each unit whose carrier
// or tower is `holder`, in list order, as
// `for (f ...) for (u = list; u != nullptr; u = u->next) if (u->carrier == holder || u->tower ==
// holder) fn(u);` does. fn may load, unload, split and take units out of play: once a unit has
// been linked or a list has changed, the walk goes on from the unit fn had by the lists themselves.
template <class Fn>
void ForEachUnitLinkedTo(const UnitRecord* holder, Fn fn, int firstForce = 1,
                         int lastForce = FORCE_SLOTS - 1) {
  const auto named = [holder](const UnitRecord* u) {
    return u->carrier == holder || u->tower == holder;
  };
  if (firstForce > lastForce) return;
  int f = firstForce;
  UnitRecord* u = nullptr;
  LinkedUnits links;
  if (holder != nullptr && LinkedUnitsOf(holder, &links)) {
    const std::uint32_t taking = CarryLinksTaking();
    const std::uint32_t linkEpoch = g_unitLinkEpoch;
    const std::uint32_t placementEpoch = g_unitPlacementEpoch;
    bool walkOn = false;
    for (std::size_t i = 0; i < links.count; ++i) {
      UnitRecord* t = links.units[i];
      const int tf = links.forces[i];
      if (tf < firstForce || tf > lastForce || !named(t)) continue;
      fn(t);
      if (CarryLinksTaking() != taking || g_unitLinkEpoch != linkEpoch ||
          g_unitPlacementEpoch != placementEpoch) {
        f = tf;
        u = t->next;
        walkOn = true;
        break;
      }
    }
    if (!walkOn) return;
  } else {
    u = g_forces[f].units;
  }
  for (;;) {
    for (; u != nullptr; u = u->next)
      if (named(u)) fn(u);
    if (++f > lastForce) return;
    u = g_forces[f].units;
  }
}

// What one area effect (a blast, a bomb load, an artillery salvo) has struck already while it
// walks the units under it.
#pragma once

#include <algorithm>
#include <vector>

#include "gamedata/place_index.h"
#include "gamedata/units.h"

// A unit split off while the effect is applied (a damaged element, a rider that no longer fits
// aboard) is appended to its force's list, inside the area, where the effect's walk would meet
// it again; a rider set down from its tank may stand later in the list than the tank. The effect
// struck each already, as part of its unit or aboard: it strikes neither again.
class AreaStrike {
 public:
  // Notes each force's last unit as the effect goes off: whatever stands after it was made since.
  // In a combat step the index's array of a force's units gives the last at once.
  AreaStrike() {
    for (int f = 1; f < FORCE_SLOTS; ++f) {
      if (const PlaceEntries* e = StandingPlaceEntriesOf(f); e != nullptr) {
        last_[f] = e->units.empty() ? nullptr : e->units.back();
        continue;
      }
      for (const UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) last_[f] = u;
    }
  }

  // A rider the effect struck aboard its carrier.
  void NoteRider(const UnitRecord* u) { riders_.push_back(u); }

  // Split off since the effect went off, or struck already as a rider.
  bool StruckAlready(const UnitRecord* u) const {
    if (std::find(riders_.begin(), riders_.end(), u) != riders_.end()) return true;
    if (u->force < 1 || u->force >= FORCE_SLOTS) return false;
    const UnitRecord* p = last_[u->force] != nullptr ? last_[u->force]->next
                                                     : g_forces[u->force].units;
    for (; p != nullptr; p = p->next)
      if (p == u) return true;
    return false;
  }

 private:
  const UnitRecord* last_[FORCE_SLOTS] = {};
  std::vector<const UnitRecord*> riders_;
};

// What one area effect (a blast, a bomb load, an artillery salvo) has struck already while it
// walks the units under it.
#pragma once

#include <algorithm>
#include <vector>

#include "gamedata/place_index.h"
#include "gamedata/units.h"

// A unit split off while the effect is applied (a damaged element, a rider that no longer fits
// aboard, a passenger set down from a damaged carrier) is appended to its force's list, inside
// the area, where the effect's walk would meet it again; a rider set down from its tank may stand
// later in the list than the tank. What was split off a unit the effect had struck was struck with
// it, and is passed over; what was split off a unit the effect had not reached yet (passengers set
// down from a carrier) is struck when the walk meets it, once. Passengers or a load set down by
// a carrier struck later in the list than they stand were passed by the walk while aboard: the
// walk strikes them after its pass (`StrikeWhatCameUnder`), so the list order decides nothing.
class AreaStrike {
 public:
  // Notes each force's last unit as the effect goes off: whatever stands after it was made since.
  // In a combat step the index's array of a force's units gives the last at once. The newest
  // effect is the one told of the units combat makes while it lasts.
  AreaStrike() : outer_(active_) {
    for (int f = 1; f < FORCE_SLOTS; ++f) {
      if (const PlaceEntries* e = StandingPlaceEntriesOf(f); e != nullptr) {
        last_[f] = e->units.empty() ? nullptr : e->units.back();
        continue;
      }
      for (const UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) last_[f] = u;
    }
    active_ = this;
  }
  ~AreaStrike() { active_ = outer_; }
  AreaStrike(const AreaStrike&) = delete;
  AreaStrike& operator=(const AreaStrike&) = delete;

  // True when the effect strikes the unit now (noted as struck); false when it struck it already.
  bool Strikes(const UnitRecord* u) {
    if (StruckAlready(u)) return false;
    struck_.push_back(u);
    if ((u->carryState & (CARRY_CARRYING | CARRY_TOWING)) != 0) carrierStruck_ = true;
    return true;
  }

  // Ends the walk of `force`'s units: when it struck a carrier or a tower, whose damage may have
  // set down what it carried or towed, every unit of the force the effect reaches (`reaches`,
  // the walk's own test) and has not struck is struck now (`act`), again until no carrier is
  // struck. A unit set down before the walk met it was struck in the walk; one set down after
  // the walk passed it aboard is struck here, once.
  template <class Reaches, class Act>
  void StrikeWhatCameUnder(int force, Reaches reaches, Act act) {
    while (carrierStruck_) {
      carrierStruck_ = false;
      for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next)
        if (reaches(u) && Strikes(u)) act(u);
    }
  }

  // Struck already: in the walk or aboard, or split off a unit that was. A unit made since the
  // effect went off whose origin the effect was not told of counts as struck.
  bool StruckAlready(const UnitRecord* u) const {
    if (Holds(struck_, u)) return true;
    if (Holds(unreached_, u)) return false;
    return MadeSince(u);
  }

  // The effect going off now, the newest of any in hand; null when none is.
  static AreaStrike* Active() { return active_; }

  // Combat made `made` out of `from` (an element split off, a passenger set down) while the
  // effect is applied: it shares whether its origin was struck.
  static void NoteMade(const UnitRecord* made, const UnitRecord* from) {
    if (active_ == nullptr || made == nullptr || made == from) return;
    (active_->StruckAlready(from) ? active_->struck_ : active_->unreached_).push_back(made);
  }

 private:
  static bool Holds(const std::vector<const UnitRecord*>& list, const UnitRecord* u) {
    return std::find(list.begin(), list.end(), u) != list.end();
  }
  bool MadeSince(const UnitRecord* u) const {
    if (u->force < 1 || u->force >= FORCE_SLOTS) return false;
    const UnitRecord* p = last_[u->force] != nullptr ? last_[u->force]->next
                                                     : g_forces[u->force].units;
    for (; p != nullptr; p = p->next)
      if (p == u) return true;
    return false;
  }

  static inline AreaStrike* active_ = nullptr;
  AreaStrike* outer_;
  const UnitRecord* last_[FORCE_SLOTS] = {};
  bool carrierStruck_ = false;                // since the last StrikeWhatCameUnder
  std::vector<const UnitRecord*> struck_;     // struck, or split off what was
  std::vector<const UnitRecord*> unreached_;  // made since out of what the effect had not struck
};

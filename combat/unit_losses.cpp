/*
 * Turns combat damage into losses of elements, persons, ammunition, cargo and towed units.
 * ApplyStepLosses walks a force after fire and sends each unit's pending losses to LoseElements or
 * DestroyUnit. When the unit carries or tows, CargoLossesFromCarrierLoss comes first, because
 * every share is worked out from the element count before the loss. The damage rolls take the
 * other path: they split one element off, mark it, and let the passengers board again. All of this
 * works on the carrier and tower links, the carryState bits, and each carrier's load and capacity,
 * which have to be kept in step.
 */
#include "combat/unit_losses.h"

#include <algorithm>

#include "combat/air_defence.h"
#include "combat/area_strike.h"
#include "combat/artillery_missions.h"
#include "combat/cargo.h"
#include "combat/fire_helpers.h"
#include "combat/fire_presenter.h"
#include "combat/fire_resolution.h"
#include "combat/hit_chance.h"
#include "combat/minefields.h"
#include "combat/movement.h"
#include "combat/unit_transport.h"
#include "combat/visibility.h"
#include "gamedata/carry_links.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/marker_rects.h"
#include "gamedata/place_index.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "gamedata/unit_life.h"
#include "toolbox/random.h"

namespace {

// ApplyStepLosses leaves the pending losses and suppression of a unit at this horizontal position
// as they are.
constexpr int16_t kParkedH = -999;
// The room a plotted unit name takes beside its symbol, in map units.
constexpr int kNameHeight = 20;
constexpr int kNameWidth = 300;

bool Carries(const UnitRecord* u) {
  return (u->carryState & CARRY_CARRYING) != 0;
}
bool Tows(const UnitRecord* u) {
  return (u->carryState & CARRY_TOWING) != 0;
}
// Clears only the bits. The carrier and tower pointers are separate, so a caller that ends a link
// must null them too.
void ClearCarry(UnitRecord* u, uint16_t bits) {
  u->carryState &= static_cast<uint16_t>(~bits);
}

// One element of a carried vehicle (or a towed unit) goes: its ammunition and persons shrink by
// one element's share. The persons it had count as killed.
int LoseOneCarriedElement(UnitRecord* v) {
  // At least 1, so that a unit already without elements does not divide by zero.
  const int e = std::max<int>(1, v->elements);
  // Multiplied before dividing to lose less to rounding: 10 rounds in 3 elements become 10 * 2 / 3
  // = 6. The last element takes all the ammunition with it.
  for (int32_t& a : v->ammunition) a = a * (e - 1) / e;
  // Rounded down, so the remainder stays with the survivors: of 11 persons in 4 elements 2 die and
  // 9 remain.
  const int dead = v->personnel / e;
  v->personnel = static_cast<int16_t>(v->personnel - dead);
  v->elements = static_cast<uint8_t>(v->elements > 0 ? v->elements - 1 : 0);
  AddUnitValue(2, v, 1);
  return dead;
}

// The value is added while the element count still stands, and both links are cut before the unit
// leaves play.
void TakeOutWholly(UnitRecord* u) {
  AddUnitValue(2, u, u->elements);
  u->elements = 0;
  ClearCarry(u, CARRY_CARRIED | CARRY_TOWED);
  u->carrier = nullptr;
  u->tower = nullptr;
  RemoveUnitFromPlay(u, 0);
}

// Called for units that UnloadPassenger has just set down, so there is no carrier link left to cut
// here.
void LoseInWater(UnitRecord* u) {
  AddUnitValue(2, u, u->elements);
  RemoveUnitFromPlay(u, 0);
}

// The load is held at zero or above, and a load of zero drops the carrying bit.
void ReduceLoad(UnitRecord* c, int persons, bool updateFlags, bool clearBelowOne) {
  c->load = static_cast<int16_t>(std::max(0, c->load - persons));
  if (updateFlags) UpdateCarrierLoadFlags(c);
  if (clearBelowOne ? c->load < 1 : c->load <= 0) ClearCarry(c, CARRY_CARRYING);
}

// The persons riding in a carrier that loses elements die by one chance each, up to a quota;
// the survivors beyond the room left get off. Helicopters and ground carriers differ in the
// details the rule struct names.
struct CargoRule {
  bool helicopter;
  // How many rounds of offers are made at most while the quota is not filled.
  int passes;
  // In percent, tested against a draw plus 1, so 100 kills every person offered.
  int chance;
  // Running count against the quota. For a helicopter it starts with the persons lost along with
  // carried vehicles.
  int killed;
  // Handed to UnitInWater when a passenger is set down: 0 for helicopters, 1 for ground carriers.
  int strictWater;
};

// Every unit riding in `carrierOfP` offers its share of persons to the kill chance.
void OfferPersons(UnitRecord* carrierOfP, int e, int n, bool atLeastOne, bool footOnly, int quota,
                  CargoRule& rule) {
  ForEachUnitLinkedTo(carrierOfP, [&](UnitRecord* p) {
    if (!RidesIn(p, carrierOfP) || p->personnel <= 0) return;
    if (footOnly && !IsFootUnit(p)) return;
    // The share of n lost elements out of e: 10 persons with e 4 and n 2 give 2 * 2 = 4 chances.
    // As n is at most e, the offer never exceeds the persons there are. A unit with fewer persons
    // than e offers none unless atLeastOne raises it to 1.
    int offer = (p->personnel / e) * n;
    if (atLeastOne && offer < 1) offer = 1;
    bool lost = false;
    for (int i = 0; i < offer && rule.killed < quota; ++i) {
      if (Random(100) + 1 <= rule.chance) {
        p->personnel = static_cast<int16_t>(p->personnel - 1);
        ++rule.killed;
        lost = true;
      }
    }
    // Recounted once after all the draws, so the element count does not change while persons are
    // being taken.
    if (lost) RecountPersonnelElements(p);
  });
}

void SurvivorsGetOff(UnitRecord* c, int n, int e, const CargoRule& rule) {
  // The room after the loss: capacity 40 in 4 elements losing 1 leaves 30, so a load of 36 has 6
  // persons too many. The carrier's capacity and elements must still be the old ones here.
  const int room = c->capacity - (c->capacity / e) * n;
  if (room >= c->load) return;
  if (room < 1) {
    UnloadAllCargo(c, 0);
    return;
  }
  int excess = c->load - room;
  // Pass 1 sets down whole units of one element. Each later pass takes one element off every
  // larger unit until the excess is gone. A unit brought down to one element that way is not let
  // off by these passes, and DismountSurvivor may fail, so after pass 5 everything is unloaded.
  for (int pass = 1; excess > 0; ++pass) {
    if (pass > 5) {
      UnloadAllCargo(c, 0);
      break;
    }
    ForEachUnitLinkedTo(c, [&](UnitRecord* p) {
      if (excess <= 0 || !RidesIn(p, c)) return;
      if (pass == 1) {
        if (p->elements != 1 || p->personnel <= 0) return;
        const int persons = p->personnel;
        UnloadPassenger(p, c);
        ReduceLoad(c, persons, !rule.helicopter, true);
        excess -= persons;
        if (UnitInWater(c, rule.strictWater, nullptr)) LoseInWater(p);
      } else if (p->elements > 1) {
        DismountSurvivor(p, c, &excess);
      }
    });
    RemoveDeadPassengers(c);
  }
}

// The rule is taken by value, so the count of killed belongs to this one call.
void CargoCasualties(UnitRecord* c, int n, CargoRule rule) {
  SuppressLoads(c);
  if (n > c->elements) n = c->elements;
  const int e = std::max<int>(1, c->elements);
  // Load 14 in 4 elements losing 2 gives a quota of 3 * 2 = 6.
  const int quota = (c->load / e) * n;
  // Rounding can leave one round short of the quota. Two units of 7 persons, with e 4 and n 2,
  // offer 2 each, which makes 4 of the 6; the next round finds the other 2 if the chance is 100.
  for (int pass = 0; pass < rule.passes && rule.killed < quota; ++pass) {
    OfferPersons(c, e, n, rule.helicopter, rule.helicopter, quota, rule);
    if (rule.helicopter && rule.killed < quota) {
      // A helicopter's carried vehicles may have foot units inside, so these are offered too, one
      // level down.
      ForEachUnitLinkedTo(c, [&](UnitRecord* v) {
        if (RidesIn(v, c) && !IsFootUnit(v)) OfferPersons(v, e, n, true, true, quota, rule);
      });
    }
  }
  RemoveDeadPassengers(c);
  // The killed include those counted before this call by HelicopterLoadLosses.
  c->load = static_cast<int16_t>(std::max(0, c->load - rule.killed));
  if (!rule.helicopter) UpdateCarrierLoadFlags(c);
  SurvivorsGetOff(c, n, e, rule);
}

// A unit made in combat takes the id's high half from the PIN of the unit it came from, not from
// this computer's: every computer of a game computes the same combat and must name the new unit
// the same way. An area effect going off is told where the unit came from.
UnitRecord* SameOnEverySeat(UnitRecord* made, const UnitRecord* from) {
  // Only the high half changes: id 0x00050012 made from a unit with PIN 3 becomes 0x00030012. A
  // null result goes through to the caller, who has to test for it.
  if (made != nullptr && made != from)
    made->unitId = (made->unitId & 0xFFFFu) | (static_cast<uint32_t>(from->pin) << 16);
  AreaStrike::NoteMade(made, from);
  return made;
}

// Drawn only when the type leaves a wreck and AddWreckMarker reports success.
void MarkWreck(UnitRecord* u) {
  int kind = 0;
  if (TypeOfUnit(u).wreckKind != 0 && AddWreckMarker(u, &kind))
    Presenter().DrawWreck(kind, u->position);
}

}  // namespace

void RecountPersonnelElements(UnitRecord* u) {
  // An element stays as long as one person is left for it. At 10 persons per element, 3 elements
  // need 21, so 20 persons make 2 elements. The count stops at one even with nobody left; removing
  // the unit is up to the callers.
  while (u->elements > 1 && u->personnel < u->personnelPerElement * (u->elements - 1) + 1) {
    // Divided first, so the remainder is dropped: 20 rounds in 3 elements become 6 * 2 = 12.
    for (int32_t& a : u->ammunition) a = (a / u->elements) * (u->elements - 1);
    u->elements = static_cast<uint8_t>(u->elements - 1);
    AddUnitValue(2, u, 1);
  }
}

// The percent chance that a concealed unit loses its concealment at the end of a fire step. It is
// 0 for units out of play, recon units and points without a map cell.
int ConcealmentFadeChance(const UnitRecord* u) {
  if (!InPlay(u) || (u->classFlags & CLASS_RECON) != 0) return 0;
  const TerrainCell* cellPtr = CellAtPoint(u->position);
  if (cellPtr == nullptr) return 0;
  const bool moving = IsMoving(u);
  // For a helicopter in the air only altitude and movement count; terrain, posture and smoke are
  // not looked at.
  if (IsHelicopter(u) && u->altitude != 0) {
    if (u->altitude == ALTITUDE_NOE) return moving ? 70 : 50;
    return moving ? 90 : 70;
  }
  const TerrainCell cell = *cellPtr;
  const int terrain = TerrainClassOf(cell);
  int chance;
  if ((cell & (CELL_WOODS | CELL_TOWN)) != 0 || terrain == TERRAIN_CLASS_ROUGH3 ||
      terrain == TERRAIN_CLASS_ROUGH4)
    chance = moving ? 60 : 50;
  else if (terrain == TERRAIN_CLASS_ROUGH1 || terrain == TERRAIN_CLASS_ROUGH2)
    chance = moving ? 70 : 60;
  else
    chance = moving ? 95 : 90;
  if (IsFootUnit(u)) chance -= 10;
  // Posture and smoke together take off only one ten: a halted foot unit in smoke in the woods has
  // 50 - 10 - 10 = 30.
  if (u->posture > POSTURE_MOVING || (cell & CELL_SMOKE) != 0) chance -= 10;
  return chance;
}

// The walk reads u->next after DestroyUnit, so it relies on removal leaving the record and its
// link readable. Losses are settled on each call; concealment, known minefields, sighting and
// inbound missiles only when endOfFireStep is set.
void ApplyStepLosses(int f, int endOfFireStep) {
  if (!ForceIndexValid(f)) return;
  for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) {
    // The recount's own test first: it reads the unit alone, where the type is looked up, and
    // after each salvo this pass meets every unit of the force, most of them untouched.
    if (u->elements > 1 && u->personnel < u->personnelPerElement * (u->elements - 1) + 1 &&
        IsPersonnelType(u) && InPlay(u))
      RecountPersonnelElements(u);
    if (!InPlay(u)) continue;
    if (endOfFireStep) {
      if ((u->flags1 & FLAGS1_CONCEALED) != 0 && Random(100) < ConcealmentFadeChance(u))
        u->flags1 &= static_cast<uint16_t>(~FLAGS1_CONCEALED);
      if ((u->flags1 & FLAGS1_IN_KNOWN_MINEFIELD) != 0 &&
          !HasKnownMinefieldAt(u->force, u->position)) {
        u->flags1 &= static_cast<uint16_t>(~FLAGS1_IN_KNOWN_MINEFIELD);
        // Clear of the known minefield, the computer's unit gives up its mine crossing orders; a
        // player's unit keeps its own.
        if (g_computerOpponent != 0 && u->force == g_computerForce) {
          u->sop.word0 &= static_cast<uint16_t>(~SOP_CROSS_MINES_NORMAL_SPEED);
          u->sop.word1 &= static_cast<uint16_t>(~SOP_CROSS_MINES_BREACHING_SPEED);
        }
      }
      // Under fog, a unit that this seat's force no longer spots disappears from the map. A seat
      // with own force 0 hides nothing here.
      if ((g_fogForces & ForceBit(u->force)) != 0 && (u->flags2 & FLAGS2_VISIBLE) != 0 &&
          g_ownForce != 0 && (u->spottedByMask & ForceBit(g_ownForce)) == 0) {
        Presenter().InvalidateFrame(u);
        u->flags2 &= static_cast<uint16_t>(~FLAGS2_VISIBLE);
      }
      u->inboundMissiles = 0;
    }
    if (u->pendingLosses != 0) {
      // With 3 elements, 3 pending losses destroy the unit and 1 goes to LoseElements. A personnel
      // unit with nobody left is destroyed by any pending loss.
      if (u->pendingLosses >= u->elements || (IsPersonnelType(u) && u->personnel <= 0)) {
        Presenter().ScrollTo(u->position);
        if (InPlay(u)) SuppressUnit(u, 1);
        // Must precede DestroyUnit, which sets the element count to 0 and so would leave no shares
        // to work out.
        if (Carries(u) || Tows(u)) CargoLossesFromCarrierLoss(u, u->elements, 50);
        DestroyUnit(u);
      } else if (!IsFootUnit(u)) {
        // Foot units are left out because they shrink by the recount of persons above; a pending
        // loss smaller than their count is simply cleared below.
        LoseElements(u, u->pendingLosses);
      }
    }
    if (u->position.h != kParkedH) {
      u->pendingLosses = 0;
      if (IsMoving(u) && u->orderCount == 0) {
        u->flags2 &= static_cast<uint16_t>(~FLAGS2_MOVING);
        UpdateUnitVisibility(u);
      }
      if (u->suppression != 0) {
        SuppressUnit(u, 1);
        u->suppression = 0;
      }
    }
  }
}

// Wreck and cargo are dealt with before the unit shrinks. Persons, capacity and ammunition then
// each lose n whole shares: 25 persons in 4 elements losing 2 keep 25 - 12 = 13. ApplyStepLosses
// sends the loss of all elements to DestroyUnit instead, since nothing here takes the unit out of
// play.
void LoseElements(UnitRecord* u, int n) {
  if (u == nullptr || n <= 0) return;
  AddUnitValue(2, u, n);
  MarkWreck(u);
  if (Carries(u) || Tows(u)) CargoLossesFromCarrierLoss(u, n, 50);
  const int e = std::max<int>(1, u->elements);
  u->personnel = static_cast<int16_t>(u->personnel - (u->personnel / e) * n);
  u->capacity = static_cast<int16_t>(u->capacity - (u->capacity / e) * n);
  for (int32_t& a : u->ammunition) a -= (a / e) * n;
  u->elements = static_cast<uint8_t>(std::max(0, u->elements - n));
  Presenter().RefreshUnitSymbol(u);
}

// The losses of cargo and towed units are not worked out here, so a caller that wants them calls
// CargoLossesFromCarrierLoss first. The screen area is invalidated before the removal, while state
// and frame still tell where the unit was drawn.
void DestroyUnit(UnitRecord* u) {
  if (u == nullptr) return;
  AddUnitValue(2, u, u->elements);
  if (!IsFootUnit(u)) MarkWreck(u);
  u->elements = 0;
  if (u->state == UNIT_AWAITING_SETUP) {
    g_combatPresenter->InvalidateDeploymentFrame(u);
  } else if (InPlay(u)) {
    // A plotted name stands right of the symbol, its letters above a short one.
    ShortRect area = u->frameRect;
    if (g_plotUnitNames != 0) {
      // A frame from 100 to 112 is only 12 high, so the area begins at 80.
      if (area.bottom - area.top < kNameHeight) area.top = int16_t(area.top - kNameHeight);
      area.right = int16_t(area.right + kNameWidth);
    }
    g_combatPresenter->InvalidateMapArea(area);
  }
  RemoveUnitFromPlay(u, 1);
}

// For certainty only 100 has a meaning of its own: everyone offered dies. Any other value, such as
// the callers' 50, makes the cargo routines draw the chance at random.
void CargoLossesFromCarrierLoss(UnitRecord* c, int n, int certainty) {
  if (c == nullptr) return;
  const bool airborneHelicopter = IsHelicopter(c) && c->altitude != 0;
  // A watercraft loses its whole load with any loss, a helicopter in the air only when all its
  // elements go.
  if ((c->classFlags & CLASS_WATERCRAFT) != 0 || (airborneHelicopter && n >= c->elements)) {
    ForEachUnitLinkedTo(c, [&](UnitRecord* p) {
      if (!RidesIn(p, c)) return;
      // What the passenger itself carries or tows goes first, while its links can still be
      // followed.
      ForEachUnitLinkedTo(p, [&](UnitRecord* q) {
        if (RidesIn(q, p) || TowedBy(q, p)) TakeOutWholly(q);
      });
      ClearCarry(p, CARRY_CARRYING | CARRY_TOWING);
      TakeOutWholly(p);
    });
    c->load = 0;
    ClearCarry(c, CARRY_CARRYING);
    return;
  }
  if (airborneHelicopter) certainty = 100;
  int killed = 0;
  if (IsHelicopter(c))
    killed = HelicopterLoadLosses(c, n);
  else if (Tows(c))
    LoseTowedElements(c, n);
  if (c->load > 0) {
    if (IsHelicopter(c))
      HelicopterCargoLosses(c, n, certainty, killed);
    else
      GroundCarrierCargoLosses(c, n, certainty);
  }
}

// Each lost helicopter element takes at most one carried vehicle element, and the three passes
// share that allowance: with n 3, a plain vehicle of 2 elements leaves 1 for the passes after it.
// Returns the persons killed, which count towards the quota of HelicopterCargoLosses.
int HelicopterLoadLosses(UnitRecord* h, int n) {
  int losses = 0;
  int killed = 0;
  // Pass 1: carried vehicles that neither carry nor tow.
  ForEachUnitLinkedTo(h, [&](UnitRecord* v) {
    if (losses >= n || !RidesIn(v, h) || IsFootUnit(v) || Carries(v) || Tows(v)) return;
    if (v->elements == 0) return;
    while (losses < n && v->elements > 0) {
      killed += LoseOneCarriedElement(v);
      ++losses;
    }
    if (v->elements == 0) RemoveUnitFromPlay(v, 0);
  });
  // Pass 2: what the carried vehicles tow.
  ForEachUnitLinkedTo(h, [&](UnitRecord* v) {
    if (losses >= n || !RidesIn(v, h) || IsFootUnit(v) || !Tows(v)) return;
    bool lostAny = false;
    ForEachUnitLinkedTo(v, [&](UnitRecord* q) {
      if (!TowedBy(q, v) || q->elements == 0 || losses >= n) return;
      while (losses < n && q->elements > 0) {
        killed += LoseOneCarriedElement(q);
        ++losses;
        lostAny = true;
      }
      if (q->elements == 0) RemoveUnitFromPlay(q, 0);
    });
    if (lostAny) UpdateTowingBit(v);
  });
  // Pass 3: carried vehicles that carry others; an emptied one hands its load to the helicopter.
  ForEachUnitLinkedTo(h, [&](UnitRecord* v) {
    if (losses >= n || !RidesIn(v, h) || IsFootUnit(v) || !Carries(v) || v->elements == 0) return;
    while (losses < n && v->elements > 0) {
      killed += LoseOneCarriedElement(v);
      ++losses;
    }
    if (v->elements != 0) return;
    ForEachUnitLinkedTo(v, [&](UnitRecord* q) {
      if (RidesIn(q, v)) {
        q->carrier = h;
        NoteUnitLinked();
      } else if (TowedBy(q, v)) {
        ClearCarry(q, CARRY_TOWED);
        q->tower = nullptr;
        // What the lost vehicle towed now rides in the helicopter, so its link changes from tower
        // to carrier.
        q->carryState |= CARRY_CARRIED;
        q->carrier = h;
        NoteUnitLinked();
      }
    });
    ClearCarry(v, CARRY_CARRYING);
    RemoveUnitFromPlay(v, 0);
  });
  // Recounted from the links, since the last carried unit may be gone.
  UpdateCarryingBit(h);
  return killed;
}

// Towed elements are not destroyed: for each lost element of the tower one is unhitched and left
// standing at the tower's place.
void LoseTowedElements(UnitRecord* t, int n) {
  int losses = 0;
  ForEachUnitLinkedTo(t, [&](UnitRecord* q) {
    if (!TowedBy(q, t) || IsFootUnit(q)) return;
    while (losses < n && q->elements > 0) {
      UnitRecord* part = SameOnEverySeat(DetachUnitElements(q, 1), q);
      if (part == nullptr) break;  // no memory: the rest stays hitched
      DetachTowedUnit(part, t);
      ++losses;
    }
    if (q->elements == 0) {
      ClearCarry(q, CARRY_TOWED);
      q->tower = nullptr;
      RemoveUnitFromPlay(q, 0);
    }
  });
  // The bit goes only when nothing is hitched any more, as a longer tow may survive in part.
  bool towing = false;
  ForEachUnitLinkedTo(t, [&](UnitRecord* q) { towing = towing || TowedBy(q, t); });
  if (!towing) ClearCarry(t, CARRY_TOWING);
}

void HelicopterCargoLosses(UnitRecord* h, int n, int certainty, int killed) {
  CargoRule rule{true, 1, 0, killed, 0};
  if (UnitInWater(h, 0, nullptr) || h->altitude != 0) certainty = 100;
  // One draw fixes the chance for everybody on board: a draw of 29 gives each person offered a 30
  // percent risk.
  rule.chance = certainty == 100 ? 100 : Random(100) + 1;
  rule.passes = certainty == 100 ? 99 : 1;
  CargoCasualties(h, n, rule);
}

void GroundCarrierCargoLosses(UnitRecord* c, int n, int certainty) {
  CargoRule rule{false, certainty == 100 ? 100 : 1, 100, 0, 1};
  // Drawn before the water test, so a draw is used up even when water then sets the chance to 100.
  // The number of passes still follows certainty alone.
  if (certainty != 100) rule.chance = Random(100) + 1;
  if (UnitInWater(c, 1, nullptr)) rule.chance = 100;
  CargoCasualties(c, n, rule);
}

void SuppressLoads(UnitRecord* c) {
  ForEachUnitLinkedTo(c, [&](UnitRecord* p) {
    if (RidesIn(p, c) || TowedBy(p, c)) SuppressUnit(p, 0);
  });
}

// Sets one element of a passenger unit down as a new unit at the carrier's place and lowers
// *excess by its persons. Returns 0 only when no unit could be made, with nothing changed; a unit
// without elements gives 1.
int DismountSurvivor(UnitRecord* p, UnitRecord* c, int* excess) {
  if (p->elements == 0) return 1;
  UnitPlacement place{};
  place.insertAfter = p;
  place.force = p->force;
  place.typeId = p->typeId;
  place.groupKey = p->group != nullptr ? p->group->groupKey : 0;
  place.carryState = 0;
  // UnloadPassenger below replaces the new unit's state with the carrier's.
  place.setupState = UNIT_ON_MAP;
  place.facing = c->facing;
  place.posture = POSTURE_HALTED;
  place.taskCode = p->taskCode;
  place.h = c->position.h;
  place.v = c->position.v;
  place.elements = 1;
  place.entryTime = 0;
  place.pin = p->pin;
  place.originPin = p->originPin;
  UnitRecord* x = SameOnEverySeat(CreateUnit(place), p);
  if (x == nullptr) return 0;
  CopyUnitState(p, x, 1, 1, 0);
  UnloadPassenger(x, c);
  p->elements = static_cast<uint8_t>(p->elements > 0 ? p->elements - 1 : 0);
  // The new unit's persons are known only after CopyUnitState, so the old unit and the load are
  // reduced after it.
  p->personnel = static_cast<int16_t>(std::max(0, p->personnel - x->personnel));
  ReduceLoad(c, x->personnel, true, false);
  if (excess != nullptr) *excess -= x->personnel;
  if (UnitInWater(x, 1, nullptr) && (x->flags4 & FLAGS4_AMPHIBIOUS) == 0) LoseInWater(x);
  return 1;
}

// Takes out foot units without persons, both in the carrier and in the vehicles it carries. The
// carrier's load is not lowered here. The unit being visited is destroyed during the walk, which
// therefore has to allow that.
void RemoveDeadPassengers(UnitRecord* c) {
  auto sweep = [](UnitRecord* carrier) {
    ForEachUnitLinkedTo(carrier, [&](UnitRecord* p) {
      if (!RidesIn(p, carrier) || !IsFootUnit(p) || p->personnel > 0) return;
      // Read before the unit is destroyed, so that the range is reset only once the team is gone.
      const bool team = (p->flags2 & FLAGS2_FIRES_FROM_CARRIER) != 0;
      DestroyUnit(p);
      if (team) ResetRangeWhenNoTeamLeft(carrier);
    });
  };
  sweep(c);
  ForEachUnitLinkedTo(c, [&](UnitRecord* v) {
    if (RidesIn(v, c) && !IsFootUnit(v)) sweep(v);
  });
}

namespace {

// Sets a unit down where its carrier or tower stands.
void SetDownAt(UnitRecord* p, UnitRecord* c) {
  p->pin = p->originPin;
  if (p->artilleryRecord != nullptr) p->artilleryRecord->pin = p->originPin;
  // The unit becomes as visible and as spotted as the carrier it leaves; units of the item class
  // keep their own sighting.
  if ((p->classFlags & CLASS_ITEM) == 0) {
    p->flags2 = static_cast<uint16_t>((p->flags2 & ~FLAGS2_VISIBLE) | (c->flags2 & FLAGS2_VISIBLE));
    p->spottedByMask = c->spottedByMask;
    p->spottedByMask2 = c->spottedByMask2;
    if (c->spottedByMask != 0)
      for (int f = 0; f < FORCE_SLOTS; ++f) p->lastSeenAt[f] = c->lastSeenAt[f];
    p->flags1 = static_cast<uint16_t>((p->flags1 & ~FLAGS1_SPOTTED) | (c->flags1 & FLAGS1_SPOTTED));
  }
  p->state = c->state;
}

// Needs the state SetDownAt has set, because only a unit on the map gets its visibility and
// elevation updated. With no orders and the next step at its own point, the unit stays put.
void PlaceBeside(UnitRecord* p, UnitRecord* c) {
  p->position = c->position;
  p->nextStepPoint = c->position;
  p->orderCount = 0;
  PlaceUnitSymbol(p, p->position);
  p->facing = c->facing;
  p->routePlanId = c->routePlanId;
  p->posture = c->posture;
  Presenter().RefreshUnitSymbol(p);
  if (p->state == UNIT_ON_MAP || p->state == UNIT_FIXED_POSITION) {
    UpdateUnitVisibility(p);
    UpdateUnitElevation(p);
    Presenter().InvalidateFrame(p);
  }
}

}  // namespace

// The link is cut before the range is reset, so this unit no longer counts as a team on board. The
// carrier's load and carrying bit are left to the caller.
void UnloadPassenger(UnitRecord* p, UnitRecord* c) {
  SetDownAt(p, c);
  ClearCarry(p, CARRY_CARRIED);
  p->carrier = nullptr;
  if ((p->flags2 & FLAGS2_FIRES_FROM_CARRIER) != 0) ResetRangeWhenNoTeamLeft(c);
  PlaceBeside(p, c);
}

// The tower's towing bit is left to the caller, since other units may still be hitched.
void DetachTowedUnit(UnitRecord* q, UnitRecord* t) {
  SetDownAt(q, t);
  ClearCarry(q, CARRY_TOWED);
  q->tower = nullptr;
  PlaceBeside(q, t);
}

// The unit's towing or carrying bit: set while any unit names it through the link.
template <class Bit>
void UpdateLinkBit(UnitRecord* u, UnitRecord* UnitRecord::*link, Bit bit) {
  bool any = false;
  ForEachUnitLinkedTo(u, [&](UnitRecord* q) { any = any || q->*link == u; });
  if (any)
    u->carryState |= bit;
  else
    ClearCarry(u, bit);
}

void UpdateTowingBit(UnitRecord* u) {
  UpdateLinkBit(u, &UnitRecord::tower, CARRY_TOWING);
}

void UpdateCarryingBit(UnitRecord* u) {
  UpdateLinkBit(u, &UnitRecord::carrier, CARRY_CARRYING);
}

void VehicleDamageRoll(UnitRecord* u) {
  if (Random(100) <= 50)
    ImmobilizeElement(u, 1);
  else
    DamageWeapons(u);
}

// Only one element is immobilized: a larger unit has it split off and the rest can go on, while a
// single element first lets go of what it tows, through releaseTow if one is given. In water, or
// when the split fails, the hit does no more than suppress.
void ImmobilizeElement(UnitRecord* u, int suppress, int (*releaseTow)(UnitRecord*)) {
  if (u == nullptr || (u->classFlags & CLASS_UAV) != 0) return;
  if (UnitInWater(u, 1, nullptr)) {
    if (suppress) SuppressUnit(u, 1);
    return;
  }
  if ((u->carryState & CARRY_FIRING_ARTILLERY) != 0) EndArtilleryMission(u->artilleryRecord);
  UnitRecord* x = u;
  if (u->elements >= 2) {
    x = SplitOffElement(u);
    if (x == nullptr) {
      if (suppress) SuppressUnit(u, 1);
      return;
    }
  } else if (Tows(u)) {
    if (releaseTow != nullptr)
      releaseTow(u);
    else
      ReleaseTowedUnits(u, 0);
  }
  x->flags2 |= FLAGS2_IMMOBILIZED;
  if ((u->classFlags & (CLASS_HELICOPTER | CLASS_UAV)) != 0) {
    // Forced down where it is, even where it could not choose to land: how high it sees and how
    // far it is seen are those of a unit on the ground from now on.
    SetUnitAltitude(u, ALTITUDE_LANDED);
    u->sop.word1 &= static_cast<uint16_t>(~SOP_EVASIVE_ACTION);
  }
  x->group = nullptr;
  u->flags2 &= static_cast<uint16_t>(~FLAGS2_FORMATION_OFFSET);
  u->formationOffsetV = 0;
  u->formationOffsetH = 0;
  if (suppress) SuppressUnit(x, 1);
  x->orderCount = 0;
  Presenter().FlashLetter('D', x, 25);
}

void DamageWeapons(UnitRecord* u) {
  if (u == nullptr) return;
  // An aircraft with room for cargo is only suppressed; its weapons stay whole.
  if ((u->classFlags & CLASS_AIRCRAFT) != 0 && u->capacity != 0) {
    SuppressUnit(u, 0);
    return;
  }
  if ((u->carryState & CARRY_FIRING_ARTILLERY) != 0) EndArtilleryMission(u->artilleryRecord);
  UnitRecord* x = u;
  if (u->elements >= 2) {
    x = SplitOffElement(u);
    if (x == nullptr) {
      SuppressUnit(u, 1);
      return;
    }
  }
  x->flags2 |= FLAGS2_WEAPONS_DAMAGED;
  // Each pass draws at the slots in order and stops at the first weapon it disables. The passes
  // are bounded so that a pathological random table cannot hold the segment.
  constexpr int kMaxPasses = 1000;
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    bool anyWeapon = false;
    bool disabled = false;
    for (int s = 0; s < WEAPON_SLOTS && !disabled; ++s) {
      // Drawn before the slot is tested, so empty slots use up a draw too. Changing this order
      // would shift every later random number of the combat.
      const int draw = Random(100);
      if (x->weaponSlots[s] <= 0) continue;
      anyWeapon = true;
      if (draw > 25) {
        // A disabled weapon keeps its value with the sign turned, 7 becoming -7, and the test for
        // values above zero passes over it from then on.
        x->weaponSlots[s] = static_cast<int16_t>(-x->weaponSlots[s]);
        disabled = true;
      }
    }
    if (disabled || !anyWeapon) break;
  }
  SuppressUnit(x, 1);
  x->orderCount = 0;
  Presenter().FlashLetter('D', x, 25);
}

// Returns the new one-element unit, or null when there is nothing to split or no unit could be
// made. Passengers get off before the split and are loaded again afterwards, against the capacity
// that is left. The marks are cleared before and after, so none from an earlier split takes part.
UnitRecord* SplitOffElement(UnitRecord* u) {
  if (u == nullptr || u->elements <= 1) return nullptr;
  ClearForceUnitMarks(u->force);
  if ((u->carryState & CARRY_FIRING_ARTILLERY) != 0) EndArtilleryMission(u->artilleryRecord);
  bool unloaded = false;
  if (Carries(u)) {
    // The value ReboardSplitPassengers looks for when it picks the carriers to fill.
    u->mark2 = 3;
    unloaded = UnloadAllCargo(u, 2) != 0;
  }
  u->mark1 = 1;
  UnitRecord* x = SameOnEverySeat(DetachUnitElements(u, 1), u);
  if (x == nullptr) return nullptr;
  if (unloaded) ReboardSplitPassengers(u->force);
  ClearForceUnitMarks(u->force);
  if (Tows(u)) {
    int towedElements = 0;
    UnitRecord* first = nullptr;
    ForEachUnitLinkedTo(u, [&](UnitRecord* q) {
      if (!TowedBy(q, u)) return;
      towedElements += q->elements;
      if (first == nullptr) first = q;
    });
    // The rest cannot tow more elements than it has: 3 elements towing 3 are 2 after the split, so
    // one towed element is left standing.
    if (first != nullptr && u->elements < towedElements) {
      UnitRecord* part =
          first->elements > 1 ? SameOnEverySeat(DetachUnitElements(first, 1), first) : first;
      if (part != nullptr) DetachTowedUnit(part, u);
      ClearCarry(x, CARRY_TOWING);
    }
  }
  return x;
}

namespace {

// The walk of every force's list, in list order; in a combat step through the index's arrays of
// the units, which spare the walk from record to record.
template <class Fn>
void ForEachUnitOfForce(int force, Fn fn) {
  ForEachUnitNear(
      force, [](int, int) { return true; },
      [&](UnitRecord* u) {
        fn(u);
        return true;
      });
}

template <class Fn>
void ForEachUnitByIndex(Fn fn) {
  // Starts at 1: force slot 0 is not walked.
  for (int f = 1; f < FORCE_SLOTS; ++f) ForEachUnitOfForce(f, fn);
}

}  // namespace

void ReboardSplitPassengers(int force) {
  if (!ForceIndexValid(force)) return;
  auto splitAll = [](UnitRecord* p) {
    p->mark1 = 1;
    // Ends at one element, or earlier when no new unit can be made.
    while (p->elements > 1 && SameOnEverySeat(DetachUnitElements(p, 1), p) != nullptr) {
    }
  };
  ForEachUnitOfForce(force, [&](UnitRecord* c) {
    if (c->mark2 != 3) return;
    // Allows a tenth of the capacity as overload, rounded up by the 0.9: capacity 12 with load 12
    // gives 1.2 + 0.9 = 2.1, so 2 more persons fit.
    auto roomOf = [c] { return static_cast<int>(c->capacity - c->load + 0.1 * c->capacity + 0.9); };
    int room = roomOf();
    ForEachUnitByIndex([&](UnitRecord* p) {
      if (room <= 0 || (p->flags3 & FLAGS3_BOARD_AGAIN) == 0 || p->personnel <= 0) return;
      if (!IsFootUnit(p)) {
        // Both CanBoardTransport and LoadUnitIntoTransport answer 0 for yes. A vehicle that does
        // not fit is broken into single elements, and the flag stays set until a unit has boarded.
        if (CanBoardTransport(c, p) == 0 && p->personnel <= room) {
          if (LoadUnitIntoTransport(c, p, 0, 0) == 0)
            p->flags3 &= static_cast<uint16_t>(~FLAGS3_BOARD_AGAIN);
        } else if (p->elements > 1) {
          splitAll(p);
        }
      } else if (p->personnel > room) {
        splitAll(p);
      } else if (LoadUnitIntoTransport(c, p, 0, 0) == 0) {
        p->flags3 &= static_cast<uint16_t>(~FLAGS3_BOARD_AGAIN);
      }
      room = roomOf();
    });
    c->mark2 = 0;
  });
  // Units that found no room lose the flag as well, so a later split does not pull them aboard.
  ForEachUnitByIndex(
      [](UnitRecord* p) { p->flags3 &= static_cast<uint16_t>(~FLAGS3_BOARD_AGAIN); });
}

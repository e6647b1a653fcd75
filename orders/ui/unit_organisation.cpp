/*
 * Carries out the player's commands to split, join, load and unload units. The four commands first
 * refuse when there is no valid ordering force, then take their units from the argument, else from
 * the selection, else from clicks, and end in FinishCommand, which clears the selection and
 * redraws. Selection lives in the flags of the unit records, so picking, searching and counting
 * all work on the forces' linked lists. Loads and unloads go through RunUnitOperation as the own
 * player, which in a team network game sends the change to the other computers before making it
 * here.
 */
#include "orders/ui/unit_organisation.h"

#include "combat/cargo.h"
#include "gamedata/game_globals.h"
#include "gamedata/map_scale.h"
#include "gamedata/situation_header.h"
#include "gamedata/unit_life.h"
#include "gamedata/units.h"
#include "orders/ordering_force.h"
#include "orders/ui/deployment_window.h"
#include "orders/unit_operations.h"
#include "orders/unit_orders.h"
#include "orders/unit_organisation.h"
#include "shell/alerts.h"
#include "shell/map_interaction.h"
#include "shell/map_window.h"
#include "shell/unit_selection.h"
#include "toolbox/sound_ids.h"
#include "toolbox/ui/ports.h"
#include "toolbox/ui/sounds.h"

namespace {

constexpr int kPickSound = 3009;
constexpr int kTransportTexts = 8000;
constexpr int kTooFarAway = 61;
constexpr int kPromptSelectUnit = 28;
constexpr int kPromptVehicle = 29;
constexpr int kPromptInfantry = 30;
constexpr int kPromptFirstToJoin = 31;
constexpr int kPromptCombineWith = 10;

// Force 0 is no force and valid numbers end at FORCE_SLOTS - 1, which is why the list walks start
// at 1.
bool NoOrderingForce() {
  return g_orderingForce == 0 || g_orderingForce >= FORCE_SLOTS;
}

bool IsMarker(const UnitRecord* u) {
  return u->typeId <= LAST_MARKER_KIND;
}

bool Selected(const UnitRecord* u) {
  return (u->flags1 & FLAGS1_SELECTED) != 0;
}

bool Dismounted(const UnitRecord* u) {
  return (u->classFlags & CLASS_INFANTRY) != 0;
}

// Counts over all forces, as the loading pass in LoadUnit does, and not just the force giving the
// command.
int SelectedCount() {
  int n = 0;
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) n += Selected(u) ? 1 : 0;
  }
  return n;
}

// An air unit that may not set down where it stands keeps its passengers; the landing rules
// give their reason.
bool MayNotLand(UnitRecord* u) {
  // The landing test is asked last, so it runs only for air units and only while the umpire tools
  // are off.
  return g_umpireTools == 0 && IsAirUnit(u) && CannotLandHere(u, u->position, 1) != 0;
}

void TransportRefusal(int code) {
  ShowAlert(1, 1, 0, 0, kSoundRefusal, kTransportTexts, code, nullptr);
}

void RedrawDeploymentWindow() {
  if (g_deploymentWindow != nullptr) InvalidatePortRect(g_deploymentWindow, nullptr);
}

// Every command ends with nothing selected and the window that showed its units drawn anew.
void FinishCommand(int force, bool deploymentChanged) {
  DeselectAllUnits();
  // With a deployment change but no deployment window open, the map is redrawn instead.
  if (deploymentChanged && g_deploymentWindow != nullptr) {
    RefreshDeploymentWindow(force);
  } else {
    RedrawMapWindow();
  }
}

// Returns the first match in list order. The range check keeps a bad force number from indexing
// g_forces; a null fits accepts any selected unit that is no marker and may be commanded.
UnitRecord* FirstSelected(int force, bool (*fits)(const UnitRecord*)) {
  if (force < 1 || force >= FORCE_SLOTS) return nullptr;
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
    if (Selected(u) && !IsMarker(u) && MayCommandUnitPin(u) && (fits == nullptr || fits(u))) {
      return u;
    }
  }
  return nullptr;
}

// The kinds are bits, so 0x12 sets down the carried units first and then releases the towed ones.
void SetDownLoads(UnitRecord* u, int which) {
  if ((which & UNLOAD_CARRIED) != 0)
    RunUnitOperation(UNIT_OP_UNLOAD, u, nullptr, UnitOpFrom::kOwnPlayer);
  if ((which & UNLOAD_TOWED) != 0) ReleaseTowAsPlayer(u);
}

// FirstSelected takes a plain function pointer, which cannot carry the wanted kinds, so
// UnloadUnits leaves them here before it searches with CarriesRequested.
int g_unloadWhich = 0;

bool CarriesRequested(const UnitRecord* u) {
  return (u->carryState & g_unloadWhich) != 0;
}

bool HasCapacity(const UnitRecord* u) {
  return u->capacity > 0;
}

}  // namespace

UnitRecord* PickUnitForCommand(int force, int prompt) {
  int cancelled = 0;
  PortRecord* window = nullptr;
  UnitRecord* unit = PickUnitByClick(nullptr, 0, &cancelled, prompt, &window);
  // Only the ordering force's own units are reorganised: another force's unit, however plainly
  // in view, ends the command as a given one does, and is not selected.
  if (unit != nullptr && unit->force != force) return nullptr;
  // The count rises only when the flag was clear, so a unit picked again is not counted twice.
  if (unit != nullptr && !Selected(unit)) {
    PlayResourceSound(kPickSound);
    unit->flags1 |= FLAGS1_SELECTED;
    ++g_selectionCount;
    InvalidateUnitSymbol(unit);
  }
  return unit;
}

void UnloadUnits(int force, int which, UnitRecord* unit) {
  if (NoOrderingForce()) {
    DeselectAllUnits();
    return;
  }
  bool deployment = false;
  for (bool first = true;; first = false) {
    UnitRecord* c = nullptr;
    if (unit != nullptr) {
      // A given unit is handled once; the second pass ends the loop, also after a refusal.
      if (!first) break;
      c = unit;
    } else if (!AnyUnitSelected()) {
      c = PickUnitForCommand(force, kPromptSelectUnit);
    } else {
      g_unloadWhich = which;
      c = FirstSelected(force, CarriesRequested);
    }
    if (c == nullptr) break;
    if (c->force != force || MayNotLand(c) || !MayCommandUnitPin(c)) {
      // A refused unit must lose its selection, or FirstSelected would return the same unit on
      // each pass and the loop would not end.
      if (Selected(c)) DeselectUnit(c);
      continue;
    }
    if (AnyUnitSelected()) DeselectUnit(c);
    if (c->state == UNIT_AWAITING_SETUP) deployment = true;
    SetDownLoads(c, which);
    InvalidateUnitSymbol(c);
    RedrawMapWindow();
    // Stops once the selection is used up; otherwise the next pass would ask for a click. A
    // clicked unit thus ends the command after one unload.
    if (!AnyUnitSelected()) break;
  }
  FinishCommand(force, deployment);
}

void LoadUnit(int force, UnitRecord* vehicle) {
  if (NoOrderingForce()) {
    DeselectAllUnits();
    return;
  }
  UnitRecord* v = vehicle;
  if (v == nullptr && !AnyUnitSelected()) {
    v = PickUnitForCommand(force, kPromptVehicle);
    // A clicked unit without capacity counts as no vehicle, matching the HasCapacity filter used
    // on the selection.
    if (v != nullptr && v->capacity == 0) v = nullptr;
  } else if (v == nullptr) {
    v = FirstSelected(force, HasCapacity);
  }
  if (v == nullptr || v->force != force || MayNotLand(v) || !MayCommandUnitPin(v)) {
    FinishCommand(force, false);
    return;
  }
  // One selected unit at most leaves no group to load, so the passengers are clicked one by one.
  if (SelectedCount() <= 1) {
    DeselectAllUnits();
    LoadInfantryByClick(v);
    FinishCommand(force, false);
    return;
  }
  bool loaded = false;
  bool stop = false;
  for (int f = 1; f < FORCE_SLOTS && !stop; ++f) {
    for (UnitRecord* u = g_forces[f].units; u != nullptr && !stop; u = u->next) {
      if (!Selected(u) || u == v || IsMarker(u)) continue;
      if (u->state == UNIT_AWAITING_SETUP) InvalidateUnitSymbol(u);
      // Units other than infantry must pass the boarding check first; infantry goes straight to
      // the load operation.
      if (!Dismounted(u)) {
        const int reason = CanBoardTransport(v, u);
        if (reason != 0) {
          TransportRefusal(reason);
          stop = true;
          break;
        }
      }
      const int result = RunUnitOperation(UNIT_OP_LOAD, v, u, UnitOpFrom::kOwnPlayer);
      if (result != 0) {
        // Result 1 stops the loading without an alert; other nonzero results are shown as the
        // refusal text of that number.
        if (result != 1) TransportRefusal(result);
        stop = true;
        break;
      }
      loaded = true;
      // A vehicle may end up to a tenth over its capacity: the last unit takes it over.
      if (LoadAboveLimit(v)) stop = true;
    }
  }
  FinishCommand(force, loaded);
}

void LoadInfantryByClick(UnitRecord* carrier) {
  if (carrier == nullptr) return;
  bool loaded = false;
  for (;;) {
    int cancelled = 0;
    PortRecord* window = nullptr;
    UnitRecord* u = PickUnitByClick(nullptr, 0, &cancelled, kPromptInfantry, &window);
    if (u == nullptr || u->force != carrier->force) break;
    PlayResourceSound(kPickSound);
    if (g_umpireTools == 0 && g_turn != 0) {
      const int dh = u->position.h - carrier->position.h;
      const int dv = u->position.v - carrier->position.v;
      // Squares are compared, so no root is needed: offsets of 3 and 4 give 25. A distance exactly
      // at the limit is accepted, and a unit too far away leaves the player free to click another.
      if (dh * dh + dv * dv > g_sqRange200) {
        TransportRefusal(kTooFarAway);
        continue;
      }
    }
    if (!Dismounted(u)) {
      const int reason = CanBoardTransport(carrier, u);
      if (reason != 0) {
        TransportRefusal(reason);
        continue;
      }
    }
    const int result = RunUnitOperation(UNIT_OP_LOAD, carrier, u, UnitOpFrom::kOwnPlayer);
    if (result == 0) {
      loaded = true;
    } else if (result != 1) {
      TransportRefusal(result);
    }
  }
  // Refreshed here because LoadUnit finishes with no deployment change after this call.
  if (loaded && g_deploymentWindow != nullptr) RefreshDeploymentWindow(carrier->force);
}

void SplitUnits(int force, UnitRecord* unit) {
  if (NoOrderingForce()) {
    DeselectAllUnits();
    return;
  }
  bool deployment = false;
  if (unit != nullptr || !AnyUnitSelected()) {
    for (;;) {
      UnitRecord* c = unit != nullptr ? unit : PickUnitForCommand(force, kPromptSelectUnit);
      if (c == nullptr || !MayCommandUnitPin(c) || c->force != force) break;
      // Landing matters only for a unit that carries others, since the split may set them down.
      if ((c->carryState & CARRY_CARRYING) != 0 && MayNotLand(c)) break;
      DeselectUnit(c);
      InvalidateUnitSymbol(c);
      // SplitUnit sets the loads down only once it knows the unit divides: a refused split
      // must not leave passengers where they may be lost.
      SplitUnit(c, 0);
      if (c->state == UNIT_AWAITING_SETUP) {
        RefreshDeploymentWindow(force);
      } else {
        RedrawMapWindow();
      }
      if (unit != nullptr) break;
    }
  } else if (force >= 1 && force < FORCE_SLOTS) {
    for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
      if (!Selected(u) || IsMarker(u) || !MayCommandUnitPin(u)) continue;
      // Ends the whole pass: selected units earlier in the list stay split, later ones are left as
      // they are.
      if ((u->carryState & CARRY_CARRYING) != 0 && MayNotLand(u)) break;
      InvalidateUnitSymbol(u);
      u->flags1 &= static_cast<uint16_t>(~FLAGS1_SELECTED);
      if (u->state == UNIT_AWAITING_SETUP) deployment = true;
      SplitUnit(u, 0);
    }
  }
  FinishCommand(force, deployment);
}

void JoinUnits(int force, UnitRecord* unit) {
  if (NoOrderingForce() || (unit != nullptr && unit->force != force)) {
    DeselectAllUnits();
    return;
  }
  UnitRecord* first = unit;
  if (first == nullptr) {
    first = AnyUnitSelected() ? FirstSelected(force, nullptr)
                              : PickUnitForCommand(force, kPromptFirstToJoin);
  }
  // The first unit is checked alone, before a partner is asked for.
  if (first == nullptr || CheckJoin(1, first, nullptr) != JOIN_ALLOWED) {
    RedrawDeploymentWindow();
    FinishCommand(force, false);
    return;
  }
  bool joined = false;
  if (SelectedCount() <= 1) {
    DeselectAllUnits();
    for (;;) {
      int cancelled = 0;
      PortRecord* window = nullptr;
      UnitRecord* other = PickUnitByClick(nullptr, 0, &cancelled, kPromptCombineWith, &window);
      if (other == nullptr) break;
      PlayResourceSound(kPickSound);
      const int code = CheckJoin(1, first, other);
      // JOIN_NO_UNIT ends the picking, while other refusals let the player click another partner.
      if (code == JOIN_NO_UNIT) break;
      if (code != JOIN_ALLOWED) {
        RedrawDeploymentWindow();
        continue;
      }
      JoinTwoUnits(first, other);
      joined = true;
      RedrawMapWindow();
      RedrawDeploymentWindow();
      if (first->elements >= MAX_ELEMENTS) break;
    }
  } else {
    for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
      if (!Selected(u) || u == first || IsMarker(u)) continue;
      // A selected unit that cannot join is passed over, and the rest are still tried until the
      // first unit reaches MAX_ELEMENTS.
      if (CheckJoin(0, first, u) != JOIN_ALLOWED) continue;
      JoinTwoUnits(first, u);
      joined = true;
      if (first->elements >= MAX_ELEMENTS) break;
    }
  }
  DeselectAllUnits();
  // Purging waits until the list walk is over, because the loop still reads u->next after each
  // join.
  PurgeRemovedUnits(force);
  FinishCommand(force, joined);
}

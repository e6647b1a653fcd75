#include "network/unit_pins.h"

#include "gamedata/combat_presenter.h"
#include "gamedata/support_records.h"
#include "gamedata/units.h"
#include "orders/ordering_force.h"

namespace {

constexpr int kSoundRefusal = 13071;
constexpr int kSoundAlert = 13616;
constexpr int kTextPinOtherForce = 5575;

bool IsCarried(const UnitRecord* u) {
  return u->carrier != nullptr || u->tower != nullptr;
}

template <typename F>
void ForEachLoad(const UnitRecord* carrier, F f) {
  for (int force = 1; force < FORCE_SLOTS; ++force)
    for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next)
      if (u != carrier && (u->carrier == carrier || u->tower == carrier)) f(u);
}

void SetArtilleryPin(UnitRecord* u, int pin) {
  if (u->artilleryRecord != nullptr) u->artilleryRecord->pin = std::uint8_t(pin);
}

// A carried or towed unit of a carrier shows the PIN its carrier shows; only its PIN of origin,
// the one it returns to when set down, stays its own when it had been given one. A carrier that
// is itself carried hands on the PIN it shows.
void FollowCarrier(UnitRecord* load, int pin, int effective, bool carrierCarried, int depth) {
  if (carrierCarried) {
    load->pin = std::uint8_t(effective);
  } else {
    if (load->pin == load->originPin) load->originPin = std::uint8_t(pin);
    load->pin = std::uint8_t(pin);
  }
  SetArtilleryPin(load, effective);
  if (depth > 0 && UnitCarriesOrTows(load))
    ForEachLoad(load, [&](UnitRecord* inner) {
      if (inner->pin == inner->originPin) inner->originPin = std::uint8_t(pin);
      inner->pin = load->pin;
      SetArtilleryPin(inner, effective);
    });
}

}  // namespace

bool UnitCarriesOrTows(const UnitRecord* unit) {
  bool found = false;
  ForEachLoad(unit, [&](UnitRecord*) { found = true; });
  return found;
}

void SetUnitPin(UnitRecord* unit, int pin) {
  if (unit == nullptr) return;
  const bool carrier = UnitCarriesOrTows(unit);
  const bool carried = IsCarried(unit);
  if (carrier) {
    int effective = pin;
    if (!carried) {
      unit->pin = unit->originPin = std::uint8_t(pin);
    } else {
      unit->originPin = std::uint8_t(pin);
      const UnitRecord* holder = unit->carrier != nullptr ? unit->carrier : unit->tower;
      if (holder != nullptr) unit->pin = holder->pin;
      effective = unit->pin;
    }
    ForEachLoad(unit, [&](UnitRecord* load) { FollowCarrier(load, pin, effective, carried, 1); });
    SetArtilleryPin(unit, effective);
  } else if (carried) {
    // It keeps showing its carrier's PIN until it is set down.
    unit->originPin = std::uint8_t(pin);
  } else {
    unit->pin = unit->originPin = std::uint8_t(pin);
    SetArtilleryPin(unit, pin);
  }
  if (unit->state != 0 && (unit->flags2 & FLAGS2_VISIBLE) != 0) {
    g_combatPresenter->InvalidateMapArea(unit->symbolRect);
    g_combatPresenter->InvalidateUnitLabel(unit);
  }
}

int PinUsedByOtherForce(int showMessage, int pin, const UnitRecord* unit) {
  if (pin == 0 || unit == nullptr) return 0;
  for (int force = 1; force < FORCE_SLOTS; ++force) {
    if (force == unit->force) continue;
    for (const UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
      if (u->pin != pin) continue;
      if (showMessage != 0) g_combatPresenter->ShowTimedAlert(kTextPinOtherForce, kSoundRefusal, 3);
      return 1;
    }
  }
  return 0;
}

void PastePinToSelectedUnits(int pin) {
  bool any = false;
  for (int force = 1; force < FORCE_SLOTS && !any; ++force)
    for (const UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next)
      if (u->flags1 & FLAGS1_SELECTED) any = true;
  if (!any) return;
  if (g_orderingForce >= 1 && g_orderingForce < FORCE_SLOTS) {
    for (UnitRecord* u = g_forces[g_orderingForce].units; u != nullptr; u = u->next) {
      if ((u->flags1 & FLAGS1_SELECTED) == 0) continue;
      if (PinUsedByOtherForce(1, pin, u) != 0) break;
      SetUnitPin(u, pin);
      // A unit awaiting set-up stands in the deployment window, not on the map.
      if (u->state == UNIT_AWAITING_SETUP) {
        g_combatPresenter->FlashDeploymentUnitMarker(u);
      } else if (u->state != UNIT_OFF_MAP) {
        g_combatPresenter->FlashUnitMarker(u);
      }
    }
  }
  g_combatPresenter->DeselectUnits();
  if (g_orderingForce >= 1 && g_orderingForce < FORCE_SLOTS)
    g_combatPresenter->PlaySound(kSoundAlert);
}

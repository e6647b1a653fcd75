/*
 * Gives units their PINs and passes a change on to what they carry or tow and to artillery
 * records. SetUnitPin picks one of three cases (a unit with loads, a carried unit, a unit standing
 * alone) and sends its writes through one PinWriter, whose flag becomes the result. PinCommand
 * gathers these results over a whole command, and its destructor steps the settings serial.
 * PastePinToSelectedUnits joins the two, asking PinUsedByOtherForce before each unit.
 */
#include "network/unit_pins.h"

#include "gamedata/combat_presenter.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/units.h"
#include "network/net_players.h"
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

// Every PIN a unit's change writes goes through here, which notes whether any changed.
struct PinWriter {
  bool changed = false;
  void Put(std::uint8_t& field, int pin) {
    if (field != std::uint8_t(pin)) changed = true;
    field = std::uint8_t(pin);
  }
  void Artillery(UnitRecord* u, int pin) {
    if (u->artilleryRecord != nullptr) Put(u->artilleryRecord->pin, pin);
  }
};

// A carried or towed unit of a carrier shows the PIN its carrier shows; only its PIN of origin,
// the one it returns to when set down, stays its own when it had been given one. A carrier that
// is itself carried hands on the PIN it shows.
void FollowCarrier(PinWriter& w, UnitRecord* load, int pin, int effective, bool carrierCarried,
                   int depth) {
  // Below a carrier that is itself carried, the direct load changes only the PIN it shows; its
  // originPin is left alone.
  if (carrierCarried) {
    w.Put(load->pin, effective);
  } else {
    // This test must come before the write to pin, which would destroy the equality it reads. With
    // a new PIN of 5, a load with pin 3 and originPin 3 ends at 5 and 5; one with pin 3 and
    // originPin 4 ends at 5 and 4.
    if (load->pin == load->originPin) w.Put(load->originPin, pin);
    w.Put(load->pin, pin);
  }
  w.Artillery(load, effective);
  // SetUnitPin passes depth 1 and the inner lambda does not recurse, so a change reaches the loads
  // and their own loads, two levels in all.
  if (depth > 0 && UnitCarriesOrTows(load))
    ForEachLoad(load, [&](UnitRecord* inner) {
      if (inner->pin == inner->originPin) w.Put(inner->originPin, pin);
      w.Put(inner->pin, load->pin);
      w.Artillery(inner, effective);
    });
}

}  // namespace

bool UnitCarriesOrTows(const UnitRecord* unit) {
  bool found = false;
  ForEachLoad(unit, [&](UnitRecord*) { found = true; });
  return found;
}

bool SetUnitPin(UnitRecord* unit, int pin) {
  if (unit == nullptr) return false;
  PinWriter w;
  const bool carrier = UnitCarriesOrTows(unit);
  const bool carried = IsCarried(unit);
  if (carrier) {
    int effective = pin;
    if (!carried) {
      w.Put(unit->pin, pin);
      w.Put(unit->originPin, pin);
    } else {
      w.Put(unit->originPin, pin);
      const UnitRecord* holder = unit->carrier != nullptr ? unit->carrier : unit->tower;
      if (holder != nullptr) w.Put(unit->pin, holder->pin);
      // Read after the holder's PIN has been copied in. If the holder shows 2 and the unit is
      // given 5, originPin becomes 5, pin becomes 2, and 2 is what the loads and the artillery
      // records get.
      effective = unit->pin;
    }
    ForEachLoad(unit,
                [&](UnitRecord* load) { FollowCarrier(w, load, pin, effective, carried, 1); });
    w.Artillery(unit, effective);
  } else if (carried) {
    // It keeps showing its carrier's PIN until it is set down.
    w.Put(unit->originPin, pin);
  } else {
    w.Put(unit->pin, pin);
    w.Put(unit->originPin, pin);
    w.Artillery(unit, pin);
  }
  if (unit->state != 0 && (unit->flags2 & FLAGS2_VISIBLE) != 0) {
    g_combatPresenter->InvalidateMapArea(unit->symbolRect);
    g_combatPresenter->InvalidateUnitLabel(unit);
  }
  return w.changed;
}

PinCommand::~PinCommand() {
  // Runs when the command goes out of scope, so a paste over ten units still steps the serial
  // once; a computer that is not the host steps nothing.
  if (changed_ && g_isHost != 0) AdvanceSettingsSerial();
}

bool PinCommand::Unit(UnitRecord* unit, int pin) {
  const bool changed = SetUnitPin(unit, pin);
  changed_ = changed_ || changed;
  return changed;
}

void PinCommand::Record(std::uint8_t* field, int pin) {
  if (field == nullptr) return;
  if (*field != std::uint8_t(pin)) changed_ = true;
  *field = std::uint8_t(pin);
}

int PinUsedByOtherForce(int showMessage, int pin, const UnitRecord* unit) {
  if (pin == 0 || unit == nullptr) return 0;
  for (int force = 1; force < FORCE_SLOTS; ++force) {
    if (force == unit->force) continue;
    for (const UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
      // Compares the PIN a unit shows, so a carried unit counts with its carrier's PIN and not
      // with its originPin.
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
  PinCommand command;
  if (g_orderingForce >= 1 && g_orderingForce < FORCE_SLOTS) {
    for (UnitRecord* u = g_forces[g_orderingForce].units; u != nullptr; u = u->next) {
      if ((u->flags1 & FLAGS1_SELECTED) == 0) continue;
      // Units earlier in the list keep the PIN they were just given, and the command still counts
      // them when it ends.
      if (PinUsedByOtherForce(1, pin, u) != 0) break;
      command.Unit(u, pin);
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

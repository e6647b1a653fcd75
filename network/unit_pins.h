// The PINs of units: which player of a teams game orders each unit.
#pragma once
#include <cstdint>

struct UnitRecord;

// Gives the unit the PIN; a carrier's load and its artillery record follow (see the rules). True
// when any PIN changed.
bool SetUnitPin(UnitRecord* unit, int pin);
// The selected units of the ordering force take the PIN until one is refused; then the
// selection is cleared.
void PastePinToSelectedUnits(int pin);
// 1 when a unit of a force other than the given unit's already has the PIN (PIN 0: never); with
// showMessage the refusal is shown.
int PinUsedByOtherForce(int showMessage, int pin, const UnitRecord* unit);
// True when some unit of forces 1..8 rides on or is towed by the unit.
bool UnitCarriesOrTows(const UnitRecord* unit);

// One of the umpire's PIN commands (a PIN window's OK, a paste, a transfer): the PINs it gives go
// through it, and when it ends, having changed any, the host's settings serial steps once, so that
// every player is sent the new situation. A command that changed nothing leaves them in step.
class PinCommand {
 public:
  PinCommand() = default;
  PinCommand(const PinCommand&) = delete;
  PinCommand& operator=(const PinCommand&) = delete;
  ~PinCommand();
  // SetUnitPin; true when it changed a PIN.
  bool Unit(UnitRecord* unit, int pin);
  // A record's own PIN: an off-map battery's, an air sortie's, a TRP's or a missile's.
  void Record(std::uint8_t* field, int pin);
  // A change of the command's besides a PIN (a unit's name) that the players must learn of too.
  void Note() { changed_ = true; }
  bool changed() const { return changed_; }

 private:
  bool changed_ = false;
};

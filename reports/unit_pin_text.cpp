/*
 * Appends a unit's PIN to a text: origin 12 and PIN 40 give "PIN 12-40", equal numbers just "PIN
 * 40".
 */
#include "reports/unit_pin_text.h"

#include "gamedata/units.h"
#include "toolbox/texts.h"

namespace {
constexpr int kPinText = 15152;  // "PIN"
}

void AppendUnitPin(char* text, const UnitRecord* unit) {
  char pin[64] = {};
  // The literal serves when the string is missing or empty.
  if (LoadText(pin, kPinText, 0) == 0 || pin[0] == '\0') AppendText(pin, "PIN");
  AppendText(text, pin);
  AppendText(text, " ");
  if (unit->originPin != unit->pin) {
    AppendNumber(text, unit->originPin);
    AppendText(text, "-");
  }
  AppendNumber(text, unit->pin);
}

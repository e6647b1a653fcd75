/*
 * Builds a battery's status line piece by piece in the caller's buffer: marks and indent,
 * activity, ammunition, then the unit's name and PIN where they apply. Times are counted from the
 * game clock. No buffer size is passed along, so the caller must provide room for the longest row.
 */
#include "orders/artillery_status_row.h"

#include <cstring>

#include "gamedata/battery_tube.h"
#include "gamedata/game_globals.h"
#include "gamedata/support_records.h"
#include "gamedata/units.h"
#include "reports/unit_pin_text.h"
#include "toolbox/texts.h"

namespace {

// m minutes when at least one, else the seconds.
void AppendWait(char* text, int seconds) {
  // Rounded down, so 150 seconds read "2 min." and 59 read "59 sec."
  const int m = seconds / 60;
  if (m >= 1) {
    AppendNumber(text, m);
    AppendText(text, " min.");
  } else {
    AppendNumber(text, seconds);
    AppendText(text, " sec.");
  }
}

void AppendRounds(char* text, const char* name, int rounds) {
  AppendText(text, name);
  AppendText(text, " x ");
  AppendNumber(text, rounds);
}

}  // namespace

void FormatArtilleryStatusRow(int indent, const ArtilleryRecord* r, char* text) {
  text[0] = '\0';
  if (r->umpireMark != 0) AppendText(text, "+");
  if (indent != 0) AppendText(text, "       ");
  const UnitRecord* unit = r->unit;
  // Tested before the mission state, so a battery off the map reads as unavailable even while its
  // record is active.
  if (unit != nullptr && unit->state == UNIT_OFF_MAP) {
    AppendText(text, "Unavailable");
    if ((unit->carryState & (CARRY_CARRIED | CARRY_TOWED)) != 0)
      AppendText(text, " - is being transported");
  } else if (r->active == 0) {
    // The lock must lie in the future, so the wait passed on is above zero.
    if (r->planLockUntil > g_gameClock) {
      AppendText(text, "Reloading. Up in ");
      AppendWait(text, r->planLockUntil - g_gameClock);
    } else {
      AppendText(text, "Idle");
    }
  } else {
    const bool adjusting = r->missionCode > ARTY_ADJUST_OFFSET;
    AppendText(text, adjusting ? "Adjusting " : "Firing ");
    AppendText(text, "[");
    AppendNumber(text, r->adjustLevel);
    AppendText(text, "] [");
    const int left = r->nextSalvoTime - g_gameClock;
    const int m = left / 60, s = left % 60;
    // Exactly one minute is written as 60 sec, while 61 to 119 seconds read 1 min. An overdue
    // salvo shows 0 sec: with -90 left, m is -1 and s is -30, which is raised to 0.
    if (m == 1 && s == 0) {
      AppendText(text, "60 sec");
    } else if (m >= 1) {
      AppendNumber(text, m);
      AppendText(text, " min");
    } else {
      AppendNumber(text, s < 0 ? 0 : s);
      AppendText(text, " sec");
    }
    AppendText(text, "]");
  }
  AppendText(text, ". ");
  // A record with a unit shows salvos worked out from that unit, while one without a unit shows
  // its own round counts by type.
  if (unit != nullptr) {
    // A unit saved before its tube came to its first slot counts no tube rounds: the window's
    // mark for unlimited salvos.
    const int salvos = BatterySalvosLeft(*r);
    AppendText(text, "Salvos x ");
    if (salvos < 0) {
      AppendText(text, "?");
    } else {
      AppendNumber(text, salvos);
    }
  } else {
    AppendRounds(text, "ICM", r->icmRounds);
    AppendText(text, ", ");
    AppendRounds(text, "HE", r->heRounds);
    AppendText(text, ", ");
    AppendRounds(text, "Smoke", r->smokeRounds);
  }
  if (indent != 0 && unit != nullptr && unit->itemName[0] != '\0') {
    // The name may fill its whole array without a closing zero. The extra zeroed byte ends the
    // string before it is appended.
    char name[sizeof unit->itemName + 1] = {};
    std::memcpy(name, unit->itemName, sizeof unit->itemName);
    AppendText(text, ", ");
    AppendText(text, name);
  }
  if ((g_gameMode & MODE_NETWORK) != 0) {
    AppendText(text, ", ");
    if (unit != nullptr) {
      AppendUnitPin(text, unit);
    } else {
      AppendText(text, "PIN ");
      AppendNumber(text, r->pin);
    }
  }
}

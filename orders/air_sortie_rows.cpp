/*
 * Finds a force's flight by number and turns its record into one line of text. An active flight
 * shows the time left until arrival by the game clock, an inactive one its alert state and the
 * minutes to the battle area.
 */
#include "orders/air_sortie_rows.h"

#include "gamedata/game_globals.h"
#include "gamedata/units.h"
#include "gamedata/support_records.h"
#include "toolbox/texts.h"

namespace {

constexpr int kAircraftNameBase = 1000;

}  // namespace

// Slot 0 is not accepted as a force. The result points into the force's own list, so it is a live
// record and not a copy.
AirSortieRecord* FindAirSortie(int force, int n) {
  if (force < 1 || force >= FORCE_SLOTS || n <= 0) return nullptr;
  for (AirSortieRecord* s = g_forces[force].airSorties; s != nullptr; s = s->next) {
    if (s->number == n) return s;
  }
  return nullptr;
}

std::string FormatSortieStatus(int index, const AirSortieRecord* sortie, int marks) {
  if (sortie == nullptr) return std::string();
  std::string row;
  if (marks != 0 && sortie->computerMark != 0) row += "+";
  // Pads to two digits: 7 becomes "07. ".
  if (index < 10) row += "0";
  row += std::to_string(index) + ". " + LoadTextString(kAircraftNameBase + sortie->aircraftType);
  if (sortie->active != 0) {
    // Minutes are rounded down: 150 seconds show as 2 min, 59 as 59 sec. An overdue flight shows 0
    // sec.
    const int left = sortie->arrivalTime - g_gameClock;
    const int m = left / 60;
    row += " enroute. ";
    if (m >= 1) {
      row += std::to_string(m) + " min to target.";
    } else {
      row += std::to_string(left < 0 ? 0 : left) + " sec to target.";
    }
  } else if (sortie->alertState == AIR_ON_GROUND_ALERT) {
    row += " on ground alert. " + std::to_string(sortie->groundAlertMinutes) +
           " min to battle area.";
  } else {
    const int minutes =
        sortie->alertState == AIR_ON_AIR_ALERT ? sortie->airAlertMinutes : sortie->groundAlertMinutes;
    row += " on air alert. " + std::to_string(minutes) + " min to battle area.";
  }
  if (marks != 0 && (g_gameMode & MODE_NETWORK) != 0) row += " PIN " + std::to_string(sortie->pin);
  return row;
}

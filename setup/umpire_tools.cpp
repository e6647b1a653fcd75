/*
 * Applies the rules behind the umpire's settings to the shared game globals: some functions store
 * a setting, others only work out a limit or clamp a typed number. Supply is handled differently
 * at turn 0, where a level is a percentage instead of points. Fog is kept twice, as the forces
 * chosen and as the forces hidden from the current seat.
 */
#include "setup/umpire_tools.h"

#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/units.h"
#include "network/net_players.h"
#include "orders/ordering_force.h"
#include "orders/orders_time_limit.h"
#include "orders/resupply.h"
#include "setup/follow_on.h"
#include "setup/seat.h"

int SetUmpireTools(int on) {
  if (on != 0) {
    // Asked before either switch is written, so a refused password leaves both as they were.
    if (g_combatHost->CheckAllForcePasswords(0) == 0) return 0;
    g_umpireTools = 1;
    g_ignoreSetupLimits = 1;
  } else {
    g_umpireTools = 0;
    g_ignoreSetupLimits = 0;
  }
  // The menu sets carry the check marks of items 1 and 20.
  g_combatPresenter->UpdateMenus();
  return 1;
}

void BumpSettingsSerialOnHost() {
  if (g_isHost != 0) AdvanceSettingsSerial();
}

int ShortestGameLength() {
  return g_elapsedMinutes > MIN_GAME_LENGTH ? g_elapsedMinutes : MIN_GAME_LENGTH;
}

bool OptionsItemNeedsBluePassword(int item) {
  switch (item) {
    case 1:
    case 2:
    case 3:
    case 5:
    case 8:
      return false;
    default:
      return true;
  }
}

bool SetOrdersTimeLimit(int total, std::uint32_t nowTicks) {
  if (total < 0 || total > int(MAX_ORDERS_TIME_LIMIT_S)) return false;
  g_ordersTimeLimit = std::uint32_t(total);
  // A total of 90 at tick 1000 gives 1000 + 90 * 60 = 6400. A total of 0 leaves the old deadline
  // standing.
  if (total > 0) g_ordersDeadline = nowTicks + std::uint32_t(total) * 60u;
  return true;
}

bool FogBlueAndRedOnly() {
  return (g_gameMode & (MODE_PBM | MODE_TWO_PLAYER_NETWORK)) != 0;
}

void ApplyFogSetting(std::uint16_t chosen, int blueAndRedOnly) {
  std::uint16_t setting = chosen;
  if (blueAndRedOnly != 0) {
    // Green and Gray are built hidden and keep their bits; forces 5..8 have no buttons at all.
    const std::uint16_t kept = std::uint16_t(g_forceBits[3] | g_forceBits[4]);
    setting =
        std::uint16_t((chosen & (g_forceBits[1] | g_forceBits[2])) | (g_fogChosenForces & kept));
  }
  g_fogChosenForces = setting;
  // In a network umpire's seat neither branch below runs: the choice is stored but g_fogForces
  // stays as it was.
  const bool localSeats = (g_gameMode & (MODE_SOLITAIRE | MODE_HOT_SEAT)) != 0;
  std::uint16_t shown = setting;
  if (localSeats) {
    // The ordering force's own bit leaves only the shown set. It stays in g_fogChosenForces, so
    // the choice survives a change of seat.
    if (g_orderingForce >= 1 && g_orderingForce < FORCE_SLOTS)
      shown = std::uint16_t(shown & ~g_forceBits[g_orderingForce]);
    g_fogForces = shown;
  } else if (g_umpireSeat == 0) {
    if (g_ownForce >= 1 && g_ownForce < FORCE_SLOTS)
      shown = std::uint16_t(shown & ~g_forceBits[g_ownForce]);
    g_fogForces = shown;
  }
  g_combatPresenter->RefreshPlayerView();
}

// The number is read as hhmm: 1875 with start hour 6 gives 17:59, and 1830 with start hour 19
// gives 19:30.
void EntryTimeFromField(int number, int startHour, int* hour, int* minute) {
  int h = number / 100;
  if (h > 17) h = 17;
  // The start hour is applied last: a start after 17 never moves a group before the start.
  if (h < startHour) h = startHour;
  int m = number % 100;
  if (m < 0) m = 0;
  if (m > 59) m = 59;
  *hour = h;
  *minute = m;
}

bool HasChangeableEntryTimes(int force) {
  return !UnitsStillToEnter(force).empty();
}

int LastSupplyForce() {
  const int two = MODE_SOLITAIRE | MODE_PBM | MODE_TWO_PLAYER_NETWORK;
  return (g_gameMode & two) != 0 ? 2 : 8;
}

double SupplyPoints(int force, double level) {
  if (g_turn != 0) return level;
  double cost = 0;
  if (force >= 1 && force < FORCE_SLOTS) {
    // At turn 0 a level of 50 for units costing 240 in total gives 120 points; a force without
    // units gives 0.
    for (const UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
      int rounds[5] = {};
      cost += ResupplyPointCost(u, 100, 1, rounds);
    }
  }
  return level / 100.0 * cost;
}

int ClampSupplyLevel(int level) {
  if (g_turn == 0 && level > 100) return 100;
  return level < 0 ? 0 : level;
}

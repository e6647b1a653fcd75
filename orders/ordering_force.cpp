/*
 * Keeps track of the force whose orders this seat gives and carries out the switch to another.
 * Outside the umpire seat, a switch first blanks the view, then asks for the password where one
 * applies, and only after that changes g_orderingForce for good and redraws for the new force.
 * ApplyForceSwitchRequest runs it for the requested force, falls back to no force on a refusal,
 * and then refreshes the message line.
 */
#include "orders/ordering_force.h"

#include <cstring>

#include "combat/movement.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/passwords.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/units.h"
#include "setup/seat.h"
#include "toolbox/texts.h"

std::int16_t g_orderingForce = NO_FORCE;
std::int16_t g_requestedOrderingForce = NO_FORCE;

namespace {

constexpr int kTextMayGiveOrders = 16008;
constexpr int kTextWaitForOthers = 16013;

bool ValidForce(int force) {
  return force >= 1 && force < FORCE_SLOTS;
}

bool PasswordAsked(int force, int askPassword) {
  // NO_FORCE fails ValidForce, so giving up the ordering force never prompts and does not index
  // g_forces.
  if (!askPassword || !ValidForce(force)) return false;
  const char* password = g_forces[force].password;
  if (!PasswordIsSet(password)) return false;
  // Blue's password guards the Options menu instead when it begins with "*", and a solitaire
  // player is never asked for it.
  if (force == FORCE_BLUE) {
    return (g_gameMode & MODE_SOLITAIRE) == 0 && !PasswordStartsWithStar(password);
  }
  return true;
}

bool AnyPlotOfForceOn() {
  return g_plotFireSupport != 0 || g_plotTrps != 0 || g_plotMinefieldLanes != 0;
}

}  // namespace

int SelectOrderingForce(int oldForce, int newForce, int askPassword) {
  CombatPresenter& presenter = *g_combatPresenter;
  if (newForce == oldForce) return 0;
  presenter.DeselectUnits();
  if (g_umpireSeat) {
    g_orderingForce = static_cast<std::int16_t>(newForce);
    if (newForce == NO_FORCE) g_requestedOrderingForce = NO_FORCE;
    presenter.SetOrdersPhaseMenus();
    return 1;
  }
  // No force's units stay on show while a password is asked.
  g_fogForces = g_fogChosenForces;
  const std::int16_t ordering = g_orderingForce;
  g_orderingForce = NO_FORCE;
  presenter.RefreshPlayerView();
  // The old value comes back before the password is asked, because a refusal must leave it for
  // ApplyForceSwitchRequest to see and clear.
  g_orderingForce = ordering;
  if (PasswordAsked(newForce, askPassword) && g_combatHost->AskForcePassword(newForce) == 0) {
    return 0;
  }
  if (newForce != g_orderingForce && AnyPlotOfForceOn()) {
    g_plotFireSupport = 0;
    g_plotTrps = 0;
    g_plotMinefieldLanes = 0;
    presenter.SyncPlottingChecks();
    presenter.InvalidateMap();
    presenter.RedrawMap();
  }
  presenter.ClearUnitHiding();
  presenter.InvalidateMap();
  if (!ValidForce(newForce)) {
    g_orderingForce = NO_FORCE;
    g_requestedOrderingForce = NO_FORCE;
    presenter.RedrawMap();
  } else {
    g_orderingForce = static_cast<std::int16_t>(newForce);
    // Takes the new force's bit out of the fog set and leaves the other bits as chosen.
    g_fogForces = static_cast<std::uint16_t>(g_fogForces & ~g_forceBits[newForce]);
    const std::int16_t own = g_ownForce;
    // The view is refreshed with g_ownForce lent to the new force; the seat's real value is put
    // back straight after.
    g_ownForce = static_cast<std::int16_t>(newForce);
    presenter.RefreshPlayerView();
    g_ownForce = own;
    presenter.RedrawMap();
  }
  // Works are drawn on the map picture as the viewing force knows them.
  if (g_obstacles != nullptr || g_landingZones != nullptr) presenter.RebuildMapPicture();
  presenter.SetOrdersPhaseMenus();
  return 1;
}

void ApplyForceSwitchRequest() {
  if (SelectOrderingForce(g_orderingForce, g_requestedOrderingForce, 1) == 0) {
    // NO_FORCE needs no password, so this second switch cannot be refused. Clearing the request
    // afterwards keeps the refused force from being asked for again.
    if (g_orderingForce != NO_FORCE) SelectOrderingForce(g_orderingForce, NO_FORCE, 0);
    g_requestedOrderingForce = NO_FORCE;
  }
  ShowOrderingForceLine();
  if (g_plotUnitNames != 0) g_combatPresenter->InvalidateMainWindow();
}

void ShowOrderingForceLine() {
  CombatPresenter& presenter = *g_combatPresenter;
  // Once the game has ended (its result given) no line invites orders any more.
  if (!ValidForce(g_orderingForce) || g_gameOver != 0) {
    presenter.ClearMessageLines();
    return;
  }
  char line[300] = {};
  if ((g_gameMode & MODE_PBM) != 0 && g_pbmOrdersSent != 0) {
    LoadText(line, kTextWaitForOthers, 0);
  } else {
    ForceColourName(line, g_orderingForce);
    std::strcat(line, " - ");
    char text[256] = {};
    LoadText(text, kTextMayGiveOrders, 0);
    // strncat writes its terminator beyond the count, hence the 1 taken off: with 10 characters in
    // line, at most 289 more fit.
    std::strncat(line, text, sizeof line - std::strlen(line) - 1);
  }
  presenter.SetMessageLines(1, 0, 0, 0, 0, line, "");
  TellKeptOrdersStops();
}

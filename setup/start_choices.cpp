/*
 * Keeps the set-up window's radio choices consistent as they are clicked, then turns the final
 * choice into game globals. ClickSetupRadio sends an id to its group's rule, which changes only
 * the SetupWindowState; no global is written until ApplyStartChoice runs. That writes only the
 * globals its mode needs, so the others keep the values they had.
 */
#include "setup/start_choices.h"

#include "gamedata/game_globals.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "network/net_state.h"
#include "setup/seat.h"

namespace {

constexpr int kTeamsHostPin = 0;

// In a two-player game the force also gives the PIN: Blue 1, Red 2, otherwise force 0 with the
// observer's PIN. In a teams game both roles start with force 0; the host becomes the umpire and a
// joining seat takes the observer's PIN.
void ApplyNetwork(const StartChoice& c) {
  const bool teams = c.mode == CHOICE_NETWORK_TEAMS;
  g_gameMode = std::int16_t(MODE_NETWORK | (teams ? MODE_TEAMS_NETWORK : MODE_TWO_PLAYER_NETWORK));
  const bool host = c.role == CHOICE_HOST;
  g_isHost = host ? 1 : 0;
  g_isClient = host ? 0 : 1;
  if (!teams) {
    g_ownForce = std::int16_t(c.force == CHOICE_BLUE ? 1 : c.force == CHOICE_RED ? 2 : 0);
    g_ownPin = c.force == CHOICE_BLUE ? 1 : c.force == CHOICE_RED ? 2 : PIN_OBSERVER_SEAT;
    return;
  }
  g_ownForce = 0;
  if (host) {
    g_ownPin = kTeamsHostPin;
    g_ignoreSetupLimits = 1;
    g_umpireTools = 1;
    g_umpireSeat = 1;
    g_fogForces = 0;
  } else {
    g_ownPin = PIN_OBSERVER_SEAT;
    g_autoSaveMode = 0;
  }
}

}  // namespace

void ApplyStartChoice(const StartChoice& c) {
  switch (c.mode) {
    case CHOICE_HOT_SEAT:
      g_gameMode = MODE_HOT_SEAT;
      break;
    case CHOICE_NETWORK_TWO_PLAYER:
    case CHOICE_NETWORK_TEAMS:
      ApplyNetwork(c);
      break;
    case CHOICE_PLAY_BY_MAIL:
      g_gameMode = MODE_PBM;
      g_ownForce = std::int16_t(c.force == CHOICE_BLUE ? 1 : 2);
      break;
    default:
      g_gameMode = MODE_SOLITAIRE;
      g_computerOpponent = 1;
      g_ownForce = 1;
      break;
  }
}

namespace {

bool IsMode(int id) {
  return id == CHOICE_SOLITAIRE || id == CHOICE_HOT_SEAT || id == CHOICE_NETWORK_TWO_PLAYER ||
         id == CHOICE_PLAY_BY_MAIL || id == CHOICE_NETWORK_TEAMS;
}

// Observer is dropped first, so moving from an observer's seat to a two-player or mail game falls
// back to Blue, while Red stays Red. Network modes go back to Join with each click, which is why a
// teams game hides the saved-game radio here, as ClickRole does for Join.
void ClickMode(SetupWindowState* s, int id) {
  if (s->choice.force == CHOICE_OBSERVER) s->choice.force = 0;
  if (id == CHOICE_NETWORK_TEAMS) s->load = CHOICE_STANDARD_SCENARIO;
  s->forceShown = false;
  s->observerShown = false;
  s->networkShown = false;
  s->savedGameShown = true;
  if (id == CHOICE_NETWORK_TWO_PLAYER) s->observerShown = true;
  if (id == CHOICE_NETWORK_TWO_PLAYER || id == CHOICE_PLAY_BY_MAIL) {
    s->forceShown = true;
    if (s->choice.force != CHOICE_BLUE && s->choice.force != CHOICE_RED) {
      s->choice.force = CHOICE_BLUE;
    }
  }
  if (id == CHOICE_NETWORK_TWO_PLAYER || id == CHOICE_NETWORK_TEAMS) {
    s->networkShown = true;
    s->choice.role = CHOICE_JOIN;
    if (id == CHOICE_NETWORK_TEAMS) s->savedGameShown = false;
  }
  s->choice.mode = id;
}

void ClickRole(SetupWindowState* s, int id) {
  s->load = CHOICE_STANDARD_SCENARIO;
  s->choice.role = id;
  if (s->choice.mode == CHOICE_NETWORK_TWO_PLAYER) {
    // A two-player host must hold a force, so Observer is hidden and a choice of it becomes Blue.
    s->observerShown = id == CHOICE_JOIN;
    if (id == CHOICE_HOST && s->choice.force == CHOICE_OBSERVER) s->choice.force = CHOICE_BLUE;
  }
  s->savedGameShown = !(id == CHOICE_JOIN && s->choice.mode == CHOICE_NETWORK_TEAMS);
}

}  // namespace

void ClickSetupRadio(SetupWindowState* s, int id) {
  if (IsMode(id)) {
    ClickMode(s, id);
  } else if (id == CHOICE_HOST || id == CHOICE_JOIN) {
    ClickRole(s, id);
  } else if (id == CHOICE_BLUE || id == CHOICE_RED || id == CHOICE_OBSERVER) {
    s->choice.force = id;
  } else if (id == CHOICE_STANDARD_SCENARIO || id == CHOICE_SAVED_GAME) {
    s->load = id;
  }
}

int SetupLoadKind(const SetupWindowState& s) {
  return s.load == CHOICE_SAVED_GAME ? 2 : 1;
}

// What the start screen's set-up window chose, turned into the game's mode and this seat's role.
#pragma once

// The set-up window's choices, named by the ids of its radio items.
enum : int {
  CHOICE_SOLITAIRE = 214,
  CHOICE_HOT_SEAT = 215,
  CHOICE_NETWORK_TWO_PLAYER = 216,
  CHOICE_PLAY_BY_MAIL = 217,
  CHOICE_NETWORK_TEAMS = 227,
  CHOICE_HOST = 230,
  CHOICE_JOIN = 231,
  CHOICE_BLUE = 220,
  CHOICE_RED = 221,
  CHOICE_OBSERVER = 232,
  CHOICE_STANDARD_SCENARIO = 223,
  CHOICE_SAVED_GAME = 224,
};

struct StartChoice {
  int mode = CHOICE_SOLITAIRE;
  int role = CHOICE_JOIN;  // network games
  int force = 0;           // CHOICE_BLUE, CHOICE_RED, CHOICE_OBSERVER or 0
};

// Sets g_gameMode, this seat's force, PIN and network role, and the computer opponent, the
// umpire switches and the automatic saves that follow from the choice.
void ApplyStartChoice(const StartChoice& choice);

// The radio groups of the set-up window as the player has set them: what is selected and which
// groups show.
struct SetupWindowState {
  StartChoice choice;
  int load = CHOICE_STANDARD_SCENARIO;  // CHOICE_STANDARD_SCENARIO or CHOICE_SAVED_GAME
  bool forceShown = false;     // the force label, Blue and Red
  bool observerShown = false;
  bool networkShown = false;   // the network label, Host Game and Join Game
  bool savedGameShown = true;
};

// A click on one of the window's radios (mode, role, force or load) by the window's rules.
void ClickSetupRadio(SetupWindowState* state, int id);
// The load kind OK asks for: 1 a scenario, 2 a saved game.
int SetupLoadKind(const SetupWindowState& state);

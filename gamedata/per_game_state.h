// State a file keeps from call to call for the game in play (a list, a memo, a flag, a value
// last drawn) is forgotten with that game. Each such file registers, next to its state, how the
// state is forgotten; the owners of a game's end then forget all of it in one call, so no file's
// leftovers reach the next game whoever adds them.
#pragma once

enum class PerGameSide {
  // The rules' state: forgotten by the new-game reset and by every load that replaces the game.
  kEngine,
  // What the display keeps of a game: forgotten when the new-game reset forgets the game's
  // windows (a load within a game, a replay's next step, keeps what the player was shown).
  kDisplay,
};

// Registers `forget` for the side. Defined as a file-level object beside the state it clears,
// so that the registration comes with the state into every program that holds it.
class PerGameState {
 public:
  PerGameState(PerGameSide side, void (*forget)());
  PerGameState(const PerGameState&) = delete;
  PerGameState& operator=(const PerGameState&) = delete;
};

// Forgets every piece of the side's registered per-game state.
void ForgetPerGameState(PerGameSide side);

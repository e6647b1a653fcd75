#include "gamedata/per_game_state.h"

#include <vector>

namespace {

// Built on first use: registrations run while the libraries' file-level objects are made, in an
// order no file controls.
std::vector<void (*)()>& Forgetters(PerGameSide side) {
  static std::vector<void (*)()> engine;
  static std::vector<void (*)()> display;
  return side == PerGameSide::kEngine ? engine : display;
}

}  // namespace

PerGameState::PerGameState(PerGameSide side, void (*forget)()) {
  if (forget != nullptr) Forgetters(side).push_back(forget);
}

void ForgetPerGameState(PerGameSide side) {
  for (void (*forget)() : Forgetters(side)) forget();
}

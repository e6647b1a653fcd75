/*
 * Chooses which presenter the fire code draws through, from pointers that the setters store and
 * Presenter reads afresh at each call.
 */
#include "combat/fire_presenter.h"

namespace {
FirePresenter g_silentPresenter;
FirePresenter* g_presenter = nullptr;
CombatPresenter* g_programPhasePresenter = nullptr;
FirePresenter* g_programFirePresenter = nullptr;
}  // namespace

FirePresenter& Presenter() {
  if (g_presenter != nullptr) return *g_presenter;
  // Once the phase presenter is swapped for another, the program's fire presenter drops out as
  // well.
  if (g_programFirePresenter != nullptr && g_combatPresenter == g_programPhasePresenter) {
    return *g_programFirePresenter;
  }
  return g_silentPresenter;
}

void SetProgramFirePresenter(CombatPresenter* phasePresenter, FirePresenter* firePresenter) {
  g_programPhasePresenter = phasePresenter;
  g_programFirePresenter = firePresenter;
}

void SetFirePresenter(FirePresenter* presenter) {
  g_presenter = presenter;
}

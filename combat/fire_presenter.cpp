#include "combat/fire_presenter.h"

namespace {
FirePresenter g_silentPresenter;
FirePresenter* g_presenter = nullptr;
}  // namespace

FirePresenter& Presenter() {
  if (g_presenter != nullptr) return *g_presenter;
  if (g_combatPresenter == ShellCombatPresenter()) return ShellFirePresenter();
  return g_silentPresenter;
}

void SetFirePresenter(FirePresenter* presenter) {
  g_presenter = presenter;
}

#include "combat/fire_presenter.h"

int g_combatDelay = 0;

namespace {
FirePresenter g_silentPresenter;
FirePresenter* g_presenter = &g_silentPresenter;
}  // namespace

FirePresenter& Presenter() {
  return *g_presenter;
}

void SetFirePresenter(FirePresenter* presenter) {
  g_presenter = presenter != nullptr ? presenter : &g_silentPresenter;
}

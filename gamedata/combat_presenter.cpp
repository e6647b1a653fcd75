/*
 * Gives the presenter and host pointers static do-nothing objects to start from.
 */
#include "gamedata/combat_presenter.h"

namespace {
CombatPresenter g_nullPresenter;
NullCombatHost g_nullHost;
}  // namespace

CombatPresenter* g_combatPresenter = &g_nullPresenter;
CombatHost* g_combatHost = &g_nullHost;

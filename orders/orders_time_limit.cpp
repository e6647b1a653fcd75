#include "orders/orders_time_limit.h"

#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/per_game_state.h"
#include "gamedata/situation_header.h"
#include "network/net_state.h"

std::uint32_t g_ordersTimeLimit = 0;
std::uint32_t g_ordersDeadline = 0;
std::int16_t g_ordersTimeExpired = 0;
std::int16_t g_timeLimitBeginsCombat = 0;

namespace {

constexpr std::uint32_t kTicksPerSecond = 60;
// The seconds value of the countdown drawn last (-1: none yet) and whether it was drawn as run
// out.
int s_lastSecondsDrawn = -1;
std::int16_t s_lastExpiredDrawn = 0;
// The next game's first countdown is drawn whatever its value.
const PerGameState s_lastSecondsForgotten(PerGameSide::kEngine, [] {
  s_lastSecondsDrawn = -1;
  s_lastExpiredDrawn = 0;
});

}  // namespace

void RestartOrdersDeadline() {
  g_ordersDeadline =
      static_cast<std::uint32_t>(g_combatHost->TickCount()) + g_ordersTimeLimit * kTicksPerSecond;
}

int OrdersDeadlinePassed() {
  if (g_ordersTimeLimit == 0 || g_turn == 0 || !g_ordersPhaseRunning) return 0;
  if ((g_gameMode & MODE_NETWORK) != 0 && (g_situationUpdateRequested || g_remoteCombatRunning)) {
    RestartOrdersDeadline();
    return 0;
  }
  const std::uint32_t now = static_cast<std::uint32_t>(g_combatHost->TickCount());
  if (!(now > g_ordersDeadline)) return 0;
  g_ordersTimeExpired = 1;
  // The countdown turns red at once, before anything tells the player the time is up.
  UpdateOrdersTimeLimitBox(1);
  return 1;
}

namespace {

// The ticks left on a countdown that runs (its time not standing), in *remaining; false without
// one.
bool CountdownRuns(std::int32_t* remaining) {
  if (g_ordersTimeLimit == 0 || g_turn == 0 || !g_ordersPhaseRunning) return false;
  // While the time does not run, nothing is due: the deadline only moves on.
  if ((g_gameMode & MODE_NETWORK) != 0 && (g_situationUpdateRequested || g_remoteCombatRunning)) {
    return false;
  }
  const std::uint32_t now = static_cast<std::uint32_t>(g_combatHost->TickCount());
  *remaining = static_cast<std::int32_t>(g_ordersDeadline - now);
  return true;
}

// The countdown shows whole seconds rounded down: the next one shows once the remaining ticks
// drop below the current multiple of a second, and the limit runs out one tick after 0.
std::uint32_t TicksToNextSecond(std::int32_t remaining) {
  return static_cast<std::uint32_t>(remaining) % kTicksPerSecond + 1;
}

}  // namespace

std::uint32_t TicksToNextCountdownChange() {
  std::int32_t remaining = 0;
  if (!CountdownRuns(&remaining)) return 0;
  // A limit run out and not yet served is looked at again at once.
  return remaining < 0 ? 1 : TicksToNextSecond(remaining);
}

std::uint32_t TicksToCountdownsNextSecond() {
  std::int32_t remaining = 0;
  if (!CountdownRuns(&remaining) || remaining < 0) return 0;
  return TicksToNextSecond(remaining);
}

void UpdateOrdersTimeLimitBox(int redrawNow) {
  if (!g_ordersPhaseRunning || g_turn == 0) return;
  if ((g_gameMode & MODE_NETWORK) != 0 && g_remoteCombatRunning) return;
  const std::uint32_t now = static_cast<std::uint32_t>(g_combatHost->TickCount());
  // The deadline and the clock are unsigned tick counts: the difference read as signed is the
  // time left even across a wrap of the counter.
  std::int32_t remaining = static_cast<std::int32_t>(g_ordersDeadline - now);
  if (remaining < 0) remaining = 0;
  const int seconds = (remaining % 3600) / 60;
  if (seconds == s_lastSecondsDrawn && g_ordersTimeExpired == s_lastExpiredDrawn) return;
  s_lastSecondsDrawn = seconds;
  s_lastExpiredDrawn = g_ordersTimeExpired;
  g_combatPresenter->InvalidateCountdownBox(redrawNow);
}

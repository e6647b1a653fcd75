// The headless side of the combat phase for tests and tools: a host that serves a script of
// events and checks that no handler touches the game random table, and a fixed clock for the
// reseed at the end of a phase.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>

#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "toolbox/random.h"

namespace combat_harness {

class ScriptedHost : public CombatHost {
 public:
  // Called for every event dispatched; may set the quit or replay-step request.
  std::function<void(const EventRecord&)> onDispatch;
  std::deque<EventRecord> events;
  // One key press waits at every point the phase serves events.
  bool keyAtEveryServe = false;
  std::int32_t tickCount = 424242;
  int dispatched = 0;
  int autoSaves = 0;
  int drawsDuringDispatch = 0;  // pumps in which a handler drew from the random table; must stay 0

  bool NextEvent(EventRecord* event) override {
    if (keyAtEveryServe && events.empty() && !servedThisPump_) {
      servedThisPump_ = true;
      QueueKeys(1);
    } else if (events.empty()) {
      servedThisPump_ = false;
      // The pump ends here: nothing it served may have drawn.
      if (g_gameRandomIndex != pumpStartIndex_) ++drawsDuringDispatch;
      return false;
    }
    *event = events.front();
    events.pop_front();
    return true;
  }
  // The phase asks this just before each pump.
  bool EventWaiting() override {
    pumpStartIndex_ = g_gameRandomIndex;
    return keyAtEveryServe || !events.empty();
  }
  void DispatchMouseDown(const EventRecord& e) override { Dispatch(e); }
  void DispatchKeyDown(const EventRecord& e) override { Dispatch(e); }
  void DispatchUpdate(const EventRecord& e) override { Dispatch(e); }
  void NetworkIdle() override {}
  // Called while a paused replay waits; a test must let something happen here.
  std::function<void()> onWait = [] { g_quitRequested = 1; };
  int waits = 0;
  void WaitForEvent() override {
    ++waits;
    onWait();
  }
  void AutoSave() override { ++autoSaves; }
  void SendCombatDone() override {}
  int ShowGameStatusReport(int) override { return 0; }
  void StopGameRunOut() override {}
  void ShowEnemyInReports() override {}
  void CheckSetupLimits() override {}
  void ResetTurnFlags() override {}
  std::int32_t TickCount() override { return tickCount; }

  // Queues `count` key presses.
  void QueueKeys(int count) {
    for (int i = 0; i < count; ++i) {
      EventRecord e;
      e.what = EVENT_KEY_DOWN;
      e.message = 'a';
      events.push_back(e);
    }
  }

 private:
  bool servedThisPump_ = false;
  std::int16_t pumpStartIndex_ = 0;
  void Dispatch(const EventRecord& e) {
    const std::int16_t before = g_gameRandomIndex;
    ++dispatched;
    if (onDispatch) onDispatch(e);
    if (g_gameRandomIndex != before) ++drawsDuringDispatch;
  }
};

// Installs a presenter and host for the scope and puts the previous ones back.
class ScopedCombatIo {
 public:
  ScopedCombatIo(CombatPresenter* presenter, CombatHost* host)
      : oldPresenter_(g_combatPresenter), oldHost_(g_combatHost) {
    g_combatPresenter = presenter;
    g_combatHost = host;
  }
  ~ScopedCombatIo() {
    g_combatPresenter = oldPresenter_;
    g_combatHost = oldHost_;
  }
  ScopedCombatIo(const ScopedCombatIo&) = delete;
  ScopedCombatIo& operator=(const ScopedCombatIo&) = delete;

 private:
  CombatPresenter* oldPresenter_;
  CombatHost* oldHost_;
};

}  // namespace combat_harness

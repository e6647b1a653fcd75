// The replay phase: one pass of the main loop while a replay is on. Each replayed minute loads
// the automatic save of the next turn and runs its combat phase again (the saves carry the
// random table, so the minute unfolds as it did).
#include <cstdio>
#include <cstring>
#include <string>

#include "combat/combat_phase.h"
#include "gamedata/auto_saves.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/missile_sweep.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "gamedata/smoke_cells.h"
#include "gamedata/support_records.h"
#include "gamedata/terrain_grid.h"
#include "network/net_state.h"
#include "orders/ordering_force.h"
#include "orders/orders_phase.h"
#include "orders/ui/orders_phase.h"
#include "orders/ui/replay_window.h"
#include "platform/folders.h"
#include "shell/alerts.h"
#include "shell/game_loading.h"
#include "shell/main_window.h"
#include "shell/map_overlays.h"
#include "shell/map_window.h"
#include "shell/menu_states.h"
#include "shell/message_lines.h"
#include "shell/unit_selection.h"
#include "toolbox/sound_ids.h"
#include "toolbox/texts.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/main_window_state.h"
#include "toolbox/ui/menus.h"
#include "toolbox/ui/sounds.h"

namespace {

constexpr int kStepBack = 202;
constexpr int kStepForward = 204;
constexpr int kTextAutoSaveBase = 6012;
constexpr int kTurnsSearched = 5;

bool SameLetter(char a, char b) {
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
  return lower(a) == lower(b);
}

// A name pattern with one "*" for any characters, compared without regard to letter case.
bool MatchesPattern(const std::string& name, const std::string& pattern) {
  const std::size_t star = pattern.find('*');
  if (star == std::string::npos) {
    if (name.size() != pattern.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
      if (!SameLetter(name[i], pattern[i])) return false;
    }
    return true;
  }
  const std::size_t tail = pattern.size() - star - 1;
  if (name.size() < star + tail) return false;
  for (std::size_t i = 0; i < star; ++i) {
    if (!SameLetter(name[i], pattern[i])) return false;
  }
  for (std::size_t i = 0; i < tail; ++i) {
    if (!SameLetter(name[name.size() - tail + i], pattern[star + 1 + i])) return false;
  }
  return true;
}

void ShiftDisplayedMinute(int by) {
  g_clockMinute = static_cast<std::int16_t>(g_clockMinute + by);
  if (g_clockMinute < 0) {
    g_clockMinute = 59;
    g_clockHour = static_cast<std::int16_t>(g_clockHour == 0 ? 23 : g_clockHour - 1);
  } else if (g_clockMinute > 59) {
    g_clockMinute = 0;
    g_clockHour = static_cast<std::int16_t>(g_clockHour == 23 ? 0 : g_clockHour + 1);
  }
}

// The overlays draw no set-up areas while a replay runs, at turn 0 too.
void RenderMapAsInPlay() {
  RenderMapOffscreen();
  DrawMapOverlays();
}

void StartReplayPass() {
  ClearMainWindowTopmost();
  if (g_replayPauseEachMinute && g_replayState != REPLAY_PAUSED) {
    g_replayState = REPLAY_PAUSED;
    ShowReplayTimeAndTurn();
  }
  ShowReplayClock();
  if (AnyUnitSelected()) DeselectAllUnits();
  if (g_missilesInFlight != nullptr) SweepMissilesInFlight();
  g_ordersPhaseRunning = 1;
  g_combatStartMode = 0;
  g_combatPresenter->SyncPlottingChecks();
  if (g_plotFireSupport || g_plotTrps || g_plotMinefieldLanes || g_plotUnitNames) RepaintMapArea();
  g_orderingForce = NO_FORCE;
  SetMenusReplay();
  RedrawMenuBar();
  ClearMessageLines();
  if (g_gameClock >= REBASE_CLOCK_AT) RebaseGameClock();
  ClearOrdersPhaseUnitMarks();
  RedrawMapWindow();
}

void WaitWhilePaused() {
  while (g_ordersPhaseRunning && !g_showStartScreen && !g_quitRequested &&
         g_replayState == REPLAY_PAUSED && g_replayStep == 0) {
    // Paused, the map shows the labels the replayed combat hid.
    if (g_unitLabelsHidden != UnitLabelsHidden::kNo) {
      g_unitLabelsHidden = UnitLabelsHidden::kNo;
      if (g_plotUnitNames != 0) RepaintMapArea();
    }
    const int what = ServeOrdersLoopEvent(0);
    ShowOrdersLoopReadout();
    if (what == EVENT_NONE && g_replayState == REPLAY_PAUSED && g_replayStep == 0) {
      IdleUntilInput(0);
    }
  }
}

void ReplayNextMinute() {
  const bool step = g_replayStep != 0;
  const bool forward = g_replayStep == kStepForward;
  // Where the replay is: a step, back or forward, or a rewind that fails goes back there.
  const std::int16_t turn = g_turn;
  const std::int16_t hour = g_clockHour;
  const std::int16_t minute = g_clockMinute;
  if (g_replayStep == kStepBack) {
    --g_turn;
    ShiftDisplayedMinute(-1);
  } else if (forward) {
    ++g_turn;
    ShiftDisplayedMinute(1);
  }
  // The game in memory is given up only for a save that reads cleanly (LoadSavedGame keeps it
  // otherwise), so a missing or damaged save, or a refused password, leaves the replay where it
  // was: its window's time and turn stay those of the map.
  const std::int32_t labels = g_plotUnitNames;
  const int loaded = LoadNextAutosave();
  g_plotUnitNames = labels;
  if (loaded != 0) {
    if (step) {
      ClearEverySmokeCell();
      for (SmokeCloud* c = g_smokeClouds; c != nullptr; c = c->next) MarkSmokeCells(*c);
    }
    RenderMapAsInPlay();
    PrepareReplayView();
    ShowReplayClock();
    if (step) {
      g_replayStep = 0;
      RedrawMapWindow();
    }
    if (g_replayState == REPLAY_PLAYING) g_combatRunning = 1;
    return;
  }
  g_turn = turn;
  g_clockHour = hour;
  g_clockMinute = minute;
  g_replayStep = 0;
  g_replayState = REPLAY_PAUSED;
  ShowReplayTimeAndTurn();
  PlayResourceSound(kSoundRefusal);
}

}  // namespace

int FindAutosaveFile(FileSpec* spec) {
  if (spec == nullptr) return 1;
  const std::string folder(spec->folder, strnlen(spec->folder, sizeof spec->folder));
  const std::string pattern(spec->name, strnlen(spec->name, sizeof spec->name));
  // The folder lists its names in ascending order: of several saves of one turn the first wins.
  for (const pf::FolderEntry& entry : pf::ListFolder(folder)) {
    if (entry.isFolder || !MatchesPattern(entry.name, pattern)) continue;
    if (entry.name.size() >= sizeof spec->name) continue;
    std::memset(spec->name, 0, sizeof spec->name);
    std::memcpy(spec->name, entry.name.data(), entry.name.size());
    return 0;
  }
  return 1;
}

int LoadNextAutosave() {
  FileSpec spec = g_savedGameSpec;
  // A rewind searches again from the save the replay began with (g_replayFirstTurn is that
  // save's number, the turn before it is the one the save ends).
  if (g_replayRewind) {
    g_turn = static_cast<std::int16_t>(g_replayFirstTurn - 1);
    g_replayRewind = 0;
  }
  std::string base = LoadTextString(kTextAutoSaveBase);
  if (base.empty()) base = "AutoSave";
  const int next = AutoSaveNumber(g_turn);
  for (int n = next; n < next + kTurnsSearched; ++n) {
    char pattern[64];
    std::snprintf(pattern, sizeof pattern, "%s%04d*.kvn", base.c_str(), n % 10000);
    std::memset(spec.name, 0, sizeof spec.name);
    std::memcpy(spec.name, pattern, std::strlen(pattern));
    if (FindAutosaveFile(&spec) != 0) continue;
    std::memcpy(g_savedGameSpec.name, spec.name, sizeof spec.name);
    if (g_replayFirstTurn == 0) g_replayFirstTurn = static_cast<std::int16_t>(n);
    return LoadSavedGame(1, 0);
  }
  return 0;
}

void RunReplayPhase() {
  StartReplayPass();
  if (g_replayState == REPLAY_PAUSED) WaitWhilePaused();
  if (g_turn == 0) RenderMapAsInPlay();
  if (!g_quitRequested && !g_showStartScreen &&
      (g_replayState == REPLAY_PLAYING || g_replayStep != 0)) {
    ReplayNextMinute();
  }
  g_ordersPhaseRunning = 0;
  if (AnyUnitSelected()) DeselectAllUnits();
  if (!g_quitRequested && !g_showStartScreen && g_missilesInFlight != nullptr) {
    SweepMissilesInFlight();
  }
}

// The real program's orders phase on the sample scenario, headless: the main window with its
// menus, the sample loaded through the one loading entry, and helpers that drive modal windows
// from the script.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/passwords.h"
#include "gamedata/saved_games.h"
#include "gamedata/scenario_module.h"
#include "gamedata/situation_header.h"
#include "gamedata/terrain_map.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"
#include "orders/ordering_force.h"
#include "orders/ui/orders_windows.h"
#include "orders/ui/support_markers.h"
#include "orders/ui/unit_action_menu.h"
#include "platform/ui/png.h"
#include "shell/game_loading.h"
#include "shell/map_window.h"
#include "shell/menu_states.h"
#include "shell/message_lines.h"
#include "shell/shell_fixture.h"
#include "shell/unit_symbol_sets.h"
#include "tests/platform/shown_windows.h"
#include "toolbox/ui/dialogs.h"

// A click on the menu's title in the bar, then one on its item (positions from 0, separators
// counted), as a player chooses a command; then the rest of the script.
inline void ChooseMenuItem(const std::string& title, int item, const std::function<void()>& rest) {
  const pf::Window w = g_mainWindow->window;
  const pf::Menu bar = pf::GetMenu(w);
  int position = -1;
  for (int i = 0; i < pf::GetMenuItemCount(bar); ++i) {
    if (pf::GetMenuItemText(bar, i, pf::MenuBy::kPosition) == title) position = i;
  }
  ASSERT_GE(position, 0) << title;
  const int y = pf::GetClientScreenRect(w).top - 10;
  pf::Point at{-1, y};
  for (int x = pf::GetWindowRect(w).left; x < pf::GetWindowRect(w).right && at.x < 0; ++x) {
    const pf::MenuHit h = pf::MenuHitTest(w, {x, y});
    if (h.title && h.position == position) at.x = x + 8;
  }
  ASSERT_GE(at.x, 0) << title;
  pf::Headless().Click(at.x, at.y);
  pf::Headless().Call([w, bar, position, item, at, rest] {
    for (int v = at.y + 10; v < at.y + 600; ++v) {
      const pf::MenuHit h = pf::MenuHitTest(w, {at.x + 10, v});
      if (!h.title && h.menu == pf::GetSubMenu(bar, position) && h.position == item) {
        pf::Headless().Click(at.x + 10, v);
        rest();
        return;
      }
    }
    ADD_FAILURE() << "no item " << item << " at " << at.x << "," << at.y;
  });
}

class OrdersLoopTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    namespace fs = std::filesystem;
    CopySample();
    fs::create_directories(root_ / "Auto Saves");
    LoadUnitTypes();
    LoadWeaponTables();
    SetUnitSymbolSet(g_prefs.symbolSizeMode, 0, g_prefs.symbolStyle);
    ASSERT_EQ(MakeFileSpec(0, pf::GamePath(root_.string()) + "\\_Battles\\", "Sample.sce",
                           &g_scenarioFileSpec),
              0);
    ASSERT_EQ(StartGame(0, LOAD_REVIEWED_SCENARIO), 0);
    g_showStartScreen = 0;
    g_quitRequested = 0;
  }

  // Every unit waiting for set-up stands where the scenario put it.
  static void PlaceAsTheScenarioPutsThem() {
    for (int force = 1; force < FORCE_SLOTS; ++force) {
      for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
        if (u->state != UNIT_AWAITING_SETUP) continue;
        u->state = UNIT_ON_MAP;
        g_combatPresenter->PlaceUnitSymbol(u, u->position);
      }
    }
  }

  // The sample's first orders phase in solitaire: every unit where the scenario put it, Blue
  // giving orders and seeing all of its own units.
  static void BlueOrdersInSolitaire(bool phaseRunning) {
    g_gameMode = MODE_SOLITAIRE;
    PlaceAsTheScenarioPutsThem();
    g_orderingForce = FORCE_BLUE;
    g_requestedOrderingForce = FORCE_BLUE;
    g_ordersPhaseRunning = phaseRunning ? 1 : 0;
    g_turn = 1;
    g_ownForce = FORCE_BLUE;
    g_fogForces = 0;
    RefreshPlayerView();
  }

  static UnitRecord* FirstUnit(int force, int typeId) {
    for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
      if (u->state != UNIT_OFF_MAP && u->state != UNIT_AWAITING_SETUP && u->typeId > 26 &&
          (typeId == 0 || u->typeId == typeId))
        return u;
    }
    return nullptr;
  }

  // The program-drawn dialog in front, or null.
  static PortRecord* FrontDialog() {
    PortRecord* found = nullptr;
    for (pf::Window w : pf::TopLevelWindows()) {
      if (!pf::IsWindowVisible(w) || pf::GetWindowClassName(w) != kMockDialogClass) continue;
      auto* d = reinterpret_cast<PortRecord*>(pf::GetWindowWord(w));
      if (d != nullptr && d->firstItem != nullptr) found = d;
    }
    return found;
  }

  // The visible program dialog holding an item of the id (the one in front when several do).
  static DialogItem* ShownDialogItem(std::int32_t id, PortRecord** dialog) {
    PortRecord* d = nullptr;
    DialogItem* item = nullptr;
    for (pf::Window w : pf::TopLevelWindows()) {
      if (!pf::IsWindowVisible(w) || pf::GetWindowClassName(w) != kMockDialogClass) continue;
      auto* port = reinterpret_cast<PortRecord*>(pf::GetWindowWord(w));
      if (port == nullptr || FindDialogItem(port, id) == nullptr) continue;
      if (w == pf::GetForegroundWindow() || d == nullptr) {
        d = port;
        item = FindDialogItem(port, id);
      }
    }
    *dialog = d;
    return item;
  }

  // Once a dialog with the item shows, runs `then` with the dialog and the item (it may append
  // to the script). Call it from a script step that ends the script so far. When none comes,
  // the failure says what showed instead.
  void WhenShownThen(std::int32_t id, const std::function<void(PortRecord*, DialogItem*)>& then,
                     int tries = 200) {
    PortRecord* d = nullptr;
    DialogItem* item = ShownDialogItem(id, &d);
    if (item == nullptr) {
      ASSERT_GT(tries, 0) << "no dialog with item " << id << " came up; shown:" << ShownWindows();
      script().Wait(5);
      script().Call([this, id, then, tries] { WhenShownThen(id, then, tries - 1); });
      return;
    }
    then(d, item);
  }

  // Once a dialog with the item shows, appends a click on it and then the rest of the script.
  // Call it from a script step that ends the script so far.
  void ClickDialogItemThen(std::int32_t id, const std::function<void()>& rest, int tries = 200) {
    WhenShownThen(
        id,
        [this, rest](PortRecord* d, DialogItem* item) {
          const pf::Point at = pf::ClientToScreen(
              d->window,
              {(item->rect.left + item->rect.right) / 2, (item->rect.top + item->rect.bottom) / 2});
          script().Click(at.x, at.y);
          rest();
        },
        tries);
  }

  // Once a dialog with the item shows, appends the key and then the rest of the script.
  void PressKeyWhenShownThen(std::int32_t id, int key, const std::function<void()>& rest,
                             int tries = 200) {
    WhenShownThen(
        id,
        [this, key, rest](PortRecord*, DialogItem*) {
          script().PressKey(key);
          rest();
        },
        tries);
  }

  // The screen point of a map point in the main window's view.
  static pf::Point ScreenOf(PackedPoint p) {
    return pf::ClientToScreen(g_mainWindow->window, {p.h - g_viewRect.left, p.v - g_viewRect.top});
  }

  static void Shot(const std::string& name) {
    namespace fs = std::filesystem;
    fs::create_directories(KORVAN_ARTIFACTS_DIR);
    std::string error;
    EXPECT_TRUE(pf::Headless().Screenshot((fs::path(KORVAN_ARTIFACTS_DIR) / name).string(), &error))
        << error;
  }
};

// The sample's first orders phase with Blue giving orders in solitaire and the menus set for it;
// afterwards no window the test opened is asked for any more.
class BlueOrdersPhaseTest : public OrdersLoopTest {
 protected:
  void SetUp() override {
    OrdersLoopTest::SetUp();
    BlueOrdersInSolitaire(true);
    UpdateMenusForState();
  }
  void TearDown() override {
    g_ordersPhaseRunning = 0;
    g_pendingOrdersUnit = nullptr;
    g_supportWindowRequest = 0;
    g_selectedSupportIndex = 0;
    g_ownForce = 0;
    g_turn = 0;
    OrdersLoopTest::TearDown();
  }
};

// The menu bar under the windows that hold it, in the real orders phase over the sample
// (solitaire: Blue orders): each window keeps the whole bar greyed until it closes, alerts
// shown inside it included; meanwhile no menu command runs and the main window's close request
// is refused.
#include <functional>
#include <string>
#include <vector>

#include "gamedata/support_records.h"
#include "gamedata/unit_life.h"
#include "gamedata/units.h"
#include "orders/orders_loop_fixture.h"
#include "orders/resupply.h"
#include "orders/ui/find_unit_dialog.h"
#include "orders/ui/obstacle_info.h"
#include "orders/ui/orders_window_commands.h"
#include "orders/ui/orders_windows.h"
#include "orders/ui/support_markers.h"
#include "orders/ui/unit_action_menu.h"
#include "orders/ui/support_windows.h"
#include "orders/ui/target_priorities_window.h"
#include "orders/ui/unit_orders_window.h"
#include "gamedata/preferences.h"
#include "platform/ui/keys.h"
#include "platform/ui/menu.h"
#include "platform/ui/window.h"
#include "shell/alerts.h"
#include "shell/main_window.h"
#include "shell/map_window.h"
#include "shell/menu_states.h"
#include "toolbox/ui/standard_dialogs.h"

namespace {

constexpr int kMapShowGrid = 17;  // Map > Show Grid, an item that is on in the orders phase

class MenusUnderWindows : public OrdersLoopTest {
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

  // What the platform shows of the bar: the titles it draws greyed (and so opens none of).
  static std::string EnabledTitles() {
    const pf::Menu bar = pf::GetMenu(g_mainWindow->window);
    std::string out;
    for (int i = 0; i < pf::GetMenuItemCount(bar); ++i) {
      const int state = pf::GetMenuState(bar, i, pf::MenuBy::kPosition);
      if (state >= 0 && (state & (pf::kMenuGrayed | pf::kMenuDisabled)) == 0)
        out += " " + pf::GetMenuItemText(bar, i, pf::MenuBy::kPosition);
    }
    return out;
  }

  // The screen point of the title of the bar at the position.
  static pf::Point TitlePoint(int position) {
    const pf::Window w = g_mainWindow->window;
    const int y = pf::GetClientScreenRect(w).top - 10;
    for (int x = pf::GetWindowRect(w).left; x < pf::GetWindowRect(w).right; ++x) {
      const pf::MenuHit h = pf::MenuHitTest(w, {x, y});
      if (h.title && h.position == position) return {x + 8, y};
    }
    return {-1, -1};
  }

  // A player's try at the Map menu's Show Grid: the title clicked, and the item too when its
  // menu opened. Then the close button of the main window. Then `rest`.
  void TryMenusAndClose(const std::function<void()>& rest) {
    const pf::Window w = g_mainWindow->window;
    const pf::Menu bar = pf::GetMenu(w);
    int map = -1;
    for (int i = 0; i < pf::GetMenuItemCount(bar); ++i) {
      if (pf::GetSubMenu(bar, i) == g_mapMenu) map = i;
    }
    ASSERT_GE(map, 0);
    const pf::Point title = TitlePoint(map);
    ASSERT_GE(title.x, 0);
    script().Click(title.x, title.y);
    script().Call([this, w, title, rest] {
      for (int v = title.y + 10; v < title.y + 600; ++v) {
        const pf::MenuHit h = pf::MenuHitTest(w, {title.x + 10, v});
        if (!h.title && h.menu == g_mapMenu && h.position == kMapShowGrid - 1) {
          ADD_FAILURE() << "the Map menu opened under the window";
          script().Click(title.x + 10, v);
          break;
        }
      }
      script().RequestClose();
      rest();
    });
  }

  struct HeldWindow {
    const char* name;
    std::function<void()> open;
    // The player's way out of it (default: Escape).
    std::function<void()> close = nullptr;
  };

  // Opens the window; inside it shows the alerts a window may show (one button, two buttons, a
  // message), tries the menus and the close button, then closes it.
  void CheckHeldUnder(const HeldWindow& window) {
    SCOPED_TRACE(window.name);
    ASSERT_NE(EnabledTitles().find("File"), std::string::npos) << "the menus are on before";
    const int gridBefore = g_gridOption;
    bool inside = false;
    script().Call([this, &window, &inside] {
      inside = true;
      ASSERT_NE(FrontDialog(), nullptr) << "shown:" << ShownWindows();
      EXPECT_EQ(EnabledTitles(), "") << "with the window open";
      script().PressKey(pf::kVkReturn);
      ShowAlert(1, 1, 0, 0, 0, 0, 0, "Out of range.");
      EXPECT_EQ(EnabledTitles(), "") << "after an alert inside the window";
      script().PressKey(pf::kVkReturn);
      ShowTwoButtonAlert(0, 0, 1, 0, 260, 100, "Replace the old file?", "Yes", "No");
      EXPECT_EQ(EnabledTitles(), "") << "after a two-button alert inside the window";
      script().PressKey(pf::kVkReturn);
      ShowMessageDialog(1, 0, 0, "Unit is off map.");
      EXPECT_EQ(EnabledTitles(), "") << "after a message inside the window";
      // A window of its own opened inside (as the item windows open Name Unit).
      script().PressKey(pf::kVkEscape);
      NameUnitDialog(FirstUnit(FORCE_BLUE, 1001), g_prefs.dialogWindowPos);
      EXPECT_EQ(EnabledTitles(), "") << "after another window inside the window";
      TryMenusAndClose([this, &window] {
        script().Call([this, &window] {
          EXPECT_EQ(EnabledTitles(), "") << "after the tries";
          EXPECT_EQ(g_quitRequested, 0);
          if (window.close) {
            window.close();
          } else {
            script().PressKey(pf::kVkEscape);
          }
        });
      });
    });
    window.open();
    EXPECT_TRUE(inside);
    EXPECT_TRUE(script().ScriptExhausted()) << "shown:" << ShownWindows();
    EXPECT_EQ(g_gridOption, gridBefore) << "Show Grid ran under the window";
    EXPECT_EQ(g_quitRequested, 0);
    EXPECT_TRUE(pf::IsWindow(g_mainWindow->window));
    EXPECT_NE(EnabledTitles().find("File"), std::string::npos) << "the menus come back after it";
    script().ClearScript();
  }

  static UnitRecord* AddItem(int typeId) {
    UnitPlacement p{};
    p.force = FORCE_BLUE;
    p.typeId = typeId;
    p.setupState = UNIT_ON_MAP;
    p.h = std::int16_t(g_viewRect.left + 200);
    p.v = std::int16_t(g_viewRect.top + 200);
    p.elements = 1;
    return CreateUnit(p);
  }
};

TEST_F(MenusUnderWindows, EveryWindowHoldsTheBarGreyedWithAlertsInside) {
  UnitRecord* tank = FirstUnit(FORCE_BLUE, 1001);
  ASSERT_NE(tank, nullptr);
  UnitRecord* package = AddItem(PACKAGE_TYPE_ID);
  ASSERT_NE(package, nullptr);
  UnitRecord* bomb = AddItem(1455);
  ASSERT_NE(bomb, nullptr);
  bomb->classFlags = CLASS_ITEM;
  auto* obstacle = new ObstacleRecord{};
  const int h = g_viewRect.left + 300, v = g_viewRect.top + 300;
  obstacle->location = PackedPoint{std::int16_t(v), std::int16_t(h)};
  obstacle->rect = ShortRect{std::int16_t(v - 5), std::int16_t(h - 5), std::int16_t(v + 6),
                             std::int16_t(h + 6)};
  obstacle->typeBits = 4;
  obstacle->owner = FORCE_BLUE;
  obstacle->drawn = 1;
  obstacle->next = g_obstacles;
  g_obstacles = obstacle;

  const std::vector<HeldWindow> windows = {
      {"Artillery Support", [] { RunArtillerySupportWindow(1); }},
      {"Air Support", [] { RunAirSupportWindow(1); }},
      {"Logistics Package", [package] { LogisticsPackageWindow(package, 1); }},
      {"Explosive item", [bomb] { ExplosiveItemInfoWindow(bomb); }},
      {"Obstacle information", [obstacle] { ObstacleInfoWindow(obstacle); }},
      {"Find Unit", [] { FindUnitDialog(); }},
      {"Rules of Engagement", [tank] { RulesOfEngagementDialog(tank); },
       [this] { ClickDialogItemThen(2, [] {}); }},
      {"SOP", [tank] { SopDialog(tank); }},
      {"Target Priorities", [tank] { TargetPrioritiesDialog(tank, 57); }},
      {"Name Unit", [tank] { NameUnitDialog(tank, g_prefs.dialogWindowPos); }},
  };
  for (const HeldWindow& w : windows) CheckHeldUnder(w);
}

}  // namespace

// The menu bar under the windows that hold it, in the real orders phase over the sample
// (solitaire: Blue orders): each window keeps the whole bar greyed until it closes, alerts
// shown inside it included; meanwhile no menu command runs and the main window's close request
// is refused. So do the commands that ask in a window of their own and then let the player
// point at the map: the bar stays greyed from the window to the end of the pick. And so does
// every pick and map tool of the orders window and the map (Load, Tow, Join, the lines of sight,
// the rubber band) by itself: a menu item cannot be chosen and taken for a click on the unit
// under it, and a close request made meanwhile is asked once the pick is over, however many
// refusals come between the picks of one command. So does every wait that a click or a key ends
// (the route demo, a unit's line in the combat phase, the spread support markers, a received
// sound): a menu item chosen there would end it as a click and be lost.
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "combat/combat_phase.h"
#include "gamedata/order_queue.h"
#include "gamedata/support_records.h"
#include "gamedata/unit_life.h"
#include "gamedata/units.h"
#include "orders/orders_loop_fixture.h"
#include "orders/fire_missions.h"
#include "orders/resupply.h"
#include "orders/ui/engagement_range_dialog.h"
#include "orders/ui/find_unit_dialog.h"
#include "orders/ui/obstacle_info.h"
#include "orders/ui/orders_window_commands.h"
#include "orders/ui/orders_windows.h"
#include "orders/ui/support_markers.h"
#include "orders/ui/unit_action_menu.h"
#include "orders/ui/unit_organisation.h"
#include "orders/ui/support_windows.h"
#include "orders/ui/target_priorities_window.h"
#include "orders/ui/unit_orders_window.h"
#include "gamedata/preferences.h"
#include "network/net_chat.h"
#include "network/net_players.h"
#include "network/net_state.h"
#include "network/ui/network_dialogs.h"
#include "network/ui/network_errors_window.h"
#include "network/ui/send_sound_window.h"
#include "orders/unit_orders.h"
#include "network/net_message_types.h"
#include "network/net_messages.h"
#include "network/transport.h"
#include "setup/ui/add_unit_window.h"
#include "setup/ui/change_units_window.h"
#include "setup/ui/engineering_tools.h"
#include "setup/ui/roe_matrix_window.h"
#include "shell/message_lines.h"
#include "toolbox/texts.h"
#include "setup/ui/umpire_tool_windows.h"
#include "platform/ui/keys.h"
#include "platform/ui/menu.h"
#include "platform/ui/window.h"
#include "shell/alerts.h"
#include "shell/los_tool.h"
#include "setup/ui/information_screens.h"
#include "shell/main_window.h"
#include "shell/map_interaction.h"
#include "shell/map_window.h"
#include "shell/menu_states.h"
#include "shell/unit_symbol_sets.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/standard_dialogs.h"
#include "tests/platform/enabled_titles.h"
#include "tests/platform/silent_wave.h"

namespace {

constexpr int kMapShowGrid = 17;  // Map > Show Grid, an item that is on in the orders phase
constexpr int kMineLayer = 1371;
constexpr int kQuitCommandId = 114;  // File > Quit
constexpr int kMinefieldHours = 216;  // the Minefield Definition's self-destruction field

class MenusUnderWindows : public BlueOrdersPhaseTest {
 protected:
  // What the platform shows of the bar: the titles it does not draw greyed.
  static std::string EnabledTitles() { return EnabledMenuTitles(g_mainWindow->window); }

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
  void TryMenusAndClose(const std::function<void()>& rest,
                        const std::function<void(pf::Point)>& overItem = nullptr) {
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
    script().Call([this, w, title, rest, overItem] {
      for (int v = title.y + 10; v < title.y + 600; ++v) {
        const pf::MenuHit h = pf::MenuHitTest(w, {title.x + 10, v});
        if (!h.title && h.menu == g_mapMenu && h.position == kMapShowGrid - 1) {
          ADD_FAILURE() << "the Map menu opened under the window";
          if (overItem) overItem({title.x + 10, v});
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

  // Inside a window that holds the bar: the alerts a window may show (one button, two buttons,
  // a message) and a window of its own, each leaving the bar greyed; then the menus and the
  // close button tried; then `leave`, the player's way out of the window.
  void CheckInside(const std::function<void()>& leave) {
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
    TryMenusAndClose([this, leave] {
      script().Call([leave] {
        EXPECT_EQ(EnabledTitles(), "") << "after the tries";
        EXPECT_EQ(g_quitRequested, 0);
        leave();
      });
    });
  }

  // What is left after a window or command that held the bar: the menus back, nothing of the
  // tries run, the program still there.
  void CheckAfter(int gridBefore) {
    EXPECT_TRUE(script().ScriptExhausted()) << "shown:" << ShownWindows();
    EXPECT_EQ(g_gridOption, gridBefore) << "Show Grid ran under the window";
    EXPECT_EQ(g_quitRequested, 0);
    EXPECT_TRUE(pf::IsWindow(g_mainWindow->window));
    EXPECT_NE(EnabledTitles().find("File"), std::string::npos) << "the menus come back after it";
    script().ClearScript();
  }

  // Opens the window, checks inside it, then closes it.
  void CheckHeldUnder(const HeldWindow& window) {
    SCOPED_TRACE(window.name);
    ASSERT_NE(EnabledTitles().find("File"), std::string::npos) << "the menus are on before";
    const int gridBefore = g_gridOption;
    bool inside = false;
    script().Call([this, &window, &inside] {
      inside = true;
      ASSERT_NE(FrontDialog(), nullptr) << "shown:" << ShownWindows();
      CheckInside([this, &window] {
        if (window.close) {
          window.close();
        } else {
          script().PressKey(pf::kVkEscape);
        }
      });
    });
    window.open();
    EXPECT_TRUE(inside);
    CheckAfter(gridBefore);
  }

  // A command that greys the bar, asks in a window of its own and then lets the player point
  // at the map.
  struct HeldFrame {
    const char* name;
    std::function<void()> run;
    // The player's way to the command's window, then `then` once it shows.
    std::function<void(const std::function<void()>& then)> reach;
    // The player's answer that takes the window and goes on to the pick.
    std::function<void()> answer;
    // What the player does once the pick has ended, to leave the command.
    std::function<void()> leave;
    // Whether the command has left something behind (an order queued, a work built).
    std::function<bool()> leftAnything;
  };

  // Runs the command: inside its window as for a window that holds the bar; then, while the
  // player points at the map, the bar still greyed, the menus and the close button tried (a
  // menu item chosen there must not count as a point on the map), and the pick ended by a key.
  void CheckFrameUnder(const HeldFrame& frame) {
    SCOPED_TRACE(frame.name);
    ASSERT_NE(EnabledTitles().find("File"), std::string::npos) << "the menus are on before";
    const int gridBefore = g_gridOption;
    bool inside = false;
    bool picking = false;
    script().Call([this, &frame, &inside, &picking] {
      frame.reach([this, &frame, &inside, &picking] {
        inside = true;
        ASSERT_NE(FrontDialog(), nullptr) << "shown:" << ShownWindows();
        CheckInside([this, &frame, &picking] {
          frame.answer();
          WhenPickingThen([this, &frame, &picking] {
            picking = true;
            EXPECT_EQ(EnabledTitles(), "") << "while the player points at the map";
            TryMenusAndClose([this, &frame] {
              script().PressKey(pf::kVkEscape);
              if (frame.leave) script().Call(frame.leave);
            });
          });
        });
      });
    });
    frame.run();
    EXPECT_TRUE(inside);
    EXPECT_TRUE(picking);
    EXPECT_FALSE(frame.leftAnything()) << "a menu item chosen during the pick counted as a point";
    EXPECT_TRUE(script().ScriptExhausted()) << "shown:" << ShownWindows();
    script().ClearScript();
    EXPECT_TRUE(QuitAskedAfter()) << "the close request made during the pick was lost";
    CheckAfter(gridBefore);
  }

  // Once the command's window has gone (the pick is running then), `then`.
  void WhenPickingThen(const std::function<void()>& then, int tries = 200) {
    if (FrontDialog() != nullptr) {
      ASSERT_GT(tries, 0) << "the window stayed; shown:" << ShownWindows();
      script().Wait(5);
      script().Call([this, then, tries] { WhenPickingThen(then, tries - 1); });
      return;
    }
    then();
  }

  // A pick or map tool run from the orders window or the map.
  struct HeldPick {
    const char* name;
    std::function<void()> run;
    // The unit a click would take (put under a menu item chosen during the pick, as a player
    // chooses it over the map), and the one that would take it (put beside it): may be null.
    UnitRecord* candidate;
    UnitRecord* actor;
    // Whether the pick has left something behind (an order, a load, a tow, a join).
    std::function<bool()> leftAnything;
    // The player's key that ends the pick.
    int endKey = pf::kVkEscape;
  };

  // The map point under a screen point of the main window.
  static PackedPoint MapPointAt(pf::Point screen) {
    const pf::Point local = pf::ScreenToClient(g_mainWindow->window, screen);
    return {std::int16_t(local.y + g_viewRect.top), std::int16_t(local.x + g_viewRect.left)};
  }

  // The messages left for the program's loop once the pick is over, taken; the main window's
  // close request among them is served as the program's loop serves it, and what it asks for
  // comes back: File > Quit, which asks the save question, once the bar is back.
  static bool QuitAskedAfter() {
    bool closed = false, quit = false;
    pf::Message m;
    for (int n = 0; n < 100 && pf::PeekMessage(&m, true); ++n) {
      if (m.kind == pf::kMsgPaint) {
        pf::DispatchMessage(m);
      } else if (m.kind == pf::kMsgClose && m.window == g_mainWindow->window && !closed) {
        closed = true;
        pf::DispatchMessage(m);
      } else if (m.kind == pf::kMsgCommand && m.wParam == pf::WParam(kQuitCommandId)) {
        quit = true;
      }
    }
    return closed && quit;
  }

  // Runs the pick: meanwhile the bar is greyed, the menus and the close button are tried (a
  // menu item chosen must not count as a click on the unit under it) and a key ends the pick;
  // after it the close request is asked, nothing is left behind and the menus are back.
  void CheckPickUnder(const HeldPick& pick) {
    SCOPED_TRACE(pick.name);
    ASSERT_NE(EnabledTitles().find("File"), std::string::npos) << "the menus are on before";
    const int gridBefore = g_gridOption;
    bool picking = false;
    script().Call([this, &pick, &picking] {
      picking = true;
      ASSERT_EQ(FrontDialog(), nullptr) << "no pick; shown:" << ShownWindows();
      EXPECT_EQ(EnabledTitles(), "") << "while the player points at the map";
      TryMenusAndClose([this, &pick] { script().PressKey(pick.endKey); },
                       [&pick](pf::Point item) {
                         if (pick.candidate == nullptr) return;
                         const PackedPoint at = MapPointAt(item);
                         g_combatPresenter->PlaceUnitSymbol(pick.candidate, at);
                         pick.candidate->flags2 |= FLAGS2_VISIBLE;
                         if (pick.actor != nullptr) {
                           const PackedPoint beside = {std::int16_t(at.v + 2 * g_symbolHeight),
                                                       at.h};
                           g_combatPresenter->PlaceUnitSymbol(pick.actor, beside);
                         }
                       });
    });
    pick.run();
    EXPECT_TRUE(picking);
    EXPECT_FALSE(pick.leftAnything()) << "a menu item chosen during the pick counted as a click";
    EXPECT_TRUE(script().ScriptExhausted()) << "shown:" << ShownWindows();
    script().ClearScript();
    EXPECT_TRUE(QuitAskedAfter()) << "the close request made during the pick was lost";
    CheckAfter(gridBefore);
  }

  // A pick of a command that refuses a click with an alert and then lets the player pick again.
  struct RefusedPick {
    const char* name;
    std::function<void()> run;
    // The unit the player clicks, and the refusal as its alert shows it.
    UnitRecord* refused;
    const char* alert;
    // What the status line asks while the pick runs.
    const char* prompt;
    // Whether the command has left something behind (a load, a tow, a join).
    std::function<bool()> leftAnything;
  };

  // During the pick the close button, then a click the command refuses: its alert (the bar still
  // greyed), OK, the pick again, and Escape. The close request is asked once the command is
  // over, the alert in between notwithstanding.
  void CheckRefusedClickThenEscape(const RefusedPick& pick) {
    SCOPED_TRACE(pick.name);
    ASSERT_NE(EnabledTitles().find("File"), std::string::npos) << "the menus are on before";
    const int gridBefore = g_gridOption;
    const pf::Point at = ShownAt(pick.refused);
    std::string alert = "no alert came up";
    std::string promptFirst, promptAgain;
    script().Call([this, at, &alert, &promptFirst, &promptAgain] {
      promptFirst = g_messageLine1;
      EXPECT_EQ(EnabledTitles(), "") << "while the player points at the map";
      script().RequestClose();
      script().Click(at.x, at.y);
      script().Call([this, &alert, &promptAgain] {
        WhenShownThen(1, [this, &alert, &promptAgain](PortRecord*, DialogItem*) {
          alert = ShownWindows();
          EXPECT_EQ(EnabledTitles(), "") << "under the refusal";
          script().PressKey(pf::kVkReturn);
          script().Call([this, &promptAgain] {
            EXPECT_EQ(FrontDialog(), nullptr) << "shown:" << ShownWindows();
            promptAgain = g_messageLine1;
            EXPECT_EQ(EnabledTitles(), "") << "when the pick comes back";
            script().PressKey(pf::kVkEscape);
          });
        });
      });
    });
    pick.run();
    EXPECT_NE(alert.find(pick.alert), std::string::npos) << alert;
    EXPECT_NE(promptFirst.find(pick.prompt), std::string::npos) << promptFirst;
    EXPECT_NE(promptAgain.find(pick.prompt), std::string::npos)
        << "the pick did not come back after the refusal: " << promptAgain;
    EXPECT_FALSE(pick.leftAnything());
    EXPECT_TRUE(script().ScriptExhausted()) << "shown:" << ShownWindows();
    script().ClearScript();
    EXPECT_TRUE(QuitAskedAfter()) << "the close request made during the pick was lost";
    CheckAfter(gridBefore);
  }

  // A loop that waits for any click or key, and the player's click or key that ends it.
  struct HeldWait {
    const char* name;
    std::function<void()> run;
    std::function<void()> end;
  };

  // Runs the wait: meanwhile the bar is greyed, and the menus and the close button are tried (a
  // menu item chosen would end the wait as a click, its command lost); the wait goes on to the
  // player's own click or key. After it the close request is asked, nothing of the menus ran
  // and the menus are back.
  void CheckWaitUnder(const HeldWait& wait) {
    SCOPED_TRACE(wait.name);
    ASSERT_NE(EnabledTitles().find("File"), std::string::npos) << "the menus are on before";
    const int gridBefore = g_gridOption;
    bool waiting = false;
    script().Call([this, &wait, &waiting] {
      waiting = true;
      EXPECT_EQ(EnabledTitles(), "") << "while the player is waited for";
      TryMenusAndClose([&wait] { wait.end(); });
    });
    wait.run();
    EXPECT_TRUE(waiting);
    EXPECT_TRUE(script().ScriptExhausted()) << "the wait ended before the player ended it; shown:"
                                            << ShownWindows();
    script().ClearScript();
    EXPECT_TRUE(QuitAskedAfter()) << "the close request made during the wait was lost";
    CheckAfter(gridBefore);
  }

  // The unit shown on the map where it stands, and the screen point of its symbol.
  static pf::Point ShownAt(UnitRecord* u) {
    g_combatPresenter->PlaceUnitSymbol(u, u->position);
    u->flags2 |= FLAGS2_VISIBLE;
    return pf::ClientToScreen(g_mainWindow->window,
                              {u->position.h - g_viewRect.left, u->position.v - g_viewRect.top});
  }

  static UnitRecord* AddItem(int typeId, int dh = 200, int dv = 200) {
    UnitPlacement p{};
    p.force = FORCE_BLUE;
    p.typeId = typeId;
    p.setupState = UNIT_ON_MAP;
    p.h = std::int16_t(g_viewRect.left + dh);
    p.v = std::int16_t(g_viewRect.top + dv);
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
      {"Send A Sound", [] { SendSoundWindow(nullptr); }},
      {"the network status of this computer", [] { NetworkStatusBrief(); }},
      {"the alert that no program could show the guide",
       [] {
         // No viewer can be started from an empty search path.
         const char* path = std::getenv("PATH");
         const std::string saved = path != nullptr ? path : "";
         setenv("PATH", "/nonexistent", 1);
         OpenGuide("C:\\Korvan\\Guide.pdf");
         setenv("PATH", saved.c_str(), 1);
       }},
      {"Network Errors",
       [] {
         NetPlayer slow{};
         slow.pin = 7;
         std::strcpy(slow.callSign, "PlayerX");
         AddNetError(&slow);
         NetworkErrorsWindow(0, 8599);
         FreeNetErrors();
       }},
  };
  for (const HeldWindow& w : windows) CheckHeldUnder(w);

  // The commands that ask in a window before the player points at the map.
  UnitRecord* layer = AddItem(kMineLayer);
  ASSERT_NE(layer, nullptr);
  ASSERT_GT(MineLoadCount(layer), 0);
  const auto minefieldCount = [] {
    int n = 0;
    for (const MinefieldRecord* m = g_minefields; m != nullptr; m = m->next) ++n;
    return n;
  };
  const int minefieldsBefore = minefieldCount();
  const auto shownThen = [](const std::function<void()>& then) { then(); };
  const std::vector<HeldFrame> frames = {
      {"Build Minefield",
       [layer] {
         g_ordersWindowUnit = layer;
         BuildMinefieldOrder();
         g_ordersWindowUnit = nullptr;
       },
       shownThen, [this] { ClickDialogItemThen(1, [] {}); }, nullptr,
       [layer] { return layer->orderCount != 0; }},
      {"the umpire's Build Minefield", [] { EngineeringWindow(); },
       [this](const std::function<void()>& then) {
         ClickDialogItemThen(ENGINEERING_BUILD_MINEFIELD, [this, then] {
           script().Call([this, then] {
             WhenShownThen(kMinefieldHours, [then](PortRecord*, DialogItem*) { then(); });
           });
         });
       },
       [this] { ClickDialogItemThen(1, [] {}); },
       [this] { PressKeyWhenShownThen(ENGINEERING_BUILD_MINEFIELD, pf::kVkEscape, [] {}); },
       [&minefieldCount, minefieldsBefore] { return minefieldCount() != minefieldsBefore; }},
  };
  for (const HeldFrame& f : frames) CheckFrameUnder(f);

  // The picks and map tools of the orders window and of the map, each holding the bar itself.
  UnitRecord* ifv = AddItem(1002, 420, 120);
  UnitRecord* javelin = AddItem(1005, 460, 120);
  UnitRecord* truck = AddItem(1011, 420, 180);
  UnitRecord* gun = AddItem(1010, 460, 180);
  UnitRecord* squad = AddItem(1004, 420, 240);
  UnitRecord* otherSquad = AddItem(1004, 460, 240);
  for (UnitRecord* u : {ifv, javelin, truck, gun, squad, otherSquad}) ASSERT_NE(u, nullptr);
  for (UnitRecord* u : {squad, otherSquad}) u->flags2 |= FLAGS2_SIZE_CLASS & (1u << 5);  // may join
  const auto anyOrder = [=] {
    for (const UnitRecord* u : {ifv, javelin, truck, gun, squad, otherSquad, tank}) {
      if (u->orderCount != 0) return true;
    }
    return false;
  };
  for (UnitRecord* u : {AddItem(1004, 700, 400), AddItem(1005, 700, 400)}) {
    ASSERT_NE(u, nullptr);
    g_combatPresenter->PlaceUnitSymbol(u, u->position);
    u->flags2 |= FLAGS2_VISIBLE;
  }
  UnitRecord* stackPicked = nullptr;
  const std::vector<HeldPick> picks = {
      {"Load", [ifv] { LoadInfantryByClick(ifv); }, javelin, ifv,
       [=] { return (ifv->carryState & CARRY_CARRYING) != 0 || anyOrder(); }},
      {"Tow", [truck] { TowCommand(truck); }, gun, truck,
       [=] { return (truck->carryState & CARRY_TOWING) != 0 || anyOrder(); }},
      {"Join", [squad] { JoinFromOrdersWindow(squad); }, otherSquad, squad,
       [=] { return squad->elements != 1 || anyOrder(); }},
      {"the orders window's line of sight", [tank] { LosToolFromUnit(tank); }, nullptr, nullptr,
       anyOrder},
      {"Map > Line of Sight", [] { LosToolFromPoint(0); }, nullptr, nullptr, anyOrder},
      {"the stack spread out to pick from",
       [&stackPicked] {
         // A press on a stack of two.
         const pf::Point at = pf::ClientToScreen(g_mainWindow->window, {700, 400});
         g_event.where = {std::int16_t(at.y), std::int16_t(at.x)};
         stackPicked = PickFromStack();
       },
       nullptr, nullptr, [&stackPicked, anyOrder] { return stackPicked != nullptr || anyOrder(); }},
      {"the umpire's Delete Minefield tool", [] { DeleteMinefieldTool(); }, nullptr, nullptr,
       anyOrder},
      {"the hand that drags the map", [] { HandScroll(); }, nullptr, nullptr,
       [viewBefore = g_viewRect, anyOrder] {
         return viewBefore.left != g_viewRect.left || viewBefore.top != g_viewRect.top ||
                anyOrder();
       },
       pf::kVkSpace},
  };
  for (const HeldPick& p : picks) CheckPickUnder(p);

  // The rubber band holds the bar while the button is held.
  const auto screen = [](int dh, int dv) {
    return pf::ClientToScreen(g_mainWindow->window, {dh, dv});
  };
  const pf::Point from = screen(600, 300), to = screen(640, 340);
  bool banding = false;
  script().MoveMouse(from.x, from.y);
  script().MouseDown();
  script().Call([&banding] {
    banding = true;
    EXPECT_EQ(EnabledTitles(), "") << "while the band follows the mouse";
  });
  script().MoveMouse(to.x, to.y);
  script().MouseUp();
  while (GetNextEvent(-1, &g_event, 0, nullptr) != EVENT_MOUSE_DOWN) {
    ASSERT_FALSE(script().ScriptExhausted()) << "no press";
  }
  RubberBandSelect();
  EXPECT_TRUE(banding);
  EXPECT_NE(EnabledTitles().find("File"), std::string::npos) << "the menus come back after it";
  script().ClearScript();
}

// Load, Tow and Join pick a unit, refuse it with an alert, and let the player pick again. A close
// request made during the first pick is asked once the command is over: the alert's loop, which
// cannot answer it, keeps it for after instead of dropping it.
TEST_F(MenusUnderWindows, ACloseRequestMadeDuringAPickOutlivesARefusalBeforeThePickEnds) {
  UnitRecord* ifv = AddItem(1002, 420, 120);
  UnitRecord* farSquad = AddItem(1004, 900, 120);  // too far to board
  UnitRecord* truck = AddItem(1011, 420, 200);
  UnitRecord* team = AddItem(1005, 460, 200);  // troops on foot are never towed
  UnitRecord* squad = AddItem(1004, 420, 280);
  UnitRecord* javelin = AddItem(1005, 460, 280);  // another type: never joins a rifle squad
  for (UnitRecord* u : {ifv, farSquad, truck, team, squad, javelin}) {
    ASSERT_NE(u, nullptr);
    ShownAt(u);
  }
  const std::vector<RefusedPick> picks = {
      {"Load", [ifv] { LoadInfantryByClick(ifv); }, farSquad, "Selected unit is too far away.",
       "Click on infantry unit to be loaded",
       [ifv] { return (ifv->carryState & CARRY_CARRYING) != 0; }},
      {"Tow", [truck] { TowCommand(truck); }, team, "Selected unit can not be towed.",
       "Click on unit to be towed.", [truck] { return (truck->carryState & CARRY_TOWING) != 0; }},
      {"Join", [squad] { JoinFromOrdersWindow(squad); }, javelin, "Can't join unlike units.",
       "Click on unit to combine with", [squad] { return squad->elements != 1; }},
  };
  for (const RefusedPick& p : picks) CheckRefusedClickThenEscape(p);
}

// Every loop that a click or a key ends holds the bar greyed as the picks do: a menu cannot be
// opened there (a command chosen would end the wait as a click and be lost), the wait still ends
// at the player's click or key, and a close request made meanwhile is asked after it.
TEST_F(MenusUnderWindows, EveryWaitForAClickOrAKeyHoldsTheBarGreyed) {
  const auto clickAt = [this](int dh, int dv) {
    return [this, dh, dv] {
      const pf::Point p = pf::ClientToScreen(g_mainWindow->window, {dh, dv});
      script().Click(p.x, p.y);
    };
  };
  const auto key = [this](int vk) { return [this, vk] { script().PressKey(vk); }; };
  const auto inView = [](int dh, int dv) {
    return PackedPoint{std::int16_t(g_viewRect.top + dv), std::int16_t(g_viewRect.left + dh)};
  };
  // The route demo of an IFV with a long way to drive within the view.
  UnitRecord* ifv = AddItem(1002, 100, 300);
  ASSERT_NE(ifv, nullptr);
  ShownAt(ifv);
  const PackedPoint far = inView(700, 300);
  ifv->orders[1] = OrderEntry{far.v, far.h, 0, std::uint8_t(ORDER_MOVE), 0};
  ifv->orderCount = 1;
  // A unit clicked in the combat phase shows its line until the next click or key.
  UnitRecord* tank = AddItem(1001, 300, 400);
  ASSERT_NE(tank, nullptr);
  const pf::Point tankAt = ShownAt(tank);
  // Two fire missions on one point: their markers spread out for the player's click.
  std::vector<ArtilleryRecord*> offMap;
  for (ArtilleryRecord* r = g_forces[FORCE_BLUE].artillery; r != nullptr; r = r->next) {
    if (r->unit == nullptr) offMap.push_back(r);
  }
  ASSERT_GE(offMap.size(), 2u);
  const PackedPoint target = inView(400, 250);
  StartArtilleryMission(offMap[0], ARTY_HE, target, 0);
  StartArtilleryMission(offMap[1], ARTY_HE,
                        PackedPoint{std::int16_t(target.v + 2), std::int16_t(target.h + 3)}, 0);
  g_plotFireSupport = 1;
  // A sound sent by another player, long enough to be waited in.
  std::filesystem::create_directories(root_ / "zSounds");
  WriteSilentWave(root_ / "zSounds" / "Long.wav", 20 * 8000);

  const std::vector<HeldWait> waits = {
      {"the orders window's route demo",
       [ifv] {
         EXPECT_EQ(RunRouteDemo(ifv), ifv);
         g_ordersWindowUnit = nullptr;
       },
       clickAt(500, 600)},
      {"a unit's line in the combat phase",
       [tankAt] {
         g_combatRunning = 1;
         g_ordersPhaseRunning = 0;
         g_orderingForce = NO_FORCE;
         g_event.what = EVENT_MOUSE_DOWN;
         g_event.where = PackedPoint{std::int16_t(tankAt.y), std::int16_t(tankAt.x)};
         g_event.modifiers = 0;
         MapContentClick();
         g_combatRunning = 0;
         g_ordersPhaseRunning = 1;
         g_orderingForce = FORCE_BLUE;
       },
       clickAt(500, 600)},
      {"the About window", [] { ShowAboutWindow(); }, key(pf::kVkReturn)},
      {"the support markers spread out",
       [target] {
         int kind = 0;
         ArtilleryRecord* art = nullptr;
         AirSortieRecord* air = nullptr;
         EXPECT_EQ(PickSupportMarker(target, &kind, &art, &air), 0)
             << "a menu item chosen was taken for a click on a marker";
       },
       clickAt(700, 550)},
      {"a sound another player sent", [] { EXPECT_EQ(PlayNetworkSound("Long.wav"), 0); },
       key(pf::kVkSpace)},
  };
  for (const HeldWait& w : waits) CheckWaitUnder(w);
  g_plotFireSupport = 0;
}

// The umpire's pause reaches a player's seat while a window that gives orders is open: the
// window ends at once, taking none of the keys and clicks that come after it, and the paused
// notice stays on the message lines once it has gone. After the resume the windows open again.
TEST_F(MenusUnderWindows, APauseEndsEveryOpenWindowThatGivesOrders) {
  UnitRecord* tank = FirstUnit(FORCE_BLUE, 1001);
  ASSERT_NE(tank, nullptr);
  UnitRecord* package = AddItem(PACKAGE_TYPE_ID);
  UnitRecord* bomb = AddItem(1455);
  ASSERT_TRUE(package != nullptr && bomb != nullptr);
  bomb->classFlags = CLASS_ITEM;
  int metres = 0, useMaximum = 0;
  const std::vector<HeldWindow> windows = {
      {"Unit orders", [tank] { RunUnitOrdersWindow(tank); }},
      {"SOP", [tank] { SopDialog(tank); }},
      {"Rules of Engagement", [tank] { RulesOfEngagementDialog(tank); }},
      {"Target Priorities", [tank] { TargetPrioritiesDialog(tank, 57); }},
      {"Engagement range", [&] { EngagementRangeDialog(FORCE_BLUE, tank, &metres, &useMaximum); }},
      {"Resupply", [tank] { ResupplyWindow(tank); }},
      {"Artillery Support", [] { RunArtillerySupportWindow(1); }},
      {"Air Support", [] { RunAirSupportWindow(1); }},
      {"Logistics Package", [package] { LogisticsPackageWindow(package, 1); }},
      {"Explosive item", [bomb] { ExplosiveItemWindow(bomb, 1); }},
      {"the umpire's Add Unit", [] { AddUnitWindow(1, FORCE_BLUE, 0, 0, nullptr, nullptr); }},
      {"the umpire's Change Units", [] { ChangeUnitsWindow(FORCE_BLUE, 0); }},
      {"the umpire's Engineering", [] { EngineeringWindow(); }},
      {"the umpire's smoke tools", [] { SmokeToolsWindow(); }},
      {"the umpire's Off Map Artillery", [] { RunOffMapArtilleryWindow(FORCE_BLUE); }},
      {"the umpire's Air Support", [] { RunAirSupportAdminWindow(FORCE_BLUE); }},
      {"the umpire's rules of engagement", [] { RoeMatrixWindow(); }},
  };
  const auto message = [](std::uint8_t type) {
    const std::uint8_t bytes[2] = {type, 0};
    g_currentEndpoint = nullptr;
    NetReceiveMessage(bytes, 2);
  };
  g_gameMode = MODE_NETWORK | MODE_TEAMS_NETWORK;
  g_isClient = 1;
  g_remoteCombatRunning = 0;  // this seat's orders phase runs
  g_ownPin = tank->pin;
  const std::string notice = LoadTextString(8565);
  const int orders = tank->orderCount;
  for (const HeldWindow& w : windows) {
    SCOPED_TRACE(w.name);
    script().ClearScript();
    bool shown = false;
    script().Call([this, &shown, &message, tank] {
      shown = FrontDialog() != nullptr;
      message(NET_MSG_PAUSE);
      // What the player does next: a click on the map, a waypoint for an open orders window,
      // and the keys that would end a window.
      const pf::Point p = pf::ClientToScreen(
          g_mainWindow->window, {tank->position.h + 80 - g_viewRect.left,
                                 tank->position.v - g_viewRect.top});
      script().Click(p.x, p.y);
      script().PressKey(pf::kVkReturn);
      script().PressKey(pf::kVkEscape);
    });
    w.open();
    EXPECT_TRUE(shown) << "the window showed";
    // Both keys still wait, untaken: in the script, or queued once a held button's release was
    // waited for.
    int keys = 0;
    if (script().ScriptExhausted()) {
      EventRecord e{};
      while (GetNextEvent(0xffff, &e, 0, nullptr) != EVENT_NONE) keys += e.what == EVENT_KEY_DOWN;
    }
    EXPECT_TRUE(!script().ScriptExhausted() || keys == 2)
        << "the window took the player's keys after the pause; shown:" << ShownWindows();
    EXPECT_EQ(tank->orderCount, orders) << "the click after the pause gave no waypoint";
    EXPECT_EQ(FrontDialog(), nullptr) << "shown:" << ShownWindows();
    EXPECT_EQ(std::string(g_messageLine1), notice) << "the paused notice";
    script().ClearScript();
    message(NET_MSG_RESUME);
    EXPECT_NE(std::string(g_messageLine1), notice);
  }
  // Resumed, a window takes the player's input again.
  tank->orderCount = 0;
  const pf::Point at = pf::ClientToScreen(
      g_mainWindow->window, {tank->position.h + 80 - g_viewRect.left,
                             tank->position.v - g_viewRect.top});
  script().Call([this, at] {
    script().Click(at.x, at.y);
    script().Wait(400);
    script().TypeText("w");  // the window's key that closes it
  });
  RunUnitOrdersWindow(tank);
  EXPECT_GT(tank->orderCount, 0) << "the click gave a waypoint";
  script().ClearScript();
  g_isClient = 0;
  g_ownPin = 0;
  g_gameMode = MODE_SOLITAIRE;
}

}  // namespace

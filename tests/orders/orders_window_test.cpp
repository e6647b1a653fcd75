// The unit orders window driven by scripted input over a headless map: waypoints by clicks,
// Shift and the full queue, double clicks, keys (Control ones go to the menus), the built
// window's state pictures and engineering buttons, a line charge out of reach, icons refused by
// the landing test, the range control, the route demo, route time labels and the Name Unit
// dialog; and the showcase.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "combat/movement.h"
#include "combat/terrain_sketch.h"
#include "gamedata/order_queue.h"
#include "gamedata/preferences.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/unit_types.h"
#include "network/net_message_types.h"
#include "network/net_state.h"
#include "network/transport.h"
#include "gamedata/map_scale.h"
#include "orders/copy_orders.h"
#include "orders/ui/order_path_drawing.h"
#include "orders/ui/orders_window_cells.h"
#include "orders/ui/orders_phase.h"
#include "orders/ui/orders_windows.h"
#include "orders/ui/unit_action_menu.h"
#include "orders/ui/unit_orders_window.h"
#include "orders/unit_orders.h"
#include "platform/ui/desktop.h"
#include "platform/ui/keys.h"
#include "platform/ui/sound.h"
#include "shell/arrow_sprites.h"
#include "shell/map_fixture.h"
#include "shell/map_window.h"
#include "shell/message_lines.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/sprite_sheet.h"

namespace {

// The window's top left on the screen: below the map window.
constexpr int kWinLeft = 10, kWinTop = 340;

class OrdersWindow : public MapFixture {
 protected:
  void SetUp() override {
    MapFixture::SetUp();
    auto device = std::make_unique<pf::RecordingAudioDevice>();
    audio_ = device.get();
    pf::SetAudioDevice(std::move(device));
    ASSERT_TRUE(LoadSpriteSheet());
    InitArrowSpriteRects();
    g_gameMode = MODE_SOLITAIRE;
    g_ordersPhaseRunning = 1;
    g_pendingOrdersUnit = nullptr;
    g_symbolInfoMode = 2;
    g_prefs.dialogWindowPos = {std::int16_t(kWinTop), std::int16_t(kWinLeft)};
    sketch::DrawTerrain(std::vector<std::string>(60, std::string(80, '.')));
    g_mapInnerRect = {10, 10, 590, 790};
    script().SetIdlePollLimit(100000);
    script().Wait(1000);
  }
  void TearDown() override {
    script().ClearScript();
    DisposeTerrainGrid();
    pf::SetAudioDevice(nullptr);
    g_ordersPhaseRunning = 0;
    MapFixture::TearDown();
  }

  pf::HeadlessBackend& script() { return pf::Headless(); }

  // A click on the map point, then a pause that keeps the next click from making a double one.
  void ClickMap(int h, int v, bool shift = false) {
    const pf::Point s =
        pf::ClientToScreen(g_mainWindow->window, {h - g_viewRect.left, v - g_viewRect.top});
    if (shift) script().KeyDown(pf::kVkShift);
    script().Click(s.x, s.y);
    if (shift) script().KeyUp(pf::kVkShift);
    script().Wait(400);
  }
  // A click on the orders window at its client point.
  void ClickWindow(int x, int y) {
    script().Click(kWinLeft + 1 + x, kWinTop + 1 + y);
    script().Wait(400);
  }
  void Close() { ClickWindow(10, 9); }
  void Key(char c) { script().TypeText(std::string(1, c)); }

  int Sounds(const std::string& id) const {
    int n = 0;
    for (const auto& e : audio_->Played()) n += e.name.find(id) != std::string::npos;
    return n;
  }
  static std::vector<int> Kinds(const UnitRecord* u) {
    std::vector<int> k;
    for (int i = 1; i <= u->orderCount; ++i) k.push_back(u->orders[i].kind);
    return k;
  }
  static void Queue(UnitRecord* u, int kind, int v = 0, int h = 0) {
    u->orderCount++;
    u->orders[u->orderCount] = OrderEntry{int16_t(v), int16_t(h), 0, uint8_t(kind), 0};
  }
  // A placed unit of the real unit table.
  UnitRecord* Unit(int typeId, int h, int v, int elements = 1) {
    UnitRecord* u = Place(FORCE_BLUE, typeId, elements, h, v);
    u->flags2 |= FLAGS2_VISIBLE;
    ComputeUnitSymbolRect(u, u->position);
    ChooseUnitSymbolImage(u);
    return u;
  }

  // The texts of the alert in front of the orders window, run together.
  static std::string ShownAlertText() {
    std::string text;
    for (pf::Window w : pf::TopLevelWindows()) {
      if (!pf::IsWindowVisible(w) || pf::GetWindowClassName(w) != kMockDialogClass) continue;
      auto* port = reinterpret_cast<PortRecord*>(pf::GetWindowWord(w));
      if (port == nullptr || port == g_ordersWindow) continue;
      for (DialogItem* item = port->firstItem; item != nullptr; item = item->next)
        text += item->text;
    }
    return text;
  }
  // The button as the orders window shows it: its text in quotes, with "(not drawn)" after it
  // when the window has not painted its face; empty while it is hidden.
  static std::string ShownButton(int id) {
    PortRecord* d = g_ordersWindow;
    if (d == nullptr) return "(no window)";
    pf::UpdateWindow(d->window);
    const DialogItem* b = FindDialogItem(d, id);
    if (b == nullptr || !b->visible) return "";
    return std::string("\"") + b->text + "\"" + (FaceDrawn(d, b) ? "" : " (not drawn)");
  }
  // The button's grey face shows down its left side where the window is drawn.
  static bool FaceDrawn(PortRecord* d, const DialogItem* b) {
    for (int y = b->rect.top + 3; y < b->rect.bottom - 4; ++y)
      if ((pf::GetPixelAt(*d->dc, b->rect.left + 4, y) & 0xFFFFFF) == (g_grayC0 & 0xFFFFFF))
        return true;
    return false;
  }

  pf::RecordingAudioDevice* audio_ = nullptr;
};

TEST_F(OrdersWindow, ClicksOnTheMapBecomeWaypointsAndShiftDrivesInReverse) {
  UnitRecord* tank = Unit(1001, 100, 100);
  ClickMap(200, 100);
  ClickMap(200, 200, true);
  ClickMap(250, 200);
  Close();
  RunUnitOrdersWindow(tank);
  EXPECT_EQ(Kinds(tank), (std::vector<int>{ORDER_POSTURE_MOVING, ORDER_MOVE, ORDER_MOVE_REVERSE,
                                           ORDER_MOVE}));
  EXPECT_TRUE(PointsEqual(LastWaypoint(tank), PackedPoint{200, 250}));
  EXPECT_NE(tank->flags1 & FLAGS1_CHECKED, 0) << "closing marks the unit ordered";
  EXPECT_EQ(g_ordersWindow, nullptr);
  EXPECT_EQ(g_ordersWindowUnit, nullptr);
}

TEST_F(OrdersWindow, AFullQueueTakesNothingAndRefusesUnlessTheClickIsOnAnOwnUnit) {
  UnitRecord* tank = Unit(1001, 100, 100);
  Unit(1001, 300, 100);
  for (int i = 0; i < MAX_ORDERS; ++i) Queue(tank, ORDER_PAUSE);
  ClickMap(200, 150);
  ClickMap(300, 100);  // on the own unit: silent
  Close();
  RunUnitOrdersWindow(tank);
  EXPECT_EQ(tank->orderCount, MAX_ORDERS);
  EXPECT_EQ(Sounds("13071"), 1);
}

TEST_F(OrdersWindow, UnitsThatCannotMoveAreToldWhy) {
  UnitRecord* wreck = Unit(1001, 100, 100);
  wreck->flags2 |= FLAGS2_IMMOBILIZED;
  ClickMap(200, 100);
  script().PressKey(pf::kVkReturn);  // the alert
  Close();
  RunUnitOrdersWindow(wreck);
  EXPECT_EQ(wreck->orderCount, 0);
  EXPECT_GE(Sounds("13071"), 1);
}

TEST_F(OrdersWindow, KeysDeleteClearAndClose) {
  UnitRecord* tank = Unit(1001, 100, 100);
  ClickMap(200, 100);
  ClickMap(200, 200);
  Key('-');
  script().Wait(300);
  Key('w');
  RunUnitOrdersWindow(tank);
  EXPECT_EQ(Kinds(tank), (std::vector<int>{ORDER_POSTURE_MOVING, ORDER_MOVE}));
  g_gameClock = 77;
  tank->nextActionTime = 5;
  Key('X');
  script().Wait(300);
  Key('W');
  RunUnitOrdersWindow(tank);
  EXPECT_EQ(tank->orderCount, 0);
  EXPECT_EQ(tank->nextActionTime, 77.0) << "an emptied queue is due now";
}

TEST_F(OrdersWindow, KeysWithControlAreMenuShortcutsNotTheWindowsLetters) {
  UnitRecord* tank = Unit(1001, 100, 100, 3);
  ClickMap(200, 100);
  // Ctrl+S, Ctrl+J and Ctrl+X would split, join and clear as plain letters.
  for (const int letter : {'S', 'J', 'X'}) {
    script().PressKey(letter, {pf::kVkControl});
    script().Wait(300);
  }
  Key('w');
  RunUnitOrdersWindow(tank);
  EXPECT_EQ(tank->elements, 3);
  EXPECT_EQ(CountUnits(FORCE_BLUE), 1);
  EXPECT_EQ(Kinds(tank), (std::vector<int>{ORDER_POSTURE_MOVING, ORDER_MOVE}));
}

// The window opens showing its unit's own fire control and only the engineering work it can do.
TEST_F(OrdersWindow, TheBuiltWindowShowsTheUnitsStatesAndEngineeringButtons) {
  UnitRecord* layer = Unit(1363, 100, 100);  // bridge-layer with its bridge on board
  layer->itemValue = 1;
  layer->roeMask = std::uint16_t(g_forces[FORCE_BLUE].defaultRoeMask ^ 0x0001);
  UnitRecord* enemy = Place(FORCE_RED, 1001, 1, 300, 100);
  layer->priorityTarget = enemy;
  layer->flags2 |= FLAGS2_PRIORITY_TARGET;
  int roe = -1, priority = -1, deploy = -1, recover = -1;
  script().Call([&] {
    ASSERT_NE(g_ordersWindow, nullptr);
    roe = FindDialogItem(g_ordersWindow, ORDERS_ITEM_ROE)->slots[0].left;
    priority = FindDialogItem(g_ordersWindow, ORDERS_ITEM_PRIORITY_UNIT)->slots[0].left;
    deploy = FindDialogItem(g_ordersWindow, ORDERS_ITEM_DEPLOY_BRIDGE)->visible;
    recover = FindDialogItem(g_ordersWindow, ORDERS_ITEM_RECOVER_BRIDGE)->visible;
  });
  Key('w');
  RunUnitOrdersWindow(layer);
  EXPECT_EQ(roe, orders_cells::kStateFlaggedLeft) << "the unit's own rules of engagement";
  EXPECT_EQ(priority, orders_cells::kStateFlaggedLeft) << "a High priority unit";
  EXPECT_EQ(deploy, 1);
  EXPECT_EQ(recover, 0) << "Recover Bridge over Deploy Bridge";
}

// The window's buttons lie side by side, whatever the unit and the language (French widens
// some): no two shown buttons or controls overlap, so a click opens what it lands on, and the
// window holds them all. A unit may have more than one thing for the foot of the window: a
// mortar squad fires indirectly and breaches, a vehicle with an installed item breaches and may
// tow a line charge.
TEST_F(OrdersWindow, NoTwoShownButtonsOverlapForAnyUnitInEitherLanguage) {
  constexpr int kTrailer = 1153;  // a line-charge trailer
  auto overlap = [](const ShortRect& a, const ShortRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  };
  auto clickable = [](const DialogItem* i) {
    return i->visible &&
           (i->kind == ITEM_PUSH_BUTTON || i->kind == ITEM_FLAT_BUTTON || i->kind == ITEM_SWATCH);
  };
  auto where = [](const DialogItem* i) {
    return "\"" + std::string(i->text) + "\" (" + std::to_string(i->rect.left) + ".." +
           std::to_string(i->rect.right) + ", " + std::to_string(i->rect.top) + ".." +
           std::to_string(i->rect.bottom) + ")";
  };
  int towing = 0, stacked = 0;
  for (int language : {1, 2}) {
    g_language = language;
    // Every unit type, with and without an installed item and a towed line charge, one of each
    // set of shown items (the layout depends on nothing else).
    std::set<std::vector<bool>> laidOut;
    for (int t = 1; t <= g_unitTypeCount; ++t) {
      for (int variant = 0; variant < 4; ++variant) {
        const int typeId = 1000 + t;
        UnitRecord* u = Place(FORCE_BLUE, typeId, 3, 100, 100);
        ASSERT_NE(u, nullptr) << typeId;
        const bool item = (variant & 1) != 0, tows = (variant & 2) != 0;
        if (tows && !OrdersItemShown(u, ORDERS_ITEM_TOW, 0)) continue;
        if (item) u->flags3 = std::uint16_t(u->flags3 | (1 << 2));
        if (tows) {
          UnitRecord* trailer = Place(FORCE_BLUE, kTrailer, 1, 0, 0, UNIT_OFF_MAP);
          trailer->tower = u;
          trailer->carryState = CARRY_TOWED;
          u->carryState = CARRY_TOWING;
        }
        std::vector<bool> shown;
        for (int id = 1; id <= 400; ++id) shown.push_back(OrdersItemShown(u, id, 0) != 0);
        shown.push_back(u->artilleryRecord != nullptr);
        if (!laidOut.insert(shown).second) continue;
        const std::string what = "language " + std::to_string(language) + ", type " +
                                 std::to_string(typeId) + (item ? ", installed item" : "") +
                                 (tows ? ", towing a line charge" : "") + ": ";
        PortRecord* d = BuildUnitOrdersWindow(u);
        ASSERT_NE(d, nullptr) << typeId;
        const DialogItem* tow = FindDialogItem(d, ORDERS_ITEM_TOW);
        if (tow != nullptr && tow->visible) ++towing;
        const DialogItem* row = FindDialogItem(d, ORDERS_ITEM_ARTILLERY_ROW);
        int foot = 0;
        for (const DialogItem* a = d->firstItem; a != nullptr; a = a->next) {
          if (!clickable(a)) continue;
          EXPECT_LE(a->rect.bottom, d->portRect.bottom) << what << where(a) << " below the window";
          // The foot's buttons, at the left under Fire Control, lie above the artillery row.
          if (a->rect.left == 8 && a->rect.top >= 164) {
            ++foot;
            EXPECT_LE(a->rect.bottom, row->rect.top)
                << what << where(a) << " over the artillery row";
          }
          for (const DialogItem* b = a->next; b != nullptr; b = b->next) {
            if (!clickable(b) || !overlap(a->rect, b->rect)) continue;
            ADD_FAILURE() << what << where(a) << " over " << where(b);
          }
        }
        stacked += foot > 1;
        if (u->artilleryRecord != nullptr) {
          EXPECT_LE(row->rect.bottom, d->portRect.bottom) << what << "the artillery row";
        }
        DisposeProgramWindow(d);
      }
    }
  }
  g_language = 1;
  EXPECT_GT(towing, 0) << "some unit shows Tow";
  EXPECT_GT(stacked, 0) << "some unit has more than one button at the foot";
}

// Tow hooks a line-charge trailer with the window open: Launch Line Charge shows at once, drawn,
// in a row of its own when the unit has another button for the foot (a truck with an installed
// item breaches too), and the window grows to hold it; Release takes it away and the window
// shrinks back. Each time the foot is as a window opened then would lay it out.
TEST_F(OrdersWindow, TowAndReleaseOfALineChargeTrailerShowAndHideLaunchLineCharge) {
  constexpr int kTruck = 1011, kTrailer = 1153;
  constexpr int kFootTop = 168, kRowPitch = 20;
  // The shown foot buttons, top to bottom, with how much taller the window is than the height it
  // opened with, and whether the face of each shows where the window is drawn.
  int openedHeight = 0;
  auto foot = [&openedHeight] {
    PortRecord* d = g_ordersWindow;
    pf::UpdateWindow(d->window);
    const int height = d->portRect.bottom - d->portRect.top;
    if (openedHeight == 0) openedHeight = height;
    std::string out = "+" + std::to_string(height - openedHeight) + ":";
    for (int id : {ORDERS_ITEM_LINE_CHARGE, ORDERS_ITEM_BREACH}) {
      const DialogItem* b = FindDialogItem(d, id);
      if (b == nullptr || !b->visible) continue;
      out += std::string(" \"") + b->text + "\" at " + std::to_string(b->rect.top) +
             (FaceDrawn(d, b) ? "" : " (not drawn)") +
             (b->rect.bottom <= d->portRect.bottom ? "" : " (below the window)");
    }
    return out;
  };
  auto clickItem = [this](int id) {
    const DialogItem* b = FindDialogItem(g_ordersWindow, id);
    ASSERT_NE(b, nullptr);
    ClickWindow((b->rect.left + b->rect.right) / 2, (b->rect.top + b->rect.bottom) / 2);
  };
  const std::string launch = "\"Launch Line Charge\" at ", breach = "\"Breach Obstacle\" at ";
  const std::string row0 = std::to_string(kFootTop), row1 = std::to_string(kFootTop + kRowPitch);
  struct Case {
    const char* what;
    bool breaches;
    std::string opened, towing, released;
  } cases[] = {
      {"a truck", false, "+0:", "+0: " + launch + row0, "+0:"},
      {"a truck that breaches too", true, "+0: " + breach + row0,
       "+" + std::to_string(kRowPitch) + ": " + launch + row0 + " " + breach + row1,
       "+0: " + breach + row0},
  };
  int h = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UnitRecord* truck = Unit(kTruck, h, 100);
    if (c.breaches) truck->flags3 = std::uint16_t(truck->flags3 | (1 << 2));  // an installed item
    UnitRecord* trailer = Unit(kTrailer, h + 12, 100);
    h += 100;
    std::string opened, towing, released;
    openedHeight = 0;
    script().Call([&] {
      opened = foot();
      clickItem(ORDERS_ITEM_TOW);
      ClickMap(trailer->position.h, trailer->position.v);
      ClickMap(truck->position.h, truck->position.v + 60);  // empty map: no more to tow
      script().Call([&] {
        towing = foot();
        if (c.breaches) {
          std::string error;
          EXPECT_TRUE(script().Screenshot(
              std::string(KORVAN_ARTIFACTS_DIR) + "/orders-window-towing-line-charge.png", &error))
              << error;
        }
        clickItem(ORDERS_ITEM_RELEASE);
        script().Call([&] {
          released = foot();
          Close();
        });
      });
    });
    RunUnitOrdersWindow(truck);
    script().ClearScript();
    EXPECT_EQ(trailer->tower, nullptr) << "released";
    EXPECT_EQ(opened, c.opened);
    EXPECT_EQ(towing, c.towing) << "after Tow";
    EXPECT_EQ(released, c.released) << "after Release";
  }
}

TEST_F(OrdersWindow, OpeningTheWindowKeepsATypedEngagementRange) {
  UnitRecord* tank = Unit(1001, 100, 100);
  tank->maxEngagementRange = tank->weaponEngagementRange = MetersToSquaredUnits(4000);
  tank->engagementRange = MetersToSquaredUnits(1414);
  const double typed = tank->engagementRange;
  for (int i = 0; i < 4; ++i) {
    Key('w');
    RunUnitOrdersWindow(tank);
  }
  EXPECT_EQ(tank->engagementRange, typed);
}

// Launch Line Charge on a click that holds an out-of-reach minefield and, beside it, an obstacle
// in reach: the obstacle is taken, and the player is told to move the unit adjacent. The one
// charge is queued, so the button goes with the alert, and a second press where it stood queues
// nothing more.
TEST_F(OrdersWindow, ALineChargeBesideAnOutOfReachMinefieldTellsToMoveAdjacent) {
  const std::int32_t range150 = g_sqRange150;
  g_sqRange150 = 15 * 15;
  UnitRecord* breacher = Unit(1364, 100, 100);  // carries a line charge
  auto* minefield = new MinefieldRecord{};
  minefield->location = PackedPoint{100, 120};  // 200 m away
  minefield->markerRect = ShortRect{90, 105, 111, 131};
  minefield->kind = 2;
  g_minefields = minefield;
  auto* wire = new ObstacleRecord{};
  wire->location = PackedPoint{100, 110};  // 100 m away
  wire->rect = ShortRect{95, 105, 106, 116};
  wire->typeBits = 4;
  g_obstacles = wire;
  std::string alert;
  std::string before = "-", after = "-", prompt = "-";
  int pressX = 0, pressY = 0;
  script().Call([&] {
    before = ShownButton(ORDERS_ITEM_LINE_CHARGE);
    const DialogItem* button = FindDialogItem(g_ordersWindow, ORDERS_ITEM_LINE_CHARGE);
    ASSERT_NE(button, nullptr);
    pressX = (button->rect.left + button->rect.right) / 2;
    pressY = (button->rect.top + button->rect.bottom) / 2;
    ClickWindow(pressX, pressY);
    ClickMap(110, 100);
    script().Call([&] {
      alert = ShownAlertText();
      script().PressKey(pf::kVkReturn);
      script().Wait(400);
      script().Call([&] {
        after = ShownButton(ORDERS_ITEM_LINE_CHARGE);
        // The press again, where the button stood: no pick may start. Were one to start, the
        // click on the obstacle would queue a second charge for the one the unit carries.
        ClickWindow(pressX, pressY);
        script().Call([&] {
          prompt = g_messageLine1;
          if (prompt.find("Click on map") != std::string::npos) {
            ClickMap(110, 100);
            script().PressKey(pf::kVkReturn);  // the alert again
            script().Wait(400);
          }
          Key('w');
        });
      });
    });
  });
  RunUnitOrdersWindow(breacher);
  g_minefields = nullptr;
  g_obstacles = nullptr;
  delete minefield;
  delete wire;
  g_sqRange150 = range150;
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_EQ(Kinds(breacher), (std::vector<int>{ORDER_LINE_CHARGE}));
  EXPECT_NE(alert.find("move the unit adjacent to the minefield or obstacle"), std::string::npos)
      << alert;
  EXPECT_EQ(Sounds("13616"), 0) << "no success sound";
  EXPECT_EQ(before, "\"Launch Line Charge\"");
  EXPECT_EQ(after, "") << "the charge is queued: the button goes";
  EXPECT_EQ(prompt.find("Click on map"), std::string::npos) << prompt;
}

// The engineering buttons follow the window's unit's queue whatever changed it: a button whose
// work a pasted order brings goes, and one whose entry leaves the queue comes back, drawn.
TEST_F(OrdersWindow, TheEngineeringButtonsFollowTheQueueWhateverChangedIt) {
  enum class Path { kGetOrders, kPasteOrders, kDeleteLast, kClearAll };
  struct Case {
    const char* what;
    int typeId;
    std::uint16_t classFlags;
    std::vector<int> queued;  // the unit's queue when its window opens
    std::vector<int> source;  // the queue of the unit the orders are taken from
    Path path;
    int button;
    const char *opened, *after;
  } cases[] = {
      {"Get Orders brings a line charge", 1364, 0, {}, {ORDER_LINE_CHARGE}, Path::kGetOrders,
       ORDERS_ITEM_LINE_CHARGE, "\"Launch Line Charge\"", ""},
      {"Get Orders replaces a queued line charge", 1364, 0, {ORDER_LINE_CHARGE}, {ORDER_PAUSE},
       Path::kGetOrders, ORDERS_ITEM_LINE_CHARGE, "", "\"Launch Line Charge\""},
      {"Paste Orders brings a line charge", 1364, 0, {}, {ORDER_LINE_CHARGE}, Path::kPasteOrders,
       ORDERS_ITEM_LINE_CHARGE, "\"Launch Line Charge\"", ""},
      {"Get Orders brings a breach", 1001, CLASS_INFANTRY, {}, {ORDER_BREACH_OBSTACLE},
       Path::kGetOrders, ORDERS_ITEM_BREACH, "\"Breach Obstacle\"", ""},
      {"Paste Orders replaces a queued breach", 1001, CLASS_INFANTRY, {ORDER_BREACH_OBSTACLE},
       {ORDER_PAUSE}, Path::kPasteOrders, ORDERS_ITEM_BREACH, "", "\"Breach Obstacle\""},
      {"delete last takes a line charge back", 1364, 0, {ORDER_PAUSE, ORDER_LINE_CHARGE}, {},
       Path::kDeleteLast, ORDERS_ITEM_LINE_CHARGE, "", "\"Launch Line Charge\""},
      {"clear all takes a breach back", 1001, CLASS_INFANTRY, {ORDER_BREACH_OBSTACLE}, {},
       Path::kClearAll, ORDERS_ITEM_BREACH, "", "\"Breach Obstacle\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UnitRecord* unit = Unit(c.typeId, 100, 100);
    UnitRecord* source = Unit(c.typeId, 300, 200);
    for (UnitRecord* u : {unit, source}) u->classFlags = std::uint16_t(u->classFlags | c.classFlags);
    for (int kind : c.queued) Queue(unit, kind);
    for (int kind : c.source) Queue(source, kind);
    CopyOrdersFromUnit(source);
    std::string opened = "-", after = "-";
    script().Call([&] {
      opened = ShownButton(c.button);
      switch (c.path) {
        case Path::kGetOrders: {
          const DialogItem* get = FindDialogItem(g_ordersWindow, ORDERS_ITEM_GET_ORDERS);
          ASSERT_NE(get, nullptr);
          ClickWindow((get->rect.left + get->rect.right) / 2, (get->rect.top + get->rect.bottom) / 2);
          ClickMap(source->position.h, source->position.v);
          break;
        }
        case Path::kPasteOrders:
          HandleOrdersMenu(20);  // Orders > Paste Orders (Ctrl+V) over the open window
          break;
        case Path::kDeleteLast:
          Key('-');
          script().Wait(300);
          break;
        case Path::kClearAll:
          Key('x');
          script().Wait(300);
          break;
      }
      script().Call([&] {
        after = ShownButton(c.button);
        Key('w');
      });
    });
    RunUnitOrdersWindow(unit);
    EXPECT_TRUE(script().ScriptExhausted());
    EXPECT_EQ(opened, c.opened) << "when the window opened";
    EXPECT_EQ(after, c.after) << "with the queue " << ::testing::PrintToString(Kinds(unit));
    for (UnitRecord* u : {unit, source}) u->state = UNIT_OFF_MAP;
  }
}

// An engineering button's prompt and the cancel line stay on the status lines while the map
// waits for the player's click, and go when the pick ends.
TEST_F(OrdersWindow, AnEngineeringPickKeepsItsPromptUntilTheClick) {
  struct Case {
    const char* what;
    int button;
    std::uint16_t classFlags, classFlags2;
    const char* prompt;
  } cases[] = {
      {"Breach Obstacle", ORDERS_ITEM_BREACH, CLASS_INFANTRY, 0,
       "Click on map to select obstacle to breach."},
      {"Disarm Bomb", ORDERS_ITEM_DISARM, 0, CLASS2_DISARMS_BOMBS, "Click on bomb to disarm."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UnitRecord* unit = Unit(1001, 100, 100);
    unit->classFlags = std::uint16_t(unit->classFlags | c.classFlags);
    unit->classFlags2 = std::uint16_t(unit->classFlags2 | c.classFlags2);
    std::string line1 = "-", line2 = "-";
    script().Call([this, &c, &line1, &line2] {
      const DialogItem* button = FindDialogItem(g_ordersWindow, c.button);
      ASSERT_NE(button, nullptr);
      ClickWindow((button->rect.left + button->rect.right) / 2,
                  (button->rect.top + button->rect.bottom) / 2);
      const pf::Point over =
          pf::ClientToScreen(g_mainWindow->window, {300 - g_viewRect.left, 200 - g_viewRect.top});
      script().MoveMouse(over.x, over.y);
      script().Wait(50);
      script().Call([&line1, &line2] {
        line1 = g_messageLine1;
        line2 = g_messageLine2;
      });
      script().PressKey(pf::kVkEscape);  // no pick
      script().Wait(400);
      Key('w');
    });
    RunUnitOrdersWindow(unit);
    EXPECT_TRUE(script().ScriptExhausted());
    EXPECT_EQ(line1, c.prompt);
    EXPECT_EQ(line2, "Touch a key or right click to cancel.");
    EXPECT_STREQ(g_messageLine1, "") << "the pick's lines go with it";
    EXPECT_EQ(unit->orderCount, 0);
    unit->state = UNIT_OFF_MAP;
  }
}

TEST_F(OrdersWindow, ADoubleClickOnAnotherOwnUnitTakesBackWhatItsFirstClickAdded) {
  UnitRecord* tank = Unit(1001, 100, 100);
  UnitRecord* other = Unit(1001, 300, 150);
  UnitRecord* enemy = Place(FORCE_RED, 1001, 1, 300, 250);
  enemy->flags2 |= FLAGS2_VISIBLE;
  ComputeUnitSymbolRect(enemy, enemy->position);
  // A fast second click not on an own unit does nothing.
  const pf::Point e = pf::ClientToScreen(g_mainWindow->window, {300, 250});
  script().Click(e.x, e.y);
  script().Click(e.x, e.y);
  script().Wait(400);
  // The double click on the other unit: its first click added the posture entry and the move.
  const pf::Point s = pf::ClientToScreen(g_mainWindow->window, {300, 150});
  script().Click(s.x, s.y);
  script().Click(s.x, s.y);
  RunUnitOrdersWindow(tank);
  EXPECT_EQ(Kinds(tank), (std::vector<int>{ORDER_POSTURE_MOVING, ORDER_MOVE}))
      << "the enemy clicks' waypoint stays, the other unit's goes";
  EXPECT_EQ(g_pendingOrdersUnit, other);

  // The player's own posture entry in front of a move the first click added stays.
  g_pendingOrdersUnit = nullptr;
  tank->orderCount = 0;
  Queue(tank, ORDER_POSTURE_MOVING);
  script().Wait(1000);
  script().Click(s.x, s.y);
  script().Click(s.x, s.y);
  RunUnitOrdersWindow(tank);
  EXPECT_EQ(Kinds(tank), (std::vector<int>{ORDER_POSTURE_MOVING}));
  EXPECT_EQ(g_pendingOrdersUnit, other);
}

TEST_F(OrdersWindow, AUnitOfAnotherForceOrPlayerGetsNoWindow) {
  UnitRecord* red = Place(FORCE_RED, 1001, 1, 100, 100);
  RunUnitOrdersWindow(red);
  EXPECT_EQ(red->flags1 & FLAGS1_CHECKED, 0);
  UnitRecord* tank = Unit(1001, 100, 100);
  g_gameMode = MODE_NETWORK;
  g_ownPin = 3;
  tank->pin = 4;
  RunUnitOrdersWindow(tank);
  EXPECT_EQ(tank->flags1 & FLAGS1_CHECKED, 0);
  g_gameMode = MODE_SOLITAIRE;
}

// The window does not open while other computers still run their combat phase (told why), for
// a paused network client, nor once the seat's orders are final: declared done in a network
// game, or sent or received in play by mail. A click meant for the window changes nothing.
TEST_F(OrdersWindow, OpeningIsRefusedWhileOrdersMayNotChange) {
  struct Case {
    const char* what;
    int16_t mode;
    std::function<void()> set;
    bool told;  // an alert says why
  } cases[] = {
      {"others still in combat", MODE_NETWORK, [] { g_remoteCombatRunning = 1; }, true},
      {"a paused client", MODE_NETWORK,
       [] {
         g_isClient = 1;
         g_gamePaused = 1;
       },
       false},
      {"orders declared done", MODE_NETWORK, [] { g_ownOrdersDone = 1; }, false},
      {"play-by-mail orders sent", MODE_PBM, [] { g_pbmOrdersSent = 1; }, false},
      {"play-by-mail orders received", MODE_PBM, [] { g_pbmOrdersReceived = 1; }, false},
      {"nothing in the way", MODE_NETWORK, [] {}, false},
  };
  UnitRecord* tank = Unit(1001, 100, 100);
  g_ownPin = tank->pin;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool opens = std::string(c.what) == "nothing in the way";
    g_gameMode = c.mode;
    g_remoteCombatRunning = 0;
    g_isClient = g_gamePaused = g_ownOrdersDone = 0;
    g_pbmOrdersSent = g_pbmOrdersReceived = 0;
    c.set();
    tank->orderCount = 0;
    tank->flags1 &= uint16_t(~FLAGS1_CHECKED);
    g_pendingOrdersUnit = tank;
    script().ClearScript();
    audio_->Clear();
    if (c.told) script().PressKey(pf::kVkReturn);  // the alert
    ClickMap(200, 100);                             // a waypoint, were the window open
    Close();
    RunUnitOrdersWindow(tank);
    EXPECT_EQ(g_ordersWindow, nullptr);
    if (opens) {
      EXPECT_EQ(Kinds(tank), (std::vector<int>{ORDER_POSTURE_MOVING, ORDER_MOVE}));
      continue;
    }
    EXPECT_EQ(tank->orderCount, 0);
    EXPECT_EQ(tank->flags1 & FLAGS1_CHECKED, 0);
    EXPECT_FALSE(script().ScriptExhausted()) << "the click went to a window";
    EXPECT_EQ(Sounds("13071"), c.told ? 1 : 0);
    if (c.told || std::string(c.what) == "a paused client") {
      EXPECT_EQ(g_pendingOrdersUnit, nullptr);
    }
  }
  script().ClearScript();
  g_gameMode = MODE_SOLITAIRE;
  g_remoteCombatRunning = 1;
  g_isClient = g_gamePaused = g_ownOrdersDone = 0;
  g_pbmOrdersSent = g_pbmOrdersReceived = 0;
}

TEST_F(OrdersWindow, DelayedOrderIconsAndTheLandingTest) {
  // Woods round (300, 300): no landing there.
  std::vector<std::string> rows(60, std::string(80, '.'));
  for (int r = 28; r < 33; ++r) rows[r].replace(28, 5, "WWWWW");
  sketch::DrawTerrain(rows);
  g_mapInnerRect = {10, 10, 590, 790};
  UnitRecord* heli = Unit(1016, 100, 100);
  heli->altitude = ALTITUDE_NOE;
  ClickMap(305, 295);
  ClickWindow(8 + 160 + 5, 35 + 5);  // land: refused over the woods
  script().PressKey(pf::kVkReturn);
  script().Wait(300);
  ClickWindow(8 + 5, 35 + 5);       // pause
  ClickWindow(28 + 5, 35 + 5);      // turn left
  ClickWindow(208 + 5, 35 + 5);     // climb
  Close();
  RunUnitOrdersWindow(heli);
  EXPECT_EQ(Kinds(heli), (std::vector<int>{ORDER_MOVE, ORDER_PAUSE, ORDER_TURN_LEFT, ORDER_CLIMB}));
}

// The altitude control shows the altitude the helicopter keeps when its landing is refused: one
// in the air comes down to nap of the earth (so that plain clicks from medium reach it), one on
// the ground stays landed; whatever the refusal's cause.
TEST_F(OrdersWindow, ARefusedLandingLeavesTheAltitudeTheControlShows) {
  // Woods, a town and water under the helicopter in turn; open ground elsewhere.
  std::vector<std::string> terrain(60, std::string(80, '.'));
  for (int r = 28; r < 33; ++r) {
    terrain[r].replace(28, 5, "WWWWW");
    terrain[r].replace(40, 5, "TTTTT");
    terrain[r].replace(52, 5, "~~~~~");
  }
  sketch::DrawTerrain(terrain);
  g_mapInnerRect = {10, 10, 590, 790};
  UnitTypeRecord& type = g_unitTypes[1016 - 1000];
  const UnitTypeRecord kept = type;
  type.lengthCm = 1800;  // too long for a town
  type.widthCm = 1500;
  struct Cause {
    const char* what;
    int h, v;
    bool ordersQueued;
  };
  const Cause woods{"woods below", 305, 305, false}, town{"a town below", 425, 305, false},
      water{"water below", 545, 305, false}, orders{"orders queued", 105, 105, true};
  struct Start {
    const char* what;
    std::uint8_t altitude;
    bool popup;  // Landed chosen from the control's pop-up, else a plain click
  };
  const Start medium{"medium, a plain click", ALTITUDE_MEDIUM, false},
      noe{"nap of the earth, the pop-up's Landed", ALTITUDE_NOE, true},
      landed{"landed, the pop-up's Landed", ALTITUDE_LANDED, true};
  // A helicopter never stands landed on woods, a town or water: there only queued orders refuse
  // a landed one.
  const struct Row {
    Start start;
    Cause cause;
    std::uint8_t kept;
  } rows[] = {{medium, woods, ALTITUDE_NOE}, {medium, town, ALTITUDE_NOE},
              {medium, water, ALTITUDE_NOE}, {medium, orders, ALTITUDE_NOE},
              {noe, woods, ALTITUDE_NOE},    {noe, town, ALTITUDE_NOE},
              {noe, water, ALTITUDE_NOE},    {noe, orders, ALTITUDE_NOE},
              {landed, orders, ALTITUDE_LANDED}};
  const char* const kTexts[3] = {"Landed", "Nap of the Earth", "Medium Altitude"};
  // The unit's line under the map names its altitude too.
  const char* const kLineTexts[3] = {"Landed", "NOE Altitude", "Med Altitude"};
  constexpr int kControlX = 384, kControlY = 45;
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.start.what) + ", " + row.cause.what);
    UnitRecord* heli = Unit(1016, row.cause.h, row.cause.v);
    heli->altitude = row.start.altitude;
    if (row.cause.ordersQueued) Queue(heli, ORDER_MOVE, 200, 200);
    const int refusals = Sounds("13071");
    int value = -1;
    std::string text, line;
    if (row.start.popup) script().KeyDown(pf::kVkControl);
    ClickWindow(kControlX, kControlY);
    if (row.start.popup) {
      script().KeyUp(pf::kVkControl);
      script().PressKey(pf::kVkDown);  // the pop-up's first entry, Landed
      script().PressKey(pf::kVkReturn);
      script().Wait(300);
    }
    script().PressKey(pf::kVkReturn);  // the refusal's alert
    script().Wait(300);
    script().Call([&] {
      value = GetItemValue(g_ordersWindow, ORDERS_ITEM_ALTITUDE, 0);
      char shown[256] = {};
      GetItemText(g_ordersWindow, ORDERS_ITEM_ALTITUDE, 0, shown);
      text = shown;
      line = g_messageLine1;
    });
    Close();
    RunUnitOrdersWindow(heli);
    EXPECT_EQ(Sounds("13071"), refusals + 1) << "the landing was not refused";
    EXPECT_EQ(heli->altitude, row.kept);
    EXPECT_EQ(value, heli->altitude) << "the control's value";
    EXPECT_EQ(text, kTexts[row.kept]);
    EXPECT_NE(line.find(kLineTexts[row.kept]), std::string::npos) << "the unit's line: " << line;
    script().ClearScript();
  }
  type = kept;
}

TEST_F(OrdersWindow, TheRangeControlStepsTypesAndZeroes) {
  UnitRecord* tank = Unit(1001, 100, 100);
  SetMapScale(10, 10);
  tank->weaponEngagementRange = 300.0 * 300.0;  // 3000 m
  tank->maxEngagementRange = 250.0 * 250.0;  // a reduced ceiling: 2500 m
  tank->engagementRange = 48.0 * 48.0;      // 480 m
  std::vector<std::string> seen;
  auto field = [&seen] {
    char text[256] = {};
    GetItemText(g_ordersWindow, ORDERS_ITEM_RANGE_FIELD, 0, text);
    seen.push_back(text);
  };
  using orders_cells::kTrackWidth;
  ClickWindow(20 + kTrackWidth - 3, 103);  // right arrow
  script().Call(field);
  ClickWindow(128, 104);  // the field: typed 412
  for (int i = 0; i < 5; ++i) script().PressKey(pf::kVkBack);
  script().TypeText("412");
  script().Call(field);
  ClickWindow(20 + kTrackWidth - 3, 103);
  script().Call(field);
  ClickWindow(20 + 3, 103);  // left arrow
  script().Call(field);
  ClickWindow(13, 106);  // "0"
  script().Call(field);
  ClickWindow(165, 106);  // the weapon range label: the unit's ceiling
  script().Call(field);
  Close();
  RunUnitOrdersWindow(tank);
  EXPECT_EQ(tank->engagementRange, 250.0 * 250.0);
  ClickWindow(13, 106);
  Close();
  RunUnitOrdersWindow(tank);
  EXPECT_EQ(seen, (std::vector<std::string>{"500", "412", "500", "450", "0", "2500"}));
  EXPECT_EQ(tank->engagementRange, 0);
}

TEST_F(OrdersWindow, TheDemoDrivesACopyAndStopsAtARoutePlansEnd) {
  script().ClearScript();
  UnitRecord* tank = Unit(1001, 100, 100);
  Queue(tank, ORDER_POSTURE_MOVING);
  Queue(tank, ORDER_MOVE, 100, 130);
  Queue(tank, ORDER_TURN_LEFT);
  Queue(tank, ORDER_CONTINUE_ROUTE, 1, 2);
  Queue(tank, ORDER_MOVE, 100, 200);
  g_ordersWindowUnit = tank;
  const UnitRecord before = *tank;
  const std::uint32_t start = TickCount();
  EXPECT_EQ(RunRouteDemo(tank), tank);
  EXPECT_EQ(std::memcmp(&before, tank, sizeof before), 0) << "the unit stays as it was";
  EXPECT_EQ(g_ordersWindowUnit, tank);
  // 30 map units at four a tick, the turn, the closing wait; the last move is never driven.
  const std::uint32_t ticks = TickCount() - start;
  EXPECT_GE(ticks, 60u + 7u);
  EXPECT_LT(ticks, 60u + 40u);
  // A click stops it at once.
  tank->orderCount = 0;
  Queue(tank, ORDER_MOVE, 100, 700);
  const pf::Point s = pf::ClientToScreen(g_mainWindow->window, {50, 50});
  script().Click(s.x, s.y);
  const std::uint32_t again = TickCount();
  RunRouteDemo(tank);
  EXPECT_LT(TickCount() - again, 60u + 10u);
  // In a network game a message waiting to be served stops it too, and stays for the loop.
  g_gameMode = MODE_NETWORK | MODE_TEAMS_NETWORK;
  g_pendingMessageType = NET_MSG_ORDERS_DONE;
  const std::uint32_t third = TickCount();
  RunRouteDemo(tank);
  EXPECT_LT(TickCount() - third, 60u + 10u);
  EXPECT_EQ(g_pendingMessageType, NET_MSG_ORDERS_DONE);
  g_pendingMessageType = 0;
  // Without one the network game's demo runs the whole way.
  const std::uint32_t fourth = TickCount();
  RunRouteDemo(tank);
  EXPECT_GE(TickCount() - fourth, 60u + 100u);
  g_gameMode = MODE_SOLITAIRE;
  g_ordersWindowUnit = nullptr;
}

// Hands everything to the headless backend and calls a hook before each pause, when a letter
// the demo shows is on the map for its 25 ticks.
class PauseWatch : public pf::Backend {
 public:
  explicit PauseWatch(std::function<void()> hook) : hook_(std::move(hook)) {}
  std::uint32_t Milliseconds() override { return In().Milliseconds(); }
  void Sleep(int ms) override {
    if (hook_) hook_();
    In().Sleep(ms);
  }
  bool PumpInput(int waitMs) override { return In().PumpInput(waitMs); }
  bool IdleWait(int waitMs) override { return In().IdleWait(waitMs); }
  pf::Point DesktopSize() override { return In().DesktopSize(); }
  void Present(const pf::Surface& desktop, const pf::Rect& dirty) override {
    In().Present(desktop, dirty);
  }
  bool WantsFrames() override { return In().WantsFrames(); }
  void SetCursor(const pf::CursorShape& cursor) override { In().SetCursor(cursor); }
  void ShowCursor(bool visible) override { In().ShowCursor(visible); }
  std::string ClipboardText() override { return In().ClipboardText(); }
  void SetClipboardText(std::string_view text) override { In().SetClipboardText(text); }
  void Beep() override { In().Beep(); }

 private:
  static pf::HeadlessBackend& In() { return pf::Headless(); }
  std::function<void()> hook_;
};

// The demo shows a work entry's letter in a framed box: "B" at the bridge's site, while "M"
// (a minefield) and "D" (a bomb) are shown where the unit stands.
TEST_F(OrdersWindow, TheDemoShowsEachWorkLetterWhereItsEntrySays) {
  script().ClearScript();
  const int autoScroll = g_autoScroll;
  g_autoScroll = 0;
  struct Case {
    const char* what;
    int kind;
    bool atTheSite;
  } cases[] = {
      {"build minefield: M where the unit stands", ORDER_BUILD_MINEFIELD, false},
      {"disarm bomb: D where the unit stands", ORDER_DISARM_BOMB, false},
      {"deploy bridge: B at the site", ORDER_DEPLOY_BRIDGE, true},
  };
  const PackedPoint home{100, 100}, site{100, 140};
  // The 15 x 15 letter box around the point: its frame in the map's fore colour round an
  // inside erased with its back colour.
  auto boxAt = [](PackedPoint p) {
    const pf::DrawContext& dc = *g_mainWindow->dc;
    const pf::ColorRef fore = g_mainWindow->foreColor & 0xFFFFFF;
    const pf::ColorRef back = g_mainWindow->backColor & 0xFFFFFF;
    for (int d = -7; d <= 7; ++d) {
      for (auto [x, y] : {std::pair{p.h + d, p.v - 7}, std::pair{p.h + d, p.v + 7},
                          std::pair{p.h - 7, p.v + d}, std::pair{p.h + 7, p.v + d}}) {
        if ((pf::GetPixelAt(dc, x, y) & 0xFFFFFF) != fore) return false;
      }
    }
    return (pf::GetPixelAt(dc, p.h - 6, p.v - 6) & 0xFFFFFF) == back &&
           (pf::GetPixelAt(dc, p.h + 6, p.v + 6) & 0xFFFFFF) == back;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UnitRecord* unit = Unit(1363, home.h, home.v);  // a bridge-layer
    Queue(unit, c.kind, site.v, site.h);
    int pauses = 0;
    bool atHome = false, atSite = false;
    PauseWatch watch([&] {
      if (pauses++ > 0) return;  // the first pause is the letter's
      atHome = boxAt(home);
      atSite = boxAt(site);
    });
    pf::SetBackend(&watch);
    RunRouteDemo(unit);
    pf::SetBackend(nullptr);
    ASSERT_GT(pauses, 0);
    EXPECT_EQ(atSite, c.atTheSite);
    EXPECT_EQ(atHome, !c.atTheSite);
    g_ordersWindowUnit = nullptr;
    unit->state = UNIT_OFF_MAP;
  }
  g_autoScroll = autoScroll;
}

TEST_F(OrdersWindow, AMixedQueuePointsEachWaypointAtTheNextMarkedPoint) {
  UnitRecord* layer = Unit(1371, 50, 50);
  Queue(layer, ORDER_POSTURE_MOVING);
  Queue(layer, ORDER_MOVE, 100, 100);
  Queue(layer, ORDER_PAUSE);
  Queue(layer, ORDER_BUILD_MINEFIELD, 100, 200);  // a site east of the first waypoint
  Queue(layer, ORDER_TURN_LEFT);
  Queue(layer, ORDER_MOVE, 200, 200);
  pf::FillRect(*g_mainWindowDC, {0, 0, 400, 300}, kGround);
  DrawUnitOrderPath(g_mainWindow, layer);
  auto shows = [](PackedPoint p, int index) {
    const ShortRect& cell = g_arrowSpriteRects[index];
    const ShortRect& mask = g_arrowMaskRects[index];
    int checked = 0;
    for (int dy = 0; dy < 10; ++dy)
      for (int dx = 0; dx < 10; ++dx) {
        if ((pf::GetPixelAt(*g_symbolMaskDC, mask.left + dx, mask.top + dy) & 0xFFFFFF) != 0)
          continue;
        ++checked;
        if (Window(p.h - 5 + dx, p.v - 5 + dy) !=
            (pf::GetPixelAt(*g_spriteSheetDC, cell.left + dx, cell.top + dy) & 0xFFFFFF))
          return false;
      }
    return checked > 0;
  };
  EXPECT_TRUE(shows(PackedPoint{100, 100}, 2)) << "toward the minefield site, east";
  EXPECT_NE(Window(200, 100), Colour(kGround)) << "the site's marker";
  EXPECT_FALSE(shows(PackedPoint{200, 200}, 4));
  EXPECT_NE(Window(200, 200), Colour(kGround)) << "the dot at the last waypoint";
  // Every marker of the queue is invalidated; an empty queue says so.
  EXPECT_EQ(InvalidateOrderMarkers(layer, 0), 1);
  layer->orderCount = 0;
  EXPECT_EQ(InvalidateOrderMarkers(layer, 0), 0);
}

TEST_F(OrdersWindow, RouteTimeLabelsStayInsideTheMap) {
  const ShortRect corner = WaypointLabelBox(PackedPoint{3, 3}, 20);
  EXPECT_EQ(corner.left, 2);
  EXPECT_EQ(corner.top, 2);
  EXPECT_EQ(corner.right - corner.left, 30);
  const ShortRect right = WaypointLabelBox(PackedPoint{300, 799}, 20);
  EXPECT_EQ(right.right, 798);
  const ShortRect middle = WaypointLabelBox(PackedPoint{300, 400}, 20);
  EXPECT_EQ(middle.top, 280);
  EXPECT_EQ(middle.bottom, 294);
  EXPECT_EQ(middle.left, 385);
}

TEST_F(OrdersWindow, NameUnit) {
  UnitRecord* apc = Unit(1003, 100, 100);
  UnitRecord* squad = Unit(1004, 100, 100);
  squad->carrier = apc;
  apc->carryState |= CARRY_CARRYING;
  const PackedPoint at{100, 100};
  auto type = [this](const char* text) {
    script().Wait(100);
    for (int i = 0; i < 20; ++i) script().PressKey(pf::kVkBack);
    script().TypeText(text);
  };
  // Twenty characters keep fifteen; the passengers' box starts checked.
  type("ABCDEFGHIJKLMNOPQRST");
  script().PressKey(pf::kVkReturn);
  NameUnitDialog(apc, at);
  EXPECT_STREQ(apc->itemName, "ABCDEFGHIJKLMNO");
  EXPECT_STREQ(squad->itemName, "ABCDEFGHIJKLMNO");
  // Cancel and Escape keep it.
  type("Other");
  script().Click(101 + 160, 101 + 110);  // Cancel
  NameUnitDialog(apc, at);
  type("Other");
  script().PressKey(pf::kVkEscape);
  NameUnitDialog(apc, at);
  EXPECT_STREQ(apc->itemName, "ABCDEFGHIJKLMNO");
  // Tab unchecks the box: the passengers keep their name; an empty name removes the unit's.
  type("");
  script().PressKey(pf::kVkTab);
  script().PressKey(pf::kVkReturn);
  NameUnitDialog(apc, at);
  EXPECT_STREQ(apc->itemName, "");
  EXPECT_STREQ(squad->itemName, "ABCDEFGHIJKLMNO");
  // No box for a unit that neither carries nor tows.
  UnitRecord* tank = Unit(1001, 200, 100);
  bool box = true;
  type("Rex");
  script().Call([&box] {
    for (pf::Window w : pf::TopLevelWindows()) {
      auto* d = reinterpret_cast<PortRecord*>(pf::GetWindowWord(w));
      if (d != nullptr && d != g_mainWindow) box = FindDialogItem(d, 105)->visible != 0;
    }
  });
  script().PressKey(pf::kVkReturn);
  NameUnitDialog(tank, at);
  EXPECT_FALSE(box);
  EXPECT_STREQ(tank->itemName, "Rex");
}

// A tank the combat phase stopped at the river bank (moving, no orders left) is given a waypoint
// across the water: the rules drop the move at its first step. The player is told once, in an
// alert naming the unit and the reason, and the orders window stays open and drawn.
TEST_F(OrdersWindow, AWaypointTheRulesDropIsToldOnceAndTheWindowStaysDrawn) {
  std::vector<std::string> rows(60, std::string(80, '.'));
  for (std::string& row : rows) row.replace(12, 2, "~~");
  sketch::DrawTerrain(rows);
  g_mapInnerRect = {10, 10, 590, 790};
  UnitRecord* tank = Unit(1001, 119, 100, 4);
  std::snprintf(tank->itemName, sizeof tank->itemName, "Blue 1");
  tank->posture = POSTURE_MOVING;
  std::vector<std::string> alerts;
  // The window's green ground on the screen.
  auto green = [] {
    const pf::Surface& screen = pf::ComposeDesktop();
    int n = 0;
    for (int y = kWinTop; y < kWinTop + 200; ++y)
      for (int x = kWinLeft; x < kWinLeft + 400; ++x)
        n += screen.At(x, y) == pf::MakePixel(89, 122, 25);
    return n;
  };
  int greenBefore = 0, greenAfter = 0;
  bool shownAfter = false, inFrontAfter = false;
  script().Call([&] { greenBefore = green(); });
  ClickMap(200, 100);
  script().Call([&] {
    // The alert in front: its text items.
    const std::string text = ShownAlertText();
    ASSERT_FALSE(text.empty()) << "no alert";
    alerts.push_back(text);
  });
  script().PressKey(pf::kVkReturn);
  script().Wait(400);
  script().Call([&] {
    shownAfter = g_ordersWindow != nullptr && pf::IsWindowVisible(g_ordersWindow->window);
    // The orders window is in front of the main window, and its green ground is on the screen.
    for (pf::Window w : pf::TopLevelWindows()) {
      if (g_ordersWindow != nullptr && w == g_ordersWindow->window) inFrontAfter = true;
      if (g_mainWindow != nullptr && w == g_mainWindow->window) break;
    }
    greenAfter = green();
  });
  Close();
  RunUnitOrdersWindow(tank);
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_NE(alerts[0].find("[Blue 1] M1A2 Tank (4)"), std::string::npos) << alerts[0];
  EXPECT_NE(alerts[0].find("water"), std::string::npos) << alerts[0];
  EXPECT_NE(alerts[0].find("orders were dropped"), std::string::npos) << alerts[0];
  EXPECT_EQ(Sounds("13071"), 1) << "one refusal, one sound";
  EXPECT_EQ(tank->orderCount, 0) << "the rule's decision stands";
  EXPECT_TRUE(shownAfter);
  EXPECT_TRUE(inFrontAfter);
  EXPECT_GT(greenBefore, 20000);
  EXPECT_EQ(greenAfter, greenBefore) << "the orders window is not drawn as before the alert";
}

// A unit whose orders the combat phase drops, with no orders window open: the status lines say
// which unit and why, and nothing waits for the player.
TEST_F(OrdersWindow, AnOrderDroppedInTheCombatPhaseShowsInTheStatusLines) {
  std::vector<std::string> rows(60, std::string(80, '.'));
  for (std::string& row : rows) row.replace(12, 2, "~~");
  sketch::DrawTerrain(rows);
  UnitRecord* tank = Unit(1001, 119, 100, 4);
  tank->orderCount = 0;
  Queue(tank, ORDER_MOVE, 100, 200);
  g_ordersPhaseRunning = 0;
  g_messageLine1[0] = g_messageLine2[0] = '\0';
  EXPECT_EQ(MoveUnitOneStep(tank), 1);
  EXPECT_EQ(tank->orderCount, 0);
  EXPECT_NE(std::string(g_messageLine1).find("M1A2 Tank (4)"), std::string::npos)
      << g_messageLine1;
  EXPECT_NE(std::string(g_messageLine1).find("water"), std::string::npos) << g_messageLine1;
  EXPECT_EQ(std::string(g_messageLine2), "Its orders were dropped.");
}

TEST_F(OrdersWindow, Showcase) {
  UnitRecord* tank = Unit(1001, 60, 60, 4);
  std::snprintf(tank->itemName, sizeof tank->itemName, "Blue 1");
  ClickMap(180, 70);
  ClickMap(260, 160);
  ClickMap(330, 240);
  const int x = kWinLeft + 1 + 236 + 10, y = kWinTop + 1 + 76 + 10;
  script().Call([] { RedrawMapWindow(); });  // this map window paints only when asked
  script().MoveMouse(x, y);
  script().MouseDown();
  script().Call([this] {
    std::string error;
    EXPECT_TRUE(script().Screenshot(std::string(KORVAN_ARTIFACTS_DIR) + "/orders-window.png",
                                    &error))
        << error;
  });
  script().MouseUp();
  script().Wait(400);
  Close();
  RunUnitOrdersWindow(tank);
  EXPECT_EQ(tank->orderCount, 4);
}

// A mortar squad: Indirect Fire and Breach Obstacle, one above the other at the foot, with the
// mortar's status row below them, in either language.
TEST_F(OrdersWindow, ShowcaseOfAMortarSquad) {
  UnitRecord* mortar = Unit(1007, 60, 60, 3);
  ASSERT_NE(mortar->classFlags & CLASS_INDIRECT_FIRE, 0);
  ASSERT_NE(mortar->classFlags & CLASS_INFANTRY, 0);
  for (int language : {1, 2}) {
    g_language = language;
    script().Call([this, language] {
      RedrawMapWindow();
      std::string error;
      const std::string name = language == 2 ? "/orders-window-mortar-fr.png"
                                             : "/orders-window-mortar.png";
      EXPECT_TRUE(script().Screenshot(std::string(KORVAN_ARTIFACTS_DIR) + name, &error)) << error;
      Close();
    });
    RunUnitOrdersWindow(mortar);
  }
  g_language = 1;
}

}  // namespace


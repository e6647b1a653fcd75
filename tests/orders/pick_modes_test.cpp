// The windows that let the player point at the map, each opened and put into its pick mode as a
// player does it, over the real orders phase of the sample: the pick answered with a click on a
// unit, a click on empty map and a key, it ends (or goes on where it picks again), the window
// comes back or goes as it should, and nothing is left waiting. The umpire's PIN window picks
// unit after unit: the ordering force's units take the PIN until another force's unit, a
// refusal, empty map or a key ends it.
#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "gamedata/order_queue.h"
#include "gamedata/support_records.h"
#include "gamedata/unit_life.h"
#include "gamedata/units.h"
#include "network/net_players.h"
#include "network/net_state.h"
#include "network/ui/network_dialogs.h"
#include "orders/orders_loop_fixture.h"
#include "orders/resupply.h"
#include "orders/support_rules.h"
#include "orders/ui/orders_window_commands.h"
#include "orders/ui/orders_windows.h"
#include "orders/ui/support_windows.h"
#include "orders/unit_orders.h"
#include "setup/seat.h"
#include "setup/ui/add_unit_window.h"
#include "setup/ui/engineering_tools.h"
#include "setup/ui/umpire_tool_windows.h"
#include "shell/unit_selection.h"
#include "tests/platform/enabled_titles.h"
#include "tests/platform/front_alert.h"

namespace {

constexpr int kMineLayer = 1371;
// Items of the windows, as the player finds them.
constexpr int kResupplyPackage = 239;      // "Logistics Package"
constexpr int kInstallBox = 201;           // "Install this item on a tank."
constexpr int kArtilleryMarkTarget = 201;  // "Mark Target"
constexpr int kArtilleryShiftToTrp = 206;
constexpr int kArtilleryDeleteTrp = 208;
constexpr int kAirMarkTarget = 201;
constexpr int kAddUnit = 241;

class PickModes : public BlueOrdersPhaseTest {
 protected:
  void TearDown() override {
    g_isHost = 0;
    BlueOrdersPhaseTest::TearDown();
  }

  // A unit of the type placed in the view, (dh, dv) from its top left, and shown there.
  static UnitRecord* AddShown(int force, int typeId, int dh, int dv) {
    UnitPlacement p{};
    p.force = force;
    p.typeId = typeId;
    p.setupState = UNIT_ON_MAP;
    p.h = std::int16_t(g_viewRect.left + dh);
    p.v = std::int16_t(g_viewRect.top + dv);
    p.elements = 1;
    UnitRecord* u = CreateUnit(p);
    if (u == nullptr) return nullptr;
    g_combatPresenter->PlaceUnitSymbol(u, u->position);
    u->flags2 |= FLAGS2_VISIBLE;
    return u;
  }

  // A point of the view (dh, dv) from its top left under which no unit is shown.
  static PackedPoint EmptySpot(int dh, int dv) {
    const PackedPoint p{std::int16_t(g_viewRect.top + dv), std::int16_t(g_viewRect.left + dh)};
    for (int f = 1; f < FORCE_SLOTS; ++f) {
      for (const UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) {
        const bool shown = (u->flags2 & FLAGS2_VISIBLE) != 0 && u->state == UNIT_ON_MAP;
        EXPECT_FALSE(shown && PointInRect(p, u->symbolRect)) << "a unit stands on the empty spot";
      }
    }
    return p;
  }

  // Once the message lines ask for the pick (the player waits for the prompt before pointing),
  // `then`. Call it from a script step that ends the script so far.
  void WhenPromptThen(const std::string& prompt, const std::function<void()>& then,
                      int tries = 200) {
    const std::string lines = std::string(g_messageLine1) + "|" + g_messageLine2;
    if (lines.find(prompt) == std::string::npos || WindowOverTheMap()) {
      ASSERT_GT(tries, 0) << "no pick asked \"" << prompt << "\"; the lines read \"" << lines
                          << "\"; shown:" << ShownWindows();
      script().Wait(5);
      script().Call([this, prompt, then, tries] { WhenPromptThen(prompt, then, tries - 1); });
      return;
    }
    then();
  }

  // A window shown that the pick would not leave up: any but the unit orders window, which
  // stays beside the map while its picks run.
  static bool WindowOverTheMap() {
    for (pf::Window w : pf::TopLevelWindows()) {
      if (!pf::IsWindowVisible(w) || pf::GetWindowClassName(w) != kMockDialogClass) continue;
      const auto* d = reinterpret_cast<PortRecord*>(pf::GetWindowWord(w));
      if (d != nullptr && d != g_ordersWindow) return true;
    }
    return false;
  }

  // What a pick is answered with.
  struct Answer {
    const char* name;
    std::function<pf::Point()> click;  // the click's screen point; none: Escape
  };
  void Give(const Answer& a) {
    if (a.click) {
      const pf::Point at = a.click();
      script().Wait(400);  // apart from a click before: no double click
      script().Click(at.x, at.y);
    } else {
      script().PressKey(pf::kVkEscape);
    }
  }
};

// Network > Change PIN Selected Units... with no unit selected: the window goes and the umpire
// clicks units one by one. The host must live through it, and each answer does what the player
// meets: the ordering force's units take the PIN until a key, empty map, another force's unit
// or a refusal ends the pick. With no side giving orders the umpire is told to choose one, and
// "Select all" and the selected units take the PIN all the same. The players are asked to take a
// new situation (the settings serial steps) only when a PIN changed.
TEST_F(PickModes, TheUmpiresPinWindowPicksUnitsUntilAnotherForceEmptyMapOrAKey) {
  g_gameMode = MODE_NETWORK | MODE_TEAMS_NETWORK;
  g_isHost = 1;
  g_ownPin = 0;
  g_umpireSeat = 1;
  UnitRecord* blue1 = AddShown(FORCE_BLUE, 1001, 200, 200);
  UnitRecord* blue2 = AddShown(FORCE_BLUE, 1004, 300, 200);
  UnitRecord* red = AddShown(FORCE_RED, 1001, 400, 200);
  for (UnitRecord* u : {blue1, blue2, red}) ASSERT_NE(u, nullptr);
  // Red's other units keep a PIN of their own, which Blue is never given here.
  for (UnitRecord* u = g_forces[FORCE_RED].units; u != nullptr; u = u->next)
    if (u != red) u->pin = u->originPin = 30;
  const PackedPoint empty = EmptySpot(500, 450);
  const auto on = [](UnitRecord* u) { return [u] { return ScreenOf(u->position); }; };
  const Answer blueOne{"a Blue unit", on(blue1)}, blueTwo{"another Blue unit", on(blue2)},
      redOne{"a Red unit", on(red)}, emptyMap{"empty map", [empty] { return ScreenOf(empty); }},
      key{"a key", nullptr};
  constexpr int kPin = 7;
  constexpr int kSelectAllBlue = 201;
  const std::string prompt = "Click on a unit to select it.";
  const std::string refusal =
      "Error.  An attempt was made to assign the same PIN to markers with different force "
      "colors.  The attempt was ignored.";
  const std::string chooseSide =
      "No side is giving orders.  Choose one in the Orders menu, then pick its units.";
  std::vector<UnitRecord*> blues;
  for (UnitRecord* u = g_forces[FORCE_BLUE].units; u != nullptr; u = u->next) blues.push_back(u);
  struct Case {
    const char* name;
    std::vector<Answer> answers;
    int redPin;  // a Red unit that already has the PIN refuses it to Blue
    std::vector<UnitRecord*> pinned;
    std::string alert;  // the alert shown, answered with Return
    int side = FORCE_BLUE;
    bool selectAll = false;  // Blue's "Select all" ticked
    UnitRecord* selected = nullptr;
    int bluePin = 10;
  } cases[] = {
      {"Blue units take the PIN until a key", {blueOne, blueTwo, key}, 20, {blue1, blue2}, ""},
      {"a Red unit ends the pick", {blueOne, redOne}, 20, {blue1}, ""},
      {"a Red unit at once ends the pick", {redOne}, 20, {}, ""},
      {"empty map ends the pick", {emptyMap}, 20, {}, ""},
      {"a key ends the pick", {key}, 20, {}, ""},
      {"a refused unit ends the pick", {blueOne}, kPin, {}, refusal},
      {"a Blue unit that has the PIN already", {blueOne, key}, 20, {blue1}, "", FORCE_BLUE,
       false, nullptr, kPin},
      {"no side giving orders", {}, 20, {}, chooseSide, NO_FORCE},
      {"Select all", {}, 20, blues, "", FORCE_BLUE, true},
      {"Select all with no side", {}, 20, blues, "", NO_FORCE, true},
      {"Select all of the PIN they have", {}, 20, blues, "", FORCE_BLUE, true, nullptr, kPin},
      {"a selected unit with no side", {}, 20, {blue2}, "", NO_FORCE, false, blue2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (UnitRecord* u : blues) {
      u->pin = u->originPin = std::uint8_t(c.bluePin);
      if (u->artilleryRecord != nullptr) u->artilleryRecord->pin = std::uint8_t(c.bluePin);
    }
    red->pin = red->originPin = std::uint8_t(c.redPin);
    DeselectAllUnits();
    if (c.selected != nullptr) ToggleUnitSelection(c.selected);
    g_orderingForce = std::int16_t(c.side);
    g_lastAssignedPin = 0;
    g_settingsSerial = 40;
    bool pinChanges = false;
    for (UnitRecord* u : c.pinned) pinChanges = pinChanges || u->pin != kPin;
    std::string alert;
    const auto answerAlert = [&] {
      if (c.alert.empty()) return;
      script().Call([&] {
        alert = FrontAlertText();
        if (c.side == NO_FORCE) Shot("net-pin-no-side.png");
        script().PressKey(pf::kVkReturn);
      });
    };
    const auto ok = [&] {
      ClickDialogItemThen(1, [&] {
        if (c.selectAll || c.selected != nullptr) return;
        if (c.side == NO_FORCE) {
          answerAlert();
          return;
        }
        script().Call([&] {
          WhenPromptThen(prompt, [&] {
            for (const Answer& a : c.answers) Give(a);
            answerAlert();
          });
        });
      });
    };
    script().Call([&] {
      PressKeyWhenShownThen(200, pf::kVkBack, [&] {
        script().TypeText(std::to_string(kPin));
        if (c.selectAll) {
          ClickDialogItemThen(kSelectAllBlue, [&] { script().Call(ok); });
        } else {
          ok();
        }
      });
    });
    SelectedUnitsPinDialog(1);
    g_orderingForce = FORCE_BLUE;
    EXPECT_TRUE(script().ScriptExhausted()) << "shown:" << ShownWindows();
    script().ClearScript();
    EXPECT_EQ(alert, c.alert);
    EXPECT_EQ(g_lastAssignedPin, kPin);
    for (UnitRecord* u : {blue1, blue2}) {
      const bool pinned = std::find(c.pinned.begin(), c.pinned.end(), u) != c.pinned.end();
      EXPECT_EQ(u->pin, pinned ? kPin : c.bluePin) << u->typeId;
    }
    EXPECT_EQ(red->pin, c.redPin) << "another force's unit keeps its PIN";
    EXPECT_EQ(g_settingsSerial, pinChanges ? 41 : 40)
        << "the players need a new situation only when a PIN changed";
    EXPECT_EQ(FrontDialog(), nullptr) << "shown:" << ShownWindows();
    EXPECT_NE(EnabledMenuTitles(g_mainWindow->window).find("File"), std::string::npos)
        << "the menus come back after the pick";
  }
}

// Every window that lets the player point at the map, put into its pick mode as a player does
// it and answered in turn with a key, a click on empty map and a click on a unit: the pick ends
// (or, where it picks again, goes on to the key that ends it), the window comes back or goes, and
// the player leaves it; the script is used up exactly, so nothing waits that the player did not
// answer, and the pick acted on the click only where it should.
TEST_F(PickModes, EveryWindowsPickTakesAUnitEmptyMapAndAKey) {
  // The units the picks are answered with, in the view; each pair 20 map units (200 m) apart,
  // within reach of each other and their symbols apart.
  UnitRecord* truck = AddShown(FORCE_BLUE, 1011, 400, 180);
  UnitRecord* gun = AddShown(FORCE_BLUE, 1010, 420, 180);
  UnitRecord* ifv = AddShown(FORCE_BLUE, 1002, 400, 120);
  UnitRecord* javelin = AddShown(FORCE_BLUE, 1005, 420, 120);
  UnitRecord* squad = AddShown(FORCE_BLUE, 1004, 400, 240);
  UnitRecord* otherSquad = AddShown(FORCE_BLUE, 1004, 410, 240);  // joins within 100 m
  UnitRecord* sapper = AddShown(FORCE_BLUE, 1004, 400, 300);
  UnitRecord* bomb = AddShown(FORCE_BLUE, 1455, 420, 300);
  UnitRecord* layer = AddShown(FORCE_BLUE, kMineLayer, 400, 360);
  UnitRecord* tank = AddShown(FORCE_BLUE, 1001, 400, 420);
  UnitRecord* package = AddShown(FORCE_BLUE, PACKAGE_TYPE_ID, 420, 420);
  UnitRecord* plough = AddShown(FORCE_BLUE, 1257, 380, 420);
  UnitRecord* source = AddShown(FORCE_BLUE, 1004, 400, 60);
  UnitRecord* red = AddShown(FORCE_RED, 1001, 600, 400);
  for (UnitRecord* u : {truck, gun, ifv, javelin, squad, otherSquad, sapper, bomb, layer, tank,
                        package, plough, source, red})
    ASSERT_NE(u, nullptr);
  source->orders[1] = OrderEntry{std::int16_t(source->position.v + 50), source->position.h, 0,
                                 std::uint8_t(ORDER_MOVE), 0};
  source->orderCount = 1;
  for (UnitRecord* u : {squad, otherSquad}) u->flags2 |= FLAGS2_SIZE_CLASS & (1u << 5);  // may join
  sapper->classFlags2 = std::uint16_t(sapper->classFlags2 | CLASS2_DISARMS_BOMBS);
  bomb->classFlags = CLASS_ITEM;
  for (std::int32_t& rounds : tank->ammunition) rounds = 0;
  package->itemValue = 5000;
  g_forces[FORCE_BLUE].supplyLevel = 0;  // only the package pays
  ArtilleryRecord* battery = nullptr;
  for (ArtilleryRecord* r = g_forces[FORCE_BLUE].artillery; r != nullptr; r = r->next)
    if (r->unit == nullptr && r->weaponKey == 1002) battery = r;
  AirSortieRecord* flight = g_forces[FORCE_BLUE].airSorties;
  ASSERT_NE(battery, nullptr);
  ASSERT_NE(flight, nullptr);
  const ArtilleryRecord batteryBefore = *battery;
  const AirSortieRecord flightBefore = *flight;
  const auto count = [](const auto* head) {
    int n = 0;
    for (; head != nullptr; head = head->next) ++n;
    return n;
  };
  const PackedPoint empty = EmptySpot(650, 480);

  const auto item = [this](std::int32_t id) {
    return [this, id](const std::function<void()>& then) { ClickDialogItemThen(id, then); };
  };
  const auto itemThenOk = [this](std::int32_t id) {
    return [this, id](const std::function<void()>& then) {
      ClickDialogItemThen(id, [this, then] {
        script().Call([this, then] { ClickDialogItemThen(1, then); });
      });
    };
  };
  const auto orders = [](UnitRecord* u) { return [u] { RunUnitOrdersWindow(u); }; };
  const auto artilleryWindow = [battery] {
    NumberArtilleryRecords(FORCE_BLUE);
    g_selectedSupportIndex = battery->number;
    RunArtillerySupportWindow(1);
  };
  const auto batteryAsBefore = [battery, batteryBefore] {
    ArtilleryRecord* next = battery->next;
    *battery = batteryBefore;
    battery->next = next;
  };
  // The unit's symbol clicked at its point, or `dh` to the right where it overlaps another's.
  const auto on = [](UnitRecord* u, int dh = 0) {
    return [u, dh] { return PackedPoint{u->position.v, std::int16_t(u->position.h + dh)}; };
  };
  const int w = 'W', esc = pf::kVkEscape, ret = pf::kVkReturn;
  struct PickWindow {
    const char* name;
    std::function<void()> open;  // returns once the window has gone
    std::function<void(const std::function<void()>&)> toPick;  // from the window into the pick
    const char* prompt;
    std::function<PackedPoint()> unit;  // where the unit is clicked
    // The keys that take the player out after each answer (a key, empty map, the unit): Escape
    // where the pick goes on, then the window's own way out.
    std::vector<int> after[3];
    std::function<int()> acted;  // a count of what the pick did
    bool acts[3];
    std::function<void()> reset = nullptr;  // puts back what an answer did
  };
  const std::vector<PickWindow> windows = {
      {"the umpire's PIN window",
       [] {
         g_gameMode = MODE_NETWORK | MODE_TEAMS_NETWORK;
         g_umpireSeat = 1;
         g_lastAssignedPin = 7;
         SelectedUnitsPinDialog(1);
         g_umpireSeat = 0;
         g_gameMode = MODE_SOLITAIRE;
       },
       item(1), "Click on a unit to select it.", on(tank), {{}, {}, {esc}},
       [tank] { return tank->pin == 7 ? 1 : 0; }, {false, false, true}},
      {"the orders window's Tow", orders(truck), item(ORDERS_ITEM_TOW),
       "Click on unit to be towed.", on(gun), {{w}, {w}, {esc, w}},
       [truck] { return (truck->carryState & CARRY_TOWING) != 0 ? 1 : 0; }, {false, false, true}},
      {"the orders window's Load", orders(ifv), item(ORDERS_ITEM_LOAD),
       "Click on infantry unit to be loaded", on(javelin), {{w}, {w}, {esc, w}},
       [ifv] { return (ifv->carryState & CARRY_CARRYING) != 0 ? 1 : 0; }, {false, false, true}},
      {"the orders window's Join", orders(squad), item(ORDERS_ITEM_JOIN),
       "Click on unit to combine with", on(otherSquad, 4), {{w}, {w}, {esc, w}},
       [squad] { return squad->elements; }, {false, false, true}},
      {"the orders window's Breach Obstacle", orders(squad), item(ORDERS_ITEM_BREACH),
       "Click on map to select obstacle to breach.", on(red), {{w}, {w}, {w}},
       [squad] { return squad->orderCount; }, {false, false, false}},
      {"the orders window's Disarm Bomb", orders(sapper), item(ORDERS_ITEM_DISARM),
       "Click on bomb to disarm.", on(bomb), {{w}, {w}, {w}},
       [sapper] { return sapper->orderCount; }, {false, false, true}},
      {"the orders window's Get Orders", orders(squad), item(ORDERS_ITEM_GET_ORDERS),
       "Click on unit to copy from", on(source), {{w}, {w}, {w}},
       [squad] { return squad->orderCount; }, {false, false, true}},
      {"the orders window's Build Minefield", orders(layer), itemThenOk(ORDERS_ITEM_BUILD_MINEFIELD),
       "Click on map where minefield is to be placed.", on(red), {{w}, {esc, w}, {esc, w}},
       [layer] { return layer->orderCount; }, {false, true, true},
       [layer] { ClearAllOrders(layer); }},
      {"the Resupply window's Logistics Package", [tank] { ResupplyWindow(tank); },
       item(kResupplyPackage), "Click on logistics package.", on(package), {{ret}, {ret}, {ret}},
       [package] { return 5000 - package->itemValue; }, {false, false, true}},
      {"the Install window", [plough] { InstallItemWindow(plough); }, item(kInstallBox),
       "Click on a unit to select it.", on(tank), {{esc}, {esc}, {}},
       [tank] { return tank->attachmentTypeId == 1257 ? 1 : 0; }, {false, false, true}},
      {"the Artillery Support window's Mark Target", artilleryWindow, item(kArtilleryMarkTarget),
       "Click to set target point", on(red), {{esc}, {esc}, {esc}},
       [battery] { return battery->active; }, {false, true, true}, batteryAsBefore},
      {"the Artillery Support window's Shift To TRP", artilleryWindow,
       item(kArtilleryShiftToTrp), "Click on registration to shift to", on(red),
       {{esc}, {esc}, {esc}}, [battery] { return battery->active; }, {false, false, false},
       batteryAsBefore},
      {"the Artillery Support window's Delete TRP", artilleryWindow, item(kArtilleryDeleteTrp),
       "Click on registration to delete", on(red), {{esc}, {esc}, {esc}},
       [&count] { return count(g_trps); }, {false, false, false}, batteryAsBefore},
      {"the Air Support window's Mark Target",
       [flight] {
         NumberAirSorties(FORCE_BLUE);
         g_selectedSupportIndex = flight->number;
         RunAirSupportWindow(1);
       },
       item(kAirMarkTarget), "Click to set target point", on(red), {{esc}, {esc}, {esc}},
       [flight] { return flight->active; }, {false, true, true},
       [flight, flightBefore] {
         AirSortieRecord* next = flight->next;
         *flight = flightBefore;
         flight->next = next;
       }},
      {"the Engineering window's Build Entrenchment", [] { EngineeringWindow(); },
       itemThenOk(ENGINEERING_BUILD_ENTRENCHMENT),
       "Click on map where entrenchment is to be placed.", on(red), {{esc}, {esc, esc}, {esc, esc}},
       [&count] { return count(g_entrenchments); }, {false, true, true}},
      // The new unit's point is picked under empty message lines; the window goes meanwhile.
      {"the Add Unit window", [] { AddUnitWindow(1, FORCE_BLUE, 1, 0, nullptr, nullptr); },
       item(kAddUnit), "", on(red), {{esc}, {esc}, {esc}},
       [] {
         int onMap = 0;
         for (const UnitRecord* u = g_forces[FORCE_BLUE].units; u != nullptr; u = u->next)
           onMap += u->state == UNIT_ON_MAP;
         return onMap;
       },
       {false, true, true}},
  };

  for (const PickWindow& window : windows) {
    const Answer answers[3] = {{"a key", nullptr},
                               {"empty map", [empty] { return ScreenOf(empty); }},
                               {"a unit", [&window] { return ScreenOf(window.unit()); }}};
    for (int a = 0; a < 3; ++a) {
      SCOPED_TRACE(std::string(window.name) + ", answered with " + answers[a].name);
      if (window.reset) window.reset();
      const int before = window.acted();
      bool picked = false;
      script().Call([&, a] {
        window.toPick([&, a] {
          script().Call([&, a] {
            WhenPromptThen(window.prompt, [&, a] {
              picked = true;
              Give(answers[a]);
              for (int key : window.after[a]) script().PressKey(key);
            });
          });
        });
      });
      try {
        window.open();
      } catch (const std::exception& e) {
        FAIL() << e.what() << "; the lines read \"" << g_messageLine1 << "|" << g_messageLine2
               << "\"; shown:" << ShownWindows();
      }
      EXPECT_TRUE(picked);
      EXPECT_TRUE(script().ScriptExhausted()) << "shown:" << ShownWindows();
      script().ClearScript();
      EXPECT_EQ(window.acted() != before, window.acts[a]);
      EXPECT_EQ(FrontDialog(), nullptr) << "shown:" << ShownWindows();
      EXPECT_NE(EnabledMenuTitles(g_mainWindow->window).find("File"), std::string::npos)
          << "the menus come back";
    }
  }
}

}  // namespace

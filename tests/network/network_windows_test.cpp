// The network's tool windows driven headless: the Unit Administration window's rows, copy and
// paste and grow box, the PIN window's Select all, the Network Status window's buttons by role,
// Other Network Tools' time-out and hidden area, the Communications window's boxes and line,
// Send A Sound, and the Network Errors window's rows and closing time.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "combat/combat_phase.h"
#include "combat/ui/program_presenter.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/preferences.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/unit_life.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"
#include "net_test_support.h"
#include "network/deferred_messages.h"
#include "network/net_messages.h"
#include "network/net_players.h"
#include "network/net_state.h"
#include "network/transport.h"
#include "network/ui/comms_window.h"
#include "network/ui/comms_window_actions.h"
#include "network/ui/network_dialogs.h"
#include "network/ui/network_errors_window.h"
#include "network/ui/network_tools.h"
#include "network/ui/send_sound_window.h"
#include "network/ui/unit_pin_dialog.h"
#include "platform/ui/draw.h"
#include "platform/ui/window.h"
#include "reports/report_builders.h"
#include "reports/ui/text_lines_export.h"
#include "setup/umpire_ai.h"
#include "shell/dialog_routing.h"
#include "shell/menu_dispatch.h"
#include "shell/status_bar.h"
#include "shell/shell_fixture.h"
#include "toolbox/colors.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/scrolling_list.h"
#include "tests/platform/silent_wave.h"
#include "tests/platform/title_drag.h"
#include "tests/toolbox/field_keys.h"

namespace {

std::string Artifact(const char* name) {
  return std::string(KORVAN_ARTIFACTS_DIR) + "/" + name;
}

// Most of these windows run their own event loop until they close, so a test queues its input with
// Steps first and then makes the call that opens the window. The checks run inside that loop, and
// whatever they capture by reference must live until the call returns.
class NetToolWindows : public ShellTest {
 protected:
  // Each test starts as the host of a team network game with the settings serial at 1, so a serial
  // of 2 later means exactly one change was announced.
  void SetUp() override {
    ShellTest::SetUp();
    InstallProgramPresenter();
    LoadUnitTypes();
    LoadWeaponTables();
    g_gameMode = MODE_NETWORK | MODE_TEAMS_NETWORK;
    g_clockHour = 8;
    g_clockMinute = 30;
    g_isHost = 1;
    g_isClient = 0;
    g_settingsSerial = 1;
    g_reportSortByPin = 0;
    g_prefs.adminWindowPos = PackedPoint{60, 40};
    std::strcpy(g_prefs.callSign, "Ump");
  }
  // The Communications window goes first, while the player list still stands, and the shell
  // fixture is torn down last. Units and artillery records are freed here, so a test only has to
  // link them into a force's list.
  void TearDown() override {
    if (g_commsWindow != nullptr) CloseCommsWindow();
    FreePlayerList(g_netPlayers);
    FreeNetErrors();
    for (ForceRecord& f : g_forces) {
      while (f.units != nullptr) {
        UnitRecord* next = f.units->next;
        delete f.units;
        f.units = next;
      }
      while (f.artillery != nullptr) {
        ArtilleryRecord* next = f.artillery->next;
        delete f.artillery;
        f.artillery = next;
      }
    }
    g_isHost = 0;
    g_isClient = 0;
    g_netState = NET_STATE_IDLE;
    g_unitAdminWindowHeight = 0;
    g_networkStatusWindowHeight = 0;
    g_reportSortByPin = 0;
    ShellTest::TearDown();
  }

  // Places a single-element unit on the map. The name field is cleared before the copy, so nothing
  // of an earlier, longer name remains behind a short one. The PIN and the origin PIN start out
  // equal.
  static UnitRecord* Unit(int force, int typeId, const char* name, int pin) {
    UnitPlacement p{};
    p.force = force;
    p.typeId = typeId;
    p.setupState = UNIT_ON_MAP;
    p.posture = POSTURE_HALTED;
    p.h = 300;
    p.v = 300;
    p.elements = 1;
    UnitRecord* u = CreateUnit(p);
    std::memset(u->itemName, 0, sizeof u->itemName);
    std::strncpy(u->itemName, name, 15);
    u->pin = u->originPin = std::uint8_t(pin);
    return u;
  }
  // Appends a player with no connection to the end of the list, keeping both links. Rows therefore
  // follow the order of the calls, not the PINs. The list owns the player and TearDown frees it.
  static NetPlayer* Player(int pin, int force, const char* callSign) {
    auto* p = new NetPlayer{};
    p->pin = std::uint8_t(pin);
    p->force = std::uint8_t(force);
    std::strncpy(p->callSign, callSign, 15);
    NetPlayer** link = &g_netPlayers;
    NetPlayer* prev = nullptr;
    while (*link != nullptr) {
      prev = *link;
      link = &(*link)->next;
    }
    p->prev = prev;
    *link = p;
    return p;
  }

  // Takes the first visible dialog in the window order, passing over windows of other classes such
  // as the main window. It is looked up afresh at each step because an alert can come in front
  // meanwhile. Null means that no dialog is open.
  static PortRecord* Front() {
    for (pf::Window w : pf::TopLevelWindows()) {
      if (!pf::IsWindowVisible(w) || pf::GetWindowClassName(w) != kMockDialogClass) continue;
      return reinterpret_cast<PortRecord*>(pf::GetWindowWord(w));
    }
    return nullptr;
  }
  static ScrollingList* ListOf(PortRecord* d, int id) {
    DialogItem* item = FindDialogItem(d, id);
    return item != nullptr ? item->list : nullptr;
  }
  // A missing list gives a readable marker instead of a crash, so a failed comparison prints what
  // went wrong.
  static std::string Row(PortRecord* d, int id, int row) {
    ScrollingList* list = ListOf(d, id);
    if (list == nullptr) return "<no list>";
    char text[256] = {};
    int length = 0;
    GetListRowText(text, &length, row, list);
    return text;
  }
  static bool Visible(PortRecord* d, int id) {
    DialogItem* item = FindDialogItem(d, id);
    return item != nullptr && item->visible != 0;
  }

  using StepFn = std::function<void()>;
  // Only the first step is queued here. Each step queues its successor after it has run, so the
  // input it added to the script is taken in before the next step looks at the window. A second
  // call replaces the list, so the earlier steps must have finished by then.
  void Steps(std::vector<StepFn> steps) {
    steps_ = std::move(steps);
    script().Call([this] { RunStep(0); });
  }
  // For ClickRow followed by Key('C'), the first step queues the click and then this queues the
  // second step behind it. The key is thus pressed only once the click has been handed over.
  // Queuing all steps at once would run them ahead of the input they depend on.
  void RunStep(size_t i) {
    if (i >= steps_.size()) return;
    steps_[i]();
    if (i + 1 < steps_.size()) script().Call([this, i] { RunStep(i + 1); });
  }
  // This and the helpers below return a closure: nothing is queued while the step list is being
  // built, only when the step's turn comes. Code outside a list calls the result at once, as in
  // `Key(vk)()`.
  StepFn Key(int vk, std::vector<int> modifiers = {}) {
    return [this, vk, modifiers] { script().PressKey(vk, modifiers); };
  }
  StepFn Type(const char* text) {
    return [this, text] { script().TypeText(text); };
  }
  StepFn Shot(const char* name) {
    return [this, name] {
      std::string error;
      EXPECT_TRUE(script().Screenshot(Artifact(name), &error)) << error;
    };
  }
  // A failed ASSERT leaves only this closure, so the following steps still run and the Escape at
  // the end of a list still closes the window instead of leaving the test hanging.
  static StepFn Look(std::function<void(PortRecord*)> check) {
    return [check] {
      PortRecord* d = Front();
      ASSERT_NE(d, nullptr);
      check(d);
    };
  }
  // Item rectangles are in window coordinates while the script clicks on the screen, hence the
  // conversion. A missing item fails the test and yields the point 0,0.
  pf::Point ItemCentre(PortRecord* d, int id) {
    DialogItem* item = FindDialogItem(d, id);
    EXPECT_NE(item, nullptr) << id;
    if (item == nullptr) return {};
    return pf::ClientToScreen(d->window, {(item->rect.left + item->rect.right) / 2,
                                          (item->rect.top + item->rect.bottom) / 2});
  }
  // The item is sought in whichever dialog is in front when the step runs. Modifiers are held down
  // across the click and released after it, so they do not leak into the next step.
  StepFn ClickItem(int id, std::vector<int> modifiers = {}) {
    return [this, id, modifiers] {
      PortRecord* d = Front();
      ASSERT_NE(d, nullptr);
      const pf::Point p = ItemCentre(d, id);
      for (int m : modifiers) script().KeyDown(m);
      script().Click(p.x, p.y);
      for (int m : modifiers) script().KeyUp(m);
    };
  }
  // `row` counts from 0 and the click lands in the middle of the row: with rows 16 high, row 2 is
  // hit 40 pixels below the list's top. Scrolling is not taken into account, so the row must be in
  // view with the list at its top.
  StepFn ClickRow(int listId, int row, int times = 1) {
    return [this, listId, row, times] {
      PortRecord* d = Front();
      ASSERT_NE(d, nullptr);
      ScrollingList* list = ListOf(d, listId);
      ASSERT_NE(list, nullptr);
      const pf::Point p = pf::ClientToScreen(
          d->window, {list->rect.left + 40, list->rect.top + row * list->rowHeight + list->rowHeight / 2});
      for (int i = 0; i < times; ++i) script().Click(p.x, p.y);
    };
  }
  std::vector<StepFn> steps_;
};

// The status bar's Cancel box during a network wait: a click where the box shows asks the
// question however far the map is scrolled; Yes cancels the activity.
TEST_F(NetToolWindows, TheCancelBoxAsksWhereverTheMapIsScrolled) {
  // The wait served further down stands for a transfer in progress; the flag is cleared again at
  // the end because TearDown does not touch it.
  g_netTransferRunning = 1;
  const struct {
    int h, v;
  } origins[] = {{0, 0}, {200, 0}, {0, 16}, {0, 20}, {200, 200}};
  for (const auto& origin : origins) {
    SCOPED_TRACE(std::to_string(origin.h) + "," + std::to_string(origin.v));
    // The origin belongs to a port, so the main window is made current just for the change and the
    // former port is put back.
    PortRecord* saved = SetCurrentPort(g_mainWindow);
    SetPortOrigin(origin.h, origin.v);
    SetCurrentPort(saved);
    DrawStatusBar();
    // A point of the box, in the window's pixels, away from its word: it shows the box's grey.
    const pf::Rect client = pf::GetClientRect(g_mainWindow->window);
    // Measured from the bottom left corner of the client area: 8 pixels in and 15 up, so a client
    // bottom of 600 gives a y of 585. The point is in window pixels and does not move with the
    // origin.
    const pf::Point inBox{client.left + 8, client.bottom - 36 + 21};
    pf::Surface* surface = pf::GetWindowSurface(g_mainWindow->window);
    ASSERT_NE(surface, nullptr);
    // The mask leaves out the top byte, so only the colour itself is compared.
    EXPECT_EQ(pf::FromPixel(surface->At(inBox.x, inBox.y)) & 0xFFFFFF, g_grayC0 & 0xFFFFFF);
    g_netCancel = 0;
    bool asked = false;
    const pf::Point at = pf::ClientToScreen(g_mainWindow->window, inBox);
    // The click is queued ahead of the step, so the question it raises is already in front when
    // the step looks for a dialog. If no question came, the step returns, `asked` stays false and
    // the test fails without hanging.
    script().Click(at.x, at.y);
    Steps({[&] {
      PortRecord* d = Front();
      if (d == nullptr) return;
      asked = true;
      ClickItem(2)();  // Yes
    }});
    while (!script().ScriptExhausted()) ServeNetworkWaitEvent();
    EXPECT_TRUE(asked);
    EXPECT_EQ(g_netCancel, 1);
  }
  g_netCancel = 0;
  g_netTransferRunning = 0;
}

TEST_F(NetToolWindows, UnitAdministrationCopiesAndPastesAPinAndReopensTaller) {
  UnitRecord* truck = Unit(1, 1011, "*Log", 3);
  UnitRecord* tank = Unit(1, 1001, "Alpha", 7);
  int firstHeight = 0;
  Steps({Look([](PortRecord* d) {
           // A search backwards from position 0 can match only at the start, so this compares the
           // beginning of the row and ignores the ID behind it.
           EXPECT_EQ(Row(d, 201, 0).rfind("[*Log], PIN 3, 1xMTVR Truck, ID:", 0), 0u) << Row(d, 201, 0);
           EXPECT_EQ(Row(d, 201, 2).rfind("[Alpha], PIN 7, 1xM1A2 Tank, ID:", 0), 0u) << Row(d, 201, 2);
         }),
         ClickRow(201, 0), Key('C'), ClickRow(201, 2), Key('V'),
         Look([](PortRecord* d) {
           EXPECT_EQ(Row(d, 201, 2).rfind("[Alpha], PIN 3,", 0), 0u) << Row(d, 201, 2);
         }),
         Shot("net-unit-admin.png"),
         [this, &firstHeight] {
           // The starting height is noted before the grip is dragged, because the drag ends this
           // window and the second one is compared with it: 60 pixels down must give 60 pixels
           // more.
           PortRecord* d = Front();
           ASSERT_NE(d, nullptr);
           firstHeight = d->portRect.bottom - d->portRect.top;
           const pf::Point grip = ItemCentre(d, 205);
           script().MoveMouse(grip.x, grip.y);
           script().MouseDown();
           script().MoveMouse(grip.x, grip.y + 60);
           script().MouseUp();
         }});
  // The result 1 asks the caller to open the window again, and 0 means that the user is done. The
  // second call below must come back with the new height at the old position.
  EXPECT_EQ(UnitAdminWindow(1, 1), 1) << "a new height opens the window again";
  EXPECT_EQ(tank->pin, 3);
  EXPECT_EQ(truck->pin, 3);
  EXPECT_EQ(g_settingsSerial, 2) << "the host's paste asks for a situation update";
  EXPECT_GT(g_unitAdminWindowHeight, 400);
  // Taken after the first window has closed, so it holds the place that window left for the next
  // one.
  const PackedPoint before = g_prefs.adminWindowPos;
  Steps({Look([&](PortRecord* d) {
           EXPECT_EQ(d->portRect.bottom - d->portRect.top, firstHeight + 60);
           PackedPoint at;
           GetWindowTopLeft(d, &at);
           EXPECT_EQ(at.h, before.h);
           EXPECT_EQ(at.v, before.v);
         }),
         Key(pf::kVkEscape)});
  EXPECT_EQ(UnitAdminWindow(1, 1), 0);
  EXPECT_TRUE(script().ScriptExhausted());
}

// 'V' pastes only a PIN that 'C' copied: before any copy (and after a 'C' with no row selected)
// it gives nothing, above all not PIN 0, the umpire's. A paste asks the players to take a new
// situation only when it changed a PIN.
TEST_F(NetToolWindows, UnitAdministrationPastesOnlyAPinThatWasCopied) {
  UnitRecord* truck = Unit(1, 1011, "*Log", 3);
  UnitRecord* tank = Unit(1, 1001, "Alpha", 7);
  // The inner closure copies its values because these parameters are gone by the time the step
  // runs. Only the outer one may capture by reference.
  const auto pins = [&](const char* after, int truckPin, int tankPin, int serial) {
    return [=] {
      EXPECT_EQ(truck->pin, truckPin) << after;
      EXPECT_EQ(tank->pin, tankPin) << after;
      EXPECT_EQ(g_settingsSerial, serial) << after;
    };
  };
  // The selection counts from 1 and 0 means none, whereas ClickRow counts from 0. Through the
  // steps the serial goes 1, 1, 2, 2: the first two pastes have nothing to give, the third turns
  // Alpha's 7 into 3, and the last finds 3 already there and announces nothing.
  Steps({Look([](PortRecord* d) {
           ScrollingList* list = ListOf(d, 201);
           ASSERT_NE(list, nullptr);
           EXPECT_EQ(list->selected, 0) << "no row is selected at first";
         }),
         Key('C'), ClickRow(201, 2), Key('V'), pins("'V' after a 'C' on no row", 3, 7, 1),
         Key('V'), pins("'V' before any copy", 3, 7, 1),
         ClickRow(201, 0), Key('C'), ClickRow(201, 2), Key('V'), pins("a paste", 3, 3, 2),
         Key('V'), pins("the same PIN pasted again", 3, 3, 2), Key(pf::kVkEscape)});
  EXPECT_EQ(UnitAdminWindow(1, 1), 0);
  EXPECT_TRUE(script().ScriptExhausted());
}

TEST_F(NetToolWindows, UnitAdministrationKeepsTheFirstRowSelected) {
  Unit(1, 1011, "*Log", 3);
  Unit(1, 1001, "Alpha", 7);
  // The first row is 1 here, right beside the 0 that means no selection, so a slip of one when the
  // list is refilled would lose it.
  const auto firstSelected = [](const char* after) {
    return Look([after](PortRecord* d) {
      ScrollingList* list = ListOf(d, 201);
      ASSERT_NE(list, nullptr);
      EXPECT_EQ(list->selected, 1) << "after " << after;
    });
  };
  // The paste puts PIN 3 back on its own row and so changes no PIN, but the selection has to
  // survive it. Item 204 is clicked twice, to turn sorting on and off again.
  Steps({ClickRow(201, 0), Key('C'), Key('V'), firstSelected("a paste"), ClickItem(204), firstSelected("Sort by PIN"), ClickItem(204),
         firstSelected("Sort by PIN off"), Key(pf::kVkEscape)});
  EXPECT_EQ(UnitAdminWindow(1, 1), 0);
  EXPECT_TRUE(script().ScriptExhausted());
}

TEST_F(NetToolWindows, ArtilleryPinWindowSelectAllReachesEveryOffMapRecord) {
  // Links a record to the end of Blue's list, which TearDown frees. The `unit` argument decides
  // the case: null makes an off-map record, and a unit makes one whose PIN this window must leave
  // alone.
  auto battery = [](int pin, UnitRecord* unit) {
    auto* r = new ArtilleryRecord{};
    r->pin = std::uint8_t(pin);
    r->force = 1;
    r->unit = unit;
    r->nameIndex = 254;
    ArtilleryRecord** link = &g_forces[1].artillery;
    while (*link != nullptr) link = &(*link)->next;
    *link = r;
    return r;
  };
  for (ForceRecord& f : g_forces)
    for (UnitRecord* u = f.units; u != nullptr; u = u->next) u->artilleryRecord = nullptr;
  UnitRecord* mortar = Unit(1, 1007, "Mortar", 2);
  ArtilleryRecord* a = battery(4, nullptr);
  ArtilleryRecord* b = battery(5, nullptr);
  ArtilleryRecord* onMap = battery(2, mortar);
  // Backspace removes the old one-digit PIN before 9 is typed, then item 201 selects all and item
  // 1 confirms.
  Steps({Key(pf::kVkBack), Type("9"), ClickItem(201), Shot("net-artillery-pin.png"),
         ClickItem(1)});
  EXPECT_EQ(ArtilleryPinDialog(1, nullptr, a), 1);
  // Both records without a unit take the 9, though the window was opened for the first alone. The
  // mortar's record keeps its 2.
  EXPECT_EQ(a->pin, 9);
  EXPECT_EQ(b->pin, 9);
  EXPECT_EQ(onMap->pin, 2);
  EXPECT_EQ(g_lastAssignedPin, 9);
  EXPECT_EQ(g_settingsSerial, 2);

  // This time nothing is selected besides the record the window is opened for. As that one has a
  // unit, the 11 goes nowhere and the earlier 9 stands.
  Steps({Key(pf::kVkBack), Type("11"), ClickItem(1)});
  EXPECT_EQ(ArtilleryPinDialog(1, nullptr, onMap), 1);
  EXPECT_EQ(onMap->pin, 2) << "a record on the map takes no PIN alone";
  EXPECT_EQ(a->pin, 9);
}

TEST_F(NetToolWindows, StatusWindowButtonsByRole) {
  g_umpireMustStartCombat = 0;
  g_ordersPhaseRunning = 0;
  g_combatRunning = 0;
  g_remoteCombatRunning = 0;
  Player(0, 0, "Ump");
  NetPlayer* blue = Player(7, 1, "Hawk");
  Player(201, 0, "Eye");
  // Equal to the current serial, so Hawk counts as up to date. Eye's stays 0, and that difference
  // is what puts the note on his row.
  blue->settingsSerialSent = 1;
  Steps({Look([](PortRecord* d) {
           EXPECT_EQ(Row(d, 201, 0), "PIN 000, Ump, Umpire [0, 0]");
           EXPECT_EQ(Row(d, 201, 1), "PIN 007, Hawk, Blue,  [0, 0]");
           EXPECT_EQ(Row(d, 201, 2), "PIN 201, Eye, Observer [0, 0] - needs situation update.");
           for (int id : {202, 203, 204, 205, 206, 208}) EXPECT_TRUE(Visible(d, id)) << id;
         }),
         Shot("net-status.png"), Key(pf::kVkEscape)});
  EXPECT_EQ(NetworkStatusWindow(), 0);

  // The window reads the mode when it opens, so the same player list is shown again with another
  // set of buttons.
  g_gameMode = MODE_NETWORK | MODE_TWO_PLAYER_NETWORK;
  Steps({Look([](PortRecord* d) {
           EXPECT_FALSE(Visible(d, 205)) << "a two-player game has one player to update";
           EXPECT_TRUE(Visible(d, 204));
         }),
         Key(pf::kVkEscape)});
  NetworkStatusWindow();

  g_isHost = 0;
  g_isClient = 1;
  Steps({Look([](PortRecord* d) {
           for (int id : {204, 205, 208}) EXPECT_FALSE(Visible(d, id)) << id;
           for (int id : {202, 203, 206}) EXPECT_TRUE(Visible(d, id)) << id;
         }),
         Key(pf::kVkEscape)});
  NetworkStatusWindow();
  EXPECT_TRUE(script().ScriptExhausted());
}

// The umpire hosts Alpha, Bravo and Charlie over loopback and selects Bravo's row; then a
// player's connection closes, which the window's own steps take in while its rows stand. The
// action reaches Bravo, or nobody when Bravo is the one that left, never the player below.
TEST_F(NetToolWindows, StatusWindowActsOnTheSelectedRowsPlayerAfterAnotherLeaves) {
  // The rows are Ump 0, Alpha 1, Bravo 2 and Charlie 3. Once Alpha has gone, the player list holds
  // Charlie at place 2 while the window still shows Bravo there. An action that went by row number
  // would then hit Charlie.
  const struct Case {
    const char* what;
    int button;
    int leaver;  // 0 Alpha, 1 Bravo
  } cases[] = {
      {"disconnect after Alpha left", 204, 0},
      {"ping after Alpha left", 208, 0},
      {"disconnect after Bravo left", 204, 1},
  };
  g_ordersPhaseRunning = 0;
  g_combatRunning = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own port and endpoint, and the connections are closed at the end of the
    // turn so that the next one starts from a new list.
    const int port = net_test::FreePort();
    ASSERT_TRUE(OpenNetworkEndpoint(true, net_test::Loopback(), port, NetReceiveMessage,
                                    NetConnectionLost));
    std::strcpy(g_netPlayers->callSign, "Ump");
    std::vector<std::unique_ptr<net_test::RawPeer>> peers;
    NetPlayer* players[3] = {};
    const char* names[3] = {"Alpha", "Bravo", "Charlie"};
    for (int i = 0; i < 3; ++i) {
      // Each connection is let in as a player of PIN 1, 2, 3 once the host has taken it.
      peers.push_back(std::make_unique<net_test::RawPeer>(port));
      // The host takes a connection in only while its transport is being run, so the wait drives
      // it: at most 400 turns of 5 ms, about two seconds.
      for (int t = 0; t < 400 && g_pendingPlayers == nullptr; ++t) {
        TransportIdle();
        usleep(5000);
      }
      NetPlayer* p = g_pendingPlayers;
      ASSERT_NE(p, nullptr);
      // Done by hand in place of the join exchange. The next turn waits for `g_pendingPlayers` to
      // fill again, so this player has to be off that list by then.
      p->pin = std::uint8_t(i + 1);
      p->force = 1;
      std::strcpy(p->callSign, names[i]);
      p->joinPending = 0;
      p->endpoint->admission = NetAdmission::kPlayer;
      InsertPlayerByPin(p);
      players[i] = p;
    }
    NetPlayer* leaver = players[c.leaver];
    // What Bravo and Charlie receive; they answer a ping, and once one of them has been pinged
    // the umpire closes the window.
    std::vector<std::uint8_t> got[3];
    int pumps = 0;
    // It queues itself again instead of looping, so the window's own event loop gets to run
    // between looks. After 400 empty looks it presses Escape anyway, and a lost ping ends in a
    // failed check, not a hang.
    std::function<void()> answer = [&] {
      for (int i : {1, 2})
        peers[std::size_t(i)]->ForEachMessage(
            [&](const std::vector<std::uint8_t>& m) { got[i].push_back(m[0]); });
      if (got[1].empty() && got[2].empty() && ++pumps < 400) {
        usleep(5000);
        script().Call(answer);
        return;
      }
      Key(pf::kVkEscape)();
    };
    int tries = 0;
    // The button may be clicked only after the host has taken in the loss, or the case would not
    // be tested. Until then this too goes back through the window's loop, for at most 400 tries.
    std::function<void()> afterTheLeave = [&] {
      if (IsListedPlayer(leaver) && ++tries < 400) {
        usleep(5000);
        script().Call(afterTheLeave);
        return;
      }
      // The leaver is already off the player list, but the row drawn earlier still names Bravo at
      // 2. That gap between the rows and the list is the point of the test.
      Look([&](PortRecord* d) { EXPECT_EQ(Row(d, 201, 2).rfind("PIN 002, Bravo,", 0), 0u); })();
      ClickItem(c.button)();
      if (c.button == 208) script().Call(answer);
    };
    // The inner call is queued behind the click, so Bravo's row is selected before the connection
    // closes.
    script().Call([&] {
      ClickRow(201, 2)();
      script().Call([&] {
        peers[std::size_t(c.leaver)]->Close();
        script().Call(afterTheLeave);
      });
    });
    // A disconnect ends the window with 1. A ping leaves it open, and the Escape sent by `answer`
    // closes it with 0.
    EXPECT_EQ(NetworkStatusWindow(), c.button == 204 ? 1 : 0);
    EXPECT_FALSE(IsListedPlayer(leaver));
    EXPECT_TRUE(IsListedPlayer(players[2])) << "Charlie is untouched";
    const bool bravoLeft = c.leaver == 1;
    // Bravo stays listed in one case only, the ping after Alpha left. In the others he was
    // disconnected or had gone himself.
    EXPECT_EQ(IsListedPlayer(players[1]), !bravoLeft && c.button != 204);
    // One more look at both connections, so that a message arriving after the window closed is
    // counted too and Charlie's empty list means something.
    for (int i : {1, 2})
      peers[std::size_t(i)]->ForEachMessage(
          [&](const std::vector<std::uint8_t>& m) { got[i].push_back(m[0]); }, 20);
    EXPECT_FALSE(peers[2]->closed());
    EXPECT_TRUE(got[2].empty());
    if (!bravoLeft && c.button == 204) {
      EXPECT_TRUE(peers[1]->closed());
    }
    if (c.button == 208) {
      EXPECT_EQ(got[1], std::vector<std::uint8_t>{NET_MSG_PING});
    }
    EXPECT_TRUE(script().ScriptExhausted());
    CloseAllConnections();
  }
}

TEST_F(NetToolWindows, OtherNetworkToolsTimeOutHiddenAreaAndNotConnected) {
  g_netTimeout = 30;
  g_netState = NET_STATE_IDLE;
  g_umpireUsingAI = 0;
  // Clears what was played before, so the alert sound found below belongs to this window.
  audio_->Clear();
  // Item 226 needs a connection, so it raises an alert that Return dismisses. The field then goes
  // from 30 to 95, which is cut to 90 at once, while a 5 may stand until the window closes and is
  // raised to 10. Item 230, clicked plainly or with Shift alone, does not close the window.
  Steps({ClickItem(226),
         [this] {
           PortRecord* d = Front();
           ASSERT_NE(d, nullptr);
           // Item 229 belongs to the tools window, so its absence shows that another dialog is in
           // front.
           EXPECT_EQ(FindDialogItem(d, 229), nullptr) << "the not-connected alert is in front";
           script().PressKey(pf::kVkReturn);
         },
         ClickItem(229), Key(pf::kVkEnd), Key(pf::kVkBack), Key(pf::kVkBack), Type("95"),
         Look([](PortRecord* d) { EXPECT_EQ(GetItemNumber(d, 229, 0), 90); }),
         Key(pf::kVkBack), Key(pf::kVkBack), Type("5"),
         ClickItem(230), ClickItem(230, {pf::kVkShift}),
         Look([](PortRecord* d) { EXPECT_NE(FindDialogItem(d, 229), nullptr) << "still open"; }),
         Key(pf::kVkEscape)});
  EXPECT_EQ(MoreNetworkToolsDialog(), 0);
  EXPECT_EQ(g_netTimeout, 10) << "5 is raised to the least";
  bool alerted = false;
  for (const auto& e : audio_->Played()) alerted = alerted || e.name == "WAVE 13071";
  EXPECT_TRUE(alerted);

  // With Shift and Alt both held, the same item does end the window and its number is the result.
  Steps({ClickItem(230, {pf::kVkShift, pf::kVkAlt})});
  EXPECT_EQ(MoreNetworkToolsDialog(), 230);
  EXPECT_EQ(g_netTimeout, 10);
  EXPECT_TRUE(script().ScriptExhausted());
}

// A chat sent from the Communications window while the host has just gone: the send waits, sees
// the loss and closes the window; neither the line's Return nor Transmit may use it after.
TEST_F(NetToolWindows, AChatSentAsTheHostDropsLeavesNoClosedWindowBehind) {
  for (const bool transmit : {false, true}) {
    SCOPED_TRACE(transmit ? "Transmit" : "Return");
    // A listener stands in for the host; this computer joins it.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    // The port is left at 0, so the system picks a free one, and getsockname reads back which it
    // was.
    sockaddr_in in{};
    in.sin_family = AF_INET;
    in.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener, reinterpret_cast<sockaddr*>(&in), sizeof in);
    socklen_t size = sizeof in;
    getsockname(listener, reinterpret_cast<sockaddr*>(&in), &size);
    listen(listener, 1);
    g_isHost = 0;
    g_isClient = 1;
    ASSERT_TRUE(OpenNetworkEndpoint(false, PackIPv4(127, 0, 0, 1), ntohs(in.sin_port),
                                    NetReceiveMessage, NetConnectionLost));
    g_netState = NET_STATE_CONNECTED;
    const int host = accept(listener, nullptr, nullptr);
    close(listener);
    // The host leaves no room to send, then goes.
    const std::uint8_t noCredit[5] = {FRAME_CREDIT, 0, 0, 0, 0};
    // The frame is its type byte and four zero bytes, which bring this computer's credit down to
    // nothing. MSG_NOSIGNAL turns a broken connection into an error result instead of a signal
    // that ends the test program.
    ASSERT_EQ(send(host, noCredit, sizeof noCredit, MSG_NOSIGNAL), 5);
    // The credit has to be gone before the host closes, otherwise the chat could be sent at once
    // and the send would never wait. The loop allows about a second.
    for (int i = 0; i < 200 && g_netPlayers->endpoint->sendCredit != 0; ++i) {
      TransportIdle();
      usleep(5000);
    }
    ASSERT_EQ(g_netPlayers->endpoint->sendCredit, 0);
    close(host);
    OpenCommsWindow(nullptr);
    ASSERT_NE(g_commsWindow, nullptr);
    // Kept only to compare addresses. The window it points to is gone once the send has seen the
    // loss, so it must not be read after that.
    PortRecord* window = g_commsWindow;
    std::strcpy(g_commsTextItem->text, "Hold the bridge");
    if (transmit) {
      SetCurrentPort(window);
      const pf::Point p = ItemCentre(window, 225);
      script().Click(p.x, p.y);
      // Events are pulled one by one until the click has been dispatched and the window has
      // closed, at most 20 times.
      for (int i = 0; i < 20 && g_commsWindow != nullptr; ++i)
        if (GetNextEvent(-1, &g_event, 0, nullptr) == EVENT_MOUSE_DOWN) DispatchMouseDown();
    } else {
      FloatingTextKey(13);
    }
    EXPECT_EQ(g_commsWindow, nullptr);
    // A current port still pointing at the closed window would make the next drawing use it, and a
    // null port would be no better, so both are checked.
    EXPECT_NE(g_currentPort, window);
    EXPECT_NE(g_currentPort, nullptr);
    CloseAllConnections();
    g_isClient = 0;
  }
}

TEST_F(NetToolWindows, CommunicationsBoxesAndLine) {
  g_netState = NET_STATE_CONNECTED;
  Player(0, 0, "Ump");
  Player(7, 1, "Hawk");  // no connection: the line is kept here only
  OpenCommsWindow(nullptr);
  ASSERT_NE(g_commsWindow, nullptr);
  PortRecord* d = g_commsWindow;
  EXPECT_FALSE(Visible(d, 220)) << "the host has no Host box";
  EXPECT_EQ(GetItemValue(d, 221, 0), 1) << "the host starts with All";
  EXPECT_TRUE(Visible(d, 225));
  // All is 0x200 and Host is 0x100, while the force boxes use the low bits. Blue and Red together
  // therefore give 0x3.
  EXPECT_EQ(CommsRecipientMask(), 0x200u);
  // This window stays open beside the map and has no loop of its own, so the test pulls the events
  // and dispatches the press itself instead of using Steps.
  auto click = [&](int id) {
    const pf::Point p = ItemCentre(d, id);
    script().Click(p.x, p.y);
    for (int i = 0; i < 20; ++i)
      if (GetNextEvent(-1, &g_event, 0, nullptr) == EVENT_MOUSE_DOWN) DispatchMouseDown();
  };
  click(223);  // Red
  EXPECT_EQ(GetItemValue(d, 221, 0), 0) << "a force box clears All";
  click(222);  // Blue
  EXPECT_EQ(CommsRecipientMask(), 0x3u);
  click(221);  // All
  EXPECT_EQ(CommsRecipientMask(), 0x200u) << "All clears every force box";
  EXPECT_EQ(GetItemValue(d, 222, 0), 0);

  ScrollingList* list = ListOf(d, 226);
  ASSERT_NE(list, nullptr);
  // The line is still empty here, so nothing may be added to the list. The next send differs only
  // in having text.
  SendChatFromWindow();
  EXPECT_EQ(ListRowCount(list), 0) << "an empty line sends nothing";
  std::strcpy(g_commsTextItem->text, "Hold the bridge");
  SendChatFromWindow();
  ASSERT_EQ(ListRowCount(list), 1);
  EXPECT_EQ(Row(d, 226, 0), "Ump: Hold the bridge");
  EXPECT_STREQ(g_commsTextItem->text, "");
  ShowChatLine("Hawk: Bridge held");
  ASSERT_EQ(ListRowCount(list), 2);
  std::string error;
  EXPECT_TRUE(script().Screenshot(Artifact("net-comms.png"), &error)) << error;
  CloseCommsWindow();
  EXPECT_EQ(g_commsWindow, nullptr);

  // The role is read when the window opens, so the same list of players is now seen from a
  // player's side, with the Host box in play.
  g_isHost = 0;
  g_isClient = 1;
  OpenCommsWindow("Ump: welcome");
  ASSERT_NE(g_commsWindow, nullptr);
  d = g_commsWindow;
  EXPECT_EQ(GetItemValue(d, 220, 0), 1) << "a player starts with Host";
  EXPECT_EQ(Row(d, 226, 0), "Ump: welcome");
  click(221);
  EXPECT_EQ(CommsRecipientMask(), 0x200u) << "All clears Host";
  click(220);
  EXPECT_EQ(CommsRecipientMask(), 0x100u) << "Host clears All";
  click(224);
  // Host's 0x100 and the 0x4 of box 224 stand together. Only All excludes the others.
  EXPECT_EQ(CommsRecipientMask(), 0x104u) << "Host goes with a force";
  CloseCommsWindow();

  g_netState = NET_STATE_IDLE;
  OpenCommsWindow(nullptr);
  EXPECT_EQ(g_commsWindow, nullptr) << "no connection, no window";
}

// The message line, typed into, rubbed out and sent, looks as the window draws it whole: the
// text in the line's own font (black, Arial 10) whatever font the window was left with, and the
// line's frame kept.
TEST_F(NetToolWindows, TheMessageLineLooksAsTheWindowDrawsItWhole) {
  g_netState = NET_STATE_CONNECTED;
  Player(0, 0, "Ump");
  Player(7, 1, "Hawk");  // no connection: the line is kept here only
  OpenCommsWindow(nullptr);
  ASSERT_NE(g_commsWindow, nullptr);
  PortRecord* d = g_commsWindow;
  ASSERT_NE(g_commsTextItem, nullptr);
  // Two pixels more on each side take in the frame, so typing that damages it shows up in the
  // comparison.
  ShortRect line = g_commsTextItem->rect;
  GrowRect(&line, 2, 2);
  // Reads the area row by row in a fixed order, so two readings can be compared as a whole and one
  // differing pixel is enough to fail.
  auto shown = [&] {
    std::vector<pf::ColorRef> out;
    for (int y = line.top; y < line.bottom; ++y)
      for (int x = line.left; x < line.right; ++x) out.push_back(pf::GetPixelAt(*d->dc, x, y));
    return out;
  };
  auto black = [](const std::vector<pf::ColorRef>& pixels) {
    int n = 0;
    for (pf::ColorRef p : pixels) n += (p & 0xFFFFFF) == 0;
    return n;
  };
  // `text` tells whether black must show after the step. Once the line has been sent there must be
  // none at all, so the frame itself may not contain pure black.
  struct Step {
    const char* what;
    std::function<void()> act;
    bool text;
  } steps[] = {
      {"typed", [] { for (char c : std::string("Hold the bridge")) FloatingTextKey(c); }, true},
      {"rubbed out", [] { FloatingTextKey(8); }, true},
      {"sent", [] { FloatingTextKey(13); }, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    ASSERT_EQ(g_commsWindow, d);
    // This has to be read before the redraw below, which paints over whatever the keys left on the
    // screen.
    const std::vector<pf::ColorRef> typed = shown();
    DrawMockDialog(d, 0);
    const std::vector<pf::ColorRef> whole = shown();
    EXPECT_EQ(black(whole) > 0, step.text) << "the text shows";
    EXPECT_TRUE(typed == whole) << black(typed) << " black pixels as typed, " << black(whole)
                                << " as the window draws the line";
  }
  // The backspace took the last letter before Return, so the line that was sent ends in "bridg".
  EXPECT_EQ(Row(d, 226, 0), "Ump: Hold the bridg");
  CloseCommsWindow();
}

// In front of the map, the message line takes from a key only the character it gives: End,
// Delete or Ctrl+A type nothing into it.
TEST_F(NetToolWindows, TheMessageLineTypesOnlyWhatAKeyGives) {
  g_netState = NET_STATE_CONNECTED;
  Player(0, 0, "Ump");
  OpenCommsWindow(nullptr);
  ASSERT_NE(g_commsWindow, nullptr);
  PortRecord* d = g_commsWindow;
  for (const fieldkeys::FieldKey& row : fieldkeys::Table()) {
    SCOPED_TRACE(row.name);
    // Each key starts with an empty line and the caret at its beginning, so a stray character from
    // one row of the table cannot show up in the next.
    g_commsTextItem->text[0] = '\0';
    d->editPosition = 0;
    pf::SetForegroundWindow(d->window);
    fieldkeys::TypeXThen(script(), row);
    // Goes on while input is left in the script or an event is waiting, since a key can give more
    // than one event. The bound of 40 keeps a stuck queue from hanging the test.
    for (int i = 0; i < 40 && !(script().ScriptExhausted() && !EventAvailable(0, nullptr)); ++i)
      if (GetNextEvent(-1, &g_event, 0, nullptr) == EVENT_KEY_DOWN) DispatchKeyDown();
    ASSERT_EQ(g_commsWindow, d);
    EXPECT_STREQ(g_commsTextItem->text, row.after);
  }
  CloseCommsWindow();
}

TEST_F(NetToolWindows, SendASoundListsStopsAndRemembersItsRow) {
  const std::filesystem::path sounds = root_ / "zSounds";
  std::filesystem::create_directories(sounds);
  // The first line promises one name more than the file holds; the list must stop at the names
  // that are there.
  std::ofstream(sounds / "000 Music List.txt") << "3\nDrums\nBugle\n";
  WriteSilentWave(sounds / "Drums.wav", 4000);
  WriteSilentWave(sounds / "Bugle.wav", 20 * 8000);  // long enough to be dragged meanwhile
  g_lastSoundRow = 0;
  // The window is dragged by its title while its sound plays, as at any other time.
  pf::Rect before{};
  // `before` is filled when the step runs, just ahead of the drag, and the later check measures
  // the move of 120 by 60 against it.
  const StepFn dragTitle = [this, &before] {
    PortRecord* d = Front();
    ASSERT_NE(d, nullptr);
    before = pf::GetWindowRect(d->window);
    ScriptTitleDrag(script(), d->window, {(before.right - before.left) / 2, 8}, 120, 60);
  };
  Steps({Look([](PortRecord* d) {
           EXPECT_EQ(ListRowCount(ListOf(d, 200)), 2) << "a count of 3 with two names";
           EXPECT_EQ(Row(d, 200, 1), "Bugle");
           EXPECT_FALSE(Visible(d, 202));
         }),
         ClickRow(200, 1), ClickItem(201),
         Look([](PortRecord* d) {
           EXPECT_TRUE(Visible(d, 202)) << "the stop buttons show while it plays";
           EXPECT_TRUE(Visible(d, 203));
         }),
         dragTitle,
         Look([&before](PortRecord* d) {
           const pf::Rect after = pf::GetWindowRect(d->window);
           EXPECT_EQ(after.left - before.left, 120) << "the window did not follow the drag";
           EXPECT_EQ(after.top - before.top, 60) << "the window did not follow the drag";
           EXPECT_TRUE(Visible(d, 202)) << "the sound plays on";
         }),
         ClickItem(202),
         Look([](PortRecord* d) { EXPECT_FALSE(Visible(d, 202)); }),
         Key(pf::kVkEscape)});
  SendSoundWindow(nullptr);
  // The remembered row counts from 0 and the list's selection from 1, so Bugle is 1 here and 2
  // when the window opens again.
  EXPECT_EQ(g_lastSoundRow, 1);
  bool played = false;
  for (const auto& e : audio_->Played()) played = played || e.name == "zSounds\\Bugle.wav";
  EXPECT_TRUE(played);
  Steps({Look([](PortRecord* d) { EXPECT_EQ(ListOf(d, 200)->selected, 2) << "the last row"; }),
         Key(pf::kVkEscape)});
  SendSoundWindow(nullptr);
  EXPECT_TRUE(script().ScriptExhausted());
}

TEST_F(NetToolWindows, NetworkErrorsWindowListsClosesByItselfAndSavesCrLf) {
  // No input has been queued, so if a window did open, it would have nothing to close it but its
  // own timer.
  NetworkErrorsWindow(10, 8599);  // nothing listed: no window, no input needed
  NetPlayer a{};
  a.pin = 12;
  std::strcpy(a.callSign, "PlayerX");
  NetPlayer b{};
  b.pin = 201;
  std::strcpy(b.callSign, "Eye");
  AddNetError(&a);
  AddNetError(&b);
  // The last step only waits, a little longer than the ten seconds, and no key is pressed. The
  // window must therefore end through its own timer.
  Steps({Look([](PortRecord* d) {
           EXPECT_EQ(Row(d, 200, 0), "PIN 012 - PlayerX");
           EXPECT_EQ(Row(d, 200, 1), "PIN 201 - Eye");
           // Each row ends in a carriage return and a line feed, the last one included.
           EXPECT_EQ(ListRowsAsText(ListOf(d, 200)), "PIN 012 - PlayerX\r\nPIN 201 - Eye\r\n");
         }),
         Shot("net-errors.png"), [this] { script().Wait(10200); }});
  NetworkErrorsWindow(10, 8599);
  EXPECT_EQ(Front(), nullptr) << "closed by itself after 10 seconds";
  EXPECT_TRUE(script().ScriptExhausted());
}

}  // namespace

// The umpire's update to all asks first while a player's orders were not collected since he last
// received the host's lists: Yes collects them, No updates anyway, Cancel (or Escape) leaves
// everything as it was. Once collected, nothing is asked. An observer gives no orders.
TEST_F(NetToolWindows, AnUpdateToAllAsksWhilePlayersOrdersAreNotCollected) {
  // A question is due only when a real player's orders are still out. PIN 201 marks the observer,
  // whose orders count as not collected here and yet must not raise it.
  const struct Case {
    const char* what;
    int pin;
    int collected;
    int key;  // 0: no question
    int updateAsked;
  } cases[] = {
      {"update anyway", 3, 0, 'N', 1},
      {"Escape leaves it", 3, 0, pf::kVkEscape, 0},
      {"collected since", 3, 1, 0, 1},
      {"only an observer", 201, 0, 0, 1},
  };
  g_remoteCombatRunning = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The first entry is the umpire himself. His own collected mark stays 0 in each case, so the
    // cases without a question also show that he is not counted among the players.
    auto* own = new NetPlayer{};
    auto* p = new NetPlayer{};
    own->next = p;
    p->prev = own;
    p->pin = std::uint8_t(c.pin);
    p->force = c.pin == 201 ? 0 : 1;
    p->ordersCollected = std::uint8_t(c.collected);
    g_netPlayers = own;
    g_netState = NET_STATE_CONNECTED;
    g_situationUpdateRequested = 0;
    // The answer is queued before the command, because the question is served inside that call.
    // Where none is expected, no key is queued.
    if (c.key != 0) script().PressKey(c.key);
    NetworkMenuCommand(2);
    EXPECT_EQ(g_situationUpdateRequested, c.updateAsked);
    // A key left over would mean that the question was never asked.
    EXPECT_TRUE(script().ScriptExhausted());
    FreePlayerList(g_netPlayers);
  }
  g_situationUpdateRequested = 0;
}

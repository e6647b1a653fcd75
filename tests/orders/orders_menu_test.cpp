// The Orders menu, picking a unit on the map, Find Unit, the orders time limit and the stops of
// the last combat phase told as the orders phase begins, in the real orders loop over the sample
// (solitaire: Blue orders).
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "combat/combat_phase.h"
#include "combat/movement.h"
#include "combat/unit_transport.h"
#include "combat/victory.h"
#include "gamedata/auto_saves.h"
#include "gamedata/marker_rects.h"
#include "gamedata/order_queue.h"
#include "gamedata/passwords.h"
#include "gamedata/terrain_grid.h"
#include "network/net_messages.h"
#include "network/net_state.h"
#include "network/transport.h"
#include "network/ui/comms_window.h"
#include "network/ui/comms_window_actions.h"
#include "orders/ordering_force.h"
#include "orders/orders_loop_fixture.h"
#include "orders/orders_time_limit.h"
#include "orders/run_out.h"
#include "orders/ui/find_unit_dialog.h"
#include "orders/ui/orders_phase.h"
#include "orders/ui/orders_windows.h"
#include "orders/ui/pick_map_unit.h"
#include "orders/ui/range_circle.h"
#include "orders/ui/unit_action_menu.h"
#include "platform/ui/desktop.h"
#include "platform/ui/draw.h"
#include "platform/ui/keys.h"
#include "platform/ui/menu.h"
#include "platform/ui/sound.h"
#include "platform/ui/window.h"
#include "reports/ui/oob_windows.h"
#include "shell/main_window.h"
#include "shell/map_menu.h"
#include "shell/map_window.h"
#include "shell/situation_map.h"
#include "shell/message_lines.h"
#include "shell/startup.h"
#include "toolbox/ui/scrolling_list.h"
#include "toolbox/ui/sounds.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/ports.h"
#include "toolbox/ui/port_drawing.h"
#include "toolbox/ui/port_font.h"
#include "toolbox/colors.h"
#include "tools/combatrun/combat_harness.h"
#include "tests/platform/front_alert.h"
#include "tests/platform/rest_probe.h"

namespace {

constexpr int kTank = 1001;

class OrdersMenu : public OrdersLoopTest {
 protected:
  void SetUp() override {
    OrdersLoopTest::SetUp();
    BlueOrdersInSolitaire(true);
  }
  void TearDown() override {
    g_ordersTimeLimit = 0;
    g_timeLimitBeginsCombat = 0;
    g_ordersPhaseRunning = 0;
    g_pendingOrdersUnit = nullptr;
    g_ownForce = 0;
    OrdersLoopTest::TearDown();
  }

  bool Played(const std::string& id) const {
    for (const auto& e : audio_->Played()) {
      if (e.name.find(id) != std::string::npos) return true;
    }
    return false;
  }
};

// The game as a load of a saved file leaves it, before anything of its set-up or orders phase
// has run.
using LoadedGameMenus = OrdersLoopTest;

TEST_F(LoadedGameMenus, EveryMarkFollowsTheSettingTheLoadLeft) {
  // Every item that shows a setting by its mark. `carried`: the saved game holds the setting,
  // and its load brings it back; the others stay as the program had them.
  struct Mark {
    const char* what;
    MenuHandle* menu;
    int item;
    std::function<int()> setting;
    std::function<void(int)> set;  // null: the test cannot set it here
    bool carried = false;
  };
  const std::vector<Mark> marks = {
      {"Automatic Saves Last Turn", &g_fileMenu, 5, [] { return int(g_autoSaveMode == 5); },
       [](int on) { g_autoSaveMode = std::int16_t(on ? 5 : 0); }},
      {"Automatic Saves All Turns", &g_fileMenu, 6, [] { return int(g_autoSaveMode == 6); },
       nullptr},
      {"PBM Send Orders", &g_fileMenu, 8, [] { return int(g_pbmOrdersSent); },
       [](int on) { g_pbmOrdersSent = std::int16_t(on); }},
      {"PBM Receive Orders", &g_fileMenu, 9, [] { return int(g_pbmOrdersReceived); },
       [](int on) { g_pbmOrdersReceived = std::int16_t(on); }},
      {"Begin Combat Phase (this seat done)", &g_combatMenu, 1, [] { return int(g_ownOrdersDone); },
       [](int on) { g_ownOrdersDone = std::int16_t(on); }},
      {"Do Blue Unit Orders", &g_ordersMenu, 1, [] { return int(g_orderingForce == FORCE_BLUE); },
       nullptr},
      {"Frame Own Units", &g_mapMenu, 5, [] { return int(g_frameOwnUnits); },
       [](int on) { g_frameOwnUnits = on; }},
      {"Hide Units of Teammates", &g_mapMenu, 6, [] { return int(g_mapHideBits & 8); },
       [](int on) { g_mapHideBits = std::int16_t(on ? g_mapHideBits | 8 : g_mapHideBits & ~8); }},
      {"Hide Units With Orders", &g_mapMenu, 7, [] { return int(g_mapHideBits & 2); },
       [](int on) { g_mapHideBits = std::int16_t(on ? g_mapHideBits | 2 : g_mapHideBits & ~2); }},
      {"Hide Units With Checks", &g_mapMenu, 8, [] { return int(g_mapHideBits & 4); },
       [](int on) { g_mapHideBits = std::int16_t(on ? g_mapHideBits | 4 : g_mapHideBits & ~4); }},
      {"Hide All Units", &g_mapMenu, 9, [] { return int(g_mapHideBits & 16); },
       [](int on) { g_mapHideBits = std::int16_t(on ? g_mapHideBits | 16 : g_mapHideBits & ~16); }},
      {"View Terrain", &g_mapMenu, 12, [] { return int(g_viewTerrain); },
       [](int on) { g_viewTerrain = on; }},
      {"Show Scroll Bars", &g_mapMenu, 16, [] { return int(g_showScrollBars); }, nullptr},
      {"Show 1000m Grid", &g_mapMenu, 17, [] { return int(g_gridOption != 0); },
       [](int on) { g_gridOption = on ? 2 : 0; }},
      {"Show Grid Coordinates", &g_mapMenu, 18, [] { return int(g_gridOption == 2); }, nullptr},
      {"Show Situation Map", &g_mapMenu, 19, [] { return int(g_situationMapWindow != nullptr); },
       nullptr},
      {"View Overlay", &g_mapMenu, 24, [] { return int(g_overlayShown); },
       [](int on) { g_overlayShown = on; }},
      {"View Place Names", &g_mapMenu, 26, [] { return int(g_placeNamesShown); },
       [](int on) { g_placeNamesShown = on; }},
      {"Terrain Analysis", &g_mapMenu, 27, [] { return int(g_terrainAnalysisView); },
       [](int on) { g_terrainAnalysisView = on; }},
      {"Plot Unit Names", &g_plottingMenu, 1, [] { return int(g_plotUnitNames); },
       [](int on) { g_plotUnitNames = on; }, true},
      {"Plot Fire Support", &g_plottingMenu, 2, [] { return int(g_plotFireSupport); },
       [](int on) { g_plotFireSupport = on; }, true},
      {"Plot TRPs", &g_plottingMenu, 3, [] { return int(g_plotTrps); },
       [](int on) { g_plotTrps = on; }, true},
      // The sample's load turns its mission objectives on.
      {"Plot Mission Objectives", &g_plottingMenu, 4, [] { return int(g_plotObjectives); },
       [](int on) { g_plotObjectives = std::int16_t(on); }},
      {"Plot Minefield Lanes", &g_plottingMenu, 5, [] { return int(g_plotMinefieldLanes); },
       [](int on) { g_plotMinefieldLanes = on; }, true},
      {"Plot Wrecks", &g_plottingMenu, 8, [] { return int(g_plotWrecks); },
       [](int on) { g_plotWrecks = on; }},
      {"Umpire Tools", &g_optionsMenu, 1, [] { return int(g_umpireTools); },
       [](int on) { g_umpireTools = std::int16_t(on); }},
      {"Click Sound Only", &g_optionsMenu, 2, [] { return int(g_clickSoundOnly); },
       [](int on) { g_clickSoundOnly = std::int16_t(on); }},
      {"Orders Time Limit", &g_optionsMenu, 7, [] { return int(g_ordersTimeLimit != 0); },
       [](int on) { g_ordersTimeLimit = on * 5; }},
      {"Ignore Set-up Limits", &g_optionsMenu, 20, [] { return int(g_ignoreSetupLimits); },
       [](int on) { g_ignoreSetupLimits = std::int16_t(on); }},
      {"Pause Game", &g_networkMenu, 6, [] { return int(g_gamePaused); },
       [](int on) { g_gamePaused = std::int16_t(on); }},
      {"Umpire Starts Combat", &g_networkMenu, 8, [] { return int(g_umpireMustStartCombat); },
       [](int on) { g_umpireMustStartCombat = std::int16_t(on); }},
  };
  const auto folder = root_ / "Auto Saves";
  for (int on : {1, 0}) {
    SCOPED_TRACE(on ? "settings on" : "settings off");
    // The game saved with its settings; then the items and the settings the file holds left the
    // other way, as the last game may leave them.
    for (const Mark& mark : marks) {
      if (mark.set) mark.set(on);
    }
    const std::int16_t autoSave = g_autoSaveMode;
    g_autoSaveMode = AUTOSAVE_LAST_TURN;
    ASSERT_EQ(SaveGame(SAVE_AUTOMATIC), 0);
    g_autoSaveMode = autoSave;
    for (const Mark& mark : marks) {
      CheckMenuItemFlag(*mark.menu, mark.item, !mark.setting());
      if (mark.carried) mark.set(!on);
    }
    std::string saved;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
      saved = e.path().filename().string();
    }
    ASSERT_EQ(MakeFileSpec(0, pf::GamePath(folder.string()) + "\\", saved, &g_savedGameSpec), 0);
    ASSERT_EQ(LoadSavedGame(1, 0), 1);
    ASSERT_EQ(StartGame(1, LOAD_SAVED_GAME), 0);
    for (const Mark& mark : marks) {
      SCOPED_TRACE(mark.what);
      if (mark.carried) {
        EXPECT_EQ(mark.setting() != 0, on != 0) << "the load did not bring the setting back";
      }
      EXPECT_EQ(Checked(*mark.menu, mark.item), mark.setting() != 0);
    }
    // The replay's passes and the orders phase show the plotting items again after each load.
    for (const Mark& mark : marks) {
      if (mark.menu == &g_plottingMenu) {
        CheckMenuItemFlag(g_plottingMenu, mark.item, !mark.setting());
      }
    }
    g_combatPresenter->SyncPlottingChecks();
    for (const Mark& mark : marks) {
      if (mark.menu != &g_plottingMenu) continue;
      SCOPED_TRACE(mark.what);
      EXPECT_EQ(Checked(g_plottingMenu, mark.item), mark.setting() != 0) << "after a replay's load";
    }
  }
  for (const Mark& mark : marks) {
    if (mark.set) mark.set(0);
  }
  g_plotWrecks = 1;
  g_umpireMustStartCombat = 1;
}

using PausedNetworkGame = OrdersLoopTest;

TEST_F(PausedNetworkGame, TheResumedMapIsOnTheScreenBeforeTheResumeSoundPlays) {
  // A display that shows frames as a real one does, and a sound output that notes the frame on
  // show as each sound starts: a synchronous sound holds the program until it ends.
  pf::testing::RestProbe probe;
  class FrameAtSound : public pf::RecordingAudioDevice {
   public:
    explicit FrameAtSound(pf::testing::RestProbe* probe) : probe_(probe) {}
    void Start(std::shared_ptr<const pf::SoundClip> clip, bool loop) override {
      shown = probe_->Shown();
      pf::RecordingAudioDevice::Start(std::move(clip), loop);
    }
    pf::Surface shown;

   private:
    pf::testing::RestProbe* probe_;
  };
  auto owned = std::make_unique<FrameAtSound>(&probe);
  FrameAtSound* sound = owned.get();
  pf::SetAudioDevice(std::move(owned));
  g_gameMode = MODE_NETWORK | MODE_TWO_PLAYER_NETWORK;
  g_isClient = 1;
  g_currentEndpoint = nullptr;
  const std::uint8_t pause[2] = {NET_MSG_PAUSE, 0};
  NetReceiveMessage(pause, 2);
  RedrawMapWindow();
  pf::PresentDesktop();
  const pf::Surface paused = probe.Shown();
  const std::uint8_t resume[2] = {NET_MSG_RESUME, 0};
  NetReceiveMessage(resume, 2);
  pf::PresentDesktop();
  const pf::Surface resumed = probe.Shown();
  const pf::Surface atSound = sound->shown;
  g_isClient = 0;
  g_gameMode = 0;
  pf::SetAudioDevice(nullptr);
  ASSERT_NE(resumed.pixels, paused.pixels) << "resuming changed nothing on the screen";
  EXPECT_TRUE(atSound.pixels == resumed.pixels)
      << "the resume sound played over the paused frame";
}

TEST_F(OrdersMenu, ForceItemsRequestASwitchAndSupportItemsAWindow) {
  HandleOrdersMenu(2);
  EXPECT_EQ(g_requestedOrderingForce, FORCE_RED);
  HandleOrdersMenu(1);  // the force that already orders: none
  EXPECT_EQ(g_requestedOrderingForce, NO_FORCE);
  HandleOrdersMenu(10);
  EXPECT_EQ(g_supportWindowRequest, SUPPORT_WINDOW_ARTILLERY);
  HandleOrdersMenu(11);
  EXPECT_EQ(g_supportWindowRequest, SUPPORT_WINDOW_AIR);
  g_supportWindowRequest = 0;
  for (int separator : {9, 12, 18, 23, 26}) HandleOrdersMenu(separator);
  EXPECT_EQ(g_supportWindowRequest, 0);
  // Network: no switch while the other computers are still in combat.
  g_gameMode = MODE_NETWORK | MODE_TEAMS_NETWORK;
  g_remoteCombatRunning = 1;
  g_requestedOrderingForce = FORCE_BLUE;
  script().Call([] {
    EXPECT_EQ(FrontAlertText(),
              "Waiting for the combat/movement phase to finish on other computers.");
  });
  script().PressKey(pf::kVkReturn);
  HandleOrdersMenu(3);
  EXPECT_EQ(g_requestedOrderingForce, FORCE_BLUE);
  EXPECT_TRUE(Played("13071"));
  g_gameMode = MODE_SOLITAIRE;
}

// A joined computer's problem with the host's game is shown by the orders loop in an alert that
// makes no sound.
TEST_F(OrdersMenu, AJoinProblemIsShownWithoutASound) {
  g_gameMode = MODE_NETWORK | MODE_TEAMS_NETWORK;
  g_isClient = 1;
  std::strcpy(g_joinProblemText, "You are using a different map than the host.  Host: 7 - You: 3");
  script().Call([this] {
    // The loop ends at its next pass; a move of the mouse ends the rest it may be taking.
    ClickDialogItemThen(1, [this] {
      script().Call([] { g_ordersPhaseRunning = 0; });
      script().MoveMouse(5, 5);
    });
  });
  RunOrdersPhase();
  EXPECT_EQ(g_joinProblemText[0], 0);
  EXPECT_FALSE(Played("13071"));
  g_isClient = 0;
  g_gameMode = MODE_SOLITAIRE;
}

TEST_F(OrdersMenu, PickingTakesTheUnitUnderTheClickScrollsOnArrowsAndCancelsOnOtherKeys) {
  UnitRecord* tank = FirstUnit(FORCE_BLUE, kTank);
  ASSERT_NE(tank, nullptr);
  int cancelled = -1;
  const pf::Point at = ScreenOf(tank->position);
  script().Click(at.x, at.y);
  EXPECT_EQ(PickMapUnit(nullptr, 0, &cancelled), tank);
  EXPECT_EQ(cancelled, 0);
  // An arrow key scrolls the map and the wait goes on; a key with Control is ignored; another
  // key cancels.
  const ShortRect view = g_viewRect;
  script().PressKey(pf::kVkRight);
  script().PressKey('Q', {pf::kVkControl});
  script().PressKey('X');
  EXPECT_EQ(PickMapUnit(nullptr, 0, &cancelled), nullptr);
  EXPECT_EQ(cancelled, 1);
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_NE(g_viewRect.left, view.left);
  // A click on empty ground gives no unit without cancelling.
  const pf::Point empty = ScreenOf(PackedPoint{static_cast<std::int16_t>(g_viewRect.top + 5),
                                               static_cast<std::int16_t>(g_viewRect.left + 5)});
  script().Click(empty.x, empty.y);
  EXPECT_EQ(PickMapUnit(nullptr, 0, &cancelled), nullptr);
  EXPECT_EQ(cancelled, 0);
}

TEST_F(OrdersMenu, FindUnitGivesTheUnitOrTheVehicleThatHoldsIt) {
  UnitRecord* tank = FirstUnit(FORCE_BLUE, kTank);
  ASSERT_NE(tank, nullptr);
  UnitRecord* carried = nullptr;
  for (UnitRecord* u = g_forces[FORCE_BLUE].units; u != nullptr; u = u->next) {
    if ((u->carryState & CARRY_CARRIED) != 0 && u->carrier != nullptr) carried = u;
  }
  ASSERT_NE(carried, nullptr) << "the sample has squads aboard their carriers";
  UnitRecord* waiting = nullptr;
  for (UnitRecord* u = g_forces[FORCE_BLUE].units; u != nullptr; u = u->next) {
    if (u->state == UNIT_OFF_MAP && (u->carryState & (CARRY_CARRIED | CARRY_TOWED)) == 0)
      waiting = u;
  }
  struct Case {
    long id;
    UnitRecord* result;
    int message;
  };
  const Case cases[] = {
      {static_cast<long>(tank->unitId), tank, 0},
      {static_cast<long>(carried->unitId), carried->carrier, 8032},
      {999999, nullptr, 8031},
  };
  for (const Case& c : cases) {
    int message = -1;
    EXPECT_EQ(FindOrderableUnit(FORCE_BLUE, c.id, &message), c.result) << c.id;
    EXPECT_EQ(message, c.message) << c.id;
  }
  // A unit off the map (waiting to enter, not aboard anything): "Unit is off map.".
  if (waiting == nullptr) {
    waiting = FirstUnit(FORCE_BLUE, 0);
    while (waiting == tank || waiting == carried->carrier) waiting = waiting->next;
    waiting->state = UNIT_OFF_MAP;
  }
  {
    int message = -1;
    EXPECT_EQ(FindOrderableUnit(FORCE_BLUE, static_cast<long>(waiting->unitId), &message), nullptr);
    EXPECT_EQ(message, 8030);
  }
  // Another force's id is not found.
  int message = -1;
  EXPECT_EQ(FindOrderableUnit(FORCE_RED, static_cast<long>(tank->unitId), &message), nullptr);
}

TEST_F(OrdersMenu, FindUnitDialogScrollsToTheUnitAndHandsItToTheLoop) {
  UnitRecord* tank = FirstUnit(FORCE_BLUE, kTank);
  ASSERT_NE(tank, nullptr);
  // The 200 x 60 dialog centred on the screen: its field holds "1", then OK.
  const int left = (1024 - 200) / 2 + 1;
  const int top = (768 - 60) / 2 + 1;
  script().PressKey(pf::kVkBack);
  script().TypeText(std::to_string(tank->unitId));
  script().Click(left + 165, top + 40);
  FindUnitDialog();
  EXPECT_EQ(g_pendingOrdersUnit, tank);
  EXPECT_TRUE(PointInRect(tank->position, g_viewRect));
  EXPECT_TRUE(Played("13616"));
  // An unknown id: the message, and nothing opens.
  script().PressKey(pf::kVkBack);
  script().TypeText("777");
  script().Click(left + 165, top + 40);
  script().Call([this] { ClickDialogItemThen(1, [] {}); });
  FindUnitDialog();
  EXPECT_EQ(g_pendingOrdersUnit, nullptr);
  // Cancel.
  script().Click(left + 105, top + 40);
  FindUnitDialog();
  EXPECT_EQ(g_pendingOrdersUnit, nullptr);
  // Without an ordering force it opens nothing.
  g_orderingForce = NO_FORCE;
  FindUnitDialog();
  EXPECT_TRUE(script().ScriptExhausted());
}

// A unit split, duplicated or added on a seat carries that seat's PIN in the high 16 bits of its
// id: from PIN 16 on the id has 7 or 8 digits. Find Unit shows the whole number typed and finds
// that unit, not one whose id is the number cut short.
TEST_F(OrdersMenu, FindUnitTakesTheIdsOfUnitsMadeOnEverySeat) {
  UnitRecord* tank = FirstUnit(FORCE_BLUE, kTank);
  ASSERT_NE(tank, nullptr);
  UnitRecord* decoy = FirstUnit(FORCE_BLUE, 0);
  while (decoy == tank) decoy = decoy->next;
  ASSERT_NE(decoy, nullptr);
  struct Case {
    int pin;
    std::uint32_t serial;
  };
  for (const Case& c : {Case{16, 3}, Case{200, 4}, Case{201, 65535}}) {
    tank->unitId = (std::uint32_t(c.pin) << 16) | c.serial;
    const std::string typed = std::to_string(tank->unitId);
    decoy->unitId = std::uint32_t(std::stoul(typed.substr(0, 6)));
    g_pendingOrdersUnit = nullptr;
    script().Call([this, typed] {
      WhenShownThen(3, [this, typed](PortRecord*, DialogItem*) {
        script().PressKey(pf::kVkBack);
        script().TypeText(typed);
        script().Call([this, typed] {
          PortRecord* d = nullptr;
          const DialogItem* field = ShownDialogItem(3, &d);
          ASSERT_NE(field, nullptr);
          EXPECT_EQ(std::string(field->text), typed) << "the field shows what was typed";
          // Drawn whole: the field is wide enough for the number in the dialog's font.
          PortRecord* saved = SetCurrentPort(d);
          SetPortFont(3, 10, 0);
          EXPECT_LE(StringWidth(typed.c_str()) + 4, field->rect.right - field->rect.left) << typed;
          SetCurrentPort(saved);
          ClickDialogItemThen(1, [] {});
        });
      });
    });
    FindUnitDialog();
    EXPECT_EQ(g_pendingOrdersUnit, tank) << "PIN " << c.pin << ": " << typed;
    EXPECT_TRUE(script().ScriptExhausted());
  }
}

TEST_F(OrdersMenu, TheTimeLimitAsksAndBeginsCombatFromItsAlert) {
  g_ordersTimeLimit = 10;
  // The first alert: OK; the deadline starts again a whole limit later.
  script().Wait(10500);
  script().Call([this] {
    ClickDialogItemThen(2, [this] {
      script().Call([] {
        EXPECT_EQ(g_ordersTimeExpired, 1);
        EXPECT_EQ(g_ordersPhaseRunning, 1);
        EXPECT_GE(std::int32_t(g_ordersDeadline - TickCount()), 9 * 60);
      });
      // The second: Begin Combat Phase.
      script().Wait(10500);
      script().Call([this] { ClickDialogItemThen(1, [] {}); });
    });
  });
  RunOrdersPhase();
  EXPECT_EQ(g_ordersPhaseRunning, 0);
  EXPECT_EQ(g_combatRunning, 1);
  EXPECT_EQ(g_ordersTimeExpired, 0);
  EXPECT_TRUE(Played("3008"));
  g_combatRunning = 0;
}

// The time-up alert finds the countdown already run out: the player sees the box white on red
// while the alert asks, not only after answering it.
TEST_F(OrdersMenu, TheCountdownIsWhiteOnRedWhileTheTimeUpAlertAsks) {
  g_ordersTimeLimit = 10;
  int red = -1, white = -1;
  script().Wait(10500);
  script().Call([&] {
    WhenShownThen(2, [&](PortRecord*, DialogItem*) {
      // The countdown box lies at the left of the status strip along the window's bottom: its
      // red ground, and the white of its text inside that.
      const pf::Surface* s = pf::GetWindowSurface(g_mainWindow->window);
      auto colour = [s](int x, int y) { return pf::FromPixel(s->At(x, y)) & 0xFFFFFF; };
      pf::Rect box{110, s->height, 0, 0};
      red = white = 0;
      for (int y = s->height - STATUS_STRIP_HEIGHT; y < s->height; ++y) {
        for (int x = 0; x < 110; ++x) {
          if (colour(x, y) != (g_red & 0xFFFFFF)) continue;
          ++red;
          box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                 std::max(box.bottom, y + 1)};
        }
      }
      for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) white += colour(x, y) == (g_white & 0xFFFFFF);
      ClickDialogItemThen(1, [] {});  // Begin Combat Phase
    });
  });
  RunOrdersPhase();
  EXPECT_GT(red, 0) << "the box is not red";
  EXPECT_GT(white, 0) << "its text is not white";
  EXPECT_EQ(g_combatRunning, 1);
  g_combatRunning = 0;
}

// On a player's seat of a network game the time-up alert gives way to a message the orders loop
// must serve (the host asking for a pull): the alert ends unanswered and the loop serves the
// message at once, long before the alert's own time would end it.
TEST_F(OrdersMenu, TheTimeUpAlertGivesWayToAMessageTheOrdersLoopServes) {
  g_gameMode = MODE_NETWORK | MODE_TWO_PLAYER_NETWORK;
  g_isClient = 1;
  g_ordersTimeLimit = 10;
  // The seat's own combat phase is over; the host's has not begun.
  script().Call([] { g_remoteCombatRunning = 0; });
  script().Wait(10500);
  // Looks a few times, 5 ms apart, for the alert gone and the message served.
  std::function<void(int)> look = [&](int tries) {
    if (FrontDialog() != nullptr || g_pendingMessageType != 0) {
      if (tries > 0) {
        script().Wait(5);
        script().Call([&look, tries] { look(tries - 1); });
        return;
      }
      ADD_FAILURE() << "the alert stayed:" << ShownWindows();
    }
    g_ordersPhaseRunning = 0;
    // Should the alert stay, its own time ends it.
    script().Wait(11000);
  };
  script().Call([&] {
    WhenShownThen(1, [&](PortRecord*, DialogItem*) {
      // An operation of no known kind: the loop takes it and does nothing else.
      std::memset(g_unitOperation, 0, sizeof g_unitOperation);
      g_pendingMessageType = NET_MSG_UNIT_OPERATION;
      script().Wait(5);
      script().Call([&look] { look(20); });
    });
  });
  RunOrdersPhase();
  g_pendingMessageType = 0;
  g_isClient = 0;
  g_gameMode = 0;
  g_combatRunning = 0;
}

TEST_F(OrdersMenu, TheTimeLimitBeginsCombatWithoutAskingWhenSetSo) {
  g_ordersTimeLimit = 5;
  g_timeLimitBeginsCombat = 1;
  script().Wait(6000);
  RunOrdersPhase();
  EXPECT_EQ(g_combatRunning, 1);
  EXPECT_FALSE(Played("3008"));
  g_combatRunning = 0;
}

TEST_F(OrdersMenu, NoDeadlineRunsAtTurnZero) {
  g_turn = 0;
  g_ordersTimeLimit = 5;
  script().Wait(6000);
  script().Call([] {
    EXPECT_EQ(g_ordersTimeExpired, 0);
    g_ordersPhaseRunning = 0;
  });
  RunOrdersPhase();
  EXPECT_FALSE(Played("3008"));
}

// A route whose last waypoint lies in the river: the combat phase stops the unit at the bank,
// and the next orders phase tells why, once, below its own line.
TEST_F(OrdersMenu, AStopInTheCombatPhaseIsToldOnceWhenTheNextOrdersPhaseBegins) {
  UnitRecord* tank = FirstUnit(FORCE_BLUE, kTank);
  ASSERT_NE(tank, nullptr);
  const int row = tank->position.v / g_cellSize;
  int river = -1;
  for (int c = tank->position.h / g_cellSize; c < g_mapColumns && river < 0; ++c) {
    if (MapCellBits(c, row, MAP_CELL_TERRAIN_CLASS) == TERRAIN_CLASS_WATER) river = c;
  }
  ASSERT_GE(river, 0) << "no river east of the tank";
  tank->orderCount = 0;
  tank->posture = POSTURE_MOVING;
  AddMoveOrder(0, tank, ORDER_MOVE,
               PackedPoint{tank->position.v, std::int16_t((river - 6) * g_cellSize)}, 0);
  AddMoveOrder(0, tank, ORDER_MOVE,
               PackedPoint{tank->position.v, std::int16_t(river * g_cellSize + g_cellSize)}, 0);
  {
    combat_harness::ScriptedHost host;
    CombatPresenter quiet;
    combat_harness::ScopedCombatIo io(&quiet, &host);
    g_ordersPhaseRunning = 0;
    for (int phase = 0; phase < 12 && tank->orderCount > 0; ++phase) RunCombatPhase();
  }
  ASSERT_EQ(tank->orderCount, 0);
  EXPECT_LT(tank->position.h, river * g_cellSize) << "the tank stands on the bank";
  std::string lines[2][2];
  for (auto& phase : lines) {
    script().Call([&phase] {
      phase[0] = g_messageLine1;
      phase[1] = g_messageLine2;
      g_ordersPhaseRunning = 0;
    });
    RunOrdersPhase();
  }
  EXPECT_NE(lines[0][0].find("You may now issue or change orders."), std::string::npos)
      << lines[0][0];
  EXPECT_NE(lines[0][1].find("Tank"), std::string::npos) << lines[0][1];
  EXPECT_NE(lines[0][1].find("can't cross the water ahead"), std::string::npos) << lines[0][1];
  EXPECT_NE(lines[0][1].find("Its orders were dropped."), std::string::npos) << lines[0][1];
  EXPECT_EQ(lines[1][1], "") << "told once";
}

// Once the game has ended, neither the next orders phase nor a switch of the ordering force
// invites orders on the status line.
TEST_F(OrdersMenu, NoStatusLineInvitesOrdersOnceTheGameHasEnded) {
  g_elapsedMinutes = 30;
  g_timeLimit = 30;  // the time limit runs out
  {
    combat_harness::ScriptedHost host;
    CombatPresenter quiet;
    combat_harness::ScopedCombatIo io(&quiet, &host);
    CheckVictoryConditions();
  }
  ASSERT_NE(g_gameOver, 0);
  std::string line;
  script().Call([&line] {
    line = g_messageLine1;
    g_ordersPhaseRunning = 0;
  });
  RunOrdersPhase();
  EXPECT_EQ(g_orderingForce, FORCE_BLUE) << "the map stays the ordering force's";
  EXPECT_EQ(line.find("issue or change orders"), std::string::npos) << line;
  SelectOrderingForce(FORCE_BLUE, FORCE_RED, 0);
  EXPECT_EQ(std::string(g_messageLine1).find("issue or change orders"), std::string::npos)
      << g_messageLine1;
  g_gameOver = 0;
}

// A run-out that reaches the game's end shows the final Game Status report under status lines
// that neither invite orders nor tell of an old stop.
TEST_F(OrdersMenu, TheEndOfAGameRunOutLeavesNoInvitationOnTheStatusLines) {
  ShowOrderingForceLine();
  SetMessageLine2(1, 0, 0, "Its orders were dropped.");
  ASSERT_NE(std::string(g_messageLine1).find("issue or change orders"), std::string::npos)
      << g_messageLine1;
  g_ordersPhaseRunning = 0;
  g_runOutActive = 1;
  g_elapsedMinutes = std::int16_t(g_timeLimit - 1);  // the minute to come ends the game
  std::string lines[2] = {"-", "-"};
  script().Call([this, &lines] {
    PressKeyWhenShownThen(204, pf::kVkEscape, [&lines] {  // the final report's music button
      lines[0] = g_messageLine1;
      lines[1] = g_messageLine2;
    });
  });
  RunGameRunOutMinute();
  EXPECT_NE(g_gameOver, 0);
  EXPECT_EQ(g_runOutActive, 0);
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "");
  g_gameOver = 0;
}

// During a game run-out the Reports and the map stay open to the player: a double click on a
// unit's line (an on-map battery's included) or a click on the unit asks for its orders window,
// which the orders loop opens once the run-out is stopped. A unit that drives off the map
// meanwhile is freed at the end of the minute: the request goes with it, so the orders phase
// after the stop opens no window and reads no freed unit.
TEST_F(OrdersMenu, AnOrdersWindowAskedForInARunOutGoesWithTheUnitThatLeavesTheMap) {
  struct Case {
    const char* what;
    int typeId;      // the unit's type, 0 for the one with a battery
    int reportItem;  // its position in the Reports menu, 0 for a click on the map
  };
  const Case cases[] = {{"the tank's line in the Situation Report", kTank, 7},
                        {"the mortar's line in the Support Report", 0, 9},
                        {"a click on the tank", kTank, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UnitRecord* unit = FirstUnit(FORCE_BLUE, c.typeId);
    while (c.typeId == 0 && unit != nullptr && unit->artilleryRecord == nullptr) unit = unit->next;
    ASSERT_NE(unit, nullptr);
    // Near the western edge in sight, ordered off the map.
    unit->position = PackedPoint{640, std::int16_t(g_mapInnerRect.left + 40)};
    PlaceUnitSymbol(unit, unit->position);
    AddMoveOrder(1, unit, ORDER_MOVE, PackedPoint{unit->position.v, -50}, 0);
    StepUnitOrder(unit);

    // Combat > Do Game Run Out, answered Yes.
    ChooseMenuItem("&Combat", 3, [this] { script().PressKey(pf::kVkReturn); });
    RunMainLoopPass();
    ASSERT_EQ(g_runOutActive, 1);

    // In the first minute the player asks for the unit's orders window.
    const auto asked = [this, unit] {
      script().Call([unit] {
        EXPECT_EQ(FrontDialog(), nullptr) << "the report stays open";
        EXPECT_EQ(g_pendingOrdersUnit, unit) << "nothing was asked for";
      });
    };
    if (c.reportItem == 0) {
      script().Call([this, unit, asked] {
        const pf::Point at = ScreenOf(unit->position);
        script().Click(at.x, at.y);
        asked();
      });
    } else {
      ChooseMenuItem("&Reports", c.reportItem, [this, unit, asked] {
        WhenShownThen(201, [this, unit, asked](PortRecord* d, DialogItem* item) {
          ScrollingList* list = item->list;
          int row = -1;
          for (int r = 0; r < ListRowCount(list) && row < 0; ++r) {
            char text[256] = {};
            const ListRow* shown = GetListRowText(text, nullptr, r, list);
            if (shown != nullptr && shown->data == unit) row = r;
          }
          ASSERT_GE(row, 0) << "the report has no line for the unit";
          ScrollList(0, row - list->firstVisible, list);
          const int y = list->rect.top + (row - list->firstVisible) * list->rowHeight;
          const pf::Point at =
              pf::ClientToScreen(d->window, {list->rect.left + 40, y + list->rowHeight / 2});
          script().Click(at.x, at.y);
          script().Click(at.x, at.y);
          asked();
        });
      });
    }
    // Minutes until the unit has left the map and is freed.
    const auto listed = [unit] {
      for (const UnitRecord* u = g_forces[FORCE_BLUE].units; u != nullptr; u = u->next)
        if (u == unit) return true;
      return false;
    };
    for (int minute = 0; minute < 5 && listed(); ++minute) RunMainLoopPass();
    ASSERT_TRUE(script().ScriptExhausted());
    ASSERT_FALSE(listed()) << "the unit never left the map";

    // Combat > Stop Game Run Out, answered Yes; the orders phase comes back.
    ChooseMenuItem("&Combat", 3, [this] { script().PressKey(pf::kVkReturn); });
    RunMainLoopPass();
    ASSERT_EQ(g_runOutActive, 0);
    std::string shown;
    script().Call([this, &shown] {
      if (FrontDialog() == nullptr) return;
      shown = ShownWindows();
      script().PressKey(pf::kVkEscape);
    });
    script().Call([] { g_ordersPhaseRunning = 0; });
    script().MoveMouse(5, 5);
    RunOrdersPhase();
    EXPECT_EQ(shown, "") << "a window opened";
    EXPECT_EQ(g_pendingOrdersUnit, nullptr);
  }
}

// A floating window stays in front of the map when the map is clicked after the window was:
// the press makes the map window the active one, and the floating window is owned by it.
TEST_F(OrdersMenu, AFloatingWindowStaysInFrontWhenTheMapIsClicked) {
  struct Case {
    const char* what;
    std::function<PortRecord*()> open;
    std::function<void()> close;
  } cases[] = {
      {"the Situation Map",
       [] {
         g_mapLargerThanScreen = 1;
         ShowSituationMap();
         return g_situationMapWindow;
       },
       [] { CloseSituationMap(); }},
      {"the Communications window",
       [] {
         ShowCommsWindow(nullptr);
         return g_commsWindow;
       },
       [] { CloseCommsWindow(); }},
      {"the force windows",
       [] {
         ShowOobReport();
         return g_oobWindows[FORCE_BLUE];
       },
       [] { CloseOobWindows(); }},
  };
  for (const Case& c : cases) {
    PortRecord* w = c.open();
    ASSERT_NE(w, nullptr) << c.what;
    // A click on the window's title band makes it active; then one on an empty part of the map.
    const pf::Point title = pf::ClientToScreen(w->window, {40, 6});
    script().Click(title.x, title.y);
    script().Wait(200);
    const pf::Rect frame = pf::GetWindowRect(w->window);
    const pf::Point map = frame.left > 300 ? pf::Point{frame.left - 100, frame.top + 20}
                                           : pf::Point{frame.right + 100, frame.top + 20};
    script().Click(map.x, map.y);
    bool inFront = false;
    script().Call([&inFront, w, &c] {
      EXPECT_EQ(pf::GetActiveWindow(), g_mainWindow->window) << c.what << ": the map was not hit";
      for (pf::Window t : pf::TopLevelWindows()) {  // front first
        if (t == w->window) inFront = true;
        if (t == w->window || t == g_mainWindow->window) break;
      }
      g_ordersPhaseRunning = 0;
    });
    RunOrdersPhase();
    EXPECT_TRUE(inFront) << c.what << " fell behind the map";
    c.close();
    g_ordersPhaseRunning = 1;
  }
}

// The units of the force whose 7 x 7 mark the open Situation Map shows whole.
int SituationMarks(int force) {
  constexpr int kMarkCells[3][2] = {{0, 0}, {64, 8}, {72, 8}};  // Blue's and Red's cells
  PortRecord* w = g_situationMapWindow;
  int shown = 0;
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
    if (u->state != UNIT_ON_MAP && u->state != UNIT_FIXED_POSITION) continue;
    const int x = int(u->position.h * g_situationMapScale) + 1;
    const int y = int(u->position.v * g_situationMapScale) + 16;
    bool whole = true;
    for (int dy = 0; dy < 7 && whole; ++dy) {
      for (int dx = 0; dx < 7 && whole; ++dx) {
        whole = (pf::GetPixelAt(*w->dc, x + dx, y + dy) & 0xFFFFFF) ==
                (pf::GetPixelAt(*g_spriteSheetDC, kMarkCells[force][0] + dx,
                                kMarkCells[force][1] + dy) &
                 0xFFFFFF);
      }
    }
    shown += whole ? 1 : 0;
  }
  return shown;
}

// Two players on one computer, Blue's password set, Red's turn begun with the Situation Map open.
void OpenSituationMapInRedsHotSeatTurn() {
  g_gameMode = MODE_HOT_SEAT;
  g_ownForce = 0;
  g_fogChosenForces = std::uint16_t(g_forceBits[FORCE_BLUE] | g_forceBits[FORCE_RED]);
  ASSERT_TRUE(SetForcePassword(g_forces[FORCE_BLUE].password, "bluepw"));
  ASSERT_EQ(SelectOrderingForce(FORCE_BLUE, NO_FORCE, 0), 1);
  ASSERT_EQ(SelectOrderingForce(NO_FORCE, FORCE_RED, 0), 1);
  g_mapLargerThanScreen = 1;
  ShowSituationMap();
  ASSERT_NE(g_situationMapWindow, nullptr);
}

// Two players on one computer with the Situation Map open: when Red's turn ends and Blue is
// chosen, the Situation Map shows no Red unit while Blue's password is asked, nor after it
// (Blue has spotted none), as the map does.
TEST_F(OrdersMenu, TheSituationMapShowsNoEnemyAcrossASwitchOfSides) {
  for (int f : {FORCE_BLUE, FORCE_RED}) {
    for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) u->spottedByMask = 0;
  }
  ASSERT_NO_FATAL_FAILURE(OpenSituationMapInRedsHotSeatTurn());
  ASSERT_GT(SituationMarks(FORCE_RED), 0) << "Red's own units are shown in its turn";
  int redWhileAsked = -1;
  int blueWhileAsked = -1;
  script().Call([this, &redWhileAsked, &blueWhileAsked] {
    ASSERT_EQ(FrontAlertText(), "This game is protected by a force password.");
    redWhileAsked = SituationMarks(FORCE_RED);
    blueWhileAsked = SituationMarks(FORCE_BLUE);
    script().TypeText("bluepw");
    auto* prompt = reinterpret_cast<PortRecord*>(pf::GetWindowWord(pf::TopLevelWindows().front()));
    ASSERT_NE(prompt, nullptr);
    const DialogItem* ok = FindDialogItem(prompt, 1);
    ASSERT_NE(ok, nullptr);
    const pf::Point at = pf::ClientToScreen(prompt->window, {(ok->rect.left + ok->rect.right) / 2,
                                                             (ok->rect.top + ok->rect.bottom) / 2});
    script().Click(at.x, at.y);
  });
  ASSERT_EQ(SelectOrderingForce(FORCE_RED, FORCE_BLUE, 1), 1);
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_EQ(redWhileAsked, 0) << "Red's units while Blue's password is asked";
  EXPECT_EQ(blueWhileAsked, 0) << "Blue's units while its password is asked";
  EXPECT_EQ(SituationMarks(FORCE_RED), 0) << "Red's units in Blue's turn";
  EXPECT_GT(SituationMarks(FORCE_BLUE), 0) << "Blue's own units in its turn";
  CloseSituationMap();
  g_forces[FORCE_BLUE].password[0] = '\0';
}

// A wrong password asked again over an open Situation Map: the prompt comes back in front, where
// the player can see it and type, not under the floating map.
TEST_F(OrdersMenu, APasswordAskedAgainStandsInFrontOfTheSituationMap) {
  ASSERT_NO_FATAL_FAILURE(OpenSituationMapInRedsHotSeatTurn());
  const auto clickItem = [this](int id) {
    auto* front = reinterpret_cast<PortRecord*>(pf::GetWindowWord(pf::TopLevelWindows().front()));
    ASSERT_NE(front, nullptr);
    const DialogItem* item = FindDialogItem(front, id);
    ASSERT_NE(item, nullptr);
    const pf::Point at = pf::ClientToScreen(
        front->window, {(item->rect.left + item->rect.right) / 2, (item->rect.top + item->rect.bottom) / 2});
    script().Click(at.x, at.y);
  };
  const auto answer = [this, &clickItem](const char* text) {
    ASSERT_EQ(FrontAlertText(), "This game is protected by a force password.");
    script().TypeText(text);
    clickItem(1);
  };
  std::string askedAgain;
  script().Call([&answer] { answer("wrong"); });
  // The OK button's press ends at the release, a step or two after the click was taken.
  int polls = 0;
  std::function<void()> tryAgain = [&] {
    if (FrontAlertText() != "Wrong password. Try again?") {
      if (++polls < 20) script().Call(tryAgain);
      return;
    }
    auto* alert = reinterpret_cast<PortRecord*>(pf::GetWindowWord(pf::TopLevelWindows().front()));
    for (const DialogItem* i = alert->firstItem; i != nullptr; i = i->next)
      if (i->kind == ITEM_PUSH_BUTTON && std::string(i->text) == "Yes") clickItem(i->index);
    script().Call([&answer, &askedAgain] {
      askedAgain = FrontAlertText();
      answer("bluepw");
    });
  };
  script().Call(tryAgain);
  EXPECT_EQ(SelectOrderingForce(FORCE_RED, FORCE_BLUE, 1), 1);
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_EQ(askedAgain, "This game is protected by a force password.")
      << "the window in front when the password is asked again";
  CloseSituationMap();
  g_forces[FORCE_BLUE].password[0] = '\0';
}

TEST_F(OrdersMenu, TheRangeCircleInvertsAndASecondDrawingTakesItOff) {
  RedrawMapWindow();
  pf::DrawContext& dc = *g_mainWindow->dc;
  const PackedPoint centre{static_cast<std::int16_t>(g_viewRect.top + 200),
                           static_cast<std::int16_t>(g_viewRect.left + 300)};
  const int r = 100;
  // Pixels on the ring (right, left, below) and one at the centre.
  const int xs[] = {centre.h + r - 1, centre.h - r, centre.h, centre.h};
  const int ys[] = {centre.v, centre.v, centre.v + r - 1, centre.v};
  pf::ColorRef before[4];
  for (int i = 0; i < 4; ++i) before[i] = pf::GetPixelAt(dc, xs[i], ys[i]);
  DrawRangeCircle(centre, r * r);
  for (int i = 0; i < 3; ++i) EXPECT_NE(pf::GetPixelAt(dc, xs[i], ys[i]), before[i]) << i;
  EXPECT_EQ(pf::GetPixelAt(dc, xs[3], ys[3]), before[3]) << "no fill";
  DrawRangeCircle(centre, r * r);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(pf::GetPixelAt(dc, xs[i], ys[i]), before[i]) << i;
  // Nothing is drawn outside the map view (the status strip below it keeps its pixels).
  const PackedPoint low{static_cast<std::int16_t>(g_viewRect.bottom - 10), centre.h};
  const int belowY = g_viewRect.bottom + 5;
  const pf::ColorRef strip = pf::GetPixelAt(dc, low.h, belowY);
  DrawRangeCircle(low, 40 * 40);
  EXPECT_EQ(pf::GetPixelAt(dc, low.h, belowY), strip);
  DrawRangeCircle(low, 40 * 40);
}

}  // namespace

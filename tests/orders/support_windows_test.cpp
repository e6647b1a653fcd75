// The Artillery Support and Air Support windows in the real program over the sample (solitaire:
// Blue orders): marking targets by clicks on the map, the restricted area's refusal, the size
// handle, the hand-over between the two windows, markers picked from the map, and the missions
// the windows start firing in the combat phase that follows.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "combat/combat_phase.h"
#include "combat/fire_presenter.h"
#include "combat/golden_file.h"
#include "gamedata/map_scale.h"
#include "gamedata/record_lists.h"
#include "gamedata/unit_life.h"
#include "gamedata/window_positions.h"
#include "network/net_exchange.h"
#include "network/net_players.h"
#include "network/situation_lists.h"
#include "orders/artillery_status_row.h"
#include "orders/fire_missions.h"
#include "orders/orders_loop_fixture.h"
#include "orders/support_rules.h"
#include "orders/target_plotting.h"
#include "orders/ui/orders_phase.h"
#include "orders/ui/orders_windows.h"
#include "orders/ui/range_circle.h"
#include "orders/ui/support_markers.h"
#include "orders/ui/support_windows.h"
#include "orders/ui/target_picking.h"
#include "orders/ui/target_priorities_window.h"
#include "orders/ui/unit_action_menu.h"
#include "platform/ui/keys.h"
#include "platform/ui/message.h"
#include "platform/ui/window.h"
#include "setup/game_reset.h"
#include "setup/ui/start_sequences.h"
#include "shell/map_scrolling.h"
#include "shell/map_window.h"
#include "tests/platform/rest_probe.h"
#include "toolbox/random.h"
#include "toolbox/ui/dialog_items.h"
#include "tools/combatrun/combat_harness.h"
#include "tests/orders/salvos_shown.h"

namespace {

namespace fs = std::filesystem;

constexpr int kMarkTarget = 201;
constexpr int kShiftFire = 205;
constexpr int kShiftToTrp = 206;
constexpr int kArtList = 219;
constexpr int kArtSizeHandle = 220;
constexpr int kAirList = 205;

PackedPoint At(int h, int v) {
  return PackedPoint{std::int16_t(v), std::int16_t(h)};
}

class SupportWindows : public BlueOrdersPhaseTest {
 protected:
  void SetUp() override {
    g_artilleryWindowHeight = 0;
    g_airWindowHeight = 0;
    BlueOrdersPhaseTest::SetUp();
  }
  void TearDown() override {
    g_artilleryWindowHeight = 0;
    g_airWindowHeight = 0;
    BlueOrdersPhaseTest::TearDown();
  }

  // A point of the map inside the view, (dh, dv) from its top-left corner.
  static PackedPoint InView(int dh, int dv) {
    return At(g_viewRect.left + dh, g_viewRect.top + dv);
  }
  static ArtilleryRecord* OffMapBattery(int key) {
    for (ArtilleryRecord* r = g_forces[FORCE_BLUE].artillery; r != nullptr; r = r->next) {
      if (r->unit == nullptr && r->weaponKey == key) return r;
    }
    return nullptr;
  }
  static ArtilleryRecord* OnMapBattery() {
    for (ArtilleryRecord* r = g_forces[FORCE_BLUE].artillery; r != nullptr; r = r->next) {
      if (r->unit != nullptr && r->unit->state == UNIT_ON_MAP) return r;
    }
    return nullptr;
  }
  bool Played(const std::string& id) const {
    for (const auto& e : audio_->Played()) {
      if (e.name.find(id) != std::string::npos) return true;
    }
    return false;
  }
  // Clicks the window's button, then the map point, then closes the window with Escape once it
  // is back.
  void MarkThenClose(int button, int listId, PackedPoint target, bool alert = false) {
    script().Call([=, this] {
      ClickDialogItemThen(button, [=, this] {
        script().Wait(50);
        const pf::Point at = ScreenOf(target);
        script().Click(at.x, at.y);
        if (alert) script().PressKey(pf::kVkReturn);
        script().Call([=, this] { PressKeyWhenShownThen(listId, pf::kVkEscape, [] {}); });
      });
    });
  }
  // Runs combat phases, with nobody watching, until the test says stop (at most `limit`).
  template <typename Done>
  static int RunPhasesUntil(Done done, int limit) {
    combat_harness::ScriptedHost host;
    CombatPresenter quiet;
    combat_harness::ScopedCombatIo io(&quiet, &host);
    g_ordersPhaseRunning = 0;
    int phases = 0;
    while (!done() && phases < limit) {
      RunCombatPhase();
      ++phases;
    }
    return phases;
  }
};

TEST_F(SupportWindows, AMarkedTargetIsFiredOnInTheNextCombatPhase) {
  ArtilleryRecord* r = OffMapBattery(1002);
  ASSERT_NE(r, nullptr);
  NumberArtilleryRecords(FORCE_BLUE);
  g_selectedSupportIndex = r->number;
  const PackedPoint target = InView(600, 400);
  MarkThenClose(kMarkTarget, kArtList, target);
  SeedGameRandom(30);
  EXPECT_EQ(RunArtillerySupportWindow(1), 0);
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_EQ(r->active, 1);
  EXPECT_EQ(r->target.h, target.h);
  EXPECT_EQ(r->target.v, target.v);
  EXPECT_EQ(r->missionCode, ARTY_HE + 10) << "HE held, the howitzer adjusts";
  EXPECT_EQ(r->salvosLeft, SALVOS_UNLIMITED);
  EXPECT_EQ(r->planSlot, -2);
  EXPECT_EQ(g_pendingOrdersUnit, nullptr) << "an off-map battery has no orders window";
  EXPECT_EQ(g_supportWindow, nullptr);
  EXPECT_EQ(g_selectedArtillery, nullptr);
  EXPECT_EQ(g_unsavedChanges, 1);

  const int heBefore = r->heRounds;
  const int phases = RunPhasesUntil([&] { return r->salvosFired > 0; }, 3);
  EXPECT_GT(r->salvosFired, 0) << "no salvo in " << phases << " minutes";
  EXPECT_LE(r->heRounds, heBefore);
}

// With the cursor read-out on, the map coordinates take the first message line and the
// target prompt, with its way out, stays on the second.
TEST_F(SupportWindows, TheTargetPromptStaysShownBesideTheCursorReadout) {
  ArtilleryRecord* r = OffMapBattery(1002);
  ASSERT_NE(r, nullptr);
  NumberArtilleryRecords(FORCE_BLUE);
  g_selectedSupportIndex = r->number;
  g_cursorReadout = 1;
  const PackedPoint target = InView(600, 400);
  std::string line1, line2;
  script().Call([&, this] {
    ClickDialogItemThen(kMarkTarget, [&, this] {
      script().Wait(50);
      const pf::Point at = ScreenOf(target);
      script().MoveMouse(at.x - 20, at.y);
      script().Wait(50);
      script().Call([&] {
        line1 = g_messageLine1;
        line2 = g_messageLine2;
      });
      script().Click(at.x, at.y);
      script().Call([=, this] { PressKeyWhenShownThen(kArtList, pf::kVkEscape, [] {}); });
    });
  });
  RunArtillerySupportWindow(1);
  g_cursorReadout = 0;
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_EQ(line1.rfind("UTM ", 0), 0u) << line1;
  EXPECT_EQ(line2, " Click to set target point  Touch a key or right click to cancel.");
  EXPECT_EQ(r->target.h, target.h);
}

TEST_F(SupportWindows, ATargetInTheRestrictedAreaIsRefusedWithItsMessage) {
  ArtilleryRecord* r = OffMapBattery(1004);
  ASSERT_NE(r, nullptr);
  ASSERT_NE(g_restrictedAreas, nullptr);
  EXPECT_NE(g_restrictedAreas->flags & 0x40, 0) << "the sample's area binds Blue";
  const PackedPoint centre = g_restrictedAreas->centre;
  ScrollMapToPoint(centre);
  NumberArtilleryRecords(FORCE_BLUE);
  g_selectedSupportIndex = r->number;
  MarkThenClose(kMarkTarget, kArtList, At(centre.h + 5, centre.v + 5), true);
  RunArtillerySupportWindow(1);
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_EQ(r->active, 0) << "a refused new target ends the mission";
  EXPECT_TRUE(Played("13071"));
}

TEST_F(SupportWindows, AMarkedStrikeArrivesAndIsFlown) {
  AirSortieRecord* s = g_forces[FORCE_BLUE].airSorties;
  ASSERT_NE(s, nullptr);
  // Red's first unit on the map is the target.
  UnitRecord* red = FirstUnit(FORCE_RED, 0);
  ASSERT_NE(red, nullptr);
  ScrollMapToPoint(red->position);
  MarkThenClose(kMarkTarget, kAirList, red->position);
  SeedGameRandom(44);
  EXPECT_EQ(RunAirSupportWindow(1), 0);
  EXPECT_TRUE(script().ScriptExhausted());
  ASSERT_EQ(s->active, 1);
  EXPECT_EQ(s->target.h, red->position.h);
  EXPECT_EQ(s->arrivalTime % 60 == 0, false) << "never on a whole minute";
  const int arrival = s->arrivalTime;
  const PackedPoint aim = s->target;
  // A strike that dropped its bombs is gone from the list; one that found nothing is back on
  // alert.
  auto underWay = [s] {
    for (AirSortieRecord* f = g_forces[FORCE_BLUE].airSorties; f != nullptr; f = f->next) {
      if (f == s) return f->active != 0;
    }
    return false;
  };
  const int phases = RunPhasesUntil([&] { return !underWay(); }, 20);
  EXPECT_FALSE(underWay()) << "still under way after " << phases << " minutes";
  EXPECT_GE(g_gameClock, arrival);

  std::string dump;
  char line[256];
  std::snprintf(line, sizeof line, "arrival %d phases %d clock %d sorties left %d\n", arrival,
                phases, int(g_gameClock), g_forces[FORCE_BLUE].airSorties != nullptr ? 1 : 0);
  dump += line;
  // The units round the target, where the bombs fell.
  for (int force = FORCE_BLUE; force <= FORCE_RED; ++force) {
    for (const UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
      if (u->typeId <= 26 || SquaredDistance(u->position, aim) > 150.0 * 150.0) continue;
      std::snprintf(line, sizeof line, "force %d type %d at %d,%d elements %d state %d\n", force,
                    u->typeId, u->position.h, u->position.v, u->elements, u->state);
      dump += line;
    }
  }
  golden_file::ExpectGoldenFile(fs::path(KORVAN_SOURCE_DIR) / "tests/orders/golden/air_strike.txt",
                                dump);
}

TEST_F(SupportWindows, NoFlightGivesTheAlertAndNoWindow) {
  g_orderingForce = 3;  // Green has no flights
  script().PressKey(pf::kVkReturn);
  EXPECT_EQ(RunAirSupportWindow(1), 0);
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_TRUE(Played("13071"));
  EXPECT_EQ(g_supportWindow, nullptr);
  g_orderingForce = NO_FORCE;
  EXPECT_EQ(RunArtillerySupportWindow(1), 0) << "no force: nothing opens";
}

TEST_F(SupportWindows, TheSizeHandleReopensOnTheSameBatteryAtTheNewHeight) {
  NumberArtilleryRecords(FORCE_BLUE);
  g_selectedSupportIndex = 2;
  script().Call([this] {
    PortRecord* d = nullptr;
    DialogItem* handle = ShownDialogItem(kArtSizeHandle, &d);
    ASSERT_NE(handle, nullptr);
    EXPECT_NE(handle->enabled, 0);
    const pf::Point at = pf::ClientToScreen(d->window, {handle->rect.left + 7, handle->rect.top + 7});
    script().MoveMouse(at.x, at.y);
    script().MouseDown();
    script().MoveMouse(at.x, at.y + 30);
    script().MoveMouse(at.x, at.y + 60);
    script().MouseUp();
  });
  EXPECT_EQ(RunArtillerySupportWindow(1), 1);
  EXPECT_EQ(g_artilleryWindowHeight, 178 + 60) << "the content's height";
  EXPECT_EQ(g_supportWindowRequest, SUPPORT_WINDOW_ARTILLERY);
  EXPECT_EQ(g_selectedSupportIndex, 2);
  // The loop opens it again: the same battery is selected, at the new height.
  ArtilleryRecord* selected = nullptr;
  int height = 0;
  script().Call([&, this] {
    selected = g_selectedArtillery;
    PortRecord* d = nullptr;
    ShownDialogItem(kArtList, &d);
    ASSERT_NE(d, nullptr);
    height = pf::GetClientRect(d->window).Height();
    script().PressKey(pf::kVkEscape);
  });
  EXPECT_EQ(RunArtillerySupportWindow(1), 0);
  EXPECT_EQ(selected, FindListedArtillery(FORCE_BLUE, 2));
  EXPECT_EQ(height, 178 + 60);
}

// The sample's 120 mm mortar carrier with its tube run dry: Mark Target, Shift To TRP and Shift
// Fire (of the mission it was firing when it ran dry) do nothing, as for a battery with no
// rounds at all: no prompt, no pick, the window stays; its row reads "Salvos x 0". With two
// rounds, fewer than its salvo, Mark Target is taken, and the combat phase that follows lays
// one salvo of two bursts and ends the mission with the tube empty.
TEST_F(SupportWindows, ASpentMortarTakesNoNewMissionAndAShortOneFiresWhatItHolds) {
  ArtilleryRecord* r = OnMapBattery();
  ASSERT_NE(r, nullptr);
  UnitRecord* mortar = r->unit;
  ASSERT_EQ(mortar->typeId, 1008) << "the sample's M1064";
  const PackedPoint target = At(mortar->position.h, mortar->position.v - 1000 / g_metersPerUnit);
  ScrollMapToPoint(target);
  r->target = target;
  r->adjustLevel = 3;
  RegisterTrp(r, FORCE_BLUE);
  NumberArtilleryRecords(FORCE_BLUE);
  const auto row = [r] {
    char text[256] = {};
    FormatArtilleryStatusRow(0, r, text);
    return std::string(text);
  };
  for (const int button : {kMarkTarget, kShiftToTrp, kShiftFire}) {
    SCOPED_TRACE(button);
    if (button == kShiftFire) StartArtilleryMission(r, ARTY_HE, target, 0);
    const int active = r->active;
    mortar->ammunition[0] = 0;
    g_selectedSupportIndex = r->number;
    std::string lines = "(not read)";
    bool picking = false;
    script().Call([&, this, button] {
      ClickDialogItemThen(button, [&, this] {
        script().Wait(50);
        script().Call([&, this] {
          lines = std::string(g_messageLine1) + "|" + g_messageLine2;
          PortRecord* d = nullptr;
          picking = ShownDialogItem(kArtList, &d) == nullptr;  // a pick hides the window
          script().PressKey(pf::kVkEscape);
          if (picking)
            script().Call([this] { PressKeyWhenShownThen(kArtList, pf::kVkEscape, [] {}); });
        });
      });
    });
    RunArtillerySupportWindow(1);
    EXPECT_TRUE(script().ScriptExhausted());
    EXPECT_FALSE(picking) << lines;
    EXPECT_EQ(lines.find("Click"), std::string::npos) << lines;
    EXPECT_EQ(r->active, active);
    EXPECT_EQ(r->target.h, target.h);
    EXPECT_EQ(row().substr(row().find(". ")), ". Salvos x 0") << row();
    EndArtilleryMission(r);
  }

  // Two rounds: taken, fired for effect, one salvo of two bursts.
  mortar->ammunition[0] = 2;
  ASSERT_GT(3 * mortar->elements, 2);
  EXPECT_EQ(row(), "Idle. Salvos x 1");
  g_selectedSupportIndex = r->number;
  MarkThenClose(kMarkTarget, kArtList, target);
  RunArtillerySupportWindow(1);
  EXPECT_TRUE(script().ScriptExhausted());
  ASSERT_EQ(r->active, 1);
  ApplyArtilleryChoice(r, ARTILLERY_CELL_EFFECT, 2);
  SalvosShown shown;
  SetFirePresenter(&shown);
  const int phases = RunPhasesUntil([&] { return r->active == 0; }, 3);
  SetFirePresenter(nullptr);
  EXPECT_EQ(r->active, 0) << "still firing after " << phases << " minutes";
  EXPECT_EQ(r->salvosFired, 1);
  std::vector<int> fromMortar;
  for (std::size_t i = 0; i < shown.lines.size(); ++i)
    if (shown.lines[i] == "Blue Mortar 120mm HE") fromMortar.push_back(shown.bursts[i]);
  EXPECT_EQ(fromMortar, std::vector<int>{2});
  EXPECT_EQ(mortar->ammunition[0], 0);
  EXPECT_EQ(row(), "Idle. Salvos x 0");
}

TEST_F(SupportWindows, ClosingOnAnOnMapBatteryOpensItsUnitsOrdersWindowOrItsCarriers) {
  ArtilleryRecord* r = OnMapBattery();
  ASSERT_NE(r, nullptr);
  UnitRecord* gun = r->unit;
  g_artilleryWindowUnit = gun;  // as the unit orders window asks for it
  script().Call([this] { PressKeyWhenShownThen(kArtList, pf::kVkEscape, [] {}); });
  RunArtillerySupportWindow(1);
  EXPECT_EQ(g_pendingOrdersUnit, gun);
  EXPECT_EQ(g_artilleryWindowUnit, nullptr);
  // Carried by a truck on the map: the truck's window; nobody's when the truck is off it too.
  UnitRecord* truck = FirstUnit(FORCE_BLUE, 1001);
  ASSERT_NE(truck, nullptr);
  const int state = gun->state;
  gun->state = UNIT_OFF_MAP;
  gun->carryState |= CARRY_CARRIED;
  gun->carrier = truck;
  for (UnitRecord* expected : {truck, static_cast<UnitRecord*>(nullptr)}) {
    if (expected == nullptr) truck->state = UNIT_OFF_MAP;
    g_pendingOrdersUnit = nullptr;
    g_artilleryWindowUnit = gun;
    script().Call([this] { PressKeyWhenShownThen(kArtList, pf::kVkEscape, [] {}); });
    RunArtillerySupportWindow(1);
    EXPECT_EQ(g_pendingOrdersUnit, expected);
  }
  truck->state = UNIT_ON_MAP;
  gun->state = std::int16_t(state);
  gun->carryState &= std::uint16_t(~CARRY_CARRIED);
  gun->carrier = nullptr;
}

TEST_F(SupportWindows, AltClickOnAnOnMapBatterysMarkerAsksForItsWindowAndItsUnit) {
  ArtilleryRecord* r = OnMapBattery();
  ASSERT_NE(r, nullptr);
  const PackedPoint target = InView(500, 300);
  StartArtilleryMission(r, ARTY_HE, target, 0);
  g_plotFireSupport = 1;
  const pf::Point at = ScreenOf(target);
  script().KeyDown(pf::kVkAlt);
  script().Click(at.x, at.y);
  script().Wait(50);  // the click is read while Alt is still held
  script().KeyUp(pf::kVkAlt);
  bool served = false;
  for (int i = 0; i < 10 && !script().ScriptExhausted() && !served; ++i) {
    ServeOrdersLoopEvent(1);
    served = g_supportWindowRequest != 0;
  }
  EXPECT_EQ(g_supportWindowRequest, SUPPORT_WINDOW_ARTILLERY);
  EXPECT_EQ(g_pendingOrdersUnit, r->unit);
  EXPECT_EQ(g_selectedSupportIndex, r->number);
  EXPECT_NE(r->number, 0);
  // The same click on another seat's battery in a teams game is refused.
  g_supportWindowRequest = 0;
  g_pendingOrdersUnit = nullptr;
  g_gameMode = MODE_NETWORK | MODE_TEAMS_NETWORK;
  g_ownPin = 1;
  r->pin = 2;
  g_event.where = PackedPoint{std::int16_t(at.y), std::int16_t(at.x)};
  EXPECT_EQ(OpenSupportWindowAtCursor(), 0);
  EXPECT_EQ(g_supportWindowRequest, 0);
  g_gameMode = MODE_SOLITAIRE;
  r->pin = 0;
  g_ownPin = 0;
}

TEST_F(SupportWindows, OverlappingMarkersSpreadForTheClickAndGoBack) {
  const PackedPoint target = InView(400, 300);
  ArtilleryRecord* a = OffMapBattery(1002);
  ArtilleryRecord* b = OffMapBattery(1004);
  AirSortieRecord* s = g_forces[FORCE_BLUE].airSorties;
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_NE(s, nullptr);
  StartArtilleryMission(a, ARTY_HE, target, 0);
  StartArtilleryMission(b, ARTY_HE, At(target.h + 3, target.v + 2), 0);
  ArmAirSortie(s, At(target.h - 2, target.v + 1));
  g_plotFireSupport = 1;
  // The spread markers: the sortie's lies 40 units right of and below the first.
  const pf::Point third = ScreenOf(At(target.h + 40, target.v + 40));
  script().Click(third.x, third.y);
  int kind = 0;
  ArtilleryRecord* art = nullptr;
  AirSortieRecord* air = nullptr;
  EXPECT_EQ(PickSupportMarker(target, &kind, &art, &air), 1);
  EXPECT_EQ(kind, 3);
  EXPECT_EQ(air, s);
  EXPECT_EQ(s->markerRect.left, target.h - 2 - 15) << "back on its target";
  EXPECT_EQ(g_markersSpread, 0);
  // A click on empty map ends the pick with nothing, every marker back in place.
  const pf::Point empty = ScreenOf(At(target.h + 200, target.v + 150));
  script().Click(empty.x, empty.y);
  EXPECT_EQ(PickSupportMarker(target, &kind, &art, &air), 0);
  EXPECT_EQ(b->markerRect.left, target.h + 3 - 15);
  EXPECT_EQ(b->markerRect.top, target.v + 2 - 14);
}

// Keys typed while the markers are spread stay queued for the orders loop, and the wait for the
// click rests while they wait.
TEST_F(SupportWindows, KeysTypedWhileTheMarkersAreSpreadStayForTheOrdersLoop) {
  const PackedPoint target = InView(400, 300);
  ArtilleryRecord* a = OffMapBattery(1002);
  ArtilleryRecord* b = OffMapBattery(1004);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  StartArtilleryMission(a, ARTY_HE, target, 0);
  StartArtilleryMission(b, ARTY_HE, At(target.h + 3, target.v + 2), 0);
  g_plotFireSupport = 1;
  pf::testing::RestProbe probe;
  script().PressKey('A');
  for (int i = 0; i < 3; ++i) {
    script().Call([&probe] { probe.Hold(); });
    script().Wait(100);
    script().Call([&probe] { EXPECT_TRUE(probe.Rested()) << "the wait spins"; });
  }
  const pf::Point empty = ScreenOf(At(target.h + 200, target.v + 150));
  script().Click(empty.x, empty.y);
  int kind = 0;
  ArtilleryRecord* art = nullptr;
  AirSortieRecord* air = nullptr;
  EXPECT_EQ(PickSupportMarker(target, &kind, &art, &air), 0);
  std::vector<pf::WParam> keys;
  pf::Message m;
  while (pf::PeekMessage(&m, true) && m.kind != pf::kMsgPaint) {
    if (m.kind == pf::kMsgKeyDown) keys.push_back(m.wParam);
  }
  EXPECT_EQ(keys, std::vector<pf::WParam>{'A'}) << "the key was lost";
}

TEST_F(SupportWindows, AnArtilleryMarkerClickedInTheAirWindowHandsOverToTheArtilleryWindow) {
  ArtilleryRecord* r = OffMapBattery(1002);
  ASSERT_NE(r, nullptr);
  const PackedPoint target = InView(600, 450);
  StartArtilleryMission(r, ARTY_HE, target, 0);
  script().Call([=, this] {
    PortRecord* d = nullptr;
    ASSERT_NE(ShownDialogItem(kAirList, &d), nullptr);
    const pf::Point at = ScreenOf(target);
    script().Click(at.x, at.y);
  });
  EXPECT_EQ(RunAirSupportWindow(1), 0);
  EXPECT_EQ(g_supportWindowRequest, SUPPORT_WINDOW_ARTILLERY);
  EXPECT_EQ(g_selectedSupportIndex, r->number);
  // And back: an air marker clicked in the Artillery Support window.
  AirSortieRecord* s = g_forces[FORCE_BLUE].airSorties;
  ArmAirSortie(s, InView(300, 450));
  NumberAirSorties(FORCE_BLUE);
  script().Call([=, this] {
    PortRecord* d = nullptr;
    ASSERT_NE(ShownDialogItem(kArtList, &d), nullptr);
    const pf::Point at = ScreenOf(s->target);
    script().Click(at.x, at.y);
  });
  EXPECT_EQ(RunArtillerySupportWindow(1), 0);
  EXPECT_EQ(g_supportWindowRequest, SUPPORT_WINDOW_AIR);
  EXPECT_EQ(g_selectedSupportIndex, s->number);
}

// The hand-over through the loops that serve the requests: the orders phase and a side's first
// orders open the other window on the record whose marker was clicked, in both directions.
TEST_F(SupportWindows, TheLoopsOpenTheOtherSupportWindowOnTheClickedMarker) {
  // The last off-map battery: never the first listed, whichever order the loop puts them in.
  ArtilleryRecord* r = nullptr;
  int offMap = 0;
  for (ArtilleryRecord* a = g_forces[FORCE_BLUE].artillery; a != nullptr; a = a->next) {
    if (a->unit != nullptr) continue;
    r = a;
    ++offMap;
  }
  AirSortieRecord* s = g_forces[FORCE_BLUE].airSorties;
  ASSERT_GE(offMap, 2);
  ASSERT_NE(s, nullptr);
  StartArtilleryMission(r, ARTY_HE, InView(600, 450), 0);
  ArmAirSortie(s, InView(300, 450));
  struct Loop {
    const char* what;
    std::function<void()> run;
  } loops[] = {
      {"the orders phase", [] { RunOrdersPhase(); }},
      {"a side's first orders", [] { RunForceOrdersLoop(FORCE_BLUE); }},
  };
  struct Way {
    const char* what;
    int request;
    std::int32_t firstList, otherList;
    PackedPoint marker;
  } ways[] = {
      {"from Air Support to the battery", SUPPORT_WINDOW_AIR, kAirList, kArtList, r->target},
      {"from Artillery Support to the flight", SUPPORT_WINDOW_ARTILLERY, kArtList, kAirList,
       s->target},
  };
  for (const Loop& loop : loops) {
    for (const Way& way : ways) {
      SCOPED_TRACE(std::string(loop.what) + ", " + way.what);
      const void* selected = nullptr;
      g_supportWindowRequest = way.request;  // as the Orders menu asks
      script().Call([&, this] {
        WhenShownThen(way.firstList, [&, this](PortRecord*, DialogItem*) {
          const pf::Point at = ScreenOf(way.marker);
          script().Click(at.x, at.y);
          script().Call([&, this] {
            WhenShownThen(way.otherList, [&, this](PortRecord*, DialogItem*) {
              selected = way.otherList == kArtList ? static_cast<const void*>(g_selectedArtillery)
                                                   : static_cast<const void*>(g_selectedSortie);
              g_ordersPhaseRunning = 0;  // the loop ends once the window is closed
              script().PressKey(pf::kVkEscape);
            });
          });
        });
      });
      loop.run();
      EXPECT_TRUE(script().ScriptExhausted());
      EXPECT_EQ(selected, way.otherList == kArtList ? static_cast<const void*>(r)
                                                    : static_cast<const void*>(s));
      EXPECT_EQ(g_supportWindowRequest, 0);
      EXPECT_EQ(g_supportWindow, nullptr);
      g_ordersPhaseRunning = 1;
    }
  }
}


TEST_F(SupportWindows, WhatFreesAForcesRecordsDropsTheWindowRequestsThatNameThem) {
  // A report leaves its request for the orders loop, which serves the network before it opens
  // the window: whatever frees the records meanwhile takes the requests that name them along,
  // and leaves those that name records it keeps.
  NetPlayer* player = nullptr;  // the merge's, PIN 10 of Blue
  struct Path {
    const char* what;
    bool unitGoes, batteryGoes, sortieGoes;
    std::function<void(UnitRecord*, ArtilleryRecord*, AirSortieRecord*)> frees;
  } paths[] = {
      {"a player's pull clears every list", true, true, true,
       [](UnitRecord*, ArtilleryRecord*, AirSortieRecord*) { ClearSituationLists(1); }},
      {"a player frees its own lists for the pull", true, true, true,
       [](UnitRecord*, ArtilleryRecord*, AirSortieRecord*) { FreeForceLists(FORCE_BLUE); }},
      {"the host's merge replaces the player's records", true, true, true,
       [&](UnitRecord*, ArtilleryRecord*, AirSortieRecord*) { MergeReceivedOrders(player); }},
      {"the new game's reset", true, true, true,
       [](UnitRecord*, ArtilleryRecord*, AirSortieRecord*) { FreeGameLists(); }},
      {"a unit out of play is purged", true, true, false,
       [](UnitRecord* u, ArtilleryRecord*, AirSortieRecord*) {
         RemoveUnitFromPlay(u, 0);
         PurgeRemovedUnits(FORCE_BLUE);
       }},
      {"each record freed on its own", true, true, true,
       [](UnitRecord* u, ArtilleryRecord* r, AirSortieRecord* s) {
         FreeArtilleryRecord(r);
         FreeUnit(u);
         FreeAirSortie(s);
       }},
  };
  // By the record, as a report asks; by the place in the list, as a marker's click asks.
  enum Asks { kOrders, kArtillery, kAir, kArtilleryMarker, kAirMarker };
  for (const Path& path : paths) {
    for (Asks asks : {kOrders, kArtillery, kAir, kArtilleryMarker, kAirMarker}) {
      SCOPED_TRACE(std::string(path.what) + ", request " + std::to_string(int(asks)));
      player = new NetPlayer{};
      player->pin = 10;
      player->force = FORCE_BLUE;
      g_netPlayers = player;
      UnitPlacement p{};
      p.force = FORCE_BLUE;
      p.typeId = 1001;
      p.setupState = UNIT_ON_MAP;
      p.h = g_viewRect.left + 100;
      p.v = g_viewRect.top + 100;
      p.elements = 1;
      p.pin = p.originPin = 10;
      UnitRecord* u = CreateUnit(p);
      ASSERT_NE(u, nullptr);
      ArtilleryRecord* r = NewArtilleryRecord(u);  // on Blue's list, of the unit's PIN
      ASSERT_NE(r, nullptr);
      auto* s = new AirSortieRecord{};
      s->force = FORCE_BLUE;
      s->pin = 10;
      *ListTail(&g_forces[FORCE_BLUE].airSorties) = s;
      // The request as the report leaves it.
      if (asks == kOrders) g_pendingOrdersUnit = u;
      if (asks == kArtillery) {
        g_supportWindowRequest = SUPPORT_WINDOW_ARTILLERY;
        g_selectedArtillery = r;
        g_artilleryWindowUnit = u;
      }
      if (asks == kAir) {
        g_supportWindowRequest = SUPPORT_WINDOW_AIR;
        g_selectedSortie = s;
      }
      NumberArtilleryRecords(FORCE_BLUE);
      NumberAirSorties(FORCE_BLUE);
      if (asks == kArtilleryMarker) {
        g_supportWindowRequest = SUPPORT_WINDOW_ARTILLERY;
        g_selectedSupportIndex = r->number;
      }
      if (asks == kAirMarker) {
        g_supportWindowRequest = SUPPORT_WINDOW_AIR;
        g_selectedSupportIndex = s->number;
      }
      path.frees(u, r, s);
      FreePlayerList(g_netPlayers);
      if (asks == kOrders) {
        EXPECT_EQ(g_pendingOrdersUnit, path.unitGoes ? nullptr : u);
      } else if (asks == kArtillery) {
        EXPECT_EQ(g_supportWindowRequest, path.batteryGoes ? 0 : SUPPORT_WINDOW_ARTILLERY);
        EXPECT_EQ(g_selectedArtillery, path.batteryGoes ? nullptr : r);
        EXPECT_EQ(g_artilleryWindowUnit, path.unitGoes ? nullptr : u);
      } else if (asks == kAir) {
        EXPECT_EQ(g_supportWindowRequest, path.sortieGoes ? 0 : SUPPORT_WINDOW_AIR);
        EXPECT_EQ(g_selectedSortie, path.sortieGoes ? nullptr : s);
      } else {
        const bool goes = asks == kArtilleryMarker ? path.batteryGoes : path.sortieGoes;
        const int kind = asks == kArtilleryMarker ? SUPPORT_WINDOW_ARTILLERY : SUPPORT_WINDOW_AIR;
        EXPECT_EQ(g_supportWindowRequest, goes ? 0 : kind);
        if (goes) {
          EXPECT_EQ(g_selectedSupportIndex, 0);
        }
      }
      const bool dropped = asks == kOrders                                ? path.unitGoes
                           : asks == kArtillery || asks == kArtilleryMarker ? path.batteryGoes
                                                                            : path.sortieGoes;
      if (dropped) {
        // The loop's steps that open the windows find nothing to open.
        ASSERT_EQ(g_supportWindowRequest, 0);
        ASSERT_EQ(g_pendingOrdersUnit, nullptr);
        ServeSupportWindowRequest();
      }
      g_supportWindowRequest = 0;
      g_selectedSupportIndex = 0;
      g_selectedSortie = nullptr;
      g_selectedArtillery = nullptr;
      g_artilleryWindowUnit = nullptr;
      g_pendingOrdersUnit = nullptr;
      EXPECT_TRUE(script().ScriptExhausted());
    }
  }
}

}  // namespace

namespace {

TEST_F(SupportWindows, Showcase) {
  ArtilleryRecord* r = OffMapBattery(1002);
  ArtilleryRecord* mortar = OffMapBattery(1004);
  ASSERT_NE(r, nullptr);
  ASSERT_NE(mortar, nullptr);
  const PackedPoint target = InView(640, 420);
  StartArtilleryMission(r, ARTY_ICM + 10, target, 0);
  r->adjustLevel = 3;
  r->salvosLeft = 4;
  StartArtilleryMission(mortar, ARTY_SMOKE, InView(760, 330), 0);
  mortar->salvosLeft = SALVOS_UNLIMITED;
  r->target = InView(560, 480);
  RegisterTrp(r, FORCE_BLUE);
  r->target = target;
  NumberArtilleryRecords(FORCE_BLUE);
  g_selectedSupportIndex = r->number;
  script().Call([this, target] {
    script().Wait(200);
    script().Call([target] {
      RedrawMapWindow();
      ShortRect drawn;
      DrawTrpCircle(g_mainWindow, target, g_sqRange1000, &drawn);
      Shot("fire-support.png");
    });
    script().PressKey(pf::kVkEscape);
  });
  RunArtillerySupportWindow(1);
  EXPECT_TRUE(fs::exists(fs::path(KORVAN_ARTIFACTS_DIR) / "fire-support.png"));
}

}  // namespace

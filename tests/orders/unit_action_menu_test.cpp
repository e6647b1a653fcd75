// The unit action menu in the real orders loop over the sample: which entries are greyed for
// whom, the PIN clipboard and the host's serial, a right click on a carrier whose Unload sets its
// squad down, units given orders from the menu hiding with Hide Units With Orders, and Info on an
// enemy bomb that neither shows nor sets its clock.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "combat/unit_transport.h"
#include "gamedata/order_queue.h"
#include "gamedata/unit_life.h"
#include "network/net_players.h"
#include "orders/copy_orders.h"
#include "orders/orders_loop_fixture.h"
#include "orders/orders_phase.h"
#include "orders/ui/unit_action_menu.h"
#include "platform/ui/menu.h"
#include "platform/ui/keys.h"
#include "platform/ui/window.h"
#include "setup/seat.h"
#include "shell/map_menu.h"
#include "shell/map_window.h"
#include "shell/unit_hiding.h"
#include "shell/unit_selection.h"
#include "shell/unit_symbols.h"

namespace {

constexpr int kApc = 1003;
constexpr int kSquad = 1004;
constexpr int kBomb = 1455;
constexpr std::uint32_t Bit(int n) { return 1u << n; }
constexpr std::uint32_t kAllButInfo = Bit(3) | Bit(4) | Bit(5) | Bit(6) | Bit(8) | Bit(9) |
                                      Bit(10) | Bit(11) | Bit(12) | Bit(13) | Bit(15) | Bit(16) |
                                      Bit(17);

class UnitMenu : public OrdersLoopTest {
 protected:
  void SetUp() override {
    OrdersLoopTest::SetUp();
    g_gameMode = MODE_SOLITAIRE;
    PlaceAsTheScenarioPutsThem();
    g_orderingForce = FORCE_BLUE;
    g_ordersPhaseRunning = 1;
    g_turn = 1;
    g_umpireSeat = 0;
    DeselectAllUnits();
    RedrawMapWindow();
  }
  void TearDown() override {
    g_ordersPhaseRunning = 0;
    g_orderingForce = 0;
    g_umpireSeat = 0;
    g_isHost = 0;
    g_pbmOrdersSent = 0;
    OrdersLoopTest::TearDown();
  }
  static UnitRecord* Add(int force, int typeId, int elements, int dh) {
    UnitPlacement p{};
    p.force = force;
    p.typeId = typeId;
    p.setupState = UNIT_ON_MAP;
    p.posture = POSTURE_HALTED;
    p.h = g_viewRect.left + 150 + dh;
    p.v = g_viewRect.top + 150;
    p.elements = elements;
    UnitRecord* u = CreateUnit(p);
    u->flags2 |= FLAGS2_VISIBLE;
    ComputeUnitSymbolRect(u, u->position);
    ChooseUnitSymbolImage(u);
    return u;
  }
  // Right-clicks the unit, then, once the menu is up, clicks its entry (1-based, separators
  // counted); entry 0 closes the menu with Escape. The screenshot, when named, shows the menu.
  void RightClickAndChoose(UnitRecord* unit, int entry, const std::string& shot = "") {
    const pf::Point at = ScreenOf(unit->position);
    script().MoveMouse(at.x, at.y);
    script().Click(at.x, at.y, pf::MouseButton::kRight);
    script().Call([this, at, entry, shot] {
      if (!shot.empty()) Shot(shot);
      if (entry == 0) {
        script().PressKey(pf::kVkEscape);
        return;
      }
      for (int y = at.y; y < at.y + 600; ++y) {
        const pf::MenuHit hit = pf::MenuHitTest(g_mainWindow->window, {at.x + 20, y});
        if (hit.menu != nullptr && hit.position == entry - 1) {
          script().Click(at.x + 20, y + 2);
          return;
        }
      }
      ADD_FAILURE() << "entry " << entry << " not found";
      script().PressKey(pf::kVkEscape);
    });
  }
  // Runs the menu the way the map's click handler does, for the click just scripted.
  void ServeRightClick() {
    while (GetNextEvent(-1, &g_event, 0, nullptr) != EVENT_MOUSE_DOWN) {
    }
    UnitActionMenu(g_mainWindow);
  }
};

TEST_F(UnitMenu, GreyedEntriesByUnitSelectionSeatAndLock) {
  UnitRecord* carrier = Add(FORCE_BLUE, kApc, 1, 0);
  UnitRecord* squad = Add(FORCE_BLUE, kSquad, 2, 40);
  UnitRecord* enemy = Add(FORCE_RED, kSquad, 2, 80);
  squad->flags2 = std::uint16_t(squad->flags2 | (1 << 5));
  const std::uint32_t seat = Bit(15) | Bit(16) | Bit(17);
  // An enemy unit: only Info.
  EXPECT_EQ(UnitMenuGreyed(enemy, false, false), kAllButInfo);
  // A one-element carrier that carries nothing: Unload and Split greyed, Load offered.
  const std::uint32_t empty = UnitMenuGreyed(carrier, false, false);
  EXPECT_NE(empty & Bit(3), 0u);
  EXPECT_NE(empty & Bit(5), 0u);
  EXPECT_EQ(empty & Bit(4), 0u);
  EXPECT_EQ(empty & Bit(9), 0u);
  EXPECT_EQ(empty & seat, seat);  // outside the umpire seat
  // A selection has nothing to copy from.
  const std::uint32_t selection = UnitMenuGreyed(nullptr, true, false);
  EXPECT_EQ(selection & (Bit(8) | Bit(10) | Bit(11) | Bit(12) | Bit(16)),
            Bit(8) | Bit(10) | Bit(11) | Bit(12) | Bit(16));
  EXPECT_EQ(selection & (Bit(3) | Bit(9) | Bit(13)), 0u);
  g_umpireSeat = 1;
  EXPECT_EQ(UnitMenuGreyed(squad, false, false) & seat, 0u);
  // The deployment window outside the orders phase offers organisation but no orders.
  g_ordersPhaseRunning = 0;
  const std::uint32_t setup = UnitMenuGreyed(squad, false, true);
  EXPECT_EQ(setup & (Bit(8) | Bit(13)), Bit(8) | Bit(13));
  EXPECT_EQ(setup & (Bit(5) | Bit(6)), 0u);
  EXPECT_EQ(UnitMenuGreyed(squad, false, false), kAllButInfo);
  g_ordersPhaseRunning = 1;
  // Play by mail after the orders went: only Info.
  g_gameMode = MODE_PBM;
  g_pbmOrdersSent = 1;
  EXPECT_EQ(UnitMenuGreyed(squad, false, false), kAllButInfo);
}

TEST_F(UnitMenu, RightClickOnACarrierUnloadsItsSquad) {
  UnitRecord* carrier = Add(FORCE_BLUE, kApc, 1, 0);
  UnitRecord* squad = Add(FORCE_BLUE, kSquad, 1, 0);
  ASSERT_EQ(LoadUnitIntoTransport(carrier, squad, 0, 0), 0);
  RedrawMapWindow();
  RightClickAndChoose(carrier, UNIT_MENU_UNLOAD, "unit-commands.png");
  ServeRightClick();
  EXPECT_EQ(squad->carryState & CARRY_CARRIED, 0);
  EXPECT_EQ(squad->state, UNIT_ON_MAP);
  EXPECT_EQ(carrier->carryState & CARRY_CARRYING, 0);
}

TEST_F(UnitMenu, CopiedPinStaysWithItsForceAndTheHostAdvancesTheSerial) {
  g_umpireSeat = 1;
  UnitRecord* squad = Add(FORCE_BLUE, kSquad, 1, 0);
  squad->pin = 7;
  RightClickAndChoose(squad, UNIT_MENU_COPY_PIN);
  ServeRightClick();
  EXPECT_EQ(g_copiedPin, 7);
  // Paste PIN on the host first moves the change counter on, past 65535 to 1.
  g_isHost = 1;
  g_settingsSerial = 65535;
  UnitRecord* other = Add(FORCE_BLUE, kSquad, 1, 40);
  RightClickAndChoose(other, UNIT_MENU_PASTE_PIN);
  ServeRightClick();
  EXPECT_EQ(g_settingsSerial, 1);
  EXPECT_EQ(g_copiedPin, 7);
  // Under another ordering force the remembered PIN is gone.
  g_orderingForce = FORCE_RED;
  UnitRecord* enemy = Add(FORCE_RED, kSquad, 1, 80);
  RightClickAndChoose(enemy, 0);
  ServeRightClick();
  EXPECT_EQ(g_copiedPin, 0);
}

TEST_F(UnitMenu, UnitsGivenOrdersFromTheMenuHideWhenUnitsWithOrdersAreHidden) {
  UnitRecord* source = Add(FORCE_BLUE, kSquad, 1, 0);
  AddUnitOrder(source, ORDER_PAUSE, 0, 0, 0);
  g_mapHideBits = HIDE_WITH_ORDERS;
  // Paste Orders: the copied queue goes into the clicked unit.
  UnitRecord* pasted = Add(FORCE_BLUE, kSquad, 1, 40);
  CopyOrdersFromUnit(source);
  RightClickAndChoose(pasted, UNIT_MENU_PASTE_ORDERS);
  ServeRightClick();
  // Get Orders: the player then clicks the unit to copy from.
  UnitRecord* got = Add(FORCE_BLUE, kSquad, 1, 80);
  RightClickAndChoose(got, UNIT_MENU_GET_ORDERS);
  script().Call([this, source] {
    script().Wait(400);
    const pf::Point at = ScreenOf(source->position);
    script().Click(at.x, at.y);
  });
  ServeRightClick();
  g_mapHideBits = 0;
  for (const UnitRecord* u : {pasted, got}) {
    EXPECT_EQ(u->orderCount, 1);
    EXPECT_NE(u->flags1 & FLAGS1_HIDDEN, 0);
    EXPECT_EQ(u->flags2 & FLAGS2_VISIBLE, 0);
  }
}

TEST_F(UnitMenu, InfoOnAnotherForcesBombShowsNeitherItsClockNorLetsItBeSet) {
  UnitRecord* bomb = Add(FORCE_RED, kBomb, 1, 0);
  bomb->classFlags = CLASS_ITEM;
  bomb->timerHour = 12;
  bomb->timerMinute = 30;
  bomb->itemValue = 200;
  std::snprintf(bomb->itemName, sizeof bomb->itemName, "Anvil");
  std::vector<std::string> shown;
  RightClickAndChoose(bomb, UNIT_MENU_INFO);
  script().Call([this, &shown] {
    script().Wait(200);
    script().Call([&shown] {
      if (PortRecord* d = FrontDialog()) {
        for (DialogItem* i = d->firstItem; i != nullptr; i = i->next) shown.push_back(i->text);
      }
    });
    // What would set the clock to 00:00 and rename the bomb in an editable window.
    for (int i = 0; i < 3; ++i) script().PressKey(pf::kVkBack);
    script().TypeText("00");
    script().PressKey(pf::kVkTab);
    for (int i = 0; i < 3; ++i) script().PressKey(pf::kVkBack);
    script().TypeText("00");
    script().Wait(100);
    script().PressKey(pf::kVkEscape);
  });
  ServeRightClick();
  EXPECT_EQ(bomb->timerHour, 12);
  EXPECT_EQ(bomb->timerMinute, 30);
  EXPECT_STREQ(bomb->itemName, "Anvil");
  ASSERT_FALSE(shown.empty()) << "no window came up";
  for (const std::string& text : shown) {
    EXPECT_EQ(text.find("12:30"), std::string::npos);
    EXPECT_EQ(text.find("Anvil"), std::string::npos);
  }
}

}  // namespace

// The unit action menu in the real orders loop over the sample: which entries are greyed for
// whom, the PIN clipboard and the host's serial, and a right click on a carrier whose Unload
// sets its squad down.
#include <filesystem>
#include <string>

#include "combat/unit_transport.h"
#include "gamedata/unit_life.h"
#include "network/net_players.h"
#include "orders/orders_loop_fixture.h"
#include "orders/orders_phase.h"
#include "orders/ui/unit_action_menu.h"
#include "platform/ui/menu.h"
#include "platform/ui/window.h"
#include "setup/seat.h"
#include "shell/map_window.h"
#include "shell/unit_selection.h"
#include "shell/unit_symbols.h"

namespace {

constexpr int kApc = 1003;
constexpr int kSquad = 1004;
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
  static pf::Point ScreenOf(PackedPoint p) {
    return pf::ClientToScreen(g_mainWindow->window, {p.h - g_viewRect.left, p.v - g_viewRect.top});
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

}  // namespace

// The engineering buttons of the unit orders window: the player points at the work on the map
// and the order goes into the window's unit's queue.
#include <cstdint>
#include <optional>

#include "combat/ui/minefield_windows.h"
#include "gamedata/order_queue.h"
#include "gamedata/units.h"
#include "orders/engineering_orders.h"
#include "orders/ui/order_path_drawing.h"
#include "orders/ui/orders_window_commands.h"
#include "orders/ui/orders_windows.h"
#include "orders/ui/unit_orders_window.h"
#include "orders/unit_orders.h"
#include "shell/alerts.h"
#include "shell/cursors.h"
#include "shell/map_interaction.h"
#include "shell/map_window.h"
#include "shell/menu_states.h"
#include "shell/message_lines.h"
#include "toolbox/sound_ids.h"
#include "toolbox/ui/ports.h"
#include "toolbox/ui/sounds.h"

namespace {

constexpr int kPickSound = 3009;
constexpr const char* kCancelLine = "Touch a key or right click to cancel.";
constexpr const char* kNoRoom = "Not enough room in the orders que.";

void Alert(const char* text) {
  ShowAlert(1, 1, 0, 0, kSoundRefusal, 0, 0, text);
}

// The window steps aside while the player points at the map, the bar greyed the whole time (a
// dialog asked first included); at the end the window comes back and so do the menus.
class PickFrame {
 public:
  explicit PickFrame(const char* prompt) {
    holdMenus_.emplace();
    if (g_ordersWindow != nullptr) ShowHideWindow(g_ordersWindow, 0);
    RedrawMapWindow();
    SetMessageLines(1, 0, 0, 0, 0, prompt, kCancelLine);
  }
  ~PickFrame() { End(); }
  PickFrame(const PickFrame&) = delete;
  PickFrame& operator=(const PickFrame&) = delete;

  void End() {
    if (!holdMenus_) return;
    ClearMessageLines();
    if (g_ordersWindow != nullptr) ShowHideWindow(g_ordersWindow, 1);
    holdMenus_.reset();
  }

 private:
  std::optional<MenusHeldGreyed> holdMenus_;
};

void QueueShown(UnitRecord* unit) {
  InvalidateOrderMarkers(unit, 0);
  PredictQueueEnd(unit, 1);
  ShowOrderCount(unit);
  RedrawMapWindow();
}

bool BridgeOnBoard(const UnitRecord* unit) {
  return unit->itemValue != 0;
}

// The three approach orders pick a map point, queue the work there and say why when they cannot:
// too far away (the unit must first be moved beside the target) or nothing to work on.
int PickAndQueueApproachWork(UnitRecord* unit, const char* prompt,
                             int (*queue)(UnitRecord*, PackedPoint), const char* tooFar) {
  if (FreeOrderEntries(unit) < 1) {
    Alert(kNoRoom);
    return 1;
  }
  PickFrame frame(prompt);
  PackedPoint point{};
  int result = ENGINEER_NO_TARGET;
  const int before = unit->orderCount;
  if (PickMapPoint(&point, CURSOR_LOS_CLEAR) != 0) result = queue(unit, point);
  frame.End();
  // A line charge may take the obstacle beside a minefield that was out of reach: the order is
  // queued and the player is still told to move the unit up.
  const bool queued = unit->orderCount != before;
  if (queued) QueueShown(unit);
  if (result == ENGINEER_TOO_FAR)
    Alert(tooFar);
  else
    PlayResourceSound(queued ? kSoundAlert : kSoundRefusal);
  return queued ? 0 : 1;
}

}  // namespace

int LineChargeOrder() {
  UnitRecord* unit = g_ordersWindowUnit;
  if (unit == nullptr) return 1;
  if (BridgeOnBoard(unit)) {
    PlayResourceSound(kSoundRefusal);
    return 1;
  }
  return PickAndQueueApproachWork(
      unit, "Click on map to select minefield or wire obstacle to breach.", QueueLineCharge,
      "You must first give orders to move the unit adjacent to the minefield or obstacle.");
}

int BreachObstacleOrder() {
  UnitRecord* unit = g_ordersWindowUnit;
  if (unit == nullptr) return 1;
  return PickAndQueueApproachWork(
      unit, "Click on map to select obstacle to breach.", QueueBreach,
      "You must first give orders to move the unit adjacent to the obstacle.");
}

void DisarmBombOrder() {
  UnitRecord* unit = g_ordersWindowUnit;
  if (unit == nullptr) return;
  // With a disarm queued the button cancels it, and with it the whole queue.
  if (HasQueuedOrder(ORDER_DISARM_BOMB, unit) != 0) {
    InvalidateOrderMarkers(unit, 0);
    ClearAllOrders(unit);
    PredictQueueEnd(unit, 1);
    ShowOrderCount(unit);
    return;
  }
  PickFrame frame("Click on bomb to disarm.");
  int cancelled = 0;
  PortRecord* window = nullptr;
  UnitRecord* bomb = PickUnitUnderPrompt(&cancelled, &window);
  frame.End();
  if (bomb != nullptr && IsExplosiveItemType(bomb->typeId)) {
    if (QueueSiteWork(unit, ORDER_DISARM_BOMB, 0, bomb->position, g_newWaypointMode) ==
        ENGINEER_NO_ROOM) {
      Alert(kNoRoom);
    } else {
      QueueShown(unit);
    }
  } else if (cancelled == 0) {
    PlayResourceSound(kSoundRefusal);
  }
}

void BuildMinefieldOrder() {
  UnitRecord* unit = g_ordersWindowUnit;
  if (unit == nullptr || QueuedMinefieldCount(unit) >= MineLoadCount(unit)) return;
  if (FreeOrderEntries(unit) < SiteEntriesNeeded(unit)) {
    Alert(kNoRoom);
    return;
  }
  PickFrame frame("Click on map where minefield is to be placed.");
  int minutes = 0;
  if (MineSelfDestructDialog(&minutes) == 0) {
    SetMessageLines(1, 0, 0, 0, 0, "Click on map where minefield is to be placed.", kCancelLine);
    PackedPoint point{};
    while (PickMapPoint(&point, CURSOR_PICK) != 0) {
      PlayResourceSound(kPickSound);
      QueueSiteWork(unit, ORDER_BUILD_MINEFIELD, minutes, point, g_newWaypointMode);
      QueueShown(unit);
      if (unit->orderCount >= MAX_ORDERS - 1 || QueuedMinefieldCount(unit) >= MineLoadCount(unit)) {
        break;
      }
    }
  }
}

int DeployBridgeOrder() {
  UnitRecord* unit = g_ordersWindowUnit;
  if (unit == nullptr || !BridgeOnBoard(unit)) return 1;
  if (FreeOrderEntries(unit) < SiteEntriesNeeded(unit)) {
    Alert(kNoRoom);
    return 1;
  }
  PickFrame frame("Click on map where bridge is to be placed.  ");
  PackedPoint point{};
  const int picked = PickMapPoint(&point, CURSOR_PLACE);
  frame.End();
  if (picked == 0) return 1;
  PackedPoint site{};
  if (BridgeSite(point, &site) == ENGINEER_CANNOT_SPAN) {
    Alert("Obstacle can not be breached by a vehicle launched bridge.");
    return 1;
  }
  PlayResourceSound(kPickSound);
  if (QueueSiteWork(unit, ORDER_DEPLOY_BRIDGE, 0, site, g_newWaypointMode) != ENGINEER_QUEUED) {
    return 1;
  }
  QueueShown(unit);
  return 0;
}

int RecoverBridgeOrder() {
  UnitRecord* unit = g_ordersWindowUnit;
  if (unit == nullptr) return 1;
  if (BridgeOnBoard(unit)) {
    PlayResourceSound(kSoundRefusal);
    return 1;
  }
  return PickAndQueueApproachWork(
      unit, "Click on bridge to recover.", QueueRecoverBridge,
      "You must first give orders to move the unit adjacent to the bridge.");
}

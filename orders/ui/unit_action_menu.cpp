/*
 * Builds, shows and carries out the pop-up menu for the unit under the mouse, on the map or in the
 * deployment window. UnitActionMenu finds the unit, has UnitMenuGreyed work out a bit mask of
 * barred entries, tracks the menu and passes the choice on. With a selection the choice goes to
 * ActOnSelection, otherwise to ActOnUnit for the clicked unit. The same mask greys the entries and
 * is tested again before acting, so its bit numbers, the entry positions and the text table must
 * agree. The copied PIN is kept between calls and dropped when the ordering force changes.
 */
#include "orders/ui/unit_action_menu.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gamedata/game_globals.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/units.h"
#include "network/net_state.h"
#include "network/ui/unit_pin_dialog.h"
#include "network/unit_pins.h"
#include "orders/ordering_force.h"
#include "orders/orders_phase.h"
#include "orders/sop.h"
#include "orders/copy_orders.h"
#include "orders/ui/copy_paste.h"
#include "orders/ui/deployment_window.h"
#include "orders/ui/flash_unit_marker.h"
#include "orders/ui/obstacle_info.h"
#include "orders/ui/orders_menu_commands.h"
#include "orders/ui/orders_window_commands.h"
#include "orders/ui/orders_windows.h"
#include "orders/ui/unit_organisation.h"
#include "orders/unit_orders.h"
#include "orders/unit_organisation.h"
#include "platform/ui/menu.h"
#include "reports/ui/unit_info_window.h"
#include "setup/seat.h"
#include "setup/ui/on_map_setup.h"
#include "shell/map_interaction.h"
#include "shell/unit_selection.h"
#include "toolbox/texts.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/main_window_state.h"
#include "toolbox/ui/ports.h"
#include "toolbox/ui/sounds.h"

UnitRecord* g_pendingOrdersUnit = nullptr;
std::int16_t g_copiedPin = 0;

void ForgetOrdersRequestFor(const UnitRecord* unit) {
  if (unit == nullptr) return;
  if (g_pendingOrdersUnit == unit) g_pendingOrdersUnit = nullptr;
  if (g_artilleryWindowUnit == unit) g_artilleryWindowUnit = nullptr;
}

namespace {

constexpr int kPasteSound = 3016;
constexpr int kLogisticsPackage = 1491;
// Text of each entry by position; 0 for a separator.
constexpr int kEntryTexts[UNIT_MENU_ENTRIES] = {6182,  0,     15204, 15203, 15205, 15206,
                                                0,     15199, 15200, 19147, 19157, 15201,
                                                15202, 0,     15207, 15208, 15209};

// The force the copied PIN belongs to; UnitActionMenu compares it with the ordering force each
// time a menu is about to open.
int g_copiedPinForce = 0;

// Entries count from 1 and entry n uses bit n, so bit 0 stays free and 17 entries fit in 32 bits.
constexpr std::uint32_t Bit(int entry) {
  return 1u << entry;
}

constexpr std::uint32_t kOrderEntries = Bit(8) | Bit(9) | Bit(10) | Bit(11) | Bit(12) | Bit(13);
// Leaves out entry 1, Info, and the separators at 2, 7 and 14.
constexpr std::uint32_t kAllButInfo = Bit(3) | Bit(4) | Bit(5) | Bit(6) | kOrderEntries |
                                      Bit(15) | Bit(16) | Bit(17);

bool NetworkGame() {
  return (g_gameMode & MODE_NETWORK) != 0;
}

// Markers, items, attachments and the logistics package take no orders of their own.
bool TakesNoOrders(const UnitRecord* u) {
  return u->typeId <= LAST_MARKER_KIND || (u->classFlags & CLASS_ITEM) != 0 ||
         IsInstallableItemType(u->typeId) || u->typeId == kLogisticsPackage;
}

std::string EntryText(int entry, const UnitRecord* unit) {
  const int id = kEntryTexts[entry - 1];
  // TrackUnitMenu recognises a separator by the leading dash of its text, not by the 0 in the
  // table.
  if (id == 0) return LoadTextString(15171);
  std::string text = LoadTextString(id);
  char number[16];
  // The PIN is added only for a unit of the ordering force, so the menu does not reveal another
  // side's number.
  if (entry == UNIT_MENU_COPY_PIN && unit != nullptr && unit->force == g_orderingForce) {
    std::snprintf(number, sizeof number, " %d", unit->pin);
    text += number;
  } else if (entry == UNIT_MENU_PASTE_PIN) {
    std::snprintf(number, sizeof number, " %d", g_copiedPin);
    text += number;
  }
  return text;
}

int TrackUnitMenu(const UnitRecord* unit, std::uint32_t greyed, PortRecord* window) {
  std::vector<pf::MenuItemSpec> items;
  for (int entry = 1; entry <= UNIT_MENU_ENTRIES; ++entry) {
    pf::MenuItemSpec item;
    item.text = EntryText(entry, unit);
    item.id = entry;
    if (!item.text.empty() && item.text[0] == '-') {
      item.flags = pf::kMenuSeparator;
    } else if ((greyed & Bit(entry)) != 0) {
      item.flags = pf::kMenuGrayed;
    }
    items.push_back(std::move(item));
  }
  pf::Menu menu = pf::CreateMenu(items);
  // Returns 0 when no menu could be made, which UnitActionMenu treats as no choice.
  if (menu == nullptr) return 0;
  const pf::Point at{g_event.where.h, g_event.where.v};
  const int chosen = pf::TrackPopupMenu(menu, at, window != nullptr ? window->window : nullptr);
  pf::DestroyMenu(menu);
  return chosen;
}

void ShowInfo(UnitRecord* unit, bool fromMain) {
  if (unit == nullptr) return;
  if ((unit->classFlags & CLASS_ITEM) != 0) {
    // Read only: Info never sets another force's clock, and shows it only to its own side.
    ExplosiveItemInfoWindow(unit);
  } else {
    UnitInfoWindow(unit, fromMain ? 1 : 0);
  }
}

void PastePinToUnit(UnitRecord* unit) {
  // A PIN already in use by another force is refused without a flash or a sound.
  if (PinUsedByOtherForce(1, g_copiedPin, unit) != 0) return;
  PinCommand command;
  command.Unit(unit, g_copiedPin);
  // A unit still awaiting setup is flashed in the deployment window's way, the others on the map.
  if (unit->state == UNIT_AWAITING_SETUP) {
    FlashDeploymentUnitMarker(unit);
  } else {
    FlashUnitMarker(unit);
  }
  PlayResourceSound(kPasteSound);
}

// Passes null where ActOnUnit passes the clicked unit, so the order functions work on the
// selection. Copy, Get Orders and Add Orders have no case here because UnitMenuGreyed bars them
// while units are selected.
void ActOnSelection(int choice, UnitRecord* unit, bool fromMain) {
  const int force = g_orderingForce;
  switch (choice) {
    case UNIT_MENU_INFO:
      // Info is about the clicked unit alone, so the selection is dropped first. The unit may be
      // null here, and ShowInfo then does nothing.
      DeselectAllUnits();
      ShowInfo(unit, fromMain);
      break;
    case UNIT_MENU_UNLOAD: UnloadUnits(force, UNLOAD_CARRIED | UNLOAD_TOWED, nullptr); break;
    case UNIT_MENU_LOAD: LoadUnit(force, nullptr); break;
    case UNIT_MENU_SPLIT: SplitUnits(force, nullptr); break;
    case UNIT_MENU_JOIN: JoinUnits(force, nullptr); break;
    case UNIT_MENU_PASTE_ORDERS: PasteCommand(force, COPY_ORDERS); break;
    case UNIT_MENU_PASTE_SOP: PasteCommand(force, COPY_SOP); break;
    case UNIT_MENU_SET_PIN:
      SetPinOfSelectedUnits();
      break;
    case UNIT_MENU_PASTE_PIN:
      PastePinToSelectedUnits(g_copiedPin);
      break;
    default:
      break;
  }
}

void ActOnUnit(int choice, UnitRecord* unit, bool fromMain) {
  if (unit == nullptr) return;
  switch (choice) {
    case UNIT_MENU_INFO: ShowInfo(unit, fromMain); break;
    case UNIT_MENU_UNLOAD:
      UnloadUnits(g_orderingForce, UNLOAD_CARRIED | UNLOAD_TOWED, unit);
      break;
    case UNIT_MENU_LOAD: LoadUnit(g_orderingForce, unit); break;
    // The unit's own force equals the ordering force here, since for other units UnitMenuGreyed
    // leaves only Info open.
    case UNIT_MENU_SPLIT: SplitUnits(unit->force, unit); break;
    case UNIT_MENU_JOIN: JoinUnits(unit->force, unit); break;
    case UNIT_MENU_COPY_ORDERS: CopyOrdersFromUnit(unit); break;
    case UNIT_MENU_PASTE_ORDERS:
      PasteOrdersToUnit(unit);
      PlayResourceSound(kPasteSound);
      break;
    case UNIT_MENU_GET_ORDERS: GetOrdersFromClickedUnit(unit, 0); break;
    case UNIT_MENU_ADD_ORDERS: GetOrdersFromClickedUnit(unit, 1); break;
    case UNIT_MENU_COPY_SOP: CopySopFromUnit(unit); break;
    case UNIT_MENU_PASTE_SOP:
      ApplySopToUnit(&g_copiedSop, unit);
      PlayResourceSound(kPasteSound);
      break;
    case UNIT_MENU_SET_PIN:
      UnitPinDialog(unit);
      break;
    case UNIT_MENU_COPY_PIN: g_copiedPin = unit->pin; break;
    case UNIT_MENU_PASTE_PIN:
      PastePinToUnit(unit);
      break;
    default:
      break;
  }
}

}  // namespace

std::uint32_t UnitMenuGreyed(const UnitRecord* unit, bool anySelected, bool fromDeployment) {
  std::uint32_t greyed = 0;
  bool locked = false;
  if (NetworkGame() && g_remoteCombatRunning != 0) {
    locked = true;
  } else if (!g_ordersPhaseRunning) {
    // Outside the orders phase the deployment window loses just the order entries; loading,
    // splitting and PINs stay subject to the tests below. Elsewhere everything but Info is barred.
    if (fromDeployment) {
      greyed |= kOrderEntries;
    } else {
      locked = true;
    }
  }
  if (unit != nullptr) {
    if (unit->force != g_orderingForce || !MayCommandUnitPin(unit)) locked = true;
    // The tests only add bits, so their order does not matter. A unit with capacity 0 and one
    // element gets bits 3, 4 and 5 here, which is 8 + 16 + 32 = 56.
    if (unit->capacity == 0) greyed |= Bit(UNIT_MENU_UNLOAD) | Bit(UNIT_MENU_LOAD);
    if ((unit->carryState & CARRY_CARRYING) == 0) greyed |= Bit(UNIT_MENU_UNLOAD);
    if (unit->elements == 1) greyed |= Bit(UNIT_MENU_SPLIT);
    if (!MayDivideOrJoin(unit)) {
      greyed |= Bit(UNIT_MENU_SPLIT) | Bit(UNIT_MENU_JOIN);
    }
    if (TakesNoOrders(unit)) greyed |= Bit(UNIT_MENU_JOIN) | kOrderEntries;
  }
  if (anySelected) {
    // Copying, getting and adding orders need one single source unit, which a selection does not
    // name.
    greyed |= Bit(UNIT_MENU_COPY_ORDERS) | Bit(UNIT_MENU_GET_ORDERS) | Bit(UNIT_MENU_ADD_ORDERS) |
              Bit(UNIT_MENU_COPY_SOP) | Bit(UNIT_MENU_COPY_PIN);
  }
  if (g_umpireSeat == 0) {
    greyed |= Bit(UNIT_MENU_SET_PIN) | Bit(UNIT_MENU_COPY_PIN) | Bit(UNIT_MENU_PASTE_PIN);
  }
  if (OrdersLocked(0) != 0) locked = true;
  // Applied last and on top of the other bits; Info is never greyed by this function.
  if (locked) greyed |= kAllButInfo;
  return greyed;
}

UnitRecord* FirstSelectedUnit(int force) {
  // Slot 0 and numbers past the table are turned away before g_forces is indexed.
  if (force < 1 || force >= FORCE_SLOTS) return nullptr;
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
    if ((u->flags1 & FLAGS1_SELECTED) != 0 && u->typeId > LAST_MARKER_KIND) return u;
  }
  return nullptr;
}

void SetPinOfSelectedUnits() {
  if (!AnyUnitSelected() || g_orderingForce == 0 || g_orderingForce == NO_FORCE) return;
  if (g_orderingForce >= FORCE_SLOTS) return;
  for (UnitRecord* u = g_forces[g_orderingForce].units; u != nullptr; u = u->next) {
    // The dialogs open one after another in list order, and markers are passed over.
    if ((u->flags1 & FLAGS1_SELECTED) != 0 && u->typeId > LAST_MARKER_KIND) UnitPinDialog(u);
  }
}

void UnitActionMenu(PortRecord* window) {
  const bool fromDeployment = window != nullptr && window == g_deploymentWindow;
  const bool fromMain = !fromDeployment;
  int stacked = 0;
  UnitRecord* unit = fromDeployment ? DeploymentWindowUnitAtCursor() : UnitUnderCursor(&stacked);
  const bool anySelected = AnyUnitSelected();
  // With neither a unit nor a selection there is no menu; an obstacle is looked for first, then a
  // minefield.
  if (!anySelected && unit == nullptr) {
    if (ObstacleRecord* obstacle = ObstacleAtCursor()) {
      ObstacleInfoWindow(obstacle);
    } else if (MinefieldRecord* minefield = MinefieldAtCursor()) {
      MinefieldInfoWindow(minefield);
    }
    return;
  }
  // A PIN copied under one force never reaches another force's units.
  if (g_copiedPinForce != g_orderingForce) {
    // Must happen before the menu is built, because the Paste PIN entry shows this number.
    g_copiedPin = 0;
    g_copiedPinForce = g_orderingForce;
  }
  const std::uint32_t greyed = UnitMenuGreyed(unit, anySelected, fromDeployment);
  const int choice = TrackUnitMenu(unit, greyed, window != nullptr ? window : g_mainWindow);
  // Rejects 0 for a dismissed menu as well as entries the mask bars.
  if (choice >= 1 && choice <= UNIT_MENU_ENTRIES && (greyed & Bit(choice)) == 0) {
    if (anySelected) {
      ActOnSelection(choice, unit, fromMain);
    } else {
      ActOnUnit(choice, unit, fromMain);
    }
  }
  // The selection is dropped after the menu closes, even when nothing was chosen.
  if (AnyUnitSelected()) DeselectAllUnits();
}

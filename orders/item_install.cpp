#include "orders/item_install.h"

#include "combat/unit_losses.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/units.h"
#include "orders/support_rules.h"

int InstallItemOnTank(UnitRecord* item, UnitRecord* tank, UnitRecord** vehicle) {
  *vehicle = nullptr;
  if (item == nullptr || tank == nullptr || (tank->classFlags & CLASS_TANK) == 0)
    return INSTALL_REFUSED;
  // The item is the player's: it goes only onto a tank of the same force, and in a network game
  // onto a tank of his own.
  if (tank->force != item->force) return INSTALL_REFUSED;
  if (!SeatCommandsPin(tank->pin)) return INSTALL_REFUSED;
  // A tank carries one attachment: fitting a second would throw the first away.
  if (tank->attachmentTypeId != 0) return INSTALL_REFUSED;
  UnitRecord* v = tank->elements > 1 ? SplitOffElement(tank) : tank;
  if (v == nullptr) return INSTALL_NO_VEHICLE;
  v->flags3 = uint16_t((v->flags3 & ~FLAGS3_ATTACHMENT_CLASS) |
                       (item->flags3 & FLAGS3_ATTACHMENT_CLASS));
  v->attachmentTypeId = item->typeId;
  *vehicle = v;
  return INSTALL_DONE;
}

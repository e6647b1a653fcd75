/*
 * Carries out the umpire's delete, kill, damage and repair commands on units. Deleting works on
 * the selection when there is one; otherwise, like damage and repair, it goes through PickLoop,
 * which passes each clicked unit to the command's step until the step or the umpire ends it.
 * UnitSteps is the common path for taking a unit out, and g_killMode decides there whether it is
 * killed or deleted.
 */
#include "setup/ui/unit_tools.h"

#include <string>

#include "gamedata/game_globals.h"
#include "gamedata/units.h"
#include "orders/ordering_force.h"
#include "orders/ui/deployment_window.h"
#include "setup/ui/delete_unit.h"
#include "setup/umpire_tools.h"
#include "setup/unit_tools.h"
#include "shell/alerts.h"
#include "shell/map_interaction.h"
#include "shell/map_window.h"
#include "shell/menu_states.h"
#include "shell/unit_selection.h"
#include "shell/unit_symbols.h"
#include "toolbox/ui/main_window_state.h"
#include "toolbox/ui/sounds.h"
#include "toolbox/ui/standard_dialogs.h"

int g_killMode = 0;

namespace {

constexpr int kRefusalSound = 13071;
constexpr int kDoneSound = 13616;
constexpr int kPromptDelete = 39, kPromptDamage = 40, kPromptRepair = 41;
// The count must exceed this before the umpire is asked: 10 selected units go at once, 11 bring up
// the question.
constexpr int kAskAbove = 10;

// A unit already taken out (the cargo of a unit deleted before it) is not taken out twice.
bool TakenOut(const UnitRecord* u) {
  return u->position.h == -999;
}

void UnitSteps(UnitRecord* u, PortRecord* window) {
  if (TakenOut(u)) return;
  BumpSettingsSerialOnHost();
  // Noted before the unit is taken out, because the state may not survive that and the deployment
  // window must still be redrawn afterwards.
  const bool awaiting = u->state == UNIT_AWAITING_SETUP;
  // This needs the unit's position, so it comes before the removal, which leaves -999 there.
  if (u->typeId == 3) RemoveTrpAtUnit(u->force, u->position);
  // The mission marker of a firing battery goes with it.
  if ((u->carryState & CARRY_FIRING_ARTILLERY) != 0 && u->artilleryRecord != nullptr)
    InvalidateMapRect(nullptr);
  if (g_killMode != 0)
    KillUnitByUmpire(u);
  else
    DeleteUnit(u, window);
  if (awaiting) DrawDeploymentWindow();
}

void DeleteSelectedUnits(int force) {
  int count = 0;
  for (const UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next)
    count += (u->flags1 & FLAGS1_SELECTED) != 0;
  if (count > kAskAbove) {
    const std::string question =
        "Do you really want to delete " + std::to_string(count) + " units?";
    // Refusing deletes nothing, but the selection is dropped all the same.
    if (AskYesNo(1, 0, 0, 0, 0, question.c_str()) == 0) {
      DeselectAllUnits();
      return;
    }
  }
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
    // A unit taken out along with an earlier one can still come up here; UnitSteps returns early
    // for it.
    if ((u->flags1 & FLAGS1_SELECTED) == 0) continue;
    UnitSteps(u, u->state == UNIT_AWAITING_SETUP ? g_deploymentWindow : g_mainWindow);
  }
  DeselectAllUnits();
}

// Picks units one by one until a key or a click on no unit; each picked unit goes to the step.
// The step returns false to end the loop.
template <class Step>
void PickLoop(int prompt, Step step) {
  // The menus stay greyed for as long as this object lives, which covers every way out of the
  // loop.
  MenusHeldGreyed holdMenus;
  for (;;) {
    int cancelled = 0;
    PortRecord* window = nullptr;
    UnitRecord* u = PickUnitByClick(nullptr, 0, &cancelled, prompt, &window);
    if (u == nullptr) break;
    if (!step(u, window)) break;
  }
}

}  // namespace

void DeleteUnitsCommand() {
  const int force = g_orderingForce;
  // With units selected, only those of the ordering force are handled and no picking follows.
  // Without a selection, or with a force outside 1 to 8, units are picked by clicks.
  if (g_selectionCount != 0 && force >= 1 && force <= 8) {
    DeleteSelectedUnits(force);
    return;
  }
  PickLoop(kPromptDelete, [force](UnitRecord* u, PortRecord* window) {
    // Clicking another force's unit ends the picking here unless other forces may be touched,
    // whereas damage and repair only play a sound and go on.
    if (!MayTouchOtherForces() && u->force != force) return false;
    UnitSteps(u, window);
    if (g_killMode != 0) RedrawMapWindow();
    return true;
  });
}

void DamageMobilityCommand() {
  const int force = g_orderingForce;
  PickLoop(kPromptDamage, [force](UnitRecord* u, PortRecord*) {
    // DamageRefusal judges the unit before anything is changed. Each refusal returns true, so a
    // wrong click costs nothing and the next unit can be picked.
    switch (DamageRefusal(u, force)) {
      case TOOL_OTHER_FORCE:
        PlayResourceSound(kRefusalSound);
        return true;
      case TOOL_IN_WATER:
        ShowAlert(1, 0, 0, 0, kRefusalSound, 0, 0, "You are not allowed to damage units in water.");
        return true;
      case TOOL_WRONG_TYPE:
        ShowAlert(1, 0, 0, 0, kRefusalSound, 0, 0,
                  "You are not allowed to damage that type of unit. You may only damage tracked "
                  "or wheeled units.");
        return true;
      default:
        break;
    }
    // Reached only when no refusal applied, so a refused click leaves the settings serial as it
    // was.
    BumpSettingsSerialOnHost();
    DamageUnitMobility(u);
    PlayResourceSound(kDoneSound);
    RedrawMapWindow();
    return true;
  });
}

void RepairMobilityCommand() {
  const int force = g_orderingForce;
  PickLoop(kPromptRepair, [force](UnitRecord* u, PortRecord*) {
    // Repair has two refusals, neither of them about water or the type of unit. The map is not
    // redrawn here, as it is after damage.
    switch (RepairRefusal(u, force)) {
      case TOOL_OTHER_FORCE:
        // Another force's unit gets the refusal sound and nothing else.
        PlayResourceSound(kRefusalSound);
        return true;
      case TOOL_NEEDS_NO_REPAIR:
        ShowAlert(1, 0, 0, 0, kRefusalSound, 0, 0, "The selected unit does not need repair.");
        return true;
      default:
        break;
    }
    BumpSettingsSerialOnHost();
    RepairUnitMobility(u);
    PlayResourceSound(kDoneSound);
    return true;
  });
}

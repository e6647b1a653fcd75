/*
 * Carries out the commands of the Options menu. HandleOptionsMenu checks the item number, marks
 * the game as changed, asks for Blue's password where the item calls for it, and then goes by the
 * number to a toggle, a dialog or a unit tool. Commands that work on one force go through
 * WithToolForce, which has the force chosen first and drops the command when there is none. Adding
 * optional units has its own path, since a teams network game can offer a list that is not the
 * force's own.
 */
#include "setup/ui/options_menu.h"

#include "gamedata/game_globals.h"
#include "gamedata/passwords.h"
#include "gamedata/preferences.h"
#include "gamedata/saved_games.h"
#include "gamedata/ui/preferences_dialogs.h"
#include "gamedata/unit_life.h"
#include "gamedata/units.h"
#include "orders/ordering_force.h"
#include "setup/ui/add_unit_window.h"
#include "setup/ui/change_units_window.h"
#include "setup/ui/optional_units.h"
#include "setup/ui/roe_matrix_window.h"
#include "setup/ui/settings_dialogs.h"
#include "setup/ui/umpire_tool_windows.h"
#include "setup/ui/unit_tools.h"
#include "setup/umpire_tools.h"
#include "shell/dialog_utilities.h"
#include "shell/force_passwords.h"
#include "shell/map_window.h"
#include "shell/unit_selection.h"
#include "toolbox/event_record.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/menus.h"
#include "toolbox/ui/sounds.h"

namespace {

void Deselect() {
  if (g_selectionCount != 0) DeselectAllUnits();
}

// Follows both delete commands, items 19 and 22, and goes through forces 1 to 8 because neither
// command names a force.
void PurgeAllForces() {
  for (int f = 1; f <= 8; ++f) PurgeRemovedUnits(f);
}

// With a force chosen for the tool, runs it; no force, no command.
template <class Command>
void WithToolForce(Command command) {
  const int force = ChooseToolForce();
  if (force != 0) command(force);
}

void AddOptionalUnits() {
  const bool teams = (g_gameMode & MODE_TEAMS_NETWORK) != 0;
  const bool optionShift =
      (g_event.modifiers & MODIFIER_OPTION) != 0 && (g_event.modifiers & MODIFIER_SHIFT) != 0;
  // In a teams game, Option and Shift held together, or forces 1 and 2 both with mission type 0,
  // lead to the allied or OPFOR list for the ordering force. With mission types 0 and 3 and no
  // keys held, the player chooses a force and gets that force's own list instead;
  // OptionalUnitsCommand ignores forces other than 1 and 2.
  const bool noMissions = g_forces[1].missionType == 0 && g_forces[2].missionType == 0;
  if (teams && (optionShift || noMissions)) {
    if (g_orderingForce == 99) return;
    const int list = PickAlliedOrOpfor();
    if (list != 0) AnyOptionalUnitsCommand(g_orderingForce, list);
    return;
  }
  WithToolForce([](int force) { OptionalUnitsCommand(force); });
}

}  // namespace

void HandleOptionsMenu(int item) {
  // Items 4, 9 and 21 pass this test but have no case below, so no command runs for them.
  if (item < 1 || item > 28) return;
  // Any Options command counts as a change, even one refused at the password below.
  g_unsavedChanges = 1;
  if (OptionsItemNeedsBluePassword(item) && PasswordStartsWithStar(g_forces[1].password) &&
      AskForcePassword(1, 1) == 0)
    return;
  switch (item) {
    case 1:
      SetUmpireTools(g_umpireTools == 0 ? 1 : 0);
      break;
    case 2:
      // The flag, the menu's check mark and the preference change together; setting one alone
      // would leave them disagreeing.
      g_clickSoundOnly = g_clickSoundOnly == 0 ? 1 : 0;
      CheckMenuItemFlag(g_optionsMenu, 2, g_clickSoundOnly);
      g_prefs.clickSoundOnly = g_clickSoundOnly;
      break;
    case 3:
      Deselect();
      g_unsavedChanges = 1;
      PreferencesDialog();
      break;
    case 5:
      Deselect();
      CombatSpeedDialog();
      break;
    case 6:
      Deselect();
      FogOfWarDialog();
      break;
    case 7:
      OrdersTimeLimitDialog();
      break;
    case 8:
      Deselect();
      ChangePasswordCommand();
      RedrawMapWindow();
      break;
    case 10:
      Deselect();
      WithToolForce([](int force) {
        UnitRecord* made = nullptr;
        AddUnitWindow(1, force, 1, 0, nullptr, &made);
      });
      break;
    case 11:
      Deselect();
      AddOptionalUnits();
      break;
    case 12:
      Deselect();
      WithToolForce([](int force) { RunAirSupportAdminWindow(force); });
      // Outside the lambda, so the map is redrawn even when no force was chosen.
      RedrawMapWindow();
      break;
    case 13:
      Deselect();
      WithToolForce([](int force) { RunOffMapArtilleryWindow(force); });
      RedrawMapWindow();
      break;
    case 14:
      Deselect();
      WithToolForce([](int force) { ChangeEntryTimeDialog(force); });
      break;
    case 15:
      Deselect();
      WithToolForce([](int force) { ExitGoalDialog(force); });
      break;
    case 16:
      Deselect();
      GameLengthDialog();
      break;
    case 17:
      WithToolForce([](int force) { SupplyDialog(force); });
      RedrawMapWindow();
      break;
    case 18:
      WithToolForce([](int force) { OpenChangeUnitsWindow(force); });
      break;
    case 19:
      g_killMode = 0;
      DeleteUnitsCommand();
      PurgeAllForces();
      break;
    case 20:
      g_ignoreSetupLimits = g_ignoreSetupLimits == 0 ? 1 : 0;
      CheckMenuItemFlag(g_optionsMenu, 20, g_ignoreSetupLimits);
      break;
    case 22:
      // DeleteUnitsCommand takes no argument, so the mode must be set before the call. It goes
      // back to 0 afterwards so that it does not outlast this command.
      g_killMode = 1;
      DeleteUnitsCommand();
      g_killMode = 0;
      PurgeAllForces();
      break;
    case 23:
      DamageMobilityCommand();
      break;
    case 24:
      RepairMobilityCommand();
      break;
    case 25:
      EngineeringWindow();
      break;
    case 26:
      RoeMatrixWindow();
      break;
    case 27:
      SmokeToolsWindow();
      break;
    case 28:
      // The clock dialog follows only on an answer of 1.
      if (MoreOptionsDialog() == 1) GameClockDialog();
      break;
    default:
      break;
  }
}

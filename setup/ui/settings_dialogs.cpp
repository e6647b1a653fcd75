/*
 * Runs the small modal dialogs that change one setting of the game in play. The usual course is to
 * build the items from the current globals inside a SettingsDialog, loop on Step until a hit ends
 * the dialog, and store the checked number. SettingsDialog holds what they share: the greyed
 * menus, the port to go back to and the disposal of the window at the end of the scope, so a plain
 * return closes a dialog. Changes of entry time, exit goal, game length, supply and clock also
 * advance the settings serial.
 */
#include "setup/ui/settings_dialogs.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "gamedata/game_globals.h"
#include "gamedata/preferences.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/units.h"
#include "network/net_players.h"
#include "network/ui/net_dialog_parts.h"
#include "network/ui/number_range_error.h"
#include "orders/ordering_force.h"
#include "orders/orders_time_limit.h"
#include "platform/ui/window.h"
#include "reports/ui/reference_window_parts.h"
#include "setup/follow_on.h"
#include "setup/seat.h"
#include "setup/ui/follow_on_dialog.h"
#include "setup/ui/start_sequences.h"
#include "setup/umpire_tools.h"
#include "shell/alerts.h"
#include "shell/force_passwords.h"
#include "shell/map_window.h"
#include "shell/menu_dispatch.h"
#include "shell/menu_states.h"
#include "shell/unit_symbol_sets.h"
#include "shell/unit_symbols.h"
#include "toolbox/colors.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/menus.h"
#include "toolbox/ui/ports.h"
#include "toolbox/ui/sounds.h"
#include "toolbox/ui/standard_dialogs.h"

namespace {

constexpr int kRefusalSound = 13071;
constexpr int kDoneSound = 13616;

bool French() {
  return g_language == 2;
}

// A modal dialog of the settings: the menu bar is greyed while it is open.
struct SettingsDialog {
  MenusHeldGreyed holdMenus;  // first made, last gone: greyed for the dialog's whole life
  PortRecord* d = nullptr;
  PortRecord* saved = nullptr;

  // A caller must test d straight after construction: null means no window was made, and the
  // destructor then leaves the port and the window alone.
  SettingsDialog(int kind, int width, int height, const char* title, const PackedPoint* at) {
    // Taken before the dialog becomes the current port, so that the destructor can put back the
    // port that was current until then.
    saved = g_currentPort;
    d = NewMockDialog(kind, width, height, title, at);
    if (d != nullptr) SetCurrentPort(d);
  }
  // OK 10 pixels from the right and bottom edges, Cancel 70 from the right.
  void AddOkCancel(int width, int height) {
    // In a dialog of 225 by 100 the OK button spans 165 to 215 across and 70 to 90 down, and
    // Cancel spans 95 to 155 on the same row.
    d->defaultItem = AddOkButton(d, width - 60, height - 30, width - 10, height - 10);
    AddCancelButton(d, width - 130, height - 30, width - 70, height - 10);
  }
  void Show() const { ShowDialog(d); }
  // One step: the hit's id, or the pseudo-hit (network message, Escape, Tab).
  int Step() const {
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, d, &index, &id, nullptr, 0);
    // A negative index is a pseudo-hit and outranks the id, so callers test one number for both. A
    // result of 0 means nothing with an id was hit, and their loops go round again.
    if (index < 0) return index;
    return id != 0 ? int(id) : 0;
  }
  ~SettingsDialog() {
    if (d == nullptr) {
      UpdateMenusForState();
      return;
    }
    // The port is changed before the window is disposed, or the current port would point at a
    // window that is gone. A saved port equal to the dialog becomes null for the same reason.
    SetCurrentPort(saved == d ? nullptr : saved);
    DisposeProgramWindow(d);
    // Redrawn only after the window is gone, so that the map fills the place it covered.
    RedrawMapWindow();
    UpdateMenusForState();
  }
};

// A label needs an id only if its text changes later, as the supply points do; the others keep 0,
// which the event loops ignore.
void Text(PortRecord* d, int left, int top, int right, int bottom, const std::string& text,
          int id = 0) {
  AddLabel(d, Rect(left, top, right, bottom), text, id);
}

// Returns the item so that a caller can hide it, as ExitGoalDialog does for a goal of 0. The
// others ignore the result and reach the field by its id.
DialogItem* Number(PortRecord* d, int left, int top, int right, int bottom, int value, int id,
                   int digits) {
  return AddEditField(d, Rect(left, top, right, bottom), std::to_string(value), id, digits, true);
}

void Alert(int width, int height, const char* text) {
  ShowAlert(0, 0, width, height, kRefusalSound, 0, 0, text);
}

// The buffer starts zeroed, so the name comes out empty rather than as garbage if ForceColourName
// writes nothing.
std::string ColourName(int force) {
  char name[64] = {};
  ForceColourName(name, force);
  return name;
}

}  // namespace

// ---- Combat speed ------------------------------------------------------------------------------

void CombatSpeedDialog() {
  // A refused number leaves the dialog open with the entry still in the field; only a delay in
  // range, Cancel or a network message ends the loop. The unit is 1/60 second, so 90 means a
  // second and a half.
  constexpr int kField = 205;
  SettingsDialog s(DIALOG_BORDERED, 313, 154, "", nullptr);
  if (s.d == nullptr) return;
  PortRecord* d = s.d;
  d->defaultItem = AddOkButton(d, 147, 123, 197, 143);
  AddCancelButton(d, 70, 123, 130, 143);
  Text(d, 10, 10, 303, 26,
       "Current combat display delay is " + std::to_string(g_combatDelay) + ".");
  Text(d, 10, 30, 303, 80,
       "Enter a new setting in 1/60ths of a second. For example, entering 60 will cause at least "
       "a one second delay between combat actions.");
  Number(d, 10, 90, 60, 107, g_combatDelay, kField, 5);
  Text(d, 66, 91, 200, 107, "New Delay");
  FocusDialogItem(d, kField, 0);
  s.Show();
  for (;;) {
    const int hit = s.Step();
    if (hit == 2 || hit == HIT_NETWORK_MESSAGE) return;
    if (hit != 1) continue;
    const std::int32_t delay = GetItemNumber(d, kField, 0);
    if (delay >= 0 && delay <= MAX_COMBAT_DELAY) {
      // The delay is this computer's own: no other computer needs to learn it.
      g_combatDelay = int(delay);
      // Takes no argument, so the new delay must already be in g_combatDelay when this is called.
      SetCombatSpeedMenuText();
      return;
    }
    Alert(200, 80, "Delay must be in the range 0 to 3600.");
  }
}

// ---- Fog of war --------------------------------------------------------------------------------

void FogOfWarDialog() {
  // Each force has two buttons, 110 plus its number for always shown and 120 plus its number for
  // shown only when spotted: force 3 has 113 and 123. The loop keeps the pair in step with the
  // choices whose password was given, and afterwards the lower buttons are read back into one mask
  // for ApplyFogSetting. A network message leaves the loop as OK does, so the choices made so far
  // are applied.
  constexpr int kUpper = 110, kLower = 120, kFriendly = 223;
  const bool small = FogBlueAndRedOnly();
  const int width = French() ? 550 : 500;
  const int height = small ? 110 : 190;
  SettingsDialog s(DIALOG_BORDERED, width, height, "", nullptr);
  if (s.d == nullptr) return;
  PortRecord* d = s.d;
  s.AddOkCancel(width, height);
  Text(d, 10, 8, width - 10, 24,
       "Please enter fog-of-war changes.  Passwords will be checked, if in use.");
  for (int f = 1; f <= 8; ++f) {
    // Forces lie four to a row: force 6 gets block 1 and column 1, which puts its buttons at left
    // 70 and its name at top 110.
    const int block = (f - 1) / 4, column = (f - 1) % 4;
    const int left = 20 + 50 * column, top = 30 + 80 * block;
    // A set bit means the force is seen only when spotted, so the lower button starts selected for
    // it and the upper one for a clear bit.
    const bool fogged = (g_fogChosenForces & g_forceBits[f]) != 0;
    DialogItem* name = AddLabel(d, Rect(left - 5, top, left + 45, top + 14), ColourName(f));
    DialogItem* up =
        AddRadio(d, Rect(left, top + 18, left + 18, top + 32), "", kUpper + f, !fogged);
    DialogItem* down =
        AddRadio(d, Rect(left, top + 38, left + 18, top + 52), "", kLower + f, fogged);
    // In the Blue-and-Red layout Green and Gray are built but hidden; 5..8 are not built.
    if (small && f > 2) {
      for (DialogItem* item : {name, up, down})
        if (item != nullptr) item->visible = 0;
      if (f == 4) break;
    }
    if (column == 3) {
      Text(d, 230, top + 18, width - 10, top + 32, "Units shown on enemy screen at all times.");
      Text(d, 230, top + 38, width - 10, top + 52,
           "Units shown on enemy screen only when spotted.");
    }
  }
  // The loop above leaves at force 4 before it reaches the captions, so the small layout adds its
  // own, at the heights of the first row: 30 + 18 = 48 and 30 + 38 = 68.
  if (small) {
    Text(d, 230, 48, width - 10, 62, "Units shown on enemy screen at all times.");
    Text(d, 230, 68, width - 10, 82, "Units shown on enemy screen only when spotted.");
  }
  // The box is built only for the host of a teams game; elsewhere no hit with its id can arrive,
  // and g_friendlyFog stays as it was.
  if (g_isHost != 0 && (g_gameMode & MODE_TEAMS_NETWORK) != 0)
    AddCheckBox(d, Rect(20, 192 - 30, 36, 178), "Enable Friendly vs Friendly Fog-of-War.",
                kFriendly, g_friendlyFog != 0);
  s.Show();
  // Hits and the final mask both stop at this force, so the hidden Green and Gray buttons of the
  // small layout cannot change anything.
  const int last = small ? 2 : 8;
  // The forces whose lower button is selected, with every choice made so far whose password
  // was given.
  std::uint16_t lowerSelected = g_fogChosenForces;
  for (;;) {
    const int hit = s.Step();
    if (hit == 2) return;
    if (hit == 1 || hit == HIT_NETWORK_MESSAGE) break;
    if (hit == kFriendly) {
      // Stored at the click: Cancel does not take it back.
      g_friendlyFog = std::int16_t(GetItemValue(d, kFriendly, 0) != 0 ? 1 : 0);
      continue;
    }
    // Turns a button id back into its force: 123 and 113 both give 3. A hit of 0 or a pseudo-hit
    // comes out below 1 and is ignored by the next test.
    const int f = hit > kLower ? hit - kLower : hit - kUpper;
    if (f < 1 || f > last || (hit > kUpper + 8 && hit <= kLower)) continue;
    const bool lower = hit > kLower;
    if (AskForcePassword(f, 1) != 0) {
      lowerSelected =
          std::uint16_t(lower ? lowerSelected | g_forceBits[f] : lowerSelected & ~g_forceBits[f]);
    }
    // The buttons show the force's choice: the clicked one only when its password was given.
    const bool fogged = (lowerSelected & g_forceBits[f]) != 0;
    SetItemValue(d, kUpper + f, 0, fogged ? 0 : 1);
    SetItemValue(d, kLower + f, 0, fogged ? 1 : 0);
    DrawMockDialog(d, 0);
  }
  // Built from the lower buttons, which the loop has kept equal to lowerSelected for the forces on
  // show. In the small layout only the bits of forces 1 and 2 can get in.
  std::uint16_t chosen = 0;
  for (int f = 1; f <= last; ++f)
    if (GetItemValue(d, kLower + f, 0) != 0) chosen = std::uint16_t(chosen | g_forceBits[f]);
  ApplyFogSetting(chosen, small ? 1 : 0);
}

// ---- Orders time limit -------------------------------------------------------------------------

namespace {
// The numbers last left in the fields, for the program's run.
std::uint8_t g_lastLimitMinutes = 0, g_lastLimitSeconds = 0;
}  // namespace

// Does nothing in a play-by-mail game. The fields start with the running limit split into minutes
// and seconds, so 150 seconds shows as 2 and 30, or with the numbers last left here when no limit
// is set. Each way out of the loop is a break, Cancel included, so the fields are remembered
// however the dialog ends.
void OrdersTimeLimitDialog() {
  constexpr int kOff = 102, kMinutes = 103, kSeconds = 104, kAlertOnly = 105, kBeginCombat = 106;
  if ((g_gameMode & MODE_PBM) != 0) return;
  const bool teams = (g_gameMode & MODE_TEAMS_NETWORK) != 0;
  int minutes = g_lastLimitMinutes, seconds = g_lastLimitSeconds;
  if (g_ordersTimeLimit != 0) {
    minutes = int(g_ordersTimeLimit / 60);
    seconds = int(g_ordersTimeLimit % 60);
  }
  const int width = 270, height = teams ? 130 : 110;
  SettingsDialog s(DIALOG_BORDERED, width, height, "", nullptr);
  if (s.d == nullptr) return;
  PortRecord* d = s.d;
  s.AddOkCancel(width, height);
  Text(d, 10, 8, 260, 40, "Set time limit for orders  \r(0 seconds to 10 minutes)...");
  const ShortRect off[3] = {Rect(10, 46, 50, 66), {}, {}};
  AddDialogItem(d, 3, off, "Off", 0, 0, 1, 0, ITEM_PUSH_BUTTON, kOff, 0, 10);
  Number(d, 60, 48, 90, 63, minutes, kMinutes, 2);
  Text(d, 94, 48, 140, 63, "Minutes");
  Number(d, 145, 48, 175, 63, seconds, kSeconds, 2);
  Text(d, 179, 48, 230, 63, "Seconds");
  if (teams) {
    // The pair of radios is built only for a teams game. Elsewhere the begin-combat item does not
    // exist when OK asks for its value.
    AddRadio(d, Rect(10, 74, 28, 88), "Do Alert Only", kAlertOnly, g_timeLimitBeginsCombat == 0);
    AddRadio(d, Rect(130, 74, 148, 88), "Begin Combat Phase", kBeginCombat,
             g_timeLimitBeginsCombat != 0);
  }
  FocusDialogItem(d, kMinutes, 0);
  s.Show();
  // Reads the fields, so it must run while the dialog still exists; the window goes only when s
  // leaves its scope at the end of the function.
  auto remember = [&] {
    g_lastLimitMinutes = std::uint8_t(GetItemNumber(d, kMinutes, 0));
    g_lastLimitSeconds = std::uint8_t(GetItemNumber(d, kSeconds, 0));
  };
  for (;;) {
    const int hit = s.Step();
    if (hit == 2 || hit == HIT_NETWORK_MESSAGE) break;
    if (hit == HIT_TAB_IN_EDIT) {
      CycleEditFocus(d);
    } else if (hit == kAlertOnly || hit == kBeginCombat) {
      // Both radios are written at each click, since selecting one has to clear the other.
      SetItemValue(d, kAlertOnly, 0, hit == kAlertOnly ? 1 : 0);
      SetItemValue(d, kBeginCombat, 0, hit == kBeginCombat ? 1 : 0);
      DrawMockDialog(d, 0);
    } else if (hit == kOff) {
      // Off sets the limit to 0 whatever the fields hold, and leaves the choice between alert and
      // combat as it was.
      SetOrdersTimeLimit(0, TickCount());
      CheckMenuItemFlag(g_optionsMenu, 7, 0);
      break;
    } else if (hit == 1) {
      // The choice is kept even when the time entered is then refused.
      g_timeLimitBeginsCombat = std::int16_t(GetItemValue(d, kBeginCombat, 0) != 0 ? 1 : 0);
      // Seconds above 59 simply carry over: 1 minute and 90 seconds give 150.
      const int total =
          int(GetItemNumber(d, kMinutes, 0)) * 60 + int(GetItemNumber(d, kSeconds, 0));
      // The range is judged by SetOrdersTimeLimit itself, and a false result keeps the dialog open
      // for another try. A total of 0 is a valid entry: it ends the dialog like any other and
      // clears the menu tick.
      if (SetOrdersTimeLimit(total, TickCount())) {
        CheckMenuItemFlag(g_optionsMenu, 7, total != 0 ? 1 : 0);
        break;
      }
      Alert(210, 110, "Timer setting must be in the range 0 seconds to 10 minutes.");
    }
  }
  remember();
}

// ---- Password ----------------------------------------------------------------------------------

void ChangePasswordCommand() {
  // The present password has to be given before ForcePasswordDialog opens. With no ordering force
  // from 1 to 8 there is no password to change, and the command does nothing.
  if (g_orderingForce < 1 || g_orderingForce > 8) return;
  if (AskForcePassword(g_orderingForce, 1) != 0) ForcePasswordDialog(g_orderingForce);
}

// ---- Entry time of follow-on groups ------------------------------------------------------------

namespace {

// The heading of a set of units still to enter: its group's name, or, once the units name no
// group, the edge they come on along.
std::string EntrySetName(const EntrySet& set) {
  if (set.group != nullptr) return set.group->name;
  const std::string edge = EdgeWord(set.edge);
  if (edge.empty()) return "Units still to enter the map";
  return "Units entering along the " + edge + LoadTextString(7521);
}

}  // namespace

// Shows one dialog for each set of units still to enter. Set It moves the whole set and stays,
// Next goes on to the next set, and Cancel or a network message ends the round; shifts already
// made are kept.
void ChangeEntryTimeDialog(int force) {
  constexpr int kField = 202, kSetIt = 203, kNext = 204, kCancel = 205;
  if (!HasChangeableEntryTimes(force)) {
    {
      // This alert comes up without a SettingsDialog, so the menus have to be greyed for it here.
      MenusHeldGreyed holdMenus;
      Alert(200, 100, "No off map units with changeable entry times.");
    }
    return;
  }
  if (g_symbolInfoMode != 2) SetSymbolInfoMode(2);
  // Kept so that the symbol size can be put back after the last dialog. The ways out of the loop
  // below all lead to that call; a return inside the loop would leave the map with the dialog's
  // symbols.
  const int savedSize = g_prefs.symbolSizeMode;
  SetUnitSymbolSet(3, 0, g_prefs.symbolStyle);
  bool cancelled = false;
  // The sets are taken once: shifting their times changes none of them.
  const std::vector<EntrySet> sets = UnitsStillToEnter(force);
  for (std::size_t k = 0; k < sets.size() && !cancelled; ++k) {
    const EntrySet& set = sets[k];
    const int units = int(set.units.size());
    const int width = French() ? 390 : 365;
    // Twelve symbols go in a row, rounded up: 12 units take one row and 13 take two. With symbols
    // 32 high, 13 units give 44 * 2 + 75 = 163, then 183 with the margin, while 5 units give 119,
    // which is raised to 150.
    int height = (g_symbolHeight + 12) * ((units + 11) / 12) + 75;
    height = height < 150 ? 150 : height + 20;
    SettingsDialog s(DIALOG_BORDERED, width, height, "", nullptr);
    if (s.d == nullptr) break;
    PortRecord* d = s.d;
    int hour = 0, minute = 0;
    char text[8] = {};
    // Gives the time of the set's leading unit, as numbers and as the text for the field. The
    // numbers are what a later shift is measured from.
    EarliestEntryTime(set.units, &hour, &minute, text);
    Text(d, 10, 8, width - 10, 22, EntrySetName(set));
    Text(d, 10, 30, 180, 45, "Entry time for leading unit:");
    AddEditField(d, Rect(185, 29, 230, 45), text, kField, 4, true);
    const ShortRect setIt[3] = {Rect(240, 27, 300, 47), {}, {}};
    AddDialogItem(d, 3, setIt, "<< Set It", 0, 0, 1, 0, ITEM_PUSH_BUTTON, kSetIt, 0, 10);
    const ShortRect next[3] = {Rect(width - 65, 10, width - 10, 30), {}, {}};
    AddDialogItem(d, 3, next, "Next", 0, 0, 1, 0, ITEM_PUSH_BUTTON, kNext, 0, 10);
    const ShortRect cancel[3] = {Rect(width - 65, 36, width - 10, 56), {}, {}};
    AddDialogItem(d, 3, cancel, "Cancel", 0, 0, 1, 0, ITEM_PUSH_BUTTON, kCancel, 0, 10);
    FocusDialogItem(d, kField, 0);
    s.Show();
    DrawEntryUnits(d, set.units);
    for (;;) {
      const int hit = s.Step();
      if (hit == kCancel || hit == HIT_NETWORK_MESSAGE) {
        // The break leaves only this set's event loop; the flag is what stops the remaining sets
        // from being shown.
        cancelled = true;
        break;
      }
      if (hit == kNext) break;
      // The symbols are not items of the dialog, so a repaint wipes them out and they must be
      // drawn again after it.
      if (hit == HIT_UPDATE_DIALOG) DrawEntryUnits(d, set.units);
      if (hit != kSetIt) continue;
      BumpSettingsSerialOnHost();
      int newHour = 0, newMinute = 0;
      EntryTimeFromField(int(GetItemNumber(d, kField, 0)), g_startHour, &newHour, &newMinute);
      // The shift is a difference in seconds given to the set as a whole: moving the leading unit
      // from 6:30 to 7:15 gives 3600 - 900 = 2700. An earlier time gives a negative shift.
      ShiftEntryTimes(set, (newHour - hour) * 3600 + (newMinute - minute) * 60);
      // Read back from the units rather than taken from the field, so that the next shift starts
      // from the time they really hold.
      EarliestEntryTime(set.units, &hour, &minute, text);
      SetItemText(d, kField, 0, text);
      DrawMockDialog(d, 0);
      DrawEntryUnits(d, set.units);
      PlayResourceSound(kDoneSound);
    }
  }
  SetUnitSymbolSet(savedSize, 0, g_prefs.symbolStyle);
  UpdateMenusForState();
}

// ---- Exit goal ---------------------------------------------------------------------------------

void ExitGoalDialog(int force) {
  if (force < 1 || force > 8) return;
  ForceRecord& record = g_forces[force];
  // A negative exitSide marks a force with no exit goal.
  if (record.exitSide < 0) {
    const std::string text = "This scenario does not have an exit goal for " + ColourName(force);
    {
      MenusHeldGreyed holdMenus;
      Alert(200, 100, text.c_str());
    }
    return;
  }
  const int field = force == 1 ? 103 : 104;
  // Forces 3 to 8 get no field: their dialog has only the heading and the buttons, and OK closes
  // it without a change.
  const bool hasField = force == 1 || force == 2;
  SettingsDialog s(DIALOG_BORDERED, 225, 100, "", nullptr);
  if (s.d == nullptr) return;
  PortRecord* d = s.d;
  s.AddOkCancel(225, 100);
  Text(d, 10, 8, 215, 24, "Enter new exit percentages...");
  if (hasField) {
    DialogItem* item = Number(d, 10, 32, 50, 48, record.exitPercent, field, 3);
    DialogItem* name = AddLabel(d, Rect(56, 33, 200, 48), ColourName(force));
    // A goal of 0 keeps its field and name hidden, and OK then neither checks nor changes it.
    if (record.exitPercent == 0) {
      if (item != nullptr) item->visible = 0;
      if (name != nullptr) name->visible = 0;
    } else {
      FocusDialogItem(d, field, 0);
    }
  }
  s.Show();
  for (;;) {
    const int hit = s.Step();
    if (hit == 2 || hit == HIT_NETWORK_MESSAGE) return;
    if (hit != 1) continue;
    if (!hasField) return;
    const std::int32_t percent = GetItemNumber(d, field, 0);
    // A field on show must hold 1 to 99, so a goal can be changed here but not switched off with a
    // 0.
    if (record.exitPercent != 0 && (percent < 1 || percent > 99)) {
      Alert(275, 80, "Exit goal must be in the range 1 to 99 percent.");
      continue;
    }
    if (record.exitPercent != 0) record.exitPercent = std::int16_t(percent);
    BumpSettingsSerialOnHost();
    return;
  }
}

// ---- Game length -------------------------------------------------------------------------------

void GameLengthDialog() {
  constexpr int kField = 103;
  SettingsDialog s(DIALOG_BORDERED, 320, 110, "", nullptr);
  if (s.d == nullptr) return;
  PortRecord* d = s.d;
  d->defaultItem = AddOkButton(d, 260, 80, 310, 100);
  AddCancelButton(d, 190, 80, 250, 100);
  Text(d, 10, 10, 310, 26, "Current Game Length is " + std::to_string(g_timeLimit) + " Minutes.");
  Number(d, 10, 40, 60, 57, g_timeLimit, kField, 5);
  Text(d, 66, 41, 310, 57, "Enter new game length in minutes.");
  FocusDialogItem(d, kField, 0);
  s.Show();
  for (;;) {
    const int hit = s.Step();
    if (hit == 2 || hit == HIT_NETWORK_MESSAGE) return;
    if (hit != 1) continue;
    const std::int32_t length = GetItemNumber(d, kField, 0);
    // No length below the minutes already played: the game would be over before it was told.
    const int shortest = ShortestGameLength();
    // Both ends are allowed: if the shortest length is 45, then 45 passes and 44 is refused. The
    // store narrows to 16 bits, so MAX_GAME_LENGTH must not exceed 32767.
    if (length >= shortest && length <= MAX_GAME_LENGTH) {
      g_timeLimit = std::int16_t(length);
      BumpSettingsSerialOnHost();
      return;
    }
    // The dialog stays open after the message, with the focus back in the field for another entry.
    ShowNumberRangeError(shortest, MAX_GAME_LENGTH);
    FocusDialogItem(d, kField, 0);
  }
}

// ---- Supply ------------------------------------------------------------------------------------

void SupplyDialog(int force) {
  if (force < 1 || force > 8) return;
  const int last = LastSupplyForce();
  // The levels are worked on in this copy, indexed by force from 1, and reach g_forces only after
  // OK, so Cancel has nothing to undo.
  double levels[9] = {};
  for (int f = 1; f <= last; ++f) levels[f] = g_forces[f].supplyLevel;
  const int field = 202 + force;
  // Keeps the ids of the points texts clear of the field ids. With two forces, force 2 has field
  // 204 and text 207; otherwise it has 204 and 213.
  const int pointsText = field + (last == 2 ? 3 : 9);
  SettingsDialog s(DIALOG_BORDERED, 280, 100, "", nullptr);
  if (s.d == nullptr) return;
  PortRecord* d = s.d;
  const ShortRect ok[3] = {Rect(220, 70, 270, 90), {}, {}};
  // OK is 202 and Cancel is 201 in this dialog, not the 1 and 2 of AddOkCancel, and the loop tests
  // for these.
  d->defaultItem = AddDialogItem(d, 3, ok, "OK", 0, 0, 1, 0, ITEM_PUSH_BUTTON, 202, 0, 10);
  const ShortRect cancel[3] = {Rect(150, 70, 210, 90), {}, {}};
  AddDialogItem(d, 3, cancel, "Cancel", 0, 0, 1, 0, ITEM_PUSH_BUTTON, 201, 0, 10);
  const bool percent = g_turn == 0;
  Text(d, 10, 8, 270, 24,
       percent ? "Enter new supply percentages..." : "Enter new supply points...");
  Text(d, 10, 36, 110, 52,
       std::string(percent ? "Percentage" : "Points") + " " + ColourName(force) + ":");
  // The fraction is dropped for display only: a level of 87.5 shows as 87 and stays 87.5 unless
  // the field reports a hit.
  Number(d, 112, 35, 162, 51, int(levels[force]), field, 6);
  Text(d, 168, 36, 210, 52, "Points:");
  Text(d, 212, 36, 275, 52, std::to_string(long(SupplyPoints(force, levels[force]))), pointsText);
  FocusDialogItem(d, field, 0);
  s.Show();
  int seen = int(levels[force]);
  for (;;) {
    const int hit = s.Step();
    if (hit == 201 || hit == HIT_NETWORK_MESSAGE) return;
    if (hit == 202) break;
    if (hit == HIT_TAB_IN_EDIT) CycleEditFocus(d);
    if (hit != field) continue;
    const int typed = int(GetItemNumber(d, field, 0));
    // The entry is corrected while it is typed instead of being refused at OK. The field is
    // rewritten only when clamping changed the number.
    const int level = ClampSupplyLevel(typed);
    if (level != typed) SetItemNumber(d, field, 0, level);
    levels[force] = level;
    // Hits that leave the level the same cost no redraw; the points text is worked out again only
    // for a new level.
    if (level != seen) {
      seen = level;
      SetItemText(d, pointsText, 0, std::to_string(long(SupplyPoints(force, level))).c_str());
      DrawMockDialog(d, 0);
    }
  }
  BumpSettingsSerialOnHost();
  // Writes back all the forces that were read, though only the level of the chosen force can have
  // changed.
  for (int f = 1; f <= last; ++f) g_forces[f].supplyLevel = levels[f];
}

// ---- More Options and the game clock ------------------------------------------------------------

int MoreOptionsDialog() {
  // Built without SettingsDialog because it is a titled window that can be dragged and has a close
  // item. The loop runs while result is -1; a place it is dragged to is kept in g_prefs, so the
  // window opens there next time.
  PortRecord* saved = g_currentPort;
  PortRecord* d = NewMockDialog(DIALOG_TITLED, 250, 150, "More Options", &g_prefs.adminWindowPos);
  if (d == nullptr) return 0;
  // Its step takes no menu choice: the menus are greyed while it is open.
  MenusHeldGreyed holdMenus;
  SetCurrentPort(d);
  AddReferenceFrameItems(d, 250, 0);
  // The title bar came with the frame items, so it is looked up by its kind to give it this text.
  for (DialogItem* item = d->firstItem; item != nullptr; item = item->next)
    if (item->kind == ITEM_TITLE_BAR) SetItemText(d, item->id, item->index, "More Options");
  const char* texts[3] = {"Change game clock time.", "Reserved for future use.",
                          "Reserved for future use."};
  for (int k = 0; k < 3; ++k) {
    AddRadio(d, Rect(10, 28 + 24 * k, 28, 42 + 24 * k), texts[k], 201 + k, false);
  }
  Text(d, 10, 102, 240, 145,
       "Note.  One or more of these items may be experimental or undocumented.  Use with caution.");
  ShowDialog(d);
  int result = -1;
  while (result < 0) {
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, d, &index, &id, nullptr, 0);
    if (index == HIT_NETWORK_MESSAGE || index == HIT_ESCAPE || index == 1) {
      result = 0;
    } else if (index == HIT_TITLE_DRAG) {
      HandleWindowDrag(d);
      DrawMockDialog(d, 0);
      GetWindowTopLeft(d, &g_prefs.adminWindowPos);
    } else if (id >= 201 && id <= 203) {
      // Turns 201, 202 and 203 into 1, 2 and 3. A click on a radio ends the dialog at once; there
      // is no OK to press.
      result = int(id) - 200;
    } else if (index > 0) {
      // A hit with none of the radio ids may still be the frame's close item, which is told by its
      // kind.
      DialogItem* item = FindItemByIndex(d, index);
      if (item != nullptr && IsCloseItemKind(item->kind)) result = 0;
    }
  }
  SetCurrentPort(saved == d ? nullptr : saved);
  DisposeProgramWindow(d);
  return result;
}

// Takes the hour and minute from two fields that are cut to their upper limits as they are typed,
// so OK goes straight on to store them.
void GameClockDialog() {
  constexpr int kHour = 201, kMinute = 202;
  SettingsDialog s(DIALOG_BORDERED, 320, 130, "", nullptr);
  if (s.d == nullptr) return;
  PortRecord* d = s.d;
  s.AddOkCancel(320, 130);
  Text(d, 10, 10, 310, 26, "Enter a new game clock time:");
  char text[8];
  // Padded to two digits, so that 7 o'clock shows as 07.
  std::snprintf(text, sizeof text, "%02d", int(g_clockHour));
  AddEditField(d, Rect(10, 34, 40, 50), text, kHour, 2, true);
  Text(d, 44, 34, 52, 50, ":");
  std::snprintf(text, sizeof text, "%02d", int(g_clockMinute));
  AddEditField(d, Rect(54, 34, 84, 50), text, kMinute, 2, true);
  Text(d, 10, 60, 310, 90, "This has no effect other than changing the displayed clock time.");
  FocusDialogItem(d, kHour, 0);
  s.Show();
  for (;;) {
    const int hit = s.Step();
    if (hit == 2 || hit == HIT_NETWORK_MESSAGE) return;
    if (hit == HIT_TAB_IN_EDIT) {
      CycleEditFocus(d);
    } else if (hit == kHour || hit == kMinute) {
      // The hit is the id of the field itself, so one branch serves both: 27 typed as the hour
      // brings the message for 0 to 23, and the field is then set to 23.
      const int high = hit == kHour ? 23 : 59;
      if (GetItemNumber(d, hit, 0) > high) {
        ShowNumberRangeError(0, high);
        SetItemNumber(d, hit, 0, high);
        DrawMockDialog(d, 0);
      }
    } else if (hit == 1) {
      break;
    }
  }
  AdvanceSettingsSerial();
  const int hour = int(GetItemNumber(d, kHour, 0));
  // The start hour follows the clock; ChangeEntryTimeDialog passes it on when it turns a typed
  // number into an entry time.
  g_startHour = std::int16_t(hour);
  g_clockHour = std::int16_t(hour);
  g_clockMinute = std::int16_t(GetItemNumber(d, kMinute, 0));
  RedrawMapWindow();
}

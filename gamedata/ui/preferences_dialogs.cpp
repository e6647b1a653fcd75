/*
 * Runs two modal dialogs: the game's preferences, and the colour variants of the unit symbols,
 * which the first one opens. Each builds its items, then loops on DialogEventStep and acts on the
 * item id that comes back. Edits live in the dialog items, or in a working array for the colours,
 * until OK copies them to g_prefs and g_perGamePrefs and writes the preferences to disk. Cancel
 * drops these edits, but a reset of the window positions and a colour choice confirmed in the
 * inner dialog take effect at once and outlast a Cancel of the outer one.
 */
#include "gamedata/ui/preferences_dialogs.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>

#include "gamedata/opfor_prefs.h"
#include "gamedata/preferences.h"
#include "gamedata/situation_header.h"
#include "gamedata/unit_life.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"
#include "gamedata/window_positions.h"
#include "setup/seat.h"
#include "shell/alerts.h"
#include "shell/force_passwords.h"
#include "gamedata/game_globals.h"
#include "gamedata/map_scale.h"
#include "shell/map_window.h"
#include "shell/menu_states.h"
#include "shell/unit_symbol_sets.h"
#include "shell/unit_symbols.h"
#include "toolbox/colors.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/sounds.h"
#include "toolbox/ui/standard_dialogs.h"
#include "toolbox/ui/window_drags.h"
#include "toolbox/texts.h"

namespace {

constexpr int kAlertSound = 13071;
constexpr int kDoneSound = 13616;
// The range accepted for both visibility limits, before LimitsAccepted narrows it to multiples of
// the map scale.
constexpr int kMinLimit = 150;
constexpr int kMaxLimit = 6000;
constexpr int kFactoryLimit = 4000;
// Light green of the section labels, (153, 255, 51).
constexpr pf::ColorRef kLabelGreen = 0x0233ff99u;
// The ground of the colour swatches, (192, 220, 192).
constexpr pf::ColorRef kSwatchGround = 0x02c0dcc0u;

ShortRect Rect(int left, int top, int right, int bottom) {
  ShortRect r;
  MakeRect(&r, left, top, right, bottom);
  return r;
}

// A check of the Preferences dialog: the 18 x 14 cells, off and on, plain and pressed.
DialogItem* AddCheck(PortRecord* d, int id, int textId, ShortRect r, int value) {
  // The first rectangle is the item's place in the dialog. The other four are fixed cells of the
  // picture and do not move with it.
  ShortRect cells[5] = {r, Rect(344, 293, 362, 307), Rect(325, 306, 343, 320),
                        Rect(325, 293, 343, 307), Rect(344, 306, 362, 320)};
  return AddDialogItem(d, 5, cells, LoadTextString(textId).c_str(), r.right + 5, r.bottom - 3, 1, value,
                       ITEM_PICTURE_TEXT_BUTTON, id, 0, 10);
}

// The per-game items 3 to 9 in the order of items 110..116.
int16_t* GameItem(PerGamePrefs& p, int k) {
  // This order ties three things together: the field, the item id 110 + k and the label text 15075
  // + k. For k = 6 that is noEnemyOobReports, id 116 and text 15081. The pointer serves Build for
  // reading and TakeValues for writing; k must be 0 to 6, as it is not checked.
  int16_t* items[7] = {&p.artySmokeDefeatsThermal, &p.vehicleSmokeDefeatsThermal,
                       &p.opforTankThermal,        &p.opforAtgmThermal,
                       &p.improvedOpforWarheads,   &p.firingUnitsAlwaysSpotted,
                       &p.noEnemyOobReports};
  return items[k];
}

bool GameBegun() {
  return g_turn != 0;
}

// The game's passwords, asked again before an item that concerns both sides may change.
bool PasswordsAllow() {
  // The test of the turn comes first, so on turn 0 nobody is asked for a password.
  return !GameBegun() || CheckAllForcePasswords(1) != 0;
}

int Metres() {
  // A scale of zero or less becomes 1, because LimitsAccepted divides by this value.
  return g_metersPerUnit > 0 ? g_metersPerUnit : 1;
}

// Makes every item whatever the state of the game, then hides or dims those that do not apply.
// Each visibility limit gets an edit field and a static copy in the same rectangle, and the end of
// the function hides one of the two, so exactly one pair must stay visible.
void Build(PortRecord* d, bool limitsEditable) {
  AddOkButton(d, 320, 355, 370, 375);
  AddCancelButton(d, 250, 355, 310, 375);
  // The lookup by id 1 needs the OK button to be there already, so it follows AddOkButton.
  d->defaultItem = FindDialogItem(d, 1);
  ShortRect restore[3] = {Rect(14, 355, 183, 375), {}, {}};
  AddDialogItem(d, 3, restore, LoadTextString(15085).c_str(), 0, 0, 1, 0, ITEM_PUSH_BUTTON,
                PREFS_RESTORE_DEFAULTS, 0, 10);
  AddCheck(d, 108, 15070, Rect(264, 46, 282, 60), g_language == 1 ? 1 : 0);
  AddCheck(d, 109, 15086, Rect(264, 65, 282, 79), g_language != 1 ? 1 : 0);
  AddDialogItem(d, 0, nullptr, LoadTextString(15071).c_str(), 15, 35, 1, kLabelGreen, ITEM_LABEL, 104, 0, 12);
  AddCheck(d, PREFS_STARTUP_SCREENS, 15072, Rect(15, 45, 33, 59), g_prefs.startupScreens);
  AddCheck(d, PREFS_BUGLE_ALERT, 15073, Rect(15, 64, 33, 78), g_prefs.bugleAlert);
  // These two start an action when clicked and hold no state, so they use other picture cells than
  // the checks and are built with the value 0.
  for (auto [id, textId, top] :
       {std::tuple{PREFS_RESET_WINDOWS, 8567, 83}, std::tuple{PREFS_SYMBOL_COLOURS, 8570, 102}}) {
    ShortRect r = Rect(15, top, 33, top + 14);
    ShortRect cells[5] = {r, Rect(344, 225, 362, 239), Rect(325, 238, 343, 252),
                          Rect(325, 225, 343, 239), Rect(344, 238, 362, 252)};
    AddDialogItem(d, 5, cells, LoadTextString(textId).c_str(), r.right + 5, r.bottom - 3, 1, 0,
                  ITEM_PICTURE_TEXT_BUTTON, id, 0, 10);
  }
  AddDialogItem(d, 0, nullptr, LoadTextString(15074).c_str(), 15, 141, 1, kLabelGreen, ITEM_LABEL, 107, 0,
                12);
  // Rows are 19 apart: k = 0 has its top at 151 and k = 6 at 265, which ends just above the limit
  // fields.
  for (int k = 0; k < 7; ++k) {
    AddCheck(d, PREFS_FIRST_GAME_ITEM + k, 15075 + k, Rect(15, 151 + 19 * k, 33, 165 + 19 * k),
             *GameItem(g_perGamePrefs, k));
  }
  AddCheck(d, 117, 19058, Rect(15, 284, 33, 298), 0);
  auto field = [&](int id, ShortRect r, int value) {
    DialogItem* item = AddDialogItem(d, 1, &r, std::to_string(value).c_str(), 0, 0, 1, g_black,
                                     ITEM_EDIT_TEXT, id, 0, 10);
    if (item != nullptr) {
      // Five digits let the player type more than the maximum of 6000, so a number too large does
      // reach LimitsAccepted and gets its alert there.
      item->numericOnly = 1;
      item->maxLength = 5;
    }
  };
  auto copy = [&](int id, ShortRect r, int value) {
    AddDialogItem(d, 1, &r, std::to_string(value).c_str(), 0, 0, 1, g_lightYellow, ITEM_STATIC_TEXT,
                  id, 0, 10);
  };
  field(PREFS_NORMAL_FIELD, Rect(16, 303, 60, 318), g_perGamePrefs.maxNormalVisibility);
  AddDialogItem(d, 0, nullptr, LoadTextString(15082).c_str(), 65, 314, 1, g_lightYellow, ITEM_LABEL, 120, 0,
                10);
  copy(PREFS_NORMAL_STATIC, Rect(16, 303, 60, 318), g_perGamePrefs.maxNormalVisibility);
  field(PREFS_THERMAL_FIELD, Rect(16, 323, 60, 338), g_perGamePrefs.maxThermalVisibility);
  AddDialogItem(d, 0, nullptr, LoadTextString(15083).c_str(), 65, 334, 1, g_lightYellow, ITEM_LABEL, 123, 0,
                10);
  copy(PREFS_THERMAL_STATIC, Rect(16, 323, 60, 338), g_perGamePrefs.maxThermalVisibility);

  for (int id : {108, 109, 117}) HideDialogItem(d, id, 0);
  const bool umpireOfTeams = g_umpireSeat != 0 && (g_gameMode & MODE_TEAMS_NETWORK) != 0;
  // Once the game has begun the per-game items are dimmed, except for the umpire of a team network
  // game. The restore button goes with them, since it would set those same items. TakeValues still
  // reads the dimmed items and gets back the values they were built with.
  if (GameBegun() && !umpireOfTeams) {
    for (int k = 0; k < 7; ++k) DimDialogItem(d, PREFS_FIRST_GAME_ITEM + k, 0);
    HideDialogItem(d, PREFS_RESTORE_DEFAULTS, 0);
  }
  if (limitsEditable) {
    HideDialogItem(d, PREFS_NORMAL_STATIC, 0);
    HideDialogItem(d, PREFS_THERMAL_STATIC, 0);
  } else {
    HideDialogItem(d, PREFS_NORMAL_FIELD, 0);
    HideDialogItem(d, PREFS_THERMAL_FIELD, 0);
  }
}

// Rounds both limits down to the map scale, writes them back and checks them; the first
// failure is shown, corrected and focused. True when both limits are good.
bool LimitsAccepted(PortRecord* d) {
  const int step = Metres();
  int normal = GetItemNumber(d, PREFS_NORMAL_FIELD, 0);
  int thermal = GetItemNumber(d, PREFS_THERMAL_FIELD, 0);
  // Rounding comes before the checks so that they judge the number that would be stored. With a
  // scale of 100, an entry of 199 becomes 100, fails the minimum of 150 and is corrected to 200.
  normal -= normal % step;
  thermal -= thermal % step;
  SetItemNumber(d, PREFS_NORMAL_FIELD, 0, normal);
  SetItemNumber(d, PREFS_THERMAL_FIELD, 0, thermal);
  // The corrections are multiples of the scale too, or the next OK would round them out of
  // range again: the least one above the minimum, the greatest one below the maximum.
  const int lowest = (kMinLimit + step - 1) / step * step;
  // With a scale of 70, lowest is 219 / 70 * 70 = 210 and highest is 6000 - 50 = 5950.
  const int highest = kMaxLimit - kMaxLimit % step;
  // The order matters. The comparison of the two limits stands last, so it is reached only when
  // both are in range, and the normal limit is then a valid correction for the thermal one.
  struct Check {
    bool fails;
    int textId;
    int field;
    int correction;
  } checks[] = {
      {normal > kMaxLimit, 15037, PREFS_NORMAL_FIELD, highest},
      {normal < kMinLimit, 15038, PREFS_NORMAL_FIELD, lowest},
      {thermal > kMaxLimit, 15039, PREFS_THERMAL_FIELD, highest},
      {thermal < kMinLimit, 15040, PREFS_THERMAL_FIELD, lowest},
      {thermal < normal, 15041, PREFS_THERMAL_FIELD, normal},
  };
  // One failure is handled for each press of OK. A second bad value is found at the next press,
  // when the fields are read again.
  for (const Check& c : checks) {
    if (!c.fails) continue;
    ShowAlert(0, 1, 0, 0, kAlertSound, 0, 0, LoadTextString(c.textId).c_str());
    if (c.textId == 15038) PlayResourceSound(kAlertSound);
    SetItemNumber(d, c.field, 0, c.correction);
    FocusDialogItem(d, c.field, 0);
    DrawMockDialog(d, 0);
    return false;
  }
  return true;
}

// Changes the dialog items only, so the values count after OK and are dropped by Cancel. The
// window positions are the exception and are reset at once.
void RestoreFactoryValues(PortRecord* d) {
  SetItemValue(d, PREFS_STARTUP_SCREENS, 0, 1);
  SetItemValue(d, PREFS_BUGLE_ALERT, 0, 1);
  SetItemValue(d, 110, 0, 0);
  SetItemValue(d, 111, 0, 0);
  for (int id = 112; id <= 115; ++id) SetItemValue(d, id, 0, 1);
  // The factory limit need not be a multiple of the map scale. When the limits are editable, OK
  // rounds it: at a scale of 70, 4000 becomes 3990.
  SetItemNumber(d, PREFS_NORMAL_FIELD, 0, kFactoryLimit);
  SetItemNumber(d, PREFS_THERMAL_FIELD, 0, kFactoryLimit);
  // A refused password leaves this one item as it was; the other values are restored all the same.
  if (PasswordsAllow()) SetItemValue(d, PREFS_NO_ENEMY_OOB, 0, 0);
  InvalidatePortRect(d, nullptr);
  ResetWindowPositions();
}

// Moves the items into the global preferences and then applies them. The Apply calls take no
// arguments, so the new values must be in the globals before they run. With editable limits,
// LimitsAccepted must have returned true first.
void TakeValues(PortRecord* d, bool limitsEditable, const PrefsRecord& kept) {
  g_prefs.language = 1;
  g_prefs.startupScreens = static_cast<int16_t>(GetItemValue(d, PREFS_STARTUP_SCREENS, 0));
  g_prefs.bugleAlert = static_cast<int16_t>(GetItemValue(d, PREFS_BUGLE_ALERT, 0));
  for (int k = 0; k < 7; ++k) {
    *GameItem(g_perGamePrefs, k) =
        static_cast<int16_t>(GetItemValue(d, PREFS_FIRST_GAME_ITEM + k, 0));
  }
  // When the limits are locked the hidden fields are not read and the stored limits stay. When
  // they are open, LimitsAccepted has held them to 6000 at most, so the narrowing to 16 bits loses
  // nothing.
  if (limitsEditable) {
    g_perGamePrefs.maxNormalVisibility =
        static_cast<int16_t>(GetItemNumber(d, PREFS_NORMAL_FIELD, 0));
    g_perGamePrefs.maxThermalVisibility =
        static_cast<int16_t>(GetItemNumber(d, PREFS_THERMAL_FIELD, 0));
    SetVisibilityCaps();
    RefreshAllVisibilityRanges();
  }
  ApplyOpforTankThermal();
  ApplyOpforAtgmThermal();
  ApplyOpforWarheadUpgrade();
  // The preference was set to 1 above, so the menus are reloaded only when it held another value
  // as the dialog opened.
  if (g_prefs.language != kept.language) {
    g_language = g_prefs.language;
    LoadMainMenu();
    SetMenusOrdersPhase();
  }
}

}  // namespace

int PreferencesDialog() {
  const PrefsRecord kept = g_prefs;
  PortRecord* saved = g_currentPort;
  PortRecord* d = NewMockDialog(DIALOG_TITLED, 380, 385, LoadTextString(15087).c_str(), nullptr);
  if (d == nullptr) return 0;
  SetCurrentPort(d);
  MenusHeldGreyed holdMenus;
  // Worked out once and handed to both Build and TakeValues, so the fields that are shown are also
  // the ones that are read.
  const bool limitsEditable = !GameBegun() || g_umpireTools != 0;
  Build(d, limitsEditable);
  DialogShowHook(0);
  ShowWindowNoActivate(d);
  DialogShowHook(-1);
  DrawMockDialog(d, 0);
  int result = 1;
  for (;;) {
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, d, &index, &id, nullptr, 1);
    if (index == 999) {
      result = 999;
      break;
    }
    // A network message ends the dialog just as Cancel does: the result stays 1 and the edited
    // items are dropped.
    if (index == HIT_NETWORK_MESSAGE || id == 2) break;
    if (ServeDialogTitleDrag(d, index)) continue;
    if (id == 1) {
      // A refused limit keeps the dialog open, with the corrected number in its field, and stores
      // nothing.
      if (limitsEditable && !LimitsAccepted(d)) continue;
      TakeValues(d, limitsEditable, kept);
      // Kept on disk at once: a run that ends without its shutdown keeps them all the same.
      WritePreferences();
      result = 0;
      break;
    }
    if (index == HIT_TAB_IN_EDIT) {
      CycleEditFocus(d);
      continue;
    }
    // Cases that break go on to the redraw below the switch; an id without a case skips it and
    // waits for the next event.
    switch (id) {
      case PREFS_STARTUP_SCREENS:
      case PREFS_BUGLE_ALERT:
      case 110:
      case 111:
      case 112:
      case 113:
      case 114:
      case 115:
        ToggleDialogItem(d, id);
        break;
      case PREFS_NO_ENEMY_OOB:
        if (PasswordsAllow()) ToggleDialogItem(d, id);
        break;
      case PREFS_RESET_WINDOWS:
        ResetWindowPositions();
        PlayResourceSound(kDoneSound);
        break;
      case PREFS_SYMBOL_COLOURS:
        ShowPortWindow(d, 0);
        RedrawMapWindow();
        // Runs its own event loop inside this one, so this dialog gets no events until it returns.
        // Its OK stores the colours itself, whatever is chosen here afterwards.
        UnitSymbolColorsDialog();
        // Back in front with the keys; the other dialog's end turned the menus on again.
        ShowPortWindow(d, 1);
        DisableMenuBar();
        SetCurrentPort(d);
        break;
      case PREFS_RESTORE_DEFAULTS:
        RestoreFactoryValues(d);
        break;
      default:
        continue;
    }
    DrawMockDialog(d, 0);
  }
  SetCurrentPort(saved);
  DisposeProgramWindow(d);
  RedrawMapWindow();
  UpdateMenusForState();
  return result;
}

// ---- Unit Symbol Colors ---------------------------------------------------------------------

namespace {

constexpr int kSampleType = 1001;

// Forces 5 and 7 keep their one colour.
bool HasChoice(int force) {
  return force != 5 && force != 7;
}

// Lays the forces out in two columns of four, 1 to 4 on the left and 5 to 8 on the right. Force 6
// has k = 1 in the second column and gets the rectangle (150, 64, 220, 81).
ShortRect RowRect(int force) {
  const int column = force <= 4 ? 0 : 1;
  const int k = (force - 1) % 4;
  const int left = column == 0 ? 15 : 150;
  return Rect(left, 32 + 32 * k, left + 70, 49 + 32 * k);
}

std::string RowLabel(int force, int variant) {
  char name[256] = {};
  ForceColourName(name, force);
  if (!HasChoice(force)) return std::string(name) + ", " + LoadTextString(8589);
  return std::string(name) + " " + std::to_string(variant);
}

// The force's sample symbol drawn with the working variant, right of its row.
void DrawSample(PortRecord* d, int force, int variant) {
  const ShortRect row = RowRect(force);
  // Without a known symbol height the sample takes 17, the height of a row.
  const int side = g_symbolHeight > 0 ? g_symbolHeight : 17;
  const ShortRect dest = Rect(row.right + 10, row.top, row.right + 10 + side, row.top + side);
  // A unit made just for this drawing and deleted at the end. If none can be had, the sample is
  // simply left out.
  UnitRecord* sample = NewUnit();
  if (sample == nullptr) return;
  sample->force = static_cast<uint8_t>(force);
  sample->typeId = kSampleType;  // a fresh unit is the map marker 0 until it has its type
  InitUnitFromType(sample, kSampleType, 1);
  ChooseTypeSymbolImage(sample);
  // Only for the drawing: the force's variant and colour cell are those of the working choice.
  const uint8_t keptVariant = g_prefs.colourVariant[force];
  const ShortRect keptCell = g_forces[force].symbolColourCell;
  g_prefs.colourVariant[force] = static_cast<uint8_t>(variant);
  // Variants lie one below the other, so only top and bottom change. With a row pitch of 40 and a
  // height of 38, variant 2 covers 80 to 118.
  g_forces[force].symbolColourCell.top = static_cast<int16_t>(variant * g_symbolRowPitch);
  g_forces[force].symbolColourCell.bottom =
      static_cast<int16_t>(g_forces[force].symbolColourCell.top + g_symbolHeight);
  DrawUnitSymbol(d->dc, sample, sample->symbolSourceCell, dest);
  // Both globals are put back before returning, so samples of choices not yet confirmed leave no
  // trace. A return added between the change and this point would break that.
  g_prefs.colourVariant[force] = keptVariant;
  g_forces[force].symbolColourCell = keptCell;
  delete sample;
}

}  // namespace

void UnitSymbolColorsDialog() {
  const int16_t keptSize = g_symbolSizeMode;
  const int keptStyle = g_symbolStyle;
  const int16_t keptInfo = g_symbolInfoMode;
  g_symbolInfoMode = 2;
  SetUnitSymbolSet(3, 1, 1);
  // Undoes the switch to the samples' symbol set. Each way out of the function has to call it,
  // including the early one when no dialog could be made. As above, the info mode is set before
  // SetUnitSymbolSet is called.
  auto restore = [&] {
    g_symbolInfoMode = keptInfo;
    SetUnitSymbolSet(keptSize, 0, keptStyle);
  };
  PortRecord* saved = g_currentPort;
  PortRecord* d = NewMockDialog(DIALOG_TITLED, 270, 190, LoadTextString(8571).c_str(), nullptr);
  if (d == nullptr) {
    restore();
    return;
  }
  SetCurrentPort(d);
  MenusHeldGreyed holdMenus;
  AddOkButton(d, 210, 160, 260, 180);
  AddCancelButton(d, 140, 160, 200, 180);
  d->defaultItem = FindDialogItem(d, 1);
  ShortRect restoreRect[3] = {Rect(15, 160, 115, 180), {}, {}};
  AddDialogItem(d, 3, restoreRect, LoadTextString(15212).c_str(), 0, 0, 1, 0, ITEM_PUSH_BUTTON, 220, 0, 10);
  uint8_t working[PREFS_FORCE_SLOTS] = {};
  // The remainder brings a stored variant into 0 to 2, so 5 becomes 2. Forces count from 1 and
  // slot 0 stays unused.
  for (int f = 1; f < PREFS_FORCE_SLOTS; ++f) working[f] = g_prefs.colourVariant[f] % 3;
  for (int f = 1; f < PREFS_FORCE_SLOTS; ++f) {
    ShortRect r = RowRect(f);
    if (HasChoice(f)) {
      // The item id is 200 + force, which the event loop subtracts again to find the force
      // clicked.
      DialogItem* swatch = AddDialogItem(d, 1, &r, RowLabel(f, working[f]).c_str(), 0, 0, 1,
                                         working[f], ITEM_SWATCH, 200 + f, 0, 10);
      if (swatch != nullptr) {
        swatch->textColor = g_black;
        swatch->backColor = kSwatchGround;
      }
    } else {
      // The label of a one-colour force carries an additional text, so its box is 27 high instead
      // of 17, still within the row spacing of 32.
      r.bottom = static_cast<int16_t>(r.bottom + 10);
      AddDialogItem(d, 1, &r, RowLabel(f, 0).c_str(), 0, 0, 1, g_lightYellow, ITEM_STATIC_TEXT,
                    200 + f, 0, 10);
    }
  }
  DialogShowHook(0);
  ShowWindowNoActivate(d);
  DialogShowHook(-1);
  // The samples are not items of the dialog, so each redraw has to add them after the items are
  // drawn.
  auto redraw = [&] {
    DrawMockDialog(d, 0);
    for (int f = 1; f < PREFS_FORCE_SLOTS; ++f) DrawSample(d, f, working[f]);
  };
  redraw();
  bool ok = false;
  for (;;) {
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, d, &index, &id, nullptr, 0);
    if (index == HIT_NETWORK_MESSAGE || id == 2) break;
    if (index == HIT_UPDATE_DIALOG || ServeDialogTitleDrag(d, index)) {
      for (int f = 1; f < PREFS_FORCE_SLOTS; ++f) DrawSample(d, f, working[f]);
      continue;
    }
    if (id == 1) {
      ok = true;
      break;
    }
    if (id == 220) {
      // Resets the working choices and their labels only; OK is still needed to keep them.
      for (int f = 1; f < PREFS_FORCE_SLOTS; ++f) {
        working[f] = 0;
        SetItemValue(d, 200 + f, 0, 0);
        SetItemText(d, 200 + f, 0, RowLabel(f, 0).c_str());
      }
      redraw();
    } else if (id > 200 && id <= 208 && HasChoice(id - 200)) {
      const int f = id - 200;
      // Each click moves to the next variant and wraps round: 0, 1, 2, then (2 + 1) % 3 = 0.
      working[f] = static_cast<uint8_t>((working[f] + 1) % 3);
      SetItemValue(d, id, 0, working[f]);
      SetItemText(d, id, 0, RowLabel(f, working[f]).c_str());
      redraw();
    }
  }
  if (ok) {
    // The one place where the choices reach the preferences. Cancel and a network message both
    // leave the loop with ok false and so skip it.
    for (int f = 1; f < PREFS_FORCE_SLOTS; ++f) g_prefs.colourVariant[f] = working[f];
  }
  SetCurrentPort(saved);
  DisposeProgramWindow(d);
  RedrawMapWindow();
  UpdateMenusForState();
  restore();
  // Kept on disk at once, once the player's symbol size and style are back in place of the
  // samples' large ones, so that a run ending without its shutdown keeps both.
  if (ok) WritePreferences();
}

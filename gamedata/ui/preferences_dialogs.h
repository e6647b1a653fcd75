// The Preferences dialog and the Unit Symbol Colors dialog it opens.
#pragma once

// Item ids of the Preferences dialog.
enum PreferencesItem : int {
  PREFS_RESTORE_DEFAULTS = 103,
  PREFS_STARTUP_SCREENS = 105,
  PREFS_BUGLE_ALERT = 106,
  PREFS_FIRST_GAME_ITEM = 110,  // 110..116: the per-game items 3 to 9
  PREFS_NO_ENEMY_OOB = 116,
  PREFS_NORMAL_FIELD = 118,
  PREFS_NORMAL_STATIC = 119,
  PREFS_THERMAL_FIELD = 121,
  PREFS_THERMAL_STATIC = 122,
  PREFS_RESET_WINDOWS = 130,
  PREFS_SYMBOL_COLOURS = 131,
};

// 0 after OK; 1 after Cancel or when a network message must be served; 999 when the dialog
// step reported the index 999. Callers take any non-zero result as "cancelled".
int PreferencesDialog();
// The colour variant of each force's unit symbols.
void UnitSymbolColorsDialog();

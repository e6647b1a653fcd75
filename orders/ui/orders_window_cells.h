// Where the unit orders window's pictures lie in the sprite sheet; the sheet's generator draws
// them at the same places.
#pragma once

namespace orders_cells {

// The 20 x 20 icons in one row, pressed copies one row (20 pixels) lower.
constexpr int kIconLeft = 250;
constexpr int kIconTop = 0;
constexpr int kIconSize = 20;
enum Icons : int {
  ICON_PAUSE,
  ICON_TURN_LEFT,
  ICON_TURN_RIGHT,
  ICON_LOAD,
  ICON_UNLOAD,
  ICON_SMOKE,
  ICON_LAND,
  ICON_DESCEND,
  ICON_CLIMB,
  ICON_DELETE_LAST,
  ICON_CLEAR_ALL,
  ICON_ROUTE_TIMES,
  ICON_RANGE_CIRCLES,
  ICON_LOAD_FRENCH,
  ICON_UNLOAD_FRENCH,
  ICON_SMOKE_FRENCH,
  ICON_COUNT
};

// The posture pictures, 20 x 18, one per facing 0..7 from the left; pressed copies 18 pixels
// lower.
constexpr int kPostureLeft = 250;
constexpr int kPostureWidth = 20;
constexpr int kPostureHeight = 18;
constexpr int kMovingTop = 44;
constexpr int kHaltedTop = 84;
constexpr int kDugInTop = 124;

// The range track: an 8-pixel arrow, the 77-pixel scale, room for the 7-pixel thumb at the
// scale's right end, and the other 8-pixel arrow.
constexpr int kTrackLeft = 420;
constexpr int kTrackTop = 44;
constexpr int kTrackWidth = 100;
constexpr int kTrackHeight = 11;

// The 9 x 9 state pictures of the fire-control settings.
constexpr int kStateTop = 410;
constexpr int kStateUnsetLeft = 10;
constexpr int kStateSetLeft = 1;
constexpr int kStateFlaggedLeft = 19;
constexpr int kStateSize = 9;

}  // namespace orders_cells

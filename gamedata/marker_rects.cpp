/*
 * Computes the square a marker occupies and stores it on the unit before the presenter places the
 * symbol.
 */
#include "gamedata/marker_rects.h"

#include "gamedata/combat_presenter.h"
#include "gamedata/unit_moves.h"
#include "gamedata/units.h"

void MarkerSymbolRect(int kind, PackedPoint point, ShortRect* rect) {
  if (!rect) return;
  const bool small = kind == 1 || kind == 2 || kind == 4 || kind == 5 || kind == 7;
  // The square reaches one unit further down and right than up and left: a small marker at 100
  // spans 95 to 106.
  const int below = small ? 5 : 7;
  const int above = small ? 6 : 8;
  *rect = {std::int16_t(point.v - below), std::int16_t(point.h - below),
           std::int16_t(point.v + above), std::int16_t(point.h + above)};
}

void PlaceUnitSymbol(UnitRecord* unit, PackedPoint point) {
  if (!unit) return;
  NoteUnitChanged(unit);
  if (unit->typeId >= 0 && unit->typeId <= LAST_MARKER_KIND) {
    MarkerSymbolRect(unit->typeId, point, &unit->symbolRect);
    unit->frameRect = unit->symbolRect;
  }
  g_combatPresenter->PlaceUnitSymbol(unit, point);
}

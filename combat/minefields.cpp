#include "combat/minefields.h"

#include <new>

#include "gamedata/support_records.h"
#include "gamedata/units.h"
#include "shell/alerts.h"

// Not yet built: the spotting distance of a minefield by kind and terrain.
int MinefieldVisibility(int, PackedPoint) {
  return 0;
}

MinefieldRecord* NewMinefieldFromScenario(const UnitRecord* marker) {
  if (marker == nullptr || marker->force >= FORCE_SLOTS) return nullptr;
  MinefieldRecord* field = new (std::nothrow) MinefieldRecord{};
  if (field == nullptr) {
    MemoryErrorAlert();
    return nullptr;
  }
  const uint16_t bit = g_forceBits[marker->force];
  field->location = marker->position;
  const int16_t h = marker->position.h;
  const int16_t v = marker->position.v;
  // The 11 x 11 map units round the location, as the marker of the kind covers.
  field->markerRect = ShortRect{static_cast<int16_t>(v - 5), static_cast<int16_t>(h - 5),
                                static_cast<int16_t>(v + 6), static_cast<int16_t>(h + 6)};
  field->kind = marker->typeId;
  field->knownMask = bit;
  field->selfDestructMinutes = 0;
  field->spottingDistance = static_cast<int16_t>(MinefieldVisibility(field->kind, field->location));
  for (auto& column : field->cells) {
    for (auto& cell : column) {
      cell[0] = static_cast<uint8_t>(bit);
      cell[1] = 100;
    }
  }
  field->owner = marker->force;
  field->drawn = (marker->flags2 & FLAGS2_VISIBLE) != 0 ? 1 : 0;
  field->active = 1;
  field->armingMinutes = 0;
  field->infantryEncounterPercent = 55;
  field->otherEncounterPercent = 55;
  MinefieldRecord** link = &g_minefields;
  while (*link != nullptr) link = &(*link)->next;
  *link = field;
  return field;
}

// Not yet built
void DeleteMinefield(MinefieldRecord**) {}

// Not yet built
int PointInActiveMinefield(PackedPoint) {
  return 0;
}

int HasKnownMinefieldAt(int force, PackedPoint p) {
  if (force < 1 || force >= FORCE_SLOTS) return 0;
  for (const MinefieldRecord* m = g_minefields; m != nullptr; m = m->next) {
    if (m->active == 0) continue;
    if (m->owner != force && (m->knownMask & g_forceBits[force]) == 0) continue;
    if (PointInRect(p, m->markerRect)) return 1;
  }
  return 0;
}

// Not yet built
int MineStrikeCheck(UnitRecord*) {
  return 0;
}

// Not yet built
void LayMinefield(UnitRecord*, int) {}

// Not yet built
void FireLineCharge(UnitRecord*, PackedPoint) {}

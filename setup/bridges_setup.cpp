/*
 * Makes bridge records, picks their marker by load class and links them into g_bridges.
 */
#include "setup/bridges_setup.h"

#include <new>

#include "gamedata/combat_presenter.h"
#include "gamedata/support_records.h"

// Steps down from the heaviest marker in tens, each limit exclusive: class 65 fails 90, 80 and 70,
// passes 60 and gives 22, while class 90 gives 24. Classes up to 10 give 16.
int BridgeMarkerKind(int loadClass) {
  for (int kind = 25, above = 90; kind > 16; --kind, above -= 10) {
    if (loadClass > above) return kind;
  }
  return 16;
}

BridgeRecord* NewBridge(int laidByVehicle, int owner, PackedPoint point, int loadClass,
                        int knownMask, int drawn) {
  BridgeRecord* bridge = new (std::nothrow) BridgeRecord{};
  if (bridge == nullptr) return nullptr;
  bridge->point = point;
  // Spans 7 before the point to 8 past it, 15 units a side.
  bridge->rect = ShortRect{int16_t(point.v - 7), int16_t(point.h - 7), int16_t(point.v + 8),
                           int16_t(point.h + 8)};
  bridge->sprite = int16_t(BridgeMarkerKind(loadClass));
  bridge->knownMask = uint16_t(knownMask);
  // Weights are kept in kilograms, a load class in tons; the heaviest class carries anything.
  bridge->capacity = bridge->sprite == 25 ? 1000000 : loadClass * 1000;
  bridge->owner = uint8_t(owner);
  bridge->drawn = uint8_t(drawn);
  bridge->laidByVehicle = uint8_t(laidByVehicle);
  // Walking the links rather than the records lets an empty list need no special case.
  BridgeRecord** link = &g_bridges;
  while (*link != nullptr) link = &(*link)->next;
  *link = bridge;
  // An undrawn bridge joins the list without a redraw.
  if (drawn != 0 && g_combatPresenter != nullptr) {
    g_combatPresenter->RebuildMapPicture();
    g_combatPresenter->InvalidateMap();
  }
  return bridge;
}

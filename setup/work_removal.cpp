/*
 * Finds a work under a point on one of five linked lists, takes it out and frees it. RemoveWorkAt
 * picks the list and the ownership rule, FindRemovable returns the link leading to the match, and
 * Unlink splices the record out through that link. Whatever is still needed from the record, such
 * as its owner and rectangle, has to be read before Unlink. A miss returns before any flag,
 * removal record or serial is touched.
 */
#include "setup/work_removal.h"

#include "combat/combat_phase.h"
#include "combat/known_minefields.h"
#include "combat/minefields.h"
#include "combat/per_minute_events.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/removal_lists.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "network/net_players.h"
#include "orders/ordering_force.h"
#include "setup/seat.h"

namespace {

// A record of the list that holds the point and may go; its link in the list, or null.
template <class R, class MayGo>
R** FindRemovable(R*& head, PackedPoint point, ShortRect R::*rect, MayGo mayGo) {
  // Walks the links, not the records: the result is the address of the head or of the previous
  // record's next field, so the first record needs no special case. A record that mayGo refuses is
  // passed over, and an overlapping one behind it can still be found.
  for (R** link = &head; *link != nullptr; link = &(*link)->next) {
    if (PointInRect(point, (*link)->*rect) != 0 && mayGo(**link)) return link;
  }
  return nullptr;
}

// In play by mail the opponent's copy learns of the removal from the orders file.
void RecordRemoval(int16_t kind, int owner, const ShortRect& rect) {
  if ((g_gameMode & MODE_PBM) == 0) return;
  // The ordering force and the work's owner can differ, at the umpire's seat for example, so the
  // owner is stored separately in word18.
  RemovalRecord* r = NewRemovalRecord(g_orderingForce);
  if (r == nullptr) return;  // the memory alert was shown; the work still goes
  r->kind = kind;
  r->word18 = int16_t(owner);
  r->rect = rect;
}

// The link must lead to a record, not to null. It is redirected before the delete, so the list
// never points at freed memory.
template <class R>
void Unlink(R** link) {
  R* r = *link;
  *link = r->next;
  delete r;
}

const auto kAnyOwner = [](const auto&) { return true; };

}  // namespace

int SeatMayDeleteForce(int force) {
  return g_umpireSeat != 0 || (g_gameMode & MODE_SOLITAIRE) != 0 || force == g_orderingForce;
}

int IsToolMarkerType(WorkKind kind, int typeId) {
  switch (kind) {
    case WORK_MINEFIELD:
      return typeId == 2 || typeId == 5 || typeId == 7;
    case WORK_ENTRENCHMENT:
      return typeId == 1;
    case WORK_OBSTACLE:
      return typeId == 4;
    case WORK_BRIDGE:
      return typeId >= 16 && typeId <= 25;
    case WORK_LANDING_ZONE:
      return typeId == 26;
  }
  // A kind outside the enumeration matches no marker.
  return 0;
}

int RemoveWorkAt(WorkKind kind, PackedPoint point) {
  const auto ownerMayGo = [](const auto& r) { return SeatMayDeleteForce(r.owner) != 0; };
  switch (kind) {
    case WORK_MINEFIELD: {
      MinefieldRecord** link =
          FindRemovable(g_minefields, point, &MinefieldRecord::markerRect, ownerMayGo);
      if (link == nullptr) return 0;
      g_minefieldsChanged = 1;
      // Copies the owner and rectangle while the record still exists; after Unlink the link leads
      // to the next record or to null.
      RecordRemoval(REMOVAL_MINEFIELD, (*link)->owner, (*link)->markerRect);
      Unlink(link);
      break;
    }
    case WORK_ENTRENCHMENT: {
      EntrenchmentRecord** link =
          FindRemovable(g_entrenchments, point, &EntrenchmentRecord::rect, ownerMayGo);
      if (link == nullptr) return 0;
      g_mapObjectsChanged = 1;
      RecordRemoval(REMOVAL_ENTRENCHMENT, (*link)->owner, (*link)->rect);
      Unlink(link);
      break;
    }
    case WORK_OBSTACLE: {
      ObstacleRecord** link = FindRemovable(g_obstacles, point, &ObstacleRecord::rect, kAnyOwner);
      if (link == nullptr) return 0;
      // Needs the obstacle alive, so it comes before Unlink.
      ReleaseObstacleWorkers(*link);
      Unlink(link);
      break;
    }
    case WORK_BRIDGE: {
      BridgeRecord** link = FindRemovable(g_bridges, point, &BridgeRecord::rect, kAnyOwner);
      if (link == nullptr) return 0;
      Unlink(link);
      break;
    }
    case WORK_LANDING_ZONE: {
      LandingZoneRecord** link =
          FindRemovable(g_landingZones, point, &LandingZoneRecord::rect, kAnyOwner);
      if (link == nullptr) return 0;
      Unlink(link);
      break;
    }
  }
  NoteWorksChangedForNetwork();
  return 1;
}

void NoteWorksChangedForNetwork() {
  // Only the host advances the serial; on other computers this does nothing.
  if (g_isHost) AdvanceSettingsSerial();
}

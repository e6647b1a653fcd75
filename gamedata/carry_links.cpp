/*
 * Keeps a sorted snapshot of which units name which holder, so that a lookup is a binary search
 * instead of a walk through every list. The snapshot is built at the first lookup inside a scope
 * and rebuilt when either epoch has moved since. Holders, units and forces are parallel arrays,
 * and a lookup hands out pointers into them, which hold only until the next taking; the taking
 * counter lets a walk notice that.
 */
#include "gamedata/carry_links.h"

#include <algorithm>
#include <cassert>
#include <functional>
#include <vector>

#include "gamedata/place_index.h"

std::uint32_t g_unitLinkEpoch = 0;

namespace {

struct CarryLinks {
  int depth = 0;
  bool taken = false;
  std::uint32_t linkEpoch = 0;
  std::uint32_t placementEpoch = 0;
  std::uint32_t taking = 0;
  // Grouped by holder, each group in list order.
  std::vector<const UnitRecord*> holders;
  std::vector<UnitRecord*> units;
  std::vector<std::uint8_t> forces;
};

CarryLinks g_links;

struct Link {
  const UnitRecord* holder;
  std::uint32_t order;
  UnitRecord* unit;
  std::uint8_t force;
};

void Take() {
  // Static so that its storage is reused from one taking to the next.
  static std::vector<Link> found;
  found.clear();
  std::uint32_t order = 0;
  const auto take = [&order](UnitRecord* u, int f) {
    if (u->carrier != nullptr) found.push_back(Link{u->carrier, order, u, std::uint8_t(f)});
    // A holder named as both carrier and tower gets one link, so the unit is met once; two
    // different holders get one link each.
    if (u->tower != nullptr && u->tower != u->carrier)
      found.push_back(Link{u->tower, order, u, std::uint8_t(f)});
    // Counts on across the forces, so sorting by it keeps force order first and list order within.
    ++order;
  };
  // The index of units by place holds each list as an array while it stands, which spares the
  // walk from record to record.
  for (int f = 0; f < FORCE_SLOTS; ++f) {
    if (const PlaceEntries* entries = StandingPlaceEntriesOf(f); entries != nullptr) {
      for (UnitRecord* u : entries->units) take(u, f);
    } else {
      for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) take(u, f);
    }
  }
  // Only the grouping depends on the holders' addresses; within a group the list order rules.
  std::sort(found.begin(), found.end(), [](const Link& a, const Link& b) {
    // std::less orders pointers to unrelated objects, which a plain < does not guarantee; the
    // lookup must search with the same ordering.
    if (a.holder != b.holder) return std::less<const UnitRecord*>()(a.holder, b.holder);
    return a.order < b.order;
  });
  g_links.holders.resize(found.size());
  g_links.units.resize(found.size());
  g_links.forces.resize(found.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    g_links.holders[i] = found[i].holder;
    g_links.units[i] = found[i].unit;
    g_links.forces[i] = found[i].force;
  }
  g_links.linkEpoch = g_unitLinkEpoch;
  g_links.placementEpoch = g_unitPlacementEpoch;
  g_links.taken = true;
  ++g_links.taking;
}

#ifndef NDEBUG
// The walk of every list gives the units that name the holder now, in the order the links do.
bool LinksMatchTheLists(const UnitRecord* holder, const LinkedUnits& links) {
  const auto named = [holder](const UnitRecord* u) {
    return u->carrier == holder || u->tower == holder;
  };
  // Links cut since the taking are skipped, as a walk would skip them.
  std::size_t i = 0;
  for (int f = 0; f < FORCE_SLOTS; ++f) {
    for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) {
      if (!named(u)) continue;
      while (i < links.count && !named(links.units[i])) ++i;
      if (i == links.count || links.units[i] != u || links.forces[i] != f) return false;
      ++i;
    }
  }
  while (i < links.count && !named(links.units[i])) ++i;
  return i == links.count;
}
#endif

}  // namespace

CarryLinksScope::CarryLinksScope() {
  ++g_links.depth;
}

CarryLinksScope::~CarryLinksScope() {
  // Only the outermost scope drops the links; raising the counter tells a walk still holding them
  // to go on by the lists.
  if (--g_links.depth == 0) {
    g_links.taken = false;
    ++g_links.taking;
  }
}

bool LinkedUnitsOf(const UnitRecord* holder, LinkedUnits* out) {
  if (g_links.depth <= 0) return false;
  if (!g_links.taken || g_links.linkEpoch != g_unitLinkEpoch ||
      g_links.placementEpoch != g_unitPlacementEpoch)
    Take();
  const auto first = std::lower_bound(g_links.holders.begin(), g_links.holders.end(), holder,
                                      std::less<const UnitRecord*>());
  const auto last =
      std::upper_bound(first, g_links.holders.end(), holder, std::less<const UnitRecord*>());
  const std::size_t at = std::size_t(first - g_links.holders.begin());
  out->units = g_links.units.data() + at;
  out->forces = g_links.forces.data() + at;
  out->count = std::size_t(last - first);
  assert(LinksMatchTheLists(holder, *out));
  return true;
}

std::uint32_t CarryLinksTaking() {
  return g_links.taking;
}

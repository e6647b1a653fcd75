/*
 * Turns what a PIN has ordered into sorted byte strings, so that a player can tell after a pull
 * whether its orders survived, and compares unit facts, so that the host can tell what changed
 * since a hand-out. On the player's side NoteGivenOrders must run before the pull and
 * GivenOrdersKept after it. On the host's side NoteUnitsHandedTo stores the baseline in the
 * player's record, and KeepUmpireChanges later checks the host's units and the received ones
 * against it.
 */
#include "network/seat_orders.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "gamedata/game_globals.h"
#include "gamedata/record_lists.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/units.h"
#include "network/net_players.h"

int g_ordersReplacedNote = 0;

namespace {

// A PIN with no orders to lose: nothing is noted for it, and the host never counts it as
// uncollected.
constexpr std::uint8_t kPinObserver = 201;

// The leading kind letter keeps records of different lists from comparing equal when their fields
// hold the same bytes.
class Item {
 public:
  explicit Item(char kind) { bytes.push_back(std::uint8_t(kind)); }
  template <class T>
  Item& operator<<(T value) {
    // Bytes go in as they lie in memory. That is enough, since both sides of a comparison are
    // built by this same code.
    std::uint8_t raw[sizeof value];
    std::memcpy(raw, &value, sizeof value);
    bytes.insert(bytes.end(), raw, raw + sizeof value);
    return *this;
  }
  std::vector<std::uint8_t> bytes;
};

// Every order, mission, reference point and sortie of the PIN in the game's lists, each as the
// facts that make it what its player gave.
std::vector<std::vector<std::uint8_t>> OrdersOf(std::uint8_t pin) {
  std::vector<std::vector<std::uint8_t>> out;
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    for (const UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) {
      if (u->pin != pin || u->orderCount == 0) continue;
      Item item('U');
      item << u->force << u->unitId << u->orderCount;
      // Orders count from slot 1. The second bound keeps a larger orderCount from reading past
      // MAX_ORDERS.
      for (int i = 1; i <= u->orderCount && i <= MAX_ORDERS; ++i) {
        const OrderEntry& o = u->orders[i];
        item << o.v << o.h << o.param << o.kind << o.mode;
      }
      out.push_back(item.bytes);
    }
    for (const ArtilleryRecord* r = g_forces[f].artillery; r != nullptr; r = r->next) {
      if (r->pin != pin || r->active == 0) continue;
      Item item('A');
      item << r->force << r->id << r->active << r->missionCode << r->target.h << r->target.v;
      out.push_back(item.bytes);
    }
    for (const AirSortieRecord* s = g_forces[f].airSorties; s != nullptr; s = s->next) {
      if (s->pin != pin || s->active == 0) continue;
      Item item('S');
      item << s->force << s->number << s->active << s->target.h << s->target.v << s->alertState;
      out.push_back(item.bytes);
    }
  }
  for (const TrpRecord* t = g_trps; t != nullptr; t = t->next) {
    if (t->pin != pin) continue;
    Item item('T');
    item << t->force << t->point.h << t->point.v << t->offMap;
    out.push_back(item.bytes);
  }
  // std::includes needs both sides sorted; sorting also makes the order of records in the lists
  // irrelevant.
  std::sort(out.begin(), out.end());
  return out;
}

NetUnitFacts FactsOf(const UnitRecord& u) {
  NetUnitFacts facts;
  facts.unitId = u.unitId;
  facts.force = u.force;
  facts.pin = u.pin;
  facts.elements = u.elements;
  facts.typeId = u.typeId;
  facts.h = u.position.h;
  facts.v = u.position.v;
  return facts;
}

// Force and unitId are left out because Handed and HostUnit have already matched them.
bool SameFacts(const NetUnitFacts& a, const NetUnitFacts& b) {
  return a.pin == b.pin && a.elements == b.elements && a.typeId == b.typeId && a.h == b.h &&
         a.v == b.v;
}

const NetUnitFacts* Handed(const NetPlayer* p, int force, std::uint32_t id) {
  for (const NetUnitFacts& f : p->handedUnits)
    if (f.force == force && f.unitId == id) return &f;
  return nullptr;
}

UnitRecord* HostUnit(int force, std::uint32_t id) {
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next)
    if (u->unitId == id) return u;
  return nullptr;
}

// The player a merge takes the units of that PIN from: the one merged, or the pulled player of
// that PIN and force that sent its units.
NetPlayer* MergedPlayer(NetPlayer* only, std::uint8_t pin, int force) {
  // In a one-player merge the PIN and force must match, but pullFlags is not consulted.
  if (only != nullptr) return only->pin == pin && only->force == force ? only : nullptr;
  if (g_netPlayers == nullptr) return nullptr;
  // The head of the list is this machine's own record, so the search starts behind it.
  for (NetPlayer* p = g_netPlayers->next; p != nullptr; p = p->next)
    if (p->pin == pin && p->force == force && (p->pullFlags & SECTION_UNITS) != 0) return p;
  return nullptr;
}

}  // namespace

void NoteGivenOrders(std::uint8_t pin, GivenOrders* given) {
  given->items.clear();
  if (pin == kPinObserver) return;
  given->items = OrdersOf(pin);
}

bool GivenOrdersKept(const GivenOrders& given) {
  if (given.items.empty()) return true;
  const std::vector<std::vector<std::uint8_t>> now = OrdersOf(g_ownPin);
  // Duplicates count: two identical reference points noted and only one present now gives false.
  // Orders added since do no harm.
  return std::includes(now.begin(), now.end(), given.items.begin(), given.items.end());
}

const char* OrdersReplacedText() {
  return "The host's situation replaced orders you had given. Give them again.";
}

void TakeGivenOrders(UnitRecord* to, const UnitRecord& from) {
  std::memcpy(to->orders, from.orders, sizeof to->orders);
  to->orderCount = from.orderCount;
  to->sop = from.sop;
  to->roeMask = from.roeMask;
}

void NoteUnitsHandedTo(NetPlayer* player) {
  if (player == nullptr) return;
  player->handedUnits.clear();
  // Units of every PIN are noted, not just the player's own, so that a later change of PIN shows
  // up as a difference.
  for (int f = 1; f < FORCE_SLOTS; ++f)
    for (const UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next)
      player->handedUnits.push_back(FactsOf(*u));
  player->unitsHanded = 1;
  player->ordersCollected = 0;
}

bool OrdersUncollected(NetPlayer* only) {
  if (g_netPlayers == nullptr) return false;
  for (const NetPlayer* p = g_netPlayers->next; p != nullptr; p = p->next) {
    if (only != nullptr && p != only) continue;
    if (p->pin != kPinObserver && p->ordersCollected == 0) return true;
  }
  return false;
}

// Must run while both the received and the host's lists are intact. The pointers returned are into
// the host's own lists, so they hold only while those records live.
std::vector<const UnitRecord*> KeepUmpireChanges(NetPlayer* only) {
  std::vector<const UnitRecord*> kept;
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    std::unordered_set<std::uint32_t> received;
    UnitRecord** at = &g_forces[f].receivedUnits;
    while (*at != nullptr) {
      UnitRecord* r = *at;
      // Noted even if the copy is dropped below, so that the second loop does not add the same
      // host unit again.
      received.insert(r->unitId);
      const NetPlayer* p = MergedPlayer(only, r->pin, f);
      const NetUnitFacts* handed = p != nullptr ? Handed(p, f, r->unitId) : nullptr;
      UnitRecord* h = handed != nullptr ? HostUnit(f, r->unitId) : nullptr;
      bool drop = false;
      if (handed == nullptr) {
        // Nothing is known of what the player was given: its record stands.
      } else if (h == nullptr) {
        // The umpire took the unit out of the game after the player received it.
        drop = true;
      } else if (!SameFacts(FactsOf(*h), *handed)) {
        // The umpire changed it: the host's record stays, with the player's orders.
        TakeGivenOrders(h, *r);
        // If the unit was handed out at h 10 and the host now has it at h 12, it stays at 12 and
        // carries the received orders.
        kept.push_back(h);
        drop = true;
      }
      if (drop) {
        *at = r->next;
        FreeRecord(r);
      } else {
        // Advances only past a kept record; after a drop, the link already points to the next one.
        at = &r->next;
      }
    }
    // A unit the umpire gave a merged player after it last received the host's lists: the
    // player has no copy to send, and the host's stays.
    for (const UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) {
      if (received.count(u->unitId) != 0) continue;
      const NetPlayer* p = MergedPlayer(only, u->pin, f);
      // Without a hand-out there is no baseline to tell a newly given unit from one the player no
      // longer has.
      if (p == nullptr || p->unitsHanded == 0) continue;
      const NetUnitFacts* handed = Handed(p, f, u->unitId);
      // A unit handed out under PIN 3 and now under PIN 5 is kept for player 5. One handed out
      // under its present PIN but not sent back is not kept.
      if (handed == nullptr || handed->pin != u->pin) kept.push_back(u);
    }
  }
  return kept;
}

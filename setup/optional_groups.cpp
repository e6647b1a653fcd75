/*
 * Builds the lists of groups a force can add, and brings the chosen group's units into the game.
 * The groups already taken are kept in one shared linked list, which the list builder consults to
 * leave them out. The units returned when a group is created go on to get an arrival point and a
 * move order; later, those whose entry time has come are put on the map and lose that order. The
 * computer's side draws a variant at random and takes its entry point from the same join rule.
 */
#include "setup/optional_groups.h"

#include <new>

#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/order_queue.h"
#include "gamedata/support_records.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/unit_life.h"
#include "gamedata/units.h"
#include "platform/pe_module.h"
#include "setup/follow_on.h"
#include "toolbox/random.h"
#include "toolbox/resources.h"

namespace {

constexpr int kMaxVariants = 49;
constexpr int kJoinInset = 2;

bool RidesWithAnother(const UnitRecord* u) {
  return (u->carryState & (CARRY_CARRIED | CARRY_TOWED)) != 0;
}

// A v of 0 marks a point that was never set, so it is refused before the rectangle is asked; h
// gets no such test.
bool InsideMap(PackedPoint p) {
  return p.v != 0 && PointInRect(p, g_mapInnerRect);
}

}  // namespace

std::vector<std::pair<int, std::string>> OptionalListEntries(const pf::PeModule* module,
                                                             int listForce, int usedForce,
                                                             bool skipUsed) {
  std::vector<std::pair<int, std::string>> entries;
  const std::string name = OptionalListType(listForce, false);
  const ResourceType type(name);
  if (module == nullptr || name.empty()) return entries;
  const int count = CountResources(module, type);
  // Resource indices start at 1. Resources that cannot be read or parsed are skipped, so a
  // position in the result is not a resource index; callers have to go by the id.
  for (int index = 1; index <= count; ++index) {
    int id = 0;
    const ResourceData res = GetIndResource(module, type, index, &id);
    OptionalGroup group;
    if (!res || !ParseOptionalGroup(res.data, res.size, &group, nullptr)) continue;
    if (skipUsed && OptionalGroupUsed(usedForce, id)) continue;
    entries.emplace_back(id, group.displayName);
  }
  return entries;
}

bool OptionalGroupUsed(int force, int id) {
  for (const OptionalGroupUse* n = g_optionalGroupsUsed; n != nullptr; n = n->next) {
    if (n->force == force && n->resourceId == id) return true;
  }
  return false;
}

// The id is stored in 16 bits but compared as an int by OptionalGroupUsed, so it must fit 16 bits
// to be found again.
bool RecordOptionalGroupUse(int force, int id) {
  auto* node = new (std::nothrow) OptionalGroupUse{};
  if (node == nullptr) return false;
  node->force = std::int16_t(force);
  node->resourceId = std::int16_t(id);
  OptionalGroupUse** tail = &g_optionalGroupsUsed;
  while (*tail != nullptr) tail = &(*tail)->next;
  *tail = node;
  return true;
}

int PickComputerOptionalGroup(const pf::PeModule* module, int computerForce, int n) {
  const std::string name = OptionalListType(computerForce, true);
  const ResourceType type(name);
  if (module == nullptr || name.empty()) return 0;
  std::vector<int> ids;
  const int count = CountResources(module, type);
  for (int index = 1; index <= count && int(ids.size()) < kMaxVariants; ++index) {
    int id = 0;
    // For n = 3 the ids 30 to 39 qualify. If 30, 31 and 34 exist, a draw of 2 below picks 34.
    if (GetIndResource(module, type, index, &id) && id >= 10 * n && id <= 10 * n + 9) {
      ids.push_back(id);
    }
  }
  if (ids.empty()) return 0;
  return ids[std::size_t(Random(int(ids.size())))];
}

TaskGroup* FindTaskGroup(int force, int key) {
  if (force < 0 || force >= FORCE_SLOTS) return nullptr;
  for (TaskGroup* g = g_forces[force].groups; g != nullptr; g = g->next) {
    if (g->groupKey == key) return g;
  }
  return nullptr;
}

std::vector<UnitRecord*> CreateOptionalGroupUnits(int force, const OptionalGroup& group,
                                                  bool* keyExisted) {
  std::vector<UnitRecord*> made;
  *keyExisted = TaskGroupExists(force, group.group.words[0]) != 0;
  // The key had to be looked up before this call, because afterwards the group exists in either
  // case.
  ReadTaskGroups(force, {group.group});
  UnitRecord** tail = &g_forces[force].units;
  while (*tail != nullptr) tail = &(*tail)->next;
  // Remembers the link on which the first new unit will hang, which is the list head itself when
  // the force has no units. Everything reached from it after the read is new, and if nothing was
  // added the result is empty.
  UnitRecord** firstNew = tail;
  ReadOobUnits(force, group.units);
  for (UnitRecord* u = *firstNew; u != nullptr; u = u->next) made.push_back(u);
  return made;
}

PackedPoint OptionalJoinPoint(int force, const TaskGroup* group, int edge) {
  if (group != nullptr && force >= 0 && force < FORCE_SLOTS) {
    for (const UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
      if (u->group == group && InsideMap(u->nextStepPoint)) return u->nextStepPoint;
    }
  }
  const ShortRect& b = g_mapInnerRect;
  // Starting from the left side keeps the middle right for a map not at 0: left 10 and right 110
  // give 60. The east edge then replaces only h, with 108, and v stays in the middle.
  const int midH = b.left + (b.right - b.left) / 2, midV = b.top + (b.bottom - b.top) / 2;
  int h = midH, v = midV;
  switch (edge) {
    case EDGE_NORTH: v = b.top + kJoinInset; break;
    case EDGE_EAST: h = b.right - kJoinInset; break;
    case EDGE_SOUTH: v = b.bottom - kJoinInset; break;
    case EDGE_WEST: h = b.left + kJoinInset; break;
    default: break;
  }
  return PackedPoint{std::int16_t(v), std::int16_t(h)};
}

void ScheduleJoinMoves(const std::vector<UnitRecord*>& made, PackedPoint point) {
  for (UnitRecord* u : made) {
    // One nonzero coordinate is enough to count as an arrival point already set, and such a unit
    // keeps its own orders.
    if (RidesWithAnother(u) || u->nextStepPoint.h != 0 || u->nextStepPoint.v != 0) continue;
    u->nextStepPoint = point;
    // Orders count from slot 1, so this entry with a count of 1 replaces whatever the unit had
    // queued.
    u->orders[1] = OrderEntry{point.v, point.h, 0, std::uint8_t(ORDER_MOVE), 0};
    u->orderCount = 1;
  }
}

void SetComputerGroupEntryPoint(int force, TaskGroup* group) {
  if (group == nullptr) return;
  // The group's taskValue4 serves as the edge, but it matters only when no unit of the group has a
  // usable point yet.
  SetFollowOnEntryPoint(force, group, OptionalJoinPoint(force, group, group->taskValue4),
                        FollowOnPinPreset(force));
}

int BringArrivedUnitsOn(int force, const TaskGroup* group) {
  if (force < 0 || force >= FORCE_SLOTS) return 0;
  int entered = 0;
  CombatPresenter& show = *g_combatPresenter;
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
    // At least one order is required because entering uses up the first one.
    if (u->group != group || u->orderCount < 1 || !AwaitsEntry(u)) continue;
    // A unit due exactly at the current clock enters now.
    if (u->nextActionTime > g_gameClock) continue;
    BringUnitOntoMap(u);
    // The position is read only after the unit has been brought on.
    show.PlaceUnitSymbol(u, u->position);
    if ((u->flags2 & FLAGS2_VISIBLE) != 0) show.ShowUnitArriving(u);
    DropFirstOrder(u);
    ++entered;
  }
  return entered;
}

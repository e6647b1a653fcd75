/*
 * Decodes packed records into new nodes and links them at a list's tail, so they keep their order
 * and follow the nodes already there. One template does this for each record kind, taking size and
 * decoder from the kind's traits. The public functions only choose the list: TRPs go to an
 * incoming list, missiles to the running or the incoming one, the rest straight into the game's
 * lists.
 */
#include "gamedata/list_appenders.h"

#include <new>
#include <type_traits>

#include "gamedata/record_lists.h"
#include "gamedata/reference_fixups.h"

TrpRecord* g_incomingTrps = nullptr;
MissileInFlight* g_incomingMissiles = nullptr;

namespace {

template <class R>
int AppendRecords(R** head, int count, const uint8_t* records) {
  using T = RecordTraits<R>;
  R** tail = ListTail(head);
  for (int i = 0; i < count; ++i) {
    R* node = new (std::nothrow) R{};
    // Nodes linked so far stay in the list: a failure at the third of five records returns 2.
    if (node == nullptr) return i;
    LinkKeys keys{};
    T::Decode(records + static_cast<size_t>(i) * T::size, node, &keys);
    if constexpr (std::is_same_v<R, MissileInFlight>) NoteMissileKeys(node, keys.a, keys.b);
    // Ends the list here before the node is linked; tail then moves to this field, so the next
    // record needs no new walk.
    node->next = nullptr;
    *tail = node;
    tail = &node->next;
  }
  return count;
}

}  // namespace

int AppendTrpRecords(int count, const uint8_t* records) {
  return AppendRecords(&g_incomingTrps, count, records);
}

int AppendMissilesInFlight(int count, const uint8_t* records) {
  // Missiles join a running list directly; an empty one is filled through the incoming list.
  MissileInFlight** head =
      g_missilesInFlight != nullptr ? &g_missilesInFlight : &g_incomingMissiles;
  // The list is chosen once per call, so a block goes whole into one list.
  return AppendRecords(head, count, records);
}

int AppendMissilesInFlightTo(MissileInFlight** list, int count, const uint8_t* records) {
  return AppendRecords(list, count, records);
}

int AppendUnitTallies(int count, const uint8_t* records) {
  return AppendRecords(&g_unitTallies, count, records);
}
int AppendSmokeClouds(int count, const uint8_t* records) {
  return AppendRecords(&g_smokeClouds, count, records);
}
int AppendWrecks(int count, const uint8_t* records) {
  return AppendRecords(&g_wrecks, count, records);
}
int AppendMinefields(int count, const uint8_t* records) {
  return AppendRecords(&g_minefields, count, records);
}
int AppendEntrenchments(int count, const uint8_t* records) {
  return AppendRecords(&g_entrenchments, count, records);
}
int AppendBridges(int count, const uint8_t* records) {
  return AppendRecords(&g_bridges, count, records);
}
int AppendObstacles(int count, const uint8_t* records) {
  return AppendRecords(&g_obstacles, count, records);
}
int AppendLandingZones(int count, const uint8_t* records) {
  return AppendRecords(&g_landingZones, count, records);
}

/*
 * Sends a group that has fired to its next set of prepared positions. MoveToAlternatePosition has
 * AdvanceAlternatePosition copy the next entry into g_alternateEntry, works out one delay for the
 * whole group, and then orders each unit from that entry. The copy must come before
 * OrderAlternatePosition, which reads the shared array. The group's taskValue1 selects the phase,
 * and taskValue2 counts the entries of that phase already used.
 */
#include "opponent/alternate_positions.h"

#include <vector>

#include "gamedata/le_bytes.h"
#include "gamedata/map_scale.h"
#include "gamedata/scenario_module.h"
#include "opponent/opfor_common.h"
#include "opponent/opfor_tasks.h"
#include "toolbox/random.h"
#include "toolbox/resources.h"

using namespace opfor;

int16_t g_alternateEntry[ALTERNATE_ENTRY_WORDS];

namespace {

constexpr int kAlternatePositionsId = 1000;

// The resource's words; a count that reaches past them reads as a missing resource.
bool ReadAlternateWords(std::vector<int16_t>* words) {
  ResourceData res = GetScenarioResource("ALTP", kAlternatePositionsId);
  if (!res) return false;
  words->resize(res.size / 2);
  for (size_t k = 0; k < words->size(); ++k) (*words)[k] = GetI16(res.data + 2 * k);
  return true;
}

// Where the phase's count stands: W[1], then after each earlier phase's entries one more count.
bool PhaseCountAt(const std::vector<int16_t>& w, int phase, size_t* at) {
  size_t pos = 1;
  for (int p = 1; p < phase; ++p) {
    // A negative count would turn into a huge size_t in the next step, so it fails here. With w[1]
    // = 2, the count of phase 2 stands at 1 + 1 + 2 * 15 = 32.
    if (pos >= w.size() || w[pos] < 0) return false;
    pos += 1 + size_t(w[pos]) * ALTERNATE_ENTRY_WORDS;
  }
  if (pos >= w.size()) return false;
  *at = pos;
  return true;
}

void MoveAndFace(UnitRecord* u, int slot) {
  // A slot is three words: h, v and a direction. The 15 words of an entry therefore make five
  // slots, 0 to 2 for carriers, 3 for tanks and 4 for support vehicles.
  const int16_t* e = g_alternateEntry + 3 * slot;
  MoveTo(u, PackedPoint{e[1], e[0]});
  AddUnitOrder(u, ORDER_FACE_DIRECTION, 100 + e[2], 0, 0);
}

}  // namespace

void HandleAlternatePositionsTask(int force, int enemy, TaskGroup* group) {
  if ((group->flags & GROUP_ALTERNATE_FIRED) != 0) MoveToAlternatePosition(force, enemy, group);
}

void MoveToAlternatePosition(int force, int enemy, TaskGroup* group) {
  // The type is switched before it is known whether an entry is left, so both fields are kept and
  // put back when AdvanceAlternatePosition returns 0.
  const int16_t type = group->groupType, saved = group->taskValue;
  SetTaskType(group, TASK_ALTERNATE_MOVE);
  if (AdvanceAlternatePosition(group) == 0) {
    group->groupType = type;
    group->taskValue = saved;
    return;
  }
  PackedPoint p{};
  int64_t d = 0;
  UnitRecord* x = FindNearestSpottedEnemy(force, enemy, 0, group, &p, &d);
  int delay;
  if (x != nullptr) {
    // The division drops the remainder. At 4200 m k is 6 and the delay 120; below 3500 m the
    // minimum of 60 holds.
    const int k = DistanceMeters(x->position, p) / 700;
    delay = 30 * (k - 2);
    if (delay < 60) delay = 60;
  } else {
    delay = 120 + Random(120);
  }
  AlternateRotation rotation;
  ForGroupUnits(force, group, [&](UnitRecord* u) { OrderAlternatePosition(u, delay, &rotation); });
}

int AdvanceAlternatePosition(TaskGroup* group) {
  const int phase = group->taskValue1;
  if (phase < 1 || phase > 3) return 0;
  std::vector<int16_t> w;
  size_t at = 0;
  if (!ReadAlternateWords(&w) || !PhaseCountAt(w, phase, &at)) return 0;
  const int count = w[at];
  if (group->taskValue2 >= count || group->taskValue2 < 0) return 0;
  const size_t first = at + 1 + size_t(group->taskValue2) * ALTERNATE_ENTRY_WORDS;
  // PhaseCountAt checks only where the count stands, so the entry itself is checked here before
  // taskValue2 moves on.
  if (first + ALTERNATE_ENTRY_WORDS > w.size()) return 0;
  for (int k = 0; k < ALTERNATE_ENTRY_WORDS; ++k) g_alternateEntry[k] = w[first + size_t(k)];
  group->taskValue2 = int16_t(group->taskValue2 + 1);
  // After its last entry the group stays on the move type and does nothing further.
  if (group->taskValue2 == count) group->taskValue = 0;
  return 1;
}

void OrderAlternatePosition(UnitRecord* u, int delay, AlternateRotation* rotation) {
  ClearOrders(u);
  if ((u->classFlags & CLASS_CARRIER) != 0) {
    AddUnitOrder(u, ORDER_WAIT, delay, 0, 0);
    AddUnitOrder(u, ORDER_LOAD, 0, 0, 0);
    AddUnitOrder(u, ORDER_POSTURE_MOVING, 0, 0, 0);
    int slot;
    // Successive carriers take slots 0, 1, 2 and then 0 again: the two fields go from 0,0 to 1,0
    // to 1,1 and back to 0,0.
    if (rotation->first == 0) {
      rotation->first = 1;
      slot = 0;
    } else if (rotation->second != 0) {
      slot = 2;
      rotation->first = rotation->second = 0;
    } else {
      rotation->second = 1;
      slot = 1;
    }
    MoveAndFace(u, slot);
    AddUnitOrder(u, ORDER_UNLOAD, 0, 0, 0);
  } else if ((u->classFlags & (CLASS_TANK | CLASS_SUPPORT_VEHICLE)) != 0) {
    AddUnitOrder(u, ORDER_WAIT, delay, 0, 0);
    AddUnitOrder(u, ORDER_POSTURE_MOVING, 0, 0, 0);
    MoveAndFace(u, (u->classFlags & CLASS_TANK) != 0 ? 3 : 4);
  } else {
    // Units of other classes end with their old orders cleared and no new ones, not even the halt.
    return;
  }
  AddUnitOrder(u, ORDER_HALT, 0, 0, 0);
}

// Alternate positions: a computer group that defends by firing and then moving to its next
// prepared position from the scenario's 'ALTP' resource.
#pragma once

#include <cstdint>

struct TaskGroup;
struct UnitRecord;

constexpr int ALTERNATE_ENTRY_WORDS = 15;

// The entry a group moves to, between AdvanceAlternatePosition and the orders it gives.
extern int16_t g_alternateEntry[ALTERNATE_ENTRY_WORDS];

// Which of the three carrier positions the group's next carrier takes.
struct AlternateRotation {
  int first = 0;
  int second = 0;
};

// Acts when a unit of the group fired in the last combat phase.
void HandleAlternatePositionsTask(int force, int enemy, TaskGroup* group);
void MoveToAlternatePosition(int force, int enemy, TaskGroup* group);
// 1 when the phase's next entry was copied into g_alternateEntry.
int AdvanceAlternatePosition(TaskGroup* group);
void OrderAlternatePosition(UnitRecord* unit, int delay, AlternateRotation* rotation);

// Removal records: the minefields and entrenchments a play-by-mail player removed, carried to
// the opponent's copy of the game in the orders file and applied there.
#pragma once

#include "gamedata/support_records.h"

constexpr int16_t REMOVAL_MINEFIELD = 3;
constexpr int16_t REMOVAL_ENTRENCHMENT = 10;

// A zeroed record appended to the force's removal list; null (after the memory alert) when it
// cannot be made.
RemovalRecord* NewRemovalRecord(int force);
// Removes the local minefields and entrenchments the force's list names (owner and exact
// rectangle; the first match of each record). The list stays.
void ApplyRemovalList(int force);
// Frees the force's list and clears its head.
void FreeRemovalList(int force);
// Units dug in where no entrenchment of theirs lies any more become halted.
void RevertUnentrenchedUnits();

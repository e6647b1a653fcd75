// The rules of the umpire's remove-work tools: which works a seat may delete, the first one a
// click takes, and what goes with it (the combat phase's change flags, play-by-mail removal
// records, the network settings serial).
#pragma once

#include "toolbox/geometry.h"

// The five remove tools.
enum WorkKind { WORK_MINEFIELD, WORK_ENTRENCHMENT, WORK_OBSTACLE, WORK_BRIDGE, WORK_LANDING_ZONE };

// 1 when this seat may delete a work or marker unit of the force: the umpire's seat, a solitaire
// game, or the force whose orders are being given.
int SeatMayDeleteForce(int force);
// 1 when a scenario marker unit of the type id stands for a work of the tool's kind.
int IsToolMarkerType(WorkKind kind, int typeId);
// Deletes the first work of the kind's list (oldest first) whose rectangle holds the point and
// that the seat may delete (obstacles, bridges and landing zones whoever owns them), with the
// kind's extra steps. 1 when one went.
int RemoveWorkAt(WorkKind kind, PackedPoint point);
// The host of a network game tells the other computers that the situation changed.
void NoteWorksChangedForNetwork();

// The umpire's rules of engagement between every ordered pair of forces.
#pragma once

// The modal window of 56 boxes, Free Fire or Self Defense.
void RoeMatrixWindow();

struct DialogItem;
struct PortRecord;

// One row: the label at (left, top) and the box of the force against the other force, showing
// "Free Fire" when the force's mask has the other's bit, else "Self Defense".
DialogItem* AddRoeMatrixRow(PortRecord* dialog, int top, int left, const char* label, int boxId,
                            int force, int other);
// Free Fire and Self Defense alternate.
void ToggleRoeMatrixBox(PortRecord* dialog, int boxId);

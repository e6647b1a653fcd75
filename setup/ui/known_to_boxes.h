// The "Location Is Known To:" check boxes that every engineering-work dialog shares.
#pragma once

#include <cstdint>

struct PortRecord;
struct DialogItem;

constexpr int KNOWN_TO_FIRST_BOX = 251;  // box 250 + n stands for force n

// The label and the eight force boxes below top; the owner's box starts set and dimmed so that
// it cannot be cleared. Returns the owner's box.
DialogItem* AddKnownToBoxes(PortRecord* dialog, int owner, int top);
// A click on a box: every box but the owner's changes.
void ToggleKnownToBox(PortRecord* dialog, std::int32_t id);
// The force bits of the set boxes.
std::uint16_t KnownMaskFromBoxes(PortRecord* dialog);

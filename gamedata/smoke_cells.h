// The terrain cells a smoke or dust cloud covers.
#pragma once

struct SmokeCloud;

// Marks the cloud's cells on the grid as smoke, and as smoke that blocks thermal sights when the
// cloud is thermally opaque (marking never clears that bit).
void MarkSmokeCells(const SmokeCloud& cloud);
// Clears both smoke bits in the cloud's cells and has its rectangle redrawn. Overlapping clouds
// are marked again by the caller.
void ClearSmokeCells(const SmokeCloud& cloud);
// Counts every marking and clearing of smoke cells, so that a sight test kept for a while can
// tell that the smoke it saw has changed. Inline: every kept sight test asks it.
extern unsigned g_smokeCellsEpoch;
inline unsigned SmokeCellsEpoch() {
  return g_smokeCellsEpoch;
}

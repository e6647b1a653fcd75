// The terrain cells a smoke or dust cloud covers.
#pragma once

struct SmokeCloud;

// Marks the cloud's cells on the grid as smoke, and as smoke that blocks thermal sights when the
// cloud is thermally opaque (marking never clears that bit).
void MarkSmokeCells(const SmokeCloud& cloud);
// Clears both smoke bits in the cloud's cells and has its rectangle redrawn. Overlapping clouds
// are marked again by the caller.
void ClearSmokeCells(const SmokeCloud& cloud);
// Clears both smoke bits in every cell of the grid.
void ClearEverySmokeCell();
// Counts every marking and clearing that changed a cell's smoke bits, and every reading or
// rewriting of the grid's cells (a map loaded, its terrain changes applied), so that a sight test
// kept for a while can tell that the cells it saw have changed. Inline: every kept sight test
// asks it.
extern unsigned g_smokeCellsEpoch;
inline unsigned SmokeCellsEpoch() {
  return g_smokeCellsEpoch;
}

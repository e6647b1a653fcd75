// Edits of every cell of the map at once, each behind a Yes/No question.
#pragma once

namespace maptool {

void RemoveAllFeatures();
void ZeroAllMoveCosts();
void SetWoodsTownsRough2();

}  // namespace maptool

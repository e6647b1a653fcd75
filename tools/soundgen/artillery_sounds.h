// The sounds of artillery, rocket salvos and strike aircraft, synthesised like the others.
#pragma once

#include <utility>
#include <vector>

// (WAVE id, samples in -1 .. 1 at the given rate) for each sound.
std::vector<std::pair<int, std::vector<double>>> ArtillerySounds(int rate);

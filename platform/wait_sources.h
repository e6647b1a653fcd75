// Descriptors that wake the program's waits for input. The program has one thread and waits for
// input in the window system; a network connection registers its socket here so that data
// arriving on it ends such a wait at once and the network's idle work keeps its pace.
#pragma once
#include <vector>

namespace pf {

// Adds a descriptor (a socket) whose readability ends a wait for input; adding one twice
// counts once. A descriptor must be taken out before it is closed.
void WatchDescriptor(int fd);
void UnwatchDescriptor(int fd);
// The descriptors added, in the order they were added.
const std::vector<int>& WatchedDescriptors();
// True when one of the watched descriptors has data (or a hang-up) within timeoutMs
// (0 only looks; negative waits until one has).
bool WatchedDescriptorReady(int timeoutMs);

// What ended a wait on the watched descriptors and one other (the window system's connection).
enum class WaitEnd { kTimeOut, kWatched, kOther };
// Waits up to timeoutMs (negative: without limit) until a watched descriptor or `other` is
// readable (or hung up), in one wait on all of them together. A watched descriptor ready counts
// before `other`.
WaitEnd WaitOnWatchedAnd(int other, int timeoutMs);

}  // namespace pf

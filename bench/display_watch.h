// Watching an X display from outside, as another X client sees it: for the start-up benchmark,
// which times a program from its exec to its first picture. Kept apart from the benchmark so
// that the X headers' names stay out of the program's own.
#pragma once
#include <sys/types.h>

#include <string>

namespace bench {

// Forks a watcher of the display: it writes 'r' to the pipe whose read end it returns in
// *readEnd once it watches for new windows, then 'p' once a window it saw mapped shows a
// picture, and ends. Xlib's own allocations stay in the child. Returns its process, or -1.
pid_t StartWatcher(const std::string& displayName, int* readEnd);

}  // namespace bench

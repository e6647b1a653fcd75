// A bound in real time for a loop under test that may never end (a held button's loop that
// misses its release spins without asking for input, so the headless script cannot fail it):
// when the loop has not returned in time, the test program says which loop it was and what each
// window showed, and ends with a failure.
#pragma once
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/ui/window.h"

namespace pf::testing {

class LoopWatchdog {
 public:
  explicit LoopWatchdog(const char* loop, unsigned seconds = 30) {
    Loop() = loop;
    struct sigaction action = {};
    action.sa_handler = &TimedOut;
    sigaction(SIGALRM, &action, nullptr);
    alarm(seconds);
  }
  ~LoopWatchdog() { alarm(0); }
  LoopWatchdog(const LoopWatchdog&) = delete;
  LoopWatchdog& operator=(const LoopWatchdog&) = delete;

 private:
  static const char*& Loop() {
    static const char* loop = "";
    return loop;
  }
  static void Say(const std::string& text) {
    if (::write(2, text.data(), text.size()) < 0) return;
  }
  // The program is stuck in the loop: nothing else runs that the report could disturb.
  static void TimedOut(int) {
    Say(std::string("\nFAILED: the loop \"") + Loop() + "\" never ended. Windows shown:");
    for (Window w : TopLevelWindows()) {
      if (!IsWindowVisible(w)) continue;
      Say(" [" + GetWindowText(w) + " (" + GetWindowClassName(w) + ")]");
    }
    Say("\n");
    _exit(1);
  }
};

}  // namespace pf::testing

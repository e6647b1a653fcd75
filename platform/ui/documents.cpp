#include "platform/ui/documents.h"

#include <spawn.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/files.h"
#include "platform/ui/message.h"
#include "platform/wait_sources.h"

extern char** environ;

namespace pf {

namespace {

// An opener started and not yet reaped, with a descriptor that becomes readable when it ends
// (-1 where the system gives none).
struct Opener {
  pid_t pid = 0;
  int endFd = -1;
  Window notify = nullptr;
  unsigned failureMessage = 0;
};

// Openers are reaped as soon as they end: the descriptor wakes the program's wait for input,
// and the window system reaps when it finds nothing to do. No signal handling changes.
std::vector<Opener>& Openers() {
  static std::vector<Opener> openers;
  return openers;
}

int EndDescriptor(pid_t pid) {
#ifdef SYS_pidfd_open
  return int(::syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  return -1;
#endif
}

}  // namespace

void ReapEndedOpeners() {
  std::vector<Opener> failed;
  std::erase_if(Openers(), [&failed](const Opener& o) {
    int status = 0;
    const pid_t ended = ::waitpid(o.pid, &status, WNOHANG);
    if (ended == 0) return false;
    if (o.endFd >= 0) {
      UnwatchDescriptor(o.endFd);
      ::close(o.endFd);
    }
    if (ended == o.pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) failed.push_back(o);
    return true;
  });
  for (const Opener& o : failed) {
    if (o.notify == nullptr || !IsWindow(o.notify)) continue;
    PostMessage(o.notify, o.failureMessage, 0, 0);
  }
}

bool OpenersRunning() {
  return !Openers().empty();
}

bool OpenDocument(std::string_view gamePath, Window notify, unsigned failureMessage) {
  ReapEndedOpeners();
  std::string path = HostPath(gamePath);
  std::string program = "xdg-open";
  char* argv[] = {program.data(), path.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
  Opener opener{pid, EndDescriptor(pid), notify, failureMessage};
  if (opener.endFd >= 0) WatchDescriptor(opener.endFd);
  Openers().push_back(opener);
  return true;
}

}  // namespace pf

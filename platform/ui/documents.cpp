#include "platform/ui/documents.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <algorithm>
#include <vector>

#include "platform/files.h"

extern char** environ;

namespace pf {

namespace {

// Openers started earlier; each is reaped once it has ended, so none stays behind as a zombie
// for longer than the next opening, and no signal handling of the program changes.
std::vector<pid_t>& Openers() {
  static std::vector<pid_t> openers;
  return openers;
}

void ReapEndedOpeners() {
  std::erase_if(Openers(), [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace

bool OpenDocument(std::string_view gamePath) {
  ReapEndedOpeners();
  std::string path = HostPath(gamePath);
  std::string program = "xdg-open";
  char* argv[] = {program.data(), path.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
  Openers().push_back(pid);
  return true;
}

}  // namespace pf

#include "platform/documents.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <csignal>

#include "platform/files.h"

extern char** environ;

namespace pf {

bool OpenDocument(std::string_view gamePath) {
  // The opener is not waited for, so its process must not stay behind as a zombie.
  std::signal(SIGCHLD, SIG_IGN);
  std::string path = HostPath(gamePath);
  std::string program = "xdg-open";
  char* argv[] = {program.data(), path.data(), nullptr};
  pid_t pid = 0;
  return posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) == 0;
}

}  // namespace pf

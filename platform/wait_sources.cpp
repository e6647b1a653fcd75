#include "platform/wait_sources.h"

#include <poll.h>

#include <algorithm>

namespace pf {

namespace {

std::vector<int>& Watched() {
  static std::vector<int> fds;
  return fds;
}

}  // namespace

void WatchDescriptor(int fd) {
  if (fd < 0) return;
  std::vector<int>& fds = Watched();
  if (std::find(fds.begin(), fds.end(), fd) == fds.end()) fds.push_back(fd);
}

void UnwatchDescriptor(int fd) {
  std::erase(Watched(), fd);
}

const std::vector<int>& WatchedDescriptors() {
  return Watched();
}

bool WatchedDescriptorReady(int timeoutMs) {
  const std::vector<int>& fds = Watched();
  if (fds.empty()) return false;
  std::vector<pollfd> polls;
  polls.reserve(fds.size());
  for (int fd : fds) polls.push_back(pollfd{fd, POLLIN, 0});
  return ::poll(polls.data(), nfds_t(polls.size()), timeoutMs) > 0;
}

}  // namespace pf

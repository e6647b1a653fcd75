/*
 * Keeps one process-wide list of descriptors and builds a fresh poll array from it for each wait.
 * Callers register and remove descriptors beforehand; the two waiting functions report that
 * something is ready and read nothing themselves.
 */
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
  // An error from poll is -1, so it reads as not ready, just like a timeout.
  return ::poll(polls.data(), nfds_t(polls.size()), timeoutMs) > 0;
}

WaitEnd WaitOnWatchedAnd(int other, int timeoutMs) {
  const std::vector<int>& fds = Watched();
  std::vector<pollfd> polls;
  polls.reserve(fds.size() + 1);
  for (int fd : fds) polls.push_back(pollfd{fd, POLLIN, 0});
  // Added last, so indexes 0 to fds.size() - 1 match the watched list and back() is the other
  // descriptor.
  polls.push_back(pollfd{other, POLLIN, 0});
  if (::poll(polls.data(), nfds_t(polls.size()), timeoutMs) <= 0) return WaitEnd::kTimeOut;
  for (std::size_t i = 0; i < fds.size(); ++i) {
    if (polls[i].revents != 0) return WaitEnd::kWatched;
  }
  return polls.back().revents != 0 ? WaitEnd::kOther : WaitEnd::kTimeOut;
}

}  // namespace pf

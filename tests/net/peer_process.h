// One computer of a network test: a peer program started in its own process, its standard output
// kept in a file the test reads. Every run is bounded: a process still alive after its time is
// killed.
#pragma once
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace net_test {

// A loopback port nobody listens on at the moment.
inline int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in in{};
  in.sin_family = AF_INET;
  in.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&in), sizeof in);
  socklen_t size = sizeof in;
  getsockname(fd, reinterpret_cast<sockaddr*>(&in), &size);
  close(fd);
  return ntohs(in.sin_port);
}

// How long a test's computers may take: each peer's own bound on its run, and the bound of any
// wait of the test. On a loaded machine every step takes many times its usual time, so no step
// has a bound of its own that a slow machine could overrun while the computers are still well:
// a peer that ended at its own bound would show the others a lost connection. CTest gives each
// test longer, so a wait that is never met still fails with what the computer printed.
constexpr int kRunSeconds = 100;

class PeerProcess {
 public:
  // The peer's run is bounded by kRunSeconds (the last of its arguments, over any before).
  PeerProcess(const std::string& program, const std::string& name, std::vector<std::string> args) {
    args.push_back("seconds=" + std::to_string(kRunSeconds));
    out_ = (std::filesystem::temp_directory_path() /
            (std::filesystem::path(program).filename().string() + "_" +
             std::to_string(getpid()) + "_" + name + ".txt"))
               .string();
    pid_ = fork();
    if (pid_ == 0) {
      FILE* f = std::freopen(out_.c_str(), "w", stdout);
      (void)f;
      std::vector<char*> argv;
      std::string path = program;
      argv.push_back(path.data());
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(path.c_str(), argv.data());
      _exit(127);
    }
  }
  PeerProcess(const PeerProcess&) = delete;
  PeerProcess& operator=(const PeerProcess&) = delete;
  ~PeerProcess() {
    Kill();
    std::filesystem::remove(out_);
  }
  std::string Output() const {
    std::ifstream in(out_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Waits until the output holds the text (or the run's bound passed).
  bool WaitFor(const std::string& text) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(kRunSeconds);
    while (std::chrono::steady_clock::now() < end) {
      if (Has(text)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  bool Has(const std::string& text) const { return Output().find(text) != std::string::npos; }
  // Waits for the process to end by itself (bounded), then kills it.
  void Finish() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(kRunSeconds);
    while (pid_ > 0 && std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    Kill();
  }
  // Kills the process alone: the others go on and may see it go.
  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  pid_t Pid() const { return pid_; }

 private:
  friend void KillTogether(std::initializer_list<PeerProcess*> peers);

  // Holds the process where it is, and returns once the system says it stands: from then on it
  // runs nothing, so its output says only what it saw until now.
  void Stop() {
    if (pid_ <= 0) return;
    if (kill(pid_, SIGSTOP) != 0) return;
    for (;;) {
      int status = 0;
      const pid_t r = waitpid(pid_, &status, WUNTRACED);
      if (r < 0 && errno == EINTR) continue;
      if (r == pid_ && !WIFSTOPPED(status)) pid_ = -1;  // it had ended by itself
      return;
    }
  }

  pid_t pid_ = -1;
  std::string out_;
};

// Ends several computers as of one moment. Killed one after another, a computer still running
// could see an earlier one's connection close and print what follows (a lost host, a player
// gone) before its own end: what a test then reads of it would depend on how the machine
// scheduled the kills. Each is first held still, and only once all stand are they killed; what
// each printed is what it showed while all the others were still there. A test that ends more
// than one computer and then reads what one of them showed ends them here.
inline void KillTogether(std::initializer_list<PeerProcess*> peers) {
  for (PeerProcess* p : peers) p->Stop();
  for (PeerProcess* p : peers) p->Kill();
}

}  // namespace net_test

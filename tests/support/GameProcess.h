// Test helper: runs the built game executable, reads its output lines, signals it and waits for it.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace tavlo::testing {

// The game starts with SIGTERM and SIGINT blocked and unblocks them once its own handlers are in
// place, so a signal a test sends early waits for the game instead of killing it by default.
// Every wait is bounded; a game still running when the helper goes is killed.
class GameProcess {
 public:
  GameProcess() = default;
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;
  ~GameProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
  }

  // Starts TAVLO_GAME_BINARY with `args`; its standard output comes to this helper.
  bool Start(const std::vector<std::string>& args) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGTERM);
    sigaddset(&blocked, SIGINT);
    posix_spawnattr_setsigmask(&attributes, &blocked);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    std::vector<std::string> all = {TAVLO_GAME_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&pid_, TAVLO_GAME_BINARY, &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(out[1]);
    out_ = out[0];
    if (spawned != 0) pid_ = 0;
    return spawned == 0;
  }

  // Reads output until a line starting with `prefix` has come; false when the game ends or
  // `seconds` pass first.
  bool WaitForLine(const std::string& prefix, double seconds) {
    const auto end = Deadline(seconds);
    for (;;) {
      size_t start = 0;
      for (size_t nl; (nl = output_.find('\n', start)) != std::string::npos; start = nl + 1)
        if (output_.compare(start, prefix.size(), prefix) == 0) {
          output_.erase(0, nl + 1);
          return true;
        }
      output_.erase(0, start);
      if (!ReadSome(end)) return false;
    }
  }

  void Signal(int signal) const {
    if (pid_ > 0) kill(pid_, signal);
  }

  // The exit code once the game has ended by itself; nullopt when a signal killed it or it was still
  // running after `seconds` (it is killed then).
  std::optional<int> Wait(double seconds) {
    const auto end = Deadline(seconds);
    while (ReadSome(end)) {
    }
    int status = 0;
    // The output ends when the game's process does; without that end it is still running.
    if (!ended_ || waitpid(pid_, &status, 0) != pid_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      pid_ = 0;
      return std::nullopt;
    }
    pid_ = 0;
    if (!WIFEXITED(status)) return std::nullopt;
    return WEXITSTATUS(status);
  }

 private:
  static std::chrono::steady_clock::time_point Deadline(double seconds) {
    return std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                  std::chrono::duration<double>(seconds));
  }

  // False at the end of the output or when `end` has passed.
  bool ReadSome(std::chrono::steady_clock::time_point end) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd readable{out_, POLLIN, 0};
    if (poll(&readable, 1, static_cast<int>(left.count())) <= 0) return false;
    char buffer[256];
    const ssize_t got = read(out_, buffer, sizeof buffer);
    if (got <= 0) {
      ended_ = true;
      return false;
    }
    output_.append(buffer, static_cast<size_t>(got));
    return true;
  }

  pid_t pid_ = 0;
  int out_ = -1;
  bool ended_ = false;
  std::string output_;
};

}  // namespace tavlo::testing

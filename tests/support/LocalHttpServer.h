// Test helper: a python3 HTTP server on 127.0.0.1 that a test starts and stops.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

extern char** environ;

namespace tavlo::testing {

// Runs a python3 script that serves on 127.0.0.1, port 0, and prints the port it got once it listens.
// The script gets `folder` as its one argument; its stdin is a pipe only this process holds, so a
// script that exits when stdin closes also goes away when the test process dies mid-test.
class LocalHttpServer {
 public:
  LocalHttpServer() = default;
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;
  ~LocalHttpServer() { Stop(); }

  // Writes `script` to `folder`/server.py and starts it; false with `error` set when it does not come up.
  bool Start(const std::filesystem::path& folder, const std::string& script, std::string& error) {
    Stop();
    std::ofstream(folder / "server.py") << script;
    int out[2];
    int in[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(in, O_CLOEXEC) != 0) {
      error = "no pipes for the test server";
      return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    const std::string path = (folder / "server.py").string();
    const std::string served = folder.string();
    char* argv[] = {const_cast<char*>("python3"), const_cast<char*>(path.c_str()),
                    const_cast<char*>(served.c_str()), nullptr};
    const int spawned = posix_spawnp(&pid_, "python3", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(in[0]);
    stdin_ = in[1];
    if (spawned != 0) {
      pid_ = 0;
      close(out[0]);
      error = "python3 is needed for these tests (scripts/setup installs it)";
      return false;
    }
    // The port is printed after the socket listens, so a printed port means the server is ready.
    std::string line;
    pollfd readable{out[0], POLLIN, 0};
    while (line.find('\n') == std::string::npos && poll(&readable, 1, 10000) > 0) {
      char buffer[64];
      const ssize_t got = read(out[0], buffer, sizeof buffer);
      if (got <= 0) break;
      line.append(buffer, static_cast<size_t>(got));
    }
    close(out[0]);
    port_ = std::atoi(line.c_str());
    if (port_ <= 0) {
      error = "the test server did not report its port";
      return false;
    }
    return true;
  }

  void Stop() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = 0;
    }
    if (stdin_ >= 0) close(stdin_);
    stdin_ = -1;
    port_ = 0;
  }

  int port() const { return port_; }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  pid_t pid_ = 0;
  int stdin_ = -1;
  int port_ = 0;
};

}  // namespace tavlo::testing

// Test helper: a game forked from the test process that plays, reports, and is then ended as the test says.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/store/PlayerPrefs.h"

namespace tavlo::testing {

// A length-prefixed text through a pipe, whole or not at all.
inline bool WriteReport(int fd, const std::string& text) {
  const uint32_t n = static_cast<uint32_t>(text.size());
  if (write(fd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) return false;
  return write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

// Waits at most 20 s for each part of the report.
inline bool ReadReport(int fd, std::string* text) {
  auto readExactly = [fd](char* out, size_t size) {
    size_t got = 0;
    while (got < size) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 20000) <= 0) return false;
      const ssize_t r = read(fd, out + got, size - got);
      if (r <= 0) return false;
      got += static_cast<size_t>(r);
    }
    return true;
  };
  uint32_t n = 0;
  if (!readExactly(reinterpret_cast<char*>(&n), sizeof n)) return false;
  text->resize(n);
  return readExactly(text->data(), n);
}

// What one game in the child does: plays on the store at `path`, writes its report to `reportFd`
// (WriteReport), and then either waits for the end the test sends or ends itself.
using ForkedPlay = std::function<void(const std::string& path, int reportFd)>;

// Forks a game that plays on the store at `path`, waits for its report and then sends it `signal`:
// SIGKILL must kill it (it never gets to finish anything else); SIGTERM, or 0 for a game that ends by
// itself after its report, must let it end with exit code 0. Fails when the game never reported or
// ended another way; a child that is still running after 60 s is killed.
inline ::testing::AssertionResult PlayedAndEnded(const std::string& path, const ForkedPlay& play,
                                                 std::string* report, int signal) {
  PlayerPrefs::Close();  // no store connection may cross the fork
  int fds[2];
  if (pipe(fds) != 0) return ::testing::AssertionFailure() << "no pipe";
  const pid_t child = fork();
  if (child < 0) return ::testing::AssertionFailure() << "no fork";
  if (child == 0) {
    close(fds[0]);
    play(path, fds[1]);
    _exit(6);
  }
  close(fds[1]);
  const bool reported = ReadReport(fds[0], report);
  if (!reported || signal == SIGKILL) {
    kill(child, SIGKILL);
  } else if (signal != 0) {
    kill(child, signal);
  }
  // The pipe ends with the child's process: wait for that end (bounded), then collect the child.
  bool ended = false;
  for (char byte = 0;;) {
    pollfd ending{fds[0], POLLIN, 0};
    if (poll(&ending, 1, 60000) <= 0) break;
    if (read(fds[0], &byte, 1) <= 0) {
      ended = true;
      break;
    }
  }
  if (!ended) kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  if (!ended) {
    close(fds[0]);
    return ::testing::AssertionFailure() << "the game did not end within 60 s of its report";
  }
  close(fds[0]);
  if (!reported) return ::testing::AssertionFailure() << "the game never reported, status " << status;
  if (signal == SIGKILL) {
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL)
      return ::testing::AssertionFailure() << "the game ended on its own, status " << status;
  } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return ::testing::AssertionFailure() << "the game did not end cleanly, status " << status;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace tavlo::testing

// The flag behind SystemQuit and the signal handlers that set it.
#include "platform/schedule/SystemQuit.h"

#include <signal.h>

#include <csignal>

namespace tavlo {
namespace {

volatile std::sig_atomic_t requested = 0;

extern "C" void OnQuitSignal(int signal) {
  if (requested) {
    // Asked twice: the game did not end in time, so the system's default (ending the process) applies.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    return;
  }
  requested = 1;
}

}  // namespace

void SystemQuit::InstallSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  sigset_t quitSignals;
  sigemptyset(&quitSignals);
  sigaddset(&quitSignals, SIGTERM);
  sigaddset(&quitSignals, SIGINT);
  pthread_sigmask(SIG_UNBLOCK, &quitSignals, nullptr);
}

bool SystemQuit::Requested() { return requested != 0; }
void SystemQuit::Request() { requested = 1; }
void SystemQuit::Reset() { requested = 0; }

}  // namespace tavlo

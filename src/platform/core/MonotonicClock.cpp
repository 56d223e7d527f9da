// The monotonic clock: the system's steady clock, or a frozen reading that tests move.
#include "platform/core/MonotonicClock.h"

#include <atomic>
#include <chrono>

namespace tavlo {
namespace {

std::atomic<bool> frozen{false};
std::atomic<double> frozenAt{0};

double SystemSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

double MonotonicClock::Seconds() { return frozen.load() ? frozenAt.load() : SystemSeconds(); }

void MonotonicClock::Freeze(double seconds) {
  frozenAt.store(seconds);
  frozen.store(true);
}

void MonotonicClock::Advance(double seconds) {
  if (!frozen.load()) Freeze(SystemSeconds());
  if (seconds > 0) frozenAt.store(frozenAt.load() + seconds);
}

void MonotonicClock::UseSystemClock() { frozen.store(false); }

bool MonotonicClock::IsFrozen() { return frozen.load(); }

}  // namespace tavlo

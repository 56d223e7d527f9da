// Real seconds from a monotonic clock, for the few limits that are about real waiting.
#pragma once

namespace tavlo {

// Frame time is passed in and may run ahead of real time (the headless engine steps as fast as it
// can), so a limit on how long something outside the game may take, such as a server's answer, also
// needs real time. Tests freeze and move this clock instead of sleeping.
class MonotonicClock {
 public:
  // Seconds since an arbitrary fixed point; never goes back.
  static double Seconds();
  // Stops the clock at `seconds`; Advance then moves it.
  static void Freeze(double seconds = 0);
  // Moves a frozen clock forward; freezes a running one at its current reading first.
  static void Advance(double seconds);
  static void UseSystemClock();
  static bool IsFrozen();
};

}  // namespace tavlo

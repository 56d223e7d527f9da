// Frame time as game code reads it: scaled and unscaled time, the time scale and the frame count.
#pragma once

namespace tavlo {

// The frame loop is the only writer (it passes time in; nothing here reads the wall clock).
// Game code reads the fields and may set `timeScale`.
struct Time {
  static inline float time = 0;               // scaled seconds since the engine started
  static inline float deltaTime = 0;          // scaled seconds of this frame
  static inline float unscaledTime = 0;       // real seconds since the engine started
  static inline float unscaledDeltaTime = 0;  // real seconds of this frame
  static inline float timeScale = 1;          // 0 pauses scaled time
  static inline int frameCount = 0;           // frames begun since the engine started
  // Double-precision twins; timers compare against these so long sessions keep their accuracy.
  static inline double timeAsDouble = 0;
  static inline double unscaledTimeAsDouble = 0;

  // Frame time is a sum of steps and delays arrive as floats; a due time within this margin counts
  // as reached, so a 0.3 s wait is over after three 0.1 s frames.
  static constexpr double kDueMargin = 1e-5;
  static bool Reached(double due) { return timeAsDouble + kDueMargin >= due; }
  static bool ReachedUnscaled(double due) { return unscaledTimeAsDouble + kDueMargin >= due; }

  static void Reset() {
    time = deltaTime = unscaledTime = unscaledDeltaTime = 0;
    timeScale = 1;
    frameCount = 0;
    timeAsDouble = unscaledTimeAsDouble = 0;
  }
  // Called by the frame loop at the start of every frame with the real seconds that passed.
  static void Advance(double realSeconds) {
    if (realSeconds < 0) realSeconds = 0;
    double scale = timeScale < 0 ? 0 : timeScale;
    unscaledTimeAsDouble += realSeconds;
    timeAsDouble += realSeconds * scale;
    unscaledDeltaTime = static_cast<float>(realSeconds);
    deltaTime = static_cast<float>(realSeconds * scale);
    unscaledTime = static_cast<float>(unscaledTimeAsDouble);
    time = static_cast<float>(timeAsDouble);
    ++frameCount;
  }
};

}  // namespace tavlo

// Test helper: a behaviour that, in a chosen frame, raises a signal as the system would or asks to quit as
// the game does.
#pragma once

#include <csignal>

#include "platform/core/Component.h"
#include "platform/schedule/Engine.h"

namespace tavlo::testing {

class QuitAtFrame : public Behaviour {
 public:
  int frame = 10;
  int signal = SIGTERM;  // 0: the game asks to quit
  int frames = 0;        // the frames it has seen
  void Update() override {
    if (++frames != frame) return;
    if (signal)
      std::raise(signal);
    else
      Engine::Current()->RequestQuit();
  }
};

}  // namespace tavlo::testing

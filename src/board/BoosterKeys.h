// Development keys for the boosters while the play screen's buttons are not wired: H hint, W whole word,
// S shuffle.
#pragma once

#include "platform/core/Component.h"

namespace tavlo {

class TavloLetterLayout;

class BoosterKeys : public Behaviour {
 public:
  TavloLetterLayout* board = nullptr;
  void Update() override;
};

}  // namespace tavlo

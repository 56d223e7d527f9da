// Shared test fixture for tween tests: a running engine, one object, and fixed-step frame helpers.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/schedule/Engine.h"
#include "platform/tween/Tween.h"

namespace tavlo::testing {

class TweenFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    obj = SceneObject::Create("Tweened");
    rt = obj->rectTransform();
  }
  void TearDown() override { DOTween::defaultEaseType = Ease::OutQuad; }

  // Steps whole frames of `dt` until `seconds` have passed (dyadic steps keep sums exact).
  void Run(double seconds, double dt = 1.0 / 64) {
    int frames = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < frames; ++i) engine.Step(dt);
  }

  Engine engine;
  SceneObject* obj = nullptr;
  RectTransform* rt = nullptr;
};

}  // namespace tavlo::testing

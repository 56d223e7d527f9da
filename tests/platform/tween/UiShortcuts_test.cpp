// Checks the fade, colour and fill shortcuts on Image, Text and CanvasGroup.
#include "platform/tween/UiShortcuts.h"

#include <gtest/gtest.h>

#include "TweenFixture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace tavlo {
namespace {

using UiShortcutsTest = testing::TweenFixture;

// Starts one-second linear tweens on components of one object and reads the tweened fields halfway
// and at the end, then checks that a fade goes inactive when its image is destroyed partway.
TEST_F(UiShortcutsTest, FadeColourAndFillReachTheirEnds) {
  auto* image = obj->AddComponent<Image>();
  auto* text = obj->AddComponent<Text>();
  auto* group = obj->AddComponent<CanvasGroup>();
  image->color = Color(1, 0, 0, 1);
  image->fillAmount = 0;
  DOFade(image, 0.f, 1.f)->SetEase(Ease::Linear);
  DOColor(text, Color(0, 0, 1, 0.5f), 1.f)->SetEase(Ease::Linear);
  DOFade(group, 0.25f, 1.f)->SetEase(Ease::Linear);
  DOFillAmount(image, 1.f, 1.f)->SetEase(Ease::Linear);
  Run(0.5);
  EXPECT_EQ(image->color, Color(1, 0, 0, 0.5f)) << "a fade only touches alpha";
  // The text was never given a colour, so this also pins its white start: halfway from (1, 1, 1,
  // 1) to (0, 0, 1, 0.5).
  EXPECT_EQ(text->color, Color(0.5f, 0.5f, 1, 0.75f));
  EXPECT_FLOAT_EQ(group->alpha, 0.625f);
  EXPECT_FLOAT_EQ(image->fillAmount, 0.5f);
  Run(0.5);
  EXPECT_FLOAT_EQ(image->color.a, 0.f);
  EXPECT_EQ(text->color, Color(0, 0, 1, 0.5f));
  EXPECT_FLOAT_EQ(group->alpha, 0.25f);
  EXPECT_FLOAT_EQ(image->fillAmount, 1.f);
}

TEST_F(UiShortcutsTest, FadeDiesWithItsComponent) {
  auto* image = obj->AddComponent<Image>();
  TweenPtr fade = DOFade(image, 0.f, 1.f);
  Run(0.25);
  Destroy(image);
  // Just 0.75 s of the 1 s fade has passed by the check, so it can't be inactive through
  // finishing.
  Run(0.5);
  EXPECT_FALSE(fade->IsActive());
}

}  // namespace
}  // namespace tavlo

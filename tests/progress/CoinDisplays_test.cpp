// The price badges, the coin counter's pulse and the brilliance count-up, on a live progress store.
#include "progress/CoinDisplays.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/RectTransform.h"
#include "platform/ui/Graphic.h"
#include "progress/FanEffectCtrl.h"
#include "progress/GameConfig.h"
#include "progress/PlayerCoinManager.h"
#include "progress/ProgressFixtures.h"

namespace tavlo {
namespace {

// Runs the coin and price widgets and the fan effect through engine frames, then reads back the
// text, scale and child objects they produce. The Displays fixture publishes this document as the
// processed configuration, starts the scene and adds a coin manager. Its tests build their own
// widgets, change the store through data or coins, and step the engine before reading, because the
// labels catch up on a frame and not inside the store call. The fan effect test needs none of this
// and uses an engine of its own.
constexpr const char* kDocument =
    R"({"init_coins": 200, "hint_coins": 25, "wholeword_coins": 75, "shuffle_coins": 10,
        "brilliance_number": [5, 10, 20], "Update": {}})";

class Displays : public testing::ProgressScene {
 protected:
  void SetUp() override {
    ProgressScene::SetUp();
    GameConfig::config = GameConfig::Accept(kDocument);
    GameConfig::InstallConfigSource();
    // Price labels stay unwritten until this flag is up, so it is raised before a test builds its
    // widgets.
    GameConfig::processed = true;
    StartScene();
    coins = SceneObject::Create("PlayerCoinManager")->AddComponent<PlayerCoinManager>();
  }
  void TearDown() override { ProgressScene::TearDown(); }

  // Builds the button by hand. The references are filled in after AddComponent, so a caller must
  // not step the engine until this returns.
  HintPriceObject* MakeHint() {
    SceneObject* root = SceneObject::Create("HintButton");
    HintPriceObject* hint = root->AddComponent<HintPriceObject>();
    hint->FreeGo = SceneObject::Create("Free", root);
    hint->PriceGo = SceneObject::Create("Price", root);
    hint->coundDownObject = SceneObject::Create("CountDown", root);
    hint->freeText = hint->FreeGo->AddComponent<Text>();
    hint->priceText = hint->PriceGo->AddComponent<Text>();
    hint->coundDownText = hint->coundDownObject->AddComponent<Text>();
    return hint;
  }
  // What the hint button shows: its free badge text, or its price.
  static std::string Badge(const HintPriceObject* hint) {
    // Exactly one of the two badges may be active. If both or neither are, the marker text below
    // matches no expected badge and the comparison fails.
    if (hint->FreeGo->activeSelf() && !hint->PriceGo->activeSelf()) return hint->freeText->text;
    if (hint->PriceGo->activeSelf() && !hint->FreeGo->activeSelf()) return hint->priceText->text;
    return "<both or neither>";
  }

  PlayerCoinManager* coins = nullptr;
};

TEST_F(Displays, HintBadgeCountsFreeUsesThenShowsPrice) {
  GameData::SetFreeHintCount(2);
  data->SetCoinBalance(100);
  HintPriceObject* hint = MakeHint();
  engine.Step(0.02);
  EXPECT_EQ(Badge(hint), "X2");
  coins->PlayerUseAHint();
  engine.Step(0.02);
  EXPECT_EQ(Badge(hint), "X1");
  coins->PlayerUseAHint();
  engine.Step(0.02);
  // Both free uses are gone, so the badge switches to the price, hint_coins = 25.
  EXPECT_EQ(Badge(hint), "25");
  EXPECT_FALSE(hint->coundDownObject->activeSelf());
  EXPECT_EQ(hint->coundDownText->text, "--:--");
}

TEST_F(Displays, HalfPriceWithFreeHintsKeepsFreeBadge) {
  GameData::SetFreeHintCount(1);
  HintPriceObject* hint = MakeHint();
  engine.Step(0.02);
  data->StartHalfPriceCountdown(600);
  engine.Step(0.2);
  // The half price is already running, but a remaining free use takes precedence and keeps the
  // countdown hidden.
  EXPECT_EQ(Badge(hint), "X1");
  EXPECT_FALSE(hint->coundDownObject->activeSelf());
  coins->PlayerUseAHint();  // the last free use: now the half price shows, unrounded
  engine.Step(0.02);
  // 25 coins times the 0.5 multiplier is 12.5.
  EXPECT_EQ(Badge(hint), "12.5");
  EXPECT_TRUE(hint->coundDownObject->activeSelf());
}

TEST_F(Displays, PriceWaitsForConfiguration) {
  // Lowers the flag that SetUp raised, before the widget exists.
  GameConfig::processed = false;
  SceneObject* root = SceneObject::Create("ShuffleButton");
  ShufflePriceObject* shuffle = root->AddComponent<ShufflePriceObject>();
  shuffle->PriceGo = SceneObject::Create("Price", root);
  shuffle->priceText = shuffle->PriceGo->AddComponent<Text>();
  engine.Step(0.02);
  engine.Step(0.02);
  EXPECT_EQ(shuffle->priceText->text, "");
  GameConfig::processed = true;
  // One frame after the flag rises is enough, so the widget has to keep checking it and not look
  // just once at start.
  engine.Step(0.02);
  EXPECT_EQ(shuffle->priceText->text, "10");
}

TEST_F(Displays, CoinCounterPulsesOnGainOnly) {
  SceneObject* frame = SceneObject::Create("CoinFrame");
  // The label sits two levels below the frame, and the pulse is read from the frame's scale, not
  // the label's.
  SceneObject* label = SceneObject::Create("Label", SceneObject::Create("Inner", frame));
  label->AddComponent<Text>();
  PlayerCoinText* counter = label->AddComponent<PlayerCoinText>();
  engine.Step(0.02);
  engine.Step(0.02);
  EXPECT_EQ(counter->coinText->text, "200");
  // 200 - 12.5 = 187.5. The label keeps the fraction, and spending leaves the scale at 1.
  data->SpendCoin(12.5f);
  engine.Step(0.1);
  EXPECT_EQ(counter->coinText->text, "187.5");
  EXPECT_FLOAT_EQ(frame->rectTransform()->localScale.x, 1);
  data->GetCoin(10);
  engine.Step(0.15);
  EXPECT_GT(frame->rectTransform()->localScale.x, 1.05f);
  // 40 frames of 0.02 s are 0.8 s, enough for the pulse to end and the scale to settle back at 1.
  for (int i = 0; i < 40; ++i) engine.Step(0.02);
  EXPECT_FLOAT_EQ(frame->rectTransform()->localScale.x, 1);
  EXPECT_FLOAT_EQ(counter->lastCoinValue, 197.5f);
}

TEST_F(Displays, BrillianceCountsUpOverElevenFrames) {
  data->SetBrilliancePoint(100);
  BrilliancePointText* points = SceneObject::Create("Points")->AddComponent<BrilliancePointText>();
  points->pointText = points->gameObject->AddComponent<Text>();
  engine.Step(0.02);
  engine.Step(0.02);
  // The old total must be on screen before the gain, or the count-up would have no known starting
  // point.
  ASSERT_EQ(points->pointText->text, "100");
  data->UpdateBrilliancePoint(27);
  std::vector<std::string> shown;
  for (int frame = 0; frame < 12; ++frame) {
    engine.Step(0.02);
    shown.push_back(points->pointText->text);
  }
  // The gain of 27 shows as ten whole steps of 2, from 102 to 120. The eleventh frame adds the
  // remaining 7 to land on the exact total, and the twelfth shows that it stays there.
  EXPECT_EQ(shown, (std::vector<std::string>{"102", "104", "106", "108", "110", "112", "114", "116", "118",
                                             "120", "127", "127"}));
}

}  // namespace
}  // namespace tavlo

namespace tavlo {
namespace {

TEST(FanEffect, StripsBlowAcrossAndAreDestroyed) {
  Engine engine;
  SceneObject* effect = SceneObject::Create("Wind");
  FanEffectCtrl* wind = effect->AddComponent<FanEffectCtrl>();
  SceneObject* strip = SceneObject::Create("Strip");
  strip->rectTransform()->sizeDelta = {120, 50};
  strip->SetActive(false);
  wind->WindPrefab = strip;
  wind->Play();
  // No frame has run yet, so Play itself must create all ten strips.
  ASSERT_EQ(effect->childCount(), 10);
  for (int i = 0; i < 10; ++i) {
    RectTransform* rt = effect->GetChild(i)->rectTransform();
    EXPECT_FLOAT_EQ(rt->sizeDelta.x, 120);
    // The width comes from the template, while its height of 50 is replaced by one that varies per
    // strip, so only the range is checked.
    EXPECT_GE(rt->sizeDelta.y, 200);
    EXPECT_LE(rt->sizeDelta.y, 299);
    EXPECT_GE(rt->anchoredPosition.y, -400);
    EXPECT_LE(rt->anchoredPosition.y, 399);
    EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 0);
  }
  // 200 frames of 0.02 s make 4 s.
  for (int i = 0; i < 200; ++i) engine.Step(0.02);  // past the longest delay plus the move
  EXPECT_EQ(effect->childCount(), 0);
}

}  // namespace
}  // namespace tavlo

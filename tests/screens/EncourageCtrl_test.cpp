// Tests of the praise ribbon: when quick finds raise it, what it shows, its languages, its fireworks,
// its layout entry and the board's finds reaching it.
#include "screens/EncourageCtrl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "GameComposition.h"
#include "GameGlobals.h"
#include "board/PlayFixtures.h"
#include "content/LanguageService.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/resources/Resources.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ParticleSystem.h"
#include "screens/UIViewController.h"
#include "support/TestSeed.h"
#include "uikit/EngineLayoutComponents.h"
#include "uikit/LayoutComponents.h"
#include "uikit/LayoutLoader.h"

namespace tavlo::testing {
namespace {

// PraiseTree gives the ribbon this width. The slide starts at x -28 and ends at x equal to the
// width itself, so the slide checks compute both their halfway point and their end from it.
constexpr float kRibbonWidth = 400;

// A ribbon, its text and a few particle systems, all hidden and still, as a layout leaves them, and
// the praise over them, created once the tree is whole (as a layout builds it).
struct PraiseTree {
  // These raw pointers lead into the scene, which keeps the objects. They hold until the fixture's
  // TearDown clears the world.
  EncourageCtrl* ctrl = nullptr;
  RectTransform* ribbon = nullptr;
  Text* text = nullptr;
  std::vector<ParticleSystem*> fireworks;

  // Builds a fresh scene subtree on each call. A praise made by an earlier PraiseTree is left
  // alone, so two trees in one run share nothing but the statics of EncourageCtrl.
  explicit PraiseTree(int fireworkCount = 0) {
    // While this object lives the tree counts as under construction. The praise is therefore
    // created after the constructor has filled in its Ribbon, EncourageText and Firework, although
    // AddComponent comes before those assignments.
    SceneBuild build;
    SceneObject* root = SceneObject::Create("PlayScreen");
    SceneObject* ribbonObject = SceneObject::Create("Ribbon", root);
    ribbon = ribbonObject->rectTransform();
    ribbon->sizeDelta = {kRibbonWidth, 90};
    // The ribbon and the text start inactive, so finding them active later shows that the praise
    // raised them.
    ribbonObject->SetActive(false);
    SceneObject* textObject = SceneObject::Create("Praise", root);
    text = textObject->AddComponent<Text>();
    textObject->SetActive(false);
    ctrl = root->AddComponent<EncourageCtrl>();
    ctrl->Ribbon = ribbon;
    ctrl->EncourageText = text;
    for (int i = 0; i < fireworkCount; ++i) {
      auto* firework =
          SceneObject::Create("Firework" + std::to_string(i), root)->AddComponent<ParticleSystem>();
      // With playOnAwake off, a playing system was started by the praise. Without looping, the 5 s
      // duration still keeps the first one playing at 1.05 s, when the fireworks test expects all
      // three at once.
      firework->playOnAwake = false;
      firework->loop = false;
      firework->duration = 5;
      // Both lists get the systems in the same order, so fireworks[i] is the one the praise starts
      // i-th.
      ctrl->Firework.emplace_back(firework);
      fireworks.push_back(firework);
    }
  }
  bool RibbonUp() const { return ribbon->gameObject->activeSelf(); }
};

bool Contains(const PraiseList& list, const std::string& text) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

class Praise : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::UseInMemory();
    ResetGameGlobals();
  }
  // Runs while the engine member h is still alive, since the fixture's members are destroyed after
  // TearDown. The scene goes first, then the registered layout components and the globals.
  void TearDown() override {
    World::Get().Clear();
    LayoutComponents::Reset();
    ResetGameGlobals();
  }

  // Runs the engine until its scaled time reaches `seconds`.
  void RunTo(double seconds) {
    // The small tolerance lets a frame count as having reached the target when the summed frame
    // times fall a rounding error short of it. Without it the run could go one frame further and
    // shift the find times.
    h.RunUntil([seconds] { return Time::timeAsDouble + 1e-6 >= seconds; }, seconds + 1);
  }
  // Finds an answer word at engine time `seconds`; true when that find raised the ribbon.
  bool FindAt(const PraiseTree& p, double seconds) {
    RunTo(seconds);
    // The state before the find has to be remembered: with a ribbon still up from an earlier
    // praise, isPlaying is true afterwards as well, and that must not count as a new praise.
    const bool before = p.ctrl->isPlaying;
    p.ctrl->CrossWordCount();
    return !before && p.ctrl->isPlaying && p.RibbonUp();
  }

  HeadlessEngine h;
};

// The window is measured from the oldest of three finds to the newest. With finds at 10, 14, 17
// and 19, the third comes 7 s after the first and raises nothing, while the fourth comes 5 s after
// the second and raises the ribbon. With one find a second from 10 to 15, the praise at 12 uses up
// its three finds, so the next needs 13, 14 and 15.
TEST_F(Praise, ThreeFindsWithinSixSecondsRaiseTheRibbonAndTheCountStartsAfresh) {
  struct Case {
    const char* what;
    std::vector<double> finds;   // engine times of the answer words found, from the case's start
    std::vector<int> praisedAt;  // the finds that raise the ribbon
  };
  const Case cases[] = {
      {"the third 5.9 s after the first", {10, 12, 15.9}, {2}},
      {"the third 7 s after the first", {10, 12, 17}, {}},
      {"none within the window", {10, 14, 17}, {}},
      {"a fourth within six seconds of the second", {10, 14, 17, 19}, {3}},
      {"counted afresh after a praise", {10, 11, 12, 13, 14, 15}, {2, 5}},
      {"a slow pair before a quick trio", {10, 30, 31, 32}, {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The engine clock runs on from case to case, so the listed times are offsets from this start.
    // The new PraiseTree brings a praise with no remembered finds.
    const double start = Time::timeAsDouble;
    PraiseTree p;
    std::vector<int> praised;
    for (size_t i = 0; i < c.finds.size(); ++i)
      if (FindAt(p, start + c.finds[i])) praised.push_back(static_cast<int>(i));
    EXPECT_EQ(praised, c.praisedAt);
    RunTo(Time::timeAsDouble + 3);  // the last ribbon goes away before the next case
  }
}

// The ribbon raised at 11 s stays up for 2 s, until 13 s. A quick trio completed at 12.5 s is
// therefore held back, but its finds are still remembered for the next one.
TEST_F(Praise, APraiseOnScreenBlocksTheNextAndTheTimesMoveOn) {
  PraiseTree p;
  EXPECT_FALSE(FindAt(p, 10));
  EXPECT_FALSE(FindAt(p, 10.5));
  ASSERT_TRUE(FindAt(p, 11));
  EXPECT_FALSE(FindAt(p, 11.5));
  EXPECT_FALSE(FindAt(p, 12));
  EXPECT_FALSE(FindAt(p, 12.5)) << "three quick finds, but the ribbon raised at 11 s is still up";
  // lastTime_0 holds the older and lastTime_1 the newer of the last two finds. The blocked find at
  // 12.5 s pushed out the one at 11.5 s, which is why 13.5 s is then measured against 12 s.
  EXPECT_NEAR(p.ctrl->lastTime_0, 12, 1e-3);
  EXPECT_NEAR(p.ctrl->lastTime_1, 12.5, 1e-3);
  RunTo(13.2);
  ASSERT_FALSE(p.ctrl->isPlaying);
  EXPECT_TRUE(FindAt(p, 13.5)) << "12 s, 12.5 s and 13.5 s, with the ribbon gone";
}

// A shown banner lifts the ribbon and the text by 30 units each: -215 becomes -185 and -207
// becomes -177. The horizontal positions stay the same.
TEST_F(Praise, TheRibbonSlidesItsWidthTheTextFadesAndBothGoAway) {
  struct Case {
    bool banner;
    Vector2 ribbonAt, textAt;
  };
  for (const Case c : {Case{false, {-28, -215}, {0, -207}}, Case{true, {-28, -185}, {0, -177}}}) {
    SCOPED_TRACE(c.banner ? "with a banner" : "without a banner");
    // The flag is captured by value because the hook stays set after this pass's c has gone.
    UIViewController::isBannerShown = [banner = c.banner] { return banner; };
    PraiseTree p;
    // Starts transparent red, so that both the hue and the opacity must be set by Play for the
    // white check to pass.
    p.text->color = Color{1, 0, 0, 0};
    p.ctrl->Play();
    EXPECT_TRUE(p.ctrl->isPlaying);
    EXPECT_TRUE(p.RibbonUp());
    EXPECT_TRUE(p.text->gameObject->activeSelf());
    // No engine time has passed since Play, so the start positions have to be set by the call
    // itself and not by the first frame of the slide.
    EXPECT_EQ(p.ribbon->anchoredPosition, c.ribbonAt);
    EXPECT_EQ(p.text->rectTransform()->anchoredPosition, c.textAt);
    EXPECT_EQ(p.ctrl->RabbonAnchor, c.ribbonAt);
    EXPECT_EQ(p.ctrl->TextAnchor, c.textAt);
    EXPECT_EQ(p.text->color, Color::white()) << "shown white and opaque, whatever it was";

    h.RunFor(1);
    // Without a banner the slide covers -28 to 400 in 2 s, which puts it at 186 after 1 s. It
    // moves 214 units a second, so the tolerance of 8 allows for roughly 0.04 s of frame timing.
    EXPECT_NEAR(p.ribbon->anchoredPosition.x, (c.ribbonAt.x + kRibbonWidth) / 2, 8)
        << "linear: halfway at 1 s";
    EXPECT_EQ(p.ribbon->anchoredPosition.y, c.ribbonAt.y);
    // An in-expo curve has covered about 2^-5, or 3%, of its way at half time, which leaves an
    // alpha near 0.97. A linear fade would be at 0.5.
    EXPECT_GT(p.text->color.a, 0.9f) << "in-expo: the text stays nearly opaque through the first half";
    EXPECT_TRUE(p.ctrl->isPlaying);

    // Brings the total to 2.05 s, just past the end of the slide.
    h.RunFor(1.05);
    EXPECT_FALSE(p.ctrl->isPlaying);
    EXPECT_FALSE(p.RibbonUp());
    EXPECT_FALSE(p.text->gameObject->activeSelf());
    // The slide ends at the width as an absolute position, 400, not at the start plus the width,
    // which would be 372.
    EXPECT_FLOAT_EQ(p.ribbon->anchoredPosition.x, kRibbonWidth);
    EXPECT_FLOAT_EQ(p.text->color.a, 0);
  }
}

// The flag isPlaying falls when the ribbon's slide ends. With no ribbon there is no slide to end
// it, so Play must leave the flag down or later finds would stay blocked.
TEST_F(Praise, WithoutARibbonThePraiseDoesNotBlockLaterOnes) {
  PraiseTree p;
  p.ctrl->Ribbon = ElementRef<RectTransform>();
  LogCapture log;
  p.ctrl->Play();
  EXPECT_TRUE(log.Contains("no ribbon", LogLevel::Warning));
  EXPECT_FALSE(p.ctrl->isPlaying);
  EXPECT_TRUE(p.text->gameObject->activeSelf()) << "the text still shows";
}

TEST_F(Praise, TheTextIsDrawnFromTheCurrentLanguagesList) {
  // Puts the seed into the output of a failure, so that a run of random draws can be told from
  // another.
  SCOPED_TRACE("seed " + std::to_string(TestSeed()));
  for (LanguageType language : {LanguageType::EN, LanguageType::FR, LanguageType::SE, LanguageType::FI,
                                LanguageType::JP, LanguageType::RU}) {
    SCOPED_TRACE(LanguageService::GetLanguageName(language));
    LanguageService::SetCurrentLanguage(language);
    PraiseTree p;
    // The language's enum value is the index into ConArrs, so the lists must stand in the order of
    // the enum.
    const PraiseList& list = EncourageCtrl::ConArrs[static_cast<size_t>(language)];
    // The list is already there before the first Play, taken for the language that was current
    // when the praise was created.
    EXPECT_EQ(p.ctrl->EncourageStrs, list);
    std::set<std::string> shown;
    // Calls to Play with no engine time between them still draw a new text, though the first
    // ribbon is up. If draws are even, 300 of them miss a given text of six with a chance of
    // (5/6)^300, so a missing one points to the draw and not to bad luck.
    for (int i = 0; i < 300; ++i) {
      p.ctrl->Play();
      ASSERT_TRUE(Contains(list, p.text->text)) << p.text->text;
      shown.insert(p.text->text);
    }
    EXPECT_EQ(shown.size(), list.size()) << "every text of the list comes up";
  }
}

// The same praise object follows each change, with no rebuild between them. The first check relies
// on SetUp, which leaves English as the current language.
TEST_F(Praise, ALanguageChangeSwitchesTheList) {
  PraiseTree p;
  EXPECT_EQ(p.ctrl->EncourageStrs, EncourageCtrl::ConArr0);
  LanguageService::SetCurrentLanguage(LanguageType::DE);
  EXPECT_EQ(p.ctrl->EncourageStrs, EncourageCtrl::ConArr1);
  p.ctrl->Play();
  EXPECT_TRUE(Contains(EncourageCtrl::ConArr1, p.text->text)) << p.text->text;
  LanguageService::SetCurrentLanguage(LanguageType::TH);
  EXPECT_EQ(p.ctrl->EncourageStrs, EncourageCtrl::ConArr16);
}

TEST_F(Praise, EveryLanguageHasItsList) {
  for (int i = 0; i < LanguageService::kLanguageCount; ++i) {
    const auto language = static_cast<LanguageType>(i);
    SCOPED_TRACE(LanguageService::GetLanguageName(language));
    const PraiseList& list = EncourageCtrl::PraiseFor(language);
    EXPECT_EQ(list.size(), language == LanguageType::FR ? 7u : 6u);
    EXPECT_EQ(std::set<std::string>(list.begin(), list.end()).size(), list.size()) << "no text twice";
    // The size is tested before back(), which must not be called on an empty string. It also
    // rejects a text that is nothing but the exclamation mark.
    for (const std::string& praise : list) EXPECT_TRUE(praise.size() > 1 && praise.back() == '!') << praise;
  }
  // A value with no list of its own falls back to the first list. Comparing addresses shows that
  // it is that very list and not an equal copy.
  EXPECT_EQ(&EncourageCtrl::PraiseFor(static_cast<LanguageType>(40)), &EncourageCtrl::ConArr0);
}

// The starts fall at 0, 0.5 and 1 s after Play. The checks at 0.4, 0.55 and 1.05 s lie on either
// side of them.
TEST_F(Praise, TheFireworksGoOffHalfASecondApart) {
  PraiseTree p(3);
  auto playing = [&p] {
    std::vector<bool> out;
    for (ParticleSystem* f : p.fireworks) out.push_back(f->isPlaying());
    return out;
  };
  EXPECT_EQ(playing(), (std::vector<bool>{false, false, false}));
  p.ctrl->Play();
  EXPECT_EQ(playing(), (std::vector<bool>{true, false, false}));
  h.RunFor(0.4);
  EXPECT_EQ(playing(), (std::vector<bool>{true, false, false}));
  h.RunFor(0.15);
  EXPECT_EQ(playing(), (std::vector<bool>{true, true, false}));
  h.RunFor(0.5);
  EXPECT_EQ(playing(), (std::vector<bool>{true, true, true}));
}

TEST_F(Praise, ALayoutPlacesTheRibbonTheTextAndTheFireworks) {
  // Both registrations come before the build, so that the loader knows Text and ParticleSystem as
  // well as EncourageCtrl.
  RegisterEngineLayoutComponents();
  RegisterEncourageLayoutComponents();
  LogCapture log;
  // The paths are resolved from the layout's root, not from the object that carries the praise:
  // "Ribbon/Band" is found though Praise sits under Top. They also name objects that come later in
  // the text, so they can be resolved once the tree is built. The 7 in the Firework list is no
  // path; it costs one warning and is left out, while the two entries before it are kept.
  SceneObject* root = LayoutLoader::Build("UI/PraiseTest", R"({
    "name": "Play",
    "children": [
      {"name": "Top", "children": [
        {"name": "Praise", "components": [{"type": "EncourageCtrl", "Ribbon": "Ribbon/Band",
          "EncourageText": "Ribbon/Words", "Firework": ["Sparks/Left", "Sparks/Right", 7]}]}]},
      {"name": "Ribbon", "rect": {"sizeDelta": [300, 80]}, "children": [
        {"name": "Band", "active": false, "rect": {"sizeDelta": [500, 80]}},
        {"name": "Words", "active": false, "components": [{"type": "Text"}]}]},
      {"name": "Sparks", "children": [
        {"name": "Left", "components": [{"type": "ParticleSystem", "playOnAwake": false, "loop": false}]},
        {"name": "Right", "components": [{"type": "ParticleSystem", "playOnAwake": false, "loop": false}]}]}
    ]})",
                                          nullptr);
  ASSERT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_TRUE(log.Contains("UI/PraiseTest", LogLevel::Warning));
  EXPECT_TRUE(log.Contains("Firework", LogLevel::Warning)) << "the list entry that is not a path";

  auto* praise = FindLayoutComponent<EncourageCtrl>(root, "Top/Praise");
  ASSERT_NE(praise, nullptr);
  EXPECT_EQ(EncourageCtrl::Instance, praise);
  SceneObject* band = root->FindChild("Ribbon/Band");
  SceneObject* words = root->FindChild("Ribbon/Words");
  auto* left = FindLayoutComponent<ParticleSystem>(root, "Sparks/Left");
  auto* right = FindLayoutComponent<ParticleSystem>(root, "Sparks/Right");
  ASSERT_TRUE(band && words && left && right);
  EXPECT_EQ(praise->TextRt.get(), words->rectTransform()) << "taken when it was created";
  ASSERT_EQ(praise->Firework.size(), 2u);

  praise->Play();
  EXPECT_EQ(praise->Ribbon.get(), band->rectTransform());
  EXPECT_EQ(praise->EncourageText.get(), words->GetComponent<Text>());
  EXPECT_TRUE(band->activeSelf());
  EXPECT_TRUE(words->activeSelf());
  EXPECT_EQ(band->rectTransform()->anchoredPosition, (Vector2{-28, -215}));
  EXPECT_TRUE(left->isPlaying());
  EXPECT_FALSE(right->isPlaying());
  h.RunFor(0.55);
  EXPECT_TRUE(right->isPlaying());
  // Together with the 0.55 s before, this passes the 2 s slide.
  h.RunFor(1.5);
  EXPECT_FLOAT_EQ(band->rectTransform()->anchoredPosition.x, 500) << "the band's own width";
  EXPECT_FALSE(praise->isPlaying);
  Resources::Reset();
}

// The board's finds reach the praise through the composition's hook.
TEST(PraiseOnTheBoard, AnswerWordsFoundOnTheBoardRaiseThePraise) {
  // This test has no fixture, so it resets the globals itself, before and after.
  ResetGameGlobals();
  {
    // The inner scope ends the board, with its engine, before the resets that follow it.
    Play play({"TOP", "OPT", "POT"});
    ComposeGame();
    ASSERT_TRUE(TavloLetterLayout::crossWordCount);
    TavloLetterLayout::crossWordCount();  // no praise in the scene yet: nothing to count
    // The praise joins after the hook was set and called, so the hook must look it up at each find
    // instead of holding on to one from composition.
    PraiseTree p;
    play.SwipeWord(0);
    play.h.RunFor(0.6);
    // The first find fills lastTime_0 and the second lastTime_1. Each was 0 until then, so a
    // positive time shows that the swipe reached the praise.
    EXPECT_GT(p.ctrl->lastTime_0, 0);
    play.SwipeWord(1);
    play.h.RunFor(0.6);
    EXPECT_GT(p.ctrl->lastTime_1, 0);
    EXPECT_FALSE(p.ctrl->isPlaying);
    play.SwipeWord(2);
    // Checked with no engine time after the swipe: the praise comes with the find itself and does
    // not wait for the word's animation.
    EXPECT_TRUE(p.ctrl->isPlaying) << "three answer words within a few seconds";
    EXPECT_TRUE(p.RibbonUp());
  }
  LayoutComponents::Reset();
  Resources::Reset();
  ResetGameGlobals();
}

}  // namespace
}  // namespace tavlo::testing

// Tests of LanguageText: a label follows the current language, upper-cased on request, and falls back
// to its design text.
#include "content/LanguageText.h"

#include <gtest/gtest.h>

#include "content/LanguageFixtures.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/schedule/Engine.h"
#include "platform/ui/Graphic.h"

namespace tavlo {
namespace {

class LanguageTextTest : public ::testing::Test {
 protected:
  // A stored 0 means English, so the tests do not depend on the locale of the machine. The service
  // loads its texts here, before a label exists.
  void SetUp() override {
    PlayerPrefs::UseInMemory();
    PlayerPrefs::SetInt("language", 0);
    LanguageService::ResetToFirstUse();
    LanguageService::Instance();
  }
  void TearDown() override { LanguageService::Reset(); }

  // The binding's fields can be set after AddComponent because the label is first translated in
  // the next engine step. Until then the text stays the design text.
  Text* Label(const std::string& design, const std::string& file, const std::string& key, bool upper) {
    SceneObject* object = SceneObject::Create("Label");
    Text* text = object->AddComponent<Text>();
    text->text = design;
    LanguageText* binding = object->AddComponent<LanguageText>();
    binding->File = file;
    binding->Key = key;
    binding->isToUpper = upper;
    return text;
  }

  Engine engine;
  testing::LanguageContent content;
};

TEST_F(LanguageTextTest, LabelsFollowTheLanguageAndFallBackToTheirDesignText) {
  Text* play = Label("Design", "Game", "Play", true);
  Text* language = Label("Language", "Menu", "Language", false);
  Text* missing = Label("Designed", "Game", "NoSuchKey", true);
  EXPECT_EQ(play->text, "Design");  // set when the label starts
  engine.Step(0.1);
  EXPECT_EQ(play->text, "PLAY");
  // The key is missing, so the design text is used, and it is upper-cased like a translation.
  EXPECT_EQ(missing->text, "DESIGNED");

  // The labels change inside this call through the change event, with no engine step in between.
  LanguageService::SetCurrentLanguage(LanguageType::DE);
  EXPECT_EQ(play->text, "SPIELEN");
  EXPECT_EQ(language->text, "Über");

  // French has no texts: back to the design text, not the German one.
  LanguageService::SetCurrentLanguage(LanguageType::FR);
  EXPECT_EQ(play->text, "DESIGN");
  EXPECT_EQ(language->text, "Language");
}

TEST_F(LanguageTextTest, UpperCaseIsPerCharacterAndDestroyedLabelsStopListening) {
  Text* language = Label("x", "Menu", "Language", true);
  engine.Step(0.1);
  // Read after the step, so the label's own subscription is included.
  const size_t listening = LanguageService::ChangeLanguageEvent.listenerCount();
  LanguageService::SetCurrentLanguage(LanguageType::DE);
  // "Ü" takes two bytes in UTF-8 and must come through whole while the letters after it are
  // raised.
  EXPECT_EQ(language->text, "ÜBER");
  // Takes effect at once, so the count drops by one without another step.
  DestroyImmediate(language->gameObject);
  EXPECT_EQ(LanguageService::ChangeLanguageEvent.listenerCount(), listening - 1);
  LanguageService::SetCurrentLanguage(LanguageType::EN);  // nothing left to touch the destroyed label
}

TEST_F(LanguageTextTest, AnObjectWithoutALabelIsReported) {
  LogCapture log;
  // The binding is added without a Text beside it. The warning comes in the next step.
  SceneObject::Create("NoLabel")->AddComponent<LanguageText>()->Key = "Play";
  engine.Step(0.1);
  EXPECT_TRUE(log.Contains("has no Text label", LogLevel::Warning));
}

}  // namespace
}  // namespace tavlo

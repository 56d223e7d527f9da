// The interface texts of every language as the window draws them: one strip of the same labels per
// language against a golden image, and every text of every language checked for glyphs no font has.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GoldenImage.h"
#include "content/LanguageService.h"
#include "content/LanguageText.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/render/DrawListBuilder.h"
#include "platform/schedule/Engine.h"
#include "platform/sdl/Devices.h"
#include "platform/sdl/Fonts.h"
#include "platform/sdl/FrontEnd.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace tavlo {
namespace {

constexpr int kWidth = 540, kHeight = 960;
// The labels fill the top of the frame; this many rows of each frame go into the strip.
constexpr int kStripRows = 250;

SceneObject* Label(SceneObject* parent, float y, float height, int fontSize, Color color) {
  SceneObject* o = SceneObject::Create("Label", parent);
  RectTransform* rt = o->rectTransform();
  rt->anchorMin = rt->anchorMax = {0.5f, 1};
  rt->anchoredPosition = {0, y};
  rt->sizeDelta = {1000, height};
  Text* t = o->AddComponent<Text>();
  t->fontSize = fontSize;
  t->color = color;
  t->alignment = TextAnchor::MiddleCenter;
  return o;
}

// A label bound to an interface text, designed with its key as the text (shown if a language lacks it).
void Bound(SceneObject* parent, float y, float height, int fontSize, const char* file, const char* key,
           bool upper = false) {
  SceneObject* o = Label(parent, y, height, fontSize, Color::FromBytes(38, 50, 56));
  o->GetComponent<Text>()->text = key;
  LanguageText* bound = o->AddComponent<LanguageText>();
  bound->File = file;
  bound->Key = key;
  bound->isToUpper = upper;
}

// The screen: the language's folder name, a formatted title, a button label, a notice and a tutorial
// line long enough to wrap.
void BuildScreen() {
  SceneObject* root = SceneObject::Create("Texts");
  root->AddComponent<Canvas>();
  root->rectTransform()->Stretch();
  root->AddComponent<Image>()->color = Color::FromBytes(244, 241, 222);
  LanguageService& service = LanguageService::Instance();
  std::string title = service.GetStringByKey("Level", "Level {0}");
  if (size_t at = title.find("{0}"); at != std::string::npos) title.replace(at, 3, "1");
  Label(root, -50, 90, 52, Color::FromBytes(38, 70, 83))->GetComponent<Text>()->text =
      service.FolderName(LanguageService::CurrentLanguage()) + " · " + title;
  Bound(root, -140, 80, 44, "Menu", "PLAY", true);
  Bound(root, -220, 70, 36, "Game", "Bonus_word_already_found!");
  Bound(root, -350, 170, 32, "Guide", "Guide_first_bonus_word");
}

TEST(LanguageTexts, EveryLanguageShowsTheSameScreenAsItsGoldenImage) {
  Pixmap strip;
  strip.width = kWidth;
  for (int language = 0; language < LanguageService::kLanguageCount; ++language) {
    Engine engine;
    PlayerPrefs::UseInMemory();
    LanguageService::ResetToFirstUse();
    LanguageService::SetCurrentLanguage(static_cast<LanguageType>(language));
    FitScreen(kWidth, kHeight);
    SoftwareRenderDevice device(kWidth, kHeight);
    ASSERT_TRUE(device.ok());
    BuildScreen();
    engine.Step(1.0 / 60);
    RenderFrame(device);
    const Pixmap frame = device.Capture();
    strip.rgba.insert(strip.rgba.end(), frame.rgba.begin(), frame.rgba.begin() + kWidth * kStripRows * 4);
    strip.height += kStripRows;
    Screen::Reset();
  }
  LanguageService::ResetToFirstUse();
  ExpectMatchesGolden(strip, "language_texts.png");
}

TEST(LanguageTexts, NoTextOfAnyLanguageNeedsAGlyphTheFontsLack) {
  FontLibrary& fonts = FontLibrary::Get();
  ASSERT_TRUE(fonts.usable());
  for (int language = 0; language < LanguageService::kLanguageCount; ++language) {
    Engine engine;
    PlayerPrefs::UseInMemory();
    LanguageService::ResetToFirstUse();
    LanguageService::SetCurrentLanguage(static_cast<LanguageType>(language));
    const LanguageService& service = LanguageService::Instance();
    const std::string name = service.FolderName(static_cast<LanguageType>(language));
    EXPECT_FALSE(service.LanguageKeyValue.empty()) << name << " has no interface texts";
    for (const auto& [key, text] : service.LanguageKeyValue) {
      std::string codes;
      for (char32_t cp : fonts.MissingGlyphs(text))
        codes += " U+" + std::to_string(static_cast<unsigned>(cp));
      EXPECT_TRUE(codes.empty()) << name << " \"" << key << "\" would show boxes for" << codes;
    }
  }
  LanguageService::ResetToFirstUse();
}

}  // namespace
}  // namespace tavlo

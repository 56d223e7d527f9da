// Text rich-text runs and canvas-group inheritance of alpha and interactability.
#include "platform/ui/Graphic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/schedule/Engine.h"
#include "platform/ui/Canvas.h"

namespace tavlo {
namespace {

// Turns tagged strings into runs that each carry their own size, colour, bold and italic, and
// combines canvas groups from an object up through its ancestors. Parsing is tested as a static
// function given a base size and colour, then through a Text component, which supplies its own
// font size and style as the base. The group tests change one setting at a time on a three-level
// hierarchy and ask for the leaf's effective values again.
const Color kBase = Color::white();
const Color kRed{1, 0, 0, 1};

TEST(Text, ParsesRichTextIntoRuns) {
  struct Case {
    const char* source;
    std::vector<TextRun> runs;
  };
  // Tags nest, and closing one restores what surrounded it: "large" takes 30 from the inner tag
  // and keeps the outer red, while "." is back at the base. When an opening tag isn't valid, its
  // closing tag stays in the text too.
  const Case cases[] = {
      {"plain", {{"plain", 20, kBase}}},
      {"a<size=40>big</size>b", {{"a", 20, kBase}, {"big", 40, kBase}, {"b", 20, kBase}}},
      {"<color=#FF0000>red <size=30>large</size></color>.",
       {{"red ", 20, kRed}, {"large", 30, kRed}, {".", 20, kBase}}},
      {"<color=#ff000080>x</color>", {{"x", 20, {1, 0, 0, 128 / 255.f}}}},
      {"<b>bold</b><i>it</i>", {{"bold", 20, kBase, true}, {"it", 20, kBase, false, true}}},
      // Not tags: shown as typed.
      {"<size=big>x", {{"<size=big>x", 20, kBase}}},
      {"a < b > c", {{"a < b > c", 20, kBase}}},
      {"x</size>y", {{"x</size>y", 20, kBase}}},
      {"<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", 20, kBase}}},
      // Unclosed tags run to the end.
      {"<size=30>to the end", {{"to the end", 30, kBase}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(Text::ParseRichText(c.source, 20, kBase), c.runs);
  }
  EXPECT_EQ(Text::StripRichText("<size=50>7</size> <color=red>days</color>"), "7 days");
}

TEST(Text, RunsRespectTheRichTextFlag) {
  Engine engine;
  auto* text = SceneObject::Create("Label")->AddComponent<Text>();
  text->text = "<size=50>9</size>";
  text->fontSize = 30;
  // A size tag replaces the font size of 30 instead of scaling it.
  EXPECT_EQ(text->Runs(), (std::vector<TextRun>{{"9", 50, kBase}}));
  text->richText = false;
  EXPECT_EQ(text->Runs(), (std::vector<TextRun>{{"<size=50>9</size>", 30, kBase}}));
}

TEST(Text, FontStyleMakesEveryRunBoldOrItalic) {
  Engine engine;
  auto* text = SceneObject::Create("Label")->AddComponent<Text>();
  text->text = "a<b>b</b>";
  struct Case {
    Text::FontStyle style;
    bool bold, italic;
  } cases[] = {{Text::FontStyle::Normal, false, false},
               {Text::FontStyle::Bold, true, false},
               {Text::FontStyle::Italic, false, true},
               {Text::FontStyle::BoldAndItalic, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.style));
    text->fontStyle = c.style;
    EXPECT_EQ(text->bold(), c.bold);
    EXPECT_EQ(text->italic(), c.italic);
    for (bool rich : {true, false}) {
      text->richText = rich;
      std::vector<TextRun> runs = text->Runs();
      // Guards front() and back(), which are undefined on an empty vector.
      ASSERT_FALSE(runs.empty());
      EXPECT_EQ(runs.front().bold, c.bold);  // the first run has no tag of its own
      EXPECT_EQ(runs.front().italic, c.italic);
      // With rich text off the whole string is one run, so back() is the same run as front() and
      // has no tag to make it bold.
      EXPECT_TRUE(runs.back().bold || !rich);  // a <b> tag adds bold whatever the style
    }
  }
}

TEST(CanvasGroup, CombinesUpTheHierarchyUntilAGroupIgnoresParents) {
  Engine engine;
  auto* root = SceneObject::Create("Root");
  auto* mid = SceneObject::Create("Mid", root);
  auto* leaf = SceneObject::Create("Leaf", mid);
  auto* g1 = root->AddComponent<CanvasGroup>();
  g1->alpha = 0.5f;
  g1->interactable = false;
  auto* g2 = mid->AddComponent<CanvasGroup>();
  g2->alpha = 0.5f;
  // Alphas multiply, 0.5 × 0.5, while a single non-interactable ancestor is enough to make the
  // leaf non-interactable.
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf), 0.25f);
  EXPECT_FALSE(CanvasGroup::EffectiveInteractable(leaf));
  EXPECT_TRUE(CanvasGroup::EffectiveBlocksRaycasts(leaf));
  // The walk up now ends at Mid, so Root's alpha and its interactable flag no longer reach the
  // leaf.
  g2->ignoreParentGroups = true;
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf), 0.5f);
  EXPECT_TRUE(CanvasGroup::EffectiveInteractable(leaf));
  // A disabled group loses its ignoreParentGroups along with its alpha, so Root counts again. The
  // alpha is 0.5 either way, now from Root instead of Mid; only the interactable check tells the
  // two states apart.
  g2->SetEnabled(false);
  EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf), 0.5f);
  EXPECT_FALSE(CanvasGroup::EffectiveInteractable(leaf));
}

}  // namespace
}  // namespace tavlo

// Text layout in a box: wrapping, alignment, the size tag, best fit and vertical fitting.
#include "platform/sdl/TextLayout.h"

#include <gtest/gtest.h>

namespace tavlo {
namespace {

TextBlock Block(const std::string& text, float w, float h, TextAnchor a = TextAnchor::UpperLeft) {
  TextBlock b;
  b.fontSize = 40;
  b.runs = Text::ParseRichText(text, 40, Color::white());
  b.boxWidth = w;
  b.boxHeight = h;
  b.alignment = a;
  return b;
}

std::string LineText(const TextLine& l) {
  std::string s;
  for (const TextPiece& p : l.pieces) s += p.text;
  return s;
}

TEST(TextLayout, WrapsAtSpacesAndBetweenJapaneseCharacters) {
  auto r = LayoutText(Block("Dobra robota! Wspaniały!", 300, 400));
  ASSERT_EQ(r.lines.size(), 2u);
  EXPECT_EQ(LineText(r.lines[0]), "Dobra robota!");
  EXPECT_EQ(LineText(r.lines[1]), "Wspaniały!");
  for (const TextLine& l : r.lines) EXPECT_LE(l.width, 300);
  // No spaces in Japanese: it breaks between characters, never before the closing "!".
  auto jp = LayoutText(Block("よくやった!", 100, 400));
  ASSERT_GE(jp.lines.size(), 2u);
  for (const TextLine& l : jp.lines) EXPECT_NE(LineText(l).substr(0, 1), "!");
  // "\n" always breaks, even with overflow allowed.
  TextBlock nl = Block("A\nB", 1000, 400);
  nl.horizontalOverflow = Text::Overflow::Overflow;
  EXPECT_EQ(LayoutText(nl).lines.size(), 2u);
}

TEST(TextLayout, AlignsInTheBoxAndHonoursTheSizeTag) {
  struct Case {
    TextAnchor anchor;
    float left;  // expected x of the line, as a fraction of the free width
    float top;
  } cases[] = {
      {TextAnchor::UpperLeft, 0, 0}, {TextAnchor::MiddleCenter, 0.5f, 0.5f}, {TextAnchor::LowerRight, 1, 1}};
  for (const Case& c : cases) {
    auto r = LayoutText(Block("GOOD!", 600, 300, c.anchor));
    ASSERT_EQ(r.lines.size(), 1u);
    const TextLine& l = r.lines[0];
    EXPECT_NEAR(l.pieces[0].x, (600 - l.width) * c.left, 1.0f);
    EXPECT_NEAR(l.top, (300 - l.height) * c.top, 1.0f);
  }
  auto sized = LayoutText(Block("<size=20>EN</size> GOOD!", 600, 300));
  ASSERT_EQ(sized.lines[0].pieces.size(), 2u);
  EXPECT_EQ(sized.lines[0].pieces[0].pixelSize, 20);
  EXPECT_EQ(sized.lines[0].pieces[1].pixelSize, 40);
}

TEST(TextLayout, BestFitAndVerticalFitting) {
  TextBlock fit = Block("Отлично сработано!", 300, 60);
  fit.resizeTextForBestFit = true;
  fit.resizeTextMinSize = 10;
  fit.resizeTextMaxSize = 80;
  auto r = LayoutText(fit);
  EXPECT_TRUE(r.fits);
  EXPECT_LT(r.fontSize, 40);
  EXPECT_GE(r.fontSize, 10);
  // One step larger would not fit.
  fit.resizeTextForBestFit = false;
  fit.fontSize = r.fontSize + 1;
  fit.runs = Text::ParseRichText("Отлично сработано!", static_cast<float>(fit.fontSize), Color::white());
  EXPECT_FALSE(LayoutText(fit).fits);
  // Lines below a box with no vertical overflow are dropped, but the first always stays.
  auto cut = LayoutText(Block("one two three four five six", 90, 60));
  EXPECT_EQ(cut.lines.size(), 1u);
  EXPECT_FALSE(cut.fits);
  TextBlock over = Block("one two three four five six", 90, 60);
  over.verticalOverflow = Text::Overflow::Overflow;
  EXPECT_GT(LayoutText(over).lines.size(), 3u);
}

}  // namespace
}  // namespace tavlo

// Drawable UI elements: the Graphic base (colour, raycast target), Image and Text, with rich-text runs.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/resources/Resources.h"
#include "platform/ui/UiTypes.h"

namespace tavlo {

// Something the front end draws in its object's rectangle. Raycast targets take pointer input.
class Graphic : public Behaviour {
 public:
  Color color = Color::white();
  bool raycastTarget = true;
};

class Image : public Cloneable<Image, Graphic> {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
  // Where the fill grows from. Horizontal: 0 = left, 1 = right. Vertical: 0 = bottom, 1 = top.
  // Radial360: 0 = bottom, 1 = right, 2 = top, 3 = left. Radial180: 0 = bottom, 1 = left, 2 = top,
  // 3 = right. Radial90: 0 = bottom-left, 1 = top-left, 2 = top-right, 3 = bottom-right.
  using FillOrigin = int;

  // Sprites are looked up by name; `sprite` caches what Resources handed out (null in headless runs
  // is fine: the name is what matters to the game).
  std::string spriteName;
  std::shared_ptr<const Sprite> sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  FillOrigin fillOrigin = 0;
  bool fillClockwise = true;
  // Written freely (tweens); readers use clampedFillAmount().
  float fillAmount = 1;
  bool preserveAspect = false;
  // Shifts the picture inside the rectangle, in picture widths (x) and heights (y); what slides out on
  // one side comes back in on the other, so a tiling picture scrolls without end. Filled images ignore it.
  Vector2 mainTextureOffset{0, 0};

  float clampedFillAmount() const { return Mathf::Clamp01(fillAmount); }
  // Sets the name and loads the sprite through Resources (an empty name clears both).
  void SetSprite(const std::string& name);
};

// A stretch of text with one size and colour, as the rich-text tags split it.
struct TextRun {
  std::string text;
  float fontSize = 0;
  Color color;
  bool bold = false;
  bool italic = false;
  bool operator==(const TextRun&) const = default;
};

// How a text is set in its box: one record that the Text component, the draw list and the text
// layout all carry, so a new setting is added once and reaches the front end unchanged.
struct TextStyle {
  using Alignment = TextAnchor;
  enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
  enum class Overflow { Wrap, Overflow };

  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  Alignment alignment = Alignment::UpperLeft;
  float lineSpacing = 1;
  Overflow horizontalOverflow = Overflow::Wrap;
  Overflow verticalOverflow = Overflow::Wrap;
  // Best fit: the front end shrinks (or grows) the font between min and max to fit the rectangle.
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;

  bool bold() const { return fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic; }
  bool italic() const { return fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic; }
  const TextStyle& style() const { return *this; }
  TextStyle& style() { return *this; }
  bool operator==(const TextStyle&) const = default;
};

class Text : public Cloneable<Text, Graphic>, public TextStyle {
 public:
  std::string text;
  std::string font;  // family name; empty = the front end's default
  bool richText = true;

  // The runs to draw: rich-text tags parsed when richText is on, else one run of the whole string.
  std::vector<TextRun> Runs() const;

  // Splits `source` at <size=N>, <color=#RRGGBB[AA]> (or a colour name), <b> and <i> tags and their
  // closing tags. Text that only looks like a tag (unknown name, bad value, unmatched close) stays
  // literal, as it would on screen. Adjacent runs with the same style are merged.
  static std::vector<TextRun> ParseRichText(std::string_view source, float baseSize, Color baseColor,
                                            bool baseBold = false, bool baseItalic = false);
  // The visible characters of `source` with every recognised tag removed.
  static std::string StripRichText(std::string_view source);
  // "#RRGGBB", "#RRGGBBAA", "#RGB" or a basic colour name ("red", "white", ...).
  static bool ParseColor(std::string_view value, Color& out);
  // "#RRGGBB", or "#RRGGBBAA" with `withAlpha`: what ParseColor reads back (channels rounded to bytes).
  static std::string FormatColor(Color c, bool withAlpha = false);
};

}  // namespace tavlo

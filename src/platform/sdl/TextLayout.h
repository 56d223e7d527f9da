// Text laid out in a box: rich-text runs split by font face, wrapped, aligned and fitted, then rasterised.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/ArtKit.h"
#include "platform/sdl/Fonts.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiTypes.h"

namespace tavlo {

// What to lay out. Sizes in canvas units; `pixelsPerUnit` turns them into device pixels. The style's
// font size is the base size the runs were parsed at (best fit scales every run from it), and its
// bold and italic are added to every run.
struct TextBlock : TextStyle {
  std::vector<TextRun> runs;
  float boxWidth = 0;  // canvas units
  float boxHeight = 0;
  float pixelsPerUnit = 1;
};

// One stretch of a line drawn with one font and colour. Pixels, from the box's top-left corner, y down.
struct TextPiece {
  std::string text;
  FontFace face = FontFace::Latin;
  bool bold = false;
  bool italic = false;
  int pixelSize = 0;
  Color color;
  float x = 0;
  int width = 0;
};

struct TextLine {
  std::vector<TextPiece> pieces;
  float top = 0;  // pixels from the box's top
  int ascent = 0;
  int height = 0;   // line advance, line spacing included
  float width = 0;  // without trailing spaces
};

struct TextLayoutResult {
  std::vector<TextLine> lines;
  float boxWidth = 0, boxHeight = 0;  // pixels
  int fontSize = 0;                   // the base size used (differs from the block's under best fit)
  bool fits = true;                   // every line is inside the box both ways and nothing had to be cut
};

// Lays out with FontLibrary's faces. Wrapping breaks at spaces, between Japanese characters (not
// before closing punctuation), and inside a word only when the word alone is wider than the box.
// A "\n" always breaks. With vertical overflow off, lines below the box are dropped (the first line
// always stays, so a box drawn too small still shows something).
TextLayoutResult LayoutText(const TextBlock& block);

// Pixels of a laid-out text. `origin` is where the pixmap's top-left lies relative to the box's
// top-left, in pixels (negative when text overhangs the box). When every piece has one colour the
// glyphs are white and `tint` carries the colour, so a colour or alpha tween re-uses the pixels.
struct TextRaster {
  Pixmap pixels;
  Vector2 origin;
  Color tint = Color::white();
};
TextRaster RasterizeText(const TextLayoutResult& layout);

}  // namespace tavlo

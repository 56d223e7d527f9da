// Text laid out in a box: rich-text runs split by font face, wrapped, aligned and fitted, then rasterised.
#include "platform/sdl/TextLayout.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Utf8.h"

namespace tavlo {
namespace {

// Turns styled text into positioned lines, then into one pixel buffer. Each run becomes clusters
// that point at a style, clusters are grouped into line ranges, and the ranges become measured
// pieces with pixel positions in the box. For best fit the whole layout is repeated at different
// font sizes, and the `fits` flag gathered along the way steers the search. Rasterising takes the
// finished layout and asks the font library for the same fonts again, so the sizes and faces
// stored in the pieces must match those they were measured with.
struct Style {
  int pixelSize;
  bool bold;
  bool italic;
  Color color;
};

// The smallest unit wrapping works with: one character plus the marks that follow it, so a line
// never starts with a mark torn from its base. `style` is an index into the layouter's styles,
// valid only until the clusters are built again.
struct Cluster {
  std::string text;
  int style;
  FontFace face;
  bool space = false;
  bool newline = false;
  bool breakBefore = false;
};

// Combining accents, Thai vowel and tone signs, variation selectors, the zero-width joiner and the
// kana voicing marks: characters that attach to the one before them.
bool IsMark(char32_t cp) {
  return (cp >= 0x300 && cp <= 0x36F) || cp == 0x0E31 || (cp >= 0x0E34 && cp <= 0x0E3A) ||
         (cp >= 0x0E47 && cp <= 0x0E4E) || (cp >= 0xFE00 && cp <= 0xFE0F) || cp == 0x200D || cp == 0x3099 ||
         cp == 0x309A;
}

// Kana, ideographs, their punctuation and the fullwidth forms, which may wrap without a space.
// Hangul is not in these ranges, so Korean text breaks at its spaces.
bool IsCjk(char32_t cp) {
  return (cp >= 0x3040 && cp <= 0x30FF) || (cp >= 0x3400 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x3000 && cp <= 0x303F);
}

// Characters that must not begin a line (they close what came before).
bool IsClosing(char32_t cp) {
  switch (cp) {
    case '!':
    case '?':
    case ')':
    case ']':
    case '}':
    case ',':
    case '.':
    case ':':
    case ';':
    // From here on come the CJK closers: comma, full stop, fullwidth marks and closing brackets,
    // then the long vowel mark, the middle dot and the small kana, which belong to the sound
    // before them.
    case 0x3001:
    case 0x3002:
    case 0xFF01:
    case 0xFF1F:
    case 0x300D:
    case 0x300F:
    case 0xFF09:
    case 0x30FC:
    case 0x30FB:
    case 0x3063:
    case 0x30C3:
    case 0x3083:
    case 0x3085:
    case 0x3087:
    case 0x30E3:
    case 0x30E5:
    case 0x30E7:
      return true;
    default:
      return false;
  }
}

// Holds the block by reference, so the block must outlive it. One instance can run many sizes,
// because each run clears the styles, clusters and ranges of the last.
class Layouter {
 public:
  explicit Layouter(const TextBlock& block) : block_(block) {}

  TextLayoutResult Run(int fontSize) {
    BuildClusters(fontSize);
    TextLayoutResult result;
    result.fontSize = fontSize;
    result.boxWidth = block_.boxWidth * block_.pixelsPerUnit;
    result.boxHeight = block_.boxHeight * block_.pixelsPerUnit;
    BreakLines(result);
    PlaceLines(result);
    return result;
  }

 private:
  TTF_Font* FontOf(int style, FontFace face) {
    const Style& s = styles_[style];
    return FontLibrary::Get().Font(face, s.bold, s.italic, s.pixelSize);
  }

  // Sizes scale with the trial size: with a block size of 20, a trial of 10 and 2 pixels per unit,
  // a run of size 30 gets 30 * 0.5 * 2 = 30 pixels. Every run adds its own style, even one equal
  // to its neighbour's, so pieces never span two runs.
  void BuildClusters(int fontSize) {
    styles_.clear();
    clusters_.clear();
    float scale =
        block_.fontSize > 0 ? static_cast<float>(fontSize) / static_cast<float>(block_.fontSize) : 1.f;
    FontLibrary& fonts = FontLibrary::Get();
    char32_t previous = 0;
    for (const TextRun& run : block_.runs) {
      int px = std::max(1, static_cast<int>(std::lround(run.fontSize * scale * block_.pixelsPerUnit)));
      styles_.push_back({px, run.bold || block_.bold(), run.italic || block_.italic(), run.color});
      int style = static_cast<int>(styles_.size()) - 1;
      for (const FaceRun& fr : fonts.SplitRuns(run.text)) {
        std::string_view part = std::string_view(run.text).substr(fr.begin, fr.end - fr.begin);
        for (size_t pos = 0; pos < part.size();) {
          size_t begin = pos;
          char32_t cp = utf8::Next(part, pos);
          std::string text(part.substr(begin, pos - begin));
          // Dropping the carriage return makes a CR LF pair count as one line break.
          if (cp == '\r') continue;
          // The mark takes the style and face of its base, even across a run boundary, and
          // `previous` stays the base character for the next break decision. A mark at the very
          // start or after a newline has no base and becomes a cluster itself.
          if (IsMark(cp) && !clusters_.empty() && !clusters_.back().newline) {
            clusters_.back().text += text;
            continue;
          }
          Cluster c{text, style, fr.face};
          c.newline = cp == '\n';
          c.space = cp == ' ' || cp == '\t' || cp == 0x3000;
          if (cp == '\t') c.text.assign(1, ' ');  // GCC 12 at -O2 wrongly warns of an overlap for = " "
          bool afterSpace = previous == ' ' || previous == '\t' || previous == 0x3000;
          // In "ab cd" only the c may start a line. Next to a CJK character on either side a break
          // is allowed without a space, unless the new character is a closing one.
          c.breakBefore =
              !c.space && !c.newline && !IsClosing(cp) && (afterSpace || IsCjk(cp) || IsCjk(previous));
          clusters_.push_back(std::move(c));
          previous = cp;
        }
      }
    }
  }

  // Width of clusters [a, b) in pixels, shaped piece by piece (one style and face each).
  int Measure(size_t a, size_t b) {
    int total = 0;
    size_t i = a;
    while (i < b) {
      size_t j = i;
      std::string text;
      while (j < b && clusters_[j].style == clusters_[i].style && clusters_[j].face == clusters_[i].face &&
             !clusters_[j].newline)
        text += clusters_[j++].text;
      // Nothing was gathered, so this cluster is a newline: step over it, or the loop would not
      // advance.
      if (j == i) {
        ++i;
        continue;
      }
      int w = 0, h = 0;
      if (TTF_Font* font = FontOf(clusters_[i].style, clusters_[i].face))
        TTF_SizeUTF8(font, text.c_str(), &w, &h);
      total += w;
      i = j;
    }
    return total;
  }

  // Fills `ranges_` with half-open cluster ranges, one per line, leaving the newline clusters out.
  // Half a pixel of tolerance keeps rounding in the box size from forcing a wrap. Without
  // wrapping, only newlines end a line, but a word wider than the box still clears `fits`.
  void BreakLines(TextLayoutResult& result) {
    bool wrap = block_.horizontalOverflow == Text::Overflow::Wrap;
    float maxWidth = result.boxWidth + 0.5f;
    ranges_.clear();
    size_t lineStart = 0;
    float lineWidth = 0;
    size_t i = 0;
    auto endLine = [&](size_t end) {
      ranges_.push_back({lineStart, end});
      lineStart = end;
      lineWidth = 0;
    };
    while (i < clusters_.size()) {
      if (clusters_[i].newline) {
        endLine(i);
        lineStart = ++i;
        continue;
      }
      // A word runs to the next break opportunity; its trailing spaces do not count at a line's end.
      size_t wordEnd = i + 1;
      while (wordEnd < clusters_.size() && !clusters_[wordEnd].breakBefore && !clusters_[wordEnd].newline &&
             !(clusters_[wordEnd - 1].space && !clusters_[wordEnd].space))
        ++wordEnd;
      size_t textEnd = wordEnd;
      while (textEnd > i && clusters_[textEnd - 1].space) --textEnd;
      float wordWidth = static_cast<float>(Measure(i, textEnd));
      // The line already holds a word and this one would pass the edge: 70 used plus 40 is over a
      // limit of 100.5. Ending the line makes `lineStart` equal `i`, so the next test can still
      // cut the word if it is too wide alone.
      if (wrap && lineStart < i && lineWidth + wordWidth > maxWidth) endLine(i);
      if (wrap && lineStart == i && wordWidth > maxWidth && textEnd - i > 1) {
        // The word alone is too wide: cut it where it stops fitting (at least one cluster per line).
        size_t cut = i + 1;
        while (cut < textEnd && Measure(i, cut + 1) <= maxWidth) ++cut;
        // Cutting inside a word counts as not fitting, so best fit prefers a smaller size that
        // keeps words whole.
        result.fits = false;
        endLine(cut);
        i = cut;
        continue;
      }
      if (wordWidth > maxWidth) result.fits = false;
      // Trailing spaces count here because another word may follow them on the same line.
      lineWidth += static_cast<float>(Measure(i, wordEnd));
      i = wordEnd;
    }
    // The last line is added even when it is empty, so "a" with a newline after it gives two lines
    // and empty text gives one.
    ranges_.push_back({lineStart, clusters_.size()});
  }

  // Builds pieces with x counted from the line's start and top from the first line, then shifts
  // them once the total height is known. Lines that are too tall for the box must be dropped
  // before that, since the vertical offset depends on what remains.
  void PlaceLines(TextLayoutResult& result) {
    float hFraction = HorizontalFraction(block_.alignment);
    float vFraction = VerticalFractionFromTop(block_.alignment);
    TTF_Font* baseFont = FontLibrary::Get().Font(
        FontFace::Latin, block_.bold(), block_.italic(),
        std::max(1, static_cast<int>(std::lround(result.fontSize * block_.pixelsPerUnit))));
    float top = 0;
    for (auto [a, b] : ranges_) {
      while (b > a && clusters_[b - 1].space) --b;  // trailing spaces neither show nor count
      TextLine line;
      int skip = 0;
      for (size_t i = a; i < b;) {
        size_t j = i;
        std::string text;
        while (j < b && clusters_[j].style == clusters_[i].style && clusters_[j].face == clusters_[i].face)
          text += clusters_[j++].text;
        const Style& s = styles_[clusters_[i].style];
        TextPiece piece{text, clusters_[i].face, s.bold, s.italic, s.pixelSize, s.color};
        if (TTF_Font* font = FontOf(clusters_[i].style, clusters_[i].face)) {
          int h = 0;
          TTF_SizeUTF8(font, text.c_str(), &piece.width, &h);
          // Mixed fonts share one baseline, set by the largest ascent in the line.
          line.ascent = std::max(line.ascent, TTF_FontAscent(font));
          skip = std::max(skip, TTF_FontLineSkip(font));
        }
        piece.x = line.width;
        line.width += static_cast<float>(piece.width);
        line.pieces.push_back(std::move(piece));
        i = j;
      }
      // An empty line has no piece to take its height from, so the block's own font gives it.
      if (line.pieces.empty() && baseFont) {
        line.ascent = TTF_FontAscent(baseFont);
        skip = TTF_FontLineSkip(baseFont);
      }
      line.height = std::max(1, static_cast<int>(std::lround(skip * block_.lineSpacing)));
      line.top = top;
      top += static_cast<float>(line.height);
      result.lines.push_back(std::move(line));
    }
    if (block_.verticalOverflow == Text::Overflow::Wrap) {
      // The first line stays whatever the box height. A later one stays if three quarters of it
      // fit: in a box of 100 with lines of 40, the third starts at 80, and 80 + 30 is past 100.5,
      // so it goes.
      size_t keep = 1;
      while (keep < result.lines.size()) {
        const TextLine& l = result.lines[keep];
        if (l.top + 0.75f * static_cast<float>(l.height) > result.boxHeight + 0.5f) break;
        ++keep;
      }
      if (keep < result.lines.size()) {
        result.fits = false;
        result.lines.resize(keep);
      }
    }
    float total =
        result.lines.empty() ? 0 : result.lines.back().top + static_cast<float>(result.lines.back().height);
    if (total > result.boxHeight + 0.5f) result.fits = false;
    // Rounded to whole pixels so glyphs are not placed between them. Text taller than the box
    // gives a negative offset unless the fraction is 0.
    float yOffset = std::round((result.boxHeight - total) * vFraction);
    for (TextLine& line : result.lines) {
      if (line.width > result.boxWidth + 0.5f) result.fits = false;
      line.top += yOffset;
      float xOffset = std::round((result.boxWidth - line.width) * hFraction);
      for (TextPiece& p : line.pieces) p.x += xOffset;
    }
  }

  const TextBlock& block_;
  std::vector<Style> styles_;
  std::vector<Cluster> clusters_;
  std::vector<std::pair<size_t, size_t>> ranges_;
};

}  // namespace

TextLayoutResult LayoutText(const TextBlock& block) {
  Layouter layouter(block);
  if (!FontLibrary::Get().usable()) {
    TextLayoutResult empty;
    empty.fits = false;
    return empty;
  }
  // Without best fit the given size is used as it is, and `fits` merely reports the outcome.
  if (!block.resizeTextForBestFit) return layouter.Run(block.fontSize);
  // Bounds in the wrong order collapse to the maximum, and no size goes below 1: a minimum of 40
  // with a maximum of 20 tries only 20.
  int lo = std::max(1, std::min(block.resizeTextMinSize, block.resizeTextMaxSize));
  int hi = std::max(lo, block.resizeTextMaxSize);
  // The largest size that fits; the smallest when none does.
  int best = lo;
  // Bisection, relying on smaller sizes fitting whenever a larger one does. Between 10 and 40 it
  // tries 25 first, then 33 if that fits or 17 if not.
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    if (layouter.Run(mid).fits) {
      best = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return layouter.Run(best);
}

// Text of one colour is drawn opaque white with the colour handed back in `tint`, so its pixels do
// not depend on colour or alpha. Mixed colours are baked into the pixels and `tint` keeps its
// default. The result has no pixels when nothing could be drawn.
TextRaster RasterizeText(const TextLayoutResult& layout) {
  TextRaster raster;
  bool uniform = true;
  const TextPiece* first = nullptr;
  for (const TextLine& line : layout.lines)
    for (const TextPiece& p : line.pieces) {
      if (!first)
        first = &p;
      else if (!(p.color == first->color))
        uniform = false;
    }
  if (!first) return raster;
  if (uniform) raster.tint = first->color;

  struct Placed {
    SDL_Surface* surface;
    int x, y;
    float alpha;
  };
  // Pieces are rendered first and blended later, because the buffer's size is known only from the
  // bounds of them all. Each entry owns its surface until the blending loop frees it.
  std::vector<Placed> placed;
  int minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool any = false;
  for (const TextLine& line : layout.lines) {
    for (const TextPiece& p : line.pieces) {
      TTF_Font* font = FontLibrary::Get().Font(p.face, p.bold, p.italic, p.pixelSize);
      if (!font || p.text.empty()) continue;
      SDL_Color fg{255, 255, 255, 255};
      if (!uniform) {
        fg = {static_cast<Uint8>(std::lround(Mathf::Clamp01(p.color.r) * 255)),
              static_cast<Uint8>(std::lround(Mathf::Clamp01(p.color.g) * 255)),
              static_cast<Uint8>(std::lround(Mathf::Clamp01(p.color.b) * 255)), 255};
      }
      SDL_Surface* s = TTF_RenderUTF8_Blended(font, p.text.c_str(), fg);
      if (!s) {
        Debug::LogWarning(std::string("[Text] cannot render a text piece: ") + TTF_GetError());
        continue;
      }
      SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(s);
      if (!argb) continue;
      int x = static_cast<int>(std::floor(p.x));
      // Lowers a smaller font onto the shared baseline: with a line ascent of 30 and a font ascent
      // of 20, the piece starts 10 pixels down.
      int y = static_cast<int>(std::floor(line.top)) + line.ascent - TTF_FontAscent(font);
      placed.push_back({argb, x, y, uniform ? 1.f : Mathf::Clamp01(p.color.a)});
      // The first piece sets the bounds outright. Starting from the zeros would stretch the buffer
      // to the box corner.
      if (!any) minX = x, minY = y, maxX = x + argb->w, maxY = y + argb->h, any = true;
      minX = std::min(minX, x);
      minY = std::min(minY, y);
      maxX = std::max(maxX, x + argb->w);
      maxY = std::max(maxY, y + argb->h);
    }
  }
  if (!any) return raster;
  Pixmap& pm = raster.pixels;
  pm.width = maxX - minX;
  pm.height = maxY - minY;
  pm.rgba.assign(static_cast<size_t>(pm.width) * pm.height * 4, 0);
  raster.origin = {static_cast<float>(minX), static_cast<float>(minY)};
  for (const Placed& p : placed) {
    SDL_LockSurface(p.surface);
    for (int y = 0; y < p.surface->h; ++y) {
      // Rows are stepped by the pitch in bytes, which can be more than the width times four.
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(p.surface->pixels) +
                                                        y * p.surface->pitch);
      for (int x = 0; x < p.surface->w; ++x) {
        Uint32 px = row[x];
        float sa = static_cast<float>(px >> 24) / 255.f * p.alpha;
        // Skipping empty pixels also keeps `oa` above zero for the division below.
        if (sa <= 0) continue;
        uint8_t* d = &pm.rgba[(static_cast<size_t>(y + p.y - minY) * pm.width + (x + p.x - minX)) * 4];
        float da = d[3] / 255.f;
        // Source-over blending with straight alpha, needed where neighbouring pieces overlap. Over
        // an empty pixel `da` is 0, so `oa` equals `sa` and the source colour is stored unchanged.
        float oa = sa + da * (1 - sa);
        float src[3] = {static_cast<float>((px >> 16) & 0xFF), static_cast<float>((px >> 8) & 0xFF),
                        static_cast<float>(px & 0xFF)};
        for (int c = 0; c < 3; ++c)
          d[c] = static_cast<uint8_t>(std::lround((src[c] * sa + d[c] * da * (1 - sa)) / oa));
        d[3] = static_cast<uint8_t>(std::lround(oa * 255));
      }
    }
    SDL_UnlockSurface(p.surface);
    SDL_FreeSurface(p.surface);
  }
  return raster;
}

}  // namespace tavlo

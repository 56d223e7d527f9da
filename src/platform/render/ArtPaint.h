// The art kit's drawing tools: distance functions, colours, a layered surface and art keys, for
// every painter registered with the kit (the engine's own shapes and the game's art alike).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/ArtKit.h"
#include "platform/ui/Graphic.h"

namespace tavlo::art {

// ---- vectors and distance functions (local units, y up) ----

using V2 = Vector2;

float Dot(V2 a, V2 b);
float Len(V2 a);
V2 Abs(V2 a);
V2 Rot(V2 p, float degrees);
float SmoothStep(float e0, float e1, float x);

float SdCircle(V2 p, V2 c, float r);
float SdBox(V2 p, V2 c, V2 half, float radius);
float SdSegment(V2 p, V2 a, V2 b, float halfWidth);
float SdPolygon(V2 p, const std::vector<V2>& v);
float SdEllipse(V2 p, V2 c, V2 radii);
float SdPolyline(V2 p, const std::vector<V2>& pts, float halfWidth);
float Union(float a, float b);
float Cut(float a, float hole);
float Both(float a, float b);
float SmoothUnion(float a, float b, float k);

std::vector<V2> StarPoints(V2 c, float outer, float inner, int points = 5);
std::vector<V2> Bezier(V2 a, V2 b, V2 c, V2 d, int steps = 24);

// ---- colours ----

Color Hex(const char* hex);
Color Mix(Color a, Color b, float t);
Color Lighter(Color c, float t);
Color Darker(Color c, float t);
Color Alpha(Color c, float a);

// ---- the surface: premultiplied float layers composited "over" ----

using Sdf = std::function<float(V2)>;
using Paint = std::function<Color(V2)>;

Paint Flat(Color c);
// Vertical gradient from `top` at y = y1 to `bottom` at y = y0.
Paint VGrad(Color top, Color bottom, float y0, float y1);

class Surface {
 public:
  // `centre` is the local origin in pixels from the image's top-left; `scale` pixels per local unit.
  Surface(int width, int height, V2 centre, float scale)
      : w_(width),
        h_(height),
        centre_(centre),
        scale_(scale),
        px_(static_cast<size_t>(width) * height * 4, 0.f) {}

  float scale() const { return scale_; }

  // Paints where `sdf` < 0 with an edge `feather` pixels wide (1 = crisp anti-aliasing).
  void Fill(const Sdf& sdf, const Paint& paint, float feather = 1, V2 offset = {}) {
    float f = std::max(feather, 0.75f);
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        V2 p = Local(x, y) - offset;
        float d = sdf(p) * scale_;
        if (d > f) continue;
        float cover = SmoothStep(f * 0.5f, -f * 0.5f, d);
        if (cover <= 0) continue;
        Color c = paint(p);
        Over(x, y, c, cover);
      }
  }
  // A soft shadow or glow of `sdf`, moved by `offset` (local units), blurred over `blurPx` pixels.
  void Shadow(const Sdf& sdf, Color colour, float blurPx, V2 offset) {
    Fill(sdf, Flat(colour), blurPx * 2, offset);
  }

  Pixmap ToPixmap() const {
    Pixmap pm;
    pm.width = w_;
    pm.height = h_;
    pm.rgba.assign(px_.size(), 0);
    for (size_t i = 0; i < px_.size(); i += 4) {
      float a = px_[i + 3];
      int ab = static_cast<int>(std::lround(Mathf::Clamp01(a) * 255));
      if (ab == 0) continue;
      for (int k = 0; k < 3; ++k)
        pm.rgba[i + k] = static_cast<uint8_t>(std::lround(Mathf::Clamp01(px_[i + k] / a) * 255));
      pm.rgba[i + 3] = static_cast<uint8_t>(ab);
    }
    return pm;
  }

 private:
  V2 Local(int x, int y) const {
    return {(x + 0.5f - centre_.x) / scale_, (centre_.y - (y + 0.5f)) / scale_};
  }
  void Over(int x, int y, Color c, float cover) {
    float a = Mathf::Clamp01(c.a * cover);
    float* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
    p[0] = c.r * a + p[0] * (1 - a);
    p[1] = c.g * a + p[1] * (1 - a);
    p[2] = c.b * a + p[2] * (1 - a);
    p[3] = a + p[3] * (1 - a);
  }

  int w_, h_;
  V2 centre_;
  float scale_;
  std::vector<float> px_;
};

// ---- keys ----

// An art key taken apart: the shape before '?', and its parameters.
struct ArtKey {
  std::string shape;
  std::map<std::string, std::string, std::less<>> params;

  Color ColorOr(Color fallback) const {
    auto it = params.find("color");
    Color c;
    if (it != params.end() && Text::ParseColor(it->second, c)) return c;
    return fallback;
  }
  float FloatOr(std::string_view name, float fallback) const {
    auto it = params.find(name);
    if (it == params.end()) return fallback;
    char* end = nullptr;
    float v = std::strtof(it->second.c_str(), &end);
    return end && *end == '\0' && std::isfinite(v) ? v : fallback;
  }
  bool Flag(std::string_view name, bool fallback) const {
    auto it = params.find(name);
    if (it == params.end()) return fallback;
    return it->second == "1" || it->second == "true";
  }
};

ArtKey ParseArtKey(std::string_view text);

// ---- frames ----

// The face of a piece of art and the pads around it, in pixels.
struct ArtFrame {
  int faceW, faceH;
  int padL = 0, padT = 0, padR = 0, padB = 0;
};

Pixmap Finish(const Surface& s, const ArtFrame& c);

// Square-frame art: local units span -1..1 across the shorter side, centred in the face.
struct Icon {
  Surface srf;
  ArtFrame c;
  Icon(int fw, int fh, float padFraction = 0) : srf(1, 1, {}, 1), c{fw, fh} {
    float s = static_cast<float>(std::min(fw, fh));
    int pad = static_cast<int>(std::ceil(padFraction * s));
    c.padL = c.padR = c.padT = c.padB = pad;
    srf = Surface(fw + 2 * pad, fh + 2 * pad, {pad + fw / 2.f, pad + fh / 2.f}, s / 2.f);
  }
  float px() const { return 1.f / srf.scale(); }  // one pixel in local units
};

// A white glyph (tinted by the Image's colour) with a faint lower shade so it does not look flat.
void Glyph(Icon& ic, const ArtKey& key, const Sdf& sdf);
// A whole piece of glyph art: the glyph in a square frame padded by `padFraction` of the shorter side.
Pixmap GlyphArt(const ArtKey& key, int fw, int fh, const Sdf& sdf, float padFraction = 0);

}  // namespace tavlo::art

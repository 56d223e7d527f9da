// The art kit's drawing tools: the distance functions, colours, key parsing and frames.
#include "platform/render/ArtPaint.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Graphic.h"

namespace tavlo::art {

// Geometry, colour and key helpers that painters combine into a Pixmap. The Sd functions measure
// from a point to an outline in local units, negative inside and positive outside, so shapes
// combine with plain min and max, and Surface::Fill turns the result into edge coverage. A parsed
// ArtKey supplies the colour. GlyphArt runs the whole path: Icon sizes the surface, Glyph paints a
// shadow and a gradient, and Finish converts the layers and records the pads.
float Dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
float Len(V2 a) { return std::sqrt(Dot(a, a)); }
V2 Abs(V2 a) { return {std::fabs(a.x), std::fabs(a.y)}; }
V2 Rot(V2 p, float degrees) {
  float r = degrees * Mathf::Deg2Rad, c = std::cos(r), s = std::sin(r);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}
// The edges may run downwards: Fill passes 0.5 and -0.5 at feather 1, so a pixel centre on the
// outline gets 0.5 and one deeper inside gets 1. Equal edges would divide by zero.
float SmoothStep(float e0, float e1, float x) {
  float t = Mathf::Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

float SdCircle(V2 p, V2 c, float r) { return Len(p - c) - r; }
float SdBox(V2 p, V2 c, V2 half, float radius) {
  // A radius above the shorter half extent would eat past the middle, so it is capped there.
  radius = std::min(radius, std::min(half.x, half.y));
  V2 q = Abs(p - c) - half + V2{radius, radius};
  V2 m{std::max(q.x, 0.f), std::max(q.y, 0.f)};
  return Len(m) + std::min(std::max(q.x, q.y), 0.f) - radius;
}
float SdSegment(V2 p, V2 a, V2 b, float halfWidth) {
  V2 pa = p - a, ba = b - a;
  // The floor keeps a zero-length segment from dividing by zero; it then measures as a round dot
  // at a.
  float h = Mathf::Clamp01(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-12f));
  return Len(pa - ba * h) - halfWidth;
}
// Keeps the smallest squared distance to an edge, with one root at the end, and flips the sign at
// each edge crossed level with p. The last point joins the first; the list must not be empty.
float SdPolygon(V2 p, const std::vector<V2>& v) {
  float d = Dot(p - v[0], p - v[0]);
  float s = 1;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    V2 e = v[j] - v[i], w = p - v[i];
    V2 b = w - e * Mathf::Clamp01(Dot(w, e) / std::max(Dot(e, e), 1e-12f));
    d = std::min(d, Dot(b, b));
    bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}
float SdEllipse(V2 p, V2 c, V2 radii) {
  V2 q = p - c;
  float k = Len({q.x / radii.x, q.y / radii.y});
  // Zero on the outline but approximate elsewhere: with radii 2 and 1, the point (3, 0) gives k =
  // 1.5 and so 0.5, though it lies 1 away.
  return (k - 1) * std::min(radii.x, radii.y);
}
float SdPolyline(V2 p, const std::vector<V2>& pts, float halfWidth) {
  // Fewer than two points leave this huge distance, so nothing is painted.
  float d = 1e9f;
  for (size_t i = 1; i < pts.size(); ++i) d = std::min(d, SdSegment(p, pts[i - 1], pts[i], halfWidth));
  return d;
}
float Union(float a, float b) { return std::min(a, b); }
float Cut(float a, float hole) { return std::max(a, -hole); }
float Both(float a, float b) { return std::max(a, b); }
float SmoothUnion(float a, float b, float k) {
  float h = Mathf::Clamp01(0.5f + 0.5f * (b - a) / k);
  // Where both distances are equal, h is 0.5 and the joint swells by k / 4. k must be above zero.
  return Mathf::LerpUnclamped(b, a, h) - k * h * (1 - h);
}

std::vector<V2> StarPoints(V2 c, float outer, float inner, int points) {
  std::vector<V2> v;
  for (int i = 0; i < points * 2; ++i) {
    float ang = 90.f + 180.f * i / points;
    float r = i % 2 == 0 ? outer : inner;
    v.push_back(c + V2{std::cos(ang * Mathf::Deg2Rad), std::sin(ang * Mathf::Deg2Rad)} * r);
  }
  return v;
}

std::vector<V2> Bezier(V2 a, V2 b, V2 c, V2 d, int steps) {
  std::vector<V2> out;
  for (int i = 0; i <= steps; ++i) {
    float t = static_cast<float>(i) / steps, u = 1 - t;
    out.push_back(a * (u * u * u) + b * (3 * u * u * t) + c * (3 * u * t * t) + d * (t * t * t));
  }
  return out;
}

Color Hex(const char* hex) {
  Color c;
  Text::ParseColor(hex, c);
  return c;
}
Color Mix(Color a, Color b, float t) { return Color::Lerp(a, b, t); }
Color Lighter(Color c, float t) { return Mix(c, Color{1, 1, 1, c.a}, t); }
Color Darker(Color c, float t) { return Color{c.r * (1 - t), c.g * (1 - t), c.b * (1 - t), c.a}; }
Color Alpha(Color c, float a) { return Color{c.r, c.g, c.b, c.a * a}; }

Paint Flat(Color c) {
  return [c](V2) { return c; };
}
Paint VGrad(Color top, Color bottom, float y0, float y1) {
  return [=](V2 p) { return Mix(bottom, top, Mathf::InverseLerp(y0, y1, p.y)); };
}

// A bare name is stored as "1", so Flag reads it as true; empty pairs are skipped and a repeated
// name keeps its last value.
ArtKey ParseArtKey(std::string_view text) {
  ArtKey k;
  size_t q = text.find('?');
  k.shape = std::string(text.substr(0, q));
  if (q == std::string_view::npos) return k;
  std::string_view rest = text.substr(q + 1);
  while (!rest.empty()) {
    size_t amp = rest.find('&');
    std::string_view pair = rest.substr(0, amp);
    size_t eq = pair.find('=');
    // insert_or_assign, not operator[]: GCC 12 sees a false overlap in the inlined string copies.
    if (eq != std::string_view::npos)
      k.params.insert_or_assign(std::string(pair.substr(0, eq)), std::string(pair.substr(eq + 1)));
    else if (!pair.empty())
      k.params.insert_or_assign(std::string(pair), std::string("1"));
    if (amp == std::string_view::npos) break;
    rest = rest.substr(amp + 1);
  }
  return k;
}

Pixmap Finish(const Surface& s, const ArtFrame& c) {
  Pixmap pm = s.ToPixmap();
  pm.padLeft = c.padL;
  pm.padTop = c.padT;
  pm.padRight = c.padR;
  pm.padBottom = c.padB;
  return pm;
}

void Glyph(Icon& ic, const ArtKey& key, const Sdf& sdf) {
  Color c = key.ColorOr(Color::white());
  // Blur is in pixels but the offset is in local units: a 100-pixel face has scale 50, giving a
  // 1.5-pixel blur 2.5 pixels down. It must precede the fill, which covers it.
  ic.srf.Shadow(sdf, Color{0, 0, 0, 0.18f}, 0.03f * ic.srf.scale(), {0, -0.05f});
  ic.srf.Fill(sdf, VGrad(c, Darker(c, 0.1f), -1, 1));
}

Pixmap GlyphArt(const ArtKey& key, int fw, int fh, const Sdf& sdf, float padFraction) {
  Icon ic(fw, fh, padFraction);
  Glyph(ic, key, sdf);
  return Finish(ic.srf, ic.c);
}

}  // namespace tavlo::art

// The art kit's shapes: signed distance fields, layered and anti-aliased into RGBA pixel buffers.
#include "platform/render/ArtKit.h"

#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <tuple>

#include "platform/core/Log.h"
#include "platform/ui/Graphic.h"

namespace tavlo {
namespace {

// ---- vectors and distance functions (local units, y up) ----

using V2 = Vector2;

float Dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
float Len(V2 a) { return std::sqrt(Dot(a, a)); }
V2 Abs(V2 a) { return {std::fabs(a.x), std::fabs(a.y)}; }
V2 Rot(V2 p, float degrees) {
  float r = degrees * Mathf::Deg2Rad, c = std::cos(r), s = std::sin(r);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}
float SmoothStep(float e0, float e1, float x) {
  float t = Mathf::Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

float SdCircle(V2 p, V2 c, float r) { return Len(p - c) - r; }
float SdBox(V2 p, V2 c, V2 half, float radius) {
  radius = std::min(radius, std::min(half.x, half.y));
  V2 q = Abs(p - c) - half + V2{radius, radius};
  V2 m{std::max(q.x, 0.f), std::max(q.y, 0.f)};
  return Len(m) + std::min(std::max(q.x, q.y), 0.f) - radius;
}
float SdSegment(V2 p, V2 a, V2 b, float halfWidth) {
  V2 pa = p - a, ba = b - a;
  float h = Mathf::Clamp01(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-12f));
  return Len(pa - ba * h) - halfWidth;
}
float SdPolygon(V2 p, const std::vector<V2>& v) {
  float d = Dot(p - v[0], p - v[0]);
  float s = 1;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    V2 e = v[j] - v[i], w = p - v[i];
    V2 b = w - e * Mathf::Clamp01(Dot(w, e) / std::max(Dot(e, e), 1e-12f));
    d = std::min(d, Dot(b, b));
    bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}
float SdEllipse(V2 p, V2 c, V2 radii) {
  V2 q = p - c;
  float k = Len({q.x / radii.x, q.y / radii.y});
  return (k - 1) * std::min(radii.x, radii.y);
}
float SdPolyline(V2 p, const std::vector<V2>& pts, float halfWidth) {
  float d = 1e9f;
  for (size_t i = 1; i < pts.size(); ++i) d = std::min(d, SdSegment(p, pts[i - 1], pts[i], halfWidth));
  return d;
}
float Union(float a, float b) { return std::min(a, b); }
float Cut(float a, float hole) { return std::max(a, -hole); }
float Both(float a, float b) { return std::max(a, b); }
float SmoothUnion(float a, float b, float k) {
  float h = Mathf::Clamp01(0.5f + 0.5f * (b - a) / k);
  return Mathf::LerpUnclamped(b, a, h) - k * h * (1 - h);
}

std::vector<V2> StarPoints(V2 c, float outer, float inner, int points = 5) {
  std::vector<V2> v;
  for (int i = 0; i < points * 2; ++i) {
    float ang = 90.f + 180.f * i / points;
    float r = i % 2 == 0 ? outer : inner;
    v.push_back(c + V2{std::cos(ang * Mathf::Deg2Rad), std::sin(ang * Mathf::Deg2Rad)} * r);
  }
  return v;
}

std::vector<V2> Bezier(V2 a, V2 b, V2 c, V2 d, int steps = 24) {
  std::vector<V2> out;
  for (int i = 0; i <= steps; ++i) {
    float t = static_cast<float>(i) / steps, u = 1 - t;
    out.push_back(a * (u * u * u) + b * (3 * u * u * t) + c * (3 * u * t * t) + d * (t * t * t));
  }
  return out;
}

// ---- colours ----

Color Hex(const char* hex) {
  Color c;
  Text::ParseColor(hex, c);
  return c;
}
Color Mix(Color a, Color b, float t) { return Color::Lerp(a, b, t); }
Color Lighter(Color c, float t) { return Mix(c, Color{1, 1, 1, c.a}, t); }
Color Darker(Color c, float t) { return Color{c.r * (1 - t), c.g * (1 - t), c.b * (1 - t), c.a}; }
Color Alpha(Color c, float a) { return Color{c.r, c.g, c.b, c.a * a}; }

// ---- the surface: premultiplied float layers composited "over" ----

using Sdf = std::function<float(V2)>;
using Paint = std::function<Color(V2)>;

Paint Flat(Color c) {
  return [c](V2) { return c; };
}
// Vertical gradient from `top` at y = y1 to `bottom` at y = y0.
Paint VGrad(Color top, Color bottom, float y0, float y1) {
  return [=](V2 p) { return Mix(bottom, top, Mathf::InverseLerp(y0, y1, p.y)); };
}

class Surface {
 public:
  // `centre` is the local origin in pixels from the image's top-left; `scale` pixels per local unit.
  Surface(int width, int height, V2 centre, float scale)
      : w_(width), h_(height), centre_(centre), scale_(scale), px_(static_cast<size_t>(width) * height * 4, 0.f) {}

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
  void Shadow(const Sdf& sdf, Color colour, float blurPx, V2 offset) { Fill(sdf, Flat(colour), blurPx * 2, offset); }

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

struct Key {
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

Key ParseKey(std::string_view text) {
  Key k;
  size_t q = text.find('?');
  k.shape = std::string(text.substr(0, q));
  if (q == std::string_view::npos) return k;
  std::string_view rest = text.substr(q + 1);
  while (!rest.empty()) {
    size_t amp = rest.find('&');
    std::string_view pair = rest.substr(0, amp);
    size_t eq = pair.find('=');
    if (eq != std::string_view::npos) k.params[std::string(pair.substr(0, eq))] = std::string(pair.substr(eq + 1));
    else if (!pair.empty()) k.params[std::string(pair)] = "1";
    if (amp == std::string_view::npos) break;
    rest = rest.substr(amp + 1);
  }
  return k;
}

// ---- the shapes ----

struct Canvas {
  int faceW, faceH;
  int padL = 0, padT = 0, padR = 0, padB = 0;
};

Pixmap Finish(const Surface& s, const Canvas& c) {
  Pixmap pm = s.ToPixmap();
  pm.padLeft = c.padL;
  pm.padTop = c.padT;
  pm.padRight = c.padR;
  pm.padBottom = c.padB;
  return pm;
}

// Pixel-space shapes whose face is the whole rectangle (blocks, plates), with shadow pads around it.
Pixmap RoundedTile(const Key& key, int fw, int fh, bool tile) {
  float s = static_cast<float>(std::min(fw, fh));
  bool shadow = key.Flag("shadow", true);
  Color base = key.ColorOr(tile ? Hex("#FFF6E6") : Hex("#FFFFFF"));
  float radius = Mathf::Clamp(key.FloatOr("radius", tile ? 0.22f : 0.16f), 0.f, 0.5f) * s;
  if (key.shape == "panel") radius = Mathf::Clamp(key.FloatOr("radius", 0.06f), 0.f, 0.5f) * s;
  float blur = shadow ? std::max(1.f, (tile ? 0.07f : 0.045f) * s) : 0;
  float drop = shadow ? (tile ? 0.06f : 0.025f) * s : 0;
  Canvas c{fw, fh};
  if (shadow) {
    c.padL = c.padR = static_cast<int>(std::ceil(blur * 1.5f));
    c.padT = std::max(0, static_cast<int>(std::ceil(blur * 1.5f - drop)));
    c.padB = static_cast<int>(std::ceil(blur * 1.5f + drop));
  }
  int W = fw + c.padL + c.padR, H = fh + c.padT + c.padB;
  Surface srf(W, H, {c.padL + fw / 2.f, c.padT + fh / 2.f}, 1);
  V2 half{fw / 2.f, fh / 2.f};
  auto whole = [=](V2 p) { return SdBox(p, {0, 0}, half, radius); };
  if (shadow) srf.Shadow(whole, Color{0.1f, 0.05f, 0.15f, tile ? 0.38f : 0.28f}, blur, {0, -drop});

  if (tile) {
    // The tile's side: the whole rectangle in a deep shade, with the top surface raised above it.
    float depth = 0.085f * s;
    srf.Fill(whole, VGrad(Darker(base, 0.22f), Darker(base, 0.38f), -half.y, -half.y + depth * 2));
    V2 topHalf{half.x, half.y - depth / 2};
    V2 topC{0, depth / 2};
    auto top = [=](V2 p) { return SdBox(p, topC, topHalf, radius); };
    srf.Fill(top, VGrad(Lighter(base, 0.35f), Darker(base, 0.04f), -half.y + depth, half.y));
    // Rim light along the upper edge, fading out towards the middle.
    float rim = std::max(1.f, 0.035f * s);
    srf.Fill([=](V2 p) { return Both(top(p), -(top(p) + rim)); },
             [=](V2 p) { return Color{1, 1, 1, 0.75f * Mathf::InverseLerp(0, half.y, p.y)}; });
    // A soft gloss across the upper half.
    srf.Fill([=](V2 p) { return Both(SdEllipse(p, {0, half.y * 0.55f}, {half.x * 0.8f, half.y * 0.35f}), top(p) + rim); },
             [=](V2 p) { return Color{1, 1, 1, 0.22f * Mathf::InverseLerp(0, half.y, p.y)}; }, 0.12f * s);
    // A fine darker outline keeps the silhouette on light backgrounds.
    srf.Fill([=](V2 p) { return Both(whole(p), -(whole(p) + 1.2f)); }, Flat(Alpha(Darker(base, 0.5f), 0.45f)));
  } else {
    bool flat = key.shape == "panel";
    srf.Fill(whole, flat ? Flat(base) : VGrad(Lighter(base, 0.12f), Darker(base, 0.07f), -half.y, half.y));
    float rim = std::max(1.f, 0.02f * s);
    srf.Fill([=](V2 p) { return Both(whole(p), -(whole(p) + rim)); },
             [=](V2 p) { return Color{1, 1, 1, 0.5f * Mathf::InverseLerp(half.y * 0.3f, half.y, p.y)}; });
    srf.Fill([=](V2 p) { return Both(whole(p), -(whole(p) + 1.2f)); }, Flat(Alpha(Darker(base, 0.45f), 0.25f)));
  }
  return Finish(srf, c);
}

// Square-frame art: local units span -1..1 across the shorter side, centred in the face.
struct Icon {
  Surface srf;
  Canvas c;
  Icon(int fw, int fh, float padFraction = 0)
      : srf(1, 1, {}, 1), c{fw, fh} {
    float s = static_cast<float>(std::min(fw, fh));
    int pad = static_cast<int>(std::ceil(padFraction * s));
    c.padL = c.padR = c.padT = c.padB = pad;
    srf = Surface(fw + 2 * pad, fh + 2 * pad, {pad + fw / 2.f, pad + fh / 2.f}, s / 2.f);
  }
  float px() const { return 1.f / srf.scale(); }  // one pixel in local units
};

// A white glyph (tinted by the Image's colour) with a faint lower shade so it does not look flat.
void Glyph(Icon& ic, const Key& key, const Sdf& sdf) {
  Color c = key.ColorOr(Color::white());
  ic.srf.Shadow(sdf, Color{0, 0, 0, 0.18f}, 0.03f * ic.srf.scale(), {0, -0.05f});
  ic.srf.Fill(sdf, VGrad(c, Darker(c, 0.1f), -1, 1));
}

Pixmap Circle(const Key& key, int fw, int fh) {
  Icon ic(fw, fh);
  // One pixel in from the face's edge, so the rim's anti-aliasing is not cut off.
  float r = 1 - ic.px();
  ic.srf.Fill([r](V2 p) { return SdCircle(p, {0, 0}, r); }, Flat(key.ColorOr(Color::white())));
  return Finish(ic.srf, ic.c);
}

Pixmap Ring(const Key& key, int fw, int fh) {
  Icon ic(fw, fh);
  float t = Mathf::Clamp(key.FloatOr("width", 0.12f), 0.01f, 1.f);
  float r = 1 - ic.px();
  ic.srf.Fill([=](V2 p) { return std::fabs(SdCircle(p, {0, 0}, r - t)) - t; }, Flat(key.ColorOr(Color::white())));
  return Finish(ic.srf, ic.c);
}

// A round push button: the tile's look on a disc.
Pixmap Button(const Key& key, int fw, int fh) {
  Icon ic(fw, fh, 0.1f);
  Color base = key.ColorOr(Hex("#4CB050"));
  auto disc = [](V2 p) { return SdCircle(p, {0, 0}, 1); };
  auto top = [](V2 p) { return SdCircle(p, {0, 0.06f}, 0.94f); };
  ic.srf.Shadow(disc, Color{0.1f, 0.05f, 0.15f, 0.35f}, 0.06f * ic.srf.scale(), {0, -0.08f});
  ic.srf.Fill(disc, Flat(Darker(base, 0.3f)));
  ic.srf.Fill(top, VGrad(Lighter(base, 0.3f), Darker(base, 0.05f), -0.9f, 1));
  ic.srf.Fill([=](V2 p) { return Both(top(p), -(top(p) + 0.05f)); },
              [](V2 p) { return Color{1, 1, 1, 0.6f * Mathf::InverseLerp(0, 1, p.y)}; });
  ic.srf.Fill([=](V2 p) { return Both(SdEllipse(p, {0, 0.5f}, {0.62f, 0.32f}), top(p)); },
              [](V2 p) { return Color{1, 1, 1, 0.2f * Mathf::InverseLerp(0.2f, 0.8f, p.y)}; }, 0.1f * ic.srf.scale());
  return Finish(ic.srf, ic.c);
}

Pixmap Coin(const Key&, int fw, int fh) {
  Icon ic(fw, fh);
  auto& s = ic.srf;
  float R = 0.94f;
  auto side = [=](V2 p) { return SdCircle(p, {0, -0.05f}, R); };
  auto face = [=](V2 p) { return SdCircle(p, {0, 0.02f}, R); };
  auto inner = [=](V2 p) { return SdCircle(p, {0, 0.02f}, R * 0.76f); };
  s.Fill(side, Flat(Hex("#B86E00")));
  s.Fill(face, VGrad(Hex("#FFE873"), Hex("#E39B0B"), -R, R));
  s.Fill(inner, VGrad(Hex("#F2A81D"), Hex("#FFD95A"), -R, R));
  s.Fill([=](V2 p) { return std::fabs(inner(p)) - 0.018f; }, Flat(Alpha(Hex("#9C5A00"), 0.45f)));
  auto star = StarPoints({0, 0.0f}, 0.44f, 0.2f);
  auto mark = [star](V2 p) { return SdPolygon(p, star) - 0.04f; };
  s.Fill(mark, Flat(Alpha(Hex("#A86200"), 0.7f)), 1, {0.02f, -0.045f});
  s.Fill(mark, Flat(Alpha(Hex("#FFF3B0"), 0.9f)), 1, {-0.015f, 0.02f});
  s.Fill(mark, VGrad(Hex("#FFD23F"), Hex("#F0A018"), -0.45f, 0.45f));
  // Glint in the upper left, kept inside the rim.
  s.Fill([=](V2 p) { return Both(SdEllipse(Rot(p - V2{-0.36f, 0.44f}, -40), {0, 0}, {0.3f, 0.14f}), face(p)); },
         Flat(Color{1, 1, 1, 0.45f}), 0.08f * s.scale());
  return Finish(s, ic.c);
}

Pixmap Star(const Key& key, int fw, int fh) {
  Icon ic(fw, fh);
  auto& s = ic.srf;
  auto pts = StarPoints({0, -0.06f}, 0.98f, 0.47f);
  auto star = [pts](V2 p) { return SdPolygon(p, pts) + 0.02f; };
  if (key.Flag("outline", false)) {
    Color c = key.ColorOr(Color::white());
    s.Fill([=](V2 p) { return star(p) + 0.06f; }, Flat(Alpha(c, 0.22f)));
    s.Fill([=](V2 p) { return std::fabs(star(p) + 0.06f) - 0.055f; }, Flat(c));
    return Finish(s, ic.c);
  }
  Color gold = key.ColorOr(Hex("#FFC928"));
  auto shrunk = [=](V2 p) { return star(p) + 0.1f; };
  s.Fill(star, Flat(Darker(gold, 0.35f)));
  s.Fill(shrunk, VGrad(Lighter(gold, 0.45f), Darker(gold, 0.08f), -0.8f, 0.9f));
  // The lower half a shade darker gives the star its bevel.
  s.Fill([=](V2 p) { return Both(shrunk(p), p.y - 0.25f * p.x + 0.05f); },
         Flat(Alpha(Darker(gold, 0.15f), 0.35f)));
  s.Fill([=](V2 p) { return Both(SdEllipse(p, {-0.15f, 0.35f}, {0.22f, 0.12f}), shrunk(p)); },
         Flat(Color{1, 1, 1, 0.5f}), 0.06f * s.scale());
  return Finish(s, ic.c);
}

Pixmap Lock(const Key&, int fw, int fh) {
  Icon ic(fw, fh);
  auto& s = ic.srf;
  auto shackle = [](V2 p) {
    float arc = Both(std::fabs(SdCircle(p, {0, 0.3f}, 0.4f)) - 0.11f, -(p.y - 0.3f));
    return Union(arc, Union(SdSegment(p, {-0.4f, 0.3f}, {-0.4f, -0.1f}, 0.11f),
                            SdSegment(p, {0.4f, 0.3f}, {0.4f, -0.1f}, 0.11f)));
  };
  s.Fill(shackle, Flat(Hex("#6B7280")), 1, {0, -0.03f});
  s.Fill(shackle, VGrad(Hex("#E8ECF1"), Hex("#98A2B3"), -0.1f, 0.8f));
  auto body = [](V2 p) { return SdBox(p, {0, -0.4f}, {0.66f, 0.52f}, 0.16f); };
  s.Shadow(body, Color{0, 0, 0, 0.25f}, 0.03f * s.scale(), {0, -0.04f});
  s.Fill(body, Flat(Hex("#C77800")));
  s.Fill([=](V2 p) { return body(p) + 0.05f; }, VGrad(Hex("#FFE066"), Hex("#F0A202"), -0.9f, 0.1f));
  s.Fill([=](V2 p) { return Both(SdBox(p, {0, -0.02f}, {0.52f, 0.05f}, 0.05f), body(p) + 0.05f); },
         Flat(Color{1, 1, 1, 0.45f}), 0.04f * s.scale());
  auto hole = [](V2 p) {
    return Union(SdCircle(p, {0, -0.33f}, 0.13f), SdBox(p, {0, -0.55f}, {0.055f, 0.18f}, 0.05f));
  };
  s.Fill(hole, Flat(Hex("#5A3300")));
  return Finish(s, ic.c);
}

Pixmap Chest(const Key& key, int fw, int fh) {
  Icon ic(fw, fh);
  auto& s = ic.srf;
  bool open = key.Flag("open", false);
  Color wood = Hex("#B8652A"), woodDark = Hex("#7A3A12"), gold = Hex("#FFCB3D");
  auto body = [](V2 p) { return SdBox(p, {0, -0.42f}, {0.92f, 0.5f}, 0.12f); };
  V2 lidC = open ? V2{0, 0.5f} : V2{0, 0.22f};
  V2 lidH = open ? V2{0.86f, 0.2f} : V2{0.92f, 0.3f};
  auto lid = [=](V2 p) {
    return Union(SdBox(p, lidC, lidH, 0.3f), SdBox(p, lidC - V2{0, lidH.y * 0.5f}, {lidH.x, lidH.y * 0.5f}, 0.08f));
  };
  if (open) {
    s.Shadow([](V2 p) { return SdEllipse(p, {0, 0.0f}, {0.8f, 0.45f}); }, Color{1, 0.9f, 0.4f, 0.8f},
             0.12f * s.scale(), {});
    s.Fill(lid, Flat(woodDark));
    s.Fill([=](V2 p) { return lid(p) + 0.05f; }, VGrad(Lighter(wood, 0.15f), wood, lidC.y - lidH.y, lidC.y + lidH.y));
    s.Fill([](V2 p) { return SdBox(p, {0, 0.05f}, {0.86f, 0.1f}, 0.06f); }, Flat(Hex("#3D1A06")));
    for (float x : {-0.45f, 0.f, 0.45f})
      s.Fill([x](V2 p) { return SdEllipse(p, {x, 0.1f + std::fabs(x) * -0.1f}, {0.24f, 0.1f}); },
             VGrad(Hex("#FFF08A"), Hex("#E8A000"), 0, 0.2f));
  }
  s.Shadow(body, Color{0, 0, 0, 0.3f}, 0.04f * s.scale(), {0, -0.05f});
  s.Fill(body, Flat(woodDark));
  s.Fill([=](V2 p) { return body(p) + 0.06f; }, VGrad(wood, Darker(wood, 0.2f), -0.92f, 0.08f));
  if (!open) {
    s.Fill(lid, Flat(woodDark));
    s.Fill([=](V2 p) { return lid(p) + 0.06f; }, VGrad(Lighter(wood, 0.25f), wood, -0.08f, 0.52f));
  }
  // Gold bands over lid and body, and the clasp.
  auto wholeChest = [=](V2 p) { return open ? body(p) : Union(body(p), lid(p)); };
  for (float x : {-0.58f, 0.58f})
    s.Fill([=](V2 p) { return Both(SdBox(p, {x, 0}, {0.09f, 2}, 0), wholeChest(p) + 0.02f); },
           VGrad(Lighter(gold, 0.3f), Darker(gold, 0.2f), -0.9f, 0.5f));
  s.Fill([=](V2 p) { return Both(SdBox(p, {0, 0.06f}, {2, 0.035f}, 0), wholeChest(p)); }, Flat(Alpha(woodDark, 0.9f)));
  auto clasp = [](V2 p) { return SdBox(p, {0, -0.1f}, {0.17f, 0.2f}, 0.06f); };
  s.Fill(clasp, Flat(Darker(gold, 0.35f)));
  s.Fill([=](V2 p) { return clasp(p) + 0.035f; }, VGrad(Lighter(gold, 0.4f), gold, -0.3f, 0.1f));
  s.Fill([](V2 p) { return Union(SdCircle(p, {0, -0.06f}, 0.05f), SdBox(p, {0, -0.15f}, {0.02f, 0.07f}, 0.02f)); },
         Flat(Hex("#5A3300")));
  s.Fill([=](V2 p) { return Both(SdBox(p, {0, open ? 0.62f : 0.4f}, {0.6f, 0.035f}, 0.03f), wholeChest(p) + 0.08f); },
         Flat(Color{1, 1, 1, 0.35f}), 0.03f * s.scale());
  return Finish(s, ic.c);
}

float ArrowRight(V2 p) {
  std::vector<V2> v{{-0.78f, -0.2f}, {0.02f, -0.2f}, {0.02f, -0.56f}, {0.8f, 0},
                    {0.02f, 0.56f},  {0.02f, 0.2f},  {-0.78f, 0.2f}};
  return SdPolygon(p, v) - 0.07f;
}

Pixmap Arrow(const Key& key, int fw, int fh, std::string_view dir) {
  Icon ic(fw, fh);
  Sdf sdf;
  if (dir == "back") {
    sdf = [](V2 p) { return SdPolyline(p, {{0.3f, 0.66f}, {-0.34f, 0}, {0.3f, -0.66f}}, 0.16f); };
  } else {
    float angle = dir == "right" ? 0.f : dir == "up" ? -90.f : dir == "left" ? 180.f : 90.f;
    sdf = [angle](V2 p) { return ArrowRight(Rot(p, angle)); };
  }
  Glyph(ic, key, sdf);
  return Finish(ic.srf, ic.c);
}

float Bulb(V2 p) {
  float glass = SmoothUnion(SdCircle(p, {0, 0.26f}, 0.5f),
                            SdPolygon(p, {{-0.24f, -0.3f}, {0.24f, -0.3f}, {0.34f, 0.1f}, {-0.34f, 0.1f}}), 0.12f);
  // A reflection cut out of the glass so the glyph reads as a bulb, not a blob.
  float shine = Both(std::fabs(SdCircle(p, {0, 0.26f}, 0.32f)) - 0.055f,
                     Both(-(p.x + 0.02f) * 3.f, -(p.y - 0.3f) * 3.f));
  glass = Cut(glass, shine);
  float base = SdBox(p, {0, -0.52f}, {0.22f, 0.16f}, 0.07f);
  base = Cut(base, SdBox(p, {0, -0.5f}, {0.3f, 0.022f}, 0));
  float tip = SdBox(p, {0, -0.74f}, {0.1f, 0.06f}, 0.05f);
  float d = Union(Union(glass, base), tip);
  for (float a : {30.f, 90.f, 150.f}) {
    V2 dir{std::cos(a * Mathf::Deg2Rad), std::sin(a * Mathf::Deg2Rad)};
    d = Union(d, SdSegment(p, V2{0, 0.26f} + dir * 0.66f, V2{0, 0.26f} + dir * 0.76f, 0.045f));
  }
  return Union(d, Union(SdSegment(p, {-0.62f, 0.26f}, {-0.72f, 0.26f}, 0.045f),
                        SdSegment(p, {0.62f, 0.26f}, {0.72f, 0.26f}, 0.045f)));
}

float Cards(V2 p) {
  auto card = [&](float angle) { return SdBox(Rot(p - V2{0, -0.72f}, -angle), {0, 0.78f}, {0.3f, 0.44f}, 0.08f); };
  float back = card(28), mid = card(0), front = card(-28);
  float gap = 0.07f;
  // Each card stands a little clear of the one in front, so the fan reads as three cards.
  back = Cut(Cut(back, mid - gap), front - gap);
  mid = Cut(mid, front - gap);
  float pip = SdPolygon(Rot(p - V2{0, -0.72f}, 28), StarPoints({0, 0.8f}, 0.16f, 0.075f));
  front = Cut(front, pip);
  return Union(Union(back, mid), front);
}

float Shuffle(V2 p) {
  auto a = Bezier({-0.82f, -0.5f}, {-0.1f, -0.5f}, {0.0f, 0.5f}, {0.5f, 0.5f});
  auto b = Bezier({-0.82f, 0.5f}, {-0.1f, 0.5f}, {0.0f, -0.5f}, {0.5f, -0.5f});
  auto head = [&](V2 tip) {
    return SdPolygon(p, {tip + V2{-0.26f, -0.24f}, tip + V2{0.06f, 0}, tip + V2{-0.26f, 0.24f}}) - 0.04f;
  };
  float da = Union(SdPolyline(p, a, 0.085f), head({0.76f, 0.5f}));
  float db = Union(SdPolyline(p, b, 0.085f), head({0.76f, -0.5f}));
  return Union(da, Cut(db, da - 0.08f));
}

float Gear(V2 p) {
  float d = SdCircle(p, {0, 0}, 0.64f);
  for (int i = 0; i < 8; ++i) d = Union(d, SdBox(Rot(p, -45.f * i), {0, 0.72f}, {0.14f, 0.2f}, 0.06f));
  return Cut(d, SdCircle(p, {0, 0}, 0.26f));
}

float Book(V2 p) {
  auto page = [&](float side) {
    V2 q{p.x * side, p.y};
    std::vector<V2> v{{0.06f, -0.62f}};
    for (int i = 0; i <= 8; ++i) {
      float t = i / 8.f;
      v.push_back({0.06f + 0.82f * t, -0.62f + 0.1f * std::sin(t * Mathf::PI * 0.5f)});
    }
    for (int i = 8; i >= 0; --i) {
      float t = i / 8.f;
      v.push_back({0.06f + 0.82f * t, 0.6f + 0.12f * std::sin(t * Mathf::PI)});
    }
    float d = SdPolygon(q, v) - 0.03f;
    for (float y : {0.32f, 0.1f, -0.12f})
      d = Cut(d, SdSegment(q, {0.24f, y + 0.06f}, {0.72f, y + 0.08f}, 0.03f));
    return d;
  };
  float cover = SdBox(p, {0, -0.66f}, {0.96f, 0.12f}, 0.06f);
  cover = Cut(cover, SdBox(p, {0, -0.56f}, {0.9f, 0.1f}, 0));
  return Union(Union(page(1), page(-1)), cover);
}

float House(V2 p) {
  float roof = SdPolygon(p, {{-0.86f, 0.02f}, {0, 0.8f}, {0.86f, 0.02f}}) - 0.06f;
  float chimney = SdBox(p, {0.5f, 0.52f}, {0.1f, 0.22f}, 0.03f);
  float body = SdBox(p, {0, -0.4f}, {0.58f, 0.46f}, 0.08f);
  float d = Union(Union(roof, chimney), body);
  d = Cut(d, SdBox(p, {0, -0.01f}, {2, 0.04f}, 0));
  return Cut(d, SdBox(p, {0, -0.58f}, {0.16f, 0.3f}, 0.1f));
}

float Speaker(V2 p) {
  float box = SdBox(p, {-0.58f, 0}, {0.18f, 0.24f}, 0.06f);
  float cone = SdPolygon(p, {{-0.46f, -0.24f}, {-0.04f, -0.6f}, {-0.04f, 0.6f}, {-0.46f, 0.24f}}) - 0.04f;
  return Union(box, cone);
}

float Waves(V2 p) {
  float d = 1e9f;
  for (float r : {0.3f, 0.62f}) {
    float arc = std::fabs(SdCircle(p, {0, 0}, r)) - 0.085f;
    float ang = std::atan2(std::fabs(p.y), p.x) * Mathf::Rad2Deg;
    d = Union(d, Both(arc, (ang - 50) * Mathf::Deg2Rad * r));
  }
  return d;
}

float Note(V2 p) {
  float h1 = SdEllipse(Rot(p - V2{-0.42f, -0.52f}, 25), {0, 0}, {0.24f, 0.17f});
  float h2 = SdEllipse(Rot(p - V2{0.5f, -0.36f}, 25), {0, 0}, {0.24f, 0.17f});
  float s1 = SdSegment(p, {-0.21f, -0.5f}, {-0.21f, 0.5f}, 0.055f);
  float s2 = SdSegment(p, {0.71f, -0.34f}, {0.71f, 0.66f}, 0.055f);
  float beam = SdPolygon(p, {{-0.26f, 0.36f}, {0.76f, 0.52f}, {0.76f, 0.8f}, {-0.26f, 0.64f}}) - 0.02f;
  return Union(Union(Union(h1, h2), Union(s1, s2)), beam);
}

float CloseX(V2 p) {
  return Union(SdSegment(p, {-0.56f, -0.56f}, {0.56f, 0.56f}, 0.15f),
               SdSegment(p, {-0.56f, 0.56f}, {0.56f, -0.56f}, 0.15f));
}

float Play(V2 p) { return SdPolygon(p, {{-0.4f, -0.62f}, {0.66f, 0}, {-0.4f, 0.62f}}) - 0.1f; }

float Calendar(V2 p) {
  float body = SdBox(p, {0, -0.12f}, {0.8f, 0.72f}, 0.16f);
  body = Cut(body, SdBox(p, {0, 0.28f}, {2, 0.035f}, 0));
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 3; ++col)
      body = Cut(body, SdBox(p, {-0.42f + 0.42f * col, 0.0f - 0.36f * row}, {0.11f, 0.1f}, 0.03f));
  for (float x : {-0.4f, 0.4f}) {
    float ringD = SdSegment(p, {x, 0.52f}, {x, 0.84f}, 0.08f);
    body = Union(Cut(body, ringD - 0.06f), ringD);
  }
  return body;
}

float Gift(V2 p) {
  float box = SdBox(p, {0, -0.4f}, {0.7f, 0.46f}, 0.07f);
  float lid = SdBox(p, {0, 0.2f}, {0.82f, 0.17f}, 0.07f);
  float d = Union(box, lid);
  d = Cut(d, SdBox(p, {0, 0.01f}, {2, 0.035f}, 0));
  for (float x : {-0.17f, 0.17f}) d = Cut(d, SdBox(p, {x, -0.2f}, {0.03f, 0.6f}, 0));
  float bow = Union(std::fabs(SdEllipse(Rot(p - V2{-0.26f, 0.56f}, -20), {0, 0}, {0.26f, 0.16f})) - 0.06f,
                    std::fabs(SdEllipse(Rot(p - V2{0.26f, 0.56f}, 20), {0, 0}, {0.26f, 0.16f})) - 0.06f);
  return Union(Union(d, bow), SdCircle(p, {0, 0.5f}, 0.1f));
}

Pixmap Particle(const Key& key, int fw, int fh, bool spark) {
  Icon ic(fw, fh);
  Color c = key.ColorOr(Color::white());
  if (spark) {
    auto pts = StarPoints({0, 0}, 1.0f, 0.18f, 4);
    ic.srf.Fill([](V2 p) { return SdCircle(p, {0, 0}, 0.25f); }, Flat(Alpha(c, 0.6f)), 0.5f * ic.srf.scale());
    ic.srf.Fill([pts](V2 p) { return SdPolygon(p, pts); }, Flat(c), 0.08f * ic.srf.scale());
  } else {
    ic.srf.Fill([](V2 p) { return SdCircle(p, {0, 0}, 0.55f); },
                [c](V2 p) { return Alpha(c, 1 - SmoothStep(0, 1, Len(p))); }, 0.9f * ic.srf.scale());
  }
  return Finish(ic.srf, ic.c);
}

Pixmap PlainWhite(int fw, int fh) {
  Pixmap pm;
  pm.width = fw;
  pm.height = fh;
  pm.rgba.assign(static_cast<size_t>(fw) * fh * 4, 255);
  return pm;
}

using GlyphFn = float (*)(V2);
const std::map<std::string, GlyphFn, std::less<>>& Glyphs() {
  static const std::map<std::string, GlyphFn, std::less<>> kGlyphs = {
      {"icon/hint", Bulb},
      {"icon/reveal", Cards},
      {"icon/shuffle", Shuffle},
      {"icon/settings", Gear},
      {"icon/dictionary", Book},
      {"icon/home", House},
      {"icon/sound_on", [](V2 p) { return Union(Speaker(p), Waves(p - V2{0.12f, 0})); }},
      {"icon/sound_off",
       [](V2 p) {
         return Union(Speaker(p), Union(SdSegment(p, {0.22f, -0.26f}, {0.72f, 0.26f}, 0.08f),
                                        SdSegment(p, {0.22f, 0.26f}, {0.72f, -0.26f}, 0.08f)));
       }},
      {"icon/music", Note},
      {"icon/close", CloseX},
      {"icon/play", Play},
      {"icon/calendar", Calendar},
      {"icon/gift", Gift},
  };
  return kGlyphs;
}

const std::set<std::string, std::less<>>& OtherShapes() {
  static const std::set<std::string, std::less<>> kShapes = {
      "block", "plate", "panel", "circle", "ring", "button", "coin", "star", "lock", "chest",
      "arrow/left", "arrow/right", "arrow/up", "arrow/down", "arrow/back", "particle/dot", "particle/spark"};
  return kShapes;
}

// ---- the cache ----

struct Cache {
  std::mutex mutex;
  std::map<std::tuple<std::string, int, int>, std::shared_ptr<const Pixmap>, std::less<>> entries;
  size_t bytes = 0;
  std::set<std::string, std::less<>> warned;
};
Cache& TheCache() {
  static Cache cache;
  return cache;
}
// Past this the cache starts again; buffers already handed out stay valid with their holders.
constexpr size_t kCacheBudgetBytes = size_t{192} << 20;

}  // namespace

std::string ArtKit::ArtKeyOfSpriteName(std::string_view name) {
  if (name.size() <= kSpritePrefix.size() || name.substr(0, kSpritePrefix.size()) != kSpritePrefix) return {};
  return std::string(name.substr(kSpritePrefix.size()));
}

bool ArtKit::IsKnownKey(std::string_view key) {
  Key k = ParseKey(key);
  return Glyphs().count(k.shape) > 0 || OtherShapes().count(k.shape) > 0;
}

std::vector<std::string> ArtKit::AllKeys() {
  std::vector<std::string> keys = {"block",     "block?color=#F5B041", "block?color=#5DADE2", "plate",
                                   "panel",     "button",              "button?color=#F39C12", "circle",
                                   "ring",      "coin",                "star",                "star?outline=1",
                                   "lock",      "chest",               "chest?open=1",        "arrow/left",
                                   "arrow/right", "arrow/up",          "arrow/down",          "arrow/back",
                                   "particle/dot", "particle/spark"};
  for (const auto& [name, fn] : Glyphs()) keys.push_back(name);
  return keys;
}

Pixmap ArtKit::Render(std::string_view keyText, int fw, int fh) {
  fw = Mathf::Clamp(fw, 1, 4096);
  fh = Mathf::Clamp(fh, 1, 4096);
  Key key = ParseKey(keyText);
  const std::string& s = key.shape;
  if (auto it = Glyphs().find(s); it != Glyphs().end()) {
    Icon ic(fw, fh, 0.03f);
    Glyph(ic, key, it->second);
    return Finish(ic.srf, ic.c);
  }
  if (s == "block") return RoundedTile(key, fw, fh, true);
  if (s == "plate" || s == "panel") return RoundedTile(key, fw, fh, false);
  if (s == "circle") return Circle(key, fw, fh);
  if (s == "ring") return Ring(key, fw, fh);
  if (s == "button") return Button(key, fw, fh);
  if (s == "coin") return Coin(key, fw, fh);
  if (s == "star") return Star(key, fw, fh);
  if (s == "lock") return Lock(key, fw, fh);
  if (s == "chest") return Chest(key, fw, fh);
  if (s.rfind("arrow/", 0) == 0 && OtherShapes().count(s)) return Arrow(key, fw, fh, std::string_view(s).substr(6));
  if (s == "particle/dot") return Particle(key, fw, fh, false);
  if (s == "particle/spark") return Particle(key, fw, fh, true);
  {
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    if (cache.warned.insert(s).second) Debug::LogWarning("[ArtKit] unknown art \"" + std::string(keyText) + "\"");
  }
  return PlainWhite(fw, fh);
}

std::shared_ptr<const Pixmap> ArtKit::Get(std::string_view key, int fw, int fh) {
  fw = Mathf::Clamp(fw, 1, 4096);
  fh = Mathf::Clamp(fh, 1, 4096);
  Cache& cache = TheCache();
  auto id = std::make_tuple(std::string(key), fw, fh);
  {
    std::lock_guard lock(cache.mutex);
    if (auto it = cache.entries.find(id); it != cache.entries.end()) return it->second;
  }
  auto art = std::make_shared<const Pixmap>(Render(key, fw, fh));
  std::lock_guard lock(cache.mutex);
  // Another thread may have drawn the same art meanwhile; keep the first so callers share one buffer.
  if (auto it = cache.entries.find(id); it != cache.entries.end()) return it->second;
  if (cache.bytes + art->rgba.size() > kCacheBudgetBytes) {
    cache.entries.clear();
    cache.bytes = 0;
  }
  cache.bytes += art->rgba.size();
  cache.entries.emplace(std::move(id), art);
  return art;
}

int ArtKit::BucketSize(float pixels) {
  if (!(pixels > 1)) return 1;
  if (pixels >= 4096) return 4096;
  if (pixels <= 32) return static_cast<int>(std::ceil(pixels));
  // Eight steps per octave: at most about 9% larger than asked, never smaller.
  float steps = std::ceil(std::log2(pixels) * 8 - 1e-4f);
  return std::min(4096, static_cast<int>(std::ceil(std::exp2(steps / 8))));
}

std::array<Vector2, 4> ArtKit::ExpandQuad(const std::array<Vector2, 4>& face, const Pixmap& art) {
  float fw = static_cast<float>(std::max(1, art.faceWidth())), fh = static_cast<float>(std::max(1, art.faceHeight()));
  // Edge vectors of the face per pixel of art, so the pads grow the quad along its own axes.
  Vector2 ux = (face[3] - face[0]) / fw, uy = (face[1] - face[0]) / fh;
  Vector2 l = ux * static_cast<float>(art.padLeft), r = ux * static_cast<float>(art.padRight);
  Vector2 b = uy * static_cast<float>(art.padBottom), t = uy * static_cast<float>(art.padTop);
  return {face[0] - l - b, face[1] - l + t, face[2] + r + t, face[3] + r - b};
}

void ArtKit::ClearCache() {
  Cache& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  cache.entries.clear();
  cache.bytes = 0;
  cache.warned.clear();
}

size_t ArtKit::cacheSize() {
  Cache& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  return cache.entries.size();
}

}  // namespace tavlo

// The game's own art (coins, stars, locks, chests, the home screen's sky and the icons), painted with
// the art kit's tools.
#include "uikit/GameArt.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/render/ArtKit.h"
#include "platform/render/ArtPaint.h"

namespace tavlo {
namespace {

using namespace art;

Pixmap Coin(const ArtKey&, int fw, int fh) {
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
  s.Fill(
      [=](V2 p) {
        return Both(SdEllipse(Rot(p - V2{-0.36f, 0.44f}, -40), {0, 0}, {0.3f, 0.14f}), face(p));
      },
      Flat(Color{1, 1, 1, 0.45f}), 0.08f * s.scale());
  return Finish(s, ic.c);
}

// A flat rounded bar running from `from` on the left to `to` on the right (a word tray's face), with
// a faint gloss over its upper half so it does not look printed on.
Pixmap Gradient(const ArtKey& key, int fw, int fh) {
  Color from = Color::white(), to = Color::white();
  if (auto it = key.params.find("from"); it != key.params.end()) Text::ParseColor(it->second, from);
  if (auto it = key.params.find("to"); it != key.params.end()) Text::ParseColor(it->second, to);
  const float s = static_cast<float>(std::min(fw, fh));
  const float radius = Mathf::Clamp(key.FloatOr("radius", 0.5f), 0.f, 0.5f) * s;
  ArtFrame c{fw, fh};
  Surface srf(fw, fh, {fw / 2.f, fh / 2.f}, 1);
  const V2 half{fw / 2.f, fh / 2.f};
  auto bar = [=](V2 p) { return SdBox(p, {0, 0}, half, radius); };
  srf.Fill(bar, [=](V2 p) { return Mix(from, to, Mathf::InverseLerp(-half.x, half.x, p.x)); });
  srf.Fill([=](V2 p) { return Both(bar(p), -p.y); },
           [=](V2 p) {
             return Color{1, 1, 1, 0.16f * Mathf::InverseLerp(0, half.y, p.y)};
           });
  return Finish(srf, c);
}

// The shade under a tile that sits in the middle of this art's rectangle (`inset` of each side is
// margin), moved down by `drop` of the tile's height. It never reaches past the tile's left and right
// edges, so tiles set close together show no shade in the gaps between them.
Pixmap DropShadow(const ArtKey& key, int fw, int fh) {
  const Color colour = key.ColorOr(Color{0.1f, 0.16f, 0.23f, 0.28f});
  const float inset = Mathf::Clamp(key.FloatOr("inset", 0.1f), 0.f, 0.45f);
  const float faceW = static_cast<float>(fw) * (1 - 2 * inset),
              faceH = static_cast<float>(fh) * (1 - 2 * inset);
  const float shorter = std::min(faceW, faceH);
  const float blur = std::max(1.f, 0.06f * shorter);
  const float radius = Mathf::Clamp(key.FloatOr("radius", 0.2f), 0.f, 0.5f) * shorter;
  const V2 centre{0, -Mathf::Clamp(key.FloatOr("drop", 0.06f), 0.f, inset) * faceH};
  const V2 half{std::max(0.f, faceW / 2 - blur), std::max(0.f, faceH / 2 - blur / 2)};
  ArtFrame c{fw, fh};
  Surface srf(fw, fh, {fw / 2.f, fh / 2.f}, 1);
  srf.Fill([=](V2 p) { return SdBox(p, centre, half, std::min(radius, std::min(half.x, half.y))); },
           Flat(colour), 2 * blur);
  return Finish(srf, c);
}

Pixmap Star(const ArtKey& key, int fw, int fh) {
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
  s.Fill(
      [=](V2 p) {
        return Both(SdEllipse(p, {-0.15f, 0.35f}, {0.22f, 0.12f}), shrunk(p));
      },
      Flat(Color{1, 1, 1, 0.5f}), 0.06f * s.scale());
  return Finish(s, ic.c);
}

Pixmap Lock(const ArtKey&, int fw, int fh) {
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
  s.Fill(
      [=](V2 p) {
        return Both(SdBox(p, {0, -0.02f}, {0.52f, 0.05f}, 0.05f), body(p) + 0.05f);
      },
      Flat(Color{1, 1, 1, 0.45f}), 0.04f * s.scale());
  auto hole = [](V2 p) {
    return Union(SdCircle(p, {0, -0.33f}, 0.13f), SdBox(p, {0, -0.55f}, {0.055f, 0.18f}, 0.05f));
  };
  s.Fill(hole, Flat(Hex("#5A3300")));
  return Finish(s, ic.c);
}

Pixmap Chest(const ArtKey& key, int fw, int fh) {
  Icon ic(fw, fh);
  auto& s = ic.srf;
  bool open = key.Flag("open", false);
  Color wood = Hex("#B8652A"), woodDark = Hex("#7A3A12"), gold = Hex("#FFCB3D");
  auto body = [](V2 p) { return SdBox(p, {0, -0.42f}, {0.92f, 0.5f}, 0.12f); };
  V2 lidC = open ? V2{0, 0.5f} : V2{0, 0.22f};
  V2 lidH = open ? V2{0.86f, 0.2f} : V2{0.92f, 0.3f};
  auto lid = [=](V2 p) {
    return Union(SdBox(p, lidC, lidH, 0.3f),
                 SdBox(p, lidC - V2{0, lidH.y * 0.5f}, {lidH.x, lidH.y * 0.5f}, 0.08f));
  };
  if (open) {
    s.Shadow(
        [](V2 p) {
          return SdEllipse(p, {0, 0.0f}, {0.8f, 0.45f});
        },
        Color{1, 0.9f, 0.4f, 0.8f}, 0.12f * s.scale(), {});
    s.Fill(lid, Flat(woodDark));
    s.Fill([=](V2 p) { return lid(p) + 0.05f; },
           VGrad(Lighter(wood, 0.15f), wood, lidC.y - lidH.y, lidC.y + lidH.y));
    s.Fill([](V2 p) { return SdBox(p, {0, 0.05f}, {0.86f, 0.1f}, 0.06f); }, Flat(Hex("#3D1A06")));
    for (float x : {-0.45f, 0.f, 0.45f})
      s.Fill(
          [x](V2 p) {
            return SdEllipse(p, {x, 0.1f + std::fabs(x) * -0.1f}, {0.24f, 0.1f});
          },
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
    s.Fill(
        [=](V2 p) {
          return Both(SdBox(p, {x, 0}, {0.09f, 2}, 0), wholeChest(p) + 0.02f);
        },
        VGrad(Lighter(gold, 0.3f), Darker(gold, 0.2f), -0.9f, 0.5f));
  s.Fill(
      [=](V2 p) {
        return Both(SdBox(p, {0, 0.06f}, {2, 0.035f}, 0), wholeChest(p));
      },
      Flat(Alpha(woodDark, 0.9f)));
  auto clasp = [](V2 p) { return SdBox(p, {0, -0.1f}, {0.17f, 0.2f}, 0.06f); };
  s.Fill(clasp, Flat(Darker(gold, 0.35f)));
  s.Fill([=](V2 p) { return clasp(p) + 0.035f; }, VGrad(Lighter(gold, 0.4f), gold, -0.3f, 0.1f));
  s.Fill(
      [](V2 p) {
        return Union(SdCircle(p, {0, -0.06f}, 0.05f), SdBox(p, {0, -0.15f}, {0.02f, 0.07f}, 0.02f));
      },
      Flat(Hex("#5A3300")));
  s.Fill(
      [=](V2 p) {
        return Both(SdBox(p, {0, open ? 0.62f : 0.4f}, {0.6f, 0.035f}, 0.03f), wholeChest(p) + 0.08f);
      },
      Flat(Color{1, 1, 1, 0.35f}), 0.03f * s.scale());
  return Finish(s, ic.c);
}

float Bulb(V2 p) {
  float glass =
      SmoothUnion(SdCircle(p, {0, 0.26f}, 0.5f),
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
  auto card = [&](float angle) {
    return SdBox(Rot(p - V2{0, -0.72f}, -angle), {0, 0.78f}, {0.3f, 0.44f}, 0.08f);
  };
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

float Check(V2 p) { return SdPolyline(p, {{-0.62f, 0.02f}, {-0.18f, -0.44f}, {0.66f, 0.48f}}, 0.15f); }

float Plus(V2 p) {
  return Union(SdSegment(p, {-0.62f, 0}, {0.62f, 0}, 0.16f), SdSegment(p, {0, -0.62f}, {0, 0.62f}, 0.16f));
}

// Thicker than the engine's back arrow, so it still reads small on a round button.
float Back(V2 p) {
  float chevron = SdPolyline(p, {{0.04f, 0.62f}, {-0.58f, 0}, {0.04f, 0.62f - 1.24f}}, 0.15f);
  return Union(chevron, SdSegment(p, {-0.5f, 0}, {0.66f, 0}, 0.15f));
}

float Globe(V2 p) {
  constexpr float r = 0.8f, w = 0.075f;
  float rim = std::fabs(SdCircle(p, {0, 0}, r)) - w;
  float meridian = std::fabs(SdEllipse(p, {0, 0}, {0.34f, r})) - w;
  float lines = Union(SdSegment(p, {-r, 0}, {r, 0}, w), Union(SdSegment(p, {-r, 0.4f}, {r, 0.4f}, w),
                                                              SdSegment(p, {-r, -0.4f}, {r, -0.4f}, w)));
  lines = Union(lines, Union(meridian, SdSegment(p, {0, -r}, {0, r}, w)));
  return Union(rim, Both(lines, SdCircle(p, {0, 0}, r)));
}

// The bonus words: a star rising out of an open book, clear of it by a thin gap.
float Bonus(V2 p) {
  constexpr float scale = 0.62f;
  float book = Book((p - V2{0, -0.36f}) * (1 / scale)) * scale;
  float star = SdPolygon(p, StarPoints({0, 0.42f}, 0.5f, 0.23f)) - 0.03f;
  return Union(Cut(book, star - 0.08f), star);
}

float Share(V2 p) {
  const V2 top{0.46f, 0.56f}, left{-0.5f, 0}, bottom{0.46f, -0.56f};
  float links = Union(SdSegment(p, left, top, 0.075f), SdSegment(p, left, bottom, 0.075f));
  float nodes = Union(SdCircle(p, top, 0.25f), Union(SdCircle(p, left, 0.25f), SdCircle(p, bottom, 0.25f)));
  return Union(links, nodes);
}

float SoundOn(V2 p) { return Union(Speaker(p), Waves(p - V2{0.12f, 0})); }

float SoundOff(V2 p) {
  return Union(Speaker(p), Union(SdSegment(p, {0.22f, -0.26f}, {0.72f, 0.26f}, 0.08f),
                                 SdSegment(p, {0.22f, 0.26f}, {0.72f, -0.26f}, 0.08f)));
}

// ---- the found word's merged shape ----
// The pieces are cut from the coloured block face itself, so where they lie over a face they repeat
// its pixels exactly and no seam shows at any size. Faces are 122 units wide on a 130-unit pitch: an
// 8-unit gap between neighbours.

constexpr const char* kFaceKey = "block?color=#FFFFFF&shadow=0&gloss=0";
constexpr float kFaceUnits = 122, kGapHalf = 4;
// How far into a face a joining piece reaches: past the face's rounded corner (0.22 of its side) and
// its outline, to where the face's edges run straight.
constexpr float kReach = 31;

// A face as large as the bridge is long (the bridge is as long as a face is wide).
Pixmap FaceOfSide(int side) { return ArtKit::Render(kFaceKey, side, side); }

Pixmap Blank(int w, int h) {
  Pixmap out;
  out.width = w;
  out.height = h;
  out.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
  return out;
}
uint8_t* PixelOf(Pixmap& p, int x, int y) { return &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4]; }

// The w × h area of `from` at (x0, y0), edge pixels repeated where it runs outside.
Pixmap Crop(const Pixmap& from, int x0, int y0, int w, int h) {
  Pixmap out = Blank(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int sx = std::clamp(x0 + x, 0, from.width - 1), sy = std::clamp(y0 + y, 0, from.height - 1);
      std::copy_n(from.At(sx, sy), 4, PixelOf(out, x, y));
    }
  return out;
}

// The piece's w × h face with `padX` / `padY` more on each side, as the pads reaching over the faces.
Pixmap Padded(int w, int h, int padX, int padY) {
  Pixmap out = Blank(w + 2 * padX, h + 2 * padY);
  out.padLeft = out.padRight = padX;
  out.padTop = out.padBottom = padY;
  return out;
}

// How far into a face of `side` pixels (`unit` pixels a unit) a joining piece reaches.
int ReachPx(int side, float unit) {
  return std::min(side / 2 - 1, static_cast<int>(std::lround(kReach * unit)));
}

// The surface across a gap between a face above it and one below, in the faces' column `x`: `t` 0 is
// the upper face's row `reach` above its lower edge, 1 the lower face's row `reach` below its upper
// edge, and between them the one runs into the other.
void SurfaceAcrossGap(const Pixmap& face, int x, int reach, float t, float out[4]) {
  const uint8_t* upper = face.At(x, face.height - 1 - reach);
  const uint8_t* lower = face.At(x, reach);
  for (int k = 0; k < 4; ++k) out[k] = upper[k] + (lower[k] - upper[k]) * t;
}

void StorePixel(uint8_t* px, const float value[4]) {
  for (int k = 0; k < 4; ++k) px[k] = static_cast<uint8_t>(std::lround(std::clamp(value[k], 0.f, 255.f)));
}

// Where a turn's piece or its shade lies (type 1 upper left .. 4 lower right): the directions towards
// the cell the word turns round, in x and in y (rows run down), and the gap's middle in the image of a
// fw × fh rectangle with its pads, `a` pixels a unit. The rectangle starts at the owner face's corner;
// the gap's middle is the face inset further on.
struct TurnFrame {
  float du, dv, cx, cy;
};
TurnFrame TurnFrameOf(int type, int fw, int fh, int padLeft, int padTop, float a) {
  TurnFrame f;
  f.du = (type == 2 || type == 4) ? 1.f : -1.f;
  f.dv = (type == 3 || type == 4) ? 1.f : -1.f;
  f.cx = padLeft + (f.du > 0 ? 0.f : static_cast<float>(fw)) + f.du * kGapHalf * a;
  f.cy = padTop + (f.dv > 0 ? 0.f : static_cast<float>(fh)) + f.dv * kGapHalf * a;
  return f;
}

// "wordBridge?open=start|end|both": what joins two faces across their gap, reaching over both faces
// up to where their edges run straight again, so the joined faces read as one tile.
// A tall strip (left-right neighbours) repeats the face's column at that reach: straight top and
// bottom edges with the face's own outline, light and depth. A wide strip (neighbours above and below)
// runs the upper face's row at that reach into the lower face's, so the upper face's depth and the
// lower face's top edge give way to one surface; its ends keep the faces' straight sides.
// An open end (start: top or left, end: bottom or right) is where the word turns a corner while the
// word's blocks settle: there the strip shows the surface right to its end across the gap and leaves
// the faces beside it their own corners. At rest every bridge is closed, and the turn's corner piece,
// drawn over them, shows the turn.
Pixmap WordBridge(const ArtKey& key, int fw, int fh) {
  const bool tall = fh >= fw;
  const int side = std::max(1, std::max(fw, fh));
  const float unit = side / kFaceUnits;
  const Pixmap face = FaceOfSide(side);
  const std::string open = key.params.count("open") ? key.params.at("open") : "";
  const bool openStart = open == "start" || open == "both";
  const bool openEnd = open == "end" || open == "both";
  const int reach = ReachPx(side, unit);
  const int gap = static_cast<int>(std::lround(kGapHalf * unit));
  const int across = tall ? fw : fh;
  const int half = gap + reach + 1;
  const int pad = std::max(0, half - across / 2);
  Pixmap out = tall ? Padded(fw, fh, pad, 0) : Padded(fw, fh, 0, pad);
  const int W = out.width, H = out.height;
  // The run of the strip along the join (rows of a tall strip, columns of a wide one) and across it.
  const int along = tall ? H : W, wide = tall ? W : H;
  // Where an open end's surface comes from: a face pixel inside the rim light and outline.
  const int inner = std::min(along - 1, std::max(2, static_cast<int>(std::lround(0.09f * side))));
  for (int a = 0; a < along; ++a)
    for (int c = 0; c < wide; ++c) {
      // Distance from the join across the strip, and whether that is over a face (a pad).
      const int fromJoin = static_cast<int>(std::floor(std::fabs(c + 0.5f - wide / 2.f)));
      const bool overFace = fromJoin >= across / 2;
      const bool nearStart = a < reach, nearEnd = a >= along - reach;
      int from = a;
      if ((openStart && a < inner) || (openEnd && a >= along - inner))
        from = a < inner ? inner : along - 1 - inner;
      uint8_t* px = tall ? PixelOf(out, c, a) : PixelOf(out, a, c);
      if (tall) {
        std::copy_n(face.At(reach, from), 4, px);
      } else {
        float surface[4];
        SurfaceAcrossGap(face, from, reach, wide > 1 ? static_cast<float>(c) / (wide - 1) : 0.5f, surface);
        StorePixel(px, surface);
      }
      // At an open end the pads leave the faces beside the turn their own corners.
      if (overFace && ((nearStart && openStart) || (nearEnd && openEnd))) std::fill_n(px, 4, 0);
    }
  return out;
}

// "wordFiller": the middle of a 2 × 2 square of one word. It reaches as far over the four faces as
// the bridges do, so the bridges' ends and the faces' inner corners all lie under one surface: the
// upper faces' surface running into the lower faces', as a wide bridge does.
Pixmap WordFiller(const ArtKey&, int fw, int fh) {
  const float unit = std::max(fw, fh) / 47.1f;
  const int side = std::max(8, static_cast<int>(std::lround(kFaceUnits * unit)));
  const Pixmap face = FaceOfSide(side);
  const int reach = ReachPx(side, unit);
  const int half = static_cast<int>(std::ceil((kGapHalf + kReach) * unit)) + 1;
  Pixmap out = Padded(fw, fh, std::max(0, half - fw / 2), std::max(0, half - fh / 2));
  for (int y = 0; y < out.height; ++y) {
    float surface[4];
    SurfaceAcrossGap(face, reach, reach, out.height > 1 ? static_cast<float>(y) / (out.height - 1) : 0.5f,
                     surface);
    for (int x = 0; x < out.width; ++x) StorePixel(PixelOf(out, x, y), surface);
  }
  return out;
}

// "wordCorner?type=1..4": where a word turns around a cell that is not its own (type 1 upper left .. 4
// lower right: the side of the owner's face the turn is on). The piece lies over everything the word
// has around that turn, as far as the bridges there reach, and draws the turn whole: the surface,
// the two edges that face the other cell running straight up to a small rounded inner corner, and
// nothing over the other cell. Its rectangle starts at the owner face's corner; the gap's middle is
// the face inset (4 units) further on.
Pixmap WordCorner(const ArtKey& key, int fw, int fh) {
  const int type = std::clamp(static_cast<int>(key.FloatOr("type", 1)), 1, 4);
  const float a = std::max(1, std::max(fw, fh)) / 30.82f;  // pixels a unit
  const int side = std::max(8, static_cast<int>(std::lround(kFaceUnits * a)));
  const Pixmap face = FaceOfSide(side);
  const float g = kGapHalf, reach = kReach, fillet = 7, band = 14, fade = 3;
  // The bridges reach g + reach + 1 from the gap's middle; the piece fades out just past them.
  const float R = g + reach + 1 + fade;
  const int pad = static_cast<int>(std::ceil((R + g) * a)) + 1;
  Pixmap out = Padded(fw, fh, pad, pad);
  const auto [du, dv, cx, cy] = TurnFrameOf(type, fw, fh, pad, pad, a);
  const int reachPx = ReachPx(side, a);
  const int mid = side / 2;
  auto facePx = [&](int x, int y) { return face.At(std::clamp(x, 0, side - 1), std::clamp(y, 0, side - 1)); };
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      const float X = x + 0.5f - cx, Y = y + 0.5f - cy;
      const float u = X * du / a, v = Y * dv / a;
      // Past the bridges' reach the faces and bridges below are already right: the piece fades out
      // over its last units there, so the little they differ from it leaves no edge.
      const float edgeFade = std::clamp((R - std::max(std::fabs(u), std::fabs(v))) / fade, 0.f, 1.f);
      // Depth into the word's shape from its edge round the other cell (negative outside).
      const float qx = u + g - fillet, qy = v + g - fillet;
      const float toCorner =
          (qx >= 0 && qy >= 0) ? -std::min(qx, qy) : std::hypot(std::min(qx, 0.f), std::min(qy, 0.f));
      const float depth = toCorner - fillet;
      const float cover = std::clamp(depth * a + 0.5f, 0.f, 1.f) * edgeFade;
      // The surface between the faces above and below the gap, as the bridge there runs it.
      const float t = std::clamp((Y / a + R - fade) / (2 * (R - fade)), 0.f, 1.f);
      float px[4];
      SurfaceAcrossGap(face, mid, reachPx, t, px);
      if (depth < reach) {
        // The edge of the neighbour beside the gap in x (it faces the other cell across y) and of the
        // one beside it in y, met along the diagonal through the rounded corner.
        const int e = std::max(0, static_cast<int>(std::floor(depth * a)));
        const uint8_t* alongX = dv > 0 ? facePx(reachPx, side - 1 - e) : facePx(reachPx, e);
        const uint8_t* alongY = du > 0 ? facePx(side - 1 - e, mid) : facePx(e, mid);
        float w = 0.5f;  // share of the x neighbour's edge
        if (qx >= 0 && qy < 0)
          w = 1;
        else if (qx < 0 && qy >= 0)
          w = 0;
        else if (qx < 0 && qy < 0)
          w = std::atan2(-qy, -qx) / 1.5707964f;
        const float keep = std::clamp((depth - band) / (reach - band), 0.f, 1.f);
        for (int k = 0; k < 4; ++k) {
          const float edge = alongX[k] * w + alongY[k] * (1 - w);
          px[k] = edge + (px[k] - edge) * keep;
        }
      }
      px[3] *= cover;
      StorePixel(PixelOf(out, x, y), px);
    }
  return out;
}

// "wordCornerShadow?type=1..4&of=<shade art>": the shade under a turn's piece, kept to the gaps beside
// the cell the word turns round: that cell may hold another word's face, which the turn's piece draws
// over, or nothing.
Pixmap WordCornerShadow(const ArtKey& key, int fw, int fh) {
  const int type = std::clamp(static_cast<int>(key.FloatOr("type", 3)), 1, 4);
  std::string shade = key.params.count("of") ? key.params.at("of") : "dropShadow";
  std::replace(shade.begin(), shade.end(), ';', '&');
  Pixmap out = ArtKit::Render(shade, fw, fh);
  const float a = std::max(1, std::max(fw, fh)) / 30.82f;
  const auto [du, dv, cx, cy] = TurnFrameOf(type, fw, fh, out.padLeft, out.padTop, a);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      // Position from the other cell's face corner, into that face.
      const float u = (x + 0.5f - cx) * du / a - kGapHalf, v = (y + 0.5f - cy) * dv / a - kGapHalf;
      const float outside = -std::min(u, v);
      uint8_t* px = PixelOf(out, x, y);
      // Faded out towards that cell rather than cut, so over an empty cell it leaves no line.
      px[3] = static_cast<uint8_t>(std::lround(px[3] * std::clamp(outside / kGapHalf, 0.f, 1.f)));
    }
  return out;
}

// "wordBridgeShadow?key=<shade art>": the shade a bridge casts into the gap under it. The art is the
// block shadow's middle column (the shadow is as tall as a block with its pad), kept to the middle
// two thirds, the bridge's own width: it lies over the faces beside the bridge, which shade themselves.
Pixmap WordBridgeShadow(const ArtKey& key, int fw, int fh) {
  std::string shade = key.params.count("of") ? key.params.at("of") : "dropShadow";
  std::replace(shade.begin(), shade.end(), ';', '&');
  const Pixmap full = ArtKit::Render(shade, fh, fh);
  Pixmap out = Crop(full, (fh - fw) / 2, 0, fw, fh);
  // Under the bridge the shade is hidden anyway; left there it would show through the bridge's
  // smoothed edges as a dark line, so it starts at the bridge's lower edge.
  const float keep = fw * (32.1f / 48.16f) / 2 - 1;
  const float top = fh * (122.f + 143.2f) / (2 * 143.2f) - 1;
  for (int y = 0; y < fh; ++y)
    for (int x = 0; x < fw; ++x) {
      const float d = std::fabs(x + 0.5f - fw / 2.f);
      const float cover = std::clamp(keep - d + 0.5f, 0.f, 1.f) * std::clamp(y + 0.5f - top, 0.f, 1.f);
      uint8_t* px = &out.rgba[(static_cast<size_t>(y) * fw + x) * 4];
      px[3] = static_cast<uint8_t>(std::lround(px[3] * cover));
      if (px[3] == 0) px[0] = px[1] = px[2] = 0;
    }
  return out;
}

// "wordGloss": the highlight over a bridge or an upper corner piece. The coloured faces carry no gloss
// (under the word's tint it never showed), and the pieces repeat the faces' surface, so the highlight
// adds no light of its own: any light here shows as a blob on the join.
Pixmap WordGloss(const ArtKey&, int fw, int fh) { return Blank(fw, fh); }

// A soft, flat-bottomed cloud of four puffs, white unless given a colour (its alpha keeps it faint).
Pixmap Cloud(const ArtKey& key, int fw, int fh) {
  const Color colour = key.ColorOr(Color::white());
  ArtFrame c{fw, fh};
  // Local units: x −1..1 across the width, y −0.5..0.5 over a face twice as wide as high.
  const float scale = std::min(fw / 2.f, static_cast<float>(fh));
  Surface srf(fw, fh, {fw / 2.f, fh / 2.f}, scale);
  auto puffs = [](V2 p) {
    float d = SdCircle(p, {-0.45f, -0.12f}, 0.3f);
    d = SmoothUnion(d, SdCircle(p, {-0.05f, 0.02f}, 0.42f), 0.12f);
    d = SmoothUnion(d, SdCircle(p, {0.42f, -0.08f}, 0.32f), 0.12f);
    d = SmoothUnion(d, SdCircle(p, {0.15f, 0.18f}, 0.26f), 0.1f);
    // The base is cut flat a little above the bottom of the face.
    return Both(d, -(p.y + 0.34f));
  };
  srf.Fill(puffs, Flat(colour), 0.08f * scale);
  return Finish(srf, c);
}

// Writes one pixel of `colour`'s shade at alpha `a` (straight alpha, 0..1).
void PutPixel(Pixmap& pm, int x, int y, Color colour, float a) {
  uint8_t* p = PixelOf(pm, x, y);
  p[0] = static_cast<uint8_t>(std::lround(Mathf::Clamp01(colour.r) * 255));
  p[1] = static_cast<uint8_t>(std::lround(Mathf::Clamp01(colour.g) * 255));
  p[2] = static_cast<uint8_t>(std::lround(Mathf::Clamp01(colour.b) * 255));
  p[3] = static_cast<uint8_t>(std::lround(Mathf::Clamp01(a) * 255));
}

// A tiling strip of falling light: soft streaks of different widths that fade out towards the strip's
// sides. Every streak repeats a whole number of times over the height, so the top row continues the
// bottom one and the strip can scroll down without a seam.
Pixmap Stream(const ArtKey& key, int fw, int fh) {
  const Color colour = key.ColorOr(Color::white());
  struct Streak {
    float x, halfWidth, phase;
    int repeats;
    float strength;
  };
  static constexpr Streak kStreaks[] = {{0.22f, 0.07f, 0.1f, 2, 0.8f},
                                        {0.38f, 0.05f, 0.55f, 3, 1.0f},
                                        {0.5f, 0.09f, 0.3f, 1, 0.7f},
                                        {0.63f, 0.05f, 0.8f, 2, 1.0f},
                                        {0.78f, 0.07f, 0.45f, 3, 0.8f}};
  Pixmap pm = Blank(fw, fh);
  for (int y = 0; y < fh; ++y) {
    const float v = (y + 0.5f) / fh;
    for (int x = 0; x < fw; ++x) {
      const float u = (x + 0.5f) / fw;
      // The strip's own glow, strongest down its middle, nothing at its sides.
      const float across = std::max(0.f, 1 - std::fabs(u - 0.5f) * 2);
      float a = 0.35f * across * across;
      for (const Streak& k : kStreaks) {
        const float d = (u - k.x) / k.halfWidth;
        const float band = std::exp(-d * d);
        const float wave = 0.5f + 0.5f * std::sin(2 * Mathf::PI * (k.repeats * v + k.phase));
        a += 0.45f * k.strength * band * wave * wave;
      }
      a = Mathf::Clamp01(a * across) * colour.a;
      PutPixel(pm, x, y, colour, a);
    }
  }
  return pm;
}

// A wide soft haze that thins out from its middle to nothing at the edge of its rectangle.
Pixmap Mist(const ArtKey& key, int fw, int fh) {
  const Color colour = key.ColorOr(Color::white());
  Pixmap pm = Blank(fw, fh);
  for (int y = 0; y < fh; ++y)
    for (int x = 0; x < fw; ++x) {
      const float dx = ((x + 0.5f) / fw - 0.5f) * 2, dy = ((y + 0.5f) / fh - 0.5f) * 2;
      const float r = std::sqrt(dx * dx + dy * dy);
      const float a = SmoothStep(1, 0.1f, r) * colour.a;
      PutPixel(pm, x, y, colour, a);
    }
  return pm;
}

}  // namespace

void RegisterGameArt() {
  using GlyphFn = float (*)(V2);
  auto icon = [](GlyphFn glyph) {
    return [glyph](const ArtKey& key, int fw, int fh) { return GlyphArt(key, fw, fh, glyph, 0.03f); };
  };
  struct Row {
    const char* shape;
    ArtPainter painter;
    std::vector<std::string> sampleKeys = {};
  };
  const Row rows[] = {
      {"coin", Coin},
      {"gradient",
       Gradient,
       {"gradient?from=#0096FF&to=#0039A4", "gradient?from=#F6137D&to=#8D0015&radius=0.2"}},
      {"star", Star, {"star", "star?outline=1"}},
      {"dropShadow", DropShadow, {"dropShadow?color=#1A283A47&inset=0.1&drop=0.07&radius=0.18"}},
      {"lock", Lock},
      {"wordBridge", WordBridge, {"wordBridge", "wordBridge?open=both"}},
      {"wordFiller", WordFiller},
      {"wordCorner", WordCorner, {"wordCorner?type=1", "wordCorner?type=4"}},
      {"wordGloss", WordGloss},
      {"wordBridgeShadow", WordBridgeShadow},
      {"wordCornerShadow", WordCornerShadow, {"wordCornerShadow?type=3", "wordCornerShadow?type=4"}},
      {"chest", Chest, {"chest", "chest?open=1"}},
      {"cloud", Cloud, {"cloud?color=#FFFFFF80"}},
      {"stream", Stream, {"stream?color=#FFFFFFB0"}},
      {"mist", Mist, {"mist?color=#FFFFFF90"}},
      {"icon/back", icon(Back)},
      {"icon/bonus", icon(Bonus)},
      {"icon/calendar", icon(Calendar)},
      {"icon/check", icon(Check)},
      {"icon/close", icon(CloseX)},
      {"icon/dictionary", icon(Book)},
      {"icon/gift", icon(Gift)},
      {"icon/hint", icon(Bulb)},
      {"icon/home", icon(House)},
      {"icon/language", icon(Globe)},
      {"icon/music", icon(Note)},
      {"icon/play", icon(Play)},
      {"icon/plus", icon(Plus)},
      {"icon/reveal", icon(Cards)},
      {"icon/settings", icon(Gear)},
      {"icon/share", icon(Share)},
      {"icon/shuffle", icon(Shuffle)},
      {"icon/sound_off", icon(SoundOff)},
      {"icon/sound_on", icon(SoundOn)},
  };
  for (const Row& row : rows) ArtKit::RegisterShape(row.shape, row.painter, row.sampleKeys);
}

}  // namespace tavlo

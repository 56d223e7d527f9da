// The game's own art (coins, stars, locks, chests and the icons), painted with the art kit's tools.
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
// The pieces are cut from the coloured block face itself, so where they overlap a face they repeat
// its pixels exactly and no seam shows at any size.

constexpr const char* kFaceKey = "block?color=#FFFFFF&shadow=0&gloss=0";

// The w × h area at (x0, y0), with padX / padY more of the source on each side as pads: the pads lie
// over the faces the piece joins, so the piece's smoothed edge falls inside the same colour instead of
// fading to transparent along the join.
Pixmap Crop(const Pixmap& from, int x0, int y0, int w, int h, int padX = 0, int padY = 0) {
  x0 -= padX;
  y0 -= padY;
  w += 2 * padX;
  h += 2 * padY;
  Pixmap out;
  out.width = w;
  out.height = h;
  out.padLeft = out.padRight = padX;
  out.padTop = out.padBottom = padY;
  out.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int sx = std::clamp(x0 + x, 0, from.width - 1), sy = std::clamp(y0 + y, 0, from.height - 1);
      std::copy_n(from.At(sx, sy), 4, &out.rgba[(static_cast<size_t>(y) * w + x) * 4]);
    }
  return out;
}

// A face as large as the bridge is long (the bridge is as long as a face is wide).
Pixmap FaceOfSide(int side) { return ArtKit::Render(kFaceKey, side, side); }

// "wordBridge?open=start|end|both": the strip between two faces. A tall strip (left-right neighbours)
// is the face's middle column band; a wide one (neighbours above and below) its middle row band. An
// open end leaves out the outline there, where a corner piece carries the shape on. A wide strip is
// always open: its ends lie on the faces' sides, under the bridges and corners of the row, and an
// outline there would draw a dark notch inside the shape.
Pixmap WordBridge(const ArtKey& key, int fw, int fh) {
  const bool tall = fh >= fw;
  const int side = std::max(fw, fh);
  const Pixmap face = FaceOfSide(side);
  constexpr int kPad = 2;
  Pixmap out = tall ? Crop(face, (side - fw) / 2, 0, fw, fh, kPad, 0)
                    : Crop(face, 0, (side - fh) / 2, fw, fh, 0, kPad);
  const std::string open = key.params.count("open") ? key.params.at("open") : "";
  const bool openStart = !tall || open == "start" || open == "both";
  const bool openEnd = !tall || open == "end" || open == "both";
  const int rim = std::max(2, side / 40);
  auto copyInner = [&](int x, int y, int ix, int iy) {
    std::copy_n(out.At(ix, iy), 4, &out.rgba[(static_cast<size_t>(y) * out.width + x) * 4]);
  };
  const int W = out.width, H = out.height;
  if (tall) {
    for (int y = 0; y < rim && y < H; ++y)
      for (int x = 0; x < W; ++x) {
        if (openStart) copyInner(x, y, x, std::min(H - 1, rim + rim));
        if (openEnd) copyInner(x, H - 1 - y, x, std::max(0, H - 1 - rim - rim));
      }
  } else {
    for (int x = 0; x < rim && x < W; ++x)
      for (int y = 0; y < H; ++y) {
        if (openStart) copyInner(x, y, std::min(W - 1, rim + rim), y);
        if (openEnd) copyInner(W - 1 - x, y, std::max(0, W - 1 - rim - rim), y);
      }
  }
  return out;
}

// "wordFiller": the middle of a face, for the gap in the middle of a 2 × 2 square of one word.
Pixmap WordFiller(const ArtKey&, int fw, int fh) {
  const int side = std::max(1, static_cast<int>(std::lround(std::max(fw, fh) * 122.f / 47.1f)));
  return Crop(FaceOfSide(side), (side - fw) / 2, (side - fh) / 2, fw, fh, 2, 2);
}

// "wordCorner?type=1..4": the face's colour in the inner corner, rounded away from the corner's
// diagonal (type 1 upper left .. 4 lower right: the side the diagonal cell lies on).
Pixmap WordCorner(const ArtKey& key, int fw, int fh) {
  const int type = std::clamp(static_cast<int>(key.FloatOr("type", 1)), 1, 4);
  const Pixmap face =
      FaceOfSide(std::max(8, static_cast<int>(std::lround(std::max(fw, fh) * 122.f / 30.82f))));
  const uint8_t* mid = face.At(face.width / 2, face.height / 2);
  Pixmap out;
  out.width = fw;
  out.height = fh;
  out.rgba.assign(static_cast<size_t>(fw) * fh * 4, 0);
  // Rows run top to bottom: the upper corners round away towards the top of the piece.
  const float cx = (type == 1 || type == 3) ? 0.f : static_cast<float>(fw);
  const float cy = (type == 1 || type == 2) ? 0.f : static_cast<float>(fh);
  const float r = static_cast<float>(std::min(fw, fh));
  for (int y = 0; y < fh; ++y)
    for (int x = 0; x < fw; ++x) {
      const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      const float cover = std::clamp(d - r + 0.5f, 0.f, 1.f);
      if (cover <= 0) continue;
      uint8_t* px = &out.rgba[(static_cast<size_t>(y) * fw + x) * 4];
      std::copy_n(mid, 3, px);
      px[3] = static_cast<uint8_t>(std::lround(mid[3] * cover));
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

// "wordGloss": the faces' gloss runs out at the edges of a bridge between them; this thin lens of light
// spans the bridge (the middle 32.1 of its 122 units) at the gloss's height and joins the two up.
Pixmap WordGloss(const ArtKey&, int fw, int fh) {
  Pixmap out;
  out.width = fw;
  out.height = fh;
  out.rgba.assign(static_cast<size_t>(fw) * fh * 4, 0);
  const float halfW = fw / 2.f * (32.1f / 122.f), half = fh / 2.f;
  for (int y = 0; y < fh; ++y)
    for (int x = 0; x < fw; ++x) {
      const float u = (x + 0.5f - fw / 2.f) / halfW;
      const float v = ((half - (y + 0.5f)) - 0.55f * half) / (0.12f * half);
      const float a = std::clamp(1 - (u * u + v * v), 0.f, 1.f) * 0.08f;
      if (a <= 0) continue;
      uint8_t* px = &out.rgba[(static_cast<size_t>(y) * fw + x) * 4];
      px[0] = px[1] = px[2] = 255;
      px[3] = static_cast<uint8_t>(std::lround(a * 255));
    }
  return out;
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
      {"chest", Chest, {"chest", "chest?open=1"}},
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

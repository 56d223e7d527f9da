// Fill geometry: clipping the unit square to a band or an angular sector and mapping it onto the quad.
#include "platform/render/ImageMesh.h"

#include <algorithm>
#include <cmath>

namespace tavlo {
namespace {

Vector2 Map(const Quad& q, Vector2 uv) {
  // Corners are bottom-left, top-left, top-right, bottom-right; the quad is a parallelogram.
  return q[0] + (q[3] - q[0]) * uv.x + (q[1] - q[0]) * uv.y;
}

void Triangle(std::vector<MeshVertex>& out, const Quad& q, Vector2 a, Vector2 b, Vector2 c) {
  out.push_back({Map(q, a), a});
  out.push_back({Map(q, b), b});
  out.push_back({Map(q, c), c});
}

void Box(std::vector<MeshVertex>& out, const Quad& q, float u0, float v0, float u1, float v1) {
  if (u1 <= u0 || v1 <= v0) return;
  Triangle(out, q, {u0, v0}, {u1, v0}, {u1, v1});
  Triangle(out, q, {u0, v0}, {u1, v1}, {u0, v1});
}

// The part u0..u1 × v0..v1 of the face showing the texture from (tu, tv) on, one texture unit per face.
void ShiftedBox(std::vector<MeshVertex>& out, const Quad& q, float u0, float v0, float u1, float v1, float tu,
                float tv) {
  if (u1 - u0 <= 1e-6f || v1 - v0 <= 1e-6f) return;
  auto vertex = [&](float u, float v) { return MeshVertex{Map(q, {u, v}), {tu + (u - u0), tv + (v - v0)}}; };
  out.push_back(vertex(u0, v0));
  out.push_back(vertex(u1, v0));
  out.push_back(vertex(u1, v1));
  out.push_back(vertex(u0, v0));
  out.push_back(vertex(u1, v1));
  out.push_back(vertex(u0, v1));
}

float Fraction(float x) { return x - std::floor(x); }

// Where a ray from `c` at `degrees` leaves the unit square.
Vector2 RayToSquare(Vector2 c, float degrees) {
  float r = degrees * Mathf::Deg2Rad;
  Vector2 d{std::cos(r), std::sin(r)};
  float t = 1e9f;
  if (d.x > 1e-6f) t = std::min(t, (1 - c.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
  if (d.y > 1e-6f) t = std::min(t, (1 - c.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
  Vector2 p = c + d * t;
  return {Mathf::Clamp01(p.x), Mathf::Clamp01(p.y)};
}

// A fan from `c` over the square between angles `from` and `to` (degrees, from < to).
void Sector(std::vector<MeshVertex>& out, const Quad& q, Vector2 c, float from, float to) {
  if (to - from <= 1e-4f) return;
  std::vector<float> angles{from, to};
  for (Vector2 corner : {Vector2{1, 1}, Vector2{0, 1}, Vector2{0, 0}, Vector2{1, 0}}) {
    Vector2 d = corner - c;
    if (d.magnitude() < 1e-6f) continue;
    float a = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
    // The corner's angle may lie a turn away from the sweep's range.
    for (float k : {-720.f, -360.f, 0.f, 360.f, 720.f})
      if (a + k > from && a + k < to) angles.push_back(a + k);
  }
  std::sort(angles.begin(), angles.end());
  for (size_t i = 1; i < angles.size(); ++i) {
    Vector2 a = RayToSquare(c, angles[i - 1]), b = RayToSquare(c, angles[i]);
    float cross = (a.x - c.x) * (b.y - c.y) - (a.y - c.y) * (b.x - c.x);
    if (std::fabs(cross) > 1e-7f) Triangle(out, q, c, a, b);
  }
}

}  // namespace

bool HasTextureOffset(const DrawImage& image) {
  if (image.type == Image::Type::Filled) return false;
  return Fraction(image.textureOffset.x) > 1e-6f || Fraction(image.textureOffset.y) > 1e-6f;
}

std::vector<MeshVertex> ImageTriangles(const DrawImage& image) {
  std::vector<MeshVertex> out;
  const Quad& q = image.corners;
  if (image.type != Image::Type::Filled) {
    if (!HasTextureOffset(image)) {
      Box(out, q, 0, 0, 1, 1);
      return out;
    }
    // Face point p shows texture point p + offset, wrapped: the face splits where that crosses 1.
    const float ou = Fraction(image.textureOffset.x), ov = Fraction(image.textureOffset.y);
    const float cu = 1 - ou, cv = 1 - ov;
    ShiftedBox(out, q, 0, 0, cu, cv, ou, ov);
    ShiftedBox(out, q, cu, 0, 1, cv, 0, ov);
    ShiftedBox(out, q, 0, cv, cu, 1, ou, 0);
    ShiftedBox(out, q, cu, cv, 1, 1, 0, 0);
    return out;
  }
  float amount = Mathf::Clamp01(image.fillAmount);
  int origin = ((image.fillOrigin % 4) + 4) % 4;
  switch (image.fillMethod) {
    case Image::FillMethod::Horizontal:
      if (origin % 2 == 0)
        Box(out, q, 0, 0, amount, 1);
      else
        Box(out, q, 1 - amount, 0, 1, 1);
      return out;
    case Image::FillMethod::Vertical:
      if (origin % 2 == 0)
        Box(out, q, 0, 0, 1, amount);
      else
        Box(out, q, 0, 1 - amount, 1, 1);
      return out;
    default:
      break;
  }
  Vector2 centre;
  float start = 0, sweep = 0;  // the sector counter-clockwise from `start`, full size `sweep`
  if (image.fillMethod == Image::FillMethod::Radial360) {
    centre = {0.5f, 0.5f};
    static constexpr float kEdge[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    sweep = 360;
    start = kEdge[origin];
  } else if (image.fillMethod == Image::FillMethod::Radial180) {
    // Origins bottom, left, top, right, as the half-circle fill numbers them.
    static constexpr Vector2 kMid[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
    static constexpr float kBase[4] = {0, 270, 180, 90};  // the half turn that lies inside the square
    centre = kMid[origin];
    sweep = 180;
    start = kBase[origin];
  } else {
    static constexpr Vector2 kCorner[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    static constexpr float kBase[4] = {0, 270, 180, 90};
    centre = kCorner[origin];
    sweep = 90;
    start = kBase[origin];
  }
  float shown = sweep * amount;
  if (image.fillMethod == Image::FillMethod::Radial360) {
    // Around the centre the fill starts at the origin edge and turns (counter)clockwise from there.
    if (image.fillClockwise)
      Sector(out, q, centre, start - shown, start);
    else
      Sector(out, q, centre, start, start + shown);
  } else {
    // About an edge or corner, clockwise sweeps from the far end of the range towards the near end.
    if (image.fillClockwise)
      Sector(out, q, centre, start + sweep - shown, start + sweep);
    else
      Sector(out, q, centre, start, start + shown);
  }
  return out;
}

}  // namespace tavlo

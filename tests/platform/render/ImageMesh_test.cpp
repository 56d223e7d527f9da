// Tests of the fill geometry: how much of the image each fill shows, and where.
#include "platform/render/ImageMesh.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tavlo {
namespace {

// Measures the triangles made by ImageTriangles instead of comparing vertices, so the fill tests
// do not depend on how a shape is cut up. Filled describes an image on the unit square, and InUv
// adds up its triangles in texture space: the area is the share of the image shown and the
// centroid tells where that share lies. The remaining tests work on positions, checking a turned
// quad and the pieces an offset texture is cut into.
struct Coverage {
  float area = 0;
  Vector2 centroid;
};

// Weights each triangle's centre by its area and divides by the total. Each area must be positive,
// so a flipped triangle is reported instead of silently cancelling out another.
Coverage InUv(const std::vector<MeshVertex>& tris) {
  Coverage c;
  Vector2 sum;
  // Written as i + 2 < size because size() - 2 would wrap around to a huge number for an empty
  // mesh.
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    Vector2 a = tris[i].uv, b = tris[i + 1].uv, d = tris[i + 2].uv;
    float area = ((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x)) / 2;
    EXPECT_GT(area, 0) << "triangle " << i / 3 << " is not counter-clockwise";
    c.area += area;
    sum += (a + b + d) * (area / 3);
  }
  // With nothing shown the centroid stays at its default, which avoids dividing by zero.
  if (c.area > 0) c.centroid = sum / c.area;
  return c;
}

// The corners run bottom-left, top-left, top-right, bottom-right, the order the builder uses.
DrawImage Filled(Image::FillMethod method, int origin, float amount, bool clockwise) {
  DrawImage d;
  d.corners = {Vector2{0, 0}, Vector2{0, 1}, Vector2{1, 1}, Vector2{1, 0}};
  d.type = Image::Type::Filled;
  d.fillMethod = method;
  d.fillOrigin = origin;
  d.fillAmount = amount;
  d.fillClockwise = clockwise;
  return d;
}

// The area alone would not tell origins or directions apart, so the centre is checked as well.
// Horizontal from origin 1 at 0.3 shows u 0.7..1, whose centre is 0.85.
TEST(ImageMesh, FillsCoverTheirShareInTheRightPlace) {
  using M = Image::FillMethod;
  struct Case {
    M method;
    int origin;
    float amount;
    bool clockwise;
    float area;
    float cu, cv;  // where the shown part's centre lies
  } cases[] = {
      {M::Horizontal, 0, 0.3f, true, 0.3f, 0.15f, 0.5f},
      {M::Horizontal, 1, 0.3f, true, 0.3f, 0.85f, 0.5f},
      {M::Vertical, 0, 0.5f, true, 0.5f, 0.5f, 0.25f},
      {M::Vertical, 1, 0.5f, true, 0.5f, 0.5f, 0.75f},
      {M::Radial360, 0, 0.25f, true, 0.25f, 0.25f, 0.25f},   // six o'clock to nine: lower left
      {M::Radial360, 0, 0.25f, false, 0.25f, 0.75f, 0.25f},  // six to three: lower right
      {M::Radial360, 2, 0.5f, true, 0.5f, 0.75f, 0.5f},      // twelve to six through three
      {M::Radial360, 1, 1.0f, true, 1.0f, 0.5f, 0.5f},
      {M::Radial180, 0, 0.5f, false, 0.5f, 0.75f, 0.5f},
      {M::Radial180, 0, 0.5f, true, 0.5f, 0.25f, 0.5f},
      {M::Radial180, 1, 0.5f, false, 0.5f, 0.5f, 0.25f},  // origin 1 is the left edge: lower half first
      {M::Radial180, 1, 0.5f, true, 0.5f, 0.5f, 0.75f},
      {M::Radial90, 0, 0.5f, false, 0.5f, 2 / 3.f, 1 / 3.f},
      {M::Radial90, 2, 1.0f, true, 1.0f, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(c.method) << " origin " << c.origin
                                    << " amount " << c.amount << " clockwise " << c.clockwise);
    // Half of a counter-clockwise Radial90 from origin 0 is the triangle (0, 0), (1, 0), (1, 1),
    // hence its centre at (2/3, 1/3).
    Coverage cov = InUv(ImageTriangles(Filled(c.method, c.origin, c.amount, c.clockwise)));
    EXPECT_NEAR(cov.area, c.area, 1e-4);
    EXPECT_NEAR(cov.centroid.x, c.cu, 1e-3);
    EXPECT_NEAR(cov.centroid.y, c.cv, 1e-3);
  }
  EXPECT_TRUE(ImageTriangles(Filled(M::Radial360, 0, 0, true)).empty());
}

TEST(ImageMesh, PositionsFollowTheTurnedQuad) {
  DrawImage d;
  d.corners = {Vector2{600, 880}, Vector2{500, 880}, Vector2{500, 1080}, Vector2{600, 1080}};
  auto tris = ImageTriangles(d);
  ASSERT_EQ(tris.size(), 6u);
  for (const MeshVertex& v : tris) {
    // u runs along bottom-left → bottom-right (+y here), v along bottom-left → top-left (-x).
    EXPECT_FLOAT_EQ(v.position.x, 600 - 100 * v.uv.y);
    EXPECT_FLOAT_EQ(v.position.y, 880 + 200 * v.uv.x);
  }
}

// A fractional offset cuts the face in two along its axis, so 0.3 and 0.6 together give four
// pieces. Whole offsets such as (2, -3) land on the same texels and cut nothing.
TEST(ImageMesh, AnOffsetTextureWrapsAndEveryPieceStaysInsideTheTexture) {
  struct Case {
    Vector2 offset;
    size_t pieces;
  } const cases[] = {{{0.25f, 0}, 2},     {{0, 0.5f}, 2}, {{0.3f, 0.6f}, 4},
                     {{1.25f, -0.5f}, 4}, {{2, -3}, 1},   {{0, 0}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "offset " << c.offset.x << ", " << c.offset.y);
    DrawImage d;
    d.corners = {Vector2{0, 0}, Vector2{0, 50}, Vector2{200, 50}, Vector2{200, 0}};
    d.textureOffset = c.offset;
    const auto tris = ImageTriangles(d);
    EXPECT_EQ(tris.size(), c.pieces * 6);
    // Whole-number offsets must count as no offset at all, in step with the single piece they
    // give.
    EXPECT_EQ(HasTextureOffset(d), c.pieces > 1);
    float area = 0;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
      const Vector2 a = tris[i].position, b = tris[i + 1].position, e = tris[i + 2].position;
      area += ((b.x - a.x) * (e.y - a.y) - (b.y - a.y) * (e.x - a.x)) / 2;
    }
    EXPECT_NEAR(area, 200 * 50, 1e-2f) << "the pieces cover the face once";
    for (const MeshVertex& v : tris) {
      ASSERT_GE(v.uv.x, -1e-5f);
      ASSERT_LE(v.uv.x, 1 + 1e-5f);
      ASSERT_GE(v.uv.y, -1e-5f);
      ASSERT_LE(v.uv.y, 1 + 1e-5f);
    }
    // Each piece's centre shows the texture at the face point plus the offset, wrapped.
    for (size_t i = 0; i + 5 < tris.size(); i += 6) {
      // Each piece is six vertices, and the first and third are opposite corners, so their
      // midpoint is its centre. Centres avoid the seams, where u or v could be either 0 or 1.
      const Vector2 centre = (tris[i].position + tris[i + 2].position) * 0.5f;
      const Vector2 uv = (tris[i].uv + tris[i + 2].uv) * 0.5f;
      // For offset 0.25 the cut is at x = 150. The centres 75 and 175 give 0.625 and 1.125, and
      // the second wraps to 0.125. Subtracting the floor also brings negative offsets into 0..1.
      const float fu = centre.x / 200 + c.offset.x, fv = centre.y / 50 + c.offset.y;
      EXPECT_NEAR(uv.x, fu - std::floor(fu), 1e-4f);
      EXPECT_NEAR(uv.y, fv - std::floor(fv), 1e-4f);
    }
  }
}

TEST(ImageMesh, AFilledImageIgnoresTheOffset) {
  DrawImage d = Filled(Image::FillMethod::Horizontal, 0, 0.5f, true);
  d.textureOffset = {0.25f, 0};
  EXPECT_FALSE(HasTextureOffset(d));
  // The shown part stays u 0..0.5 with its centre at 0.25; had the offset been applied, the centre
  // would move to 0.5.
  Coverage cov = InUv(ImageTriangles(d));
  EXPECT_NEAR(cov.area, 0.5f, 1e-4f);
  EXPECT_NEAR(cov.centroid.x, 0.25f, 1e-4f);
}

}  // namespace
}  // namespace tavlo

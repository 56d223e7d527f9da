// The triangles that show an image: its whole quad, or the part a horizontal, vertical or radial fill leaves.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/render/DrawList.h"

namespace tavlo {

// uv is where the vertex samples the texture; without an offset it spans the image's rectangle: u = 0 at
// the left edge, 1 at the right; v = 0 at the BOTTOM, 1 at the top (a texture stored top row first
// samples at y = 1 - v).
struct MeshVertex {
  Vector2 position;  // canvas units
  Vector2 uv;
};

// A triangle list (three vertices per triangle), counter-clockwise in uv space. Simple, sliced and tiled
// images give the whole quad (two triangles); filled ones the visible part of the fill, so an amount of
// 0 gives nothing. Fill origins: Horizontal 0 = left, 1 = right; Vertical 0 = bottom, 1 = top;
// Radial360 grows from the bottom (0), right (1), top (2) or left (3) edge around the centre; Radial180
// turns about the middle of the bottom (0), left (1), top (2) or right (3) edge; Radial90 about the
// bottom-left (0), top-left (1), top-right (2) or bottom-right (3) corner. Clockwise is as seen on screen.
// A whole image with a texture offset is cut where the shifted texture wraps, into up to four boxes
// whose uv each stay inside 0..1, so devices without a wrapping sampler draw it too.
std::vector<MeshVertex> ImageTriangles(const DrawImage& image);

// True when the image's texture is shifted (a whole image with an offset that is not a whole number).
bool HasTextureOffset(const DrawImage& image);

}  // namespace tavlo

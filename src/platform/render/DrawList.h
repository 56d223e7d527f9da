// What one frame shows, in drawing order: the scene walk writes it, a render device draws it.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Math.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiTypes.h"

namespace tavlo {

// Every position here is in canvas units: origin at the lower-left corner of the canvas, y up.
// Corners are always listed bottom-left, top-left, top-right, bottom-right of the element's own
// rectangle (as RectTransform::GetWorldCorners), so after a rotation "bottom-left" is still the
// corner that was bottom-left before it; texture u runs bottom-left → bottom-right, v bottom → top.
using Quad = std::array<Vector2, 4>;

// Where the pixels of an image or particle come from. Exactly one of these applies:
//   artKey non-empty  → procedural art from ArtKit (the sprite name was "art:<key>");
//   sprite non-null   → a sprite the front end loaded (its `native` is the front end's texture);
//   neither           → no texture: a plain quad in the command's colour.
// `name` is the sprite name the game asked for, kept for logs and recording devices.
struct SpriteSource {
  std::string name;
  std::string artKey;
  std::shared_ptr<const Sprite> sprite;

  bool isArt() const { return !artKey.empty(); }
  bool isPlain() const { return artKey.empty() && !sprite; }
};

// An axis-aligned clip rectangle in canvas units (the intersection of every RectMask2D above).
using ClipRect = std::optional<Rect>;

struct DrawImage {
  Quad corners;
  // Graphic colour with its alpha multiplied by the inherited CanvasGroup alpha. Straight (not
  // premultiplied) alpha; the sprite's pixels are multiplied by it (tint).
  Color color;
  SpriteSource sprite;
  Image::Type type = Image::Type::Simple;
  Image::FillMethod fillMethod = Image::FillMethod::Radial360;
  Image::FillOrigin fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount = 1;  // already clamped to 0..1; only Filled images use it
  bool preserveAspect = false;
  // The Image's mainTextureOffset: texture coordinates are shifted by it and wrap (not for Filled).
  Vector2 textureOffset{0, 0};
  ClipRect clip;
  const SceneObject* source = nullptr;  // for tests and recording devices; never dereference after the frame
};

// The Text's style (font size in canvas units) rides along as the base.
struct DrawText : TextStyle {
  Quad corners;
  std::string text;           // as written, tags included
  std::vector<TextRun> runs;  // the runs to draw (tags parsed when richText is on)
  std::string font;           // family; empty = the device's default
  // Like DrawImage::color: alpha already includes the CanvasGroup alpha. Runs carry their own
  // colours from the tags; the device multiplies each run's alpha by `groupAlpha`.
  Color color;
  float groupAlpha = 1;
  bool richText = true;
  ClipRect clip;
  const SceneObject* source = nullptr;
};

struct DrawParticle {
  Vector2 position;    // centre, canvas units
  float size = 1;      // edge length of the particle's square, canvas units
  float rotation = 0;  // degrees, counter-clockwise
  Color color;         // alpha includes the CanvasGroup alpha
};

struct DrawParticles {
  // The texture of every particle: an Image's sprite on the emitter's object if there is one,
  // else a soft round dot ("art:particle/dot").
  SpriteSource sprite;
  std::vector<DrawParticle> particles;
  ClipRect clip;
  const SceneObject* source = nullptr;
};

struct DrawLine {
  std::vector<Vector2> points;  // world (canvas) points
  std::vector<float> widths;    // one per point, canvas units
  std::vector<Color> colors;    // one per point, alpha includes the CanvasGroup alpha
  bool loop = false;            // a closing segment joins the last point to the first
  ClipRect clip;
  const SceneObject* source = nullptr;
};

using DrawCommand = std::variant<DrawImage, DrawText, DrawParticles, DrawLine>;

struct DrawList {
  Vector2 canvasSize;                 // reference units (Screen::canvasSize())
  std::vector<DrawCommand> commands;  // back to front

  void Clear() { commands.clear(); }
};

}  // namespace tavlo

// Our own artwork drawn in code: anti-aliased sprites at any size, from shapes the engine and the game
// register.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace tavlo {

// RGBA8 pixels, bytes in the order R, G, B, A (SDL_PIXELFORMAT_RGBA32), rows top to bottom, STRAIGHT
// (not premultiplied) alpha, so a device can upload it as is and draw with ordinary alpha blending.
// Fully transparent pixels are all zero, which keeps bytes deterministic.
//
// Some art reaches outside the rectangle it decorates (a block's drop shadow, a glow): the pad
// fields say how many pixels of the image lie outside the face on each side. The face — what the
// element's rectangle shows — is the pixmap minus the pads; see ArtKit::ExpandQuad.
struct Pixmap {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  int padLeft = 0, padTop = 0, padRight = 0, padBottom = 0;

  int faceWidth() const { return width - padLeft - padRight; }
  int faceHeight() const { return height - padTop - padBottom; }
  const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Art keys read "<shape>[?name=value&name=value...]". The kit draws these shapes itself:
//   "block?color=#F5B041"          a raised rounded tile: rounded face with a vertical gradient, rim
//                                   light, soft drop shadow below (pads)
//   "circle?color=#FFFFFF"  "ring?color=#FFFFFF&width=0.12"  "button?color=#4CB050"
//   "plate?color=#FFFFFF&radius=0.2"  rounded panel with a soft edge shadow (pads); "panel" is flat
//   "arrow/left" "arrow/right" "arrow/up" "arrow/down" "arrow/back"
//   "particle/dot"  "particle/spark"
// and draws whatever else was registered with RegisterShape (the game registers its own icons).
// Common parameters: color (#RGB, #RRGGBB, #RRGGBBAA), radius (corner radius as a fraction of the
// shorter side), shadow=0 (no drop shadow), gloss=0 (a block without its gloss). Icons are
// white-on-transparent unless given a color, so an Image's colour tints them.
//
// A sprite name maps to art by the prefix "art:" ("art:block?color=#F5B041"); any other sprite name
// is a resource path of one of our PNG files under assets/ (Resources::ResolvePath finds it).
namespace art {
struct ArtKey;
}

// Draws one shape: the parsed key and the face size in pixels in, the art out.
using ArtPainter = std::function<Pixmap(const art::ArtKey& key, int faceWidth, int faceHeight)>;

class ArtKit {
 public:
  static constexpr std::string_view kSpritePrefix = "art:";

  // The art key of a sprite name, or "" when the name names a file (or nothing).
  static std::string ArtKeyOfSpriteName(std::string_view spriteName);
  // Adds `shape` (the part of a key before '?') with its painter and the keys that show it off (none:
  // the shape's name alone); a shape registered again is replaced. Drops the cache, so art drawn
  // before shows the new look.
  static void RegisterShape(std::string shape, ArtPainter painter, std::vector<std::string> sampleKeys = {});
  // True when `key` names a shape this kit draws (parameters are not checked).
  static bool IsKnownKey(std::string_view key);
  // Every shape this kit draws, with the representative keys each was registered with, in order of
  // registration (tools, contact sheets, tests).
  static std::vector<std::string> AllKeys();

  // The art for `key` with a face of faceWidth × faceHeight pixels (each clamped to 1..4096).
  // Cached by key and size: the same request returns the same buffer. An unknown key logs a warning
  // once and yields a plain white face, so an Image's colour still shows.
  static std::shared_ptr<const Pixmap> Get(std::string_view key, int faceWidth, int faceHeight);
  // One piece of art a frame is about to ask Get for.
  struct Request {
    std::string key;
    int faceWidth = 0, faceHeight = 0;
  };
  // Paints the requests the cache does not hold yet, several at once on up to `workers` threads (0:
  // one per core, at most eight) besides the calling one, and caches them, so the Gets that follow
  // find them drawn. A frame that first shows a whole screen asks for dozens of pieces; painted one
  // after another they would stall it. Returns once every request is cached.
  static void PaintMissing(const std::vector<Request>& requests, int workers = 0);
  // The requests the cache does not hold yet, each piece once, in their order.
  static std::vector<Request> Missing(const std::vector<Request>& requests);
  // Draws without the cache (tools and tests).
  static Pixmap Render(std::string_view key, int faceWidth, int faceHeight);

  // Rounds a wanted face size in pixels to one of a few sizes per octave, so a scale tween does not
  // make a new texture every frame. Devices ask for Get(key, BucketSize(w), BucketSize(h)).
  static int BucketSize(float pixels);

  // The quad to draw a pixmap on so that its face covers `face` (corners bottom-left, top-left,
  // top-right, bottom-right, canvas units, y up): the face grown by the pads.
  static std::array<Vector2, 4> ExpandQuad(const std::array<Vector2, 4>& face, const Pixmap& art);

  static void ClearCache();
  static size_t cacheSize();
};

// Minimal PNG writing for tools and tests that run without SDL (stored deflate, straight RGBA).
std::vector<uint8_t> EncodePng(const Pixmap& pixmap);
bool WritePng(const std::string& path, const Pixmap& pixmap);

}  // namespace tavlo

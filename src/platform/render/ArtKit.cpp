// The art kit's registry of shapes, the engine's own shapes (tiles, plates, discs, arrows, particles) and its
// cache.
#include "platform/render/ArtKit.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <tuple>

#include "platform/core/Log.h"
#include "platform/render/ArtPaint.h"

namespace tavlo {
namespace {

using namespace art;

// ---- the engine's shapes ----

// Pixel-space shapes whose face is the whole rectangle (blocks, plates), with shadow pads around it.
Pixmap RoundedTile(const ArtKey& key, int fw, int fh, bool tile) {
  // Blur, drop, radius and depth are fractions of the shorter side, so a long plate keeps the
  // corners of a square one of the same height.
  float s = static_cast<float>(std::min(fw, fh));
  bool shadow = key.Flag("shadow", true);
  Color base = key.ColorOr(tile ? Hex("#FFF6E6") : Hex("#FFFFFF"));
  float radius = Mathf::Clamp(key.FloatOr("radius", tile ? 0.22f : 0.16f), 0.f, 0.5f) * s;
  // Panels share the plate's painter and differ by a smaller default radius here and a flat fill
  // below.
  if (key.shape == "panel") radius = Mathf::Clamp(key.FloatOr("radius", 0.06f), 0.f, 0.5f) * s;
  float blur = shadow ? std::max(1.f, (tile ? 0.07f : 0.045f) * s) : 0;
  float drop = shadow ? (tile ? 0.06f : 0.025f) * s : 0;
  ArtFrame c{fw, fh};
  if (shadow) {
    // The pads make room for the shadow, which falls downwards, so the bottom gets more than the
    // top. A 200x100 tile has blur 7 and drop 6: the sides get ceil(10.5) = 11, the top ceil(4.5)
    // = 5 and the bottom ceil(16.5) = 17.
    c.padL = c.padR = static_cast<int>(std::ceil(blur * 1.5f));
    c.padT = std::max(0, static_cast<int>(std::ceil(blur * 1.5f - drop)));
    c.padB = static_cast<int>(std::ceil(blur * 1.5f + drop));
  }
  int W = fw + c.padL + c.padR, H = fh + c.padT + c.padB;
  // The origin is the centre of the face, not of the padded picture, and one unit is one pixel, so
  // the shapes below can ignore the pads.
  Surface srf(W, H, {c.padL + fw / 2.f, c.padT + fh / 2.f}, 1);
  V2 half{fw / 2.f, fh / 2.f};
  auto whole = [=](V2 p) { return SdBox(p, {0, 0}, half, radius); };
  if (shadow) srf.Shadow(whole, Color{0.1f, 0.05f, 0.15f, tile ? 0.38f : 0.28f}, blur, {0, -drop});

  if (tile) {
    // The tile's side: the whole rectangle in a deep shade, with the top surface raised above it.
    float depth = 0.085f * s;
    srf.Fill(whole, VGrad(Darker(base, 0.22f), Darker(base, 0.38f), -half.y, -half.y + depth * 2));
    // Shorter by depth and raised by half of it, the top surface meets the upper edge and leaves
    // the side showing below. On a 100-pixel square depth is 8.5 and the top runs from -41.5 to
    // 50.
    V2 topHalf{half.x, half.y - depth / 2};
    V2 topC{0, depth / 2};
    auto top = [=](V2 p) { return SdBox(p, topC, topHalf, radius); };
    srf.Fill(top, VGrad(Lighter(base, 0.35f), Darker(base, 0.04f), -half.y + depth, half.y));
    // Rim light along the upper edge, fading out towards the middle.
    float rim = std::max(1.f, 0.035f * s);
    // Distances are negative inside a shape, so combining top(p) with -(top(p) + rim) leaves a
    // band as wide as rim just inside the edge. The outlines below are cut the same way.
    srf.Fill([=](V2 p) { return Both(top(p), -(top(p) + rim)); },
             [=](V2 p) {
               return Color{1, 1, 1, 0.75f * Mathf::InverseLerp(0, half.y, p.y)};
             });
    // A soft gloss across the upper half (gloss=0 leaves it out: strips cut from the tile to join two
    // tiles show the tile's surface where the gloss has run out).
    if (key.Flag("gloss", true))
      srf.Fill(
          [=](V2 p) {
            return Both(SdEllipse(p, {0, half.y * 0.55f}, {half.x * 0.8f, half.y * 0.35f}), top(p) + rim);
          },
          [=](V2 p) {
            return Color{1, 1, 1, 0.22f * Mathf::InverseLerp(0, half.y, p.y)};
          },
          0.12f * s);
    // A fine darker outline keeps the silhouette on light backgrounds.
    srf.Fill([=](V2 p) { return Both(whole(p), -(whole(p) + 1.2f)); },
             Flat(Alpha(Darker(base, 0.5f), 0.45f)));
  } else {
    bool flat = key.shape == "panel";
    srf.Fill(whole, flat ? Flat(base) : VGrad(Lighter(base, 0.12f), Darker(base, 0.07f), -half.y, half.y));
    float rim = std::max(1.f, 0.02f * s);
    srf.Fill([=](V2 p) { return Both(whole(p), -(whole(p) + rim)); },
             [=](V2 p) {
               return Color{1, 1, 1, 0.5f * Mathf::InverseLerp(half.y * 0.3f, half.y, p.y)};
             });
    srf.Fill([=](V2 p) { return Both(whole(p), -(whole(p) + 1.2f)); },
             Flat(Alpha(Darker(base, 0.45f), 0.25f)));
  }
  return Finish(srf, c);
}

Pixmap Circle(const ArtKey& key, int fw, int fh) {
  Icon ic(fw, fh);
  // One pixel in from the face's edge, so the rim's anti-aliasing is not cut off.
  float r = 1 - ic.px();
  ic.srf.Fill([r](V2 p) { return SdCircle(p, {0, 0}, r); }, Flat(key.ColorOr(Color::white())));
  return Finish(ic.srf, ic.c);
}

Pixmap Ring(const ArtKey& key, int fw, int fh) {
  Icon ic(fw, fh);
  float t = Mathf::Clamp(key.FloatOr("width", 0.12f), 0.01f, 1.f);
  float r = 1 - ic.px();
  // The absolute distance makes a band reaching t to either side of radius r - t, so "width" is
  // half the ring's thickness. With 0.12 the ring covers about 0.76 to 1 of the radius; from about
  // 0.5 the hole closes and a disc is left.
  ic.srf.Fill(
      [=](V2 p) {
        return std::fabs(SdCircle(p, {0, 0}, r - t)) - t;
      },
      Flat(key.ColorOr(Color::white())));
  return Finish(ic.srf, ic.c);
}

// A round push button: the tile's look on a disc.
Pixmap Button(const ArtKey& key, int fw, int fh) {
  Icon ic(fw, fh, 0.1f);
  Color base = key.ColorOr(Hex("#4CB050"));
  auto disc = [](V2 p) { return SdCircle(p, {0, 0}, 1); };
  // Its upper edge touches the disc's at 0.06 + 0.94 = 1, while its lower edge stops at -0.88,
  // which leaves a crescent 0.12 high as the button's side.
  auto top = [](V2 p) { return SdCircle(p, {0, 0.06f}, 0.94f); };
  // The blur is multiplied by scale() to get pixels, while the offset stays in the icon's own
  // units, where the face has radius 1.
  ic.srf.Shadow(disc, Color{0.1f, 0.05f, 0.15f, 0.35f}, 0.06f * ic.srf.scale(), {0, -0.08f});
  ic.srf.Fill(disc, Flat(Darker(base, 0.3f)));
  ic.srf.Fill(top, VGrad(Lighter(base, 0.3f), Darker(base, 0.05f), -0.9f, 1));
  ic.srf.Fill([=](V2 p) { return Both(top(p), -(top(p) + 0.05f)); },
              [](V2 p) {
                return Color{1, 1, 1, 0.6f * Mathf::InverseLerp(0, 1, p.y)};
              });
  ic.srf.Fill(
      [=](V2 p) {
        return Both(SdEllipse(p, {0, 0.5f}, {0.62f, 0.32f}), top(p));
      },
      [](V2 p) {
        return Color{1, 1, 1, 0.2f * Mathf::InverseLerp(0.2f, 0.8f, p.y)};
      },
      0.1f * ic.srf.scale());
  return Finish(ic.srf, ic.c);
}

float ArrowRight(V2 p) {
  std::vector<V2> v{{-0.78f, -0.2f}, {0.02f, -0.2f}, {0.02f, -0.56f}, {0.8f, 0},
                    {0.02f, 0.56f},  {0.02f, 0.2f},  {-0.78f, 0.2f}};
  // Subtracting 0.07 grows the outline by that much and rounds its corners, so the tip at 0.8
  // reaches 0.87.
  return SdPolygon(p, v) - 0.07f;
}

Pixmap Arrow(const ArtKey& key, int fw, int fh, std::string_view dir) {
  Sdf sdf;
  if (dir == "back") {
    sdf = [](V2 p) { return SdPolyline(p, {{0.3f, 0.66f}, {-0.34f, 0}, {0.3f, -0.66f}}, 0.16f); };
  } else {
    // The sampled point is turned, not the arrow, so the angle runs the other way: for "up", -90
    // takes the point (0, 1) to the tip's side at (1, 0). Any other name ends as down.
    float angle = dir == "right" ? 0.f : dir == "up" ? -90.f : dir == "left" ? 180.f : 90.f;
    sdf = [angle](V2 p) { return ArrowRight(Rot(p, angle)); };
  }
  return GlyphArt(key, fw, fh, sdf);
}

Pixmap Particle(const ArtKey& key, int fw, int fh, bool spark) {
  Icon ic(fw, fh);
  Color c = key.ColorOr(Color::white());
  if (spark) {
    auto pts = StarPoints({0, 0}, 1.0f, 0.18f, 4);
    // The faint glow is painted first so that the star lies on top of it.
    ic.srf.Fill([](V2 p) { return SdCircle(p, {0, 0}, 0.25f); }, Flat(Alpha(c, 0.6f)), 0.5f * ic.srf.scale());
    ic.srf.Fill([pts](V2 p) { return SdPolygon(p, pts); }, Flat(c), 0.08f * ic.srf.scale());
  } else {
    // The alpha falls from full at the centre to half at distance 0.5 and zero at 1, so the dot
    // has no visible edge at the picture's border.
    ic.srf.Fill(
        [](V2 p) {
          return SdCircle(p, {0, 0}, 0.55f);
        },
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

// ---- the shapes the kit knows ----

struct ShapeEntry {
  std::string shape;
  ArtPainter painter;
  std::vector<std::string> sampleKeys = {};  // none: the shape's name alone
};

// The painter keeps only a view of dir, so the text must outlive it; the table below passes string
// literals, which do.
ArtPainter ArrowPainter(std::string_view dir) {
  return [dir](const ArtKey& key, int fw, int fh) { return Arrow(key, fw, fh, dir); };
}

// The engine's own shapes, one row each; the game adds its art through ArtKit::RegisterShape.
std::vector<ShapeEntry> BuiltInShapes() {
  auto tile = [](const ArtKey& key, int fw, int fh) { return RoundedTile(key, fw, fh, true); };
  auto plate = [](const ArtKey& key, int fw, int fh) { return RoundedTile(key, fw, fh, false); };
  auto dot = [](const ArtKey& key, int fw, int fh) { return Particle(key, fw, fh, false); };
  auto spark = [](const ArtKey& key, int fw, int fh) { return Particle(key, fw, fh, true); };
  return {
      {"block", tile, {"block", "block?color=#F5B041", "block?color=#5DADE2"}},
      {"plate", plate},
      {"panel", plate},
      {"button", Button, {"button", "button?color=#F39C12"}},
      {"circle", Circle},
      {"ring", Ring},
      {"arrow/left", ArrowPainter("left")},
      {"arrow/right", ArrowPainter("right")},
      {"arrow/up", ArrowPainter("up")},
      {"arrow/down", ArrowPainter("down")},
      {"arrow/back", ArrowPainter("back")},
      {"particle/dot", dot},
      {"particle/spark", spark},
  };
}

struct Registry {
  std::mutex mutex;
  std::vector<ShapeEntry> shapes = BuiltInShapes();  // in order of registration

  // Call it with the mutex held and drop the pointer before unlocking: a registration may move the
  // vector's elements.
  ShapeEntry* Find(std::string_view shape) {
    auto it =
        std::find_if(shapes.begin(), shapes.end(), [&](const ShapeEntry& e) { return e.shape == shape; });
    return it == shapes.end() ? nullptr : &*it;
  }
};
Registry& TheRegistry() {
  // Built on first use, so a shape can be registered even while other static objects are still
  // being initialised.
  static Registry registry;
  return registry;
}
// A copy, so painting runs outside the lock and a registration meanwhile cannot pull it away.
ArtPainter PainterOf(std::string_view shape) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  const ShapeEntry* entry = registry.Find(shape);
  // An empty painter stands for an unknown shape; IsKnownKey and Render test for it.
  return entry ? entry->painter : ArtPainter{};
}

// ---- the cache ----

struct Cache {
  std::mutex mutex;
  // The key text is compared as written, so the same options in another order are drawn and stored
  // separately.
  std::map<std::tuple<std::string, int, int>, std::shared_ptr<const Pixmap>, std::less<>> entries;
  // The sum of the rgba sizes in entries; whatever adds to or clears the map has to change it too.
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
  // A name that is only the prefix has no key, hence <= and an empty result.
  if (name.size() <= kSpritePrefix.size() || name.substr(0, kSpritePrefix.size()) != kSpritePrefix) return {};
  return std::string(name.substr(kSpritePrefix.size()));
}

void ArtKit::RegisterShape(std::string shape, ArtPainter painter, std::vector<std::string> sampleKeys) {
  // Must run before shape is moved into the registry below.
  if (sampleKeys.empty()) sampleKeys.push_back(shape);
  {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // Registering a known shape again replaces it in place, so its position in AllKeys stays the
    // same.
    if (ShapeEntry* entry = registry.Find(shape)) {
      entry->painter = std::move(painter);
      entry->sampleKeys = std::move(sampleKeys);
    } else {
      registry.shapes.push_back({std::move(shape), std::move(painter), std::move(sampleKeys)});
    }
  }
  // Pictures drawn by a replaced painter would otherwise still be served. The registry's lock is
  // already released here, so the two locks are not held together.
  ClearCache();
}

bool ArtKit::IsKnownKey(std::string_view key) { return static_cast<bool>(PainterOf(ParseArtKey(key).shape)); }

std::vector<std::string> ArtKit::AllKeys() {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  std::vector<std::string> keys;
  for (const ShapeEntry& entry : registry.shapes) {
    if (entry.sampleKeys.empty()) keys.push_back(entry.shape);
    keys.insert(keys.end(), entry.sampleKeys.begin(), entry.sampleKeys.end());
  }
  return keys;
}

Pixmap ArtKit::Render(std::string_view keyText, int fw, int fh) {
  fw = Mathf::Clamp(fw, 1, 4096);
  fh = Mathf::Clamp(fh, 1, 4096);
  ArtKey key = ParseArtKey(keyText);
  if (ArtPainter painter = PainterOf(key.shape)) return painter(key, fw, fh);
  {
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    // insert reports true only for a new name, so each unknown shape is logged once until
    // ClearCache, whatever options or sizes it is asked for with.
    if (cache.warned.insert(key.shape).second)
      Debug::LogWarning("[ArtKit] unknown art \"" + std::string(keyText) + "\"");
  }
  return PlainWhite(fw, fh);
}

std::shared_ptr<const Pixmap> ArtKit::Get(std::string_view key, int fw, int fh) {
  // Clamped before the id is made, so requests for 5000 and 4096 pixels share one entry.
  fw = Mathf::Clamp(fw, 1, 4096);
  fh = Mathf::Clamp(fh, 1, 4096);
  Cache& cache = TheCache();
  auto id = std::make_tuple(std::string(key), fw, fh);
  {
    std::lock_guard lock(cache.mutex);
    if (auto it = cache.entries.find(id); it != cache.entries.end()) return it->second;
  }
  // Painted without the lock, so a slow picture does not hold up other threads that only need a
  // lookup.
  auto art = std::make_shared<const Pixmap>(Render(key, fw, fh));
  std::lock_guard lock(cache.mutex);
  // Another thread may have drawn the same art meanwhile; keep the first so callers share one buffer.
  if (auto it = cache.entries.find(id); it != cache.entries.end()) return it->second;
  // A 1024x1024 picture takes 4 MiB, so 48 of them fill the budget exactly and the next one
  // empties the cache before it is stored.
  if (cache.bytes + art->rgba.size() > kCacheBudgetBytes) {
    cache.entries.clear();
    cache.bytes = 0;
  }
  cache.bytes += art->rgba.size();
  cache.entries.emplace(std::move(id), art);
  return art;
}

std::vector<ArtKit::Request> ArtKit::Missing(const std::vector<Request>& requests) {
  std::vector<Request> todo;
  Cache& cache = TheCache();
  // Compares clamped sizes like the cache does, so repeated requests are returned once, in the
  // order they first appear. The views borrow their text from requests.
  std::set<std::tuple<std::string_view, int, int>> seen;
  std::lock_guard lock(cache.mutex);
  for (const Request& r : requests) {
    int fw = Mathf::Clamp(r.faceWidth, 1, 4096), fh = Mathf::Clamp(r.faceHeight, 1, 4096);
    if (cache.entries.find(std::make_tuple(r.key, fw, fh)) != cache.entries.end()) continue;
    if (seen.emplace(r.key, fw, fh).second) todo.push_back(r);
  }
  return todo;
}

void ArtKit::PaintMissing(const std::vector<Request>& requests, int workers) {
  const std::vector<Request> todo = Missing(requests);
  if (todo.empty()) return;
  // hardware_concurrency may return 0 when the number is unknown, hence the lower bound of 1.
  if (workers <= 0)
    workers = static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
  // The calling thread paints as well, so one picture fewer than the list is the most helpers that
  // could have work; a single picture starts no thread.
  workers = std::min(workers, static_cast<int>(todo.size()) - 1);
  std::atomic<size_t> next{0};
  auto paint = [&] {
    // fetch_add gives each index to one thread, so no picture is painted twice from this list.
    for (size_t i; (i = next.fetch_add(1)) < todo.size();)
      Get(todo[i].key, todo[i].faceWidth, todo[i].faceHeight);
  };
  std::vector<std::jthread> threads;
  threads.reserve(static_cast<size_t>(std::max(0, workers)));
  for (int i = 0; i < workers; ++i) threads.emplace_back(paint);
  paint();
}

int ArtKit::BucketSize(float pixels) {
  // Written as a negation so that NaN gives 1 as well.
  if (!(pixels > 1)) return 1;
  if (pixels >= 4096) return 4096;
  if (pixels <= 32) return static_cast<int>(std::ceil(pixels));
  // Eight steps per octave: at most about 9% larger than asked, never smaller.
  float steps = std::ceil(std::log2(pixels) * 8 - 1e-4f);
  // For 100 pixels the step is ceil(53.15) = 54, and 2^(54/8) rounds up to 108. The small
  // subtraction above keeps exact steps in place: 64 gives 48 and stays 64, not 70.
  return std::min(4096, static_cast<int>(std::ceil(std::exp2(steps / 8))));
}

std::array<Vector2, 4> ArtKit::ExpandQuad(const std::array<Vector2, 4>& face, const Pixmap& art) {
  float fw = static_cast<float>(std::max(1, art.faceWidth())),
        fh = static_cast<float>(std::max(1, art.faceHeight()));
  // Edge vectors of the face per pixel of art, so the pads grow the quad along its own axes.
  Vector2 ux = (face[3] - face[0]) / fw, uy = (face[1] - face[0]) / fh;
  Vector2 l = ux * static_cast<float>(art.padLeft), r = ux * static_cast<float>(art.padRight);
  Vector2 b = uy * static_cast<float>(art.padBottom), t = uy * static_cast<float>(art.padTop);
  // The corners run lower left, upper left, upper right, lower right. A face drawn 50 units wide
  // from 100 pixels of art turns a left pad of 11 pixels into 5.5 units.
  return {face[0] - l - b, face[1] - l + t, face[2] + r + t, face[3] + r - b};
}

void ArtKit::ClearCache() {
  Cache& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  cache.entries.clear();
  cache.bytes = 0;
  // Unknown shapes may be logged again after this, which also happens after each RegisterShape.
  cache.warned.clear();
}

size_t ArtKit::cacheSize() {
  Cache& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  return cache.entries.size();
}

}  // namespace tavlo

// Draws a draw list with an SDL renderer: images, fills, texts, particles and lines, with texture caches.
#include "platform/sdl/Painter.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/ImageMesh.h"
#include "platform/sdl/TextLayout.h"

namespace tavlo {
namespace {

// Draws one frame as Begin, Draw, End. Begin sets the canvas-to-pixel scale that ToPixel uses,
// Draw runs the commands in order, and End drops textures that have gone unused. Draw may return
// false while a background thread paints new art; that frame's commands are then not drawn. Art
// and sprite textures are cached by the address of their source and texts by a key of everything
// that shapes their pixels, each stamped with the frame of its last use. Art faces are also
// remembered from one frame to the next, so that art at a steady size can be copied without
// scaling.
SDL_Color ToSdl(Color c) {
  // Clamping first keeps the rounded value within a byte: 0.5 becomes 128, and 1.7 becomes 255.
  auto b = [](float v) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// Corners run lower-left, upper-left, upper-right, lower-right, in pixels with y down. True for an
// upright, unmirrored rectangle; the fourth corner is not tested, as it follows from the others in
// a parallelogram.
bool AxisAligned(const std::array<Vector2, 4>& px) {
  return std::fabs(px[0].x - px[1].x) < 0.01f && std::fabs(px[1].y - px[2].y) < 0.01f && px[2].x > px[1].x &&
         px[0].y > px[1].y;
}

}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer) : renderer_(renderer) {}

SdlPainter::~SdlPainter() {
  // Waits for a running paint batch before the caches go. The renderer is not owned here and must
  // still exist while its textures are destroyed.
  FinishArt();
  for (auto& [k, t] : textures_)
    if (t.texture) SDL_DestroyTexture(t.texture);
  for (auto& [k, t] : texts_)
    if (t.texture) SDL_DestroyTexture(t.texture);
}

void SdlPainter::Begin(Vector2 canvasSize, int pixelWidth, int pixelHeight) {
  ++frame_;
  canvas_ = canvasSize;
  pixelWidth_ = pixelWidth;
  pixelHeight_ = pixelHeight;
  // Pixels per canvas unit; an empty canvas falls back to 1 instead of dividing by zero.
  sx_ = canvas_.x > 0 ? static_cast<float>(pixelWidth) / canvas_.x : 1;
  sy_ = canvas_.y > 0 ? static_cast<float>(pixelHeight) / canvas_.y : 1;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_Color c = ToSdl(clearColor);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
  SDL_RenderClear(renderer_);
  // Fills drawn later expect blending to be on, so code that switches it off has to switch it
  // back.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlPainter::End() {
  // This frame's face sizes become the ones FaceOf compares with in the next frame.
  lastArtFaces_.swap(artFaces_);
  artFaces_.clear();
  std::erase_if(textures_, [&](auto& kv) {
    // An entry survives `kKeepFrames` frames without use, so something briefly hidden need not be
    // uploaded or rasterised again.
    if (frame_ - kv.second.lastFrame <= kKeepFrames) return false;
    SDL_DestroyTexture(kv.second.texture);
    return true;
  });
  std::erase_if(texts_, [&](auto& kv) {
    if (frame_ - kv.second.lastFrame <= kKeepFrames) return false;
    if (kv.second.texture) SDL_DestroyTexture(kv.second.texture);
    return true;
  });
}

Vector2 SdlPainter::ToPixel(Vector2 c) const {
  // The canvas has y up and pixels have y down. With a 1080 × 1920 canvas on 540 × 960 pixels, (0,
  // 0) maps to (0, 960) and (1080, 1920) to (540, 0).
  return {c.x * sx_, static_cast<float>(pixelHeight_) - c.y * sy_};
}

void SdlPainter::SetClip(const ClipRect& clip) {
  if (!clip) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  Vector2 a = ToPixel({clip->xMin(), clip->yMax()});
  Vector2 b = ToPixel({clip->xMax(), clip->yMin()});
  // Rounds outward so partly covered pixels stay visible: edges at 10.4 and 20.2 give x = 10 and a
  // width of 11.
  SDL_Rect r{static_cast<int>(std::floor(a.x)), static_cast<int>(std::floor(a.y)), 0, 0};
  r.w = std::max(0, static_cast<int>(std::ceil(b.x)) - r.x);
  r.h = std::max(0, static_cast<int>(std::ceil(b.y)) - r.y);
  // An empty rectangle means "no clipping" to SDL; clip to a pixel outside the target instead.
  if (r.w == 0 || r.h == 0) r = {-2, -2, 1, 1};
  SDL_RenderSetClipRect(renderer_, &r);
}

// True only if the image is certain to overwrite every pixel: no picture, full alpha after
// rounding, no partial fill, and both its clip and its upright quad reaching all four edges.
bool SdlPainter::CoversFrame(const tavlo::DrawImage& im) const {
  if (!im.sprite.isPlain() || ToSdl(im.color).a != 255) return false;
  if (im.type == Image::Type::Filled && im.fillAmount < 1) return false;
  auto covers = [&](Vector2 topLeft, Vector2 bottomRight) {
    return topLeft.x <= 0 && topLeft.y <= 0 && bottomRight.x >= static_cast<float>(pixelWidth_) &&
           bottomRight.y >= static_cast<float>(pixelHeight_);
  };
  if (im.clip &&
      !covers(ToPixel({im.clip->xMin(), im.clip->yMax()}), ToPixel({im.clip->xMax(), im.clip->yMin()})))
    return false;
  std::array<Vector2, 4> px;
  for (int i = 0; i < 4; ++i) px[i] = ToPixel(im.corners[i]);
  return AxisAligned(px) && covers(px[1], {px[2].x, px[0].y});
}

bool SdlPainter::Draw(const DrawList& list) {
  // A screen that paints its whole background hides everything drawn before it: the frame is cleared
  // with the background's colour, which costs a fraction of blending the rectangle over every pixel.
  size_t first = 0;
  // Searches from the end for the last covering image, since that one hides the most. If it is
  // command 3, drawing starts at 4 and three commands are counted as hidden.
  for (size_t i = list.commands.size(); i-- > 0;) {
    const auto* im = std::get_if<tavlo::DrawImage>(&list.commands[i]);
    if (!im || !CoversFrame(*im)) continue;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_Color c = ToSdl(im->color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_RenderClear(renderer_);
    first = i + 1;
    hiddenCommands_ += static_cast<int>(i);
    break;
  }
  // Art shown for the first time is painted all at once on several threads before drawing starts;
  // anything still missing is painted where it is drawn.
  if (!PaintArtAhead(list, first)) return false;
  for (size_t i = first; i < list.commands.size(); ++i) {
    const DrawCommand& command = list.commands[i];
    std::visit(
        [&](const auto& c) {
          using T = std::decay_t<decltype(c)>;
          // Set for each command, as the clip of the previous one would otherwise still apply.
          SetClip(c.clip);
          if constexpr (std::is_same_v<T, tavlo::DrawImage>)
            DrawImage(c);
          else if constexpr (std::is_same_v<T, tavlo::DrawText>)
            DrawText(c);
          else if constexpr (std::is_same_v<T, tavlo::DrawParticles>)
            DrawParticles(c);
          else
            DrawLine(c);
        },
        command);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  ++framesDrawn_;
  return true;
}

SDL_Texture* SdlPainter::Upload(const Pixmap& pm) {
  // An empty pixmap has no texture; callers have to cope with null.
  if (pm.width <= 0 || pm.height <= 0) return nullptr;
  SDL_Texture* t =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, pm.width, pm.height);
  if (!t) {
    Debug::LogWarning(std::string("[Render] cannot create a texture: ") + SDL_GetError());
    return nullptr;
  }
  SDL_UpdateTexture(t, nullptr, pm.rgba.data(), pm.width * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

// Returns null when there is no picture to show, and DrawImage then fills the face with its
// colour. For art, `art` receives the pixmap so that the caller can read its pads.
SDL_Texture* SdlPainter::TextureFor(const SpriteSource& source, Vector2 facePixels,
                                    std::shared_ptr<const Pixmap>* art, bool exact) {
  if (source.isArt()) {
    auto [w, h] = ArtSize(facePixels, exact);
    auto pm = ArtKit::Get(source.artKey, w, h);
    if (!pm) return nullptr;
    if (art) *art = pm;
    // The key is the pixmap's address, so `keep` holds the pixmap as long as the entry lives;
    // otherwise a new pixmap at the same address could be shown with the old texture.
    CachedTexture& e = textures_[pm.get()];
    // A failed upload leaves null here and is tried again at the next use.
    if (!e.texture) {
      e.texture = Upload(*pm);
      e.keep = pm;
      e.width = pm->width;
      e.height = pm->height;
    }
    e.lastFrame = frame_;
    return e.texture;
  }
  if (!source.sprite || !source.sprite->native) return nullptr;
  CachedTexture& e = textures_[source.sprite.get()];
  if (!e.texture) {
    // Our sprites carry an SDL surface (see SdlSprites); anything else is not ours to draw.
    auto* surface = static_cast<SDL_Surface*>(source.sprite->native.get());
    e.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (e.texture) {
      SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
    }
    e.keep = source.sprite;
    e.width = surface->w;
    e.height = surface->h;
  }
  e.lastFrame = frame_;
  return e.texture;
}

SdlPainter::ImageFace SdlPainter::FaceOf(const tavlo::DrawImage& im) const {
  ImageFace f;
  // Measured along the edges and not as a bounding box, so a rotated image keeps its own width and
  // height.
  f.pixels = {Length(im.corners[3] - im.corners[0]) * sx_, Length(im.corners[1] - im.corners[0]) * sy_};
  f.filled = im.type == Image::Type::Filled && im.fillAmount < 1;
  f.tracked = im.sprite.isArt() && im.source && !f.filled;
  if (f.tracked) {
    f.whole = {static_cast<int>(std::lround(f.pixels.x)), static_cast<int>(std::lround(f.pixels.y))};
    // Art whose face kept its whole-pixel size since the last frame is drawn at its texture's own size.
    auto last = lastArtFaces_.find(im.source);
    // A face of 200 × 80 pixels in both frames is exact; 200 followed by 201 is not, so a face
    // that is changing size uses the bucket sizes.
    f.exact =
        last != lastArtFaces_.end() && last->second == f.whole && f.whole.first > 0 && f.whole.second > 0;
  }
  return f;
}

// Shared by ArtWanted and TextureFor. Both must arrive at the same size, or the art painted ahead
// would not be the art asked for when drawing.
std::pair<int, int> SdlPainter::ArtSize(Vector2 facePixels, bool exact) {
  if (exact)
    return {static_cast<int>(std::lround(facePixels.x)), static_cast<int>(std::lround(facePixels.y))};
  return {ArtKit::BucketSize(facePixels.x), ArtKit::BucketSize(facePixels.y)};
}

float SdlPainter::LargestParticle(const tavlo::DrawParticles& ps) {
  float maxSize = 0;
  for (const DrawParticle& p : ps.particles) maxSize = std::max(maxSize, p.size);
  return maxSize;
}

// Repeats the size decisions that DrawImage and DrawParticles make later, including the skip of
// faces under a hundredth of a pixel. A change to the sizes there has to be made here too.
std::vector<ArtKit::Request> SdlPainter::ArtWanted(const DrawList& list, size_t first) const {
  std::vector<ArtKit::Request> wanted;
  auto want = [&](const SpriteSource& sprite, Vector2 facePixels, bool exact) {
    auto [w, h] = ArtSize(facePixels, exact);
    wanted.push_back({sprite.artKey, w, h});
  };
  for (size_t i = first; i < list.commands.size(); ++i) {
    if (const auto* im = std::get_if<tavlo::DrawImage>(&list.commands[i]); im && im->sprite.isArt()) {
      ImageFace f = FaceOf(*im);
      if (f.pixels.x >= 0.01f && f.pixels.y >= 0.01f) want(im->sprite, f.pixels, f.exact);
    } else if (const auto* ps = std::get_if<tavlo::DrawParticles>(&list.commands[i]);
               ps && ps->sprite.isArt() && !ps->particles.empty()) {
      float size = LargestParticle(*ps);
      want(ps->sprite, {size * sx_, size * sy_}, false);
    }
  }
  return wanted;
}

// Returns true when the frame can be drawn now. A large batch starts on a thread and returns false
// with the count at 1; later calls return false until the batch is ready or the wait limit is
// reached, and then the frame is drawn.
bool SdlPainter::PaintArtAhead(const DrawList& list, size_t first) {
  if (painting_.valid()) {
    // A frame that must be drawn (a capture) waits for the batch instead of leaving itself undrawn.
    if (paintArtInBackground && painting_.wait_for(std::chrono::seconds(0)) != std::future_status::ready &&
        artWaitFrames_ < kMaxArtWaitFrames) {
      ++artWaitFrames_;
      return false;
    }
    // Blocks if the batch is still running, which happens when the wait limit is reached or
    // background painting is off.
    FinishArt();
  }
  std::vector<ArtKit::Request> missing = ArtKit::Missing(ArtWanted(list, first));
  // The first drawn frame never goes to the background, and neither does one that has just waited:
  // the non-zero count stops a second batch from delaying it further.
  if (paintArtInBackground && framesDrawn_ > 0 && artWaitFrames_ == 0 &&
      missing.size() >= kBackgroundArtPieces) {
    try {
      // The thread gets its own copy of the list, because `missing` ends with this call.
      painting_ = std::async(std::launch::async, [todo = missing] { ArtKit::PaintMissing(todo); });
      artWaitFrames_ = 1;
      return false;
    } catch (const std::system_error&) {
      // No thread to paint on: this frame paints its art itself.
    }
  }
  // A frame that has waited its share draws now, painting whatever the batch did not cover.
  artWaitFrames_ = 0;
  ArtKit::PaintMissing(missing);
  return true;
}

void SdlPainter::FinishArt() {
  // `get` also empties the future, so `valid` is false until another batch starts, and it rethrows
  // an exception from the painting thread.
  if (painting_.valid()) painting_.get();
}

void SdlPainter::DrawImage(const tavlo::DrawImage& im) {
  Quad q = im.corners;
  const ImageFace f = FaceOf(im);
  const Vector2 facePx = f.pixels;
  if (facePx.x < 0.01f || facePx.y < 0.01f) return;
  const bool filled = f.filled, exact = f.exact;
  // Recorded before the alpha test below, so a face that is fully transparent now can be exact on
  // the frame it appears.
  if (f.tracked) artFaces_[im.source] = f.whole;
  std::shared_ptr<const Pixmap> art;
  SDL_Texture* tex = TextureFor(im.sprite, facePx, &art, exact);
  if (im.preserveAspect && im.sprite.sprite && im.sprite.sprite->width > 0 && im.sprite.sprite->height > 0) {
    float want = static_cast<float>(im.sprite.sprite->width) / static_cast<float>(im.sprite.sprite->height);
    float have = facePx.x / facePx.y;
    Vector2 c = (q[0] + q[2]) * 0.5f;
    float ku = have > want ? want / have : 1, kv = have > want ? 1 : have / want;
    for (Vector2& p : q) {
      Vector2 d = p - c;
      Vector2 eu = (q[3] - q[0]), ev = (q[1] - q[0]);
      float lu = eu.x * eu.x + eu.y * eu.y, lv = ev.x * ev.x + ev.y * ev.y;
      float du = (d.x * eu.x + d.y * eu.y) / lu, dv = (d.x * ev.x + d.y * ev.y) / lv;
      p = c + eu * (du * ku) + ev * (dv * kv);
    }
  }
  SDL_Color col = ToSdl(im.color);
  if (col.a == 0) return;
  // Texture coordinates of the face inside the texture (art may carry pads outside it).
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // v measured from the texture's top
  Quad drawQuad = q;
  if (art && (art->padLeft || art->padTop || art->padRight || art->padBottom)) {
    // A partial fill keeps its quad and cuts the pads off in the texture: a left pad of 8 in a
    // width of 80 gives u0 = 0.1. Otherwise the quad grows, so the pads fall outside the face.
    if (filled) {
      u0 = static_cast<float>(art->padLeft) / art->width;
      u1 = 1 - static_cast<float>(art->padRight) / art->width;
      v0 = static_cast<float>(art->padTop) / art->height;
      v1 = 1 - static_cast<float>(art->padBottom) / art->height;
    } else {
      drawQuad = ArtKit::ExpandQuad(q, *art);
    }
  }
  std::array<Vector2, 4> px;
  for (int i = 0; i < 4; ++i) px[i] = ToPixel(drawQuad[i]);

  if (!filled && AxisAligned(px)) {
    // px[1] is the upper-left corner; the height is lower minus upper because y runs down.
    SDL_FRect dst{px[1].x, px[1].y, px[2].x - px[1].x, px[0].y - px[1].y};
    if (tex && HasTextureOffset(im)) {
      // A shifted texture: each piece of the face copies its own part of the texture (the fast
      // blit; geometry through the software renderer costs several times more per pixel).
      int tw = 0, th = 0;
      SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
      tavlo::DrawImage shifted = im;
      shifted.corners = drawQuad;
      const std::vector<MeshVertex> pieces = ImageTriangles(shifted);
      SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
      SDL_SetTextureAlphaMod(tex, col.a);
      for (size_t i = 0; i + 5 < pieces.size(); i += 6) {
        // Each piece is two triangles: its first vertex is the lower-left corner, its third the upper-right.
        const MeshVertex& lo = pieces[i];
        const MeshVertex& hi = pieces[i + 2];
        const Vector2 a = ToPixel(lo.position), b = ToPixel(hi.position);
        // Edges are rounded to whole texels, so pieces that meet at the same coordinate share the
        // same texel edge.
        const int x0 = static_cast<int>(std::lround(lo.uv.x * tw)),
                  x1 = static_cast<int>(std::lround(hi.uv.x * tw));
        // Mesh v runs from the bottom and texture rows from the top. With 100 rows, v from 0.25 to
        // 1 copies rows 0 to 75.
        const int y0 = static_cast<int>(std::lround((1 - hi.uv.y) * th));
        const int y1 = static_cast<int>(std::lround((1 - lo.uv.y) * th));
        // A piece that rounds to no texels has nothing to copy.
        if (x1 <= x0 || y1 <= y0) continue;
        SDL_Rect src{x0, y0, x1 - x0, y1 - y0};
        SDL_FRect part{a.x, b.y, b.x - a.x, a.y - b.y};
        SDL_RenderCopyF(renderer_, tex, &src, &part);
      }
      return;
    }
    // Preserved aspect is left out because its quad may be smaller than the face the art was sized
    // for.
    if (tex && exact && art && !im.preserveAspect) {
      // Whole pixels at the texture's size: a straight copy, no scaling.
      dst = {std::round(px[1].x), std::round(px[1].y), static_cast<float>(art->width),
             static_cast<float>(art->height)};
      ++artDrawnAtOwnSize_;
    }
    if (tex) {
      SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
      SDL_SetTextureAlphaMod(tex, col.a);
      SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
    } else if (col.a == 255) {
      // Opaque: the same pixels as blending, written without reading the frame.
      SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, 255);
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_RenderFillRectF(renderer_, &dst);
      // Restored at once, as other fills rely on blending from Begin.
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    } else {
      SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
      SDL_RenderFillRectF(renderer_, &dst);
    }
    return;
  }
  // The visible triangles (the whole quad, or what the fill leaves), shared with every other device.
  tavlo::DrawImage shape = im;
  shape.corners = drawQuad;
  // Without a partial fill the quad is drawn whole, whatever type the image has.
  if (!filled) shape.type = Image::Type::Simple;
  std::vector<MeshVertex> mesh = ImageTriangles(shape);
  if (mesh.empty()) return;
  std::vector<SDL_Vertex> verts;
  verts.reserve(mesh.size());
  for (const MeshVertex& m : mesh) {
    Vector2 p = ToPixel(m.position);
    SDL_Vertex v;
    v.position = {p.x, p.y};
    v.color = col;
    // Maps the mesh's 0 to 1 range into the part of the texture inside the pads, turning v to run
    // from the top.
    v.tex_coord = {u0 + (u1 - u0) * m.uv.x, v0 + (v1 - v0) * (1 - m.uv.y)};
    verts.push_back(v);
  }
  // The vertices carry the tint here. A colour left on the cached texture by an earlier upright
  // copy would be multiplied in as well.
  if (tex) SDL_SetTextureColorMod(tex, 255, 255, 255), SDL_SetTextureAlphaMod(tex, 255);
  SDL_RenderGeometry(renderer_, tex, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
}

void SdlPainter::DrawText(const tavlo::DrawText& t) {
  if (t.runs.empty() || t.groupAlpha <= 0) return;
  const Quad& q = t.corners;
  float boxW = Length(q[3] - q[0]), boxH = Length(q[1] - q[0]);
  // Text is rasterised at the vertical scale, so box sizes and font sizes turn into pixels by this
  // one factor.
  float ppu = sy_;
  TextBlock block;
  block.style() = t.style();
  block.runs = t.runs;
  block.boxWidth = boxW;
  block.boxHeight = boxH;
  block.pixelsPerUnit = ppu;

  // The key holds everything that changes the pixels. Colours only count when runs differ in colour:
  // one-colour text is drawn white and tinted.
  bool uniform =
      std::all_of(t.runs.begin(), t.runs.end(), [&](const TextRun& r) { return r.color == t.runs[0].color; });
  std::string key;
  char buf[160];
  // The box enters the key in whole pixels, so a movement below one pixel does not lead to a new
  // raster.
  std::snprintf(buf, sizeof buf, "%d|%d|%d|%.3f|%d|%d|%d|%d|%d|%d|%d|%.3f|", t.fontSize,
                static_cast<int>(t.fontStyle), static_cast<int>(t.alignment), t.lineSpacing,
                static_cast<int>(t.horizontalOverflow), static_cast<int>(t.verticalOverflow),
                t.resizeTextForBestFit, t.resizeTextMinSize, t.resizeTextMaxSize,
                static_cast<int>(std::lround(boxW * ppu)), static_cast<int>(std::lround(boxH * ppu)), ppu);
  key += buf;
  for (const TextRun& r : t.runs) {
    // Each run starts with a control character that separates it from the text of the run before.
    std::snprintf(buf, sizeof buf, "\x1f%.2f|%d%d|", r.fontSize, r.bold, r.italic);
    key += buf;
    if (!uniform) {
      SDL_Color c = ToSdl(r.color);
      std::snprintf(buf, sizeof buf, "%02x%02x%02x%02x|", c.r, c.g, c.b, c.a);
      key += buf;
    }
    key += r.text;
  }
  CachedText& e = texts_[key];
  // Zero marks an entry the lookup has just created. Text without a texture is stamped below too,
  // so it is not rasterised again in each frame.
  if (e.lastFrame == 0) {
    TextRaster raster = RasterizeText(LayoutText(block));
    ++textRasterizations_;
    e.texture = Upload(raster.pixels);
    e.origin = raster.origin;
    e.width = raster.pixels.width;
    e.height = raster.pixels.height;
    e.tint = raster.tint;
  }
  e.lastFrame = frame_;
  if (!e.texture) return;

  Color tint = uniform ? t.runs[0].color : Color::white();
  // Group alpha is applied to the tint and is not part of the key, so fading a group reuses the
  // same texture.
  tint.a *= t.groupAlpha;
  SDL_Color col = ToSdl(tint);
  if (col.a == 0) return;
  // Box pixels (x right, y down from the top-left corner) onto the quad, which may be rotated.
  float bw = boxW * ppu, bh = boxH * ppu;
  // Walks x / bw along the top edge and y / bh down the left edge, which follows any rotation. A
  // box without width or height has no edge to follow, so the offset is taken straight along the
  // canvas axis.
  auto place = [&](float x, float y) {
    Vector2 tl = q[1];
    Vector2 world = tl + (q[2] - q[1]) * (bw > 0 ? x / bw : 0) + (q[0] - q[1]) * (bh > 0 ? y / bh : 0);
    if (bw <= 0) world.x = tl.x + x / sx_;
    if (bh <= 0) world.y = tl.y - y / sy_;
    return ToPixel(world);
  };
  float x0 = e.origin.x, y0 = e.origin.y, x1 = x0 + e.width, y1 = y0 + e.height;
  // Same corner order as an image quad, which AxisAligned depends on.
  std::array<Vector2, 4> px{place(x0, y1), place(x0, y0), place(x1, y0), place(x1, y1)};
  SDL_SetTextureColorMod(e.texture, col.r, col.g, col.b);
  SDL_SetTextureAlphaMod(e.texture, col.a);
  if (AxisAligned(px)) {
    // Snap to whole pixels so glyphs stay as sharp as they were rasterised.
    SDL_FRect dst{std::round(px[1].x), std::round(px[1].y), static_cast<float>(e.width),
                  static_cast<float>(e.height)};
    SDL_RenderCopyF(renderer_, e.texture, nullptr, &dst);
    return;
  }
  SDL_Color white{255, 255, 255, 255};
  SDL_Vertex v[4] = {{{px[0].x, px[0].y}, white, {0, 1}},
                     {{px[1].x, px[1].y}, white, {0, 0}},
                     {{px[2].x, px[2].y}, white, {1, 0}},
                     {{px[3].x, px[3].y}, white, {1, 1}}};
  for (SDL_Vertex& vx : v) vx.color = col;
  // Undoes the tint set above, since the vertices now carry the colour and it would count twice.
  SDL_SetTextureColorMod(e.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(e.texture, 255);
  int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, e.texture, v, 4, idx, 6);
}

void SdlPainter::DrawParticles(const tavlo::DrawParticles& ps) {
  if (ps.particles.empty()) return;
  const float maxSize = LargestParticle(ps);
  std::shared_ptr<const Pixmap> art;
  // One texture serves the whole group, sized for the largest particle so that smaller ones are
  // scaled down from it.
  SDL_Texture* tex = TextureFor(ps.sprite, {maxSize * sx_, maxSize * sy_}, &art);
  std::vector<SDL_Vertex> verts;
  std::vector<int> idx;
  verts.reserve(ps.particles.size() * 4);
  idx.reserve(ps.particles.size() * 6);
  for (const DrawParticle& p : ps.particles) {
    SDL_Color col = ToSdl(p.color);
    if (col.a == 0 || p.size <= 0) continue;
    float a = p.rotation * Mathf::Deg2Rad;
    float h = p.size * 0.5f;
    // Half edges turned by the rotation. With size 10 and no rotation they are (5, 0) and (0, 5),
    // so the first corner lies at (-5, -5) from the centre.
    Vector2 ex{std::cos(a) * h, std::sin(a) * h}, ey{-std::sin(a) * h, std::cos(a) * h};
    Vector2 corners[4] = {p.position - ex - ey, p.position - ex + ey, p.position + ex + ey,
                          p.position + ex - ey};
    const SDL_FPoint uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    // Taken from the vertices added so far and not from the loop position, because skipped
    // particles add none.
    int base = static_cast<int>(verts.size());
    for (int i = 0; i < 4; ++i) {
      Vector2 px = ToPixel(corners[i]);
      verts.push_back({{px.x, px.y}, col, uv[i]});
    }
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  if (verts.empty()) return;
  if (tex) SDL_SetTextureColorMod(tex, 255, 255, 255), SDL_SetTextureAlphaMod(tex, 255);
  // The whole group goes out in one call; a null texture gives plain coloured squares.
  SDL_RenderGeometry(renderer_, tex, verts.data(), static_cast<int>(verts.size()), idx.data(),
                     static_cast<int>(idx.size()));
}

void SdlPainter::DrawLine(const tavlo::DrawLine& line) {
  size_t n = line.points.size();
  if (n < 2) return;
  // Points beyond the end of the list repeat the last width, and an empty list means 1. Colours
  // follow the same rule, with white as the default.
  auto widthAt = [&](size_t i) {
    return i < line.widths.size() ? line.widths[i] : (line.widths.empty() ? 1.f : line.widths.back());
  };
  auto colorAt = [&](size_t i) {
    return i < line.colors.size() ? line.colors[i]
                                  : (line.colors.empty() ? Color::white() : line.colors.back());
  };
  // Each segment is its own quad, and each inner point gets a disc-like joint of two triangles, so
  // sharp turns stay closed without miter spikes.
  std::vector<SDL_Vertex> verts;
  std::vector<int> idx;
  // A closed line has one segment more: four points give four segments, and the modulo below joins
  // the last point to the first.
  size_t segments = line.loop ? n : n - 1;
  for (size_t s = 0; s < segments; ++s) {
    size_t i = s, j = (s + 1) % n;
    Vector2 a = line.points[i], b = line.points[j];
    Vector2 d = b - a;
    float len = Length(d);
    // Two points in the same place have no direction, and the normal below would divide by zero.
    if (len < 1e-5f) continue;
    // The direction turned by 90 degrees with length 1; half the width along it on both sides
    // gives the quad's corners, so the line can taper between its points.
    Vector2 nrm{-d.y / len, d.x / len};
    float wa = widthAt(i) * 0.5f, wb = widthAt(j) * 0.5f;
    SDL_Color ca = ToSdl(colorAt(i)), cb = ToSdl(colorAt(j));
    Vector2 p[4] = {a + nrm * wa, a - nrm * wa, b - nrm * wb, b + nrm * wb};
    SDL_Color c[4] = {ca, ca, cb, cb};
    int base = static_cast<int>(verts.size());
    for (int k = 0; k < 4; ++k) {
      Vector2 px = ToPixel(p[k]);
      verts.push_back({{px.x, px.y}, c[k], {0, 0}});
    }
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  // Joints: a small octagon at every point where two segments meet.
  size_t firstJoint = line.loop ? 0 : 1, lastJoint = line.loop ? n : n - 1;
  for (size_t i = firstJoint; i < lastJoint; ++i) {
    Vector2 c = line.points[i];
    float r = widthAt(i) * 0.5f;
    SDL_Color col = ToSdl(colorAt(i));
    int base = static_cast<int>(verts.size());
    Vector2 cp = ToPixel(c);
    verts.push_back({{cp.x, cp.y}, col, {0, 0}});
    for (int k = 0; k < 8; ++k) {
      float a = static_cast<float>(k) * Mathf::PI / 4;
      Vector2 px = ToPixel(c + Vector2{std::cos(a) * r, std::sin(a) * r});
      verts.push_back({{px.x, px.y}, col, {0, 0}});
    }
    // A fan of eight triangles around the centre vertex; for k = 7 the modulo leads back to the
    // first rim vertex and closes it.
    for (int k = 0; k < 8; ++k) idx.insert(idx.end(), {base, base + 1 + k, base + 1 + (k + 1) % 8});
  }
  if (verts.empty()) return;
  SDL_RenderGeometry(renderer_, nullptr, verts.data(), static_cast<int>(verts.size()), idx.data(),
                     static_cast<int>(idx.size()));
}

Pixmap SdlPainter::ReadPixels() const {
  Pixmap pm;
  int w = 0, h = 0;
  // An empty pixmap tells the caller that nothing could be read, here and after a failed read
  // below.
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return pm;
  pm.width = w;
  pm.height = h;
  // Widened before multiplying, so the byte count is not computed in int.
  pm.rgba.resize(static_cast<size_t>(w) * h * 4);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pm.rgba.data(), w * 4) != 0) {
    Debug::LogWarning(std::string("[Render] cannot read the frame back: ") + SDL_GetError());
    return {};
  }
  // The frame is opaque; the renderer may leave the alpha byte undefined.
  for (size_t i = 3; i < pm.rgba.size(); i += 4) pm.rgba[i] = 255;
  return pm;
}

}  // namespace tavlo

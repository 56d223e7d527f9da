// Draws a draw list with an SDL renderer: images, fills, texts, particles and lines, with texture caches.
#pragma once

#include <future>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/ArtKit.h"
#include "platform/render/DrawList.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace tavlo {

// The shared drawing code of the window device and the software (PNG) device. Textures are made on
// first use and kept while they are drawn: art and sprites by their buffer, texts by everything
// that changes their pixels (so a colour or alpha tween on a text reuses its texture).
class SdlPainter {
 public:
  explicit SdlPainter(SDL_Renderer* renderer);
  ~SdlPainter();
  SdlPainter(const SdlPainter&) = delete;
  SdlPainter& operator=(const SdlPainter&) = delete;

  // Starts a frame of `pixelWidth` × `pixelHeight` showing a canvas of `canvasSize` units.
  void Begin(Vector2 canvasSize, int pixelWidth, int pixelHeight);
  // Draws the list. False when the frame was left undrawn to wait for art painted in the background
  // (see paintArtInBackground): the caller then neither presents nor ends it, so the window keeps
  // its last picture and the next frame asks for the same art.
  bool Draw(const DrawList& list);
  // Waits for the art being painted in the background, if any.
  void FinishArt();
  // Drops textures not drawn for a while.
  void End();

  // The frame's pixels (straight RGBA, rows top to bottom); empty when the renderer cannot read back.
  Pixmap ReadPixels() const;

  Color clearColor = Color::black();
  // A frame that first shows a whole screen asks for much new art at once, more than one frame's time
  // to paint even on several threads. With this on, such a frame (from kBackgroundArtPieces new
  // pieces, never the first frame) starts painting them on other threads and is not drawn; the frames
  // after it wait the same way until the art is there, at most kMaxArtWaitFrames of them, after which
  // a frame waits for it. Off, every frame paints what it lacks before it draws (the PNG device,
  // whose every frame must be complete).
  bool paintArtInBackground = false;
  static constexpr size_t kBackgroundArtPieces = 6;
  static constexpr int kMaxArtWaitFrames = 12;

  // Counters for tests and benchmarks.
  int textRasterizations() const { return textRasterizations_; }
  size_t textCacheSize() const { return texts_.size(); }
  size_t textureCacheSize() const { return textures_.size(); }
  // Commands not drawn because a later full-frame background hid them, and art images copied at their
  // texture's own size (no scaling), since the painter was made.
  int hiddenCommands() const { return hiddenCommands_; }
  int artDrawnAtOwnSize() const { return artDrawnAtOwnSize_; }

  static constexpr int kKeepFrames = 120;

 private:
  struct CachedTexture {
    SDL_Texture* texture = nullptr;
    std::shared_ptr<const void> keep;  // the buffer the texture was made from
    int width = 0, height = 0;
    int lastFrame = 0;
  };
  struct CachedText {
    SDL_Texture* texture = nullptr;
    Vector2 origin;
    int width = 0, height = 0;
    Color tint;
    int lastFrame = 0;
  };

  // An image's face in pixels, and which art size it asks for.
  struct ImageFace {
    Vector2 pixels;
    bool filled = false;
    bool tracked = false;         // art whose whole-pixel face is followed from frame to frame
    std::pair<int, int> whole{};  // the face in whole pixels, when tracked
    bool exact = false;           // the face kept its size since the last frame
  };
  ImageFace FaceOf(const tavlo::DrawImage& image) const;
  static std::pair<int, int> ArtSize(Vector2 facePixels, bool exact);
  static float LargestParticle(const tavlo::DrawParticles& particles);
  // The art the commands from `first` on will ask for.
  std::vector<ArtKit::Request> ArtWanted(const DrawList& list, size_t first) const;
  // Paints the art the frame lacks, in one batch; false when the frame should wait for it instead.
  bool PaintArtAhead(const DrawList& list, size_t first);
  Vector2 ToPixel(Vector2 canvas) const;
  void SetClip(const ClipRect& clip);
  // An opaque plain rectangle over every pixel of the frame: nothing drawn before it shows.
  bool CoversFrame(const tavlo::DrawImage& image) const;
  void DrawImage(const tavlo::DrawImage& image);
  void DrawText(const tavlo::DrawText& text);
  void DrawParticles(const tavlo::DrawParticles& particles);
  void DrawLine(const tavlo::DrawLine& line);
  // Texture for a source at a face of about `facePixels`; null for plain quads. `art` receives the
  // pixmap when the source is procedural (its pads matter to the caller). `exact` asks for art made at
  // the face's own size in whole pixels instead of the size bucket that serves a changing face.
  SDL_Texture* TextureFor(const SpriteSource& source, Vector2 facePixels, std::shared_ptr<const Pixmap>* art,
                          bool exact = false);
  SDL_Texture* Upload(const Pixmap& pixmap);

  SDL_Renderer* renderer_;
  Vector2 canvas_;
  int pixelWidth_ = 0, pixelHeight_ = 0;
  float sx_ = 1, sy_ = 1;
  int frame_ = 0;
  int framesDrawn_ = 0;
  std::future<void> painting_;  // art being painted in the background
  int artWaitFrames_ = 0;       // frames left undrawn for it so far
  int textRasterizations_ = 0;
  int hiddenCommands_ = 0;
  int artDrawnAtOwnSize_ = 0;
  std::map<const void*, CachedTexture> textures_;
  std::map<std::string, CachedText> texts_;
  // The whole-pixel face of each art image, this frame and the one before: art whose face kept its size
  // is made at that size and copied pixel for pixel, while a face that changes size (a tween) draws
  // from its size bucket and is scaled.
  std::unordered_map<const void*, std::pair<int, int>> artFaces_, lastArtFaces_;
};

}  // namespace tavlo

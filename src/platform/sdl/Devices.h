// The SDL render devices: one drawing into the window, one drawing into memory for PNG files.
#pragma once

#include <memory>
#include <string>

#include "platform/render/ArtKit.h"
#include "platform/render/RenderDevice.h"
#include "platform/sdl/Painter.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace tavlo {

// Draws into a memory surface with SDL's software renderer only, so the same scene gives the same
// bytes on every machine (no GPU, no display). Needs no SDL_Init.
class SoftwareRenderDevice : public RenderDevice {
 public:
  SoftwareRenderDevice(int width, int height);
  ~SoftwareRenderDevice() override;

  bool ok() const { return renderer_ != nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }

  void BeginFrame(Vector2 canvasSize) override;
  void Draw(const DrawList& list) override;
  void EndFrame() override;

  // The last finished frame (straight RGBA, rows top to bottom).
  Pixmap Capture() const;
  SdlPainter& painter() { return *painter_; }
  int framesPresented = 0;

 private:
  int width_, height_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlPainter> painter_;
};

// Draws into a window's renderer and presents. A capture asked for during a frame is read back just
// before the frame is presented. A frame that waits for its new art to be painted in the background
// is not presented: the window keeps showing the frame before it.
class WindowRenderDevice : public RenderDevice {
 public:
  // Uses SDL's preferred renderer (a software one when no GPU driver works).
  explicit WindowRenderDevice(SDL_Window* window);
  ~WindowRenderDevice() override;

  bool ok() const { return renderer_ != nullptr; }
  void BeginFrame(Vector2 canvasSize) override;
  void Draw(const DrawList& list) override;
  void EndFrame() override;

  // Reads the frame being drawn at its EndFrame and writes it as PNG to `path`.
  void CaptureAtEndOfFrame(const std::string& path) { pendingCapture_ = path; }
  bool lastCaptureOk() const { return lastCaptureOk_; }
  SdlPainter& painter() { return *painter_; }
  // The drawable size in pixels (larger than the window on high-density screens).
  void OutputSize(int& width, int& height) const;
  int framesPresented = 0;

 private:
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlPainter> painter_;
  std::string pendingCapture_;
  bool lastCaptureOk_ = false;
  bool drawn_ = true;  // this frame was drawn (not left to wait for its art)
};

// PNG files through SDL_image (compressed, unlike ArtKit's stored writer).
bool SavePng(const Pixmap& pixmap, const std::string& path);
// Straight RGBA, rows top to bottom; width 0 (logged) when the file cannot be read.
Pixmap LoadPng(const std::string& path);

}  // namespace tavlo

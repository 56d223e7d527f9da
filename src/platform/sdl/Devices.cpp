// The SDL render devices: one drawing into the window, one drawing into memory for PNG files.
#include "platform/sdl/Devices.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "platform/core/Log.h"

namespace tavlo {

// Passes each frame to an SdlPainter through BeginFrame, Draw and EndFrame, in that order, either
// on a memory surface or on a window's renderer. The painter is made only once a renderer exists,
// so without one the frame calls do nothing. For the window, the result of Draw decides whether
// EndFrame presents, and a pending path makes EndFrame read the pixels back for SavePng. SavePng
// and LoadPng move a Pixmap to and from disk through temporary SDL surfaces.
SoftwareRenderDevice::SoftwareRenderDevice(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    Debug::LogError(std::string("[Render] cannot create the software renderer: ") + SDL_GetError());
    return;
  }
  painter_ = std::make_unique<SdlPainter>(renderer_);
}

SoftwareRenderDevice::~SoftwareRenderDevice() {
  // Teardown runs against the order of creation: the painter uses the renderer, and the renderer
  // draws into the surface.
  painter_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

void SoftwareRenderDevice::BeginFrame(Vector2 canvasSize) {
  if (painter_) painter_->Begin(canvasSize, width_, height_);
}

void SoftwareRenderDevice::Draw(const DrawList& list) {
  if (painter_) painter_->Draw(list);
}

void SoftwareRenderDevice::EndFrame() {
  if (!painter_) return;
  SDL_RenderPresent(renderer_);
  painter_->End();
  ++framesPresented;
}

Pixmap SoftwareRenderDevice::Capture() const { return painter_ ? painter_->ReadPixels() : Pixmap{}; }

WindowRenderDevice::WindowRenderDevice(SDL_Window* window) {
  renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    Debug::LogError(std::string("[Render] cannot create a renderer for the window: ") + SDL_GetError());
    return;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0)
    Debug::Log(std::string("[Render] drawing with ") + info.name);
  painter_ = std::make_unique<SdlPainter>(renderer_);
}

WindowRenderDevice::~WindowRenderDevice() {
  painter_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
}

void WindowRenderDevice::OutputSize(int& width, int& height) const {
  // Both sizes stay 0 when there is no renderer to ask.
  width = height = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &width, &height);
}

void WindowRenderDevice::BeginFrame(Vector2 canvasSize) {
  if (!painter_) return;
  int w = 0, h = 0;
  OutputSize(w, h);
  painter_->Begin(canvasSize, w, h);
}

void WindowRenderDevice::Draw(const DrawList& list) {
  if (!painter_) return;
  // A frame to be written to a file is drawn whole; any other may wait for new art, keeping the
  // window's last picture meanwhile.
  painter_->paintArtInBackground = pendingCapture_.empty();
  drawn_ = painter_->Draw(list);
}

void WindowRenderDevice::EndFrame() {
  if (!painter_ || !drawn_) return;
  // The pixels are read before presenting, because SDL does not keep the back buffer's contents
  // afterwards. When Draw left the frame waiting, the early return above keeps the path for a
  // later frame.
  if (!pendingCapture_.empty()) {
    lastCaptureOk_ = SavePng(painter_->ReadPixels(), pendingCapture_);
    pendingCapture_.clear();
  }
  SDL_RenderPresent(renderer_);
  painter_->End();
  ++framesPresented;
}

bool SavePng(const Pixmap& pm, const std::string& path) {
  if (pm.width <= 0 || pm.height <= 0) {
    Debug::LogError("[Render] no frame to write to " + path);
    return false;
  }
  // The surface borrows the pixmap's bytes without copying, so `pm` must outlive it; freeing the
  // surface leaves them alone. Rows are tightly packed: 100 pixels wide means a pitch of 400
  // bytes.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pm.rgba.data()), pm.width,
                                                      pm.height, 32, pm.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok) Debug::LogError("[Render] cannot write " + path + ": " + IMG_GetError());
  SDL_FreeSurface(s);
  return ok;
}

Pixmap LoadPng(const std::string& path) {
  Pixmap pm;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    Debug::LogWarning("[Render] cannot read " + path + ": " + IMG_GetError());
    return pm;
  }
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!s) return pm;
  pm.width = s->w;
  pm.height = s->h;
  pm.rgba.resize(static_cast<size_t>(s->w) * s->h * 4);
  SDL_LockSurface(s);
  // Copied row by row because SDL may pad its rows: at width 3, row 2 starts at byte 24 in the
  // pixmap but at 2 * pitch in the surface.
  for (int y = 0; y < s->h; ++y)
    std::memcpy(&pm.rgba[static_cast<size_t>(y) * s->w * 4], static_cast<uint8_t*>(s->pixels) + y * s->pitch,
                s->w * 4);
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  return pm;
}

}  // namespace tavlo

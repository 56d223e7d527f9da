// The desktop front end: the window, the 60 fps frame loop, events, sound, drawing and screenshots.
#include "platform/sdl/FrontEnd.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/render/DrawListBuilder.h"
#include "platform/render/ScreenCapture.h"
#include "platform/resources/Resources.h"
#include "platform/sdl/Fonts.h"
#include "platform/store/Application.h"

namespace tavlo {

// Opens the SDL window and its render device, then advances the engine frame by frame until
// something asks to quit. Open has to succeed before Run or Frame do any work; Close undoes it,
// and the destructor calls Close too. Frame ties the parts together: queued events pass through
// the input mapper, the engine steps, sound updates and the device draws. The drawable's size
// reaches Screen through FitScreen, and the event code reads Screen::width back to scale mouse
// positions. RegisterSprites walks the asset folder and registers a loader per image, so start-up
// reads headers and not pixels.
void FitScreen(int pixelWidth, int pixelHeight) {
  // Sizes below 1 become 1, so the division below cannot hit a zero height.
  const int w = std::max(1, pixelWidth), h = std::max(1, pixelHeight);
  // The match first, so that listeners of the size change already see the new canvas.
  float aspect = static_cast<float>(w) / static_cast<float>(h);
  // Compares width over height with the reference shape: 540 × 960 gives 0.5625, equal to 1080 /
  // 1920, so the width is matched (0); 1920 × 1080 gives 1.78, so the height is matched (1).
  Screen::matchWidthOrHeight = aspect <= Screen::referenceWidth / Screen::referenceHeight ? 0.f : 1.f;
  Screen::SetSize(w, h);
}

namespace {

// The width and height from a PNG file's header, without decoding it.
bool PngSize(const std::filesystem::path& path, int& width, int& height) {
  std::ifstream file(path, std::ios::binary);
  // These 24 bytes are the 8-byte signature, the first chunk's length and type (4 bytes each),
  // then width and height (4 bytes each). A shorter file fails the read and is rejected.
  unsigned char head[24] = {};
  if (!file.read(reinterpret_cast<char*>(head), sizeof head)) return false;
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!std::equal(kSignature, kSignature + 8, head) || !std::equal(head + 12, head + 16, "IHDR"))
    return false;
  // Reads a big-endian number: bytes 00 00 04 38 give 1080. The cast comes before the shift so
  // that a top byte of 0x80 or more does not overflow a signed int.
  auto big = [&](int at) {
    return static_cast<uint32_t>(head[at]) << 24 | static_cast<uint32_t>(head[at + 1]) << 16 |
           static_cast<uint32_t>(head[at + 2]) << 8 | head[at + 3];
  };
  const uint32_t w = big(16), h = big(20);
  // Zero or more than 65536 on a side is refused, which also keeps the casts to int in range. The
  // outputs are written only on success.
  if (w == 0 || h == 0 || w > 1u << 16 || h > 1u << 16) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

}  // namespace

int RegisterSprites(const std::filesystem::path& root) {
  std::error_code ec;
  if (!std::filesystem::is_directory(root, ec)) return 0;
  int count = 0;
  // The error-code overloads keep an unreadable folder from throwing. Each increment sets `ec`
  // afresh, so an error on a single entry does not end the walk, while a failed increment does.
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       !ec && it != std::filesystem::end(it); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::string ext = it->path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext != ".png") continue;
    int width = 0, height = 0;
    if (!PngSize(it->path(), width, height)) {
      Debug::LogWarning("[Sprites] cannot load " + it->path().string() + ": not a PNG image");
      continue;
    }
    // The name is relative to the root with forward slashes on every platform, so root/ui/icon.png
    // becomes "ui/icon".
    std::string name = std::filesystem::relative(it->path(), root, ec).replace_extension().generic_string();
    // Decoded when a screen first shows it: a series background is 8 MB of pixels.
    Resources::RegisterSprite(name, width, height, [path = it->path().string()]() -> std::shared_ptr<void> {
      SDL_Surface* s = IMG_Load(path.c_str());
      if (!s) {
        Debug::LogWarning("[Sprites] cannot load " + path + ": " + IMG_GetError());
        return nullptr;
      }
      // In the renderers' own pixel format, converted here (off the frame when prefetched), a texture
      // is made from it by a plain copy instead of a conversion of every pixel on the frame.
      if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        // If the conversion fails, the surface stays in its own format and is still returned.
        if (SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0)) {
          SDL_FreeSurface(s);
          s = converted;
        }
      }
      // The deleter frees the surface when the last holder of the pointer lets go.
      return std::shared_ptr<void>(s, [](void* p) { SDL_FreeSurface(static_cast<SDL_Surface*>(p)); });
    });
    ++count;
  }
  return count;
}

DesktopFrontEnd::~DesktopFrontEnd() { Close(); }

bool DesktopFrontEnd::Open(const WindowOptions& options) {
  options_ = options;
  // When the process has already started SDL video, `ownsVideo_` stays false and Close leaves the
  // subsystem running.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    // Touches still produce mouse events, which FromSdl recognises by their device id and drops;
    // the mouse produces no finger events. Without this split one press could arrive twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SIGTERM and SIGINT are the game's own (SystemQuit), not events in the window's queue.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      Debug::LogError(std::string("[Window] no display: ") + SDL_GetError());
      return false;
    }
    ownsVideo_ = true;
  }
  int w = std::clamp(options.width, 90, 8192), h = std::clamp(options.height, 160, 8192);
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    Debug::LogError(std::string("[Window] cannot open the window: ") + SDL_GetError());
    Close();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 180, 320);
  // From here on a failure goes through Close, which also releases the window and the video
  // subsystem started above.
  device_ = std::make_unique<WindowRenderDevice>(window_);
  if (!device_->ok()) {
    Close();
    return false;
  }
  float ddpi = 0;
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
    Screen::dpi = ddpi;
  // Needs the device, whose output size is in real pixels and can exceed the window size on
  // high-density screens.
  UpdateScreenSize();
  IMG_Init(IMG_INIT_PNG);
  FontLibrary::Get().usable();
  RegisterSprites(Resources::Root());
  if (audio_.Open()) audio_.RegisterClipsInBackground(Resources::Root());
  // The callback holds `this`, so Close clears it before the device goes away.
  ScreenCapture::output = [this](const std::filesystem::path& path) { CaptureNextFrame(path.string()); };
  return true;
}

// Releases in reverse order of dependence: the device before the window it draws to, the fonts
// before SDL video. The window pointer and the ownership flag are reset so that a second call does
// not release them again.
void DesktopFrontEnd::Close() {
  ScreenCapture::output = nullptr;
  audio_.Close();
  device_.reset();
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (ownsVideo_) {
    FontLibrary::Get().CloseFonts();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
  ownsVideo_ = false;
}

void DesktopFrontEnd::UpdateScreenSize() {
  int w = 0, h = 0;
  if (device_) device_->OutputSize(w, h);
  if (w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
  FitScreen(w, h);
}

void DesktopFrontEnd::PumpEvents() {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  // Drawable pixels per window unit: a 540-wide window with a 1080-pixel drawable gives 2.
  float scale = ww > 0 ? static_cast<float>(Screen::width) / static_cast<float>(ww) : 1.f;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_WINDOWEVENT) {
      const auto event = e.window.event;
      if (event == SDL_WINDOWEVENT_FOCUS_LOST || event == SDL_WINDOWEVENT_MINIMIZED) SetPaused(true);
      if (event == SDL_WINDOWEVENT_FOCUS_GAINED || event == SDL_WINDOWEVENT_RESTORED) SetPaused(false);
    }
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      // Refreshes the scale in the middle of the queue, so mouse events behind the resize are
      // converted with the new size.
      UpdateScreenSize();
      SDL_GetWindowSize(window_, &ww, &wh);
      scale = ww > 0 ? static_cast<float>(Screen::width) / static_cast<float>(ww) : 1.f;
      continue;
    }
    WindowInput in;
    if (InputMapper::FromSdl(e, scale, Screen::width, Screen::height, in)) mapper_.Handle(in);
  }
}

void DesktopFrontEnd::SetPaused(bool paused) {
  // Only changes are reported: losing focus and then being minimised raises one pause.
  if (paused == paused_) return;
  paused_ = paused;
  if (Application::onApplicationPause.HasListeners()) Application::onApplicationPause(paused);
}

void DesktopFrontEnd::SetWindowSize(int width, int height) {
  if (window_) SDL_SetWindowSize(window_, width, height);
}

void DesktopFrontEnd::CaptureNextFrame(const std::string& path) {
  if (device_) device_->CaptureAtEndOfFrame(path);
}

bool DesktopFrontEnd::Frame(Engine& engine, double seconds) {
  if (!window_ || !device_) return false;
  // Events come first so the step sees this frame's input, and drawing last so it shows the step's
  // result. A frame in which quitting is requested is still drawn before false is returned.
  PumpEvents();
  engine.Step(seconds);
  audio_.Update();
  RenderFrame(*device_);
  return !mapper_.quitRequested() && !engine.quitRequested();
}

int DesktopFrontEnd::Run(Engine& engine) {
  if (!window_) return 1;
  if (!options_.screenshotPath.empty()) {
    // Fixed steps: the same run gives the same picture, however fast the machine draws.
    while (
        ScreenCapture::StepFitsBefore(Time::unscaledTimeAsDouble, kFrameSeconds, options_.screenshotAfter)) {
      // Quitting before the capture time ends the run with exit code 0 and no picture.
      if (!Frame(engine, kFrameSeconds)) return 0;
    }
    // The request has to be made before the frame it records.
    CaptureNextFrame(options_.screenshotPath);
    Frame(engine, kFrameSeconds);
    if (!lastCaptureOk()) return 1;
    Debug::Log("[Window] screenshot written to " + options_.screenshotPath);
    return 0;
  }
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  // `last` marks the start of the current frame. The first frame has no measured gap, so it is
  // given 1/60 s.
  Uint64 last = SDL_GetPerformanceCounter();
  double dt = kFrameSeconds;
  for (;;) {
    if (!Frame(engine, dt)) break;
    // Vsync usually paces the loop; without it, sleep off what is left of the frame.
    double spent = static_cast<double>(SDL_GetPerformanceCounter() - last) / frequency;
    // With 10 ms spent, 6.67 ms are left and the cast makes that a 6 ms sleep.
    if (spent < kFrameSeconds) SDL_Delay(static_cast<Uint32>((kFrameSeconds - spent) * 1000));
    Uint64 now = SDL_GetPerformanceCounter();
    // Measured after the sleep, so the next step receives the whole time from one frame start to
    // the next; a 2 s stall is passed on as 0.25 s.
    dt = std::min(static_cast<double>(now - last) / frequency, kMaxFrameSeconds);
    last = now;
  }
  return 0;
}

}  // namespace tavlo

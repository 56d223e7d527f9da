// The desktop front end: the window, the 60 fps frame loop, events, sound, drawing and screenshots.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/schedule/Engine.h"
#include "platform/sdl/Audio.h"
#include "platform/sdl/Devices.h"
#include "platform/sdl/InputMapper.h"

struct SDL_Window;

namespace tavlo {

struct WindowOptions {
  int width = 540;  // window size; the canvas (1080 × 1920 reference units) is scaled onto it
  int height = 960;
  std::string title = "Tavlo";
  // When set: run fixed 1/60 s steps until `screenshotAfter` seconds of game time have passed, write
  // that frame as PNG to this path and stop.
  std::string screenshotPath;
  double screenshotAfter = 0;
};

// Opens SDL once per process; Close (or the destructor) shuts it down. Main thread only.
class DesktopFrontEnd {
 public:
  DesktopFrontEnd() = default;
  ~DesktopFrontEnd();
  DesktopFrontEnd(const DesktopFrontEnd&) = delete;
  DesktopFrontEnd& operator=(const DesktopFrontEnd&) = delete;

  // Starts video (and audio: silent without a device), opens the resizable window, fits the screen
  // and registers the PNG sprites and sound clips under the assets root. False (logged) when no
  // window can be opened.
  bool Open(const WindowOptions& options);
  void Close();

  // Frames until the window is closed, the game or the system (SystemQuit) asks to quit, or the
  // screenshot has been written.
  // Returns the process exit code (1 when a requested screenshot could not be written).
  int Run(Engine& engine);
  // One frame of `seconds` of real time: events, the engine's step, sound, drawing and presenting.
  // False once the loop should stop.
  bool Frame(Engine& engine, double seconds);

  // Resizes the window as a player dragging its border would: the new size reaches Screen with the
  // window's events in the next frame.
  void SetWindowSize(int width, int height);

  // Writes the next drawn frame as a PNG file.
  void CaptureNextFrame(const std::string& path);
  bool lastCaptureOk() const { return device_ && device_->lastCaptureOk(); }

  WindowRenderDevice* device() { return device_.get(); }
  SdlAudio& audio() { return audio_; }
  InputMapper& input() { return mapper_; }
  int framesDrawn() const { return device_ ? device_->framesPresented : 0; }

  static constexpr double kFrameSeconds = 1.0 / 60.0;
  // Longer gaps (a stalled machine, a debugger) are passed in as this much, so animations do not jump.
  static constexpr double kMaxFrameSeconds = 0.25;

 private:
  void PumpEvents();
  void UpdateScreenSize();
  // Raises Application::onApplicationPause when the window goes to or comes back from the background.
  void SetPaused(bool paused);

  WindowOptions options_;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<WindowRenderDevice> device_;
  SdlAudio audio_;
  InputMapper mapper_;
  bool ownsVideo_ = false;
  bool paused_ = false;
};

// Sets Screen to a drawable of `pixelWidth` × `pixelHeight` and chooses how the canvas fits it the way
// the game's screens expect: match the width on a screen as narrow as 9:16 or narrower, else the height.
// A new size raises Screen::onSizeChanged (the window is resized, or opened at another size).
void FitScreen(int pixelWidth, int pixelHeight);

// Registers every .png under `root` as a sprite named by its path without extension ("bg/forest"),
// sized from its header and decoded when first loaded; the sprite's native data is an SDL surface the
// devices turn into textures. Returns the count.
int RegisterSprites(const std::filesystem::path& root);

// The file for a capture named `fileName` in the persistent data folder, the folder created. Names
// with a folder part, "..", or an absolute path are refused (logged): a capture stays inside it.

}  // namespace tavlo

// The game executable: reads flags and settings, opens the player's store and runs the frame loop.
#include <cstdio>
#include <string>
#include <vector>

#include "Options.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/render/DrawListBuilder.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Settings.h"
#include "platform/sdl/Devices.h"
#include "platform/sdl/FrontEnd.h"
#include "platform/sdl/TestCard.h"
#include "platform/store/Application.h"
#include "platform/store/PlayerPrefs.h"

namespace tavlo {
namespace {

// The scene the game starts on. Until the game's own scenes are registered, the front end's test
// card stands in, so the window shows every kind of drawing and the fonts of all 17 languages.
void LoadFirstScene() {
  RegisterTestCardScene();
  SceneManager::LoadScene(kTestCardScene);
}

// Without a window: fixed steps, and for --screenshot the software device at the --size.
int RunHeadless(const Options& options) {
  HeadlessEngine headless;
  FitScreen(options.width, options.height);
  LoadFirstScene();
  double seconds = options.screenshot.empty() ? options.seconds : options.after;
  headless.RunFor(seconds);
  int status = 0;
  if (!options.screenshot.empty()) {
    SoftwareRenderDevice device(options.width, options.height);
    RenderFrame(device);
    status = SavePng(device.Capture(), options.screenshot) ? 0 : 1;
    if (status == 0) std::printf("Tavlo: screenshot written to %s\n", options.screenshot.c_str());
  } else {
    std::printf("Tavlo: ran headless for %d frames (%.2f s of game time)\n", Time::frameCount, Time::time);
  }
  headless.engine().Shutdown();
  return status;
}

int RunWindow(const Options& options) {
  DesktopFrontEnd frontEnd;
  WindowOptions window;
  window.width = options.width;
  window.height = options.height;
  window.screenshotPath = options.screenshot;
  window.screenshotAfter = options.after;
  Engine engine;
  if (!frontEnd.Open(window)) return -1;
  LoadFirstScene();
  int status = frontEnd.Run(engine);
  engine.Shutdown();
  frontEnd.Close();
  return status;
}

}  // namespace
}  // namespace tavlo

int main(int argc, char** argv) {
  using namespace tavlo;
  std::string error;
  auto options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::fprintf(stderr, "tavlo: %s\n%s", error.c_str(), UsageText().c_str());
    return 2;
  }
  if (options->help) {
    std::printf("%s", UsageText().c_str());
    return 0;
  }

  if (!options->assetsDir.empty()) Resources::SetRoot(options->assetsDir);
  Settings::LoadFile((Resources::Root() / "settings.json").string());
  Settings::ApplyEnvironment();
  for (const std::string& s : options->settings)
    if (!Settings::ApplyOverride(s)) return 2;

  if (!options->dataDir.empty()) Application::SetPersistentDataPath(options->dataDir);
  if (!PlayerPrefs::OpenDefault()) Debug::LogWarning("tavlo: the player's data could not be opened; nothing will be kept");
  if (options->seed) Random::InitState(*options->seed);

  int status = -1;
  if (!options->headless) status = RunWindow(*options);
  if (status < 0) {
    // No display (a server, CI): a screenshot is still drawn by the software device; play is not.
    if (!options->headless && options->screenshot.empty()) {
      std::fprintf(stderr, "tavlo: no window could be opened; use --headless to run without one\n");
      PlayerPrefs::Close();
      return 1;
    }
    status = RunHeadless(*options);
  }
  PlayerPrefs::Close();
  return status;
}

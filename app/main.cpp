// The game executable: reads flags and settings, opens the player's store and runs the frame loop.
#include <cstdio>
#include <string>
#include <vector>

#include "Options.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Settings.h"
#include "platform/store/Application.h"
#include "platform/store/PlayerPrefs.h"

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

  // The desktop window is not part of this build yet, so every run is headless.
  std::printf("Tavlo: no desktop front end in this build yet; running the engine headless for %.1f s\n",
              options->seconds);
  std::printf("  player data: %s\n", Application::persistentDataPath().c_str());
  HeadlessEngine headless;
  headless.RunFor(options->seconds);
  std::printf("  ran %d frames (%.2f s of game time)\n", Time::frameCount, Time::time);
  headless.engine().Shutdown();
  PlayerPrefs::Close();
  return 0;
}

// The game executable: reads flags and settings, opens the player's store and runs the frame loop.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "AssetsRoot.h"
#include "Autoplay.h"
#include "BoardOnly.h"
#include "GameComposition.h"
#include "HeadlessRun.h"
#include "Options.h"
#include "StartupTiming.h"
#include "board/BoardScene.h"
#include "board/TavloLetterLayout.h"
#include "content/DecryptLevelDataTool.h"
#include "content/LanguageService.h"
#include "content/LevelData.h"
#include "content/WordLevel.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/MonotonicClock.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/render/DrawListBuilder.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Settings.h"
#include "platform/schedule/SystemQuit.h"
#include "platform/sdl/Devices.h"
#include "platform/sdl/FrontEnd.h"
#include "platform/store/Application.h"
#include "platform/store/PlayerPrefs.h"
#include "progress/GameConfig.h"
#include "uikit/GameArt.h"
#include "uikit/TestCard.h"

namespace tavlo {
namespace {

// The level of --board-only: a packaged level number of the current language, or FILE / FILE:N of a
// level file.
std::shared_ptr<WordLevel> LoadBoardLevel(const std::string& choice, std::string& error) {
  auto number = [](const std::string& text, int& out) {
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
      return false;
    out = std::stoi(text);
    return out >= 1;
  };
  int n = 0;
  std::string text;
  if (number(choice, n)) {
    const std::string language = LanguageService::GetLanguageName();
    if (!DecryptLevelDataTool::UnzipFile(LevelData::LevelResourcePath(language, false), text)) {
      error = "no packaged levels of language '" + language + "' to take level " + choice + " from";
      return nullptr;
    }
  } else {
    std::string path = choice;
    n = 1;
    size_t colon = choice.rfind(':');
    if (colon != std::string::npos && number(choice.substr(colon + 1), n)) path = choice.substr(0, colon);
    std::optional<std::string> file = ReadFileText(path);
    if (!file) {
      error = "cannot read the level file '" + path + "'";
      return nullptr;
    }
    text = std::move(*file);
  }
  WordLevelList levels;
  LevelData::ParseNormalLevels(text, levels);
  if (n > static_cast<int>(levels.size())) {
    error = "there is no level " + std::to_string(n) + " (" + std::to_string(levels.size()) + " levels read)";
    return nullptr;
  }
  return levels[static_cast<size_t>(n - 1)];
}

// The scene the game starts on: the loading scene, which goes on to the main scene. With
// --board-only the board of one level is shown instead, with --test-card the front end's test card.
void LoadFirstScene(const Options& options, const std::shared_ptr<WordLevel>& boardLevel) {
  if (boardLevel) {
    const std::string choice = options.boardOnly;
    BuildBoardOnlyScene(boardLevel, [choice](std::string& error) { return LoadBoardLevel(choice, error); });
    return;
  }
  if (options.testCard) {
    RegisterTestCardScene();
    SceneManager::LoadScene(kTestCardScene);
    return;
  }
  GameComposition composition;
  // A timing run goes to the board without waiting for a tap on the home screen.
  if (options.startupTiming) composition.firstScreen = SceneType::GamePlay;
  ComposeGame(composition);
  SceneManager::LoadScene(kLoadingSceneName);
}

// Without a window: fixed steps, and for --screenshot the software device at the --size. Ends early
// when the game or the system asks to quit.
int RunHeadless(const Options& options, const std::shared_ptr<WordLevel>& boardLevel) {
  HeadlessEngine headless;
  FitScreen(options.width, options.height);
  LoadFirstScene(options, boardLevel);
  std::printf("Tavlo: running headless\n");
  const bool ranToTheEnd = RunHeadlessFrames(headless, options);
  int status = 0;
  if (!ranToTheEnd) {
    std::printf("Tavlo: asked to quit after %d frames (%.2f s of game time)\n", Time::frameCount, Time::time);
  } else if (!options.screenshot.empty()) {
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

int RunWindow(const Options& options, const std::shared_ptr<WordLevel>& boardLevel) {
  DesktopFrontEnd frontEnd;
  WindowOptions window;
  window.width = options.width;
  window.height = options.height;
  window.screenshotPath = options.screenshot;
  window.screenshotAfter = options.after;
  Engine engine;
  if (!frontEnd.Open(window)) return -1;
  // A player watches these frames, so a level's layout is made beside them. A screenshot run keeps it
  // inside the frame: its fixed steps must give the same picture every time.
  TavloLetterLayout::layoutOffFrame = options.screenshot.empty();
  LoadFirstScene(options, boardLevel);
  std::printf("Tavlo: window open\n");
  int status = options.startupTiming ? RunStartupTiming(frontEnd, engine) : frontEnd.Run(engine);
  engine.Shutdown();
  frontEnd.Close();
  return status;
}

// --autoplay: each language in turn on a game started afresh, in the window or headless. The first
// failure ends the run with exit status 1.
int RunAutoplay(const Options& options) {
  std::vector<std::optional<LanguageType>> languages;
  for (LanguageType language : options.autoplayLanguages) languages.emplace_back(language);
  if (languages.empty()) languages.emplace_back(std::nullopt);
  // A run without --seed draws one and says which, so that a failure can be played again.
  const uint64_t seed = options.seed ? *options.seed : std::random_device{}();
  AutoplaySettings settings;
  settings.levels = *options.autoplay;
  settings.frameLimitSeconds = options.autoplayFrameLimitMs / 1000;
  settings.seed = seed;
  // The autoplayer reads the warnings and errors itself and names them; the rest would bury its lines.
  Debug::SetPrintLevel(LogLevel::Error);
  std::printf("autoplay: seed %llu (--seed %llu plays this run again)\n",
              static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seed));
  std::optional<DesktopFrontEnd> frontEnd;
  if (!options.headless) {
    frontEnd.emplace();
    WindowOptions window;
    window.width = options.width;
    window.height = options.height;
    if (!frontEnd->Open(window)) {
      std::fprintf(stderr, "tavlo: no window could be opened; the autoplay runs headless\n");
      frontEnd.reset();
    }
  }
  for (const std::optional<LanguageType>& language : languages) {
    Random::InitState(seed);
    AutoplayResult result;
    if (frontEnd) {
      Engine engine;
      StartGameForAutoplay(language);
      AutoplayHost host;
      host.frame = [&] { return frontEnd->Frame(engine, DesktopFrontEnd::kFrameSeconds); };
      host.clock = MonotonicClock::Seconds;
      host.frameSeconds = DesktopFrontEnd::kFrameSeconds;
      result = Autoplay(host, settings);
      engine.Shutdown();
    } else {
      HeadlessEngine headless;
      FitScreen(options.width, options.height);
      std::optional<SoftwareRenderDevice> device;
      if (options.autoplayDraw) device.emplace(options.width, options.height);
      StartGameForAutoplay(language);
      AutoplayHost host;
      host.frame = [&] {
        headless.Step();
        if (device) RenderFrame(*device);
        return !headless.engine().quitRequested() && !SystemQuit::Requested();
      };
      host.clock = MonotonicClock::Seconds;
      host.frameSeconds = headless.fixedStep();
      result = Autoplay(host, settings);
      headless.engine().Shutdown();
    }
    PrintAutoplaySummary(result);
    if (!result.ok) {
      std::fprintf(stderr, "tavlo: autoplay failed in %s at %s\n", LanguageService::GetLanguageName().c_str(),
                   result.failure.c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace
}  // namespace tavlo

int main(int argc, char** argv) {
  using namespace tavlo;
  // From the start: a request to end the game that comes early still ends it cleanly.
  SystemQuit::InstallSignalHandlers();
  // Progress lines reach a pipe (a script, a test) as they are written.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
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
  // The game's own art joins the engine's art kit before anything is drawn.
  RegisterGameArt();

  // Without --assets: beside the executable or in its install's share folder, else the source folder
  // the build came from (Resources' built-in root).
  Resources::SetRoot(options->assetsDir.empty() ? FindAssetsRoot(ExecutablePath(), Resources::Root())
                                                : std::filesystem::path(options->assetsDir));
  if (!Settings::LoadFile((Resources::Root() / "settings.json").string()))
    std::fprintf(stderr, "tavlo: no packaged content in %s; give its folder with --assets DIR\n",
                 Resources::Root().string().c_str());
  // The layouts are listed from the assets just found.
  RegisterLayoutKit();
  Settings::ApplyEnvironment();
  for (const std::string& s : options->settings)
    if (!Settings::ApplyOverride(s)) return 2;

  if (!options->dataDir.empty()) Application::SetPersistentDataPath(options->dataDir);
  if (!options->boardOnly.empty()) {
    // A development run: it must never touch the player's game.
    OpenBoardOnlyStore();
  } else if (!PlayerPrefs::OpenDefault()) {
    Debug::LogWarning("tavlo: the player's data could not be opened; nothing will be kept");
  }
  if (options->seed) Random::InitState(*options->seed);
  // Stored before the language service first reads it, as the picker would have left it.
  if (options->language) PlayerPrefs::SetInt(GameConfig::LANGUAGE, static_cast<int>(*options->language));

  std::shared_ptr<WordLevel> boardLevel;
  if (!options->boardOnly.empty()) {
    boardLevel = LoadBoardLevel(options->boardOnly, error);
    if (!boardLevel) {
      std::fprintf(stderr, "tavlo: --board-only: %s\n", error.c_str());
      PlayerPrefs::Close();
      return 2;
    }
  }

  if (options->autoplay) {
    const int played = RunAutoplay(*options);
    PlayerPrefs::Close();
    return played;
  }

  int status = -1;
  if (!options->headless) status = RunWindow(*options, boardLevel);
  if (status < 0 && options->startupTiming) {
    std::fprintf(stderr, "tavlo: --startup-timing needs a window, and none could be opened\n");
    PlayerPrefs::Close();
    return 1;
  }
  if (status < 0) {
    // No display (a server, CI): a screenshot is still drawn by the software device; play is not.
    if (!options->headless && options->screenshot.empty()) {
      std::fprintf(stderr, "tavlo: no window could be opened; use --headless to run without one\n");
      PlayerPrefs::Close();
      return 1;
    }
    status = RunHeadless(*options, boardLevel);
  }
  if (SystemQuit::Requested())
    Debug::Log("tavlo: ended at the system's request; the player's data is stored");
  PlayerPrefs::Close();
  return status;
}

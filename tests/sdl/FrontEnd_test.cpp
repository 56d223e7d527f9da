// The window front end under SDL's dummy drivers: frames drawn, screenshots written, clean shutdown.
#include "platform/sdl/FrontEnd.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/ScreenCapture.h"
#include "platform/resources/Resources.h"
#include "platform/schedule/Engine.h"
#include "platform/schedule/SystemQuit.h"
#include "platform/sdl/Devices.h"
#include "platform/store/Application.h"
#include "support/GameProcess.h"
#include "support/QuitAtFrame.h"
#include "uikit/GameArt.h"
#include "uikit/TestCard.h"

namespace tavlo {
namespace {

// The last argument 1 overwrites values already set outside the test. SDL looks the driver names
// up when its video and audio start, so this has to run before DesktopFrontEnd::Open. The
// variables stay set for the rest of the process.
void UseDummyDrivers() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// A 270 x 480 picture of the test card: the card's background colour fills the corner, so the frame
// was drawn, not just cleared.
void ExpectTestCardPicture(const std::string& path) {
  // A failed ASSERT in here returns from this helper only; the calling test goes on to its
  // clean-up.
  Pixmap png = LoadPng(path);
  ASSERT_EQ(png.width, 270);
  ASSERT_EQ(png.height, 480);
  // Rows count down from the top, so row 470 of 480 lies near the bottom edge, at the left. The
  // colours are compared exactly, with no tolerance for blending.
  const uint8_t* corner = png.At(2, 470);
  EXPECT_EQ(corner[0], 38);
  EXPECT_EQ(corner[1], 70);
  EXPECT_EQ(corner[2], 83);
}

TEST(FrontEnd, OpensDrawsCapturesAndShutsDown) {
  UseDummyDrivers();
  // The process id in the name keeps test processes running side by side out of each other's
  // folders.
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              (std::string("tavlo_frontend_test_") + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::string shot = (dir / "frame.png").string();
  {
    Engine engine;
    DesktopFrontEnd frontEnd;
    WindowOptions options;
    options.width = 270;
    options.height = 480;
    options.screenshotPath = shot;
    // Nothing else in this test asks the loop to stop, so Run has to return by itself once this
    // much game time has passed and the picture is taken.
    options.screenshotAfter = 0.1;
    ASSERT_TRUE(frontEnd.Open(options));
    EXPECT_EQ(Screen::width, 270);
    EXPECT_EQ(Screen::height, 480);
    RegisterGameArt();
    BuildTestCard();
    EXPECT_EQ(frontEnd.Run(engine), 0);
    EXPECT_GE(frontEnd.framesDrawn(), 6);
    // Six steps of 1/60 s reach 0.1 s and one more follows, about 0.1167 s in all. The tolerance
    // of 1 ms is far below one step of 16.7 ms, so a single frame too many or too few fails.
    EXPECT_NEAR(Time::unscaledTime, 0.1 + 1.0 / 60, 1e-3);
    frontEnd.Close();
    // Close clears the counter, which is why the frames are checked before it.
    EXPECT_EQ(frontEnd.framesDrawn(), 0);
  }
  ExpectTestCardPicture(shot);
  // Screen is static state that outlives the front end; without the reset a later test would start
  // with this window's 270 x 480.
  Screen::Reset();
  std::filesystem::remove_all(dir);
}

// The game executable without a window: at --after 0 the picture is the first frame drawn, as in
// the window, not an empty screen.
TEST(FrontEnd, AHeadlessScreenshotAtTheStartShowsTheFirstFrame) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              (std::string("tavlo_frontend_headless_") + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  const std::string shot = (dir / "first.png").string();
  testing::GameProcess game;
  ASSERT_TRUE(game.Start({"--headless", "--test-card", "--size", "270x480", "--data-dir", dir.string(),
                          "--screenshot", shot, "--after", "0"}));
  // Comparing with an optional holding 0 refuses both an empty result and a non-zero exit code,
  // and the ASSERT stops the test before it looks for a picture.
  ASSERT_EQ(game.Wait(60), std::optional<int>(0));
  ExpectTestCardPicture(shot);
  std::filesystem::remove_all(dir);
}

TEST(FrontEnd, EngineCaptureCallWritesTheFrameIntoTheDataFolder) {
  UseDummyDrivers();
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              (std::string("tavlo_frontend_capture_") + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  Application::SetPersistentDataPath(dir.string());
  {
    Engine engine;
    DesktopFrontEnd frontEnd;
    WindowOptions options;
    options.width = 180;
    options.height = 320;
    ASSERT_TRUE(frontEnd.Open(options));
    RegisterGameArt();
    BuildTestCard();
    // The capture is requested before the frame is run, and the bare file name is resolved against
    // the persistent data path set above. The picture is read only after Close.
    ASSERT_TRUE(ScreenCapture::CaptureScreenshot("ScreenShot.png"));
    frontEnd.Frame(engine, 1.0 / 60);
    frontEnd.Close();
    EXPECT_FALSE(ScreenCapture::output) << "a closed window no longer captures";
  }
  Pixmap png = LoadPng((dir / "ScreenShot.png").string());
  EXPECT_EQ(png.width, 180);
  EXPECT_EQ(png.height, 320);
  Application::SetPersistentDataPath("");
  Screen::Reset();
  std::filesystem::remove_all(dir);
}

TEST(FrontEnd, PngSpritesAreSizedFromTheirHeaderAndDecodedWhenFirstLoaded) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              (std::string("tavlo_sprites_test_") + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "bg");
  Pixmap picture;
  picture.width = 6;
  picture.height = 4;
  picture.rgba.assign(6 * 4 * 4, 200);
  ASSERT_TRUE(SavePng(picture, (dir / "bg" / "sea.png").string()));
  // A header that says PNG over pixels that are not: registered by its size, refused when decoded.
  std::string broken;
  {
    std::ifstream in(dir / "bg" / "sea.png", std::ios::binary);
    broken.assign(std::istreambuf_iterator<char>(in), {});
  }
  // A PNG starts with an 8-byte signature and a 25-byte IHDR chunk (length 4, type 4, data 13,
  // checksum 4), 33 bytes together. What is left still tells the size 6 x 4 but holds no pixel
  // data.
  broken.resize(33);
  std::ofstream(dir / "bg" / "cut.png", std::ios::binary) << broken << "not pixels";
  std::ofstream(dir / "bg" / "text.png") << "no picture at all";
  Resources::Reset();
  // The capture has to exist before RegisterSprites, whose warning about text.png is checked
  // below.
  LogCapture log;
  // The two are sea.png and cut.png; text.png is skipped with a warning and does not stop the
  // others.
  EXPECT_EQ(RegisterSprites(dir), 2);
  EXPECT_TRUE(log.Contains("text.png: not a PNG image", LogLevel::Warning));

  // A sprite's name is its path below the registered folder, with forward slashes and without the
  // extension.
  const auto sea = Resources::LoadSprite("bg/sea");
  ASSERT_NE(sea, nullptr);
  EXPECT_EQ(sea->width, 6);
  EXPECT_EQ(sea->height, 4);
  EXPECT_NE(sea->native, nullptr);
  EXPECT_EQ(Resources::LoadSprite("bg/cut"), nullptr);
  EXPECT_TRUE(log.Contains("cannot decode the sprite 'bg/cut'", LogLevel::Warning));
  Resources::Reset();
  std::filesystem::remove_all(dir);
}

TEST(FrontEnd, AResizedWindowRefitsTheScreenAndTellsItsListeners) {
  UseDummyDrivers();
  {
    Engine engine;
    DesktopFrontEnd frontEnd;
    ASSERT_TRUE(frontEnd.Open(WindowOptions{}));  // 540 × 960: the width is matched
    int heard = 0;
    // The match is 0 or 1 in these tests, so -1 can only mean that the listener never ran.
    float matchHeard = -1;
    Subscription watch = Screen::onSizeChanged.Subscribe([&] {
      ++heard;
      matchHeard = Screen::matchWidthOrHeight;
    });
    frontEnd.SetWindowSize(600, 600);
    frontEnd.Frame(engine, 1.0 / 60);
    EXPECT_EQ(Screen::width, 600);
    EXPECT_EQ(Screen::height, 600);
    EXPECT_EQ(heard, 1);
    // A square window has the ratio 1, wider than the reference 1080:1920 = 0.5625, so the height
    // is matched. The value was read inside the listener, so the fit must come before the
    // notification.
    EXPECT_EQ(matchHeard, 1) << "listeners see the canvas already fitted to the square window";
    frontEnd.Frame(engine, 1.0 / 60);
    EXPECT_EQ(heard, 1) << "a frame without a resize is no change";
    frontEnd.Close();
  }
  Screen::Reset();
}

TEST(FrontEnd, TheCloseButtonEndsTheGameAndEscapeStaysTheBackKey) {
  Engine engine;
  InputMapper mapper;
  mapper.Handle({WindowInput::Kind::KeyDown, {}, 0, 1, KeyCode::Escape});
  engine.Step(1.0 / 60);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_FALSE(mapper.quitRequested());
  mapper.Handle({WindowInput::Kind::KeyUp, {}, 0, 1, KeyCode::Escape});
  engine.Step(1.0 / 60);
  mapper.Handle({WindowInput::Kind::Close, {}});
  // The request shows as soon as the event is handled, without an engine step, unlike keys, which
  // the test reads after a Step.
  EXPECT_TRUE(mapper.quitRequested());
  engine.Step(1.0 / 60);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape)) << "closing is not a press of the back key";
}

TEST(FrontEnd, TheSystemsRequestToEndStopsTheFrameLoop) {
  UseDummyDrivers();
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
    // The handlers must be in place before the signal is raised, since the default action would
    // end the test program. Each pass installs them again because the previous one restored the
    // defaults.
    SystemQuit::InstallSignalHandlers();
    // The engine's scene is built in the inner scope, so this pointer is used only there.
    testing::QuitAtFrame* raiser = nullptr;
    {
      Engine engine;
      DesktopFrontEnd frontEnd;
      ASSERT_TRUE(frontEnd.Open(WindowOptions{}));
      raiser = SceneObject::Create("Raiser")->AddComponent<testing::QuitAtFrame>();
      raiser->frame = 5;
      raiser->signal = signal;
      EXPECT_EQ(frontEnd.Run(engine), 0);
      EXPECT_TRUE(engine.quitRequested());
      EXPECT_EQ(raiser->frames, 5) << "the loop ends in the frame the request came";
      frontEnd.Close();
    }
    // The quit request and the signal handlers belong to the whole process, so both are undone
    // before the next signal and the next test.
    SystemQuit::Reset();
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
  }
  Screen::Reset();
}

TEST(FrontEnd, MouseAndFirstFingerDriveOnePointerInCanvasUnits) {
  Engine engine;
  FitScreen(540, 960);  // half the reference canvas: one pixel is two canvas units
  InputMapper mapper;
  using K = WindowInput::Kind;
  WindowInput down{K::FingerDown, {100, 960}};
  down.finger = 7;
  mapper.Handle(down);
  WindowInput other{K::FingerDown, {500, 10}};  // a second finger is ignored
  other.finger = 8;
  mapper.Handle(other);
  WindowInput mouse{K::MouseDown, {300, 300}};  // as is the mouse while a finger is down
  mapper.Handle(mouse);
  engine.Step(1.0 / 60);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  // The first finger at pixel x 100 gives 200; the second finger would have given 1000 and the
  // mouse 600.
  EXPECT_FLOAT_EQ(Input::mousePosition().x, 200);
  EXPECT_FLOAT_EQ(Input::mousePosition().y, 0);  // bottom pixel row is canvas y 0
  WindowInput move{K::FingerMove, {270, 480}};
  move.finger = 7;
  mapper.Handle(move);
  WindowInput up{K::FingerUp, {270, 480}};
  up.finger = 7;
  mapper.Handle(up);
  // The move and the release arrive before the same step, and both must show after it: the pointer
  // at twice (270, 480) and the button going up.
  engine.Step(1.0 / 60);
  EXPECT_FLOAT_EQ(Input::mousePosition().x, 540);
  EXPECT_FLOAT_EQ(Input::mousePosition().y, 960);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // A press that leaves the window ends when focus goes, so no drag stays stuck.
  mapper.Handle({K::MouseDown, {10, 10}});
  mapper.Handle({K::FocusLost, {}});
  EXPECT_FALSE(mapper.pointerDown());
  Screen::Reset();
}

TEST(FrontEnd, TheWheelScrollsAtTheMouseInNotchesUnlessAFingerIsDown) {
  Engine engine;
  FitScreen(540, 960);  // one pixel is two canvas units
  InputMapper mapper;
  using K = WindowInput::Kind;
  WindowInput wheel{K::MouseWheel, {100, 960}};
  wheel.wheel = InputMapper::WheelNotches(0, -2, false);
  mapper.Handle(wheel);
  engine.Step(1.0 / 60);
  // The delta is in notches and is not scaled to canvas units, while the position is: pixel (100,
  // 960) becomes (200, 0).
  EXPECT_EQ(Input::mouseScrollDelta(), (Vector2{0, -2}));
  EXPECT_EQ(Input::mousePosition().xy(), (Vector2{200, 0})) << "the wheel scrolls where the mouse is";
  EXPECT_FALSE(Input::GetMouseButton(0));
  // A system with "natural" scrolling reports the turn the other way round.
  EXPECT_EQ(InputMapper::WheelNotches(1, -2, true), (Vector2{-1, 2}));
  // While a finger is down the wheel is not the pointer's.
  WindowInput finger{K::FingerDown, {10, 10}};
  finger.finger = 3;
  mapper.Handle(finger);
  mapper.Handle(wheel);
  engine.Step(1.0 / 60);
  // The same wheel event is sent again at (100, 960), so a leak would show as a delta or as a
  // pointer at (200, 0). The finger's pixel (10, 10) gives x 20 and y 1920 - 20 = 1900.
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2{});
  EXPECT_EQ(Input::mousePosition().xy(), (Vector2{20, 1900}));
  Screen::Reset();
}

TEST(FrontEnd, ScreenFitsTheReferenceCanvasByTheNarrowerSide) {
  struct Case {
    int w, h;
    float match;
    float canvasW, canvasH;
  } cases[] = {
      {540, 960, 0, 1080, 1920},    // 9:16 matches the width
      {1080, 2340, 0, 1080, 2340},  // taller phones: width, and a taller canvas
      {900, 1200, 1, 1440, 1920},   // 3:4 is wider: height
  };
  // The matched side gets its reference length and the other follows the window's shape. For 900 x
  // 1200 the height is matched: 1920 / 1200 = 1.6 units per pixel, so the width is 900 * 1.6 =
  // 1440.
  for (const Case& c : cases) {
    FitScreen(c.w, c.h);
    // The match is compared exactly because it is one end or the other, not a blend; the canvas
    // sizes come from a division and get half a unit of tolerance.
    EXPECT_EQ(Screen::matchWidthOrHeight, c.match) << c.w << "x" << c.h;
    EXPECT_NEAR(Screen::canvasSize().x, c.canvasW, 0.5f) << c.w << "x" << c.h;
    EXPECT_NEAR(Screen::canvasSize().y, c.canvasH, 0.5f) << c.w << "x" << c.h;
  }
  Screen::Reset();
}

}  // namespace
}  // namespace tavlo

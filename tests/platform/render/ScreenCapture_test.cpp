// Screen captures: only plain file names, into the data folder, and only where a front end can capture.
#include "platform/render/ScreenCapture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/store/Application.h"

namespace tavlo {
namespace {

// Points the application at a data folder of its own under the system's temporary directory and
// checks which names ScreenCapture accepts and where it sends them. CaptureScreenshot passes an
// accepted path to the output hook and reports whether it could. The hook and the data path are
// static state shared by the tests, so TearDown resets both before it deletes the folder.
class ScreenCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folder.
    dir = std::filesystem::temp_directory_path() / ("tavlo_capture_" + std::to_string(::getpid()));
    Application::SetPersistentDataPath(dir.string());
  }
  void TearDown() override {
    ScreenCapture::output = nullptr;
    Application::SetPersistentDataPath("");
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
};

TEST_F(ScreenCaptureTest, OnlyPlainFileNamesInsideTheDataFolder) {
  auto ok = ScreenCapture::PathInDataFolder("ScreenShot.png");
  ASSERT_TRUE(ok);
  EXPECT_EQ(*ok, dir / "ScreenShot.png");
  EXPECT_TRUE(std::filesystem::is_directory(dir)) << "the folder is made on demand";
  LogCapture log;
  for (const char* bad : {"", "../ScreenShot.png", "/tmp/x.png", "sub/x.png", "..", ".", "a\\b.png"})
    EXPECT_FALSE(ScreenCapture::PathInDataFolder(bad)) << bad;
  EXPECT_TRUE(log.Contains("[ScreenCapture] refused", LogLevel::Error));
}

TEST_F(ScreenCaptureTest, HandsThePathToTheFrontEndOrSaysNothingCanCapture) {
  LogCapture log;
  EXPECT_FALSE(ScreenCapture::CaptureScreenshot("ScreenShot.png"));
  EXPECT_TRUE(log.Contains("no front end can capture", LogLevel::Warning));

  std::filesystem::path asked;
  ScreenCapture::output = [&](const std::filesystem::path& p) { asked = p; };
  EXPECT_TRUE(ScreenCapture::CaptureScreenshot("ScreenShot.png"));
  EXPECT_EQ(asked, dir / "ScreenShot.png");
  // Cleared so that a path left from the accepted call cannot be mistaken for one from the refused
  // call.
  asked.clear();
  EXPECT_FALSE(ScreenCapture::CaptureScreenshot("../escape.png"));
  EXPECT_TRUE(asked.empty());
}

}  // namespace
}  // namespace tavlo

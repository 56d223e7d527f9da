// The level in progress on the composed play screen survives the game's end: a window close, the
// system's SIGTERM and a SIGKILL, each followed by a new start on the same store.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <sstream>
#include <string>

#include "HeadlessRun.h"
#include "Options.h"
#include "PackagedPlayScreen.h"
#include "board/LevelWord.h"
#include "board/PlayFixtures.h"
#include "board/WordLetter.h"
#include "platform/core/Log.h"
#include "platform/schedule/SystemQuit.h"
#include "platform/store/Application.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/StoreSandbox.h"
#include "platform/ui/Graphic.h"
#include "progress/GameData.h"
#include "support/ForkedGame.h"

namespace tavlo::testing {
namespace {

// Past level 5: every booster button shows without a tutorial.
constexpr int kLevel = 7;

enum class End { WindowClose, SystemRequest, Killed };

struct EndCase {
  const char* name;
  End end;
  int signal;  // what the test sends once the game has reported
};

std::ostream& operator<<(std::ostream& out, const EndCase& c) { return out << c.name; }

class PlayScreenRestore : public PackagedPlayScreen, public ::testing::WithParamInterface<EndCase> {
 protected:
  // The game is started by each test on its own store.
  void SetUp() override {}
  void TearDown() override {
    PackagedPlayScreen::TearDown();
    PlayerPrefs::Close();
  }

  // The store as the game opens it for --data-dir DIR.
  static bool OpenDataFolder(const std::string& dir) {
    Application::SetPersistentDataPath(dir);
    return PlayerPrefs::OpenDefault();
  }

  // What the player sees of the level and pays with: the blocks (letters, cells, found and hinted,
  // colours), the answer slots (state, plate, the letters shown) and the balance and free uses.
  std::string ScreenSnapshot() {
    std::ostringstream out;
    out << BoardSnapshot(board) << "whole word " << board->revealIndex << "\n";
    for (size_t i = 0; i < board->levelWordObjList.size(); ++i) {
      const LevelWord* slot = board->levelWordObjList[i];
      out << "slot " << i << " " << slot->word << " state " << static_cast<int>(slot->myState);
      if (slot->bgImage) {
        const Color c = slot->bgImage->color;
        out << " plate " << slot->bgImage->spriteName << " " << c.r << "," << c.g << "," << c.b
            << (slot->bgImage->gameObject->activeSelf() ? "" : " hidden");
      }
      if (slot->wordText && slot->wordText->gameObject->activeSelf()) out << " text " << slot->wordText->text;
      out << " letters";
      for (const WordLetter* square : slot->wordLetterList)
        out << " " << (square->revealed() ? square->wordText->text : "_");
      out << "\n";
    }
    out << "coins " << GameData::Instance->CoinBalance() << " free hints " << GameData::FreeHintCount()
        << " free whole words " << GameData::FreeWholeWordCount() << "\n";
    return out.str();
  }

  // Runs in the child: plays level 7 from a fresh start through the pointer (a word swiped, the hint
  // and the whole-word buttons tapped), reports the screen and then ends the way the case says.
  void PlayAndEnd(const std::string& dataDir, int reportFd, End end) {
    Debug::SetQuiet(true);
    if (!OpenDataFolder(dataDir)) _exit(3);
    LanguageService::ResetToFirstUse();
    IntroduceEveryBooster();
    // The setter checks the level against the catalogue, which is not loaded yet.
    PlayerPrefs::SetInt(GameData::UnlockLevelKey(), kLevel);
    PlayerPrefs::SetInt(GameData::LastPlayingLevelOrderKey(), kLevel);
    if (end == End::SystemRequest) SystemQuit::InstallSignalHandlers();
    StartGame();
    ShowPlayScreen();
    if (::testing::Test::HasFailure() || board->currentLevel->order != kLevel) _exit(4);
    const std::string before = ScreenSnapshot();
    SpellWord(0);
    h.Tap(FaceCentre(UIViewController::kHintSlot));
    h.RunFor(1.5);
    h.Tap(FaceCentre(UIViewController::kFanSlot));
    h.RunFor(1.5);
    if (!testing::WriteReport(reportFd, before + "--\n" + ScreenSnapshot())) _exit(5);
    switch (end) {
      case End::WindowClose:
        // A closed window ends DesktopFrontEnd::Run; main then shuts the engine down and closes the
        // store, as here.
        break;
      case End::SystemRequest: {
        // The game's own headless frame loop, ended by the SIGTERM handler's request.
        Options forever;
        forever.seconds = 3600;
        if (RunHeadlessFrames(h, forever) || !SystemQuit::Requested()) _exit(7);
        break;
      }
      case End::Killed:
        while (true) pause();
    }
    h.engine().Shutdown();
    PlayerPrefs::Close();
    _exit(0);
  }
};

TEST_P(PlayScreenRestore, TheLevelComesBackAsItWasLeft) {
  StoreSandbox sandbox;
  const std::string dataDir = sandbox.path("data");
  const EndCase c = GetParam();
  std::string report;
  ASSERT_TRUE(PlayedAndEnded(
      dataDir, [&](const std::string& dir, int fd) { PlayAndEnd(dir, fd, c.end); }, &report, c.signal));
  const size_t split = report.find("--\n");
  ASSERT_NE(split, std::string::npos) << report;
  const std::string atStart = report.substr(0, split), left = report.substr(split + 3);
  // What was played: a found word, a hinted letter and a revealed slot, each paid for once.
  EXPECT_NE(left.find(" found colour"), std::string::npos) << left;
  EXPECT_NE(left.find(" hinted"), std::string::npos) << left;
  EXPECT_NE(left.find(" state 2 "), std::string::npos) << left;  // LevelWordState::RevealWord
  EXPECT_NE(atStart.substr(atStart.rfind("coins")), left.substr(left.rfind("coins")));

  ASSERT_TRUE(OpenDataFolder(dataDir));
  StartGame();
  ShowPlayScreen();
  ASSERT_EQ(board->currentLevel->order, kLevel);
  EXPECT_EQ(ScreenSnapshot(), left);
}

INSTANTIATE_TEST_SUITE_P(Ends, PlayScreenRestore,
                         ::testing::Values(EndCase{"WindowClose", End::WindowClose, 0},
                                           EndCase{"Sigterm", End::SystemRequest, SIGTERM},
                                           EndCase{"Sigkill", End::Killed, SIGKILL}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tavlo::testing

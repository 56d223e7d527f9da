// The level in progress on the composed play screen survives the game's end: a window close, the
// system's SIGTERM and a SIGKILL, each followed by a new start on the same store.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "HeadlessRun.h"
#include "Options.h"
#include "PackagedPlayScreen.h"
#include "board/LevelWord.h"
#include "board/MatchedWordHandler.h"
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

  // The plays a test hands to PlayedAndEndedAsTheCaseSays.
 public:
  // A word swiped, the hint and the whole-word buttons tapped, each given the time to show.
  void PlayAWordAHintAndAWholeWord() {
    SpellWord(0);
    h.Tap(FaceCentre(UIViewController::kHintSlot));
    h.RunFor(1.5);
    h.Tap(FaceCentre(UIViewController::kFanSlot));
    h.RunFor(1.5);
  }
  // The hint tapped on every letter of word 0; the last tap completes the word, which shows as found
  // only a moment later: the report is made, and the game ended, within that moment.
  void HintTheFirstWordToTheEnd() {
    const size_t letters = board->wordLayoutDic.Find(0)->size();
    for (size_t k = 0; k + 1 < letters; ++k) {
      h.Tap(FaceCentre(UIViewController::kHintSlot));
      h.RunFor(1.5);
    }
    h.Tap(FaceCentre(UIViewController::kHintSlot));
  }

  // The same three, each tapped as soon as the one before has been taken, and the report made (and
  // the game ended) while the word's letters and the boosters' dots are still on their way.
  void PlayAWordAHintAndAWholeWordAtOnce() {
    std::vector<Vector2> points;
    for (TavloLetter* block : *board->wordLayoutDic.Find(0))
      points.push_back(block->rectTransform()->position().xy());
    h.Swipe(points);
    h.Tap(FaceCentre(UIViewController::kHintSlot));
    h.Tap(FaceCentre(UIViewController::kFanSlot));
  }

 protected:
  // Runs in the child: plays level 7 from a fresh start through the pointer, reports the screen as it
  // was before and after `play`, and then ends the way the case says.
  void PlayAndEnd(const std::string& dataDir, int reportFd, End end, void (PlayScreenRestore::*play)()) {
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
    (this->*play)();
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

  // Plays and ends a game in a child on `dataDir`; the screen's snapshots before and after the play.
  ::testing::AssertionResult PlayedAndEndedAsTheCaseSays(const std::string& dataDir,
                                                         void (PlayScreenRestore::*play)(),
                                                         std::string& atStart, std::string& left) {
    const EndCase c = GetParam();
    std::string report;
    ::testing::AssertionResult ended = PlayedAndEnded(
        dataDir, [&](const std::string& dir, int fd) { PlayAndEnd(dir, fd, c.end, play); }, &report,
        c.signal);
    if (!ended) return ended;
    const size_t split = report.find("--\n");
    if (split == std::string::npos) return ::testing::AssertionFailure() << "no snapshots in " << report;
    atStart = report.substr(0, split);
    left = report.substr(split + 3);
    return ::testing::AssertionSuccess();
  }
  static std::string Balance(const std::string& snapshot) { return snapshot.substr(snapshot.rfind("coins")); }

  // Plays and ends a game in a child (it must pay for what it plays), then starts the game again on
  // the same data folder and shows the play screen; `left` is the child's screen as its game ended.
  void PlayEndAndStartAgain(void (PlayScreenRestore::*play)(), std::string& left) {
    const std::string dataDir = sandbox_.path("data");
    std::string atStart;
    ASSERT_TRUE(PlayedAndEndedAsTheCaseSays(dataDir, play, atStart, left));
    EXPECT_NE(Balance(atStart), Balance(left)) << "nothing was paid for";
    ASSERT_TRUE(OpenDataFolder(dataDir));
    StartGame();
    ShowPlayScreen();
  }

  StoreSandbox sandbox_;
};

TEST_P(PlayScreenRestore, TheLevelComesBackAsItWasLeft) {
  std::string left;
  ASSERT_NO_FATAL_FAILURE(PlayEndAndStartAgain(&PlayScreenRestore::PlayAWordAHintAndAWholeWord, left));
  // What was played: a found word, a hinted letter and a revealed slot.
  EXPECT_NE(left.find(" found colour"), std::string::npos) << left;
  EXPECT_NE(left.find(" hinted"), std::string::npos) << left;
  EXPECT_NE(left.find(" state 2 "), std::string::npos) << left;  // LevelWordState::RevealWord
  ASSERT_EQ(board->currentLevel->order, kLevel);
  EXPECT_EQ(ScreenSnapshot(), left);
}

// The hint that revealed a word's last letter was paid for: the word is found after the restart even
// when the game ended before it showed as found, and the hint goes on to the next word.
TEST_P(PlayScreenRestore, AWordCompletedByTheHintIsFoundAfterTheRestart) {
  std::string left;
  ASSERT_NO_FATAL_FAILURE(PlayEndAndStartAgain(&PlayScreenRestore::HintTheFirstWordToTheEnd, left));
  const std::vector<TavloLetter*> first = *board->wordLayoutDic.Find(0);
  for (const TavloLetter* block : first) EXPECT_TRUE(block->isRightWord) << block->Letter();
  EXPECT_EQ(MatchedWordHandler::Instance->matchedLevelWord, std::vector<std::string>{board->levelWords[0]});
  EXPECT_EQ(board->levelWordObjList[0]->myState, LevelWordState::Right);
  EXPECT_EQ(Balance(ScreenSnapshot()), Balance(left));  // nothing charged twice, nothing refunded

  h.Tap(FaceCentre(UIViewController::kHintSlot));
  h.RunFor(1.5);
  EXPECT_TRUE((*board->wordLayoutDic.Find(1))[0]->isHintWord);
  EXPECT_NE(Balance(ScreenSnapshot()), Balance(left));
}

// What the taps paid for is there after the restart even when the game ended before any of it showed.
TEST_P(PlayScreenRestore, WhatWasPlayedJustBeforeTheEndComesBack) {
  std::string left;
  ASSERT_NO_FATAL_FAILURE(PlayEndAndStartAgain(&PlayScreenRestore::PlayAWordAHintAndAWholeWordAtOnce, left));
  const std::string restored = ScreenSnapshot();
  EXPECT_NE(restored.find(" found colour"), std::string::npos) << restored;
  EXPECT_EQ(MatchedWordHandler::Instance->matchedLevelWord, std::vector<std::string>{board->levelWords[0]});
  EXPECT_EQ(board->levelWordObjList[0]->myState, LevelWordState::Right);
  EXPECT_NE(restored.find(" hinted"), std::string::npos) << restored;
  EXPECT_EQ(board->levelWordObjList[1]->myState, LevelWordState::RevealWord);
  EXPECT_EQ(board->revealIndex, 1);
  EXPECT_EQ(Balance(restored), Balance(left));
}

INSTANTIATE_TEST_SUITE_P(Ends, PlayScreenRestore,
                         ::testing::Values(EndCase{"WindowClose", End::WindowClose, 0},
                                           EndCase{"Sigterm", End::SystemRequest, SIGTERM},
                                           EndCase{"Sigkill", End::Killed, SIGKILL}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tavlo::testing

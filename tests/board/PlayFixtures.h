// Helpers for tests that play the board: a board scene on a headless engine, block centres, swipes.
#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BoardFixtures.h"
#include "audio/SoundManager.h"
#include "board/BoardScene.h"
#include "board/GestureController.h"
#include "board/MatchedWordHandler.h"
#include "board/PickupedLetterHandler.h"
#include "board/TavloLetter.h"
#include "board/TestNewModeLayout.h"
#include "content/BonusWordCheck.h"
#include "platform/ui/Graphic.h"
#include "progress/GameData.h"
#include "progress/PlayerCoinManager.h"
#include "uikit/GameEventController.h"

namespace tavlo::testing {

// The fixed layout used by most play tests (3 × 3, one word per row):
//   T O P    word 0 "TOP"
//   O P T    word 1 "OPT"
//   P O T    word 2 "POT"
// so "POT" can also be spelled right to left along the top row (through word 0's blocks), and
// "TOP" along the bottom row (through word 2's).
inline GuideLayoutTable GridTable() {
  GuideLayoutTable t;
  t.words = {{{0, 0}, {0, 1}, {0, 2}}, {{1, 0}, {1, 1}, {1, 2}}, {{2, 0}, {2, 1}, {2, 2}}};
  t.rows = 3;
  t.columns = 3;
  return t;
}

// The progress store and the coin manager beside a board, every booster at `price` coins (the
// configuration the progress store reads; undone by GameData::configSource = nullptr).
inline GameData* AddCoinStore(float price) {
  GameData::configSource = [price] {
    ProgressConfig c;
    c.hint_coins = c.wholeword_coins = c.shuffle_coins = price;
    return std::optional<ProgressConfig>(c);
  };
  GameData* data = SceneObject::Create("GameData")->AddComponent<GameData>();
  SceneObject::Create("PlayerCoinManager")->AddComponent<PlayerCoinManager>();
  return data;
}

// Every block in letter order: cell, place, found and hinted flags; and the colour of found and hinted
// blocks.
inline std::string BoardSnapshot(TavloLetterLayout* board) {
  std::ostringstream out;
  for (int w = 0; w < board->wordLayoutDic.Count(); ++w) {
    const auto* blocks = board->wordLayoutDic.Find(w);
    if (!blocks) continue;
    for (size_t k = 0; k < blocks->size(); ++k) {
      const TavloLetter* b = (*blocks)[k];
      out << w << "." << k << " " << b->Letter() << " (" << b->myLetterVertex->heightIndex << ","
          << b->myLetterVertex->widthIndex << ") at " << b->curPos.x << "," << b->curPos.y
          << (b->isRightWord ? " found" : "") << (b->isHintWord ? " hinted" : "");
      if (b->isRightWord || b->isHintWord) {
        const Color c = b->letterBG->color;
        out << " colour " << c.r << "," << c.g << "," << c.b;
      }
      out << "\n";
    }
  }
  out << "counter " << TavloLetterLayout::colorIndex << "\n";
  for (const auto& [w, colour] : board->wordColorDic) out << "word " << w << " colour " << colour << "\n";
  if (MatchedWordHandler::Instance)
    out << "found " << GameData::arrayToString(MatchedWordHandler::Instance->matchedLevelWord) << "\n";
  return out.str();
}

struct Play {
  HeadlessEngine h;
  BoardScene s;
  double now = 0;
  std::vector<std::string> sounds;

  // `fixed`: the grid `table` (the 3 × 3 one above unless given) for the level's first three words (the
  // level is number 1); otherwise a generated layout.
  explicit Play(std::vector<std::string> words, bool fixed = true, int order = 12,
                GuideLayoutTable table = GridTable()) {
    PlayerPrefs::UseInMemory();
    BonusWordCheck::Reset();
    if (!fixed) PlayerPrefs::SetInt("First_Play_Level_1", 1);
    SoundManager::effectRequested = [this](const std::string& name, bool) { sounds.push_back(name); };
    s = BuildBoardScene(Level(std::move(words), fixed ? 1 : order));
    s.board->millisecondClock = [this] { return now += 0.05; };
    if (fixed) s.board->guideLayoutSource = [table] { return std::optional<GuideLayoutTable>(table); };
    // The blocks fly in from above the screen and ignore the pointer until they have landed.
    h.RunFor(3.5);
  }
  ~Play() { SoundManager::effectRequested = nullptr; }

  TavloLetter* Block(int word, int letter) {
    return (*s.board->wordLayoutDic.Find(word))[static_cast<size_t>(letter)];
  }
  TavloLetter* At(int row, int column) { return (*LetterGraph::letterMap)[row][column].myTavloLetter.get(); }
  static Vector2 Centre(TavloLetter* b) { return b->rectTransform()->position().xy(); }
  // Press on the first block, drag over the others one frame each, release on the last.
  void Swipe(const std::vector<TavloLetter*>& blocks) {
    std::vector<Vector2> points;
    for (TavloLetter* b : blocks) points.push_back(Centre(b));
    h.Swipe(points);
  }
  void SwipeCells(const std::vector<std::pair<int, int>>& cells) {
    std::vector<TavloLetter*> blocks;
    for (auto [r, c] : cells) blocks.push_back(At(r, c));
    Swipe(blocks);
  }
  void SwipeWord(int w) {
    std::vector<TavloLetter*> blocks = *s.board->wordLayoutDic.Find(w);
    Swipe(blocks);
  }
  size_t Selected() const { return TavloLetterLayout::selectedLetters.size(); }
};

}  // namespace tavlo::testing

// Test helper: the play screen presented by the scene manager, with a real board of three words on it.
#pragma once

#include <optional>
#include <vector>

#include "FlowFixtures.h"
#include "board/PlayFixtures.h"

namespace tavlo::testing {

// The board of GridTable, level 1:
//   T O P    word 0
//   O P T    word 1
//   P O T    word 2
class PlayScreenBoard : public FlowScene {
 protected:
  // Presents the play screen and builds the board; the blocks still have to fly in.
  void BuildPlayScreenBoard() {
    Build();
    Settle();
    manager->SwitchToPlayGameScene();
    Settle();
    BonusWordCheck::Reset();
    s = BuildBoardScene(Level({"TOP", "OPT", "POT"}, 1));
    s.board->millisecondClock = [this] { return now += 0.05; };
    s.board->guideLayoutSource = [] { return std::optional<GuideLayoutTable>(GridTable()); };
  }
  void SwipeBlocks(const std::vector<TavloLetter*>& blocks) {
    std::vector<Vector2> points;
    for (TavloLetter* b : blocks) points.push_back(b->rectTransform()->position().xy());
    h.Swipe(points);
  }
  void SwipeWord(int w) { SwipeBlocks(*s.board->wordLayoutDic.Find(w)); }

  BoardScene s;
  double now = 0;
};

}  // namespace tavlo::testing

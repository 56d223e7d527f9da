// Helpers for board tests: a board on a headless engine, levels from word lists, the shape rules.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "board/LetterVertex.h"
#include "board/TavloLetterLayout.h"
#include "content/WordLevel.h"
#include "platform/core/SceneObject.h"
#include "platform/headless/HeadlessEngine.h"
#include "platform/store/PlayerPrefs.h"

namespace tavlo::testing {

inline std::shared_ptr<WordLevel> Level(std::vector<std::string> words, int order = 12) {
  auto level = std::make_shared<WordLevel>();
  level->order = order;
  level->LevelName = "Level " + std::to_string(order);
  level->puzzleItems = std::move(words);
  return level;
}

// A board with a clock the test controls: every reading advances it by `step` milliseconds (the default
// reaches the first relaxation after a few thousand grids; 0 stands still and relaxes nothing).
struct Board {
  HeadlessEngine h;
  TavloLetterLayout* board = nullptr;
  double now = 0;
  double step = 0.05;

  Board() {
    PlayerPrefs::UseInMemory();
    PlayerPrefs::SetInt("First_Play_Level_1", 1);
    board = SceneObject::Create("Board")->AddComponent<TavloLetterLayout>();
    board->millisecondClock = [this] { return now += step; };
    h.Step();
  }
  void Load(std::shared_ptr<WordLevel> level) {
    board->currentLevel = std::move(level);
    board->CalLetterSize();
  }
};

inline bool Occupied(const LetterGrid& g, int r, int c) { return g[r][c].occupied(); }

// Every cell of the used area as text: "." for a free cell, else word:position:letter.
inline std::string Picture(const LetterGrid& g, int rows, int columns) {
  std::string out;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const LetterVertex& v = g[r][c];
      out += v.occupied() ? std::to_string(v.belongIndex) + ":" + std::to_string(v.wordIndex) + ":" + v.letter
                          : ".";
      out += ' ';
    }
    out += '\n';
  }
  return out;
}

// The corner rule, checked on its own terms.
inline bool CornersHold(const LetterGrid& g, int h, int w) {
  return Occupied(g, 0, 0) && Occupied(g, 0, w - 1) && Occupied(g, h - 1, 0) && Occupied(g, h - 1, w - 1);
}

// Every word has a cell next to a cell of another word.
inline bool NoIsolatedWord(const LetterGrid& g, int h, int w, int words) {
  static const int dr[4] = {0, 0, -1, 1}, dc[4] = {-1, 1, 0, 0};
  std::vector<bool> touches(static_cast<size_t>(words), false);
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) {
      if (!Occupied(g, r, c)) continue;
      for (int d = 0; d < 4; ++d) {
        int nr = r + dr[d], nc = c + dc[d];
        if (nr < 0 || nc < 0 || nr >= h || nc >= w || !Occupied(g, nr, nc)) continue;
        if (g[nr][nc].belongIndex != g[r][c].belongIndex)
          touches[static_cast<size_t>(g[r][c].belongIndex)] = true;
      }
    }
  for (bool t : touches)
    if (!t) return false;
  return true;
}

// No cell has a neighbour of another word carrying the letter that follows it in its own word.
inline bool NoAmbiguousNeighbour(const LetterGrid& g, int h, int w) {
  static const int dr[4] = {0, 0, -1, 1}, dc[4] = {-1, 1, 0, 0};
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) {
      if (!Occupied(g, r, c)) continue;
      const LetterVertex& x = g[r][c];
      std::vector<std::string> own, other;
      for (int d = 0; d < 4; ++d) {
        int nr = r + dr[d], nc = c + dc[d];
        if (nr < 0 || nc < 0 || nr >= h || nc >= w || !Occupied(g, nr, nc)) continue;
        const LetterVertex& n = g[nr][nc];
        if (n.belongIndex != x.belongIndex)
          other.push_back(n.letter);
        else if (n.wordIndex == x.wordIndex + 1 ||
                 ((x.wordIndex == 1 || x.wordIndex == 2) && n.wordIndex == x.wordIndex - 1))
          own.push_back(n.letter);
      }
      for (const auto& s : own)
        for (const auto& o : other)
          if (s == o) return false;
    }
  return true;
}

}  // namespace tavlo::testing
